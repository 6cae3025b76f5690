/*
 * Tests the sheet logic that needs no window. It covers sorting cell texts into kinds (0 empty, 1
 * integer, 2 decimal, 3 text), removing thousands points, cell addresses and column names, and
 * display texts at a given number of decimals and character limit. It also covers text placement
 * in a cell, printed sizes, page breaks across and down, and the BlattZellen cell store. The
 * faster display paths, ZellAnzeigeUtf8 and ZellAnzeiger, are checked against ZellAnzeigeText on
 * fixed and seeded random texts for both decimal separators. Several tests change the global
 * decimal separator, so cleanup restores the German format after each one.
 */
#include "platform/Format.h"
#include "sheet/BlattLogik.h"
#include "sheet/BlattZellen.h"
#include "support/TestMain.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

// Cell kinds, address texts, display texts and page breaks, without a window.
class tst_BlattLogik : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a separator set to '.' does not leak into the next test.
    void cleanup() { FormatDeutsch(); }

    void zellTyp_data();
    void zellTyp();
    void ohneTausenderPunkt_data();
    void ohneTausenderPunkt();
    void adresse_data();
    void adresse();
    void anzeige_data();
    void anzeige();
    void anzeigeMitDezimalpunkt();
    void anzeigeAnfang_data();
    void anzeigeAnfang();
    void schnelleAnzeigeWieAusfuehrliche();
    void anzeigerWieAusfuehrlicheAnzeige();
    void textLage_data();
    void textLage();
    void gedruckteGroesse_data();
    void gedruckteGroesse();
    void seitenQuer_data();
    void seitenQuer();
    void seitenHoch_data();
    void seitenHoch();
    void keineSeitenOhneInhalt();
    void speicherNurFuerBelegteZellen();
    void zeilenUndSpaltenEntfernen();
    void texteAlsUtf8_data();
    void texteAlsUtf8();
};

void tst_BlattLogik::zellTyp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    // The display text is the one shown at 2 decimals with a decimal comma.
    QTest::addColumn<QString>("anzeige"); // at 2 decimals, decimal comma

    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("blanks only") << "   " << 0 << "";
    QTest::newRow("tab and newline only") << "\t\r\n" << 0 << "";
    QTest::newRow("integer") << "42" << 1 << "42";
    QTest::newRow("integer with blanks") << " 42 " << 1 << "42";
    QTest::newRow("minus seven") << "-7" << 1 << "-7";
    QTest::newRow("plus seven") << "+7" << 1 << "7";
    QTest::newRow("smallest 32-bit") << "-2147483648" << 1 << "-2147483648";
    // One beyond the 32-bit range is no longer an integer; it is a decimal, shown with two places.
    QTest::newRow("beyond 32 bits is decimal") << "2147483648" << 2 << "2147483648,00";
    // A point followed by exactly three digits is read as a thousands point, so "0.125" is the
    // integer 125, while "1.5" and "1.23" are decimals.
    QTest::newRow("0.125: point taken as thousands") << "0.125" << 1 << "125";
    QTest::newRow("0,125 is a decimal") << "0,125" << 2 << "0,13";
    QTest::newRow("1.234,5 with thousands point") << "1.234,5" << 2 << "1234,50";
    QTest::newRow("12.345.678") << "12.345.678" << 1 << "12345678";
    QTest::newRow("1.5 decimal point") << "1.5" << 2 << "1,50";
    QTest::newRow("1.23 decimal point") << "1.23" << 2 << "1,23";
    QTest::newRow("exponent") << "1e3" << 2 << "1000,00";
    QTest::newRow("exponent upper case with sign") << "2,5E-1" << 2 << "0,25";
    QTest::newRow("exponent without digits") << "1e" << 3 << "1e";
    QTest::newRow("overflow is no number") << "1e99999" << 3 << "1e99999";
    QTest::newRow("blank inside") << "1 234" << 3 << "1 234";
    QTest::newRow("letter after digits") << "12a" << 3 << "12a";
    QTest::newRow("hex") << "$10" << 3 << "$10";
    QTest::newRow("two commas") << "1,2,3" << 3 << "1,2,3";
    QTest::newRow("comma and point") << "1,5.3" << 3 << "1,5.3";
    QTest::newRow("date") << " 15.03.2001 " << 3 << "15.03.2001";
    QTest::newRow("thousands points and a comma") << "1.234.567,5" << 2 << "1234567,50";
    QTest::newRow("sign only") << "-" << 3 << "-";
    QTest::newRow("point only") << "." << 3 << ".";
    QTest::newRow("leading comma") << ",5" << 2 << "0,50";
    QTest::newRow("trailing comma") << "5," << 2 << "5,00";
    QTest::newRow("umlauts") << QString::fromUtf8("  Bodenabträge ") << 3 << QString::fromUtf8("Bodenabträge");
    // A non-breaking space is not trimmed, so the text stays a text.
    QTest::newRow("digits with non-breaking space") << QString::fromUtf8("12\u00a0") << 3 << QString::fromUtf8("12\u00a0");
}

void tst_BlattLogik::zellTyp()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(QString, anzeige);
    // Kind and display must match for the QString overloads and for the raw UTF-8 string_view
    // overloads.
    QCOMPARE(ZellTyp(text), art);
    const QByteArray utf8 = text.toUtf8();
    const std::string_view roh(utf8.constData(), size_t(utf8.size()));
    QCOMPARE(ZellTyp(roh), art);
    QCOMPARE(ZellAnzeigeText(text, 2), anzeige);
    QCOMPARE(ZellAnzeigeText(roh, 2), anzeige);
}

void tst_BlattLogik::ohneTausenderPunkt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");
    // With a comma present, the points before it are dropped ("12.3,4" gives "123,4"). Without a
    // comma, a point goes only before a group of three digits: "1.23" stays and "0.125" becomes
    // "0125". Texts with other characters or inner blanks come back untouched and untrimmed.
    QTest::newRow("one group") << "1.234" << "1234";
    QTest::newRow("two groups") << "12.345.678" << "12345678";
    QTest::newRow("comma at position 6") << "1.234,56" << "1234,56";
    QTest::newRow("comma at position 5") << "12.3,4" << "123,4";
    QTest::newRow("comma early, no group") << "12,5" << "12,5";
    QTest::newRow("short decimal point") << "1.5" << "1.5";
    QTest::newRow("two decimals after point") << "1.23" << "1.23";
    QTest::newRow("three after point") << "0.125" << "0125";
    QTest::newRow("trimmed when clean") << "  1.234 " << "1234";
    QTest::newRow("trimmed even without points") << " 12,5 " << "12,5";
    QTest::newRow("other characters: untouched") << " 1.234 a " << " 1.234 a ";
    QTest::newRow("blank inside: untouched") << "1 234" << "1 234";
    QTest::newRow("comma then group of three") << "1,234.5" << "1,234.5";
}

void tst_BlattLogik::ohneTausenderPunkt()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    QCOMPARE(OhneTausenderPunkt(text), ergebnis);
}

void tst_BlattLogik::adresse_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("adresse");
    // The column letters are right-aligned in four characters and followed by the row. Columns go
    // Z (26), AA (27), AZ (52), BA (53), up to IV (256).
    QTest::newRow("A1") << 1 << 1 << "   A1";
    QTest::newRow("C7") << 3 << 7 << "   C7";
    QTest::newRow("Z, last single letter") << 26 << 3 << "   Z3";
    QTest::newRow("AA, first two letters") << 27 << 1 << "  AA1";
    QTest::newRow("AB12") << 28 << 12 << "  AB12";
    QTest::newRow("AZ") << 52 << 1 << "  AZ1";
    QTest::newRow("BA") << 53 << 1 << "  BA1";
    QTest::newRow("IV, last column and row") << 256 << 16384 << "  IV16384";
}

void tst_BlattLogik::adresse()
{
    QFETCH(int, spalte);
    QFETCH(int, zeile);
    QFETCH(QString, adresse);
    QCOMPARE(ZellAdresse(spalte, zeile), adresse);
    // The column name must equal the address with its blanks and digits removed.
    QCOMPARE(SpaltenName(spalte), adresse.trimmed().remove(QRegularExpression("[0-9]")));
}

void tst_BlattLogik::anzeige_data()
{
    QTest::addColumn<QString>("text");
    // -1 selects the general format, which drops trailing zeros.
    QTest::addColumn<int>("genauigkeit");
    QTest::addColumn<QString>("anzeige");
    QTest::newRow("0 decimals") << "1234,5678" << 0 << "1235";
    QTest::newRow("1 decimal") << "1234,5678" << 1 << "1234,6";
    QTest::newRow("2 decimals") << "1234,5678" << 2 << "1234,57";
    QTest::newRow("4 decimals") << "1234,5678" << 4 << "1234,5678";
    QTest::newRow("general format") << "1234,5678" << -1 << "1234,5678";
    QTest::newRow("general drops trailing zeros") << "2,50" << -1 << "2,5";
    QTest::newRow("half away from zero") << "0,125" << 2 << "0,13";
    QTest::newRow("negative half away from zero") << "-0,125" << 2 << "-0,13";
    // Rounding follows the decimal digits as written, half away from zero, so 2,675 gives 2,68 and
    // 9,995 carries into 10,00.
    QTest::newRow("2,675 rounds up as written") << "2,675" << 2 << "2,68";
    QTest::newRow("carry into a new digit") << "9,995" << 2 << "10,00";
    QTest::newRow("rounded to zero loses the sign") << "-0,001" << 2 << "0,00";
    QTest::newRow("small value, 0 decimals") << "0,4" << 0 << "0";
    // Only 15 significant digits are kept and the rest become zeros: 123456789012,34567 at 4
    // places gives 123456789012,3460.
    QTest::newRow("15 significant digits, then zeros") << "123456789012,34567" << 4 << "123456789012,3460";
    QTest::newRow("integer ignores decimals") << "0125" << 4 << "125";
    QTest::newRow("integer in general format") << "-7" << -1 << "-7";
    QTest::newRow("text is trimmed whatever the decimals") << " Haus " << 4 << "Haus";
    // A value too large for a fixed number of places is shown in the general format instead.
    QTest::newRow("huge value falls back to general") << "1e20" << 2 << "1e+20";
    // Texts that show as they stand, and their neighbours that do not.
    QTest::newRow("as written") << "-4123,45" << 2 << "-4123,45";
    QTest::newRow("as written, below 1") << "-0,05" << 2 << "-0,05";
    QTest::newRow("zero as written") << "0,00" << 2 << "0,00";
    QTest::newRow("minus zero loses the sign") << "-0,00" << 2 << "0,00";
    QTest::newRow("plus sign dropped") << "+12,50" << 2 << "12,50";
    QTest::newRow("leading zero dropped") << "012,50" << 2 << "12,50";
    QTest::newRow("two zeros before the comma") << "00,50" << 2 << "0,50";
    QTest::newRow("15 digits as written") << "1234567890123,45" << 2 << "1234567890123,45";
    QTest::newRow("16 digits rounded") << "12345678901234,56" << 2 << "12345678901234,60";
    QTest::newRow("more decimals than shown") << "1,255" << 2 << "1,26";
    QTest::newRow("integer minus zero") << "-0" << 2 << "0";
    QTest::newRow("integer with leading zero") << "-007" << 2 << "-7";
}

void tst_BlattLogik::anzeige()
{
    QFETCH(QString, text);
    QFETCH(int, genauigkeit);
    QFETCH(QString, anzeige);
    QCOMPARE(ZellAnzeigeText(text, genauigkeit), anzeige);
    std::string utf8;
    int art = -1;
    // The UTF-8 path must give the same text, and a kind equal to ZellTyp.
    ZellAnzeigeUtf8(text.toStdString(), genauigkeit, utf8, art);
    QCOMPARE(QString::fromStdString(utf8), anzeige);
    QCOMPARE(art, ZellTyp(text));
}

void tst_BlattLogik::schnelleAnzeigeWieAusfuehrliche()
{
    // The quick display of plain numbers gives what the full conversion
    // gives, for random texts of digits, signs, commas, points and blanks.
    std::mt19937 zufall(2675);
    const char zeichen[] = "0000111223456789999,,,.-+ eX";
    std::string anzeige;
    for (const QChar trenner : {QChar(','), QChar('.')}) {
        // Changes the separator for every later call in this test; cleanup puts it back.
        FormatSettings().DecimalSeparator = trenner;
        for (int i = 0; i < 200000; ++i) {
            std::string text;
            // 200000 texts of 1 to 22 characters for each separator, each shown at -1, 0, 2 and 4
            // decimals.
            for (int n = 1 + int(zufall() % 22); n > 0; --n)
                text.push_back(zeichen[zufall() % (sizeof zeichen - 1)]);
            for (const int genauigkeit : {-1, 0, 2, 4}) {
                int art = -1;
                ZellAnzeigeUtf8(text, genauigkeit, anzeige, art);
                int artLang = -1;
                const QString lang = ZellAnzeigeText(text, genauigkeit, &artLang);
                if (QString::fromStdString(anzeige) != lang || art != artLang)
                    QFAIL(qPrintable(QString("'%1' with %2: quick '%3' (%4), full '%5' (%6)")
                                         .arg(QString::fromStdString(text))
                                         .arg(genauigkeit)
                                         .arg(QString::fromStdString(anzeige))
                                         .arg(art)
                                         .arg(lang)
                                         .arg(artLang)));
            }
        }
    }
}

namespace {

// Texts that are numbers, or look nearly like them: signs, zeros, thousands
// points, dates, decimal points and commas in every order, exponents, blanks
// and control bytes at the ends and inside, letters, over-long digit runs;
// a fixed list, every date shape, and random joins of number-like pieces.
std::vector<std::string> zahlaehnlicheTexte()
{
    // "\x01" "7" and "1\xC2\xA0" "234" are split into two literals because a hex escape would
    // otherwise swallow the digits that follow it.
    std::vector<std::string> texte = {
        "15.03.2001",
        "1.3.2001",
        "01.01.1990",
        "31.12.24",
        "15.03.2001 ",
        "\t15.03.2001",
        "15.03.2001,5",
        "1.234.567",
        "1.234",
        "1.23",
        "1.2345",
        "0.125",
        "123.456",
        "12.345.678,9",
        "1.234,5",
        "1.234.567,89",
        "12.34,5",
        "1.2.3",
        "1..2",
        "...",
        ".",
        "..",
        ",",
        ",,",
        "1,2,3",
        "1.2,3",
        "12,3.4",
        "1,234.5",
        "-0,00",
        "-0,0",
        "-0,",
        "0,",
        "-0",
        "+0",
        "0",
        "00",
        "-00",
        "+5",
        "+5,5",
        "+,5",
        " 7 ",
        "\r\n7\t",
        "7\x01",
        "\x01"
        "7",
        "1 234",
        "1\t234",
        "-",
        "+",
        "-+5",
        "5-",
        "--5",
        "5,",
        ",5",
        "-,5",
        "0,5",
        "-0,5",
        "00,50",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1,5e-3",
        "1.5e3",
        "1e",
        "e5",
        "1e5e5",
        "1e99999",
        "1e-99999",
        "1e309",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "999999999",
        "1000000000",
        "0000000001",
        "123456789012345,6",
        "12345678901234,56",
        "1234567890123,45",
        "123456789012,345",
        "0,000000000000001",
        "99999999999999999999",
        "999999999999999999,9",
        "0,1234567890123456789",
        "12a",
        "1,5x",
        "1.234.567x",
        "4321,5",
        "-4999,99",
        "4999,99",
        "-12",
        "True",
        "Acker",
        "M\xC3\xBChle",
        "1\xC2\xA0"
        "234",
        std::string(400, '9'),
        std::string(400, '9') + ",5",
        "1." + std::string(300, '0'),
        "0," + std::string(300, '0'),
    };
    // Day, month and year in every shape a date field or a hand writes.
    for (const char *muster : {"%02d.%02d.%04d", "%d.%d.%d", "%02d.%02d.%02d", "%d.%d.", "%04d.%02d.%02d"})
        for (const int tag : {1, 9, 10, 15, 28, 31})
            for (const int monat : {1, 3, 12})
                for (const int jahr : {1, 24, 99, 1990, 2001, 2024}) {
                    char datum[32];
                    // The pattern "%d.%d." ignores the year argument and gives shapes like
                    // "15.3.". The largest output, "0031.12.2024", fits well within 32 bytes.
                    std::snprintf(datum, sizeof datum, muster, tag, monat, jahr);
                    texte.emplace_back(datum);
                }
    // A date with one character changed: some are numbers ("15.03.200," is
    // 1503200 with its points taken out), the rest texts.
    for (size_t stelle = 0; stelle < 10; ++stelle)
        for (const char anders : std::string(",.+-eE x0")) {
            // Each of the ten positions is replaced by each of nine characters, giving 90
            // variants.
            std::string datum = "15.03.2001";
            datum[stelle] = anders;
            texte.push_back(datum);
        }
    // "." and "," appear twice to make them likelier in the random joins.
    const std::vector<std::string> teile = {
        "0",   "00",      "1",     "7",    "12",         "123",
        "999", "1234",    "12345", "4999", "1234567890", "12345678901234567890",
        ".",   ".",       ",",     ",",    "-",          "+",
        "e",   "E",       "e-",    "E+",   " ",          "\t",
        "x",   "\xC3\xBC"};
    std::mt19937 zufall(1503);
    // 60000 joins of 1 to 6 pieces. One in eight gets a leading blank or tab, and one in eight a
    // trailing pair of blanks or a line break.
    for (int i = 0; i < 60000; ++i) {
        std::string text;
        if (zufall() % 8 == 0)
            text += zufall() % 2 == 0 ? " " : "\t";
        for (int n = 1 + int(zufall() % 6); n > 0; --n)
            text += teile[zufall() % teile.size()];
        if (zufall() % 8 == 0)
            text += zufall() % 2 == 0 ? "  " : "\r\n";
        texte.push_back(std::move(text));
    }
    return texte;
}

} // namespace

void tst_BlattLogik::anzeigerWieAusfuehrlicheAnzeige()
{
    // The display made for many cells at once, with its quick ways for plain
    // numbers, padded decimals and dates, gives for every text the kind and
    // the text that the full conversion gives, for each number of decimals,
    // each character limit and both decimal separators.
    const std::vector<std::string> texte = zahlaehnlicheTexte();
    std::string puffer;
    for (const QChar trenner : {QChar(','), QChar('.')}) {
        FormatSettings().DecimalSeparator = trenner;
        for (const int genauigkeit : {-1, 0, 1, 2, 3, 4, 13, 15, 18}) {
            // Each character limit is passed unchanged to both ZellAnzeiger and ZellAnzeigeText.
            for (const qsizetype zeichen : {qsizetype(-1), qsizetype(3), qsizetype(40)}) {
                const ZellAnzeiger anzeiger(genauigkeit, zeichen);
                for (const std::string &text : texte) {
                    int art = -1;
                    const std::string_view sicht = anzeiger.sicht(text, puffer, art);
                    // The view is copied into a QString at once, before puffer is handed to the
                    // next call.
                    const QString schnell = QString::fromUtf8(sicht.data(), qsizetype(sicht.size()));
                    int artLang = -1;
                    const QString lang = ZellAnzeigeText(text, genauigkeit, &artLang, zeichen);
                    if (schnell != lang || art != artLang)
                        QFAIL(qPrintable(
                            QString("'%1' with %2 decimals, limit %3, separator %4: quick '%5' (%6), "
                                    "full '%7' (%8)")
                                .arg(QString::fromUtf8(text))
                                .arg(genauigkeit)
                                .arg(zeichen)
                                .arg(trenner)
                                .arg(schnell)
                                .arg(art)
                                .arg(lang)
                                .arg(artLang)));
                }
            }
        }
    }
    // Made before a change of the separator, it keeps the old one; a new one
    // sees the change.
    FormatSettings().DecimalSeparator = ',';
    // Built while the comma is in force, so it keeps the comma after the switch, whereas a new
    // ZellAnzeiger uses the point.
    const ZellAnzeiger vorher(2);
    FormatSettings().DecimalSeparator = '.';
    int art = -1;
    QCOMPARE(vorher.sicht("12,5", puffer, art), std::string_view("12,50"));
    QCOMPARE(ZellAnzeiger(2).sicht("12,5", puffer, art), std::string_view("12.50"));
}

// What a cell can show of a long text: its start of so many characters,
// after the leading blanks, cut between characters; numbers are never cut.
void tst_BlattLogik::anzeigeAnfang_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zeichen");
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<int>("art");
    QTest::newRow("blanks go first") << "   Acker und Wiese" << 5 << "Acker" << int(ArtText);
    QTest::newRow("umlauts count as one") << "Äöüß und mehr" << 3 << "Äöü" << int(ArtText);
    QTest::newRow("beyond the BMP counts as one") << QString::fromUtf8("a\U0001F600b") << 2
                                                  << QString::fromUtf8("a\U0001F600") << int(ArtText);
    QTest::newRow("shorter than the limit") << " Haus " << 10 << "Haus" << int(ArtText);
    QTest::newRow("blanks inside the start trimmed") << "ab   cd" << 4 << "ab" << int(ArtText);
    QTest::newRow("a number is shown whole") << "123456789" << 3 << "123456789" << int(ArtGanzzahl);
    // 6000 nines are no number; they count as text and are cut like any text.
    QTest::newRow("a long digit run is a text, cut") << QString(6000, '9') << 4 << "9999" << int(ArtText);
    QTest::newRow("blanks only") << "     " << 2 << "" << int(ArtLeer);
}

void tst_BlattLogik::anzeigeAnfang()
{
    QFETCH(QString, text);
    QFETCH(int, zeichen);
    QFETCH(QString, anzeige);
    QFETCH(int, art);
    const std::string utf8 = text.toStdString();
    int artKurz = -1;
    // Both the QString-returning path and the UTF-8 path must cut the text the same way and report
    // the same kind.
    QCOMPARE(ZellAnzeigeText(utf8, 2, &artKurz, zeichen), anzeige);
    QCOMPARE(artKurz, art);
    std::string schnell;
    ZellAnzeigeUtf8(utf8, 2, schnell, artKurz, zeichen);
    QCOMPARE(QString::fromStdString(schnell), anzeige);
    QCOMPARE(artKurz, art);
}

void tst_BlattLogik::anzeigeMitDezimalpunkt()
{
    FormatSettings().DecimalSeparator = '.';
    // With '.' as the separator, a comma in the input is still read as the decimal comma and
    // points as thousands points; only the output uses '.'.
    QCOMPARE(ZellAnzeigeText(QString("1.234,5"), 2), QString("1234.50"));
    QCOMPARE(ZellAnzeigeText(QString("0,5"), -1), QString("0.5"));
    std::string utf8;
    int art = -1;
    ZellAnzeigeUtf8("12,50", 2, utf8, art); // written with a comma, shown with the point
    QCOMPARE(utf8, std::string("12.50"));
}

void tst_BlattLogik::textLage_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("ausrichtung");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("sterne");
    // Cell from x 100 to 134 (34 pixels).
    QTest::newRow("left") << 50 << int(TextAusrichtung::Links) << 102 << false;
    QTest::newRow("right, fits") << 20 << int(TextAusrichtung::Rechts) << 112 << false;
    QTest::newRow("right, exactly to the left edge") << 32 << int(TextAusrichtung::Rechts) << 100 << false;
    QTest::newRow("right, one pixel too wide") << 33 << int(TextAusrichtung::Rechts) << 99 << true;
    // Centre gives 100 + (34 - 10) / 2 = 112. A text wider than the cell would start at 97, so it
    // keeps the left inset of 102 instead.
    QTest::newRow("centre") << 10 << int(TextAusrichtung::Mitte) << 112 << false;
    QTest::newRow("centre of a wide text keeps the inset") << 40 << int(TextAusrichtung::Mitte) << 102 << false;
}

void tst_BlattLogik::textLage()
{
    QFETCH(int, breite);
    QFETCH(int, ausrichtung);
    QFETCH(int, x);
    QFETCH(bool, sterne);
    const TextLage lage = ZellTextLage(100, 134, breite, TextAusrichtung(ausrichtung));
    QCOMPARE(lage.x, x);
    QCOMPARE(lage.sterne, sterne);
}

void tst_BlattLogik::gedruckteGroesse_data()
{
    QTest::addColumn<int>("pixel");
    QTest::addColumn<double>("drucker");
    QTest::addColumn<double>("groesse");
    QTest::addColumn<int>("gedruckt");
    // Pixels × printer factor × size, rounded half to even: 34 × 6.25 = 212.5 gives 212, 6 × 6.25
    // = 37.5 gives 38, and 34 × 6.25 × 0.75 = 159.375 gives 159.
    QTest::newRow("212.5 to even") << 34 << 6.25 << 1.0 << 212;
    QTest::newRow("37.5 to even") << 6 << 6.25 << 1.0 << 38;
    QTest::newRow("75 %") << 34 << 6.25 << 0.75 << 159;
    QTest::newRow("150 %") << 17 << 6.25 << 1.5 << 159;
    QTest::newRow("2.5 to even") << 2 << 1.25 << 1.0 << 2;
    QTest::newRow("3.75 up") << 3 << 1.25 << 1.0 << 4;
}

void tst_BlattLogik::gedruckteGroesse()
{
    QFETCH(int, pixel);
    QFETCH(double, drucker);
    QFETCH(double, groesse);
    QFETCH(int, gedruckt);
    QCOMPARE(GedruckteGroesse(pixel, drucker, groesse), gedruckt);
}

using Zahlen = std::vector<int>;
// Registers std::vector<int> so that QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Zahlen)

void tst_BlattLogik::seitenQuer_data()
{
    QTest::addColumn<Zahlen>("breiten");
    QTest::addColumn<int>("inhalt");
    QTest::addColumn<int>("ueberschriften");
    QTest::addColumn<double>("groesse");
    QTest::addColumn<Zahlen>("seiten");
    // Printer factor 2: a 50-pixel column prints 100 wide, the header column 68.
    const Zahlen vier{34, 50, 50, 50, 50};
    // One page number per column, with the header column as entry 0. Two 100-wide columns fill 200
    // of 250, and a third would reach 300, so it starts page 2. With headings, 68 + 100 + 100 =
    // 268 already exceeds 250, so each column gets a page of its own.
    QTest::newRow("two columns a page") << vier << 250 << 0 << 1.0 << Zahlen{0, 1, 1, 2, 2};
    QTest::newRow("headings take room on every page") << vier << 250 << 1 << 1.0 << Zahlen{0, 1, 2, 3, 4};
    // A page that reaches the content height exactly counts as full: 100 + 100 = 200 moves the
    // next column on.
    QTest::newRow("exact fill starts a new page") << vier << 200 << 0 << 1.0 << Zahlen{0, 1, 2, 3, 4};
    QTest::newRow("half size: four on one page") << vier << 250 << 0 << 0.5 << Zahlen{0, 1, 1, 1, 1};
    // A first column of 160 on 100 lands on page 2, and the next column on page 3.
    QTest::newRow("too wide a first column: page 2") << Zahlen{34, 80, 10} << 100 << 0 << 1.0 << Zahlen{0, 2, 3};
}

void tst_BlattLogik::seitenQuer()
{
    QFETCH(Zahlen, breiten);
    QFETCH(int, inhalt);
    QFETCH(int, ueberschriften);
    QFETCH(double, groesse);
    QFETCH(Zahlen, seiten);
    SeitenParameter p;
    p.inhalt = inhalt;
    p.druckerFaktor = 2.0;
    p.groessenFaktor = groesse;
    p.mitUeberschriften = ueberschriften;
    p.mitWiederholungszeile = 1; // has no say across
    QCOMPARE(SeitenQuer(breiten, p), seiten);
}

void tst_BlattLogik::seitenHoch_data()
{
    QTest::addColumn<int>("ueberschriften");
    QTest::addColumn<int>("wiederholung");
    QTest::addColumn<Zahlen>("seiten");
    // Rows of 20, 10, 10, ... on pages 45 high; the header row is 17.
    QTest::newRow("no headings, no repeat") << 0 << 0 << Zahlen{0, 1, 1, 1, 2, 2, 2};
    // Without headings, 20 + 10 + 10 = 40 fits in 45 and the next row opens page 2. With the
    // repeat, row 1's 20 again takes room on page 2, so only two rows of 10 fit there.
    QTest::newRow("repeat: row 1 again on each page") << 0 << 1 << Zahlen{0, 1, 1, 1, 2, 2, 3};
    // With headings, 17 + 20 = 37 leaves no room for a 10, so each page holds the header plus two
    // rows at most.
    QTest::newRow("headings only") << 1 << 0 << Zahlen{0, 1, 2, 2, 3, 3, 4};
    QTest::newRow("headings and repeat") << 1 << 1 << Zahlen{0, 1, 2, 3, 4, 5, 6};
}

void tst_BlattLogik::seitenHoch()
{
    QFETCH(int, ueberschriften);
    QFETCH(int, wiederholung);
    QFETCH(Zahlen, seiten);
    SeitenParameter p;
    p.inhalt = 45;
    p.druckerFaktor = 1.0;
    p.mitUeberschriften = ueberschriften;
    p.mitWiederholungszeile = wiederholung;
    QCOMPARE(SeitenHoch(Zahlen{17, 20, 10, 10, 10, 10, 10}, p), seiten);
}

void tst_BlattLogik::keineSeitenOhneInhalt()
{
    SeitenParameter p;
    p.druckerFaktor = 1.0;
    p.inhalt = 0;
    // A content height of zero or below gives an empty page list, both across and down.
    QVERIFY(SeitenQuer(Zahlen{34, 50}, p).empty());
    p.inhalt = -5;
    QVERIFY(SeitenHoch(Zahlen{17, 17}, p).empty());
}

void tst_BlattLogik::speicherNurFuerBelegteZellen()
{
    // Columns run 1 to 256 and rows 0 to 16384, with row 0 as the header row. The letzteBelegte
    // methods search only up to the bound they are given, so 255 skips the cell in column 256.
    BlattZellen zellen;
    QCOMPARE(zellen.belegteZellen(), 0);
    QCOMPARE(zellen.letzteBelegteSpalte(256), 0);
    zellen.setzeText(256, 16384, QString::fromUtf8("Maß"));
    zellen.setzeText(3, 0, "2"); // a header cell counts for its column
    QCOMPARE(zellen.text(256, 16384), QString::fromUtf8("Maß"));
    QCOMPARE(zellen.belegteZellen(), 2);
    QCOMPARE(zellen.letzteBelegteSpalte(255), 3);
    QCOMPARE(zellen.letzteBelegteZeile(16384), 16384);
    // Row 0 holds the only other cell, and it never counts as a data row.
    QCOMPARE(zellen.letzteBelegteZeile(16383), 0); // row 0 is no data row
    // Setting an empty text removes the cell from the count.
    zellen.setzeText(256, 16384, "");
    zellen.setzeText(256, 16384, ""); // emptying twice must not count twice
    QCOMPARE(zellen.belegteZellen(), 1);
    QCOMPARE(zellen.letzteBelegteSpalte(256), 3);
    // Outside the sheet: nothing stored, nothing read.
    zellen.setzeText(257, 1, "x");
    zellen.setzeText(1, -1, "x");
    QCOMPARE(zellen.belegteZellen(), 1);
    QCOMPARE(zellen.text(257, 1), QString());
    // leeren clears every cell, the header row included.
    zellen.leeren();
    QCOMPARE(zellen.belegteZellen(), 0);
    QCOMPARE(zellen.text(3, 0), QString());
}

// Texts are stored as their UTF-8 bytes, whatever characters they hold and
// however long they are; a broken surrogate is stored as Qt encodes it.
void tst_BlattLogik::texteAlsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QString("Acker 12,5");
    QTest::newRow("two-byte letters") << QString::fromUtf8("Mühle Straße Ölraps ΑΩ Жук");
    QTest::newRow("three-byte signs") << QString::fromUtf8("5 € · 水田 \uFFFD");
    QTest::newRow("beyond the BMP") << QString::fromUtf8("Feld 🌾 Nr. 𝔸");
    QTest::newRow("lone high surrogate") << (QString("a") + QChar(0xD800) + "b");
    QTest::newRow("lone low surrogate") << (QString("a") + QChar(0xDC00));
    QTest::newRow("64 three-byte signs") << QString(64, QChar(0x20AC));
    QTest::newRow("65 two-byte letters") << QString(65, QChar(0xFC));
    QTest::newRow("long text") << QString::fromUtf8("Winterweizen nach Zuckerrüben ").repeated(40);
}

void tst_BlattLogik::texteAlsUtf8()
{
    QFETCH(QString, text);
    BlattZellen zellen;
    zellen.setzeText(2, 3, text);
    const QByteArray erwartet = text.toUtf8();
    // roh must give exactly the bytes of toUtf8, and text must decode them back.
    QCOMPARE(QByteArray(zellen.roh(2, 3).data(), qsizetype(zellen.roh(2, 3).size())), erwartet);
    QCOMPARE(zellen.text(2, 3), QString::fromUtf8(erwartet));
}

void tst_BlattLogik::zeilenUndSpaltenEntfernen()
{
    BlattZellen zellen;
    zellen.setzeText(1, 1, "a");
    zellen.setzeText(2, 1, "b");
    zellen.setzeText(2, 70, "c"); // in the second block of rows
    zellen.setzeText(3, 71, "d");
    // Removing column 1 drops "a" and shifts every later column left by one, in both blocks of
    // rows.
    zellen.spalteEntfernen(1);
    QCOMPARE(zellen.text(1, 1), QString("b"));
    QCOMPARE(zellen.text(1, 70), QString("c"));
    QCOMPARE(zellen.text(2, 71), QString("d"));
    QCOMPARE(zellen.letzteBelegteSpalte(256), 2);
    QCOMPARE(zellen.belegteZellen(), 3);
    // Removing row 70 drops "c" and moves "d" up from row 71.
    zellen.zeileEntfernen(70);
    QCOMPARE(zellen.text(1, 70), QString());
    QCOMPARE(zellen.text(2, 70), QString("d"));
    QCOMPARE(zellen.letzteBelegteZeile(16384), 70);
    QCOMPARE(zellen.belegteZellen(), 2);
}

KRUMEX_TEST_MAIN(tst_BlattLogik)
#include "tst_BlattLogik.moc"
