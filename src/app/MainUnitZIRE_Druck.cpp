#include "app/MainUnitZIRE.h"

#include "app/Bericht.h"
#include "app/ReferenzTabellen.h"
#include "controls/IntEdit.h"
#include "controls/StringEdit.h"
#include "platform/Langarbeit.h"
#include "platform/Printer.h"
#include "print/Druckausgabe.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QPrinter>
#include <QScopeGuard>

namespace {

// The print output of the running job; it lives from the click to the job's end.
TDruckausgabe *Druckausgabe = nullptr;

QString FeldDerZeile(const TDataSet *tabelle, const char *feld)
{
    return tabelle->FieldByName(QString::fromLatin1(feld))->AsString();
}

// The printer setup dialog, then the page on the printer. A job that fails
// on the way is dropped with its partial file; a PDF file, the outcome
// without an installed printer, is named in a notice.
void Drucken(QWidget *fenster, const TBerichtDaten &daten)
{
    if (!DruckerEinrichten(fenster))
        return;
    Druckausgabe->SetDrucker();
    {
        // The hourglass while the job runs; input made meanwhile is dropped.
        Langarbeit arbeit;
        BeginDoc();
        try {
            DruckInhalt(*Druckausgabe, daten);
        } catch (...) {
            AbortDoc();
            throw;
        }
        EndDoc();
    }
    DruckDateiMelden(QStringLiteral("Der Bericht"));
}

} // namespace

void TDOZA_MainForm::htbtbtn1Click()
{
    AuswertungDrucken();
}

void TDOZA_MainForm::AuswertungDrucken()
{
    Druckausgabe = new TDruckausgabe(this);
    const auto freigeben = qScopeGuard([] {
        delete Druckausgabe;
        Druckausgabe = nullptr;
    });
    const TBerichtDaten daten = BerichtDatenSammeln();
    Printer().setPageOrientation(QPageLayout::Portrait);
    if (Frage("Druckvorschau anzeigen?")) {
        {
            // Drawing the report (its pictures decoded and scaled) is long work.
            Langarbeit arbeit;
            Druckausgabe->SetAnzeige();
            DruckInhalt(*Druckausgabe, daten);
        }
        Druckausgabe->Anzeigen();
        if (Frage("Jetzt ausdrucken?"))
            Drucken(this, daten);
    } else {
        Drucken(this, daten);
    }
}

TBerichtDaten TDOZA_MainForm::BerichtDatenSammeln() const
{
    TBerichtDaten d;
    d.Auswertung = AuswertungDatenSammeln();
    d.Auswertung.RFNiederschlagsmenge = edtRFNiederschlagsmenge->AsString();
    d.KbBodenart = FeldDerZeile(Tabellen->dsyKb_Faktor, "Bodenart");
    d.KhKurzzeichen = FeldDerZeile(Tabellen->dsyKh_Faktor, "Kurzzeichen");
    d.KaBenennung = FeldDerZeile(Tabellen->dsyKa_Faktor, "Benennung");
    d.KsKurzzeichen = FeldDerZeile(Tabellen->dsyKs_Faktor, "Kurzzeichen");
    d.KdKurzzeichen = FeldDerZeile(Tabellen->dsyKd_Faktor, "Kurzzeichen");
    // Only a computed K block shows the coarse-soil share; the field may be empty otherwise.
    if (ModeKF == tmBerechnet) {
        d.Grobbodenanteil = edtGrobbodenanteil->AsInteger();
        d.GrobbodenanteilText = edtGrobbodenanteil->AsString();
    }
    for (int i = 0; i < d.Auswertung.Fruechte.size(); ++i)
        d.CAnteile.append(hf1bkCFaktor->FloatCells(8, 8 * i + 8));
    d.Ort = edtOrt->text();
    return d;
}
