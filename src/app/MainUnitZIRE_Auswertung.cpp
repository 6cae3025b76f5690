/*
 * Builds the evaluation page and fills its sheet with a snapshot of the whole form. The page is a
 * 41 px button strip above a read-only sheet. "Auswertung anzeigen" gathers every input, factor
 * value and factor state into a TAuswertungDaten and hands it to AuswertungSchreiben for the
 * sheet. Gathering dereferences controls of every page and the reference tables, so it needs all
 * pages built and the tables loaded first.
 */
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
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The field's text in the current row of a reference table.
QString FeldDerZeile(const TDataSet *tabelle, const char *feld)
{
    // The value comes from whatever row the table's cursor stands on at the moment of the call,
    // not from a stored key.
    return tabelle->FieldByName(QString::fromLatin1(feld))->AsString();
}

} // namespace

void TDOZA_MainForm::AuswertungSeiteAufbauen()
{
    // Zero margins let the frame fill the whole page.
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
    // The buttons use absolute geometry inside this fixed strip: y 8 plus height 25 leaves 8 px
    // below in 41. The second button starts at 166 = 17 + 137 + 12 px gap.
    pnl9->setFixedHeight(41);
    innen->addWidget(pnl9);

    const auto knopf = [this](const char *name, const QString &text, int links, QStyle::StandardPixmap bild) {
        auto *k = new THTBitBtn(pnl9);
        k->setObjectName(name);
        k->setText(text);
        // The icon comes from the widget's current style, not from a resource file.
        k->setIcon(style()->standardIcon(bild));
        k->setGeometry(links, 8, 137, 25);
        return k;
    };
    htbtbtnAuswertungAnzeigen =
        knopf("htbtbtnAuswertungAnzeigen", "Auswertung anzeigen", 17, QStyle::SP_FileDialogDetailedView);
    htbtbtn1 = knopf("htbtbtn1", "Auswertung Drucken", 166, QStyle::SP_DialogSaveButton);
    connect(htbtbtnAuswertungAnzeigen, &TBitBtn::OnClick, this, [this] { htbtbtnAuswertungAnzeigenClick(); });
    connect(htbtbtn1, &TBitBtn::OnClick, this, [this] { htbtbtn1Click(); });

    hf1bkAuswertung = new THF1Book(grund);
    hf1bkAuswertung->setObjectName("hf1bkAuswertung");
    hf1bkAuswertung->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing |
                                goColSizing | goTabs);
    hf1bkAuswertung->setToolbarEnabled(true);
    hf1bkAuswertung->setNurAnzeige(true);
    hf1bkAuswertung->setKopfZeileHalten(cnstNichtHalten);
    // Stretch 1 gives the sheet all the height left below the fixed strip.
    innen->addWidget(hf1bkAuswertung, 1);
}

void TDOZA_MainForm::htbtbtnAuswertungAnzeigenClick()
{
    // A fresh snapshot is built on every click, so the sheet always matches the controls as they
    // stand now.
    AuswertungSchreiben(*hf1bkAuswertung, AuswertungDatenSammeln());
}

TAuswertungDaten TDOZA_MainForm::AuswertungDatenSammeln() const
{
    // Most values are copied as the text the controls show, so formatting and empty fields pass
    // through unchanged. Only HangFormBerechnung and EinzelGebiet are taken as indices.
    TAuswertungDaten d;
    d.Betrieb = edtBetrieb->text();
    d.Schlag = edtSchlag->text();
    d.Datum = edtDatum->text();
    d.Bearbeiter = edtBearbeiter->text();
    d.Bundesland = cbbBundes_Land->currentText();
    d.Klassenzeichen = edtKlassenzeichen->text();
    d.BodenZahl = edtBoden_Zahl->text();

    d.ModeRF = ModeRF;
    d.ModeKF = ModeKF;
    d.ModeLSF = ModeLSF;
    d.ModeCF = ModeCF;
    d.ModePF = ModePF;
    d.ModeTAF = ModeTAF;
    // Factors are read from the summary strip, not from the page edits, because those strip values
    // are the ones A is computed from.
    d.RFaktor = edtR_Faktor->text();
    d.KFaktor = edtK_Faktor->text();
    d.LSFaktor = edtLS_Faktor->text();
    d.CFaktor = edtC_Faktor->text();
    d.PFaktor = edtP_Faktor->text();

    d.RFBundesland = cbbRFBundesland->currentText();
    d.RFNiederschlagsmenge = edtRFNiederschlagsmenge->text();
    d.RFNiederschlagsart = hrdgrpRFNiederschlagsart->ItemString();

    d.Kb = edtKb->text();
    d.Kh = edtKh->text();
    d.Ka = edtKa->text();
    d.Kd = edtKd->text();
    d.Ks = edtKs->text();
    // Soil type and origin come from the current row of dsyK_Faktor, while the level comes from
    // its edit.
    d.KBodenart = FeldDerZeile(Tabellen->dsyK_Faktor, "Bodenart");
    d.Zustandsstufe = edtZustandsstufe->text();
    d.KEntstehung = FeldDerZeile(Tabellen->dsyK_Faktor, "Entstehung");

    d.HangFormBerechnung = hrdgrpHangFormBerechnung->ItemIndex();
    d.HangFormBerechnungText = hrdgrpHangFormBerechnung->ItemString();
    d.SFaktor = edtSFaktor->text();
    d.LFaktor = edtLFaktor->text();
    // Index i pairs the slope and length of the same section across both arrays.
    const TIntEdit *neigungen[] = {edtNeigung_1, edtNeigung_2, edtNeigung_3, edtNeigung_4, edtNeigung_5};
    const TIntEdit *laengen[] = {edtLaenge_1, edtLaenge_2, edtLaenge_3, edtLaenge_4, edtLaenge_5};
    for (int i = 0; i < 5; ++i) {
        d.Neigung[i] = neigungen[i]->text();
        d.Laenge[i] = laengen[i]->text();
    }
    d.NeigungPauschal = edtNeigung->text();
    d.LaengePauschal = edtLaenge->text();
    d.Hangform = hrdgrpHangform->ItemString();

    d.EinzelGebiet = hrdgrpEinzelGebiet->ItemIndex();
    // FF_Nummer goes to FruchtBloeckeLesen with the C sheet; the crop blocks there were written at
    // row FF_Nummer + 1.
    d.Fruechte = FruchtBloeckeLesen(*hf1bkCFaktor, FF_Nummer);
    d.Fruchtfolge = FeldDerZeile(Tabellen->dsyC_Fak, "Fruchtfolge");
    d.CFHerbstFruehjahr = hrdgrpCFHerbstFruehjahr->ItemString();
    d.CFWendend = hrdgrpCFWendend->ItemString();

    d.BearbRichtung = hrdgrpBearbRichtung->ItemString();
    d.PSteigung = edtP_Faktor_Steigung->text();
    d.PHangLaenge = edtP_Faktor_HangLaenge->text();
    d.PHlKrit = edtP_Faktor_HlKrit->text();

    // These values come from the result page.
    d.TolerbAbtrag = edtTolerbAbtrag->text();
    d.MittlAbtr = edtMittlAbtr->text();
    return d;
}
