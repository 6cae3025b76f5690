#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

// Tables as other programs write them, read into the sheet, and the same
// files read by python3-dbfread told the encoding their writer used: the
// sheet shows what the writer meant.
class tst_DBaseCodeseiten : public QObject
{
    Q_OBJECT

private slots:
    void wieDbfread_data();
    void wieDbfread();
};

namespace {

// A Python that has dbfread; empty when there is none.
QString pythonMitDbfread()
{
    static const QString gefunden = [] {
        for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess p;
            p.start(python, {"-c", "import dbfread"});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return python;
        }
        return QString();
    }();
    return gefunden;
}

// The field name and the texts of the first field as dbfread reads them in that encoding.
QStringList dbfreadLesen(const QString &python, const QString &pfad, const QString &kodierung, QString &fehler)
{
    static const char *const skript = "import json, sys\n"
                                      "from dbfread import DBF\n"
                                      "t = DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')\n"
                                      "n = t.field_names[0]\n"
                                      "print(json.dumps([n] + [r[n] for r in t]))\n";
    QProcess p;
    p.start(python, {"-c", skript, pfad, kodierung});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        fehler = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QStringList texte;
    for (const QJsonValue &wert : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        texte << wert.toString();
    return texte;
}

} // namespace

// Byte 29 = 0 whatever the encoding: LibreOffice. 0x57 with no .cpg:
// shapelib's dbfcreate, whatever the bytes are. The encoding column is the
// one the writer used.
void tst_DBaseCodeseiten::wieDbfread_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("werte");
    QTest::addColumn<int>("treiber");
    QTest::addColumn<QByteArray>("cpg"); // null: no .cpg file
    QTest::addColumn<QString>("kodierung");
    QTest::addColumn<QStringList>("zeilen");

    using L = QList<QByteArray>;
    const QByteArray ohne;
    QTest::newRow("LibreOffice, Windows-1252")
        << QByteArray("ORT") << L{"K\xF6ln", "Stra\xDF" "e", "Z\xFCrich", "\x80 5", "\x84Zitat\x93 \x96 Ende"} << 0 << ohne
        << "cp1252" << QStringList{"ORT", "Köln", "Straße", "Zürich", "€ 5", "„Zitat“ – Ende"};
    QTest::newRow("LibreOffice, code page 850")
        << QByteArray("ORT") << L{"Caf\x82 Gen\x8Ave", "Gr\x94\xE1" "e", "M\x81ller", "\xD5 5"} << 0 << ohne << "cp858"
        << QStringList{"ORT", "Café Genève", "Größe", "Müller", "€ 5"};
    QTest::newRow("LibreOffice, Windows-1250")
        << QByteArray("ORT") << L{"Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3" "D\x8F", "Dvo\xF8\xE1k \x8Cl\xB9sk"}
        << 0 << ohne << "cp1250" << QStringList{"ORT", "Zażółć gęślą jaźń ŁÓDŹ", "Dvořák Śląsk"};
    QTest::newRow("LibreOffice, code page 852")
        << QByteArray("ORT") << L{"Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 \x9D\xE0" "D\x8D", "Dvo\xFD\xA0k \x97l\xA5sk"}
        << 0 << ohne << "cp852" << QStringList{"ORT", "Zażółć gęślą jaźń ŁÓDŹ", "Dvořák Śląsk"};
    QTest::newRow("LibreOffice, Windows-1250, German rows and one ť")
        << QByteArray("ORT") << L{"K\xE4se \xD6l", "\xDC" "ber Stra\xDF" "e", "Ba\x9D" "a"} << 0 << ohne << "cp1250"
        << QStringList{"ORT", "Käse Öl", "Über Straße", "Baťa"};
    QTest::newRow("LibreOffice, UTF-8")
        << QByteArray("GR\xC3\x96\xC3\x9F" "E") << L{"K\xC3\xB6ln Stra\xC3\x9F" "e", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "\xE2\x82\xAC 5"}
        << 0 << ohne << "utf-8" << QStringList{"GRÖßE", "Köln Straße", "Zażółć", "€ 5"};
    QTest::newRow("shapelib, 0x57, Windows-1252")
        << QByteArray("NAME") << L{"Z\xFCrich Gen\xE8ve"} << 0x57 << ohne << "cp1252" << QStringList{"NAME", "Zürich Genève"};
    QTest::newRow("shapelib, 0x57, UTF-8")
        << QByteArray("NAME") << L{"K\xC3\xB6ln Stra\xC3\x9F" "e"} << 0x57 << ohne << "utf-8" << QStringList{"NAME", "Köln Straße"};

    // One record of punctuation that code page 850 reads as letters.
    QTest::newRow("„Zitat“") << QByteArray("T") << L{"\x84Zitat\x93"} << 0 << ohne << "cp1252" << QStringList{"T", "„Zitat“"};
    QTest::newRow("5 – 7") << QByteArray("T") << L{"5 \x96 7"} << 0 << ohne << "cp1252" << QStringList{"T", "5 – 7"};
    QTest::newRow("und dann …") << QByteArray("T") << L{"und dann \x85"} << 0 << ohne << "cp1252"
                                << QStringList{"T", "und dann …"};
    QTest::newRow("• Punkt") << QByteArray("T") << L{"\x95 Punkt \x97 Ende"} << 0 << ohne << "cp1252"
                             << QStringList{"T", "• Punkt — Ende"};

    // .cpg files, by their exact names.
    QTest::newRow(".cpg ISO-8859-13") << QByteArray("T") << L{"\xE0\xE8"} << 0x57 << QByteArray("ISO-8859-13\r\n")
                                      << "iso-8859-13" << QStringList{"T", "ąč"};
    QTest::newRow(".cpg ISO 8859-16") << QByteArray("T") << L{"\xAA\xBA"} << 0x57 << QByteArray("ISO 8859-16")
                                      << "iso-8859-16" << QStringList{"T", "Șș"};
    QTest::newRow(".cpg 8859-10") << QByteArray("T") << L{"\xA1\xBF"} << 0 << QByteArray("8859-10") << "iso-8859-10"
                                  << QStringList{"T", "Ąŋ"};
    QTest::newRow(".cpg ISO8859_2") << QByteArray("T") << L{"\xA3\xF3" "d\xBC"} << 0 << QByteArray("ISO8859_2")
                                    << "iso-8859-2" << QStringList{"T", "Łódź"};
    QTest::newRow(".cpg CP1250") << QByteArray("T") << L{"\xA3\xF3" "d\x9F"} << 0x57 << QByteArray("CP1250") << "cp1250"
                                 << QStringList{"T", "Łódź"};
    QTest::newRow(".cpg ANSI 1251") << QByteArray("T") << L{"\xCC\xEE\xF1\xEA\xE2\xE0"} << 0x57 << QByteArray("ANSI 1251")
                                    << "cp1251" << QStringList{"T", "Москва"};
    QTest::newRow(".cpg OEM 850") << QByteArray("T") << L{"Z\x81rich"} << 0x57 << QByteArray("OEM 850") << "cp858"
                                  << QStringList{"T", "Zürich"};
    QTest::newRow(".cpg UTF8") << QByteArray("T") << L{"K\xC3\xB6ln"} << 0x03 << QByteArray("UTF8") << "utf-8"
                               << QStringList{"T", "Köln"};
    QTest::newRow(".cpg 1252 over bytes that are UTF-8") << QByteArray("T") << L{"K\xC3\xB6ln"} << 0 << QByteArray("1252")
                                                         << "cp1252" << QStringList{"T", "KÃ¶ln"};
    QTest::newRow(".cpg 8859-12 names nothing") << QByteArray("T") << L{"M\x81ller"} << 0 << QByteArray("8859-12")
                                                << "cp858" << QStringList{"T", "Müller"};
}

void tst_DBaseCodeseiten::wieDbfread()
{
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, werte);
    QFETCH(int, treiber);
    QFETCH(QByteArray, cpg);
    QFETCH(QString, kodierung);
    QFETCH(QStringList, zeilen);

    QList<DBaseSatz> saetze;
    for (const QByteArray &w : werte)
        saetze.append(DBaseSatz{{w}});
    QByteArray tabelle = dbaseTabelle({{name, 'C', 30}}, saetze);
    tabelle[29] = char(treiber);
    QTemporaryDir dir;
    const QString pfad = dir.filePath("t.dbf");
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(tabelle) == tabelle.size());
    datei.close();
    if (!cpg.isNull()) {
        QFile cpgDatei(dir.filePath("t.cpg"));
        QVERIFY(cpgDatei.open(QIODevice::WriteOnly) && cpgDatei.write(cpg) == cpg.size());
    }

    THF1Book book;
    ModalSkript skript;
    book.ReadDbaseDatei(pfad);
    QCOMPARE(skript.gesehen().size(), 0);
    QStringList gelesen;
    for (int r = 1; r <= book.LastRow(); ++r)
        gelesen << book.Cells(1, r);
    QCOMPARE(gelesen, zeilen);

    const QString python = pythonMitDbfread();
    if (python.isEmpty())
        QSKIP("python3-dbfread is not installed (scripts/install-deps): the sheet was not compared with it");
    QString fehler;
    const QStringList referenz = dbfreadLesen(python, pfad, kodierung, fehler);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QCOMPARE(gelesen, referenz);
}

KRUMEX_TEST_MAIN(tst_DBaseCodeseiten)
#include "tst_DBaseCodeseiten.moc"
