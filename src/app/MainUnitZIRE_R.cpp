// R factor page: R from the state's precipitation regression, or set by hand.
#include "app/Bundeslaender.h"
#include "app/Faktoren.h"
#include "app/MainUnitZIRE.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "tools/EigeneTools.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kIndexBadenWuerttemberg = 0; // summer regression only
constexpr int kJahresniederschlag = 1;     // item of the precipitation type

// The two labels for item 0 of the precipitation type; cbbRFBundeslandClick chooses between them
// by state.
const char *const kSommerMaiSeptember = "Sommerniederschlag (Mai - September)";
const char *const kSommerMaiOktober = "Sommerniederschlag (Mai - Oktober)";

// Baden-Wuerttemberg has only the summer regression: its precipitation type
// is forced to summer and locked.
void NiederschlagsartFreigeben(THComboBox *bundesland, THRadioGroup *niederschlagsart)
{
    // Any index other than 0, including -1 for no selection, enables the group.
    if (bundesland->currentIndex() != kIndexBadenWuerttemberg) {
        niederschlagsart->setEnabled(true);
    } else {
        niederschlagsart->setEnabled(false);
        niederschlagsart->setItemIndex(0);
    }
}

} // namespace

// Builds the R calculation sub-page: state list, precipitation amount and precipitation type. Then
// it builds the set-by-hand sub-page and connects both buttons and both state lists.
void TDOZA_MainForm::RSeiteAufbauen()
{
    QWidget *bestimmen = pgcR_FAK->widget(0);
    SeitenBeschriftung("Bundesland", bestimmen, 16, 20);
    cbbRFBundesland = new THComboBox(bestimmen);
    cbbRFBundesland->setObjectName("cbbRFBundesland");
    // The list order comes from BundeslandNamen(); the combo index is what RFaktorAusNiederschlag
    // receives as the state.
    cbbRFBundesland->addItems(BundeslandNamen());
    cbbRFBundesland->setMaxVisibleItems(20);
    cbbRFBundesland->setGeometry(150, 16, 240, 24);

    SeitenBeschriftung("Niederschlagsmenge", bestimmen, 16, 54);
    edtRFNiederschlagsmenge = SeitenIntEdit(bestimmen, "edtRFNiederschlagsmenge", 150, 50, 80);
    SeitenBeschriftung("mm", bestimmen, 236, 54, 40);

    // Starts on Jahresniederschlag; item 0 shows the May–September text until cbbRFBundeslandClick
    // replaces it.
    hrdgrpRFNiederschlagsart = SeitenGruppe(bestimmen, "hrdgrpRFNiederschlagsart", "Niederschlagsart",
                                            {QString::fromUtf8(kSommerMaiSeptember), "Jahresniederschlag"},
                                            QRect(16, 88, 374, 76), kJahresniederschlag);

    htbtbtnR_FaktorBerechnen = SeitenKnopf(bestimmen, "htbtbtnR_FaktorBerechnen", "R-Faktor berechnen", 16, 180);
    btnRF_Best_Weiter->move(16, 224);

    TabFolge({cbbRFBundesland, edtRFNiederschlagsmenge, hrdgrpRFNiederschlagsart, htbtbtnR_FaktorBerechnen,
              btnRF_Best_Weiter});

    QWidget *setzen = pgcR_FAK->widget(1);
    edtRegenFaktor = SetzenFeld(setzen, "edtRegenFaktor", "R-Faktor");
    htbtbtnRFaktorSetzen = SeitenKnopf(setzen, "htbtbtnRFaktorSetzen", "R-Faktor setzen", 16, 56);
    btnRF_Setz_Weiter->move(16, 100);

    connect(htbtbtnR_FaktorBerechnen, &TBitBtn::OnClick, this, [this] { htbtbtnR_FaktorBerechnenClick(); });
    connect(htbtbtnRFaktorSetzen, &TBitBtn::OnClick, this, [this] { htbtbtnRFaktorSetzenClick(); });
    // Both state lists share the handler (a choice by the user).
    connect(cbbRFBundesland, &QComboBox::activated, this, [this] { cbbRFBundeslandClick(); });
    connect(cbbBundes_Land, &QComboBox::activated, this, [this] { cbbRFBundeslandClick(); });
}

// Locks the type for Baden-Wuerttemberg, then checks the inputs and computes R from the state's
// regression. Any validity note is shown.
void TDOZA_MainForm::htbtbtnR_FaktorBerechnenClick()
{
    // Applied again before reading, so Baden-Wuerttemberg is always computed with the summer item.
    NiederschlagsartFreigeben(cbbRFBundesland, hrdgrpRFNiederschlagsart);
    const int land = cbbRFBundesland->currentIndex();
    const int art = hrdgrpRFNiederschlagsart->ItemIndex();
    const int niederschlagMm = edtRFNiederschlagsmenge->AsInteger();
    // Example: state index 3, annual, 700 mm calls RFaktorAusNiederschlag(3, true, 700). A
    // non-positive amount, no state, or an index not below kAnzahlBundeslaender leaves edtR_Faktor
    // unchanged.
    if (land >= 0 && art >= 0 && niederschlagMm > 0 && land < kAnzahlBundeslaender) {
        const bool jahr = art == kJahresniederschlag;
        edtR_Faktor->setAsFloat(RFaktorAusNiederschlag(land, jahr, niederschlagMm));
        // A non-empty text from RGueltigkeitsHinweis is shown to the user through Hinweis.
        const QString hinweis = QString::fromUtf8(RGueltigkeitsHinweis(land, jahr, niederschlagMm));
        if (!hinweis.isEmpty())
            Hinweis(hinweis);
    }
    // "berechnet" whether or not anything was computed.
    ModeRF = tmBerechnet;
}

// Keeps the two state lists in step. It relabels the summer item for the chosen state and shows
// PanelHinweistext only for kIndexDerezorZurazu.
void TDOZA_MainForm::cbbRFBundeslandClick()
{
    // The type follows the R list as it stands before the copy below.
    NiederschlagsartFreigeben(cbbRFBundesland, hrdgrpRFNiederschlagsart);
    QWidget *aktiv = focusWidget();
    // The focus widget tells which list the user changed; the other list is set to match.
    if (aktiv == cbbBundes_Land)
        cbbRFBundesland->setCurrentIndex(cbbBundes_Land->currentIndex());
    else if (aktiv == cbbRFBundesland)
        cbbBundes_Land->setCurrentIndex(cbbRFBundesland->currentIndex());

    // kIndexDerezorZurazu gets the May–September label; every other state gets May–October.
    const bool derezorZurazu = cbbRFBundesland->currentIndex() == kIndexDerezorZurazu;
    QStringList arten = hrdgrpRFNiederschlagsart->Items();
    const QString sommer = QString::fromUtf8(derezorZurazu ? kSommerMaiSeptember : kSommerMaiOktober);
    // Items are replaced only when the label differs.
    if (arten[0] != sommer) {
        arten[0] = sommer;
        hrdgrpRFNiederschlagsart->setItems(arten);
    }
    PanelHinweistext->setVisible(derezorZurazu);
}

// Copies the hand-entered R unchanged into the result strip's edtR_Faktor.
void TDOZA_MainForm::htbtbtnRFaktorSetzenClick()
{
    edtR_Faktor->setAsFloat(edtRegenFaktor->AsFloat());
    ModeRF = tmGesetzt;
}
