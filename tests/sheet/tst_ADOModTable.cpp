#include "platform/Fehler.h"
#include "sheet/ADOModTable.h"
#include "support/Fixtures.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

const QString geheim = "Sesam-0815";

QString fixture(const QString &datei)
{
    return QStringLiteral(KRUMEX_FIXTURES_DIR) + "/access/" + datei;
}

} // namespace

class tst_ADOModTable : public QObject
{
    Q_OBJECT

private slots:
    void verbindungsStrings_data();
    void verbindungsStrings();
    void connectenImProgrammordner();
    void direktSql();
    void passwortNieInMeldungen();

private:
    QTemporaryDir m_dir;
};

void tst_ADOModTable::verbindungsStrings_data()
{
    QTest::addColumn<QStringList>("schritte"); // "name:..." and "pwd:..." in the order they are set
    QTest::addColumn<QString>("verbindung");

    QTest::newRow("mdb without password")
        << QStringList{"name:C:\\daten\\boden.mdb"}
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\daten\\boden.mdb; Persist Security Info=False;";
    QTest::newRow("dbf name gives the folder's dBASE string")
        << QStringList{"name:C:\\daten\\schlag.dbf"}
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\daten\\; Extended Properties=dBASE IV";
    QTest::newRow("dbf in upper case, Linux folder")
        << QStringList{"name:/home/acker/SCHLAG.DBF"}
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/acker/; Extended Properties=dBASE IV";
    QTest::newRow("dbf after a drive colon") << QStringList{"name:D:schlag.dbf"}
                                             << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:; Extended Properties=dBASE IV";
    QTest::newRow("password after a dbf name: Access string with password")
        << QStringList{"name:C:\\daten\\schlag.dbf", "pwd:" + geheim}
        << "Provider=MSDASQL.1;Password=" + geheim +
               ";Persist Security Info=True;Data Source=MS Access Database;Initial Catalog=C:\\daten\\schlag.dbf;";
    QTest::newRow("layout order: name, then password")
        << QStringList{"name:C:\\daten\\boden.mdb", "pwd:" + geheim}
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\daten\\boden.mdb; Persist Security Info=False; Jet OLEDB:Database Password=" +
               geheim;
    QTest::newRow("password first: a dbf name keeps the password string")
        << QStringList{"pwd:" + geheim, "name:/d/schlag.dbf"}
        << "Provider=MSDASQL.1;Password=" + geheim +
               ";Persist Security Info=True;Data Source=MS Access Database;Initial Catalog=/d/schlag.dbf;";
    QTest::newRow("empty password after an mdb name")
        << QStringList{"name:/d/boden.mdb", "pwd:" + geheim, "pwd:"}
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/boden.mdb; Persist Security Info=False;";
    QTest::newRow("empty password after a dbf name: no dBASE case")
        << QStringList{"name:/d/schlag.dbf", "pwd:"}
        << "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MS Access Database;Initial Catalog=/d/schlag.dbf;";
    QTest::newRow("accdb goes through ODBC")
        << QStringList{"name:/d/boden.accdb"}
        << "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MS Access Database;Initial Catalog=/d/boden.accdb;";
    QTest::newRow("password without a name changes nothing") << QStringList{"pwd:" + geheim} << "";
    QTest::newRow("dbf only in the folder name") << QStringList{"name:/d/x.dbf/boden"}
                                                 << "Provider=MSDASQL.1;Persist Security Info=False;Data Source=MS "
                                                    "Access Database;Initial Catalog=/d/x.dbf/boden;";
}

void tst_ADOModTable::verbindungsStrings()
{
    QFETCH(QStringList, schritte);
    QFETCH(QString, verbindung);
    TADOModConnection con;
    for (const QString &s : schritte) {
        if (s.startsWith("name:"))
            con.SetDatenbankName(s.mid(5));
        else
            con.SetPWD(s.mid(4));
    }
    QCOMPARE(con.ConnectionString(), verbindung);
}

void tst_ADOModTable::connectenImProgrammordner()
{
    const QString name = "tst_ADOModTable-verbindung.mdb";
    const QString datei = ProgrammVerzeichnis() + name;
    QFile::remove(datei);
    auto aufraeumen = qScopeGuard([&] { QFile::remove(datei); });
    AccessDatenbankAnlegen(datei);

    TADOModConnection con;
    con.setLoginPrompt(true);
    con.Connecten(name);
    QVERIFY(con.Connected());
    QVERIFY(!con.LoginPrompt());
    QCOMPARE(con.DatenbankName(), datei);
    QCOMPARE(con.DatenbankDatei(), datei);

    // A file that is not there: the database error reaches the caller.
    try {
        con.Connecten("gibt-es-nicht.mdb");
        QFAIL("connecting to a missing file must fail");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.text().contains(ProgrammVerzeichnis() + "gibt-es-nicht.mdb"), qPrintable(f.text()));
    }
    QVERIFY(!con.Connected());
}

void tst_ADOModTable::direktSql()
{
    const QString datei = m_dir.filePath("direkt.mdb");
    AccessDatenbankAnlegen(datei);
    TADOModConnection con;
    con.SetDatenbankName(datei);

    ModalSkript skript;
    con.DirektSQL("   \t ");
    QCOMPARE(skript.gesehen().size(), 0);
    QVERIFY(!con.Connected()); // a blank text does not even connect

    con.DirektSQL("CREATE TABLE Schlaege ( Name CHARACTER(5) WITH COMPRESSION, Wert SMALLINT );");
    QCOMPARE(skript.gesehen().size(), 0);
    QCOMPARE(con.TabellenNamen(), QStringList({"Schlaege"}));

    skript.klicke("OK");
    con.DirektSQL("CREATE TABLE Schlaege ( Name CHARACTER(5) )");
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen().at(0).titel, QString("Informationen"));
    QVERIFY2(skript.letzterText().contains("Die Tabelle 'Schlaege' gibt es schon."), qPrintable(skript.letzterText()));
    QCOMPARE(skript.unerwartet(), 0);
}

void tst_ADOModTable::passwortNieInMeldungen()
{
    // A copy of a Jet file: writing into it fails, and the notice names the
    // file but not the password of the connection.
    FIXTURES_NOETIG("access");
    const QString datei = m_dir.filePath("kopie.mdb");
    QVERIFY(QFile::copy(fixture("testV1997.mdb"), datei));
    TADOModConnection con;
    con.SetDatenbankName(datei);
    con.SetPWD(geheim);
    QVERIFY(con.ConnectionString().contains(geheim));

    ModalSkript skript;
    skript.klicke("OK");
    con.DirektSQL("CREATE TABLE Neu ( a INTEGER )");
    QCOMPARE(skript.gesehen().size(), 1);
    QVERIFY2(skript.letzterText().contains(datei), qPrintable(skript.letzterText()));
    QVERIFY(!skript.letzterText().contains(geheim));
    QVERIFY(!skript.gesehen().at(0).titel.contains(geheim));
}

KRUMEX_TEST_MAIN(tst_ADOModTable)
#include "tst_ADOModTable.moc"
