// P page and result page of the main window.
#include "app/Faktoren.h"
#include "app/MainUnitZIRE.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>

// Builds the P calculation sub-page: working direction, slope and length (both also filled by the
// LS page), and a read-only critical length. Then it builds the set-by-hand sub-page and connects
// both buttons.
void TDOZA_MainForm::PSeiteAufbauen()
{
    QWidget *bestimmen = pgcP_FAK->widget(0);

    // Item 1, "quer zum Hang", is the only direction for which htbtbtnPF_BerechnenClick uses
    // PFaktorQuerZumHang.
    hrdgrpBearbRichtung = SeitenGruppe(bestimmen, "hrdgrpBearbRichtung", "Bearbeitungsrichtung",
                                       {"senkrecht zum Hang", "quer zum Hang"}, QRect(16, 16, 320, 52));
    hrdgrpBearbRichtung->setColumns(2);

    // The three number fields stack 34 px apart at y = 84, 118 and 152.
    edtP_Faktor_Steigung = SeitenZahlFeld(bestimmen, "edtP_Faktor_Steigung", "Steigung", "%", 84);
    edtP_Faktor_Steigung->setMaxWert(5000);
    edtP_Faktor_Steigung->setIsGrossKleinTest(Max_Korr_Min_Korr);

    // Lengths up to 5000 m arrive from the LS page; the free range test enforces no limit.
    edtP_Faktor_HangLaenge = SeitenZahlFeld(bestimmen, "edtP_Faktor_HangLaenge", "Hanglänge", "m", 118);
    edtP_Faktor_HangLaenge->setMaxWert(100);
    edtP_Faktor_HangLaenge->setIsGrossKleinTest(Max_Free_Min_Free);

    edtP_Faktor_HlKrit = SeitenZahlFeld(bestimmen, "edtP_Faktor_HlKrit", "kritische Hanglänge", "m", 152);
    edtP_Faktor_HlKrit->setMaxWert(5000);
    edtP_Faktor_HlKrit->setIsGrossKleinTest(Max_Korr_Min_Korr);
    // Only htbtbtnPF_BerechnenClick writes this field.
    edtP_Faktor_HlKrit->SetRO(true);

    htbtbtnPF_Berechnen = SeitenKnopf(bestimmen, "htbtbtnPF_Berechnen", "P-Faktor berechnen", 16, 196);
    connect(htbtbtnPF_Berechnen, &TBitBtn::OnClick, this, [this] { htbtbtnPF_BerechnenClick(); });
    btnPF_Berech_Weiter->move(186, 196);

    // Each setTabOrder pair links two widgets, giving direction, slope, length, calculate, next.
    QWidget::setTabOrder(hrdgrpBearbRichtung, edtP_Faktor_Steigung);
    QWidget::setTabOrder(edtP_Faktor_Steigung, edtP_Faktor_HangLaenge);
    QWidget::setTabOrder(edtP_Faktor_HangLaenge, htbtbtnPF_Berechnen);
    QWidget::setTabOrder(htbtbtnPF_Berechnen, btnPF_Berech_Weiter);

    QWidget *setzen = pgcP_FAK->widget(1);
    edtPFaktor = SetzenFeld(setzen, "edtPFaktor", "P-Faktor");
    htbtbtnPF_Setzen = SeitenKnopf(setzen, "htbtbtnPF_Setzen", "P-Faktor setzen", 16, 56);
    connect(htbtbtnPF_Setzen, &TBitBtn::OnClick, this, [this] { htbtbtnPF_SetzenClick(); });
    btnPF_Setz_Weiter->move(186, 56);
    QWidget::setTabOrder(htbtbtnPF_Setzen, btnPF_Setz_Weiter);
}

// Replaces ts4's layout with a stacked layout that shows pnlErgebnis over pgcTA_FAK. Then it fills
// the panel with the soil value, tolerable loss, mean loss, the calculate button and a class
// legend.
void TDOZA_MainForm::ErgebnisSeiteAufbauen()
{
    // The page's panel lies over the empty page control pgcTA_FAK.
    delete ts4->layout();
    auto *stapel = new QStackedLayout(ts4);
    // StackAll keeps every stacked widget visible with the current one on top; the panel's filled
    // background covers pgcTA_FAK.
    stapel->setStackingMode(QStackedLayout::StackAll);
    stapel->setContentsMargins(4, 4, 4, 4);
    stapel->addWidget(pgcTA_FAK);
    pnlErgebnis = new QFrame(ts4);
    pnlErgebnis->setObjectName("pnlErgebnis");
    pnlErgebnis->setFrameShape(QFrame::StyledPanel);
    pnlErgebnis->setAutoFillBackground(true);
    stapel->addWidget(pnlErgebnis);
    stapel->setCurrentWidget(pnlErgebnis);
    QWidget *panel = pnlErgebnis;

    // The created label is returned through lblBodenzahl so it can be named on the next line.
    edtBodenzahl = SeitenZahlFeld(panel, "edtBodenzahl", "Bodenzahl", QString(), 16, 180, &lblBodenzahl);
    lblBodenzahl->setObjectName("lblBodenzahl");
    edtBodenzahl->setMaxWert(100);
    edtBodenzahl->setIsGrossKleinTest(Max_MKor_Min_MKor);

    edtTolerbAbtrag = SeitenZahlFeld(panel, "edtTolerbAbtrag", "maximal tolerierbarer Abtrag", " t/(ha * a)", 50, 180);
    edtTolerbAbtrag->setMaxWert(5000);
    edtTolerbAbtrag->setIsGrossKleinTest(Max_Korr_Min_Korr);
    edtTolerbAbtrag->SetRO(true);

    QLabel *label = SeitenBeschriftung("mittlerer Bodenabtrag", panel, 16, 88, 180);
    edtMittlAbtr = new TFloatEdit(panel);
    edtMittlAbtr->setObjectName("edtMittlAbtr");
    // Starts at "0,0" with one decimal, matching the comma notation of the legend.
    edtMittlAbtr->setText("0,0");
    edtMittlAbtr->setGenauigkeit(1);
    edtMittlAbtr->setGeometry(196, 84, 64, 24);
    edtMittlAbtr->SetRO(true);
    label->setBuddy(edtMittlAbtr);
    SeitenBeschriftung(" t/(ha * a)", panel, 266, 88, 90);

    htbtbtnTA_Bestimmen = SeitenKnopf(panel, "htbtbtnTA_Bestimmen", "Abtrag berechnen", 16, 128);
    connect(htbtbtnTA_Bestimmen, &TBitBtn::OnClick, this, [this] { htbtbtnTA_BestimmenClick(); });
    // Moved onto the panel so it sits on top of the stack rather than under it.
    btnTA_Best_Weiter->setParent(panel);
    btnTA_Best_Weiter->move(186, 128);
    // In Qt, setParent hides a widget, so show() is needed after reparenting.
    btnTA_Best_Weiter->show();
    // "Abtrag berechnen" comes first: arriving at the page puts the focus there, not into the
    // soil value, whose range test on leaving would correct a value taken over from the K page.
    QWidget::setTabOrder(htbtbtnTA_Bestimmen, edtBodenzahl);
    QWidget::setTabOrder(edtBodenzahl, btnTA_Best_Weiter);

    // Legend of the erosion classes; text only.
    auto *legende = new QFrame(panel);
    legende->setObjectName("pnlLegende");
    legende->setFrameShape(QFrame::StyledPanel);
    legende->setGeometry(420, 16, 420, 196);
    auto *raster = new QGridLayout(legende);
    QFont fett = font();
    fett.setBold(true);
    const char *zeilen[][2] = {
        {"Bodenabtrag in t/(ha * a)", "Erosionsgefährdung"},
        {"< 0,2", "keine bis sehr geringe"},
        {"0,2 bis < 1,0", "sehr geringe"},
        {"1,0 bis < 2,0", "geringe"},
        {"2,0 bis < 3,0", "mittlere"},
        {"3,0 bis < 6,0", "hohe"},
        {">= 6,0", "sehr hohe"},
    };
    // Seven rows by two columns; row 0 is the bold header.
    for (int zeile = 0; zeile < 7; ++zeile)
        for (int spalte = 0; spalte < 2; ++spalte) {
            auto *text = new QLabel(QString::fromUtf8(zeilen[zeile][spalte]), legende);
            text->setObjectName(QString("lblLegende%1_%2").arg(zeile).arg(spalte));
            if (zeile == 0)
                text->setFont(fett);
            raster->addWidget(text, zeile, spalte);
        }
}

// With slope 0, P is 0. Otherwise it computes the critical length, and P is
// PFaktorQuerZumHang(slope) only for work across the slope on a slope shorter than critical; in
// every other case P is 1.
void TDOZA_MainForm::htbtbtnPF_BerechnenClick()
{
    const int steigung = edtP_Faktor_Steigung->AsInteger();
    long double p = 0; // no slope, no P
    // Example: with slope 8, a length of 100 and item 1, P = PFaktorQuerZumHang(8) if 100 is below
    // the critical length just shown, else 1.
    if (steigung != 0) {
        edtP_Faktor_HlKrit->setAsInteger(KritischeHanglaenge(steigung));
        // The critical length is read back from its field.
        if (edtP_Faktor_HangLaenge->AsInteger() < edtP_Faktor_HlKrit->AsInteger() &&
            hrdgrpBearbRichtung->ItemIndex() == 1)
            p = PFaktorQuerZumHang(steigung);
        else
            p = 1;
    }
    edtP_Faktor->setAsFloat(p);
    ModePF = tmBerechnet;
}

void TDOZA_MainForm::htbtbtnPF_SetzenClick()
{
    edtP_Faktor->setAsFloat(edtPFaktor->AsFloat());
    ModePF = tmGesetzt;
}

// Computes the tolerable loss from the soil value. The mean loss is the product of the five factor
// fields R, K, LS, C and P.
void TDOZA_MainForm::htbtbtnTA_BestimmenClick()
{
    edtTolerbAbtrag->setAsInteger(TolerierbarerAbtrag(edtBodenzahl->AsInteger()));
    // Example: R 50, K 0,3, LS 1,2, C 0,1 and P 1 give 1,8, which the legend ranks as "geringe".
    const long double abtrag = edtR_Faktor->AsFloat() * edtK_Faktor->AsFloat() * edtLS_Faktor->AsFloat() *
                               edtC_Faktor->AsFloat() * edtP_Faktor->AsFloat();
    edtMittlAbtr->setAsFloat(abtrag);
    // Copies the value as edtMittlAbtr shows it, rounded to one decimal.
    edtMittlererAbtrag->setAsFloat(edtMittlAbtr->AsFloat());
    ModeTAF = tmBerechnet;
}
