#include "app/MainUnitZIRE.h"

#include "app/Auswertung.h"
#include "app/ReferenzTabellen.h"
#include "controls/FloatEdit.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/StringEdit.h"
#include "sheet/HF1Book.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The text a control shows: an edit's text, a combo box's text, a radio
// group's selected item. Empty when there is no such control.
QString AngezeigterText(const QWidget *feld)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(feld))
        return edit->text();
    if (auto *liste = qobject_cast<const QComboBox *>(feld))
        return liste->currentText();
    if (auto *gruppe = qobject_cast<const THRadioGroup *>(feld))
        return gruppe->ItemString();
    return QString();
}

// The field's text in the current row of a reference table.
QString FeldDerZeile(const TDataSet *tabelle, const char *feld)
{
    return tabelle->FieldByName(QString::fromLatin1(feld))->AsString();
}

} // namespace

void TDOZA_MainForm::AuswertungSeiteAufbauen()
{
    auto *rahmen = new QVBoxLayout(ts5);
    rahmen->setContentsMargins(0, 0, 0, 0);
    auto *grund = new QFrame(ts5);
    grund->setObjectName("pnlAuswertung");
    rahmen->addWidget(grund);
    auto *innen = new QVBoxLayout(grund);
    innen->setContentsMargins(0, 0, 0, 0);
    innen->setSpacing(0);

    pnl9 = new QFrame(grund);
    pnl9->setObjectName("pnl9");
    pnl9->setFixedHeight(41);
    innen->addWidget(pnl9);

    const auto knopf = [this](const char *name, const QString &text, int links, QStyle::StandardPixmap bild) {
        auto *k = new THTBitBtn(pnl9);
        k->setObjectName(name);
        k->setText(text);
        k->setIcon(style()->standardIcon(bild));
        k->setGeometry(links, 8, 137, 25);
        return k;
    };
    htbtbtnAuswertungAnzeigen =
        knopf("htbtbtnAuswertungAnzeigen", "Auswertung anzeigen", 17, QStyle::SP_FileDialogDetailedView);
    htbtbtn1 = knopf("htbtbtn1", "Auswertung Drucken", 166, QStyle::SP_DialogSaveButton);
    connect(htbtbtnAuswertungAnzeigen, &TBitBtn::OnClick, this, [this] { htbtbtnAuswertungAnzeigenClick(); });

    hf1bkAuswertung = new THF1Book(grund);
    hf1bkAuswertung->setObjectName("hf1bkAuswertung");
    hf1bkAuswertung->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing |
                                goColSizing | goTabs);
    hf1bkAuswertung->setToolbarEnabled(true);
    hf1bkAuswertung->setNurAnzeige(true);
    hf1bkAuswertung->setKopfZeileHalten(cnstNichtHalten);
    innen->addWidget(hf1bkAuswertung, 1);
}

void TDOZA_MainForm::htbtbtnAuswertungAnzeigenClick()
{
    AuswertungSchreiben(*hf1bkAuswertung, AuswertungDatenSammeln());
}

TAuswertungDaten TDOZA_MainForm::AuswertungDatenSammeln() const
{
    // Controls of pages that may not be part of this window yet are looked up by name.
    const auto text = [this](const char *name) { return AngezeigterText(KomponenteNamens(name)); };

    TAuswertungDaten d;
    d.Betrieb = edtBetrieb->text();
    d.Schlag = edtSchlag->text();
    d.Datum = edtDatum->text();
    d.Bearbeiter = edtBearbeiter->text();
    d.Bundesland = cbbBundes_Land->currentText();
    d.Klassenzeichen = text("edtKlassenzeichen");
    d.BodenZahl = text("edtBoden_Zahl");

    d.ModeRF = ModeRF;
    d.ModeKF = ModeKF;
    d.ModeLSF = ModeLSF;
    d.ModeCF = ModeCF;
    d.ModePF = ModePF;
    d.ModeTAF = ModeTAF;
    d.RFaktor = edtR_Faktor->text();
    d.KFaktor = edtK_Faktor->text();
    d.LSFaktor = edtLS_Faktor->text();
    d.CFaktor = edtC_Faktor->text();
    d.PFaktor = edtP_Faktor->text();

    d.RFBundesland = text("cbbRFBundesland");
    d.RFNiederschlagsmenge = text("edtRFNiederschlagsmenge");
    d.RFNiederschlagsart = text("hrdgrpRFNiederschlagsart");

    d.Kb = text("edtKb");
    d.Kh = text("edtKh");
    d.Ka = text("edtKa");
    d.Kd = text("edtKd");
    d.Ks = text("edtKs");
    d.KBodenart = FeldDerZeile(Tabellen->dsyK_Faktor, "Bodenart");
    d.Zustandsstufe = text("edtZustandsstufe");
    d.KEntstehung = FeldDerZeile(Tabellen->dsyK_Faktor, "Entstehung");

    if (auto *art = findChild<THRadioGroup *>("hrdgrpHangFormBerechnung"))
        d.HangFormBerechnung = art->ItemIndex();
    d.HangFormBerechnungText = text("hrdgrpHangFormBerechnung");
    d.SFaktor = text("edtSFaktor");
    d.LFaktor = text("edtLFaktor");
    for (int i = 0; i < 5; ++i) {
        d.Neigung[i] = AngezeigterText(KomponenteNamens(QString("edtNeigung_%1").arg(i + 1)));
        d.Laenge[i] = AngezeigterText(KomponenteNamens(QString("edtLaenge_%1").arg(i + 1)));
    }
    d.NeigungPauschal = text("edtNeigung");
    d.LaengePauschal = text("edtLaenge");
    d.Hangform = text("hrdgrpHangform");

    d.EinzelGebiet = hrdgrpEinzelGebiet->ItemIndex();
    d.Fruechte = FruchtBloeckeLesen(*hf1bkCFaktor, FF_Nummer);
    d.Fruchtfolge = FeldDerZeile(Tabellen->dsyC_Fak, "Fruchtfolge");
    d.CFHerbstFruehjahr = hrdgrpCFHerbstFruehjahr->ItemString();
    d.CFWendend = hrdgrpCFWendend->ItemString();

    d.BearbRichtung = hrdgrpBearbRichtung->ItemString();
    d.PSteigung = edtP_Faktor_Steigung->text();
    d.PHangLaenge = edtP_Faktor_HangLaenge->text();
    d.PHlKrit = edtP_Faktor_HlKrit->text();

    d.TolerbAbtrag = edtTolerbAbtrag->text();
    d.MittlAbtr = edtMittlAbtr->text();
    return d;
}
