// LS factor page: a uniform slope with a lump-sum shape correction, a slope of
// 3 or 5 segments, or LS set by hand.
#include "app/Hangfaktoren.h"
#include "app/MainUnitZIRE.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Item indices of hrdgrpHangFormBerechnung: 0 and 1 are the detailed kinds; any other index, such
// as item 2, counts as lump-sum.
constexpr int kDetailliert3 = 0; // items of the calculation kind
constexpr int kDetailliert5 = 1;
constexpr int kMaxNeigungProzent = 100;
constexpr int kMaxLaengeM = 5000;

// Slopes above 100 % are corrected with a warning, lengths above 5000 m
// silently; neither may be negative.
void NeigungUndLaenge(TIntEdit *neigung, TIntEdit *laenge)
{
    neigung->setMaxWert(kMaxNeigungProzent);
    neigung->setIsGrossKleinTest(Max_MKor_Min_MKor);
    laenge->setMaxWert(kMaxLaengeM);
    laenge->setIsGrossKleinTest(Max_Korr_Min_Korr);
}

// A disabled field shows no value; enabling leaves the text alone. Disabled
// before it is emptied: a field that loses the focus by this normalises its
// text on leaving, which would put "0" back.
void FeldFreigeben(TIntEdit *feld, bool frei)
{
    feld->setEnabled(frei);
    if (!frei)
        feld->clear();
}

// Sketch of a slope shape, 30 x 30 pixels, falling from left to right.
QPixmap HangformBild(THangform form)
{
    // The transparent fill lets only the 2 px black line show on the label.
    QPixmap bild(30, 30);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::black, 2));
    QPainterPath linie;
    // Three shapes run from (2,6) at top left to (28,26) at bottom right, and hfEben is a level
    // line at y = 20. A value outside these cases leaves the path empty, so nothing is drawn.
    switch (form) {
    case hfKonvex:
        linie.moveTo(2, 6);
        linie.cubicTo(16, 4, 26, 14, 28, 26);
        break;
    case hfGestreckt:
        linie.moveTo(2, 6);
        linie.lineTo(28, 26);
        break;
    case hfKonkav:
        linie.moveTo(2, 6);
        linie.cubicTo(4, 18, 14, 26, 28, 26);
        break;
    case hfEben:
        linie.moveTo(2, 20);
        linie.lineTo(28, 20);
        break;
    }
    maler.drawPath(linie);
    return bild;
}

} // namespace

// Builds the calculation sub-page: kind selector, five-row segment table, lump-sum inputs with
// shape sketches, and hidden L/S fields. Then it builds the set-by-hand sub-page. Both radio
// groups share hrdgrpHangformClick, which opens the inputs that fit the chosen kind.
void TDOZA_MainForm::LSSeiteAufbauen()
{
    QWidget *bestimmen = pgcLS_FAK->widget(0);
    // The last argument puts the group on item 2, the lump-sum kind, which matches the segment
    // rows below starting disabled.
    hrdgrpHangFormBerechnung =
        SeitenGruppe(bestimmen, "hrdgrpHangFormBerechnung", "Hangformberechnung",
                     {"detailiert 3 Teilbereiche", "detailiert 5 Teilbereiche", "pauschaliert"}, QRect(16, 8, 200, 100), 2);

    // Segment table: rows 1 to 5, disabled until a detailed kind is chosen.
    // A click on its slope heading resets the crop-by-crop C calculation.
    auto *neigungKopf = SeitenBeschriftung("Neigung in %", bestimmen, 240, 8, 90);
    neigungKopf->setObjectName("lblNeigungTeilbereiche");
    SeitenBeschriftung(QString::fromUtf8("Länge in Meter"), bestimmen, 330, 8, 100);
    // Addresses of the form members, so the loop can store the created fields in edtNeigung_1..5
    // and edtLaenge_1..5.
    TIntEdit **neigungen[] = {&edtNeigung_1, &edtNeigung_2, &edtNeigung_3, &edtNeigung_4, &edtNeigung_5};
    TIntEdit **laengen[] = {&edtLaenge_1, &edtLaenge_2, &edtLaenge_3, &edtLaenge_4, &edtLaenge_5};
    QWidget *vorher = hrdgrpHangFormBerechnung;
    for (int i = 0; i < 5; ++i) {
        // Rows are 30 px apart: y = 28, 58, 88, 118, 148.
        const int oben = 28 + i * 30;
        SeitenBeschriftung(QString("%1.").arg(i + 1), bestimmen, 222, oben + 4, 16);
        *neigungen[i] = SeitenIntEdit(bestimmen, qPrintable(QString("edtNeigung_%1").arg(i + 1)), 240, oben);
        *laengen[i] = SeitenIntEdit(bestimmen, qPrintable(QString("edtLaenge_%1").arg(i + 1)), 330, oben);
        NeigungUndLaenge(*neigungen[i], *laengen[i]);
        (*neigungen[i])->setEnabled(false);
        (*laengen[i])->setEnabled(false);
        // Links the previous widget to this row's slope, then to its length, so Tab runs row by
        // row from the kind selector.
        TabFolge({vorher, *neigungen[i], *laengen[i]});
        vorher = *laengen[i];
    }

    // Lump-sum inputs and the slope shape.
    SeitenBeschriftung("Neigung in %", bestimmen, 460, 8, 90)->setObjectName("lblNeigungPauschal");
    SeitenBeschriftung(QString::fromUtf8("Länge in Meter"), bestimmen, 550, 8, 100);
    edtNeigung = SeitenIntEdit(bestimmen, "edtNeigung", 460, 28);
    edtLaenge = SeitenIntEdit(bestimmen, "edtLaenge", 550, 28);
    NeigungUndLaenge(edtNeigung, edtLaenge);

    const THangform formen[] = {hfKonvex, hfGestreckt, hfKonkav, hfEben};
    const char *bildNamen[] = {"imgHangKonvex", "imgHangGestreckt", "imgHangKonkav", "imgHangEben"};
    // The four sketches are in THangform order, 92 px apart from x = 470, and are created
    // disabled.
    for (int i = 0; i < 4; ++i) {
        auto *bild = new QLabel(bestimmen);
        bild->setObjectName(bildNamen[i]);
        bild->setPixmap(HangformBild(formen[i]));
        bild->setGeometry(470 + i * 92, 70, 30, 30);
        bild->setEnabled(false);
    }
    hrdgrpHangform = SeitenGruppe(bestimmen, "hrdgrpHangform", "Hangform", {"konvex", "gestreckt", "konkav", "eben"},
                                  QRect(460, 104, 380, 52), hfGestreckt);
    hrdgrpHangform->setColumns(4);

    // L and S of the last lump-sum calculation, kept for the evaluation and the report.
    auto *lLabel = SeitenBeschriftung("L-Faktor", bestimmen, 16, 190, 60);
    auto *sLabel = SeitenBeschriftung("S-Faktor", bestimmen, 110, 190, 60);
    edtLFaktor = SeitenFloatEdit(bestimmen, "edtLFaktor", 16, 208);
    edtSFaktor = SeitenFloatEdit(bestimmen, "edtSFaktor", 110, 208);
    for (QWidget *unsichtbar : std::initializer_list<QWidget *>{lLabel, sLabel, edtLFaktor, edtSFaktor})
        unsichtbar->setVisible(false);

    htbtbtnLS_Berechnen = SeitenKnopf(bestimmen, "htbtbtnLS_Berechnen", "LS-Faktor berechnen", 16, 200);
    btnLS_Ber_Weiter->move(16, 244);
    // Here vorher is the fifth length field left by the loop, so Tab moves from the last row to
    // the lump-sum inputs.
    TabFolge({vorher, edtNeigung, edtLaenge, hrdgrpHangform, htbtbtnLS_Berechnen, btnLS_Ber_Weiter});

    QWidget *setzen = pgcLS_FAK->widget(1);
    edtLSFaktor = SetzenFeld(setzen, "edtLSFaktor", "LS-Faktor");
    htbtbtnLS_Setzen = SeitenKnopf(setzen, "htbtbtnLS_Setzen", "LS-Faktor setzen", 16, 56);
    btnLS_Setz_Weiter->move(16, 100);

    // Both groups call one handler, because the enabled inputs depend on the current items of both
    // groups.
    connect(hrdgrpHangFormBerechnung, &THRadioGroup::OnClick, this, [this] { hrdgrpHangformClick(); });
    connect(hrdgrpHangform, &THRadioGroup::OnClick, this, [this] { hrdgrpHangformClick(); });
    connect(htbtbtnLS_Berechnen, &TBitBtn::OnClick, this, [this] { htbtbtnLS_BerechnenClick(); });
    connect(htbtbtnLS_Setzen, &TBitBtn::OnClick, this, [this] { htbtbtnLS_SetzenClick(); });
}

// For a detailed kind, enables the first 3 or 5 segment rows and closes the lump-sum inputs.
// Otherwise it opens the length, the shape group and, unless the shape is hfEben, the slope.
// Disabled fields are emptied, and focus goes to the first open field.
void TDOZA_MainForm::hrdgrpHangformClick()
{
    const int art = hrdgrpHangFormBerechnung->ItemIndex();
    // Example: item 0 gives 3 rows, item 1 gives 5, item 2 gives 0 and so the lump-sum branch.
    const int zeilen = art == kDetailliert3 ? 3 : art == kDetailliert5 ? 5 : 0;
    TIntEdit *neigungen[] = {edtNeigung_1, edtNeigung_2, edtNeigung_3, edtNeigung_4, edtNeigung_5};
    TIntEdit *laengen[] = {edtLaenge_1, edtLaenge_2, edtLaenge_3, edtLaenge_4, edtLaenge_5};
    // Rows from index zeilen upward are disabled and emptied, so switching from 5 to 3 rows clears
    // rows 4 and 5.
    for (int i = 0; i < 5; ++i) {
        FeldFreigeben(neigungen[i], i < zeilen);
        FeldFreigeben(laengen[i], i < zeilen);
    }
    if (zeilen > 0) {
        FeldFreigeben(edtNeigung, false);
        FeldFreigeben(edtLaenge, false);
        hrdgrpHangform->setEnabled(false);
        FokusAuf(edtNeigung_1);
        return;
    }
    FeldFreigeben(edtLaenge, true);
    hrdgrpHangform->setEnabled(true);
    // A level shape has no slope, so its field is closed and cleared.
    FeldFreigeben(edtNeigung, hrdgrpHangform->ItemIndex() != hfEben);
    FokusAuf(edtNeigung);
}

// Detailed kinds go to RechneHangDetailliertClick. For lump-sum, LS comes from LSPauschalBerechnen
// with length, slope and shape, and the hidden L and S fields are filled. The P page's slope and
// length are set as well.
void TDOZA_MainForm::htbtbtnLS_BerechnenClick()
{
    const int art = hrdgrpHangFormBerechnung->ItemIndex();
    if (art == kDetailliert3 || art == kDetailliert5) {
        RechneHangDetailliertClick();
        return;
    }
    const auto form = static_cast<THangform>(hrdgrpHangform->ItemIndex());
    // Read before a level shape sets the field to 0.
    const int neigungProzent = edtNeigung->AsInteger();
    const int laengeM = edtLaenge->AsInteger();
    if (form == hfEben)
        edtNeigung->setAsInteger(0);
    edtLS_Faktor->setAsFloat(LSPauschalBerechnen(laengeM, neigungProzent, form));
    if (form != hfEben) {
        edtLFaktor->setAsFloat(LFaktorBerechnen(laengeM, neigungProzent));
        edtSFaktor->setAsFloat(SFaktorBerechnen(neigungProzent));
    } else {
        edtLFaktor->clear();
        edtSFaktor->clear();
    }
    // The P page needs slope and length for its critical slope length.
    edtP_Faktor_Steigung->setAsInteger(edtNeigung->AsInteger());
    edtP_Faktor_HangLaenge->setAsInteger(edtLaenge->AsInteger());
    ModeLSF = tmBerechnet;
}

// Reads the first n segment rows and lets LSDetailliertBerechnen fill a HangDetailliert. The total
// length always goes to the P page; the mean slope and LS are copied only when the call returns
// true.
void TDOZA_MainForm::RechneHangDetailliertClick()
{
    const int n = hrdgrpHangFormBerechnung->ItemIndex() == kDetailliert3 ? 3 : 5;
    const TIntEdit *neigungFelder[] = {edtNeigung_1, edtNeigung_2, edtNeigung_3, edtNeigung_4, edtNeigung_5};
    const TIntEdit *laengenFelder[] = {edtLaenge_1, edtLaenge_2, edtLaenge_3, edtLaenge_4, edtLaenge_5};
    // Zero-initialised, so with 3 rows the entries for rows 4 and 5 are passed as 0.
    int neigungenProzent[5] = {};
    int laengenM[5] = {};
    for (int i = 0; i < n; ++i) {
        laengenM[i] = laengenFelder[i]->AsInteger();
        neigungenProzent[i] = neigungFelder[i]->AsInteger();
    }
    HangDetailliert hang;
    const bool alleLaengen = LSDetailliertBerechnen(laengenM, neigungenProzent, n, hang);
    // Written before the check on alleLaengen, so a stopped calculation still sets the P page's
    // length from hang.gesamtLaengeM.
    edtP_Faktor_HangLaenge->setAsInteger(hang.gesamtLaengeM);
    // When false, edtLS_Faktor and the P page's slope keep their previous values.
    if (alleLaengen) {
        edtP_Faktor_Steigung->setAsInteger(hang.mittlereNeigungProzent);
        edtLS_Faktor->setAsFloat(hang.ls);
    }
    // "berechnet" also when a segment length of 0 stopped the calculation.
    ModeLSF = tmBerechnet;
}

// Copies the hand-entered LS unchanged into the result strip's edtLS_Faktor.
void TDOZA_MainForm::htbtbtnLS_SetzenClick()
{
    edtLS_Faktor->setAsFloat(edtLSFaktor->AsFloat());
    ModeLSF = tmGesetzt;
}
