#include "sheet/DBaseKopf.h"
#include "sheet/Excel4.h"
#include "support/DBaseBauer.h"
#include "support/Dateien.h"
#include "support/FifoWaechter.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class tst_DBaseKopf : public QObject
{
    Q_OBJECT

private slots:
    void gebauteKoepfe_data();
    void gebauteKoepfe();
    void fremdeDateien_data();
    void fremdeDateien();
    void echteTabellen();
    void tabellenVonPeers_data();
    void tabellenVonPeers();
    void ladenLehntAb();
    void cpgAlsFifoBlockiertNicht();
};

namespace {

const QList<DBaseSpalte> Spalten = {{"NAME", 'C', 8}, {"MENGE", 'N', 6}, {"DATUM", 'D', 8}, {"OK", 'L', 1}};

QByteArray tabelle()
{
    return dbaseTabelle(Spalten, {{{"Acker", "12.5", "20240102", "T"}}, {{"Wiese", "3", "", "F"}}});
}

QByteArray mitKennung(unsigned char kennung)
{
    QByteArray b = tabelle();
    b[0] = char(kennung);
    return b;
}

// A dBASE 7 table: a 68-byte header (the language driver's name at 32..63)
// and 48-byte descriptors whose name takes 32 bytes, type at 32, length at 33.
QByteArray stufe7(unsigned char kennung)
{
    QByteArray b(68, '\0');
    b[0] = char(kennung);
    b[1] = char(117);
    b[2] = char(7);
    b[3] = char(28);
    dbaseInt32(b, 4, 1);
    dbaseInt16(b, 8, 68 + 48 + 1);
    dbaseInt16(b, 10, 1 + 5);
    QByteArray eintrag(48, '\0');
    eintrag.replace(0, 5, "FNAME");
    eintrag[32] = 'C';
    eintrag[33] = char(5);
    b += eintrag;
    b += char(0x0D);
    b += " john";
    b += char(0x1A);
    return b;
}

QByteArray excel4Bytes()
{
    QByteArray b;
    Excel4Schreiber schreiber(b);
    schreiber.Anfang();
    schreiber.Zelle(1, 1, "Acker");
    schreiber.Ende(QString(), QString());
    return b;
}

QByteArray sqliteBytes()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("db.sqlite");
    AccessDatenbankAnlegen(pfad);
    return DateiInhalt(pfad);
}

bool laufen(const QString &programm, const QStringList &argumente, const QByteArray &eingabe = QByteArray())
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForStarted(10000))
        return false;
    p.write(eingabe);
    p.closeWriteChannel();
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// Headers of tables as the dBASE, FoxPro and Visual FoxPro families write them.
void tst_DBaseKopf::gebauteKoepfe_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<bool>("ganz"); // the whole table: the reader reads it

    for (const unsigned char k :
         {0x02, 0x03, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB})
        QTest::addRow("version 0x%02X", k) << mitKennung(k) << true;
    QTest::newRow("dBASE 7, 48-byte descriptors") << stufe7(0x04) << true;
    QTest::newRow("dBASE 7 with memo") << stufe7(0x8C) << true;
    // 32-byte descriptors behind the dBASE 7 mark, as python3-dbfread reads
    // every table: the reader takes them so too.
    QTest::newRow("dBASE III layout under a dBASE 7 mark") << mitKennung(0x04) << true;

    // Visual FoxPro: 263 bytes of database backlink between 0x0D and the records.
    QByteArray b = tabelle();
    const int kopf = 32 + 32 * int(Spalten.size()) + 1;
    b.insert(kopf, QByteArray(263, '\0'));
    b[0] = char(0x30);
    dbaseInt16(b, DBaseKopfLaengePos, kopf + 263);
    QTest::newRow("Visual FoxPro backlink") << b << true;

    b = tabelle();
    b[1] = b[2] = b[3] = 0;
    QTest::newRow("no date") << b << true;
    QTest::newRow("no fields") << dbaseTabelle({}, {}) << true;
    // Whatever of the header is there is sound; the reader names what is missing.
    QTest::newRow("cut inside the descriptors") << tabelle().left(32 + 32 + 20) << false;
    QTest::newRow("cut after the header") << tabelle().left(32) << false;
}

void tst_DBaseKopf::gebauteKoepfe()
{
    QFETCH(QByteArray, daten);
    QFETCH(bool, ganz);
    QVERIFY(KannDBaseTabelleSein(daten));
    if (!ganz)
        return;
    // The reader takes the descriptors as the check judged them.
    TDBaseTable t;
    t.LoadDaten(daten);
    for (qint64 r = 1; r <= t.SatzAnzahl(); ++r)
        t.ReadSatz(r);
    if (t.FeldAnzahl() == 0)
        return;
    const bool stufe7 = t.GetFeld(0)->FeldName().startsWith("FNAME");
    QCOMPARE(t.FeldAnzahl(), stufe7 ? 1 : int(Spalten.size()));
    QCOMPARE(t.GetFeld(0)->FeldName().size(), stufe7 ? 32 : 11);
    QCOMPARE(t.GetAsString(0), stufe7 ? QByteArray("john") : QByteArray("Wiese"));
}

void tst_DBaseKopf::fremdeDateien_data()
{
    QTest::addColumn<QByteArray>("daten");

    QTest::newRow("SQLite database") << sqliteBytes();
    QTest::newRow("PNG picture") << PngBytes();
    QTest::newRow("Excel 4 worksheet") << excel4Bytes();
    QTest::newRow("CSV text") << QByteArray("NAME;MENGE\r\nAcker;12,5\r\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than a header") << tabelle().left(31);

    QByteArray b = tabelle();
    b[2] = char(13);
    QTest::newRow("month 13") << b;
    b = tabelle();
    b[3] = 0;
    QTest::newRow("day 0 of a month") << b;
    b = tabelle();
    dbaseInt16(b, DBaseKopfLaengePos, 32);
    QTest::newRow("header length 32") << b;
    b = tabelle();
    dbaseInt16(b, DBaseSatzLaengePos, 0);
    QTest::newRow("record length 0") << b;
    b = tabelle();
    b[32 + 11] = 0;
    QTest::newRow("descriptor without a type letter") << b;
    // The header ends where its last descriptor does: no room for 0x0D.
    b = tabelle();
    dbaseInt16(b, DBaseKopfLaengePos, 32 + 32 * int(Spalten.size()));
    QTest::newRow("no terminator inside the header") << b;
    b = tabelle();
    b[32 + 32 * int(Spalten.size())] = ' ';
    QTest::newRow("terminator overwritten") << b;
}

void tst_DBaseKopf::fremdeDateien()
{
    QFETCH(QByteArray, daten);
    QVERIFY(!KannDBaseTabelleSein(daten));
}

void tst_DBaseKopf::echteTabellen()
{
    FIXTURES_NOETIG("dbf");
    const QDir ordner(FixturesOrdner() + "/dbf");
    const QStringList tabellen = ordner.entryList({"*.dbf", "*.DBF"}, QDir::Files);
    QVERIFY(!tabellen.isEmpty());
    for (const QString &name : tabellen)
        QVERIFY2(KannDBaseTabelleSein(DateiInhalt(ordner.filePath(name)).left(DBaseKopfHoechstens)),
                 qPrintable(name));
    // Worksheets of other programs are no tables.
    for (const QString &name : QDir(FixturesOrdner() + "/xls").entryList({"*.xls"}, QDir::Files))
        QVERIFY2(!KannDBaseTabelleSein(DateiInhalt(FixturesOrdner() + "/xls/" + name)), qPrintable(name));
}

// Tables written by programs no one here wrote; each row skips when its
// program is missing.
void tst_DBaseKopf::tabellenVonPeers_data()
{
    QTest::addColumn<QString>("programm");
    QTest::newRow("shapelib (scripts/install-deps)") << "dbfcreate";
    QTest::newRow("LibreOffice (too large for scripts/install-deps)") << "soffice";
}

void tst_DBaseKopf::tabellenVonPeers()
{
    QFETCH(QString, programm);
    const QString pfadProgramm = QStandardPaths::findExecutable(programm);
    if (pfadProgramm.isEmpty())
        QSKIP(qPrintable(programm + " is not installed"));
    QTemporaryDir ordner;
    QString tabelle;
    if (programm == "dbfcreate") {
        tabelle = ordner.filePath("shape.dbf");
        QVERIFY(laufen(pfadProgramm, {tabelle, "-s", "NAME", "20", "-n", "MENGE", "8", "2"}));
        QVERIFY(laufen(QStandardPaths::findExecutable("dbfadd"), {tabelle, "Acker", "12.5"}));
    } else {
        QVERIFY(DateiAnlegen(ordner.filePath("lo.csv"), "NAME,MENGE\nAcker,12.5\nWiese,3\n"));
        const QString profil = QUrl::fromLocalFile(ordner.filePath("profil")).toString();
        QVERIFY(laufen(pfadProgramm, {"-env:UserInstallation=" + profil, "--headless", "--convert-to", "dbf",
                                      "--outdir", ordner.path(), ordner.filePath("lo.csv")}));
        tabelle = ordner.filePath("lo.dbf");
        if (!QFile::exists(tabelle))
            QSKIP("LibreOffice wrote no dBASE table: its dBASE driver (libreoffice-base-drivers) is missing");
    }
    const QByteArray daten = DateiInhalt(tabelle);
    QVERIFY2(daten.size() > 32, qPrintable(tabelle));
    QVERIFY2(KannDBaseTabelleSein(daten), qPrintable(daten.left(64).toHex(' ')));
}

// The loader refuses before it reads a table: the text names the file.
void tst_DBaseKopf::ladenLehntAb()
{
    QTemporaryDir ordner;
    const QString bild = ordner.filePath("bild.dbf");
    QVERIFY(DateiAnlegen(bild, PngBytes()));
    const QString rohr = ordner.filePath("rohr.dbf");
    FifoWaechter fifo(rohr, tabelle());
    if (!fifo.angelegt())
        QSKIP("no FIFO can be made in the temporary folder");

    const QList<std::pair<QString, QString>> faelle = {
        {bild, QString("Die Datei '%1' ist keine dBASE-Tabelle.").arg(bild)},
        {rohr, QString("'%1' ist keine Datei.").arg(rohr)},
        {ordner.path(), QString("'%1' ist keine Datei.").arg(ordner.path())},
    };
    for (const auto &[pfad, text] : faelle) {
        TDBaseTable t;
        try {
            t.LoadDatei(pfad);
            QFAIL(qPrintable("no error for " + pfad));
        } catch (const DBaseAbgelehnt &f) {
            QCOMPARE(f.text(), text);
        }
    }
    QVERIFY(!fifo.eingegriffen());
}

// A .cpg beside the table is read for its code page; a FIFO of that name is not.
void tst_DBaseKopf::cpgAlsFifoBlockiertNicht()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("t.dbf");
    QVERIFY(DateiAnlegen(pfad, tabelle()));
    FifoWaechter fifo(ordner.filePath("t.cpg"), "UTF-8");
    if (!fifo.angelegt())
        QSKIP("no FIFO can be made in the temporary folder");
    TDBaseTable t;
    t.LoadDatei(pfad);
    QCOMPARE(t.SatzAnzahl(), 2);
    QVERIFY(!fifo.eingegriffen());
}

KRUMEX_TEST_MAIN(tst_DBaseKopf)
#include "tst_DBaseKopf.moc"
