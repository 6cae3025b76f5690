// The quick ways to a number's cell text against the printf conversion they
// replace, over many random values and field texts. More values with
// KRUMEX_ZAHLTEXT_ANZAHL=<n>.

#include "platform/Format.h"
#include "sheet/BlattLogik.h"
#include "sheet/DBaseConnect.h"
#include "support/TestMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

namespace {

// The conversion as it was: "%.15Lg" in the C locale, '.' replaced by the
// decimal separator, zero (also a negative one) as "0".
std::string printfText(long double wert)
{
    if (wert == 0)
        return "0";
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const locale_t vorher = uselocale(c);
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.15Lg", wert);
    uselocale(vorher);
    std::string text;
    const std::string trenner = QString(FormatSettings().DecimalSeparator).toStdString();
    for (const char *p = puffer; *p != '\0'; ++p) {
        if (*p == '.')
            text += trenner;
        else
            text.push_back(*p);
    }
    return text;
}

long long anzahlWerte(long long normal)
{
    const QByteArray n = qgetenv("KRUMEX_ZAHLTEXT_ANZAHL");
    return n.isEmpty() ? normal : n.toLongLong();
}

double ausText(const std::string &text)
{
    return std::strtod(text.c_str(), nullptr); // digits and 'e' only: no locale question
}

// A value of one of the kinds that make conversions go wrong.
long double zufallsWert(std::mt19937_64 &z, long long i)
{
    const auto ganz = [&](int stellen) {
        std::string t;
        t.push_back(char('1' + z() % 9));
        for (int k = 1; k < stellen; ++k)
            t.push_back(char('0' + z() % 10));
        return t;
    };
    const double vorzeichen = z() % 2 ? -1.0 : 1.0;
    switch (i % 9) {
    case 0: { // any bit pattern: subnormals, tiny and huge exponents
        double d;
        const std::uint64_t bits = z();
        std::memcpy(&d, &bits, sizeof d);
        return std::isfinite(d) ? d : 1.5;
    }
    case 1: // integers of every size
        return vorzeichen * double(std::int64_t(z() >> (1 + z() % 63)));
    case 2: // decimals as a user types them
        return vorzeichen * double(z() % 1000000000000ULL) / std::pow(10.0, double(1 + z() % 10));
    case 3: // 15 significant digits
        return vorzeichen * ausText(ganz(15) + "e" + std::to_string(int(z() % 61) - 45));
    case 4: // 17 significant digits: more than the text keeps
        return vorzeichen * ausText(ganz(17) + "e" + std::to_string(int(z() % 621) - 323));
    case 5: // halves and quarters, where the 16th digit is an exact 5
        return vorzeichen * (double(z() % 1000000000000000ULL) + 0.5) / double(1 << (z() % 8));
    case 6: { // next to a power of ten, where the exponent form begins
        const double zehner = std::pow(10.0, double(int(z() % 41) - 20));
        const int schritte = int(z() % 7) - 3;
        double d = zehner;
        for (int k = 0; k < std::abs(schritte); ++k)
            d = std::nextafter(d, schritte < 0 ? 0.0 : HUGE_VAL);
        return vorzeichen * (z() % 2 ? d : d * (1 - 5e-16));
    }
    case 7: // extended values no double holds: the general way
        return vorzeichen * (1.0L + std::ldexp(1.0L, -60)) * std::ldexp(1.0L, int(z() % 200) - 100);
    default:
        return z() % 2 ? -0.0 : 0.0;
    }
}

// A number field's text: blanks, a sign, leading and trailing zeros, either
// mark, from no digits to more than a double holds; now and then no number.
std::string zufallsFeld(std::mt19937_64 &z)
{
    std::string t(z() % 3, ' ');
    const int vz = int(z() % 4);
    if (vz == 1)
        t.push_back('-');
    else if (vz == 2)
        t.push_back('+');
    t.append(z() % 4 == 0 ? z() % 4 : 0, '0');
    const int vor = int(z() % 18);
    for (int k = 0; k < vor; ++k)
        t.push_back(char('0' + (z() % 10)));
    if (z() % 4 != 0) {
        t.push_back(z() % 5 == 0 ? ',' : '.');
        t.append(z() % 3 == 0 ? z() % 8 : 0, '0');
        const int nach = int(z() % 12);
        for (int k = 0; k < nach; ++k)
            t.push_back(char('0' + (z() % 10)));
        t.append(z() % 3 == 0 ? z() % 4 : 0, '0');
    }
    switch (z() % 40) {
    case 0: t += "e5"; break;
    case 1: t += ".5"; break;
    case 2: t = "*" + t; break;
    default: break;
    }
    t.append(z() % 3, ' ');
    return t;
}

} // namespace

class tst_Zahltexte : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FormatDeutsch(); }

    void zahlTextWieMitPrintf_data();
    void zahlTextWieMitPrintf();
    void dbaseZahlfeld_data();
    void dbaseZahlfeld();
    void dbaseZahlfeldWieUeberDenWert_data();
    void dbaseZahlfeldWieUeberDenWert();
    void zellwertWieStrtold();
};

void tst_Zahltexte::zahlTextWieMitPrintf_data()
{
    QTest::addColumn<QChar>("trenner");
    QTest::newRow("comma") << QChar(',');
    QTest::newRow("point") << QChar('.');
    QTest::newRow("Arabic comma, two UTF-8 bytes") << QChar(0x066B);
}

void tst_Zahltexte::zahlTextWieMitPrintf()
{
    QFETCH(QChar, trenner);
    FormatSettings().DecimalSeparator = trenner;
    std::mt19937_64 z(19708 + trenner.unicode());
    const long long n = anzahlWerte(trenner == ',' ? 1000000 : 150000);
    std::string schnell;
    for (long long i = 0; i < n; ++i) {
        const long double wert = zufallsWert(z, i);
        FloatToStrUtf8(wert, schnell);
        const std::string erwartet = printfText(wert);
        if (schnell != erwartet) {
            char bits[64];
            std::snprintf(bits, sizeof bits, "%La", wert);
            QFAIL(qPrintable(QString("%1: \"%2\", expected \"%3\"")
                                 .arg(bits, QString::fromStdString(schnell), QString::fromStdString(erwartet))));
        }
    }
    QCOMPARE(FloatToStr(-0.5L), QString::fromStdString(printfText(-0.5L)));
}

void tst_Zahltexte::dbaseZahlfeld_data()
{
    QTest::addColumn<QByteArray>("feld");
    QTest::addColumn<bool>("direkt");
    QTest::addColumn<QString>("text");
    QTest::newRow("blanks, sign, zeros") << QByteArray("  -0012.500 ") << true << "-12,5";
    QTest::newRow("comma as mark") << QByteArray("3,25") << true << "3,25";
    QTest::newRow("whole number with a point") << QByteArray("120.") << true << "120";
    QTest::newRow("negative zero") << QByteArray("-0.00") << true << "0";
    QTest::newRow("smallest without exponent") << QByteArray("0.000100") << true << "0,0001";
    QTest::newRow("15 digits") << QByteArray("123456789.012345") << true << "123456789,012345";
    QTest::newRow("tiny: exponent form") << QByteArray("0.00001") << false << "";
    QTest::newRow("16 digits: rounded") << QByteArray("1234567890123456") << false << "";
    QTest::newRow("written with exponent") << QByteArray("1e5") << false << "";
    QTest::newRow("blank") << QByteArray("   ") << false << "";
    QTest::newRow("overflow mark") << QByteArray("*****") << false << "";
    QTest::newRow("mark alone") << QByteArray(".") << false << "";
    QTest::newRow("two marks") << QByteArray("1.2.3") << false << "";
}

void tst_Zahltexte::dbaseZahlfeld()
{
    QFETCH(QByteArray, feld);
    QFETCH(bool, direkt);
    QFETCH(QString, text);
    TDBaseFloatFeld f;
    f.FeldString = feld;
    std::string ergebnis;
    QCOMPARE(f.ZellText(ergebnis), direkt);
    if (direkt)
        QCOMPARE(QString::fromStdString(ergebnis), text);
}

void tst_Zahltexte::dbaseZahlfeldWieUeberDenWert_data()
{
    zahlTextWieMitPrintf_data();
}

void tst_Zahltexte::dbaseZahlfeldWieUeberDenWert()
{
    // The import took the field's value as a double and converted that.
    QFETCH(QChar, trenner);
    FormatSettings().DecimalSeparator = trenner;
    std::mt19937_64 z(1234 + trenner.unicode());
    const long long n = anzahlWerte(trenner == ',' ? 1000000 : 150000);
    long long direkt = 0;
    std::string schnell;
    TDBaseFloatFeld f;
    for (long long i = 0; i < n; ++i) {
        f.FeldString = QByteArray::fromStdString(zufallsFeld(z));
        if (!f.ZellText(schnell))
            continue;
        ++direkt;
        const std::string erwartet = printfText(double(f.AsFloat()));
        if (schnell != erwartet)
            QFAIL(qPrintable(QString("\"%1\": \"%2\", expected \"%3\"")
                                 .arg(QString::fromLatin1(f.FeldString), QString::fromStdString(schnell),
                                      QString::fromStdString(erwartet))));
    }
    // Most plain field texts take the quick way: the comparison is not empty.
    QVERIFY2(direkt > n / 3, qPrintable(QString::number(direkt)));
}

void tst_Zahltexte::zellwertWieStrtold()
{
    // Cell texts of numbers read to the same extended value as strtold reads them.
    std::mt19937_64 z(4711);
    const long long n = anzahlWerte(1000000);
    for (long long i = 0; i < n; ++i) {
        std::string t = z() % 4 == 0 ? "-" : z() % 8 == 0 ? "+" : "";
        t.append(z() % 5 == 0 ? z() % 4 : 0, '0');
        const int vor = int(z() % 22);
        for (int k = 0; k < vor; ++k)
            t.push_back(char('0' + z() % 10));
        if (z() % 4 != 0) {
            t.push_back(','); // a point may be a thousands point
            t.append(z() % 4 == 0 ? z() % 12 : 0, '0');
            const int nach = int(z() % 24);
            for (int k = 0; k < nach; ++k)
                t.push_back(char('0' + z() % 10));
        }
        if (t.empty())
            continue;
        const ZellInhalt inhalt = ZellAuswerten(std::string_view(t));
        std::string punkt = t;
        std::replace(punkt.begin(), punkt.end(), ',', '.');
        char *ende = nullptr;
        const long double erwartet = std::strtold(punkt.c_str(), &ende);
        const bool zahl = ende != punkt.c_str() && *ende == '\0';
        QCOMPARE(inhalt.art != ArtText, zahl);
        if (!zahl)
            continue;
        if (inhalt.wert != erwartet || std::signbit(inhalt.wert) != std::signbit(erwartet))
            QFAIL(qPrintable(QString("\"%1\"").arg(QString::fromStdString(t))));
    }
}

KRUMEX_TEST_MAIN(tst_Zahltexte)
#include "tst_Zahltexte.moc"
