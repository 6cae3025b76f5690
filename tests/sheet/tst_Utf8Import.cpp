#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

// The same bytes read by the text import and the dBASE import: both take
// them as UTF-8 or as an 8-bit code page alike, and both name where a file
// that is UTF-8 but for a few bytes held them.
class tst_Utf8Import : public QObject
{
    Q_OBJECT

private slots:
    void gleichGelesen_data();
    void gleichGelesen();
    void benannteUtf8Tabelle();
};

namespace {

bool schreiben(const QString &pfad, const QByteArray &bytes)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size();
}

QStringList ersteSpalte(const THF1Book &book)
{
    QStringList zellen;
    for (int r = 1; r <= book.LastRow(); ++r)
        zellen << book.Cells(1, r);
    return zellen;
}

} // namespace

// The texts of one column under the heading "T": a CSV file of one line per
// text, a dBASE table of one record per text.
void tst_Utf8Import::gleichGelesen_data()
{
    QTest::addColumn<QList<QByteArray>>("texte");
    QTest::addColumn<QStringList>("zellen");
    // The text (from 1) holding the first byte taken as Windows-1252; 0: none.
    QTest::addColumn<int>("ersetztIn");

    using L = QList<QByteArray>;
    // clang-format off
    QTest::newRow("Straß–Nord: valid UTF-8 of an N'Ko letter, meant as Windows-1252")
        << L{"Stra\xDF\x96Nord"} << QStringList{"Straß–Nord"} << 0;
    QTest::newRow("UTF-8") << L{"K\xC3\xB6ln", "\xE2\x82\xAC 5"} << QStringList{"Köln", "€ 5"} << 0;
    QTest::newRow("UTF-8 but for one byte")
        << L{"Gr\xC3\xB6\xC3\x9F" "e", "\xC3\x84pfel", "x\xFF", "Ma\xC3\x9F"}
        << QStringList{"Größe", "Äpfel", "xÿ", "Maß"} << 3;
    QTest::newRow("UTF-8 but for a cut sequence")
        << L{"B\xC3\xBChne", "Stra\xC3\x9F" "e", "\xC3\xA9t\xC3\xA9", "ab\xE2\x82 cd"}
        << QStringList{"Bühne", "Straße", "été", "abâ‚ cd"} << 4;
    // A lead byte at a text's end that its field had room after: no cut sequence.
    QTest::newRow("UTF-8 but for a letter at a text's end")
        << L{"Gr\xC3\xB6\xC3\x9F" "e", "\xC3\x84pfel", "Ren\xE9", "Ma\xC3\x9F"}
        << QStringList{"Größe", "Äpfel", "René", "Maß"} << 3;
    QTest::newRow("Windows-1252 with one letter pair that is valid UTF-8")
        << L{"M\xFCller", "Gr\xF6\xDF" "e", "\xC4\xB1" "5 m"} << QStringList{"Müller", "Größe", "Ä±5 m"} << 0;
    QTest::newRow("Hebrew in UTF-8") << L{"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"} << QStringList{"שלום"} << 0;
    // clang-format on
}

void tst_Utf8Import::gleichGelesen()
{
    QFETCH(QList<QByteArray>, texte);
    QFETCH(QStringList, zellen);
    QFETCH(int, ersetztIn);
    zellen.prepend("T");
    QTemporaryDir dir;

    const QString csv = dir.filePath("t.csv");
    QVERIFY(schreiben(csv, "T\n" + texte.join('\n') + '\n'));
    {
        THF1Book book;
        ModalSkript skript;
        book.ReadCSVDatei(csv);
        QCOMPARE(ersteSpalte(book), zellen);
        QCOMPARE(skript.gesehen().size(), ersetztIn > 0 ? 1 : 0);
        if (ersetztIn > 0)
            QVERIFY2(skript.letzterText().contains(QString("in Zeile %1)").arg(ersetztIn + 1)),
                     qPrintable(skript.letzterText()));
    }

    QList<DBaseSatz> saetze;
    for (const QByteArray &t : texte)
        saetze.append(DBaseSatz{{t}});
    const QString dbf = dir.filePath("t.dbf");
    QVERIFY(schreiben(dbf, dbaseTabelle({{"T", 'C', 30}}, saetze)));
    THF1Book book;
    ModalSkript skript;
    book.ReadDbaseDatei(dbf);
    QCOMPARE(ersteSpalte(book), zellen);
    QCOMPARE(skript.gesehen().size(), ersetztIn > 0 ? 1 : 0);
    if (ersetztIn > 0)
        QVERIFY2(skript.letzterText().contains(QString("im Feld T des Datensatzes %1)").arg(ersetztIn)),
                 qPrintable(skript.letzterText()));
}

// A table whose .cpg names UTF-8 takes a byte that is none as its
// Windows-1252 character too, and says where, also in a field's name.
void tst_Utf8Import::benannteUtf8Tabelle()
{
    QTemporaryDir dir;
    const QString dbf = dir.filePath("t.dbf");
    const QByteArray name = "GR\xD6\xDF\x45"; // GRÖßE in Windows-1252
    QVERIFY(schreiben(
        dbf, dbaseTabelle({{"T", 'C', 12}, {name, 'C', 12}}, {{{"ab", "x"}}, {{"K\xF6ln \xC3\xBC", "y"}}})));
    QVERIFY(schreiben(dir.filePath("t.cpg"), "UTF-8"));
    THF1Book book;
    ModalSkript skript;
    book.ReadDbaseDatei(dbf);
    QCOMPARE(ersteSpalte(book), (QStringList{"T", "ab", "Köln ü"}));
    QCOMPARE(book.Cells(2, 1), QString("GRÖßE"));
    QCOMPARE(skript.gesehen().size(), 1);
    QVERIFY2(skript.letzterText().contains("3 Bytes") &&
                 skript.letzterText().contains("(zuerst im Namen des Feldes GRÖßE)"),
             qPrintable(skript.letzterText()));
}

KRUMEX_TEST_MAIN(tst_Utf8Import)
#include "tst_Utf8Import.moc"
