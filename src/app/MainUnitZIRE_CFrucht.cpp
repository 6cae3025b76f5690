// Sub-page "C-Faktor berechnen": the crop sequence and its period blocks.
#include "app/Fruchtfolge.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "app/VorfruchtUnit.h"
#include "controls/FloatEdit.h"
#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "controls/StringEdit.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Modal.h"
#include "sheet/ADOModTable.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QDate>
#include <QLabel>

#include <algorithm>

// Uses Gebiet, which btnEinzelBerechnenClick sets in step 4 before any block is written.
float TDOZA_MainForm::RFaktorAnteil(int tag) const
{
    return ::RFaktorAnteil(R_Fak_Daten, tag, Gebiet);
}

float TDOZA_MainForm::RFaktorDifferenz(float ende, float beginn) const
{
    return ::RFaktorDifferenz(ende, beginn);
}

// Gives 0 for a crop number outside FA_Daten's range. Otherwise it reads the crop's record for the
// period and the current Verfahren.
float TDOZA_MainForm::RelativerBodenabtrag(int periode) const
{
    if (FA_Nummer < TFA_Daten::Erste || FA_Nummer > TFA_Daten::Letzte)
        return 0;
    return ::RelativerBodenabtrag(FA_Daten[FA_Nummer], periode, Verfahren);
}

// Opens the list, and reopens it through a provider when con1 is connected. It returns the modal
// result and closes the list in every case.
int TDOZA_MainForm::FolgefruchtDialogZeigen()
{
    TVorfruchtForm dialog(this);
    dialog.dsVorfrucht->Open();
    if (con1->Connected()) {
        // The optional reference database would deliver the list through its provider.
        dialog.dsVorfrucht->Close();
        dialog.dsVorfrucht->setProperty("ProviderName", QStringLiteral("dtstprvdrFolgefrucht"));
        dialog.dsVorfrucht->Open();
    }
    const int ergebnis = Modal::exec(&dialog);
    dialog.dsVorfrucht->Close();
    return ergebnis;
}

// Returns true when the order of the dates is fine. Otherwise it asks whether to calculate anyway
// and returns the answer. FF_Nummer only takes the values 0, 8, 16 and so on, so "> 1" means an
// earlier block exists, whose last end date is checked as well.
bool TDOZA_MainForm::DatumsfolgePruefen()
{
    TDatumTexte texte;
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        texte[stufe] = StufenDatum(stufe)->text();
    const QString vorherigesEnde = FF_Nummer > 1 ? hf1bkCFaktor->Cells(3, FF_Nummer - 1) : QString();
    if (!DatumsfolgeFehlerhaft(texte, FF_Nummer > 1 ? &vorherigesEnde : nullptr))
        return true;
    return Frage(
        QString::fromUtf8("Fehler in der Abfolge der einzelnen Datumsangaben oder Grundbodenbearbeitung "
                          "vor Aussaat ungleich GrundBB nach Ernte Vorfrucht, trotzdem rechnen?"));
}

void TDOZA_MainForm::btnEinzelBerechnenClick()
{
    // 1. Each further crop: one year later, the following crop chosen last time.
    if (FF_Nummer > 1) {
        // Each further crop moves one year on, and the year stays locked.
        JahrEdit1->setAsInteger(JahrEdit1->AsInteger() + 1);
        JahrEdit1->SetRO(true);
        Tabellen->dsy6->Locate(QStringLiteral("FAnr"), FolgefruchtNummer);
    }

    // 2. The crop that follows.
    if (FolgefruchtDialogZeigen() != mrOk)
        return;

    // 3. Tillage after harvest, from the following crop.
    try {
        // In expert mode the typed day is kept. Otherwise it is derived from the following crop's
        // standard sowing day and FolgefruchtGBB.
        if (!chkExpertMode->isChecked())
            edtBBnachErnte->setAsInteger(
                BodenbearbNachErnte(GetStdTerminAussaat(FolgefruchtNummer), FolgefruchtGBB));
        edtBBnachErnteExit();
    } catch (...) {
        // the date text keeps its previous content
    }

    // 4. Method, region, crop and the missing standard days.
    Verfahren = hrdgrpEinzelVerfahren->ItemIndex();
    Gebiet = hrdgrpEinzelGebiet->ItemIndex();
    FA_Nummer = Tabellen->dsy6->FieldByName(QStringLiteral("FAnr"))->AsInteger();
    // Fills only a stage whose day is still 0, so days already typed or derived are kept.
    const auto fehlendSetzen = [this](int stufe, int tag) {
        if (StufenTag(stufe)->AsInteger() != 0)
            return;
        StufenTag(stufe)->setAsInteger(tag);
        TagnummerZuDatum(stufe);
    };
    fehlendSetzen(stAussaat, GetStdTerminAussaat(FA_Nummer));
    // Tillage defaults to five days before sowing, but not earlier than day 1. For example, sowing
    // on 100 gives 95, and sowing on 3 gives max(-2, 1) = 1. Sowing has to be filled in on the
    // line above first.
    fehlendSetzen(stBodenbearb, std::max(edtAussaat->AsInteger() - 5, 1));
    fehlendSetzen(stBB10, GetStdTerminBB10(FA_Nummer));
    fehlendSetzen(stBB50, GetStdTerminBB50(FA_Nummer));
    fehlendSetzen(stBB75, GetStdTerminBB75(FA_Nummer));
    fehlendSetzen(stErnte, GetStdTerminErnte(FA_Nummer));

    // 5. The date sequence; an unreadable date ends here, with nothing written.
    if (chkExpertMode->isChecked()) {
        if (!DatumsfolgePruefen())
            return;
    } else {
        TermineAngleichen();
    }

    // Writes the block and advances FF_Nummer by 8.
    FruchtBlockSchreiben();

    // 11.
    hf1bkCFaktor->ColWidthAutoBelegt();
    // The crop list stays disabled and the year locked until btnAllesLeerenClick resets them.
    ModeCF = tmBerechnet;
    dbgrdFruchtart->setEnabled(false);
    edtFolgefrucht->show();
    LabelFolgefrucht->show();
    hrdgrpGrundbodenbearb->hide();
    JahrEdit1->SetRO(true);
}

// Writes an 8-row block starting at row FF_Nummer + 1: a head row, six period rows and a sum row.
// The first crop uses rows 1–8 and the second uses rows 9–16.
void TDOZA_MainForm::FruchtBlockSchreiben()
{
    THF1Book *blatt = hf1bkCFaktor;
    const int r = FF_Nummer;

    // 6. Head of the block and the period dates.
    blatt->setGenauigkeit(2);
    blatt->SetCells(1, r + 1, Tabellen->dsy6->FieldByName(QStringLiteral("FL_LEG_NUTZUNG"))->AsString());
    for (int spalte = 2; spalte <= 8; ++spalte)
        blatt->SetCells(spalte, r + 1, KopfText(spalte));
    // Period k runs from stage k-1 to stage k, with the start date in column 3's left neighbour,
    // column 2, and the end date in column 3. For example, period 1 runs from tillage to sowing,
    // and period 6 from harvest to tillage after harvest.
    for (int k = 1; k <= PeriodenAnzahl; ++k) {
        blatt->SetCells(1, r + 1 + k, PeriodenText(k));
        blatt->SetCells(2, r + 1 + k, StufenDatum(k - 1)->text());
        blatt->SetCells(3, r + 1 + k, StufenDatum(k)->text());
    }
    // Parses the tillage date again, because period 1 below reads StufenTag(0).
    edtDBodenbearbExit();

    // 7. The six periods; every step reads its operands back from the cells.
    for (int k = 1; k <= PeriodenAnzahl; ++k) {
        const int zeile = r + 1 + k;
        blatt->SetFloatCells(4, zeile, RFaktorAnteil(StufenTag(k - 1)->AsInteger()));
        blatt->SetFloatCells(5, zeile, RFaktorAnteil(StufenTag(k)->AsInteger()));
        const float beginn = static_cast<float>(blatt->FloatCells(4, zeile));
        const float ende = static_cast<float>(blatt->FloatCells(5, zeile));
        blatt->SetFloatCells(6, zeile, RFaktorDifferenz(ende, beginn));
        blatt->SetFloatCells(7, zeile, RelativerBodenabtrag(k));
        // Column 8 is the R share difference times the relative soil loss, multiplied in long
        // double.
        blatt->SetFloatCells(8, zeile,
                             static_cast<double>(static_cast<long double>(blatt->FloatCells(6, zeile)) *
                                                 blatt->FloatCells(7, zeile)));
    }

    // 8. The crop's share, at least the minimum.
    const int summenZeile = r + 8;
    blatt->SetCells(7, summenZeile, QStringLiteral("Summe"));
    long double summe = 0;
    // Adds column 8 of the six period rows, r + 2 to r + 7.
    for (int zeile = r + 2; zeile <= r + 7; ++zeile)
        summe += blatt->FloatCells(8, zeile);
    blatt->SetFloatCells(8, summenZeile, static_cast<double>(summe));
    blatt->SetCells(1, summenZeile,
                    hrdgrpEinzelVerfahren->title() + ": " + hrdgrpEinzelVerfahren->ItemString());
    // A standard day of 1 for 75% cover marks a crop that always gets MindestAnteil. Its period
    // columns 7 and 8 are then emptied.
    const bool mindestFrucht = GetStdTerminBB75(FA_Nummer) == 1;
    if (blatt->FloatCells(8, summenZeile) < MindestAnteil || mindestFrucht)
        blatt->SetFloatCells(8, summenZeile, MindestAnteil);
    if (mindestFrucht) {
        for (int zeile = r + 2; zeile <= r + 7; ++zeile) {
            blatt->SetCells(7, zeile, QString());
            blatt->SetCells(8, zeile, QString());
        }
    }

    // 9. and 10. The C factor: the crop's share, or the mean over all crops.
    FF_Nummer += 8;
    if (FF_Nummer == 8) {
        edtC_Faktor->setAsFloat(blatt->FloatCells(8, 8));
        return;
    }
    blatt->SetCells(7, FF_Nummer + 1, QStringLiteral("Gesamtsumme"));
    blatt->SetCells(7, FF_Nummer + 2, QStringLiteral("Durchschnitt"));
    // For example, FF_Nummer 24 gives 3 crops. Their sums are in rows 8, 16 and 24, the total goes
    // to row 25 and the mean to row 26. The next crop's block starts at row 25 and overwrites both
    // rows.
    const int fruechte = FF_Nummer / 8;
    double gesamt = 0;
    for (int i = 1; i <= fruechte; ++i)
        gesamt += blatt->FloatCells(8, 8 * i);
    blatt->SetFloatCells(8, FF_Nummer + 1, gesamt);
    blatt->SetFloatCells(8, FF_Nummer + 2, gesamt / fruechte);
    edtC_Faktor->setAsFloat(gesamt / fruechte);
}

// Before the first crop, and with no tillage date, a double click only shows the dialog and
// ignores its result. Otherwise it runs the whole "Frucht setzen" step.
void TDOZA_MainForm::dbgrdFruchtartDblClick()
{
    if (FF_Nummer == 0 && edtDBodenbearb->text().isEmpty())
        FolgefruchtDialogZeigen();
    else
        btnEinzelBerechnenClick();
}

// Resets the crop sequence and the sheet, then derives the current row's dates again.
void TDOZA_MainForm::btnAllesLeerenClick()
{
    FolgefruchtNummer = 0;
    FolgefruchtGBB = 0;
    dbgrdFruchtart->setEnabled(true);
    dbgrdFruchtart->viewport()->update();
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe) {
        StufenDatum(stufe)->setText(QString());
        // The day edits are set to empty text, not "0".
        StufenTag(stufe)->setText(QString());
    }
    hf1bkCFaktor->ClearAll();
    FF_Nummer = 0;
    edtC_Faktor->setAsInteger(0);
    JahrEdit1->setAsInteger(QDate::currentDate().year());
    ModeCF = tmNichtGesetzt;
    edtFolgefrucht->hide();
    LabelFolgefrucht->hide();
    JahrEdit1->SetRO(false);
    // Has to come after FF_Nummer = 0 and the year reset, because FruchtartScrollen picks the
    // first-crop branch from FF_Nummer and builds the date texts from the year.
    dsy6AfterScroll();
}
