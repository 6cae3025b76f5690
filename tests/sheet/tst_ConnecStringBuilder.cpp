#include "platform/ADOConnection.h"
#include "platform/ADOQuery.h"
#include "platform/ADOTable.h"
#include "sheet/ConnecStringBuilder.h"
#include "support/TestMain.h"

class tst_ConnecStringBuilder : public QObject
{
    Q_OBJECT

private slots:
    void verknuepfteKomponenten();
};

void tst_ConnecStringBuilder::verknuepfteKomponenten()
{
    const QString shape = "Provider=MSDataShape.1;Persist Security Info=True;Data Source=/daten/boden.mdb;"
                          "Data Provider=Microsoft.Jet.OLEDB.4.0;";
    TADOTable tabelle;
    TADOQuery abfrage;
    abfrage.setConnectionString("vorher");
    TADOConnection verbindung;
    verbindung.setConnectionString("vorher");

    // Only the table linked: nothing else is touched.
    TConnecStringBuilder builder;
    builder.setADOTable(&tabelle);
    builder.setFileName("/daten/boden.mdb");
    QCOMPARE(builder.FileName(), QString("/daten/boden.mdb"));
    QCOMPARE(tabelle.ConnectionString(), shape);
    QCOMPARE(abfrage.ConnectionString(), QString("vorher"));
    QCOMPARE(verbindung.ConnectionString(), QString("vorher"));

    builder.setADOQuery(&abfrage);
    builder.setADOConnection(&verbindung);
    QCOMPARE(abfrage.ConnectionString(), QString("vorher")); // linking alone changes nothing
    builder.setFileName("/daten/boden.mdb");
    QCOMPARE(abfrage.ConnectionString(), shape);
    QCOMPARE(verbindung.ConnectionString(), shape);

    // A linked component freed first is skipped, not written through.
    {
        TADOTable kurz;
        builder.setADOTable(&kurz);
    }
    builder.setFileName("/daten/andere.mdb");
    QVERIFY(builder.ADOTable() == nullptr);
    QVERIFY(verbindung.ConnectionString().contains("Data Source=/daten/andere.mdb;"));
}

KRUMEX_TEST_MAIN(tst_ConnecStringBuilder)
#include "tst_ConnecStringBuilder.moc"
