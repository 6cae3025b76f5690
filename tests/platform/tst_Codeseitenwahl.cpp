/*
 * Tests how a code page is chosen and applied for dBase texts. It covers mapping a .cpg text to a
 * Codeseite, choosing a page from a .cpg, a language-driver byte and byte counts over the field
 * texts, sorting byte runs into UTF-8 readings, and checking that counting recurring texts from
 * memory gives the same statistic as counting each anew. Each *_data slot fills QTest rows, and
 * its partner slot fetches one row at a time and compares. The helper lesen runs the whole path
 * for a row: choose the page through a counting callback, then decode every text with that page.
 */
#include "platform/Codeseitenwahl.h"
#include "support/TestMain.h"

#include <QList>

#include <random>

// QTest runs each private slot once, and runs each name/name_data pair once per data row.
class tst_Codeseitenwahl : public QObject
{
    Q_OBJECT

private slots:
    // The first four pairs are data-driven. The last two slots build their input themselves.
    void cpgNamen_data();
    void cpgNamen();
    void isoTeileLesen_data();
    void isoTeileLesen();
    void wahl_data();
    void wahl();
    void utf8Pruefen_data();
    void utf8Pruefen();
    void nurWennNoetigGezaehlt();
    void wiederkehrendeTexte();
};

namespace {

// Marks rows in an int column where CodeseiteAusCpg must report no match. For those rows no
// Codeseite is compared.
constexpr int Unbekannt = -1;

// The texts of a file as the caller hands them over; each one fills its field
// when it ends in '|' (the bar is not part of the text).
QString lesen(const QList<QByteArray> &texte, const QByteArray &cpg, unsigned char treiber,
              Codeseite *gewaehlt)
{
    // The selector asks for counts only through this callback, and it may never call it when a
    // .cpg or a driver decides alone. Each text is counted without its trailing '|'. The flag says
    // that the text filled its field, so a sequence cut at the field's end is not held against
    // UTF-8.
    const Codeseite seite = DBaseCodeseiteWaehlen(cpg, treiber, [&](TextStatistik &statistik) {
        for (const QByteArray &t : texte)
            statistik.zaehlen(t.endsWith('|') ? QByteArrayView(t).chopped(1) : QByteArrayView(t),
                              t.endsWith('|'));
    });
    // The chosen page is optional output, because isoTeileLesen compares only the decoded text.
    if (gewaehlt != nullptr)
        *gewaehlt = seite;
    QStringList gelesen;
    // Decoding strips and flags each text exactly as counting did, so a cut tail is read the same
    // way in both passes. For example, "ab\xC3|" becomes "ab" under UTF-8.
    for (const QByteArray &t : texte)
        gelesen << TextInCodeseite(t.endsWith('|') ? QByteArrayView(t).chopped(1) : QByteArrayView(t), seite,
                                   nullptr, t.endsWith('|'));
    // Joining with '|' lets a row's expected string list the decoded texts in their order.
    return gelesen.join('|');
}

} // namespace

// A .cpg text counts only by its exact name; a name of a code page without a
// table here leaves the choice to the texts.
void tst_Codeseitenwahl::cpgNamen_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("seite");

    // Part 1 maps to Windows1252 rather than to a page of its own, as the later "88591" and
    // "latin-1" rows also expect.
    const QList<std::pair<int, Codeseite>> iso = {
        {2, Codeseite::Iso8859_2},   {3, Codeseite::Iso8859_3},   {4, Codeseite::Iso8859_4},
        {5, Codeseite::Iso8859_5},   {6, Codeseite::Iso8859_6},   {7, Codeseite::Iso8859_7},
        {8, Codeseite::Iso8859_8},   {9, Codeseite::Iso8859_9},   {10, Codeseite::Iso8859_10},
        {11, Codeseite::Iso8859_11}, {13, Codeseite::Iso8859_13}, {14, Codeseite::Iso8859_14},
        {15, Codeseite::Iso8859_15}, {16, Codeseite::Iso8859_16}, {1, Codeseite::Windows1252},
    };
    // Fifteen parts in five spellings each give 75 rows. Each row is named by its own text, so
    // every name is unique.
    for (const auto &[teil, seite] : iso)
        for (const char *form : {"ISO-8859-%1", "8859-%1", "ISO8859_%1", "iso 8859-%1", "ISO_8859-%1"}) {
            // For example, form "ISO8859_%1" with part 2 gives "ISO8859_2".
            const QByteArray text = QString::fromLatin1(form).arg(teil).toLatin1();
            QTest::newRow(text.constData()) << text << int(seite);
        }
    // The part number may also follow 8859 directly, with no separator.
    QTest::newRow("88591") << QByteArray("88591") << int(Codeseite::Windows1252);
    QTest::newRow("Latin-1") << QByteArray("latin-1") << int(Codeseite::Windows1252);
    // A number after 8859 counts only if it names a part that has a table. 12, 17 and a missing
    // part all fail.
    QTest::newRow("8859-12 does not exist") << QByteArray("ISO-8859-12") << Unbekannt;
    QTest::newRow("8859-17") << QByteArray("ISO-8859-17") << Unbekannt;
    QTest::newRow("8859 without a part") << QByteArray("ISO-8859") << Unbekannt;

    // A line end, surrounding blanks and a leading UTF-8 byte order mark do not stop a name from
    // matching.
    QTest::newRow("UTF-8 with line end") << QByteArray("UTF-8\r\n") << int(Codeseite::Utf8);
    QTest::newRow("utf8") << QByteArray(" utf8 ") << int(Codeseite::Utf8);
    QTest::newRow("UTF-8 behind a byte order mark")
        << QByteArray("\xEF\xBB\xBFUTF-8") << int(Codeseite::Utf8);
    QTest::newRow("1252") << QByteArray("1252") << int(Codeseite::Windows1252);
    QTest::newRow("ANSI 1252") << QByteArray("ANSI 1252") << int(Codeseite::Windows1252);
    QTest::newRow("ANSI 1250") << QByteArray("ANSI 1250") << int(Codeseite::Windows1250);
    QTest::newRow("CP1250") << QByteArray("CP1250") << int(Codeseite::Windows1250);
    QTest::newRow("windows-1257") << QByteArray("windows-1257") << int(Codeseite::Windows1257);
    QTest::newRow("850 with blanks") << QByteArray(" 850 \n") << int(Codeseite::Dos850);
    QTest::newRow("OEM 850") << QByteArray("OEM 850") << int(Codeseite::Dos850);
    QTest::newRow("IBM852") << QByteArray("IBM852") << int(Codeseite::Dos852);
    QTest::newRow("cp437") << QByteArray("cp437") << int(Codeseite::Dos437);
    QTest::newRow("OEM 866") << QByteArray("OEM 866") << int(Codeseite::Dos866);
    QTest::newRow("874") << QByteArray("874") << int(Codeseite::Windows874);
    QTest::newRow("65001") << QByteArray("65001") << int(Codeseite::Utf8);

    // Names of real encodings without a table here must return false rather than fall back to some
    // page.
    QTest::newRow("GB2312") << QByteArray("GB2312") << Unbekannt;
    QTest::newRow("UTF-16") << QByteArray("UTF-16") << Unbekannt;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << Unbekannt;
    // The whole trimmed text must be one name. A name followed by more words does not match.
    QTest::newRow("number inside a word") << QByteArray("UTF-8 or 1252") << Unbekannt;
    QTest::newRow("page without a table") << QByteArray("CP949") << Unbekannt;
    // An empty .cpg names nothing.
    QTest::newRow("empty") << QByteArray() << Unbekannt;
}

void tst_Codeseitenwahl::cpgNamen()
{
    QFETCH(QByteArray, text);
    QFETCH(int, seite);
    // Starts from a value no row expects, so a true return without a written page would fail the
    // second comparison.
    Codeseite gefunden = Codeseite::MacRoman;
    const bool bekannt = CodeseiteAusCpg(text, gefunden);
    // The return value alone says whether the name was known. The out value is checked only then.
    QCOMPARE(bekannt, seite != Unbekannt);
    if (bekannt)
        QCOMPARE(int(gefunden), seite);
}

// The parts of ISO 8859 read their own letters, not those of a part whose
// name begins the same way.
void tst_Codeseitenwahl::isoTeileLesen_data()
{
    QTest::addColumn<QByteArray>("cpg");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // 0xE0 reads ą in part 13 but à in part 1, as the last row shows. Matching "ISO-8859-1" as a
    // prefix of "ISO-8859-13" would therefore give "àè" and fail.
    QTest::newRow("ISO-8859-13, Baltic") << QByteArray("ISO-8859-13") << QByteArray("\xE0\xE8") << "ąč";
    QTest::newRow("ISO 8859-16, Romanian")
        << QByteArray("ISO 8859-16") << QByteArray("\xAA\xBA\xDE\xFE") << "ȘșȚț";
    QTest::newRow("8859-10, Nordic") << QByteArray("8859-10") << QByteArray("\xA1\xBF") << "Ąŋ";
    QTest::newRow("ISO8859_2") << QByteArray("ISO8859_2") << QByteArray("\xA3\xF3\x64\xBC") << "Łódź";
    QTest::newRow("ISO-8859-15, euro") << QByteArray("ISO-8859-15") << QByteArray("\xA4 5") << "€ 5";
    QTest::newRow("ISO-8859-5, Cyrillic") << QByteArray("ISO-8859-5") << QByteArray("\xBC\xDE\xE1") << "Мос";
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QByteArray("\xE0\xE8") << "àè";
}

void tst_Codeseitenwahl::isoTeileLesen()
{
    QFETCH(QByteArray, cpg);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Driver 0 and a single text that does not fill its field, so only the .cpg should decide.
    QCOMPARE(lesen({bytes}, cpg, 0, nullptr), text);
}

// Texts read as their writer meant them. Bytes of one table separated by '|'.
void tst_Codeseitenwahl::wahl_data()
{
    QTest::addColumn<QList<QByteArray>>("texte");
    QTest::addColumn<QByteArray>("cpg");
    QTest::addColumn<int>("treiber");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seite");

    using L = QList<QByteArray>;
    // An empty .cpg, so the driver and the texts decide.
    const QByteArray ohne;
    // Codeseite values are stored as int in the data columns and compared as int in wahl.
    const int w1252 = int(Codeseite::Windows1252);
    const int d850 = int(Codeseite::Dos850);
    const int w1250 = int(Codeseite::Windows1250);
    const int d852 = int(Codeseite::Dos852);
    const int utf8 = int(Codeseite::Utf8);

    // Where the bytes stand: punctuation at blanks, capitals and ends, letters inside words.
    QTest::newRow("„Zitat“") << L{"\x84Zitat\x93"} << ohne << 0 << "„Zitat“" << w1252;
    // 0x84, 0x93 and 0x96 stand at a word's start, its end or between blanks, where 1252 reads
    // punctuation. In the next group the same bytes sit inside words, where 850 reads ä and ö.
    QTest::newRow("„Zitat“ – Ende") << L{"\x84Zitat\x93 \x96 Ende"} << ohne << 0 << "„Zitat“ – Ende" << w1252;
    QTest::newRow("Ende …") << L{"Und dann \x85 Ende"} << ohne << 0 << "Und dann … Ende" << w1252;
    QTest::newRow("• Punkt, 5 – 7") << L{"\x95 Punkt", "5 \x96 7"} << ohne << 0 << "• Punkt|5 – 7" << w1252;
    QTest::newRow("‚Wort‘ and don’t")
        << L{"\x82Wort\x91", "don\x92t"} << ohne << 0 << "‚Wort‘|don’t" << w1252;
    // 0x84 between B and r reads ä in 850. In the first row 0x84 opened a word and became a 1252
    // quote.
    QTest::newRow("the same bytes inside words: 850")
        << L{"B\x84r", "R\x94hre", "M\x81ller"} << ohne << 0 << "Bär|Röhre|Müller" << d850;
    // 0x82 and 0x85 mean é and à in 850. In 1252 they would be a quote and an ellipsis, which are
    // implausible inside "Caf_" or "d_j_".
    QTest::newRow("French in 850") << L{"Caf\x82 \x85 Gen\x8Ave", "d\x82j\x85", "o\x97 est-il"} << ohne << 0
                                   << "Café à Genève|déjà|où est-il" << d850;
    // A letter where words end and a mark that ends words: the letter, as before.
    QTest::newRow("Café or Ende… alone: 850")
        << L{"Caf\x82", "Ende\x85"} << ohne << 0 << "Café|Endeà" << d850;
    // Split literals keep a hex escape from swallowing the following letters. "\x9Aber" would be a
    // single escape, since b and e are hex digits.
    QTest::newRow("German in 850, capitals at the start") << L{"\x9A"
                                                               "ber",
                                                               "\x99l",
                                                               "\x8E"
                                                               "rger",
                                                               "Gr\x94\xE1"
                                                               "e"}
                                                          << ohne << 0 << "Über|Öl|Ärger|Größe" << d850;
    QTest::newRow("German in 1252") << L{"K\xF6ln",
                                         "Stra\xDF"
                                         "e",
                                         "\xC4rger", "\x80 5"}
                                    << ohne << 0 << "Köln|Straße|Ärger|€ 5" << w1252;
    QTest::newRow("French in 1252") << L{"Gen\xE8ve", "d\xE9j\xE0", "\xE0 Paris"} << ohne << 0
                                    << "Genève|déjà|à Paris" << w1252;
    // A lone 0xE5 reads as a letter in both tables. A tie with no other evidence yields 850.
    QTest::newRow("tie: 850") << L{"\xE5"} << ohne << 0 << "Õ" << d850;
    // Í (850) and Ö (1252) read alike well; 0xD6 is none of 850's German
    // letters, so the tie goes to 1252.
    QTest::newRow("Österreich alone: tie, 1252") << L{"\xD6sterreich"} << ohne << 0 << "Österreich" << w1252;
    // 0xE1 inside a word is ß in 850 and á in 1252. This single text is enough for 850.
    QTest::newRow("850, ß alone (á in 1252)") << L{"Stra\xE1"
                                                   "e"}
                                              << ohne << 0 << "Straße" << d850;

    // Western letters that Central European code pages read as letters too:
    // no evidence for those, the tie order keeps 850 or 1252. A sign between
    // two letters speaks against its code page ("S°ren").
    // clang-format off
    QTest::newRow("Bjørn Müller, 1252") << L{"Bj\xF8rn M\xFCller"} << ohne << 0 << "Bjørn Müller" << w1252;
    // One ø among many German umlauts stays with 1252. The Central European pages would read these
    // bytes as letters too, but nothing speaks for them.
    QTest::newRow("Ole Rømer among German names, 1252")
        << L{"J\xFCrgen Schr\xF6" "der", "M\xFCller", "Wei\xDF", "G\xFCnther", "Kr\xE4mer", "Ole R\xF8mer"} << ohne << 0
        << "Jürgen Schröder|Müller|Weiß|Günther|Krämer|Ole Rømer" << w1252;
    QTest::newRow("Señor Ångström, 1252") << L{"Se\xF1or \xC5ngstr\xF6m"} << ohne << 0 << "Señor Ångström" << w1252;
    QTest::newRow("Smørrebrød, 1252") << L{"Sm\xF8rrebr\xF8" "d"} << ohne << 0 << "Smørrebrød" << w1252;
    QTest::newRow("Crème brûlée, 1252") << L{"Cr\xE8me br\xFBl\xE9" "e"} << ohne << 0 << "Crème brûlée" << w1252;
    QTest::newRow("Forlì Perù, 1252") << L{"Forl\xEC Per\xF9"} << ohne << 0 << "Forlì Perù" << w1252;
    QTest::newRow("São Paulo, Conceição, 1252")
        << L{"S\xE3o Paulo", "Concei\xE7\xE3o"} << ohne << 0 << "São Paulo|Conceição" << w1252;
    // A single ø between two letters still yields 1252. The existing note explains why: a sign
    // between two letters counts against the page that reads it as a sign.
    QTest::newRow("Søren alone, 1252") << L{"S\xF8ren"} << ohne << 0 << "Søren" << w1252;
    QTest::newRow("Ålborg alone, 1252") << L{"\xC5lborg"} << ohne << 0 << "Ålborg" << w1252;
    // 0x96 between two letters reads as a dash in 1252. That is accepted here even though the same
    // bytes are valid UTF-8 (see utf8Pruefen_data).
    QTest::newRow("Straß–Nord, 1252") << L{"Stra\xDF\x96Nord"} << ohne << 0 << "Straß–Nord" << w1252;
    // The same names encoded in 850 must yield 850, so the Western tie order does not simply
    // favour 1252.
    QTest::newRow("Bjørn Müller, 850") << L{"Bj\x9Brn M\x81ller"} << ohne << 0 << "Bjørn Müller" << d850;
    QTest::newRow("Señor Ångström, 850") << L{"Se\xA4or \x8Fngstr\x94m"} << ohne << 0 << "Señor Ångström" << d850;
    QTest::newRow("Smørrebrød, 850") << L{"Sm\x9Brrebr\x9B" "d"} << ohne << 0 << "Smørrebrød" << d850;
    QTest::newRow("Crème brûlée, 850") << L{"Cr\x8Ame br\x96l\x82" "e"} << ohne << 0 << "Crème brûlée" << d850;
    QTest::newRow("Forlì Perù, 850") << L{"Forl\x8D Per\x97"} << ohne << 0 << "Forlì Perù" << d850;
    QTest::newRow("São Paulo, Conceição, 850")
        << L{"S\xC6o Paulo", "Concei\x87\xC6o"} << ohne << 0 << "São Paulo|Conceição" << d850;
    QTest::newRow("Søren alone, 850") << L{"S\x9Bren"} << ohne << 0 << "Søren" << d850;
    QTest::newRow("Ålborg alone, 850") << L{"\x8Flborg"} << ohne << 0 << "Ålborg" << d850;
    QTest::newRow("Øre alone, 850") << L{"\x9Dre"} << ohne << 0 << "Øre" << d850;
    // clang-format on

    // Central European code pages where 850 and 1252 give symbols.
    QTest::newRow("Polish in 1250") << L{"Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3"
                                         "D\x8F"}
                                    << ohne << 0 << "Zażółć gęślą jaźń ŁÓDŹ" << w1250;
    // The same Polish sentence in 852 bytes. 1250 and 852 must be told apart by the bytes alone.
    QTest::newRow("Polish in 852") << L{"Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 \x9D\xE0"
                                        "D\x8D"}
                                   << ohne << 0 << "Zażółć gęślą jaźń ŁÓDŹ" << d852;
    QTest::newRow("Czech and Polish in 852")
        << L{"Dvo\xFD\xA0k \x97l\xA5sk"} << ohne << 0 << "Dvořák Śląsk" << d852;
    // clang-format off
    QTest::newRow("Czech, 1250") << L{"P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy"}
        << ohne << 0 << "Příliš žluťoučký kůň úpěl ďábelské ódy" << w1250;
    QTest::newRow("Slovak, 1250") << L{"\xBC\xFA" "bica \x8A\x9D" "astn\xE1 zo \x8Eiliny"} << ohne << 0
        << "Ľúbica Šťastná zo Žiliny" << w1250;
    // ő and ű are Hungarian's only letters beyond Western ones; 1252 reads õ
    // and û there, letters as well, but no Western word holds them so.
    QTest::newRow("Hungarian, 1250") << L{"\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p"} << ohne << 0
        << "Árvíztűrő tükörfúrógép" << w1250;
    // Only the 0xFB and 0xF5 bytes separate this from a 1252 reading. 1250 wins because no Western
    // word uses û and õ in these places.
    QTest::newRow("Nagyívű Főbérlő, 1250") << L{"Nagy\xEDv\xFB F\xF5" "b\xE9rl\xF5"} << ohne << 0
        << "Nagyívű Főbérlő" << w1250;
    // Central European letters that Western code pages read as letters too.
    QTest::newRow("Dvořák alone, 1250") << L{"Dvo\xF8\xE1k"} << ohne << 0 << "Dvořák" << w1250;
    // Short Czech words where 1252 would also read letters (è, ý, ò). 1250 still wins.
    QTest::newRow("Černý, Plzeň, 1250") << L{"\xC8" "ern\xFD", "Plze\xF2"} << ohne << 0 << "Černý|Plzeň" << w1250;
    QTest::newRow("Razmočiti alone, 1250") << L{"Razmo\xE8iti"} << ohne << 0 << "Razmočiti" << w1250;
    QTest::newRow("German names and one Czech, 1250")
        << L{"J\xFCrgen Schr\xF6" "der", "M\xFCller", "Wei\xDF", "G\xFCnther", "Anton\xEDn Dvo\xF8\xE1k"} << ohne << 0
        << "Jürgen Schröder|Müller|Weiß|Günther|Antonín Dvořák" << w1250;
    // Short Western tables: the letters of the language decide.
    QTest::newRow("SÃO PAULO, 850") << L{"S\xC7O PAULO"} << ohne << 0 << "SÃO PAULO" << d850;
    // In a capitalised word a byte reading a capital in 850 decides, even with few high bytes.
    QTest::newRow("CRÈME, 850") << L{"CR\xD4ME"} << ohne << 0 << "CRÈME" << d850;
    QTest::newRow("Málaga, Cádiz, 1252") << L{"M\xE1laga", "C\xE1" "diz"} << ohne << 0 << "Málaga|Cádiz" << w1252;
    QTest::newRow("Nord–Süd, 1252") << L{"Nord\x96S\xFC" "d"} << ohne << 0 << "Nord–Süd" << w1252;
    // German soil tables: a unit sign beside a number or a short unit symbol
    // is a sign, never a letter.
    QTest::newRow("Abfluss m³/s, g/cm³, 1252") << L{"Abfluss m\xB3/s", "g/cm\xB3"} << ohne << 0 << "Abfluss m³/s|g/cm³" << w1252;
    // µ before a unit letter is a sign in 1252, and ä inside the other word is a 1252 letter.
    QTest::newRow("Leitfähigkeit µS/cm, 1252") << L{"Leitf\xE4higkeit", "\xB5S/cm"} << ohne << 0 << "Leitfähigkeit|µS/cm" << w1252;
    QTest::newRow("Länge × Breite, 1252") << L{"L\xE4nge \xD7 Breite"} << ohne << 0 << "Länge × Breite" << w1252;
    QTest::newRow("Fläche m², 850") << L{"Fl\x84" "che m\xFD"} << ohne << 0 << "Fläche m²" << d850;
    QTest::newRow("Schluff µm, 850") << L{"Schluff \xE6m"} << ohne << 0 << "Schluff µm" << d850;
    QTest::newRow("Temperatur °C, 5 €, ± 0,5, 850") << L{"Temperatur \xF8" "C", "5 \xD5", "\xF1 0,5"} << ohne << 0
        << "Temperatur °C|5 €|± 0,5" << d850;
    QTest::newRow("Bodenabtrag t/(ha·a), § 8, 1252") << L{"Bodenabtrag t/(ha\xB7" "a)", "\xA7 8"} << ohne << 0
        << "Bodenabtrag t/(ha·a)|§ 8" << w1252;
    QTest::newRow("Czech, 852") << L{"P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0" "belsk\x82 \xA2" "dy"}
        << ohne << 0 << "Příliš žluťoučký kůň úpěl ďábelské ódy" << d852;
    QTest::newRow("Slovak, 852") << L{"\x95\xA3" "bica \xE6\x9C" "astn\xA0 zo \xA6iliny"} << ohne << 0
        << "Ľúbica Šťastná zo Žiliny" << d852;
    QTest::newRow("Hungarian, 852") << L{"\xB5rv\xA1zt\xFBr\x8B t\x81k\x94rf\xA3r\xA2g\x82p"} << ohne << 0
        << "Árvíztűrő tükörfúrógép" << d852;
    // clang-format on
    // One byte undefined in Windows-1252 among German rows: evidence, no veto.
    QTest::newRow("German rows and one ť in 1250") << L{"K\xE4se \xD6l",
                                                        "\xDC"
                                                        "ber Stra\xDF"
                                                        "e",
                                                        "Ba\x9D"
                                                        "a"}
                                                   << ohne << 0 << "Käse Öl|Über Straße|Baťa" << w1250;
    // 0x81 is undefined in 1252 but does not veto it among German rows. It decodes to the C1
    // control U+0081.
    QTest::newRow("German rows and one undefined byte in 1252")
        << L{"K\xF6ln",
             "Stra\xDF"
             "e",
             "Z\xFCrich", "x\x81y"}
        << ohne << 0 << "Köln|Straße|Zürich|x\u0081y" << w1252;

    // UTF-8 over every Windows language driver, not over a .cpg or an OEM driver.
    for (const int treiber : {0x00, 0x03, 0x57, 0xC8, 0xC9})
        QTest::newRow(qPrintable(QString("UTF-8, driver 0x%1").arg(treiber, 2, 16, QChar('0'))))
            << L{"K\xC3\xB6ln Stra\xC3\x9F"
                 "e"}
            << ohne << treiber << "Köln Straße" << utf8;
    // "\xC3" fills its field and is cut. The second text holds a complete sequence, so the file is
    // read as UTF-8 and the cut tail is dropped.
    QTest::newRow("UTF-8 cut by the field's end") << L{"ab\xC3|", "\xC3\xBC"} << ohne << 0 << "ab|ü" << utf8;
    // Unlike the row above, no text holds a complete sequence. A lead byte at a full field's end
    // therefore does not make the file UTF-8.
    QTest::newRow("a full field ending in a lead byte is no UTF-8")
        << L{"Caf\xE9|", "Bar"} << ohne << 0 << "Café|Bar" << w1252;
    // An OEM driver is not overridden by valid UTF-8. C3 B6 is decoded in 850 as two box and
    // letter characters.
    QTest::newRow("UTF-8, driver 0x02 names 850") << L{"K\xC3\xB6ln"} << ohne << 0x02 << "K├Âln" << d850;
    // The driver's page keeps the choice even though it leaves bytes undefined, because these
    // texts use none of them.
    QTest::newRow("UTF-8, driver 0x6B names 857, which has undefined bytes")
        << L{"K\xC3\xB6ln"} << ohne << 0x6B << "K├Âln" << int(Codeseite::Dos857);
    // A .cpg naming a single-byte page wins over texts that are valid UTF-8.
    QTest::newRow(".cpg 1252 over UTF-8") << L{"K\xC3\xB6ln"} << QByteArray("1252") << 0 << "KÃ¶ln" << w1252;
    // A .cpg naming UTF-8 wins over the Windows driver 0x57.
    QTest::newRow(".cpg UTF-8 over 0x57")
        << L{"K\xC3\xB6ln"} << QByteArray("UTF-8") << 0x57 << "Köln" << utf8;
    // A page named by the .cpg holds even for a byte it leaves undefined. That byte decodes to
    // U+FFFD.
    QTest::newRow(".cpg 8859-7: a byte it leaves undefined is no letter")
        << L{"a\xD2"
             "b"}
        << QByteArray("ISO-8859-7") << 0 << "a\uFFFDb" << int(Codeseite::Iso8859_7);
    // An unknown .cpg name behaves like no .cpg, so the texts pick 850.
    QTest::newRow(".cpg 8859-12: the texts decide")
        << L{"M\x81ller"} << QByteArray("8859-12") << 0 << "Müller" << d850;

    // Language drivers.
    QTest::newRow("0x57, Windows-1252") << L{"Z\xFCrich"} << ohne << 0x57 << "Zürich" << w1252;
    // A driver naming 850 wins even where 1252 would give the more natural "Zürich".
    QTest::newRow("0x02 names 850 and wins") << L{"Z\xFCrich"} << ohne << 0x02 << "Z³rich" << d850;
    QTest::newRow("0xC8, Windows-1250") << L{"\xA3\xF3"
                                             "d\x9F"}
                                        << ohne << 0xC8 << "Łódź" << w1250;
    // This driver's page leaves one of the bytes undefined, so the driver does not decide. The
    // texts choose 850, where 0xF5 reads §.
    QTest::newRow("0x03 with a byte undefined there: the texts decide")
        << L{" \x8E\x94\x81!\xF5$%&"} << ohne << 0x03 << " Äöü!§$%&" << d850;
    // With neither .cpg nor driver and no high bytes at all, the result is 850.
    QTest::newRow("ASCII only") << L{"abc"} << ohne << 0 << "abc" << d850;
}

void tst_Codeseitenwahl::wahl()
{
    QFETCH(QList<QByteArray>, texte);
    QFETCH(QByteArray, cpg);
    QFETCH(int, treiber);
    QFETCH(QString, text);
    QFETCH(int, seite);
    Codeseite gewaehlt = Codeseite::MacRoman;
    QCOMPARE(lesen(texte, cpg, static_cast<unsigned char>(treiber), &gewaehlt), text);
    QCOMPARE(int(gewaehlt), seite);
}

// One test for every reader: valid sequences of plausible characters, a few
// places read as Windows-1252 at most.
void tst_Codeseitenwahl::utf8Pruefen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lesart");
    // Positions are byte offsets into the row's bytes.
    QTest::addColumn<int>("erstesUngueltiges"); // -1: none
    QTest::addColumn<int>("ersteAnsiStelle");   // -1: none
    // Counts the trailing bytes of a sequence started but not finished at the text's end, from 0
    // up to 3.
    QTest::addColumn<int>("angefangen");        // bytes of a sequence cut at the end
    // The three Utf8Lesart values compared against the checker's reading.
    const int keine = int(Utf8Lesart::Keine);
    const int gueltig = int(Utf8Lesart::Gueltig);
    const int ersetzt = int(Utf8Lesart::Ersetzt);
    // ASCII alone is no evidence for UTF-8, so the reading is Keine.
    QTest::newRow("ASCII") << QByteArray("abc") << keine << -1 << -1 << 0;
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80") << gueltig << -1 << -1 << 0;
    // Overlong forms, surrogates and code points above U+10FFFF are invalid at their lead byte,
    // offset 0.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << keine << 0 << 0 << 0;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << keine << 0 << 0 << 0;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << keine << 0 << 0 << 0;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << keine << 0 << 0 << 0;
    // A stray continuation byte is invalid at its own offset and is also the first place read as
    // 1252.
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << keine << 1 << 1 << 0;
    QTest::newRow("Windows-1252") << QByteArray("K\xF6ln") << keine << 1 << 1 << 0;
    // For a cut tail, both positions point at the lead byte. For example, in "ab\xC3" both are 2
    // and one byte is unfinished.
    QTest::newRow("cut after one of two") << QByteArray("ab\xC3") << keine << 2 << 2 << 1;
    QTest::newRow("cut after two of three") << QByteArray("a\xE2\x82") << keine << 1 << 1 << 2;
    QTest::newRow("cut after three of four") << QByteArray("\xF0\x9F\x98") << keine << 0 << 0 << 3;
    // Valid sequences that an 8-bit text gives by chance: alone amid letters
    // of another script, or C1 controls.
    QTest::newRow("Straß–Nord in 1252: N'Ko") << QByteArray("Stra\xDF\x96Nord") << keine << -1 << 4 << 0;
    QTest::newRow("ß€ in 1252: C1 control") << QByteArray("\xC2\x80") << keine << -1 << 0 << 0;
    QTest::newRow("ä€€ in 1252: CJK") << QByteArray("ab \xE4\x80\x80") << keine << -1 << 3 << 0;
    QTest::newRow("private use") << QByteArray("Wert \xEE\x80\x80") << keine << -1 << 5 << 0;
    // Those scripts with a letter of their own beside or near.
    QTest::newRow("Hebrew") << QByteArray("ID \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D") << gueltig << -1 << -1 << 0;
    QTest::newRow("Chinese") << QByteArray("\xE5\x8C\x97\xE4\xBA\xAC") << gueltig << -1 << -1 << 0;
    QTest::newRow("Arabic: a lone و between Arabic words")
        << QByteArray("\xD8\xB9\xD9\x84\xD9\x8A \xD9\x88 \xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9") << gueltig << -1
        << -1 << 0;
    QTest::newRow("Japanese: kanji between kana")
        << QByteArray("\xE3\x81\x82\xE6\x97\xA5\xE3\x81\xAE") << gueltig << -1 << -1 << 0;
    QTest::newRow("a Hebrew name among Latin letters")
        << QByteArray("M\xC3\xBCller, \xD7\xA9\xD7\xA8\xD7\x94 Levi") << gueltig << -1 << -1 << 0;
    // The lone Hebrew letter is read as 1252 while the rest stays UTF-8, giving Ersetzt. Counting
    // bytes, M=0, ü=1–2, "ller "=3–7, G=8, r=9, ö=10–11, ß=12–13, e=14, blank=15, x=16, so the
    // letter starts at 17.
    QTest::newRow("one Hebrew letter between Latin letters, among UTF-8")
        << QByteArray("M\xC3\xBCller Gr\xC3\xB6\xC3\x9F"
                      "e x\xD7\xA9y")
        << ersetzt << -1 << 17 << 0;
    // A few places among valid sequences: at most one Windows-1252 character in four high bytes.
    // clang-format off
    QTest::newRow("one invalid byte among three sequences")
        << QByteArray("Gr\xC3\xB6\xC3\x9F" "e B\xC3\xBChne x\xFF") << ersetzt << 16 << 16 << 0;
    // clang-format on
    QTest::newRow("one invalid byte beside one sequence")
        << QByteArray("Ma\xC3\x9F x\xFF") << keine << 6 << 6 << 0;
    // A C1 control gives one character, its two bytes count among the high bytes.
    QTest::newRow("a C1 control beside two sequences") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                                                     "e 5 \xC2\x96 7")
                                                       << ersetzt << -1 << 10 << 0;
    // The two bytes of a lone N'Ko letter give two characters: too many beside one pair.
    QTest::newRow("Straß–Nord and a pair that is valid UTF-8") << QByteArray("Stra\xDF\x96Nord \xC4\xB1"
                                                                             "5 m")
                                                               << keine << -1 << 4 << 0;
}

void tst_Codeseitenwahl::utf8Pruefen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lesart);
    QFETCH(int, erstesUngueltiges);
    QFETCH(int, ersteAnsiStelle);
    QFETCH(int, angefangen);
    // The length is passed explicitly, so the view covers every byte of the row.
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    Utf8Befund befund;
    // The checker sees the whole text in one call before its reading is queried.
    befund.pruefen(text);
    // An example of the ratio rule: "Ma\xC3\x9F x\xFF" has three high bytes and one 1252
    // character, so it stays Keine. The row with three sequences has seven high bytes and one 1252
    // character, so it becomes Ersetzt.
    QCOMPARE(int(befund.lesart()), lesart);
    // Maps npos to -1 so the free functions can be compared with the int columns.
    const auto position = [](size_t p) { return p == std::string_view::npos ? -1 : int(p); };
    QCOMPARE(position(ErstesUngueltigesUtf8(text)), erstesUngueltiges);
    QCOMPARE(position(ErsteAnsiStelle(text)), ersteAnsiStelle);
    std::string aus;
    size_t erste = 0;
    // The replacing converter must report the same first 1252 place as ErsteAnsiStelle.
    Utf8MitAnsiErsatz(text, aus, &erste);
    QCOMPARE(position(erste), ersteAnsiStelle);
    // Whatever the input, the converted string must be valid UTF-8.
    QCOMPARE(ErstesUngueltigesUtf8(aus), std::string_view::npos);
    QCOMPARE(Utf8Angefangen(bytes), qsizetype(angefangen));
    // Removing the unfinished tail must leave valid UTF-8. For example, "a\xE2\x82" minus its two
    // tail bytes leaves "a".
    if (angefangen > 0)
        QCOMPARE(ErstesUngueltigesUtf8(text.substr(0, text.size() - size_t(angefangen))),
                 std::string_view::npos);
}

// A .cpg or a language driver that defines every byte decides without a pass over the texts.
void tst_Codeseitenwahl::nurWennNoetigGezaehlt()
{
    // Counts how often the selector asks for the texts to be counted.
    int gezaehlt = 0;
    const auto zaehlen = [&](TextStatistik &) { ++gezaehlt; };
    // A .cpg naming UTF-8 decides before the driver 0x57 is considered.
    QCOMPARE(DBaseCodeseiteWaehlen("UTF-8", 0x57, zaehlen), Codeseite::Utf8);
    // OEM drivers that define every byte decide alone, without a pass over the texts.
    QCOMPARE(DBaseCodeseiteWaehlen(QByteArray(), 0x02, zaehlen), Codeseite::Dos850);
    QCOMPARE(DBaseCodeseiteWaehlen(QByteArray(), 0x26, zaehlen), Codeseite::Dos866);
    // None of the three calls above may have used the callback.
    QCOMPARE(gezaehlt, 0);
    // 0x57 names 1252, yet the texts are still counted once, because UTF-8 content can override a
    // Windows driver, as in the wahl rows.
    QCOMPARE(DBaseCodeseiteWaehlen(QByteArray(), 0x57, zaehlen), Codeseite::Windows1252);
    // Exactly one pass: the callback is called once per selection that needs it.
    QCOMPARE(gezaehlt, 1);
}


// Texts that recur are counted from memory; the statistic must come out as
// if each had been looked at anew. The reference counts every text with a
// fresh memory (a copy of a statistic starts without one).
void tst_Codeseitenwahl::wiederkehrendeTexte()
{
    // A fixed seed makes all 6000 texts identical on every run, so a failure can be repeated.
    std::mt19937 zufall(19708);
    // The parts mix 850, 1252, Central European and UTF-8 bytes, cut sequences, ASCII and a lone
    // dash byte. Their combinations recur often.
    const QList<QByteArray> teile = {
        "M\x81hle", "Stra\xE1" "e", "\x94lraps", "Dvo\xF8\xE1k", "m\xB2", "5 \xB0" "C", "M\xC3\xBCller",
        "Gr\xC3\xB6\xC3\x9F" "e", "\xC3", "\xE2\x82", "Acker", "12", " ", "\x96", "Pl\xA9e\xF2"};
    // Many distinct words too, so that the word list fills up on the way.
    QList<QByteArray> texte;
    // 6000 texts are generated, each from 1 to 3 parts.
    for (int i = 0; i < 6000; ++i) {
        QByteArray text;
        // zufall() % 3 gives 0 to 2, so each text has 1 to 3 parts joined by blanks.
        const int anzahl = 1 + int(zufall() % 3);
        for (int k = 0; k < anzahl; ++k)
            text += teile[qsizetype(zufall() % teile.size())] + (k + 1 < anzahl ? " " : "");
        // About one text in four gets a 0xE4 word numbered by i % 2500. That gives up to 2500
        // distinct words, and for i beyond 2500 the same words come back.
        if (zufall() % 4 == 0)
            text += "\xE4" + QByteArray::number(i % 2500);
        texte << text;
    }
    // The first pass has no full fields. The second marks every third text as full, which changes
    // how a cut tail at the end is counted.
    for (const bool voll : {false, true}) {
        // gemerkt keeps its memory of seen texts through all 6000 calls.
        TextStatistik gemerkt;
        // neu is the reference, counted without any memory.
        TextStatistik neu;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const bool feldVoll = voll && i % 3 == 0;
            gemerkt.zaehlen(texte[i], feldVoll);
            // Replacing neu with a copy before each text drops the memory but keeps the counts so
            // far. Each text is therefore counted anew.
            neu = TextStatistik(neu);
            neu.zaehlen(texte[i], feldVoll);
        }
        // Every observable part of the statistic must agree: the UTF-8 reading, the 1252 count,
        // the number of texts and the presence of each high byte.
        QCOMPARE(gemerkt.utf8Befund().lesart(), neu.utf8Befund().lesart());
        QCOMPARE(gemerkt.utf8Befund().ansiZeichen(), neu.utf8Befund().ansiZeichen());
        QCOMPARE(gemerkt.anzahl(), neu.anzahl());
        for (int b = 0x80; b < 0x100; ++b)
            QCOMPARE(gemerkt.enthaelt(static_cast<unsigned char>(b)), neu.enthaelt(static_cast<unsigned char>(b)));
        // Scores and undefined-byte flags are compared for the four pages the mixed parts favour.
        for (const Codeseite seite :
             {Codeseite::Dos850, Codeseite::Windows1252, Codeseite::Windows1250, Codeseite::Dos852}) {
            QCOMPARE(gemerkt.punkte(seite), neu.punkte(seite));
            QCOMPARE(gemerkt.hatUndefinierte(seite), neu.hatUndefinierte(seite));
        }
        // The final choice made from both statistics must also agree.
        QCOMPARE(CodeseiteDerTexte(gemerkt), CodeseiteDerTexte(neu));
    }
}

// The included moc output supplies the meta-object code that Q_OBJECT and the slots need, because
// the class is declared in this .cpp file.
KRUMEX_TEST_MAIN(tst_Codeseitenwahl)
#include "tst_Codeseitenwahl.moc"
