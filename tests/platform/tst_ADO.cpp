/*
 * A Qt Test suite for the ADO-style database layer: it parses connection strings, reads Jet and
 * ACE files against reference CSV exports, refuses damaged or unknown files with German messages
 * that name the file, translates Jet CREATE TABLE statements into SQLite, and reads and writes
 * SQLite files, including files written by other programs. The helpers in the anonymous namespace
 * build Jet connection strings, compare fields with reference cells, and write damaged files.
 * Other helpers reach the same SQLite files through separate QSqlDatabase connections or the
 * sqlite3 program, as a foreign writer or reader would. Before every test function and data row,
 * init calls FormatDeutsch, so expected texts use decimal commas and day.month.year dates. Files
 * the tests create live in the shared temporary directory m_dir.
 */
#include "platform/ADOCommand.h"
#include "platform/ADOConnection.h"
#include "platform/ADODatenbank.h"
#include "platform/ADOJet.h"
#include "platform/ADOQuery.h"
#include "platform/ADOSqlite.h"
#include "platform/ADOTable.h"
#include "platform/ADOVerbindungsString.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "support/AccessReferenz.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

#include <sys/resource.h>

namespace {

// Path of a fixture file in the access subfolder of the compile-time fixture directory
// KRUMEX_FIXTURES_DIR.
QString fixture(const QString &datei)
{
    return QStringLiteral(KRUMEX_FIXTURES_DIR) + "/access/" + datei;
}

// The tests use this Jet string for empty, SQLite and damaged files alike, whatever their
// extension. dateiNachInhalt shows the connection choosing the format from the file's content, not
// from the provider.
QString jetVerbindung(const QString &datei)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + datei + "; Persist Security Info=False;";
}

using Zelle = ReferenzZelle;

// Each row is a list of cells. A cell carries its text and whether it was quoted, which is how
// abweichung tells null from an empty string.
QList<QList<Zelle>> csvLesen(const QString &pfad) { return ReferenzCsvLesen(pfad); }

// Compares a field with the reference text of the mdbtools export (numbers
// with a point, dates as yyyy-MM-dd HH:mm:ss); returns an explanation or empty.
QString abweichung(TField *f, const Zelle &ref)
{
    // An unquoted empty cell is the export's null. A quoted empty cell is an empty string and
    // falls through to the type comparison below.
    if (!ref.inAnfuehrung && ref.text.isEmpty())
        return f->IsNull() ? QString() : "expected null, got " + f->AsString();
    const QString r = ref.text;
    switch (f->DataType()) {
    case ftDateTime:
        // Any reference date text starting with this day is skipped, so the stored value is
        // checked elsewhere, in jetWerteAusDenBytes.
        if (r.startsWith("1900-01-00"))
            return QString(); // mdbtools cannot print this date; nothing to compare with
        return f->AsDateTime().toString("yyyy-MM-dd HH:mm:ss") == r ? QString() : f->AsString() + " != " + r;
    case ftCurrency:
        return std::llround(static_cast<double>(f->AsCurrency() * 10000)) == std::llround(r.toDouble() * 10000)
                   ? QString()
                   : f->AsString() + " != " + r;
    case ftSingle:
    case ftFloat: {
        const double a = static_cast<double>(f->AsFloat()), b = r.toDouble();
        // The tolerance is relative with a floor of one: for b = 444.555 the values may differ by
        // up to about 0.00044. For values below 1 in magnitude the allowed difference is a flat
        // 1e-6.
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)) ? QString() : f->AsString() + " != " + r;
    }
    case ftSmallint:
    case ftInteger:
        // Integers are compared as plain digits, because the German AsString format is not used
        // for the reference side.
        return QString::number(f->AsInteger()) == r ? QString() : f->AsString() + " != " + r;
    case ftBoolean:
        // The reference writes true as "1"; any other text counts as false.
        return f->AsBoolean() == (r == "1") ? QString() : f->AsString() + " != " + r;
    default:
        // Strings and all other types compare by their display text. The quotes in the message
        // make leading or trailing blanks visible.
        return f->AsString() == r ? QString() : "'" + f->AsString() + "' != '" + r + "'";
    }
}

// Runs statements on an SQLite file through a connection of its own, as a
// program other than ours would write it.
void fremdSchreiben(const QString &datei, const QStringList &anweisungen)
{
    // The connection name is derived from the file, so calls for different files never share a Qt
    // connection name.
    const QString name = "fremd-" + datei;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(datei);
        // A failing QVERIFY returns only from this helper. The calling test is marked failed but
        // goes on with its next line.
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &a : anweisungen)
            QVERIFY2(q.exec(a), qPrintable(a + ": " + q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

// The first column of a statement's rows, as text, read by the same foreign program.
QStringList fremdLesen(const QString &datei, const QString &sql)
{
    // A file that does not open or a statement that fails gives an empty list. The caller's
    // QCOMPARE then fails on the values instead of on an exception.
    QStringList zeilen;
    // This name prefix differs from fremdSchreiben's, so a reader never collides with a writer's
    // connection name for the same file.
    const QString name = "fremd-lesen-" + datei;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(datei);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    zeilen << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return zeilen;
}

// Runs the peer program sqlite3 on a file; its output lines, or one line
// starting with "sqlite3 failed" on an error.
QStringList sqlite3(const QString &datei, const QString &sql)
{
    // The separator "|" joins the columns of a row, and a null prints as nothing between
    // separators. For example, three null-free columns print as "0.15|real|1".
    QProcess p;
    p.start("sqlite3", {"-batch", "-separator", "|", datei, sql});
    // A timeout after 30 seconds, a crash or a nonzero exit code all yield a single line carrying
    // sqlite3's stderr. That line can never equal an expected value list.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {"sqlite3 failed: " + QString::fromUtf8(p.readAllStandardError())};
    // Empty lines are dropped, so a script that succeeds silently gives an empty list;
    // werteAnderenProgrammen relies on that.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A damaged copy of a file, as the test made it.
bool schreiben(const QString &datei, const QByteArray &inhalt)
{
    // WriteOnly truncates any existing file. The function returns true only when every byte of the
    // content was written.
    QFile f(datei);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// Tab and newline count too, because they lie below 0x20, as does the delete character 0x7f.
bool hatSteuerzeichen(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// SHA-256 over the whole file, used to prove that a read-only access left the file identical byte
// for byte.
QByteArray pruefsumme(const QString &datei)
{
    QFile f(datei);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Qt Test runs the private slots in their declaration order, each one with every row of its _data
// function. m_dir outlives them all, so files written by one row are still there for the next.
class tst_ADO : public QObject
{
    Q_OBJECT

private slots:
    // init runs before each test function and each data row. That keeps the German number and date
    // format in force even after a test changes it.
    void init() { FormatDeutsch(); }

    void verbindungsString_data();
    void verbindungsString();
    void jetTabellennamen();
    void jetGegenReferenz_data();
    void jetGegenReferenz();
    void jetWerteAusDenBytes();
    void jetNurLesen();
    void dateiNachInhalt_data();
    void dateiNachInhalt();
    void abgeschnitteneJetDatei_data();
    void abgeschnitteneJetDatei();
    void jetSql_data();
    void jetSql();
    void sqliteRundreise();
    void feindlicheNamen();
    void sqliteSystemtabellen();
    void abgelehntesPostBleibtImEinfuegen();
    void abfragenUndBefehle();
    void passwortBleibtGeheim();
    void beschaedigteSqliteSeite_data();
    void beschaedigteSqliteSeite();
    void fremdeSqliteDatensaetzeAendern_data();
    void fremdeSqliteDatensaetzeAendern();
    void sqliteFehlertexte_data();
    void sqliteFehlertexte();
    void eingabenImFehlertextGekuerzt();
    void haengendeJetDateiBegrenzt();
    void werteAnderenProgrammen_data();
    void werteAnderenProgrammen();
    void jetDefinitionUeberschrieben_data();
    void jetDefinitionUeberschrieben();

private:
    // Every file the tests create lives here. The directory and its contents are removed when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_ADO::verbindungsString_data()
{
    QTest::addColumn<QString>("verbindung");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("dbase");

    // Each row gives the full string and the file, password and dBASE flag expected from it; an
    // empty password column means none was given.
    QTest::newRow("jet") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/boden.mdb; Persist Security Info=False;"
                         << "/d/boden.mdb" << "" << false;
    QTest::newRow("jet with password")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/boden.mdb; Persist Security Info=False; Jet OLEDB:Database Password=geheim"
        << "/d/boden.mdb" << "geheim" << false;
    // With the MSDASQL provider, Data Source names the ODBC source, so the file is taken from
    // Initial Catalog instead.
    QTest::newRow("odbc: the catalog is the file")
        << "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MS Access Database;Initial Catalog=/d/b.accdb;"
        << "/d/b.accdb" << "" << false;
    QTest::newRow("odbc with password")
        << "Provider=MSDASQL.1;Password=pw;Persist Security Info=True;Data Source=MS Access Database;Initial Catalog=/d/b.accdb;"
        << "/d/b.accdb" << "pw" << false;
    // For the shape provider the file is the Data Source, and the nested Data Provider key does
    // not change that.
    QTest::newRow("shape provider")
        << "Provider=MSDataShape.1;Persist Security Info=True;Data Source=/d/x.mdb;Data Provider=Microsoft.Jet.OLEDB.4.0;"
        << "/d/x.mdb" << "" << false;
    // Extended Properties naming dBASE marks the Data Source as a folder of tables, not a single
    // file.
    QTest::newRow("dBASE folder") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/; Extended Properties=dBASE IV"
                                  << "/d/" << "" << true;
    // Key names match regardless of letter case and extra blanks, and pwd counts as a password
    // key. Blanks around a value are trimmed while inner ones stay, as in "/a b/c.mdb".
    QTest::newRow("keys ignore case and blanks") << "provider = x ;  DATA   SOURCE =/a b/c.mdb ;pwd=1" << "/a b/c.mdb"
                                                 << "1" << false;
    // A double-quoted value keeps the ; and = inside it. In a single-quoted value a doubled quote
    // stands for one, so 'it''s' gives it's.
    QTest::newRow("quoted value keeps ; and =") << "Data Source=\"/d/a;b=c.mdb\";Password='it''s'" << "/d/a;b=c.mdb"
                                                << "it's" << false;
}

void tst_ADO::verbindungsString()
{
    QFETCH(QString, verbindung);
    QFETCH(QString, datei);
    QFETCH(QString, passwort);
    QFETCH(bool, dbase);
    // Datei() and IstDBase() are methods; Passwort is read as a field.
    const ADOVerbindungsDaten d = VerbindungsStringLesen(verbindung);
    QCOMPARE(d.Datei(), datei);
    QCOMPARE(d.Passwort, passwort);
    QCOMPARE(d.IstDBase(), dbase);
}

void tst_ADO::jetTabellennamen()
{
    // Everything after this call uses fixture files from the access folder.
    FIXTURES_NOETIG("access");
    TADOConnection con;
    con.setConnectionString(jetVerbindung(fixture("nwind.mdb")));
    con.Open();
    QVERIFY(con.Connected());
    // A Jet file opens read-only, so the connection reports it as not writable.
    QVERIFY(!con.Schreibbar());
    QStringList namen;
    // Only user tables are listed, in the order shown, which ends with the name holding an umlaut.
    con.GetTableNames(namen);
    QCOMPARE(namen, QStringList({"Categories", "Customers", "Employees", "Order Details", "Orders", "Products",
                                 "Shippers", "Suppliers", "Umsätze"}));
    // The list with system tables is a superset: it adds entries such as MSysObjects and keeps
    // every user table.
    const QStringList mitSystem = con.TabellenNamen(true);
    QVERIFY(mitSystem.contains("MSysObjects"));
    for (const QString &n : namen)
        QVERIFY(mitSystem.contains(n));

    // Every Jet and ACE generation of the fixtures lists its tables.
    const QList<QPair<QString, QStringList>> dateien = {
        {"ASampleDatabase.accdb", {"Asset Items"}},
        {"DateTestDatabase.mdb", {"DateTest"}},
        {"delTestV1997.mdb", {"Table"}},
        {"extDateTestV2019.accdb", {"Table1"}},
        {"oldDatesV2007.accdb", {"Table1"}},
        {"testEmoticonsV2010.accdb", {"data"}},
        {"testUnicodeCompV2003.mdb", {"Table"}},
        {"testV1997.mdb", {"Table1", "Table2", "Table3", "Table4"}},
    };
    for (const auto &[datei, tabellen] : dateien) {
        // The same connection object is reused. TabellenNamen is called without another Open, so
        // its list must come from the file named by the new string.
        con.setConnectionString(jetVerbindung(fixture(datei)));
        QCOMPARE(con.TabellenNamen(), tabellen);
    }
}

void tst_ADO::jetGegenReferenz_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("referenz");

    // Each entry is the fixture file, the table and its reference CSV. In the CSV file names,
    // blanks of table names appear as underscores.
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
    };
    // Data tags read "file:table", so a failure names the table it occurred in.
    for (const QStringList &f : faelle)
        QTest::newRow(qPrintable(f.at(0) + ":" + f.at(1))) << f.at(0) << f.at(1) << f.at(2);
}

void tst_ADO::jetGegenReferenz()
{
    FIXTURES_NOETIG("access");
    QFETCH(QString, datei);
    QFETCH(QString, tabelle);
    QFETCH(QString, referenz);

    // The first CSV row holds the field names; each later row is one record in table order.
    const QList<QList<Zelle>> ref =
        csvLesen(QStringLiteral(KRUMEX_FIXTURES_DIR) + "/_reference/access/" + referenz);
    // Requiring a header and at least one record keeps an empty or missing reference from passing
    // unnoticed.
    QVERIFY(ref.size() >= 2);

    TADOConnection con;
    con.setConnectionString(jetVerbindung(fixture(datei)));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName(tabelle);
    t.Open();

    QStringList kopf;
    for (const Zelle &z : ref.at(0))
        kopf << z.text;
    QCOMPARE(t.FieldNames(), kopf);
    // One CSV row is the header, so the data rows number one fewer than the CSV rows.
    QCOMPARE(t.RecordCount(), ref.size() - 1);
    int zeile = 1;
    // zeile starts at 1 to skip the header and advances together with the cursor.
    for (t.First(); !t.Eof(); t.Next(), ++zeile) {
        const QList<Zelle> &r = ref.at(zeile);
        // Both sides are checked for the same number of cells, so r.at(i) below stays in range.
        QCOMPARE(r.size(), t.FieldCount());
        for (int i = 0; i < t.FieldCount(); ++i) {
            const QString fehler = abweichung(t.Fields(i), r.at(i));
            if (!fehler.isEmpty())
                QFAIL(qPrintable(QString("row %1, field %2: %3").arg(zeile).arg(kopf.at(i), fehler)));
        }
    }
}

void tst_ADO::jetWerteAusDenBytes()
{
    FIXTURES_NOETIG("access");
    // Values mdbtools itself prints rounded or as "1900-01-00": taken from the stored bytes.
    TADOConnection con;
    con.setConnectionString(jetVerbindung(fixture("testV1997.mdb")));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("table1"); // names ignore letter case
    t.Open();
    // Locate moves the cursor to the record whose A field holds this text and returns whether one
    // was found.
    QVERIFY(t.Locate("A", "abcdefg"));
    QCOMPARE(t.FieldByName("A")->DataType(), ftString);
    QCOMPARE(t.FieldByName("E")->DataType(), ftInteger);
    QCOMPARE(t.FieldByName("E")->AsString(), QString("333333333"));
    QCOMPARE(t.FieldByName("F")->DataType(), ftFloat);
    // The German format prints floats with a decimal comma and currency without trailing zeros, as
    // in 3,5.
    QCOMPARE(t.FieldByName("F")->AsString(), QString("444,555"));
    // A date without a time part prints as day.month.year only.
    QCOMPARE(t.FieldByName("G")->AsString(), QString("21.09.1974"));
    QCOMPARE(t.FieldByName("H")->DataType(), ftCurrency);
    QCOMPARE(t.FieldByName("H")->AsString(), QString("3,5"));
    QCOMPARE(t.FieldByName("I")->AsString(), QString("True"));

    TADOConnection alt;
    alt.setConnectionString(jetVerbindung(fixture("oldDatesV2007.accdb")));
    TADOTable daten;
    daten.setConnection(&alt);
    daten.setTableName("Table1");
    // Sorting by ID fixes the order of the records, so the list of days can be compared element by
    // element.
    daten.setIndexFieldNames("ID");
    daten.Open();
    QStringList tage;
    for (daten.First(); !daten.Eof(); daten.Next())
        tage << daten.FieldByName("DateField")->AsDateTime().date().toString("yyyy-MM-dd");
    // QDate counts in the proleptic Gregorian calendar, so days the calendar reform skipped are
    // still valid dates here.
    QCOMPARE(tage, QStringList({"1582-10-15", "1582-10-14", "1492-01-10", "1392-01-10"}));

    TADOConnection dt;
    dt.setConnectionString(jetVerbindung(fixture("DateTestDatabase.mdb")));
    TADOTable dtTabelle;
    dtTabelle.setConnection(&dt);
    dtTabelle.setTableName("DateTest");
    dtTabelle.Open();
    QVERIFY(dtTabelle.Locate("IDCol", 2));
    // These two records hold dates at the ends of the stored range: the largest four-digit year
    // and a year with fewer than four digits.
    QCOMPARE(dtTabelle.FieldByName("DateTimeCol")->AsDateTime().date().year(), 9999);
    QVERIFY(dtTabelle.Locate("IDCol", 4));
    QVERIFY(dtTabelle.FieldByName("DateTimeCol")->AsDateTime().date().year() < 1000);
}

void tst_ADO::jetNurLesen()
{
    FIXTURES_NOETIG("access");
    const QString datei = fixture("testV2000.mdb");
    // The checksum taken before any access proves that nothing below writes to the file.
    const QByteArray vorher = pruefsumme(datei);
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Table1");
    t.Open();
    QVERIFY(!t.CanModify());
    // On a read-only table, both Edit and Append throw instead of changing the state.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, t.Edit());
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, t.Append());
    try {
        con.Execute("CREATE TABLE Neu ( a INTEGER );");
        QFAIL("writing into a Jet file must fail");
    } catch (const DatenbankFehler &f) {
        // The refusal must name the file and say it is only read, which is the message part "nur
        // gelesen".
        QVERIFY2(f.text().contains(datei) && f.text().contains("nur gelesen"), qPrintable(f.text()));
    }
    QCOMPARE(pruefsumme(datei), vorher);

    // Closing the connection closes its tables.
    con.Close();
    // The table was never closed directly, so it is the connection's Close that deactivates it.
    QVERIFY(!t.Active());
}

void tst_ADO::dateiNachInhalt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("fehlertext"); // empty: opens as an SQLite database

    // An empty file is taken as a new SQLite database.
    QTest::newRow("empty new file") << QByteArray() << "";
    // Plain text carries neither signature and is refused as no Access or SQLite database.
    QTest::newRow("text file") << QByteArray("Name;Wert\nAcker;12\n") << "keine Access- oder SQLite-Datenbank";
    // Here the signature text sits at the very start of the file. The valid-looking row below puts
    // it after four leading bytes.
    QTest::newRow("Jet signature at the wrong place") << QByteArray("Standard Jet DB and more text here")
                                                      << "keine Access- oder SQLite-Datenbank";
    // The row is 20 header bytes plus 12 zeros, 32 bytes in all, and is refused as too short.
    QTest::newRow("Jet signature, header only")
        << (QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(12, '\0')) << "zu kurz";
    // The row is 21 header bytes plus 3 × 8192 = 24576 zero bytes. That is long enough for the
    // length check, so the refusal must come from the format itself.
    QTest::newRow("unknown Jet version")
        << (QByteArray("\x00\x01\x00\x00Standard ACE DB\x00\x09", 21) + QByteArray(8192 * 3, '\0'))
        << "unbekanntes Format";
    // A valid 16-byte SQLite signature followed by 200 bytes of 'x' is recognized as SQLite but
    // cannot be read.
    QTest::newRow("SQLite signature, garbage after") << (QByteArray("SQLite format 3\0", 16) + QByteArray(200, 'x'))
                                                     << "kann nicht gelesen werden";
}

void tst_ADO::dateiNachInhalt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, fehlertext);
    // Each row gets its own file named after its data tag, with blanks replaced by underscores.
    // The .mdb extension is used whatever the content holds.
    const QString datei = m_dir.filePath(QString("inhalt-%1.mdb").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(schreiben(datei, inhalt));
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    if (fehlertext.isEmpty()) {
        // For the empty file, Open creates a writable SQLite database with no tables.
        con.Open();
        QVERIFY(con.Schreibbar());
        QCOMPARE(con.TabellenNamen(), QStringList());
        return;
    }
    try {
        con.Open();
        // TabellenNamen is called too, so a refusal that only comes when the catalog is read is
        // still caught here.
        con.TabellenNamen();
        QFAIL("the file must be refused");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
        QVERIFY2(f.text().contains(fehlertext), qPrintable(f.text()));
    }
    // After a refusal, the connection stays closed.
    QVERIFY(!con.Connected());

    // A missing file is refused as well. So is a dBASE folder, here the temporary directory
    // itself.
    con.setConnectionString(jetVerbindung(m_dir.filePath("gibt-es-nicht.mdb")));
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, con.Open());
    con.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_dir.path() +
                            "; Extended Properties=dBASE IV");
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, con.Open());
}

void tst_ADO::abgeschnitteneJetDatei_data()
{
    QTest::addColumn<int>("laenge");
    // The first page always stays intact, so the file still passes as a Jet file before its damage
    // is reached.
    QTest::addColumn<bool>("zufall"); // pages after the first overwritten with random bytes

    // 100000 is not a multiple of 2048, so the file ends partway through a page.
    QTest::newRow("cut inside a page") << 100000 << false;
    // 2048 × 300 = 614400 bytes: the file ends on a page boundary, after the catalog.
    QTest::newRow("cut at a page boundary, catalog whole") << 2048 * 300 << false;
    // 2048 × 8 = 16384 bytes: the file ends on a page boundary before the catalog is complete.
    QTest::newRow("cut at a page boundary, catalog cut") << 2048 * 8 << false;
    // The file is 64 pages long, and every byte after the first 2048 is random.
    QTest::newRow("random pages after a valid header") << 2048 * 64 << true;
}

void tst_ADO::abgeschnitteneJetDatei()
{
    FIXTURES_NOETIG("access");
    QFETCH(int, laenge);
    QFETCH(bool, zufall);
    QFile quelle(fixture("nwind.mdb"));
    QVERIFY(quelle.open(QIODevice::ReadOnly));
    // read returns at most laenge bytes of the fixture.
    QByteArray inhalt = quelle.read(laenge);
    if (zufall) {
        // A fixed seed produces the same damage on every run, so a failure can be reproduced.
        QRandomGenerator gen(19708);
        for (qsizetype i = 2048; i < inhalt.size(); ++i)
            inhalt[i] = char(gen.bounded(256));
    }
    const QString datei = m_dir.filePath(QString("kaputt-%1-%2.mdb").arg(laenge).arg(zufall));
    QVERIFY(schreiben(datei, inhalt));
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    // Errors are counted from two places: listing the tables, and opening each listed table.
    int fehler = 0;
    try {
        const QStringList namen = con.TabellenNamen();
        for (const QString &name : namen) {
            TADOTable t;
            t.setConnection(&con);
            t.setTableName(name);
            try {
                t.Open();
            } catch (const DatenbankFehler &f) {
                QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
                ++fehler;
            }
        }
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
        ++fehler;
    }
    // Whatever the library made of the file, it was reported, not a crash.
    QVERIFY(fehler > 0);
}

void tst_ADO::jetSql_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite"); // empty: refused

    // WITH COMPRESSION is dropped, names are double-quoted, and the spacing and trailing semicolon
    // are normalized.
    QTest::newRow("export statement")
        << "CREATE TABLE Schlaege ( Name CHARACTER(5) WITH COMPRESSION, Wert SMALLINT );"
        << "CREATE TABLE \"Schlaege\" (\"Name\" CHARACTER(5), \"Wert\" SMALLINT)";
    // The type names are kept as written; only TEXT loses its compression clause, and a lowercase
    // create comes out as CREATE.
    QTest::newRow("every export type")
        << "create table T ( a CHARACTER(1) WITH COMPRESSION, b REAL, c FLOAT, d MONEY, e SMALLINT, f INTEGER, "
           "g DATETIME, h TEXT WITH COMPRESSION, i BIT )"
        << "CREATE TABLE \"T\" (\"a\" CHARACTER(1), \"b\" REAL, \"c\" FLOAT, \"d\" MONEY, \"e\" SMALLINT, "
           "\"f\" INTEGER, \"g\" DATETIME, \"h\" TEXT, \"i\" BIT)";
    // Brackets become double quotes and a quote inside a name is doubled, so the translated
    // statement keeps the exact name. NOT NULL passes through.
    QTest::newRow("bracketed names with quotes") << "CREATE TABLE [a \"b\"] ( [x y] INTEGER NOT NULL )"
                                                 << "CREATE TABLE \"a \"\"b\"\"\" (\"x y\" INTEGER NOT NULL)";
    // A statement other than CREATE TABLE is passed through unchanged.
    QTest::newRow("other statements pass") << "DROP TABLE T" << "DROP TABLE T";
    // Each row from here on must be refused: an unknown type, a size above 255, a second
    // statement, an unclosed list, or a field repeated with different letter case.
    QTest::newRow("unknown type") << "CREATE TABLE T ( a BLOBBY )" << "";
    QTest::newRow("size above 255") << "CREATE TABLE T ( a CHARACTER(256) )" << "";
    QTest::newRow("a second statement after it") << "CREATE TABLE T ( a INTEGER ); DROP TABLE x; --" << "";
    QTest::newRow("unclosed list") << "CREATE TABLE T ( a INTEGER" << "";
    QTest::newRow("a field twice") << "CREATE TABLE T ( a INTEGER, A REAL )" << "";
}

void tst_ADO::jetSql()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    // An empty expected text means the translation must throw a DatenbankFehler instead of
    // returning a statement.
    if (sqlite.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, JetSqlUebersetzen(jet));
        return;
    }
    QCOMPARE(JetSqlUebersetzen(jet), sqlite);
}

void tst_ADO::sqliteRundreise()
{
    const QString datei = m_dir.filePath("rundreise.mdb");
    QFile(datei).open(QIODevice::WriteOnly); // an empty file: a new database
    // This text would end a quoted SQL literal and drop table x if it were spliced into SQL. Table
    // x is checked at the end of the test.
    const QString feindlich = "'); DROP TABLE x; --";
    {
        TADOConnection con;
        con.setConnectionString(jetVerbindung(datei));
        // Execute is used without a prior Open. The Jet types of the CREATE statements are
        // translated for the SQLite file.
        con.Execute("CREATE TABLE x ( a INTEGER );");
        con.Execute("CREATE TABLE Messung ( Name CHARACTER(40) WITH COMPRESSION, Kurz REAL, Lang FLOAT, Betrag MONEY, "
                    "Klein SMALLINT, Gross INTEGER, Zeit DATETIME, Notiz TEXT WITH COMPRESSION, Ja BIT );");
        TADOTable t;
        t.setConnection(&con);
        t.setTableName("Messung");
        t.Open();
        QVERIFY(t.CanModify());
        t.Append();
        t.FieldByName("Name")->setAsString(feindlich);
        t.FieldByName("Kurz")->setAsFloat(0.15L);
        t.FieldByName("Lang")->setAsFloat(1.0L / 3.0L);
        // The amount has four decimals and is given as German text. Read back, it must give
        // exactly this text again, although sqlite3 shows it rounded as a real.
        t.FieldByName("Betrag")->setAsString("-922337203685,4775");
        // These are the smallest 16-bit value and the largest 32-bit value.
        t.FieldByName("Klein")->setAsInteger(-32768);
        t.FieldByName("Gross")->setAsInteger(2147483647);
        // The time includes milliseconds, so the round trip must keep fractions of a second.
        t.FieldByName("Zeit")->setAsDateTime(QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59, 999)));
        // The memo holds quotes, a semicolon, an apostrophe, a newline, a tab and 3000 non-ASCII
        // characters.
        t.FieldByName("Notiz")->setAsString("Größe \"m²\"; a'b\nzweite Zeile\t" + QString(3000, QChar(0x00e4)));
        t.FieldByName("Ja")->setAsBoolean(true);
        t.Post();
        t.Append(); // every field null
        t.Post();
        t.Append();
        t.FieldByName("Name")->setAsString("Ölfeld; \"Wiese\"");
        t.FieldByName("Betrag")->setAsString("0,0001");
        t.FieldByName("Ja")->setAsBoolean(false);
        // A date given as German text without a time.
        t.FieldByName("Zeit")->setAsString("24.12.2026");
        t.Post();
        // Changing a posted record writes it back.
        t.First();
        t.Next();
        t.Edit();
        t.FieldByName("Klein")->setAsInteger(7);
        t.Post();
    }

    // Every SQLite program reads the amounts and numbers as they were entered.
    if (!QStandardPaths::findExecutable("sqlite3").isEmpty())
        QCOMPARE(sqlite3(datei, "SELECT Kurz, typeof(Kurz), Betrag, typeof(Betrag), Ja FROM Messung ORDER BY rowid"),
                 QStringList({"0.15|real|-922337203685.478|real|1", "|null||null|", "|null|0.0001|real|0"}));

    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    // Table names come back sorted, with the name holding the hostile text's target, x, still
    // present.
    QCOMPARE(con.TabellenNamen(), QStringList({"Messung", "x"}));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Messung");
    t.Open();

    // REAL is a double in SQLite, INTEGER 64 bits.
    const QList<QPair<QString, TFieldType>> typen = {{"Name", ftString},    {"Kurz", ftFloat},     {"Lang", ftFloat},
                                                     {"Betrag", ftCurrency}, {"Klein", ftSmallint}, {"Gross", ftLargeint},
                                                     {"Zeit", ftDateTime},   {"Notiz", ftMemo},     {"Ja", ftBoolean}};
    // Kurz, declared REAL, reads as ftFloat rather than ftSingle, and Gross, declared INTEGER, as
    // ftLargeint. Notiz, declared TEXT, becomes a memo, while SMALLINT stays ftSmallint.
    QCOMPARE(t.FieldCount(), typen.size());
    for (int i = 0; i < typen.size(); ++i) {
        QCOMPARE(t.Fields(i)->FieldName(), typen.at(i).first);
        QCOMPARE(t.Fields(i)->DataType(), typen.at(i).second);
    }
    // The length from CHARACTER(40) survives the translation and is reported as the field size.
    QCOMPARE(t.FieldByName("Name")->Size(), 40);
    QCOMPARE(t.RecordCount(), 3);

    t.First();
    QCOMPARE(t.FieldByName("Name")->AsString(), feindlich);
    // QCOMPARE on doubles uses Qt's fuzzy comparison.
    QCOMPARE(t.FieldByName("Kurz")->Value().toDouble(), 0.15);
    QCOMPARE(t.FieldByName("Lang")->Value().toDouble(), 1.0 / 3.0);
    QCOMPARE(t.FieldByName("Betrag")->AsString(), QString("-922337203685,4775"));
    QCOMPARE(t.FieldByName("Klein")->AsInteger(), -32768);
    QCOMPARE(t.FieldByName("Gross")->AsInteger(), 2147483647);
    QCOMPARE(t.FieldByName("Zeit")->AsDateTime(), QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59, 999)));
    QCOMPARE(t.FieldByName("Notiz")->AsString(),
             "Größe \"m²\"; a'b\nzweite Zeile\t" + QString(3000, QChar(0x00e4)));
    QCOMPARE(t.FieldByName("Ja")->AsBoolean(), true);

    t.Next();
    // In the second record only Klein, set by the later Edit, holds a value.
    for (int i = 0; i < t.FieldCount(); ++i) {
        if (t.Fields(i)->FieldName() == "Klein")
            continue;
        QVERIFY2(t.Fields(i)->IsNull(), qPrintable(t.Fields(i)->FieldName()));
        QCOMPARE(t.Fields(i)->AsString(), QString()); // null reads as the empty text
    }
    QCOMPARE(t.FieldByName("Klein")->AsString(), QString("7"));

    t.Next();
    QCOMPARE(t.FieldByName("Name")->AsString(), QString("Ölfeld; \"Wiese\""));
    QCOMPARE(t.FieldByName("Betrag")->AsString(), QString("0,0001"));
    QCOMPARE(t.FieldByName("Ja")->AsString(), QString("False"));
    // A date stored without a time reads back as the date alone.
    QCOMPARE(t.FieldByName("Zeit")->AsString(), QString("24.12.2026"));

    QVERIFY(con.TabellenNamen().contains("x")); // the hostile text changed nothing
}

void tst_ADO::feindlicheNamen()
{
    const QString datei = m_dir.filePath("namen.mdb");
    QFile(datei).open(QIODevice::WriteOnly);
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    con.Execute("CREATE TABLE x ( a INTEGER )");
    // The name contains a double quote, a parenthesis, a semicolon and a comment start, so only
    // correct quoting keeps it a single name.
    const QString name = "Robert\"); DROP TABLE x; --";
    // The bracketed names go through the Jet translation, which doubles the inner quotes.
    con.Execute("CREATE TABLE [" + name + "] ( [it's \"a\"] CHARACTER(10), b INTEGER )");
    QCOMPARE(con.TabellenNamen(), QStringList({name, "x"}));

    TADOTable t;
    t.setConnection(&con);
    t.setTableName(name);
    t.Open();
    QCOMPARE(t.Fields(0)->FieldName(), QString("it's \"a\""));
    t.Append();
    // The value also contains a quote and a semicolon, so the insert must bind or quote it.
    t.Fields(0)->setAsString("\"; DROP");
    t.Post();
    t.Close();
    // Closing and reopening reads the record back from the file.
    t.Open();
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.Fields(0)->AsString(), QString("\"; DROP"));
    QCOMPARE(con.TabellenNamen(), QStringList({name, "x"}));

    // Renaming the table of an already used dataset and opening it again must fail, and the
    // message must name the missing table.
    t.setTableName("gibt es nicht");
    try {
        t.Open();
        QFAIL("an unknown table must be refused");
    } catch (const DatenbankFehler &f) {
        QVERIFY(f.text().contains("gibt es nicht"));
    }
}

void tst_ADO::sqliteSystemtabellen()
{
    const QString datei = m_dir.filePath("system.mdb");
    QFile(datei).open(QIODevice::WriteOnly);
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    con.Execute("CREATE TABLE Boden ( Art CHARACTER(5), K FLOAT )");
    // An index creates a schema entry that must not appear as a table.
    con.Execute("CREATE INDEX i ON Boden (Art)");
    con.Execute("INSERT INTO Boden VALUES ('Ls2', 0.35)");
    con.Execute("ANALYZE"); // creates the system table sqlite_stat1
    // The user list shows only the table, while the full list also contains the statistics table
    // that ANALYZE created.
    QCOMPARE(con.TabellenNamen(), QStringList({"Boden"}));
    QVERIFY(con.TabellenNamen(true).contains("sqlite_stat1"));
}

void tst_ADO::abgelehntesPostBleibtImEinfuegen()
{
    const QString datei = m_dir.filePath("pflicht.mdb");
    QFile(datei).open(QIODevice::WriteOnly);
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    // Name is declared NOT NULL, so a record without it is refused by SQLite itself.
    con.Execute("CREATE TABLE Pflicht ( Name CHARACTER(10) NOT NULL, Wert INTEGER )");
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Pflicht");
    t.Open();
    t.Append();
    t.FieldByName("Wert")->setAsInteger(5);
    // The database refuses the record: the dataset keeps it for correction.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, t.Post());
    // After the failed Post, the dataset stays in insert mode and keeps the value already entered.
    QCOMPARE(t.State(), dsInsert);
    QCOMPARE(t.FieldByName("Wert")->AsInteger(), 5);
    // Setting the missing field and posting again succeeds without a new Append.
    t.FieldByName("Name")->setAsString("Acker");
    t.Post();
    t.Close();
    t.Open();
    // After reopening there is exactly one record, so the refused attempt left nothing in the
    // file.
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.FieldByName("Name")->AsString(), QString("Acker"));
}

void tst_ADO::abfragenUndBefehle()
{
    const QString datei = m_dir.filePath("abfrage.mdb");
    QFile(datei).open(QIODevice::WriteOnly);
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));

    TADOQuery q;
    q.setConnection(&con);
    // ExecSQL on a query runs a statement that returns no rows. It passes through the same Jet
    // translation as Execute.
    q.setSQL("CREATE TABLE Kultur ( Nr SMALLINT, Name CHARACTER(20) WITH COMPRESSION, Preis MONEY );");
    q.ExecSQL();
    TADOCommand befehl;
    befehl.setConnection(&con);
    befehl.setCommandText("INSERT INTO Kultur VALUES (1, 'Mais', 1.2345)");
    // Execute returns the number of affected records, here 1.
    QCOMPARE(befehl.Execute(), 1);

    q.setSQL("SELECT * FROM Kultur");
    q.Open();
    // A query's field types follow the declared column types, as for a table.
    QCOMPARE(q.FieldByName("Nr")->DataType(), ftSmallint);
    QCOMPARE(q.FieldByName("Name")->DataType(), ftString);
    QCOMPARE(q.FieldByName("Preis")->AsString(), QString("1,2345"));
    // A query result cannot be edited, even though the file is a writable SQLite database.
    QVERIFY(!q.CanModify());
    q.Close();

    befehl.setCommandText("INSERT INTO Gibtsnicht VALUES (1)");
    try {
        befehl.Execute();
        QFAIL("the statement must fail");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains("Gibtsnicht"), qPrintable(f.text())); // the database's own text
    }

    // Everything after this call uses the nwind fixture.
    FIXTURES_NOETIG("access");
    // On a Jet file a query reads a whole table, nothing else.
    TADOConnection jet;
    jet.setConnectionString(jetVerbindung(fixture("nwind.mdb")));
    TADOQuery j;
    j.setConnection(&jet);
    // Lowercase keywords, a bracketed name and a trailing semicolon are accepted; 2155 is the row
    // count of that table.
    j.setSQL("select * from [Order Details];");
    j.Open();
    QCOMPARE(j.RecordCount(), 2155);
    j.setSQL("SELECT OrderID FROM Orders");
    // A column list is more than a whole table, so Open must refuse it.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, j.Open());

    // A table with a connection string of its own (as the shape-provider strings are set).
    TADOTable eigen;
    // The table gets its own shape-provider string with no separate connection object, and the
    // file is taken from its Data Source.
    eigen.setConnectionString("Provider=MSDataShape.1;Persist Security Info=True;Data Source=" + fixture("nwind.mdb") +
                              ";Data Provider=Microsoft.Jet.OLEDB.4.0;");
    eigen.setTableName("Shippers");
    eigen.Open();
    QCOMPARE(eigen.RecordCount(), 3);
    // The table keeps the connection string exactly as it was set.
    QVERIFY(eigen.ConnectionString().contains("MSDataShape.1"));
}

void tst_ADO::passwortBleibtGeheim()
{
    const QString geheim = "Sesam-0815";
    TADOConnection con;
    // The file does not exist, so Open must fail, and its message must not echo the password.
    con.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_dir.filePath("fehlt.mdb") +
                            "; Persist Security Info=False; Jet OLEDB:Database Password=" + geheim);
    try {
        con.Open();
        QFAIL("a missing file must be refused");
    } catch (const DatenbankFehler &f) {
        QVERIFY(f.text().contains("fehlt.mdb"));
        QVERIFY(!f.text().contains(geheim));
    }
    FIXTURES_NOETIG("access");
    // A password on a file that needs none does not stop reading it.
    con.setConnectionString(jetVerbindung(fixture("testV1997.mdb")) + " Jet OLEDB:Database Password=" + geheim);
    QVERIFY(con.TabellenNamen().contains("Table1"));
}

void tst_ADO::beschaedigteSqliteSeite_data()
{
    QTest::addColumn<bool>("abfrage"); // read through a query instead of the table
    QTest::addColumn<bool>("kopie");   // another page copied over it instead of zeros
    // The rows combine the two ways of damaging a page with the two ways of reading it.
    QTest::newRow("zeros, table") << false << false;
    QTest::newRow("zeros, query") << true << false;
    // The copied page is a valid leaf of the same table: read without the
    // check, the table would have rows missing and others twice.
    QTest::newRow("page copied, table") << false << true;
    QTest::newRow("page copied, query") << true << true;
}

void tst_ADO::beschaedigteSqliteSeite()
{
    QFETCH(bool, abfrage);
    QFETCH(bool, kopie);
    // Each row writes its own file, named after its two flags.
    const QString datei = m_dir.filePath(QString("seite-%1-%2.mdb").arg(abfrage).arg(kopie));
    QFile(datei).open(QIODevice::WriteOnly);
    // This many records spread the table over more than ten pages, which the damage below
    // requires.
    const int anzahl = 1500;
    {
        TADOConnection con;
        con.setConnectionString(jetVerbindung(datei));
        con.Execute("CREATE TABLE Schlag ( Nr INTEGER, Name CHARACTER(40), K FLOAT )");
        TADOTable t;
        t.setConnection(&con);
        t.setTableName("Schlag");
        t.Open();
        con.Execute("BEGIN"); // one write to disk, not one per record
        for (int i = 0; i < anzahl; ++i) {
            t.Append();
            t.FieldByName("Nr")->setAsInteger(i);
            t.FieldByName("Name")->setAsString(QString("Schlag Nummer %1 am Hang").arg(i));
            t.FieldByName("K")->setAsFloat(i / 7.0L);
            t.Post();
        }
        con.Execute("COMMIT");
    }
    // Each call opens a fresh connection, so no page read before the damage can be reused. It
    // returns the record count of a query or of a table, as the row asks.
    const auto lesen = [&] {
        TADOConnection con;
        con.setConnectionString(jetVerbindung(datei));
        if (abfrage) {
            TADOQuery q;
            q.setConnection(&con);
            q.setSQL("SELECT * FROM Schlag");
            q.Open();
            return q.RecordCount();
        }
        TADOTable t;
        t.setConnection(&con);
        t.setTableName("Schlag");
        t.Open();
        return t.RecordCount();
    };
    // The intact file must read every record.
    QCOMPARE(lesen(), anzahl);

    // A page in the middle of the table's pages reads as zeros, as a damaged disk gives it.
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray kopf = f.read(100);
        const int feld = uchar(kopf.at(16)) << 8 | uchar(kopf.at(17)); // the page size; 1 stands for 65536
        const int seite = feld == 1 ? 65536 : feld;
        // The pages are counted from the file size.
        const qint64 seiten = f.size() / seite;
        QVERIFY(seiten > 10);
        QByteArray neu(seite, '\0');
        if (kopie) {
            // The source page lies three pages past the damaged one; the page size read from the
            // header is used for the offsets.
            f.seek((seiten / 2 + 3) * seite);
            neu = f.read(seite);
        }
        // For example, with 40 pages of 4096 bytes, page 20 at offset 81920 is overwritten, with
        // zeros or with the copy from offset 94208.
        f.seek(seiten / 2 * seite);
        f.write(neu);
    }
    try {
        const int gelesen = lesen();
        // A read that returns without an error fails the test and reports how many records came
        // back.
        QFAIL(qPrintable(QString("read %1 of %2 rows without an error").arg(gelesen).arg(anzahl)));
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
        QVERIFY2(f.text().contains("beschädigt"), qPrintable(f.text()));
        // The message must be German, name the file and say it is damaged, and must not repeat
        // SQLite's English wording.
        QVERIFY2(!f.text().contains("corrupt") && !f.text().contains("malformed"), qPrintable(f.text()));
    }
}

void tst_ADO::fremdeSqliteDatensaetzeAendern_data()
{
    QTest::addColumn<QString>("tabelle"); // CREATE TABLE of the foreign program
    QTest::addColumn<bool>("aenderbar");

    QTest::newRow("Jet types") << "CREATE TABLE Boden (Art TEXT, K REAL, Datum DATETIME, Ja BIT)" << true;
    // A user column named rowid takes that name in SQLite, yet the table must remain editable.
    QTest::newRow("a field named rowid")
        << "CREATE TABLE Boden (rowid TEXT, Art TEXT, K REAL, Datum DATETIME, Ja BIT)" << true;
    // A table WITHOUT ROWID must be refused when a change is posted.
    QTest::newRow("without rowid")
        << "CREATE TABLE Boden (Art TEXT PRIMARY KEY, K REAL, Datum DATETIME, Ja BIT) WITHOUT ROWID" << false;
}

void tst_ADO::fremdeSqliteDatensaetzeAendern()
{
    QFETCH(QString, tabelle);
    QFETCH(bool, aenderbar);
    // A .db file per row, named after the data tag with blanks replaced by underscores.
    const QString datei =
        m_dir.filePath(QString("fremd-%1.db").arg(QTest::currentDataTag()).replace(' ', '_'));
    // Only the row with the user column named rowid has this text, and it needs an extra column
    // and value in the inserts.
    const bool mitRowid = tabelle.contains("rowid TEXT");
    // Values that the dataset holds converted: a date
    // text without time, a Boolean 5; and two records alike in all but Art.
    fremdSchreiben(datei,
                   {tabelle,
                    QString("INSERT INTO Boden (%1Art, K, Datum, Ja) VALUES (%2'Ls2', 0.1, '2024-01-05', 5)")
                        .arg(mitRowid ? "rowid, " : "", mitRowid ? "'x', " : ""),
                    QString("INSERT INTO Boden (%1Art, K, Datum, Ja) VALUES (%2'Sl3', 0.1, '2024-01-05', 5)")
                        .arg(mitRowid ? "rowid, " : "", mitRowid ? "'y', " : "")});

    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Boden");
    t.Open();
    QCOMPARE(t.RecordCount(), 2);
    QVERIFY(t.Locate("Art", "Sl3"));
    // The REAL column written by the other program reads as ftFloat.
    QCOMPARE(t.FieldByName("K")->DataType(), ftFloat);
    t.Edit();
    t.FieldByName("Art")->setAsString("Sl4");
    if (!aenderbar) {
        try {
            t.Post();
            QFAIL("a table without rowid cannot be changed");
        } catch (const DatenbankFehler &f) {
            QVERIFY2(f.text().contains(datei) && f.text().contains("'Boden'"), qPrintable(f.text()));
        }
        // The refused change leaves the dataset in edit mode, and the file still holds both
        // original values.
        QCOMPARE(t.State(), dsEdit);
        QCOMPARE(fremdLesen(datei, "SELECT Art FROM Boden ORDER BY Art"), QStringList({"Ls2", "Sl3"}));
        return;
    }
    // The edited record is Sl3, the one Locate found.
    t.Post();
    // Only the changed field of only that record is written; the other values stay as the file had them.
    QCOMPARE(fremdLesen(datei,
                        "SELECT Art || '|' || quote(K) || '|' || Datum || '|' || Ja FROM Boden ORDER BY Art"),
             QStringList({"Ls2|0.1|2024-01-05|5", "Sl4|0.1|2024-01-05|5"}));
    if (mitRowid)
        QCOMPARE(fremdLesen(datei, "SELECT rowid FROM Boden ORDER BY Art"), QStringList({"x", "y"}));

    // A second change of the same record, then one of a record deleted meanwhile.
    t.Edit();
    t.FieldByName("Ja")->setAsBoolean(false);
    t.Post();
    // Ja was unchecked on the same record, so the file now holds 0 for it.
    QCOMPARE(fremdLesen(datei, "SELECT Ja FROM Boden WHERE Art = 'Sl4'"), QStringList({"0"}));
    fremdSchreiben(datei, {"DELETE FROM Boden WHERE Art = 'Ls2'"});
    // Locate still finds Ls2 in the loaded records after another program has deleted it from the
    // file.
    QVERIFY(t.Locate("Art", "Ls2"));
    t.Edit();
    t.FieldByName("K")->setAsFloat(0.25L);
    try {
        t.Post();
        QFAIL("a deleted record cannot be changed");
    } catch (const DatenbankFehler &f) {
        // Posting a change to the deleted record must fail with a message that names the file and
        // says the record was deleted.
        QVERIFY2(f.text().contains("gelöscht") && f.text().contains(datei), qPrintable(f.text()));
    }
}

void tst_ADO::sqliteFehlertexte_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("grund");

    // Each row pairs a failing statement on the table Boden with the German text its message must
    // contain.
    QTest::newRow("unknown table") << "INSERT INTO Gibtsnicht VALUES (1)"
                                   << "Die Tabelle 'Gibtsnicht' gibt es nicht.";
    QTest::newRow("unknown field") << "UPDATE Boden SET Farbe = 1"
                                   << "Das Feld 'Farbe' gibt es nicht.";
    QTest::newRow("syntax") << "SELEC * FROM Boden"
                            << "Syntaxfehler bei 'SELEC'";
    QTest::newRow("table exists") << "CREATE TABLE Boden ( a INTEGER )"
                                  << "Die Tabelle 'Boden' gibt es schon.";
    QTest::newRow("required field") << "INSERT INTO Boden (K) VALUES (1)"
                                    << "Das Feld 'Art' muss einen Wert haben.";
    QTest::newRow("values and fields") << "INSERT INTO Boden VALUES (1, 2, 3)"
                                       << "Die Tabelle 'Boden' hat 2 Felder, angegeben sind 3 Werte.";
    // The name holds \x01 and a tab next to each other, and the two become a single blank. The 109
    // remaining characters are cut to 40, "Tab telle" plus 31 x, followed by an ellipsis.
    QTest::newRow("control characters and a long name")
        << QString("INSERT INTO [Tab\x01\ttelle") + QString(100, 'x') + "] VALUES (1)"
        << "Die Tabelle 'Tab telle" + QString(31, 'x') + QChar(0x2026) + "' gibt es nicht.";
    // The unknown-type refusal of the Jet translation also arrives as a German message naming the
    // type and the field.
    QTest::newRow("create table of unknown type") << "CREATE TABLE T ( a BLOBBY )"
                                                  << "Unbekannter Feldtyp 'BLOBBY' für das Feld 'a'.";
}

void tst_ADO::sqliteFehlertexte()
{
    QFETCH(QString, sql);
    QFETCH(QString, grund);
    // All rows share one file in m_dir, so it survives from one row to the next.
    const QString datei = m_dir.filePath("texte.mdb");
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    // The file and table Boden are created only on the first row; later rows find them already
    // there.
    if (!QFile::exists(datei)) {
        QFile(datei).open(QIODevice::WriteOnly);
        con.Execute("CREATE TABLE Boden ( Art CHARACTER(5) NOT NULL, K FLOAT )");
    }
    try {
        con.Execute(sql);
        QFAIL("the statement must fail");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(grund), qPrintable(f.text()));
        QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
        QVERIFY2(!hatSteuerzeichen(f.text()), qPrintable(f.text()));
        // None of SQLite's English wording may leak into the German message.
        for (const char *englisch : {"Unable", "no such", "constraint", "syntax error", "near"})
            QVERIFY2(!f.text().contains(QLatin1String(englisch)), qPrintable(f.text()));
    }
}

void tst_ADO::eingabenImFehlertextGekuerzt()
{
    // A value of a foreign file that does not fit its declared type is read
    // as the text the file holds, its control characters made blanks.
    const QString datei = m_dir.filePath("werte.db");
    // The value holds \x01, a newline and 100 z's in a DATETIME column.
    const QString wert = "kein\x01"
                         "Datum\n" +
                         QString(100, 'z');
    fremdSchreiben(datei,
                   {"CREATE TABLE Termine (Wann DATETIME)", "INSERT INTO Termine VALUES ('" + wert + "')"});
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Termine");
    t.Open();
    // \x01 becomes a blank, while the newline and all 100 z's remain: the value is not shortened.
    QCOMPARE(t.FieldByName("Wann")->AsString(), "kein Datum\n" + QString(100, 'z'));

    // A name from elsewhere is echoed without control characters and shortened.
    TADOTable fehlt;
    fehlt.setConnection(&con);
    // The name holds two separate control characters and 100 z's.
    fehlt.setTableName("kein\x01Tabelle\n" + QString(100, 'z'));
    try {
        fehlt.Open();
        QFAIL("the table must be missing");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(datei), qPrintable(f.text()));
        // Both control characters become blanks and the name is cut to 80 characters, "kein
        // Tabelle " plus 67 z, followed by an ellipsis.
        QVERIFY2(f.text().contains("'kein Tabelle " + QString(67, 'z') + QChar(0x2026) + "'"), qPrintable(f.text()));
        QVERIFY2(!hatSteuerzeichen(f.text()), qPrintable(f.text()));
    }

    // A pasted number of 32,000 digits is echoed shortened.
    TADOTable neu;
    // A FLOAT column, so setting text must convert it to a number.
    con.Execute("CREATE TABLE Zahlen ( Wert FLOAT )");
    neu.setConnection(&con);
    neu.setTableName("Zahlen");
    neu.Open();
    neu.Append();
    try {
        // The text is 32000 sevens and an x, which is not a number; the message quotes only the
        // first 40 characters followed by an ellipsis.
        neu.FieldByName("Wert")->setAsString(QString(32000, '7') + "x");
        QFAIL("the text must be refused");
    } catch (const KonvertierFehler &f) {
        QCOMPARE(f.text(), "'" + QString(40, '7') + QChar(0x2026) + "' ist kein gültiger Gleitkommawert");
    }
}

void tst_ADO::haengendeJetDateiBegrenzt()
{
    // The first page copied over a later one, as a damaged disk leaves it:
    // the library loops on the table. The read ends at its time limit with
    // an error naming the file, within the memory limit, and meanwhile the
    // window goes on (timers run) under the hourglass.
    FIXTURES_NOETIG("access");
    QFile quelle(fixture("testV1997.mdb"));
    QVERIFY(quelle.open(QIODevice::ReadOnly));
    QByteArray inhalt = quelle.readAll();
    const int seite = 2048;
    // One page of the fixture is replaced by a copy of its first page.
    inhalt.replace(46 * seite, seite, inhalt.left(seite));
    const QString datei = m_dir.filePath("seite-0-ueber-46.mdb");
    QVERIFY(schreiben(datei, inhalt));
    // The time limit is global, so its old value is saved here and restored near the end.
    const int vorher = ADOJetDatenbank::zeitgrenzeMs();
    ADOJetDatenbank::setZeitgrenzeMs(2000);
    int takte = 0;
    bool sanduhr = false;
    // A click made while the read waits must not act, neither then nor afterwards.
    QPushButton knopf("Importieren");
    knopf.show();
    int klicks = 0;
    // Counts the clicks that actually reach the button.
    connect(&knopf, &QPushButton::clicked, this, [&] { ++klicks; });
    QTimer uhr;
    // The timer ticks every 20 ms while the read runs. The third tick clicks the button, and each
    // tick records whether the wait cursor is showing.
    uhr.setInterval(20);
    connect(&uhr, &QTimer::timeout, this, [&] {
        if (++takte == 3)
            QTest::mouseClick(&knopf, Qt::LeftButton);
        sanduhr = sanduhr || (QGuiApplication::overrideCursor() &&
                              QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    uhr.start();
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("Table1");
    QString text;
    try {
        // Open blocks until the time limit ends the looping read with an error.
        t.Open();
    } catch (const DatenbankFehler &f) {
        text = f.text();
    }
    // Any click the read held back would be delivered here, so the assertion below also covers
    // late delivery.
    QCoreApplication::processEvents();
    QVERIFY2(text.contains(datei) && text.contains("abgebrochen"), qPrintable(text));
    // Three ticks or more prove that timers ran while the read was waiting.
    QVERIFY(takte >= 3);
    QVERIFY(sanduhr);
    // The wait cursor was shown during the read and removed afterwards.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(klicks, 0);
    // Input after the read reaches the window again.
    QTest::mouseClick(&knopf, Qt::LeftButton);
    QCOMPARE(klicks, 1);

    // The same file again: refused at once with the same message, no wait.
    takte = 0;
    QString nochmal;
    try {
        TADOTable zweite;
        zweite.setConnection(&con);
        zweite.setTableName("Table1");
        zweite.Open();
    } catch (const DatenbankFehler &f) {
        nochmal = f.text();
    }
    // The repeated refusal gives the same text with no tick at all, which means no new read was
    // waited for.
    QCOMPARE(nochmal, text);
    QCOMPARE(takte, 0);
    uhr.stop();
    ADOJetDatenbank::setZeitgrenzeMs(vorher);
    rusage verbrauch{};
    // RUSAGE_CHILDREN reports the largest resident size among child processes that have ended and
    // been waited for. On Linux ru_maxrss counts kilobytes, so the bound is 1100 MiB.
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &verbrauch), 0);
    QVERIFY2(verbrauch.ru_maxrss < 1100L * 1024, qPrintable(QString::number(verbrauch.ru_maxrss)));
}

void tst_ADO::werteAnderenProgrammen_data()
{
    // sqlite3 writes the table; we read the value as the sheet shows it.
    QTest::addColumn<QString>("anweisungen");
    QTest::addColumn<QString>("text");

    // Builds a script that creates table t with a column a and a column v of the given type, then
    // inserts one row.
    const auto eine = [](const QString &typ, const QString &wert) {
        return QString("CREATE TABLE t (a INTEGER, v %1); INSERT INTO t VALUES (1, %2);").arg(typ, wert);
    };
    // Each row pairs the declared type and the stored value with the text the dataset must show in
    // German format.
    QTest::newRow("MONEY 15 is fifteen") << eine("MONEY", "15") << "15";
    QTest::newRow("MONEY 12.34") << eine("MONEY", "12.34") << "12,34";
    QTest::newRow("REAL is a double") << eine("REAL", "123456.789") << "123456,789";
    QTest::newRow("FLOAT 0.1") << eine("FLOAT", "0.1") << "0,1";
    // 3000000000 lies above 2^31, so a 32-bit integer could not hold it.
    QTest::newRow("INTEGER above 2^31") << eine("INTEGER", "3000000000") << "3000000000";
    QTest::newRow("INTEGER at the 64-bit end") << eine("INTEGER", "-9223372036854775808")
                                               << "-9223372036854775808";
    // A fraction stored in an INTEGER column is kept, and shown with a decimal comma.
    QTest::newRow("INTEGER holding a fraction") << eine("INTEGER", "12.5") << "12,5";
    // A value outside the range of the declared type is shown as stored.
    QTest::newRow("SMALLINT beyond its range") << eine("SMALLINT", "70000") << "70000";
    // Text stored in a numeric, money, date or bit column is shown as the text itself.
    QTest::newRow("text in NUMERIC") << eine("NUMERIC", "'k. A.'") << "k. A.";
    QTest::newRow("text in MONEY") << eine("MONEY", "'12,5 EUR'") << "12,5 EUR";
    QTest::newRow("no date in DATETIME") << eine("DATETIME", "'kein Datum'") << "kein Datum";
    QTest::newRow("word in BIT") << eine("BIT", "'vielleicht'") << "vielleicht";
    // An empty type leaves v without a declared type, so the stored value decides how it is shown.
    QTest::newRow("untyped real") << eine("", "246913.578") << "246913,578";
    QTest::newRow("untyped integer") << eine("", "42") << "42";
    // The view column has no declared type; 123456.789 × 2 gives 246913.578.
    QTest::newRow("view computing a real")
        << "CREATE TABLE b (x REAL); INSERT INTO b VALUES (123456.789); "
           "CREATE VIEW t AS SELECT 1 AS a, x * 2 AS v FROM b;"
        << "246913,578";
}

void tst_ADO::werteAnderenProgrammen()
{
    QFETCH(QString, anweisungen);
    QFETCH(QString, text);
    if (QStandardPaths::findExecutable("sqlite3").isEmpty())
        QSKIP("sqlite3 is not installed (scripts/install-deps installs it)");
    // The data tag names the file; it is passed to sqlite3 as a single argument, so blanks in it
    // do no harm.
    const QString datei = m_dir.filePath(QString("fremd-%1.db").arg(QTest::currentDataTag()));
    // sqlite3 prints nothing on success, so any error line makes this comparison fail.
    QCOMPARE(sqlite3(datei, anweisungen), QStringList());
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName("t");
    t.Open(); // one odd value never costs the table
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.FieldByName("a")->AsString(), QString("1"));
    QCOMPARE(t.FieldByName("v")->AsString(), text);
}

void tst_ADO::jetDefinitionUeberschrieben_data()
{
    // Definition pages of testV1997.mdb (the tables' Id in MSysObjects):
    // Table1 (2 records) on page 29, the empty Table2 on page 34.
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("nach");
    QTest::addColumn<QString>("tabelle");
    // Each row copies the definition page of one table over that of the other, then opens the
    // table whose page was overwritten.
    QTest::newRow("empty definition over one with records") << 34 << 29 << "Table1";
    QTest::newRow("definition with records over an empty one") << 29 << 34 << "Table2";
}

void tst_ADO::jetDefinitionUeberschrieben()
{
    QFETCH(int, von);
    QFETCH(int, nach);
    QFETCH(QString, tabelle);
    FIXTURES_NOETIG("access");
    QFile quelle(fixture("testV1997.mdb"));
    QVERIFY(quelle.open(QIODevice::ReadOnly));
    QByteArray inhalt = quelle.readAll();
    const int seite = 2048;
    // For example, the first row copies page 34 (offset 69632) over page 29 (offset 59392).
    inhalt.replace(nach * seite, seite, inhalt.mid(von * seite, seite));
    const QString datei = m_dir.filePath(QString("definition-%1-ueber-%2.mdb").arg(von).arg(nach));
    QVERIFY(schreiben(datei, inhalt));
    TADOConnection con;
    con.setConnectionString(jetVerbindung(datei));
    TADOTable t;
    t.setConnection(&con);
    t.setTableName(tabelle);
    try {
        t.Open();
        // A read that succeeds fails the test and reports how many records and fields it produced.
        QFAIL(qPrintable(QString("read with %1 records and %2 fields").arg(t.RecordCount()).arg(t.FieldCount())));
    } catch (const DatenbankFehler &f) {
        // The refusal must name both the file and the table, the latter in single quotes.
        QVERIFY2(f.text().contains(datei) && f.text().contains("'" + tabelle + "'"), qPrintable(f.text()));
    }
}

KRUMEX_TEST_MAIN(tst_ADO)
#include "tst_ADO.moc"
