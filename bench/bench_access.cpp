// Export of a full-height sheet (16383 records of 8 fields) into a new
// database through the export dialog, and its import back into a sheet; and
// the check of a 100 MB database when it is opened for reading.
// Times in milliseconds.

#include "BenchHilfen.h"
#include "controls/StringEdit.h"
#include "platform/ADOConnection.h"
#include "platform/Application.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "sheet/ConvertToMDBUnit.h"
#include "sheet/HF1Book.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    // The number of records may be given as the first argument.
    const int Saetze = argc > 1 ? std::max(1, std::min(16383, atoi(argv[1]))) : 16383;
    THF1Book blatt;
    const QStringList kopf = {"Nr", "Schlag", "Flaeche", "Wert", "Datum", "Logisch", "Notiz", "Gross"};
    for (int c = 0; c < kopf.size(); ++c)
        blatt.SetCells(c + 1, 1, kopf.at(c));
    for (int r = 2; r <= Saetze + 1; ++r) {
        blatt.SetCells(1, r, QString::number(r));
        blatt.SetCells(2, r, QString("Schlag Nr. %1 am Südhang").arg(r));
        blatt.SetCells(3, r, QString("%1,%2").arg(r % 1000).arg(r % 97));
        blatt.SetCells(4, r, QString::number(r * 1000));
        blatt.SetCells(5, r, QString("%1.%2.2023").arg(r % 28 + 1).arg(r % 12 + 1));
        blatt.SetCells(6, r, r % 2 ? "ja" : "nein");
        blatt.SetCells(7, r, QString(300, QChar('a' + r % 26)));
        blatt.SetCells(8, r, QString("%1E%2").arg(r).arg(r % 200));
    }

    Modal::setHandler([](QDialog *fenster) {
        if (auto *d = qobject_cast<TConvertMDBForm *>(fenster)) {
            d->StringEditTabellenName->setText("Schlaege");
            Modal::klicke(d, "Daten exportieren");
            return int(mrCancel);
        }
        if (Modal::klicke(fenster, "&Ja"))
            return int(mrYes);
        return int(mrOk);
    });

    QTemporaryDir ordner;
    const QString datei = ordner.filePath("bench.mdb");
    QElapsedTimer uhr;
    uhr.start();
    blatt.WriteMDBDatei(datei);
    const qint64 export_ = uhr.elapsed();

    THF1Book zurueck;
    uhr.restart();
    zurueck.ReadMDBDatei(datei);
    const qint64 import_ = uhr.elapsed();

    std::printf("Access export, %d records x %d fields: %lld ms\n", Saetze, int(kopf.size()), export_);
    std::printf("Access import of the same table:        %lld ms (%d rows in the sheet)\n", import_,
                zurueck.LastRow());

    // A database of about 100 MB, written by another program; opening it
    // runs SQLite's quick check over every page.
    const QString gross = ordner.filePath("gross.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "gross");
        db.setDatabaseName(gross);
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE Messung (Nr INTEGER, Ort TEXT, Wert REAL)");
        q.exec("CREATE INDEX Messung_Ort ON Messung (Ort)");
        db.transaction();
        q.prepare("INSERT INTO Messung VALUES (?, ?, ?)");
        for (int i = 0; QFileInfo(gross).size() < 100 << 20; ++i) {
            q.addBindValue(i);
            q.addBindValue(QString("Messstelle %1 am Hang, Schlag %2").arg(i).arg(i % 977).repeated(4));
            q.addBindValue(i / 7.0);
            q.exec();
            if (i % 20000 == 0) {
                db.commit();
                db.transaction();
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("gross");
    uhr.restart();
    TADOConnection verbindung;
    verbindung.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + gross + ";");
    verbindung.Open();
    const qint64 pruefung = uhr.elapsed();
    std::printf("Opening a %lld MB database (quick check):  %lld ms\n", QFileInfo(gross).size() >> 20, pruefung);
    ++ziele;
    if (zurueck.LastRow() != Saetze + 1) {
        std::printf("import incomplete: %d rows\n", zurueck.LastRow());
        ++fehler;
    }
    return zusammenfassung("bench_access");
}
