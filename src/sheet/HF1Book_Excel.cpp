// Excel 4 worksheets of the sheet panel: the records come from and go to
// the byte functions of Excel4; here they meet the grid, the file, the
// progress bar, the clipboard and the notices.

#include "sheet/HF1Book.h"

#include "controls/StringEdit.h"
#include "platform/Ersatzdatei.h"
#include "platform/Langarbeit.h"
#include "sheet/BlattText.h"
#include "sheet/Excel4.h"
#include "tools/EigeneTools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// Bytes gathered before they go to the file in one write.
constexpr qsizetype Schreibblock = 1 << 20;

} // namespace

void THF1Book::WriteExcelDatei(const QString &Datname)
{
    const QString name = Datname.trimmed();
    if (name.isEmpty())
        return;
    // Repaints now and then; input made meanwhile is dropped.
    Langarbeit arbeit;
    fortschrittZeigen(static_cast<long long>(LastCol()) * LastRow());
    const auto aufraeumen = qScopeGuard([this] { fortschrittVerbergen(); });

    Ersatzdatei datei(name);
    QByteArray puffer;
    puffer.reserve(Schreibblock + 512);
    auto wegschreiben = [&] {
        datei.schreiben(puffer);
        puffer.clear();
    };
    Excel4Schreiber schreiber(puffer);
    schreiber.Anfang();

    FHf1Grid->GetLast();
    const int letzteSpalte = FHf1Grid->LastCol();
    const int letzteZeile = FHf1Grid->LastRow();
    const BlattZellen &zellen = FHf1Grid->Zellen();
    long long zaehler = 0;
    for (int c = 1; c <= letzteSpalte; ++c) {
        if (!zellen.spalteBelegt(c)) {
            zaehler += letzteZeile;
            continue;
        }
        for (int r = 1; r <= letzteZeile; ++r) {
            ++zaehler;
            if (zaehler % 10 == 0) {
                fortschrittSetzen(zaehler);
                arbeit.Schritt();
            }
            schreiber.Zelle(c, r, zellen.roh(c, r));
        }
        if (puffer.size() >= Schreibblock)
            wegschreiben();
    }
    schreiber.Ende(PrintHeader(), PrintFooter());
    wegschreiben();
    datei.fertig();
    if (schreiber.ErsetzteZellen() > 0)
        Hinweis(ErsetzteZeichenHinweis(schreiber.ErsetzteZellen()));
}

void THF1Book::ReadExcelDatei(const QString &Datname)
{
    // Repaints now and then; input made meanwhile is dropped.
    Langarbeit arbeit;
    // The whole file at once, up to 256 MB; records are then taken from
    // memory. (Not mapped: a file shortened by someone else meanwhile would
    // end the program.) A file that cannot be read leaves sheet and clipboard
    // as they were.
    const QByteArray daten = dateiEinlesen(Datname);
    QClipboard *zwischenablage = QGuiApplication::clipboard();
    zwischenablage->clear();

    // A file that is no Excel 4 worksheet leaves the sheet as it was; only
    // the trace of its first record goes to the clipboard.
    if (!Excel4Erkannt(daten)) {
        const Excel4Ergebnis ergebnis = Excel4Lesen(daten, Excel4Empfaenger());
        zwischenablage->setText(QString::fromLatin1(ergebnis.spur));
        // Cut inside its start record, it holds nothing to read.
        Hinweis(ergebnis.abgeschnitten
                    ? QString("Die Datei \"%1\" endet mitten in einem Eintrag, bevor sie eine Zelle enthält.")
                          .arg(Datname)
                    : Excel4Hinweis(ergebnis, Datname));
        return;
    }

    ClearAll();
    EditZellText->setEnabled(false);
    setCol(1);
    setRow(1);
    TE4StringGrid *grid = FHf1Grid;
    Excel4Empfaenger ziel;
    ziel.zahl = [grid, &arbeit](int c, int r, double wert) {
        grid->SetFloatCells(c, r, wert);
        arbeit.Schritt();
    };
    ziel.text = [grid, &arbeit](int c, int r, const QString &text) {
        grid->SetCells(c, r, text);
        arbeit.Schritt();
    };
    const Excel4Ergebnis ergebnis = Excel4Lesen(daten, ziel);
    // The trace of the records read goes to the clipboard once.
    zwischenablage->setText(QString::fromLatin1(ergebnis.spur));
    setCol(1);
    setRow(1);
    setPrintHeader(ergebnis.kopf.isEmpty() ? Datname : ergebnis.kopf);
    setPrintFooter(ergebnis.fuss.isEmpty() ? QStringLiteral("&D : &T Seiten &P von &N ") : ergebnis.fuss);
    ColWidthAuto();
    const QString hinweis = Excel4Hinweis(ergebnis, Datname);
    if (!hinweis.isEmpty())
        Hinweis(hinweis);
}
