// Database layer, SQLite side: any bytes, taken as a database file, are
// opened through a connection; its tables are listed and every one is read
// as a table and through a query. Each step either succeeds or raises a
// DatenbankFehler whose text names the file and holds no control characters.
// No value read holds a control character other than tab, CR and LF, or a
// U+FFFD: those would reach the sheet's cells.

#include "platform/ADOConnection.h"
#include "platform/ADOQuery.h"
#include "platform/ADOSqlite.h"
#include "platform/ADOTable.h"
#include "platform/Fehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication &anwendung()
{
    static int argc = 1;
    static char name[] = "fuzz_ADOSqlite";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void fehlerPruefen(const Fehler &f, const QString &datei)
{
    const QString text = f.text();
    if (!text.contains(datei) && !text.contains("ist kein gültig"))
        __builtin_trap();
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            __builtin_trap();
}

// Every value of every record, as a cell would receive it.
void wertePruefen(TDataSet &menge)
{
    for (menge.First(); !menge.Eof(); menge.Next())
        for (int i = 0; i < menge.FieldCount(); ++i)
            for (const QChar c : menge.Fields(i)->AsString())
                if ((c.unicode() < 0x20 && c != '\t' && c != '\r' && c != '\n') || c.unicode() == 0xFFFD)
                    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    anwendung();
    static const QString datei =
        QDir::temp().filePath(QString("krumex-fuzz-sqlite-%1.db").arg(QCoreApplication::applicationPid()));
    for (const char *rest : {"", "-journal", "-wal", "-shm"})
        QFile::remove(datei + rest);
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TADOConnection con;
    con.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + datei + ";");
    try {
        const QStringList namen = con.TabellenNamen(true);
        for (const QString &name : namen) {
            try {
                TADOTable t;
                t.setConnection(&con);
                t.setTableName(name);
                t.Open();
                wertePruefen(t);
                if (t.RecordCount() > 0 && t.CanModify()) {
                    // Write the first record back unchanged and changed: found by its key.
                    t.First();
                    t.Edit();
                    if (t.FieldCount() > 0 && t.Fields(0)->IstText())
                        t.Fields(0)->setAsString(t.Fields(0)->AsString() + "x");
                    t.Post();
                }
            } catch (const Fehler &f) {
                fehlerPruefen(f, datei);
            }
            try {
                TADOQuery q;
                q.setConnection(&con);
                q.setSQL("SELECT * FROM " + SqlName(name));
                q.Open();
                wertePruefen(q);
            } catch (const Fehler &f) {
                fehlerPruefen(f, datei);
            }
        }
    } catch (const Fehler &f) {
        fehlerPruefen(f, datei);
    }
    con.Close();
    for (const char *rest : {"", "-journal", "-wal", "-shm"})
        QFile::remove(datei + rest);
    return 0;
}
