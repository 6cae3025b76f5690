#include "platform/ADOConnection.h"
#include "platform/ADOQuery.h"
#include "platform/ADOTable.h"
#include "platform/Datenbanktext.h"
#include "platform/Format.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Database values on their way to a cell: no control character (below
// U+0020 other than tab, CR and LF, DEL, C1), no U+FFFD, and BLOBs by their size.
class tst_Datenbanktext : public QObject
{
    Q_OBJECT

private slots:
    void init() { FormatDeutsch(); }

    void texte_data();
    void texte();
    void blobText();
    void sqliteSpeicherklassen_data();
    void sqliteSpeicherklassen();
    void blobBleibtBeimAendern();

private:
    QString fremdeDatei(const QStringList &anweisungen);
    // Opens table T of the file through the database layer.
    static void tabelleOeffnen(TADOConnection &con, TADOTable &t, const QString &datei);

    QTemporaryDir m_dir;
    int m_dateien = 0;
};

void tst_Datenbanktext::texte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("clean text as it is") << "Größe\tm²\r\nzwei" << "Größe\tm²\r\nzwei";
    QTest::newRow("zero character") << QString("a") + QChar(0) + "b" << "a b";
    QTest::newRow("every control below 0x20 but tab, CR, LF")
        << QString::fromUtf8("\x01\x02\x07\x08\x0B\x0C\x0E\x1B\x1F") << QString(9, ' ');
    QTest::newRow("U+FFFD becomes ?") << QString("K") + QChar(0xFFFD) + "ln" + QChar(0xFFFD) << "K?ln?";
    QTest::newRow("DEL and every C1 control")
        << QString("a") + QChar(0x7F) + QChar(0x80) + QChar(0x85) + QChar(0x9F) + "b"
        << "a    b";
    QTest::newRow("letters around the controls stay")
        << QString(QChar(0x7E)) + QChar(0xA0) + "é€" << QString(QChar(0x7E)) + QChar(0xA0) + "é€";
    QTest::newRow("empty") << QString() << QString();
}

void tst_Datenbanktext::texte()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QCOMPARE(DatenbankText(text), erwartet);
}

void tst_Datenbanktext::blobText()
{
    QCOMPARE(BlobText(0), QString("(BLOB, 0 Bytes)"));
    QCOMPARE(BlobText(1), QString("(BLOB, 1 Byte)"));
    QCOMPARE(BlobText(3), QString("(BLOB, 3 Bytes)"));
    QCOMPARE(BlobText(5000000000), QString("(BLOB, 5000000000 Bytes)"));
}

// An SQLite file as another program writes it.
void tst_Datenbanktext::tabelleOeffnen(TADOConnection &con, TADOTable &t, const QString &datei)
{
    con.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + datei + ";");
    t.setConnection(&con);
    t.setTableName("T");
    t.Open();
}

QString tst_Datenbanktext::fremdeDatei(const QStringList &anweisungen)
{
    const QString datei = m_dir.filePath(QString("fremd%1.db").arg(++m_dateien));
    const QString name = "fremd-" + datei;
    bool gut = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(datei);
        gut = db.open();
        QSqlQuery q(db);
        for (const QString &a : anweisungen)
            if (gut && !q.exec(a)) {
                qWarning("%s: %s", qPrintable(a), qPrintable(q.lastError().text()));
                gut = false;
            }
    }
    QSqlDatabase::removeDatabase(name);
    return gut ? datei : QString();
}

// Every storage class in a column of each affinity: what a cell shows, read
// through a table and through a query.
void tst_Datenbanktext::sqliteSpeicherklassen_data()
{
    QTest::addColumn<QString>("wert");     // SQL literal
    QTest::addColumn<QString>("angezeigt"); // AsString of every column; "null" for a null

    QTest::newRow("NULL") << "NULL" << "null";
    QTest::newRow("BLOB with a zero byte and 0xFF") << "x'00FF41'" << "(BLOB, 3 Bytes)";
    QTest::newRow("empty BLOB") << "x''" << "(BLOB, 0 Bytes)";
    QTest::newRow("text with controls") << "'a' || char(1) || 'b' || char(0) || 'c' || char(9) || 'd'"
                                        << "a b c\td";
    QTest::newRow("text with DEL and C1 controls")
        << "'a' || char(127) || 'b' || char(133) || 'c' || char(150) || 'd'"
        << "a b c d";
    QTest::newRow("text of bytes that are no UTF-8") << "CAST(x'4BF66C6E' AS TEXT)" << "K?ln";
}

void tst_Datenbanktext::sqliteSpeicherklassen()
{
    QFETCH(QString, wert);
    QFETCH(QString, angezeigt);
    const QString datei = fremdeDatei(
        {"CREATE TABLE T (ohne, t TEXT, i INTEGER, r REAL, d DATETIME, m MONEY, c CHARACTER(5))",
         QString("INSERT INTO T VALUES (%1, %1, %1, %1, %1, %1, %1)").arg(wert)});
    QVERIFY(!datei.isEmpty());
    TADOConnection con;
    TADOTable t;
    tabelleOeffnen(con, t, datei);
    TADOQuery q;
    q.setConnection(&con);
    q.setSQL("SELECT * FROM T");
    q.Open();
    for (TDataSet *menge : {static_cast<TDataSet *>(&t), static_cast<TDataSet *>(&q)}) {
        QCOMPARE(menge->RecordCount(), 1);
        for (int i = 0; i < menge->FieldCount(); ++i) {
            TField *f = menge->Fields(i);
            const QString gelesen = f->IsNull() ? "null" : f->AsString();
            QVERIFY2(gelesen == angezeigt, qPrintable(f->FieldName() + ": " + gelesen));
        }
    }
}

// The BLOB shows its size, but a change of another field of its record
// leaves its bytes in the file.
void tst_Datenbanktext::blobBleibtBeimAendern()
{
    const QString datei =
        fremdeDatei({"CREATE TABLE T (b BLOB, n TEXT)", "INSERT INTO T VALUES (x'00FF41', 'alt')"});
    QVERIFY(!datei.isEmpty());
    {
        TADOConnection con;
        TADOTable t;
        tabelleOeffnen(con, t, datei);
        QCOMPARE(t.FieldByName("b")->AsString(), QString("(BLOB, 3 Bytes)"));
        t.Edit();
        t.FieldByName("n")->setAsString("neu");
        t.Post();
    }
    QStringList gelesen;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "nachher");
        db.setDatabaseName(datei);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT typeof(b) || ' ' || hex(b) || ' ' || n FROM T"));
        while (q.next())
            gelesen << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase("nachher");
    QCOMPARE(gelesen, QStringList{"blob 00FF41 neu"});
}

KRUMEX_TEST_MAIN(tst_Datenbanktext)
#include "tst_Datenbanktext.moc"
