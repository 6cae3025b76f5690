/*
 * Tests importing Access tables into a THF1Book sheet, and filling a sheet from a client dataset.
 * Each import runs under a ModalSkript. The tests queue steps (dann) that act on a dialog, or
 * plain answers (antworte), in the order the dialogs are expected. Afterwards gesehen lists the
 * dialogs that were shown, so titles and notice texts can be checked. Table contents are compared
 * cell by cell with mdbtools CSV exports, and field types read through a separate TADOTable decide
 * how each value is compared. Other cases build small databases in temporary folders to test the
 * row limit, empty databases and broken files; tests that need the shared fixtures are skipped
 * when that folder is absent.
 */
#include "controls/StringEdit.h"
#include "platform/ADOConnection.h"
#include "platform/ADOTable.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "sheet/HF1Book.h"
#include "support/AccessReferenz.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Built from the KRUMEX_FIXTURES_DIR compile definition and ending in a slash, so callers append a
// bare file name.
QString fixturOrdner()
{
    return QStringLiteral(KRUMEX_FIXTURES_DIR) + "/access/";
}

bool fixturesDa()
{
    return QDir(fixturOrdner()).exists();
}

// A macro rather than a function because QSKIP returns from the test function it appears in; it
// expands to an unbraced if statement, so it must stand as a whole statement.
#define FIXTURES_ODER_UEBERSPRINGEN()                                                                      \
    if (!fixturesDa())                                                                                     \
    QSKIP("../shared/fixtures/access is missing: the Access fixtures are not on this machine")

// Picks a table in the chooser and presses OK.
ModalSkript::Schritt tabelleWaehlen(const QString &name)
{
    // A dialog without a TableBox list is not the chooser and is answered mrCancel untouched. If
    // the name is not in the list, the current item stays as the dialog set it and OK is pressed
    // anyway.
    return [name](QDialog *fenster) {
        auto *liste = fenster->findChild<QListWidget *>("TableBox");
        if (liste == nullptr)
            return int(mrCancel);
        const QList<QListWidgetItem *> treffer = liste->findItems(name, Qt::MatchExactly);
        if (!treffer.isEmpty())
            liste->setCurrentItem(treffer.first());
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    };
}

// Compares a cell imported from a field of that type with the reference
// text of the mdbtools export; returns an explanation or empty.
QString abweichung(const QString &zelle, TFieldType typ, const ReferenzZelle &ref)
{
    // A field the import reported as unreadable must leave its column empty, whatever the
    // reference holds.
    if (typ == ftUnknown) // reported as unreadable
        return zelle.isEmpty() ? QString() : "expected an empty cell, got " + zelle;
    // An empty reference field that was not quoted expects an empty cell; a quoted empty text goes
    // on to the comparison by type.
    if (!ref.inAnfuehrung && ref.text.isEmpty())
        return zelle.isEmpty() ? QString() : "expected an empty cell, got " + zelle;
    const QString r = ref.text;
    try {
        switch (typ) {
        case ftDateTime:
            if (r.startsWith("1900-01-00"))
                return QString(); // mdbtools cannot print this date
            // The sheet text is parsed with the current format and printed again as yyyy-MM-dd
            // HH:mm:ss, the form the reference uses, before the texts are compared.
            return StrToDateTime(zelle).toString("yyyy-MM-dd HH:mm:ss") == r ? QString() : zelle + " != " + r;
        case ftCurrency:
            // Compared as whole ten-thousandths so that parsing noise does not count: "18,00" and
            // "18.0000" both give 180000.
            return std::llround(double(StrToCurr(zelle)) * 10000) == std::llround(r.toDouble() * 10000)
                       ? QString()
                       : zelle + " != " + r;
        case ftSingle:
        case ftFloat: {
            // The tolerance is relative, with a floor of 1e-6 for values below 1: for b = 1000 a
            // difference of up to 0.001 passes.
            const double a = double(StrToFloat(zelle)), b = r.toDouble();
            return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)) ? QString() : zelle + " != " + r;
        }
        case ftBoolean:
            // The reference writes booleans as 1 or 0; any reference text other than "1" expects
            // "False".
            return zelle == (r == "1" ? "True" : "False") ? QString() : zelle + " != " + r;
        case ftSmallint:
        case ftInteger:
            return zelle == r ? QString() : zelle + " != " + r;
        default:
            if (r.contains("??")) // mdbtools prints characters beyond 16 bits so
                return QString();
            return zelle == r ? QString() : "'" + zelle + "' != '" + r + "'";
        }
    } catch (const KonvertierFehler &f) {
        // A cell text that the conversion functions reject becomes the explanation, so the test
        // fails with the conversion's message.
        return f.text();
    }
}

// Creates the file with AccessDatenbankAnlegen and fills it through Qt's SQLite driver under the
// connection name "testdaten". It writes one table with the columns Nr and Text, holding records 1
// to saetze, each with the text "Satz i".
void sqliteTabelleAnlegen(const QString &datei, const QString &tabelle, int saetze)
{
    AccessDatenbankAnlegen(datei);
    {
        // The inner block destroys db and q before removeDatabase, because Qt warns and keeps the
        // connection while a QSqlDatabase handle to it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdaten");
        db.setDatabaseName(datei);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE \"" + tabelle + "\" (Nr INTEGER, Text CHARACTER(20))"));
        // All inserts go into one transaction, so the thousands of rows in mehrSaetzeAlsZeilen are
        // committed once rather than statement by statement.
        db.transaction();
        q.prepare("INSERT INTO \"" + tabelle + "\" VALUES (?, ?)");
        for (int i = 1; i <= saetze; ++i) {
            q.addBindValue(i);
            q.addBindValue(QString("Satz %1").arg(i));
            QVERIFY(q.exec());
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("testdaten");
}

bool blattLeer(THF1Book &b)
{
    // True only when the sheet is untouched: nothing beyond cell (1,1), that cell empty, and no
    // print header.
    return b.LastCol() == 1 && b.LastRow() == 1 && b.Cells(1, 1).isEmpty() && b.PrintHeader().isEmpty();
}

} // namespace

class tst_AccessImport : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function; the expected texts such as "2,5" assume the German decimal
    // comma.
    void init() { FormatDeutsch(); }

    void tabellenWieReferenz_data();
    void tabellenWieReferenz();
    void jedeTabelleJederDatei();
    void unlesbareFelderGemeldet();
    void auswahlfenster();
    void mehrSaetzeAlsZeilen();
    void accdbUeberDieDateiauswahl();
    void keineTabellen();
    void kaputteDateien_data();
    void kaputteDateien();
    void ausDatenmenge();
    void ausDatenmengeGrenzen();
};

void tst_AccessImport::tabellenWieReferenz_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("referenz");
    // Each row gives a fixture file, a table in it and the mdbtools export of that table; the row
    // is named "file:table".
    const QList<QStringList> faelle = {
        {"nwind.mdb", "Shippers", "nwind.mdb__Shippers.csv"},
        {"nwind.mdb", "Products", "nwind.mdb__Products.csv"},
        {"nwind.mdb", "Customers", "nwind.mdb__Customers.csv"},
        {"nwind.mdb", "Suppliers", "nwind.mdb__Suppliers.csv"},
        {"nwind.mdb", "Order Details", "nwind.mdb__Order_Details.csv"},
        {"nwind.mdb", "Orders", "nwind.mdb__Orders.csv"},
        {"nwind.mdb", "Umsätze", "nwind.mdb__Umsätze.csv"},
        {"testV1997.mdb", "Table1", "testV1997.mdb__Table1.csv"},
        {"testV2000.mdb", "Table1", "testV2000.mdb__Table1.csv"},
        {"delTestV1997.mdb", "Table", "delTestV1997.mdb__Table.csv"},
        {"testUnicodeCompV2003.mdb", "Table", "testUnicodeCompV2003.mdb__Table.csv"},
        {"ASampleDatabase.accdb", "Asset Items", "ASampleDatabase.accdb__Asset_Items.csv"},
        {"DateTestDatabase.mdb", "DateTest", "DateTestDatabase.mdb__DateTest.csv"},
        {"extDateTestV2019.accdb", "Table1", "extDateTestV2019.accdb__Table1.csv"},
        {"oldDatesV2007.accdb", "Table1", "oldDatesV2007.accdb__Table1.csv"},
        {"testEmoticonsV2010.accdb", "data", "testEmoticonsV2010.accdb__data.csv"},
    };
    for (const QStringList &f : faelle)
        QTest::newRow(qPrintable(f.at(0) + ":" + f.at(1))) << f.at(0) << f.at(1) << f.at(2);
}

void tst_AccessImport::tabellenWieReferenz()
{
    FIXTURES_ODER_UEBERSPRINGEN();
    QFETCH(QString, datei);
    QFETCH(QString, tabelle);
    QFETCH(QString, referenz);
    const QList<QList<ReferenzZelle>> ref =
        ReferenzCsvLesen(QStringLiteral(KRUMEX_FIXTURES_DIR) + "/_reference/access/" + referenz);
    // The reference needs at least a header line and one record.
    QVERIFY(ref.size() >= 2);

    const QString pfad = fixturOrdner() + datei;
    THF1Book blatt;
    // An old header, so the check further down proves the import replaced it.
    blatt.setPrintHeader("alt");
    {
        // The script lives in this block only, so its checks on the dialogs seen are made before
        // the sheet contents are examined.
        ModalSkript skript;
        skript.dann(tabelleWaehlen(tabelle)).antworte(mrOk);
        blatt.ReadMDBDatei(pfad);
        // The chooser must come first. Any later dialog may only be the notice about unreadable
        // fields.
        QCOMPARE(skript.gesehen().first().titel, QString("Bitte einzulesende Tabelle auswählen"));
        // A notice only for fields that cannot be read.
        for (int i = 1; i < skript.gesehen().size(); ++i)
            QVERIFY2(skript.gesehen().at(i).text.contains("nicht gelesen werden"),
                     qPrintable(skript.gesehen().at(i).text));
    }
    // A successful import sets the header to "path:table", sets a fixed footer and disables the
    // cell text editor.
    QCOMPARE(blatt.PrintHeader(), pfad + ":" + tabelle);
    QCOMPARE(blatt.PrintFooter(), QString("&D : &T Seiten &P von &N "));
    QVERIFY(!blatt.EditZellText->isEnabled());

    // The field types tell how the reference prints a value.
    TADOConnection con;
    // A second connection to the same file gives the field count and types that abweichung needs;
    // the reference only holds texts.
    con.setConnectionString(AccessVerbindung(pfad));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName(tabelle);
    t.Open();

    // Sheet row 1 holds the field names and columns are 1-based, so reference column c is sheet
    // column c+1.
    for (int c = 0; c < ref.at(0).size(); ++c)
        QCOMPARE(blatt.Cells(c + 1, 1), ref.at(0).at(c).text);
    QCOMPARE(blatt.LastRow(), int(ref.size()));
    for (int z = 1; z < ref.size(); ++z) {
        QCOMPARE(ref.at(z).size(), t.FieldCount());
        for (int c = 0; c < t.FieldCount(); ++c) {
            const QString fehler = abweichung(blatt.Cells(c + 1, z + 1), t.Fields(c)->DataType(), ref.at(z).at(c));
            if (!fehler.isEmpty())
                QFAIL(qPrintable(QString("row %1, field %2: %3").arg(z).arg(t.Fields(c)->FieldName(), fehler)));
        }
    }
}

void tst_AccessImport::jedeTabelleJederDatei()
{
    FIXTURES_ODER_UEBERSPRINGEN();
    // Tables without a reference export too: every one reads whole, and only
    // pictures (OLE objects) are reported as unreadable.
    const QStringList dateien = QDir(fixturOrdner()).entryList({"*.mdb", "*.accdb"}, QDir::Files);
    QVERIFY(dateien.size() >= 10);
    int tabellen = 0;
    for (const QString &datei : dateien) {
        TADOConnection con;
        con.setConnectionString(AccessVerbindung(fixturOrdner() + datei));
        for (const QString &tabelle : con.TabellenNamen()) {
            TADOTable t;
            t.setConnection(&con);
            t.setTableName(tabelle);
            t.Open();
            THF1Book blatt;
            ModalSkript skript;
            skript.dann(tabelleWaehlen(tabelle));
            // Used only if a notice appears; gesehen counts only the dialogs actually shown.
            skript.antworte(mrOk); // a notice, where one comes
            blatt.ReadMDBDatei(fixturOrdner() + datei);
            const QString ort = datei + ":" + tabelle;
            QVERIFY2(blatt.PrintHeader().endsWith(":" + tabelle), qPrintable(ort));
            // One row per record plus the header row, and never less than 1: an empty table still
            // gives LastRow 1.
            QVERIFY2(blatt.LastRow() == std::max(1, t.RecordCount() + 1), qPrintable(ort));
            // The last header cell must be the last field name, which checks that no column was
            // lost.
            QVERIFY2(blatt.Cells(t.FieldCount(), 1) == t.Fields(t.FieldCount() - 1)->FieldName(), qPrintable(ort));
            // These tables are known to trigger the unreadable-fields notice, so they show two
            // dialogs instead of one.
            const bool bilder = (datei == "nwind.mdb" && (tabelle == "Categories" || tabelle == "Employees")) ||
                                datei == "extDateTestV2019.accdb";
            QVERIFY2(skript.gesehen().size() == (bilder ? 2 : 1), qPrintable(ort));
            ++tabellen;
        }
    }
    QVERIFY(tabellen >= 20);
}

void tst_AccessImport::unlesbareFelderGemeldet()
{
    FIXTURES_ODER_UEBERSPRINGEN();
    THF1Book blatt;
    ModalSkript skript;
    skript.dann(tabelleWaehlen("Table1")).antworte(mrOk);
    blatt.ReadMDBDatei(fixturOrdner() + "extDateTestV2019.accdb");
    // The chooser plus one notice.
    QCOMPARE(skript.gesehen().size(), 2);
    // The extended dates of Access 2019 and a calculated column.
    QCOMPARE(skript.letzterText(), QString("In der Tabelle 'Table1' können die Werte dieser Felder nicht gelesen "
                                           "werden: DateExt, DateNormalCalc. Ihre Spalten bleiben leer."));
    // An unreadable field keeps its name in the header row while the other columns are filled.
    QCOMPARE(blatt.Cells(3, 1), QString("DateExt"));
    QCOMPARE(blatt.Cells(2, 2), QString("row1"));

    // A second import into the same sheet, under a new script.
    ModalSkript bilder;
    bilder.dann(tabelleWaehlen("Employees")).antworte(mrOk);
    blatt.ReadMDBDatei(fixturOrdner() + "nwind.mdb");
    QVERIFY2(bilder.letzterText().contains("'Employees'") && bilder.letzterText().contains("Photo"),
             qPrintable(bilder.letzterText()));
}

void tst_AccessImport::auswahlfenster()
{
    FIXTURES_ODER_UEBERSPRINGEN();
    const QString pfad = fixturOrdner() + "testV1997.mdb";
    THF1Book blatt;
    QStringList gezeigt;
    QSize groesse;
    {
        // Closed without OK: the selected (first) table is read all the same.
        ModalSkript skript;
        skript.dann([&](QDialog *fenster) {
            auto *liste = fenster->findChild<QListWidget *>("TableBox");
            // Records the list entries in their order, and the dialog size, before refusing the
            // chooser without a click.
            for (int i = 0; i < liste->count(); ++i)
                gezeigt << liste->item(i)->text();
            groesse = fenster->size();
            return int(mrCancel);
        });
        blatt.ReadMDBDatei(pfad);
    }
    QCOMPARE(gezeigt, QStringList({"Table1", "Table2", "Table3", "Table4"}));
    QCOMPARE(groesse, QSize(400, 340));
    QCOMPARE(blatt.PrintHeader(), pfad + ":Table1");
    QCOMPARE(blatt.Cells(1, 2), QString("a"));

    // A double click into the list closes the chooser with OK.
    ModalSkript skript;
    int ergebnis = mrNone;
    skript.dann([&](QDialog *fenster) {
        auto *liste = fenster->findChild<QListWidget *>("TableBox");
        // Row 2 is the third entry, Table3, which the header must name afterwards.
        liste->setCurrentRow(2);
        // Calls the double-click handler directly, with the list as sender, then reads the result
        // that the handler gave the dialog.
        blatt.TableBoxDblClick(liste);
        ergebnis = fenster->result();
        return ergebnis;
    });
    blatt.ReadMDBDatei(pfad);
    QCOMPARE(ergebnis, int(mrOk));
    QCOMPARE(blatt.PrintHeader(), pfad + ":Table3");
}

void tst_AccessImport::mehrSaetzeAlsZeilen()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("viele.mdb");
    // 16390 records, more than the sheet takes. The notice reports 16383 records read, and with
    // the header in row 1 the last record read lands in row 16384.
    sqliteTabelleAnlegen(datei, "Viele", 16390);
    THF1Book blatt;
    ModalSkript skript;
    // Two dialogs are answered with OK; the last one must be the limit notice.
    skript.antworte(mrOk).antworte(mrOk);
    blatt.ReadMDBDatei(datei);
    QCOMPARE(skript.letzterText(),
             QString("Es konnten nur 16383 Zeilen  von 16390 Zeilen eingelesen werden (Excel-4-Grenze)."));
    QCOMPARE(blatt.LastRow(), 16384);
    QCOMPARE(blatt.Cells(1, 16384), QString("16383"));
    QCOMPARE(blatt.Cells(2, 16384), QString("Satz 16383"));
    // The wait cursor must be removed again after an import that was cut short.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_AccessImport::keineTabellen()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("leer.mdb");
    // A database with no tables: a single notice, no chooser, and the sheet keeps its contents.
    AccessDatenbankAnlegen(datei);
    THF1Book blatt;
    blatt.SetCells(2, 2, "alt");
    ModalSkript skript;
    skript.antworte(mrOk);
    blatt.ReadMDBDatei(datei);
    QCOMPARE(skript.gesehen().size(), 1); // no chooser
    QCOMPARE(skript.letzterText(), QString("Keine Tabellen in Datenbank enthalten"));
    QCOMPARE(blatt.Cells(2, 2), QString("alt")); // no table read, the sheet stays
}

void tst_AccessImport::kaputteDateien_data()
{
    // Five broken inputs: a text file, an empty file, a cut-off Jet file, a missing file and a
    // name containing a semicolon.
    QTest::addColumn<QString>("art");
    QTest::newRow("no database") << "text";
    QTest::newRow("zero bytes") << "leer";
    QTest::newRow("cut off Jet file") << "abgeschnitten";
    QTest::newRow("missing") << "fehlt";
    QTest::newRow("semicolon in the name") << "semikolon";
}

void tst_AccessImport::kaputteDateien()
{
    QFETCH(QString, art);
    QTemporaryDir ordner;
    // f always names kaputt.mdb. For "fehlt" it is never opened, so the file does not exist; for
    // "leer" it is opened and closed, leaving zero bytes; for "semikolon" datei switches to
    // another file.
    QString datei = ordner.filePath("kaputt.mdb");
    QFile f(datei);
    if (art == "text") {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Schlag;Fläche\nAcker;12\n");
    } else if (art == "leer") {
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (art == "abgeschnitten") {
        // Skips only this row when the fixtures are absent.
        FIXTURES_ODER_UEBERSPRINGEN();
        QFile quelle(fixturOrdner() + "testV1997.mdb");
        QVERIFY(quelle.open(QIODevice::ReadOnly));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first half of a real Jet file plus 1000 bytes.
        f.write(quelle.read(quelle.size() / 2 + 1000));
    } else if (art == "semikolon") {
        datei = ordner.filePath("a;b.mdb");
        AccessDatenbankAnlegen(datei);
    }
    f.close();

    THF1Book blatt;
    blatt.SetCells(3, 3, "alt");
    ModalSkript skript;
    QString text;
    // The import must throw DatenbankFehler naming the file, before any dialog appears, before the
    // sheet is emptied, and without leaving the wait cursor set.
    try {
        blatt.ReadMDBDatei(datei);
        QFAIL("no error");
    } catch (const DatenbankFehler &fehler) {
        text = fehler.text();
    }
    QVERIFY2(text.contains(datei), qPrintable(text));
    QVERIFY(skript.gesehen().isEmpty());
    QCOMPARE(blatt.Cells(3, 3), QString("alt")); // refused before the sheet is emptied
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_AccessImport::ausDatenmenge()
{
    TClientDataSet daten;
    // Two fields; the second record's Y is null.
    daten.setFieldDefs({{"X", ftInteger}, {"Y", ftFloat}});
    daten.DatenLaden({{1, 2.5}, {3, QVariant()}});
    daten.Open();
    // Starting at the last record shows that the import still reads from the first one; afterwards
    // the dataset is at Eof and still open.
    daten.Last();

    THF1Book blatt;
    blatt.ReadFromDataset(&daten);
    QCOMPARE(blatt.Cells(1, 1), QString("X"));
    QCOMPARE(blatt.Cells(2, 1), QString("Y"));
    QCOMPARE(blatt.Cells(1, 2), QString("1"));
    // The German format gives "2,5", and the null value gives an empty cell.
    QCOMPARE(blatt.Cells(2, 2), QString("2,5"));
    QCOMPARE(blatt.Cells(1, 3), QString("3"));
    QCOMPARE(blatt.Cells(2, 3), QString());
    QVERIFY(daten.Eof() && daten.Active());

    // Transposed: the field names go down column 1 and each record fills one column, so record 1
    // is column 2.
    blatt.ReadInversFromDataset(&daten);
    QCOMPARE(blatt.Cells(1, 1), QString("X"));
    QCOMPARE(blatt.Cells(1, 2), QString("Y"));
    QCOMPARE(blatt.Cells(2, 1), QString("1"));
    QCOMPARE(blatt.Cells(2, 2), QString("2,5"));
    QCOMPARE(blatt.Cells(3, 1), QString("3"));
    QCOMPARE(blatt.Cells(3, 2), QString());
    QCOMPARE(blatt.Cells(4, 1), QString());
}

void tst_AccessImport::ausDatenmengeGrenzen()
{
    // Builds an open dataset with one integer field N holding 1 to saetze.
    const auto datenmenge = [](TClientDataSet &d, int saetze) {
        d.setFieldDefs({{"N", ftInteger}});
        QList<QVariantList> zeilen;
        for (int i = 1; i <= saetze; ++i)
            zeilen << QVariantList{i};
        d.DatenLaden(zeilen);
        d.Open();
    };
    const QString meldung = "Es konnten nicht alle Zeilen angezeigt werden";
    THF1Book blatt;
    {
        TClientDataSet d;
        // 16382 records plus the header fill exactly up to row 16383, so no notice appears.
        datenmenge(d, 16382);
        ModalSkript skript;
        blatt.ReadFromDataset(&d);
        QVERIFY(skript.gesehen().isEmpty());
        QCOMPARE(blatt.Cells(1, 16383), QString("16382"));
    }
    {
        TClientDataSet d;
        // One record more: the notice appears, the last record is dropped, and row 16384 stays
        // empty.
        datenmenge(d, 16383);
        ModalSkript skript;
        skript.antworte(mrOk);
        blatt.ReadFromDataset(&d);
        QCOMPARE(skript.letzterText(), meldung);
        QCOMPARE(blatt.Cells(1, 16383), QString("16382"));
        QCOMPARE(blatt.Cells(1, 16384), QString());
    }
    {
        // Transposed: columns 2 to 255 take 254 records.
        TClientDataSet d;
        // 255 records get the notice; record 254 ends in column 255 and column 256 stays empty.
        datenmenge(d, 255);
        ModalSkript skript;
        skript.antworte(mrOk);
        blatt.ReadInversFromDataset(&d);
        QCOMPARE(skript.letzterText(), meldung);
        QCOMPARE(blatt.Cells(255, 1), QString("254"));
        QCOMPARE(blatt.Cells(256, 1), QString());
    }
}

void tst_AccessImport::accdbUeberDieDateiauswahl()
{
    // The import offers .accdb files beside .mdb and reads them.
    FIXTURES_ODER_UEBERSPRINGEN();
    const QString datei = QFileInfo(fixturOrdner() + "oldDatesV2007.accdb").canonicalFilePath();
    THF1Book blatt;
    QStringList filter;
    ModalSkript skript;
    skript.dann([&](QDialog *fenster) {
        // The first dialog must be the file dialog. Its name filters are recorded and the fixture
        // is selected, by the same canonical path the header is compared with further down.
        auto *dialog = qobject_cast<QFileDialog *>(fenster);
        if (dialog == nullptr)
            return int(QDialog::Rejected);
        filter = dialog->nameFilters();
        dialog->selectFile(datei);
        return int(QDialog::Accepted);
    });
    // The chooser that follows reads the table it has selected, Table1.
    skript.antworte(mrOk); // chooser: the first table
    blatt.ImportierenOhneFrage();
    QCOMPARE(skript.unerwartet(), 0);
    QVERIFY2(filter.contains("MS-Access-Datenbanken (*.MDB *.ACCDB)"), qPrintable(filter.join(" | ")));
    QCOMPARE(blatt.PrintHeader(), datei + ":Table1");
    QVERIFY(blatt.LastRow() > 1);
}

KRUMEX_TEST_MAIN(tst_AccessImport)
#include "tst_AccessImport.moc"
