#include "sheet/DBaseConnect.h"

#include "platform/Datenbanktext.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Lesedatei.h"
#include "platform/Utf8.h"
#include "sheet/DBaseFelder.h"
#include "sheet/DBaseKopf.h"
#include "tools/EigeneTools.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr int KopfLaenge = 32;
constexpr char EintragEnde = 0x0D;
constexpr char DateiEnde = 0x1A; // the end mark behind the last record

// Blanks and control characters, as the 8-bit trimming of the class library sees them.
bool leerzeichen(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The bytes of a field up to its first zero byte. Fields are short: a plain
// loop costs less than a call of memchr.
qsizetype bisNull(const char *daten, int laenge)
{
    qsizetype n = 0;
    while (n < laenge && daten[n] != 0)
        ++n;
    return n;
}

quint16 leseU16(const char *p)
{
    return quint16(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

qint32 leseInt32(const char *p)
{
    quint32 wert = 0;
    for (int i = 3; i >= 0; --i)
        wert = wert << 8 | static_cast<unsigned char>(p[i]);
    return qint32(wert);
}

// Positioned read of exactly `laenge` bytes; false when the file ends first.
bool positioniertLesen(QIODevice &datei, qint64 offset, char *ziel, qint64 laenge)
{
    if (offset < 0 || laenge < 0 || offset > datei.size() || laenge > datei.size() - offset)
        return false;
    if (laenge == 0)
        return true;
    return datei.seek(offset) && datei.read(ziel, laenge) == laenge;
}

QByteArray cpgLesen(const QString &tabelle);

// A descriptor's name up to its zero padding, for messages.
QString nameText(const QByteArray &name)
{
    const qsizetype ende = name.indexOf('\0');
    return QString::fromLatin1(ende < 0 ? name : name.left(ende));
}

} // namespace

// ---------------------------------------------------------------- fields

void TDBaseFeld::SetFeldLaenge(int Ofs, int Laen)
{
    FeldOffset = Ofs;
    FeldLaenge = Laen;
}

void TDBaseFeld::WertSetzen(const char *daten, bool nurRechts)
{
    qsizetype n = bisNull(daten, FeldLaenge);
    while (n > 0 && leerzeichen(daten[n - 1]))
        --n;
    qsizetype anfang = 0;
    if (!nurRechts)
        while (anfang < n && leerzeichen(daten[anfang]))
            ++anfang;
    // resize() keeps the buffer when nobody else shares it: no allocation per
    // value; data() below unshares it where needed. A value of the last one's
    // length needs not even that call.
    if (FeldString.size() != n - anfang || FeldString.isNull())
        FeldString.resize(n - anfang);
    if (n > anfang)
        std::memcpy(FeldString.data(), daten + anfang, size_t(n - anfang));
}

QByteArrayView TDBaseFeld::TextAusSatz(const char *Satz) const
{
    const char *daten = Satz + FeldOffset;
    qsizetype n = bisNull(daten, FeldLaenge);
    while (n > 0 && leerzeichen(daten[n - 1]))
        --n;
    return QByteArrayView(daten, n);
}

void TDBaseFeld::WertAusSatz(const char *Satz)
{
    WertSetzen(Satz + FeldOffset, FFeldTyp.size() == 1 && FFeldTyp.front() == u'C');
}

void TDBaseFeld::lesen(QIODevice &DBFile, qint64 Start, bool nurRechts)
{
    char puffer[256];
    if (!positioniertLesen(DBFile, Start + FeldOffset, puffer, FeldLaenge))
        throw DBaseFehler(QString("Versuch hinter dem Dateiende zu lesen (Feld %1)")
                              .arg(nameText(FFeldName)));
    WertSetzen(puffer, nurRechts);
}

void TDBaseFeld::ReadFeld(QIODevice &DBFile, qint64 Start)
{
    lesen(DBFile, Start, false);
}

void TDBaseFeld::ReadCharFeld(QIODevice &DBFile, qint64 Start)
{
    lesen(DBFile, Start, true);
}

namespace {

// The value as the number reader sees it: blanks at both ends removed.
QByteArray zahlText(const QByteArray &feldString)
{
    return feldString.trimmed();
}

bool keineZahl(const QByteArray &s)
{
    return s.isEmpty() || s.startsWith('*');
}

// The plain form of nearly every stored number: a sign, digits and at most
// one decimal mark ('.' or ','). It reads as the general way through the
// system's decimal separator would read it, without building texts.
bool einfacheZahl(const QByteArray &s, long double &wert)
{
    char puffer[64];
    if (s.size() >= qsizetype(sizeof puffer))
        return false;
    qsizetype i = 0;
    int n = 0;
    if (s[0] == '+' || s[0] == '-')
        puffer[n++] = s[i++];
    bool ziffern = false;
    bool marke = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            puffer[n++] = c;
            ziffern = true;
        } else if ((c == '.' || c == ',') && !marke) {
            puffer[n++] = '.';
            marke = true;
        } else {
            return false;
        }
    }
    if (!ziffern)
        return false;
    puffer[n] = '\0';
    static const locale_t cFormat = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    wert = strtold_l(puffer, nullptr, cFormat);
    return std::isfinite(wert);
}

} // namespace

bool TDBaseFloatFeld::ZahlText(const char *daten, int laenge)
{
    const auto leer = [](char c) { return c == ' ' || c == '\0'; };
    int i = 0;
    int ende = laenge;
    while (i < ende && leer(daten[i]))
        ++i;
    while (ende > i && leer(daten[ende - 1]))
        --ende;
    if (std::all_of(daten + i, daten + ende, [](char c) { return c == '*'; }))
        return true; // blank, or the overflow mark
    const auto ziffern = [&] {
        const int anfang = i;
        while (i < ende && daten[i] >= '0' && daten[i] <= '9')
            ++i;
        return i - anfang;
    };
    if (daten[i] == '+' || daten[i] == '-')
        ++i;
    int mantisse = ziffern();
    if (i < ende && (daten[i] == '.' || daten[i] == ',')) {
        ++i;
        mantisse += ziffern();
    }
    if (mantisse == 0)
        return false;
    if (i < ende && (daten[i] == 'e' || daten[i] == 'E')) {
        ++i;
        if (i < ende && (daten[i] == '+' || daten[i] == '-'))
            ++i;
        if (ziffern() == 0)
            return false;
    }
    return i == ende;
}

void TDBaseFloatFeld::WertSetzen(const char *daten, bool nurRechts)
{
    TDBaseFeld::WertSetzen(daten, nurRechts);
    m_keineZahl = !ZahlText(daten, Laenge());
}

long double TDBaseFloatFeld::AsFloat() const
{
    const QByteArray s = zahlText(FeldString);
    if (keineZahl(s))
        return 0;
    long double wert = 0;
    if (einfacheZahl(s, wert))
        return wert;
    return StrToFloat(DezimaltrennerLokal(QString::fromLatin1(s)));
}

QByteArray TDBaseFloatFeld::AsString() const
{
    if (m_keineZahl || keineZahl(zahlText(FeldString)))
        return QByteArray();
    return ZahlAlsText2(AsFloat()).toLatin1();
}

int TDBaseFloatFeld::AsInteger() const
{
    // Clamped before the conversion: a 19-digit field holds more than an Integer.
    const long double wert = RundeGerade(AsFloat());
    if (std::isnan(wert)) // a binary double field may hold one
        return 0;
    if (wert <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (wert >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(wert);
}

bool TDBaseFloatFeld::AusserhalbDesBereichs() const
{
    const QByteArray s = zahlText(FeldString);
    if (keineZahl(s) || s.size() > 255)
        return false;
    // A sign, digits with at most one decimal mark, an exponent with digits.
    char puffer[260];
    int n = 0;
    qsizetype i = 0;
    const auto ziffern = [&] {
        const qsizetype anfang = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            puffer[n++] = s[i];
        return i - anfang;
    };
    if (s[i] == '+' || s[i] == '-')
        puffer[n++] = s[i++];
    qsizetype mantisse = ziffern();
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        puffer[n++] = '.';
        ++i;
        mantisse += ziffern();
    }
    if (mantisse == 0)
        return false;
    const bool nichtNull = std::any_of(puffer, puffer + n, [](char c) { return c >= '1' && c <= '9'; });
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        puffer[n++] = 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            puffer[n++] = s[i++];
        if (ziffern() == 0)
            return false;
    }
    if (i != s.size())
        return false;
    puffer[n] = '\0';
    static const locale_t cFormat = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const double wert = double(strtold_l(puffer, nullptr, cFormat));
    return !std::isfinite(wert) || (wert == 0 && nichtNull);
}

bool TDBaseFloatFeld::ZellText(std::string &utf8) const
{
    std::string_view s(FeldString.constData(), size_t(FeldString.size()));
    const auto leer = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && leer(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && leer(s.back()))
        s.remove_suffix(1);
    thread_local QChar trenner;
    thread_local std::string trennerText;
    if (trennerText.empty() || trenner != FormatSettings().DecimalSeparator) {
        trenner = FormatSettings().DecimalSeparator;
        trennerText = DezimaltrennerUtf8();
    }
    char text[ZellTextPlatz];
    const int n = ZellTextAus(s, trennerText, text);
    if (n < 0)
        return false;
    utf8.assign(text, size_t(n));
    return true;
}

std::string TDBaseFloatFeld::DezimaltrennerUtf8()
{
    return QString(FormatSettings().DecimalSeparator).toStdString();
}

int TDBaseFloatFeld::ZellTextAusSatz(const char *Satz, std::string_view trenner, char *ziel) const
{
    // Blanks and the plain form only: FeldString would hold the same bytes
    // as `s`, and ZahlText takes them, so ZellText would make the same text.
    const char *daten = Satz + Offset();
    int anfang = 0;
    int ende = Laenge();
    while (anfang < ende && daten[anfang] == ' ')
        ++anfang;
    while (ende > anfang && daten[ende - 1] == ' ')
        --ende;
    return ZellTextAus(std::string_view(daten + anfang, size_t(ende - anfang)), trenner, ziel);
}

int TDBaseFloatFeld::ZellTextAus(std::string_view s, std::string_view trenner, char *ziel)
{
    // A sign, the whole digits, a mark and the decimals, and nothing else:
    // written as they are read, without the zeros before the whole digits
    // and after the decimals. At most a sign, 39 digits, a zero and the
    // separator are written.
    if (s.empty() || s.size() > 40)
        return -1;
    const char *p = s.data();
    const char *const ende = p + s.size();
    const auto ziffer = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    const bool negativ = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const char *const anfang = p;
    char *z = ziel;
    *z = '-';
    z += negativ ? 1 : 0;
    while (p < ende && *p == '0')
        ++p;
    const char *const ganz = p;
    while (p < ende && ziffer(*p))
        *z++ = *p++;
    const int ganze = int(p - ganz);
    if (ganze == 0)
        *z++ = '0';
    int dezimalen = 0; // up to the last one that is not 0
    int nullen = 0;    // zeros after the mark, before the first significant decimal
    if (p < ende) {
        if (*p != '.' && *p != ',')
            return -1;
        const char *const bruch = ++p;
        char *const marke = z;
        if (trenner.size() == 1) {
            *z++ = trenner.front();
        } else {
            for (const char c : trenner)
                *z++ = c;
        }
        char *letzte = marke; // behind the last decimal that is not 0
        while (p < ende && ziffer(*p)) {
            const char c = *p++;
            *z++ = c;
            if (c != '0')
                letzte = z;
        }
        if (p != ende)
            return -1;
        if (letzte != marke) {
            dezimalen = int(letzte - marke) - int(trenner.size());
            while (ganze == 0 && bruch[nullen] == '0')
                ++nullen;
        }
        z = letzte; // without the separator where no decimal is left
    }
    if (ganze == 0 && dezimalen == 0) {
        // Zero, also a negative one; nothing but a sign and a mark is no number.
        const bool ziffern = std::any_of(anfang, ende, ziffer);
        if (!ziffern)
            return -1;
        ziel[0] = '0';
        return 1;
    }
    // Beyond 15 significant digits the value is rounded, below 1e-4 and from
    // 1e15 on it is shown with an exponent: the general way does both.
    if (ganze > 15 || ganze + dezimalen - nullen > 15 || nullen > 3)
        return -1;
    return int(z - ziel);
}

int TDBaseDateFeld::teil(int von, int laenge) const
{
    // The reader has trimmed the value already: a copy only where it has not.
    const auto rand = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const bool getrimmt = FeldString.isEmpty() || (!rand(FeldString.front()) && !rand(FeldString.back()));
    const QByteArray kopie = getrimmt ? QByteArray() : FeldString.trimmed();
    const QByteArray &s = getrimmt ? FeldString : kopie;
    if (von + laenge <= s.size()) {
        int wert = 0;
        bool ziffern = true;
        for (int i = von; i < von + laenge && ziffern; ++i) {
            ziffern = s[i] >= '0' && s[i] <= '9';
            wert = wert * 10 + (s[i] - '0');
        }
        if (ziffern)
            return wert;
    }
    bool ok = false;
    const int wert = s.mid(von, laenge).toInt(&ok);
    return ok ? wert : 0;
}

int TDBaseDateFeld::AsJahr() const
{
    return teil(0, 4);
}

int TDBaseDateFeld::AsMonat() const
{
    return teil(4, 2);
}

int TDBaseDateFeld::AsTag() const
{
    return teil(6, 2);
}

QDate TDBaseDateFeld::AsDate() const
{
    return StrToDate(QString("%1.%2.%3").arg(AsTag()).arg(AsMonat()).arg(AsJahr()));
}

bool TDBaseDateFeld::DeutschesKurzdatum()
{
    const FormatEinstellungen &format = FormatSettings();
    return format.ShortDateFormat == QLatin1String("dd.MM.yyyy") && format.DateSeparator == '.';
}

namespace {

// Day, month and year as the German short date.
void deutschSchreiben(int tag, int monat, int jahr, char *datum)
{
    const char ziffern[10] = {
        char('0' + tag / 10),    char('0' + tag % 10),        '.',
        char('0' + monat / 10),  char('0' + monat % 10),      '.',
        char('0' + jahr / 1000), char('0' + jahr / 100 % 10), char('0' + jahr / 10 % 10),
        char('0' + jahr % 10)};
    std::memcpy(datum, ziffern, sizeof ziffern);
}

// QDate::isValid for the years 100 to 9999 of the Gregorian calendar.
bool gueltigesDatum(int jahr, int monat, int tag)
{
    static constexpr char tage[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat < 1 || monat > 12 || tag < 1 || tag > tage[monat])
        return false;
    return monat != 2 || tag != 29 || (jahr % 4 == 0 && (jahr % 100 != 0 || jahr % 400 == 0));
}

} // namespace

int TDBaseDateFeld::ZellTextAusSatz(const char *Satz, char *ziel) const
{
    // Eight digits fill the field: FeldString would hold them as they
    // stand, and deutschesDatum would read them as below.
    const char *d = Satz + Offset();
    if (Laenge() != 8)
        return -1;
    // All eight at once: '0' to '9' become 0 to 9, and a byte above 9 (or
    // with its top bit set) sets a top bit below.
    quint64 bytes = 0;
    std::memcpy(&bytes, d, 8);
    const quint64 werte = bytes ^ 0x3030303030303030ULL;
    if (((werte + 0x7676767676767676ULL) | werte) & 0x8080808080808080ULL)
        return -1;
    const auto zahl = [d](int i) { return d[i] - '0'; };
    const int jahr = ((zahl(0) * 10 + zahl(1)) * 10 + zahl(2)) * 10 + zahl(3);
    if (jahr < 100)
        return -1;
    if (!gueltigesDatum(jahr, zahl(4) * 10 + zahl(5), zahl(6) * 10 + zahl(7)))
        return 0;
    // Day, month and year: the digits as they stand.
    const char datum[10] = {d[6], d[7], '.', d[4], d[5], '.', d[0], d[1], d[2], d[3]};
    std::memcpy(ziel, datum, sizeof datum);
    return 10;
}

int TDBaseDateFeld::deutschesDatum(char (&datum)[10]) const
{
    if (!DeutschesKurzdatum())
        return -1;
    // Nearly every value is YYYYMMDD as it stands: read at once as teil reads it.
    const auto ziffer = [this](int i) { return FeldString[i] >= '0' && FeldString[i] <= '9'; };
    const auto wert = [this](int i) { return FeldString[i] - '0'; };
    const bool acht = FeldString.size() >= 8 && ziffer(0) && ziffer(1) && ziffer(2) && ziffer(3) &&
                      ziffer(4) && ziffer(5) && ziffer(6) && ziffer(7) && FeldString.back() > ' ';
    const int jahr = acht ? ((wert(0) * 10 + wert(1)) * 10 + wert(2)) * 10 + wert(3) : AsJahr();
    if (jahr < 100 || jahr > 9999)
        return -1;
    const int monat = acht ? wert(4) * 10 + wert(5) : AsMonat();
    const int tag = acht ? wert(6) * 10 + wert(7) : AsTag();
    if (!QDate::isValid(jahr, monat, tag))
        return 0;
    deutschSchreiben(tag, monat, jahr, datum);
    return 1;
}

QByteArray TDBaseDateFeld::AsString() const
{
    char deutsch[10];
    switch (deutschesDatum(deutsch)) {
    case 1:
        return QByteArray(deutsch, 10);
    case 0:
        return QByteArray();
    default:
        break;
    }
    const int jahr = AsJahr();
    const int monat = AsMonat();
    const int tag = AsTag();
    const FormatEinstellungen &format = FormatSettings();
    if (format.ShortDateFormat == QLatin1String("dd.MM.yyyy") && format.DateSeparator == '.' && jahr >= 100) {
        // The German short date, written without the general date machinery.
        if (!QDate::isValid(jahr, monat, tag))
            return QByteArray();
        char puffer[40];
        const int n = std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", tag, monat, jahr);
        return QByteArray(puffer, n);
    }
    QDate datum;
    if (!TryStrToDate(QString("%1.%2.%3").arg(tag).arg(monat).arg(jahr), datum))
        return QByteArray();
    return DateToStr(datum).toLatin1();
}

void TDBaseDateFeld::AsStringIn(QByteArray &puffer) const
{
    char deutsch[10];
    switch (deutschesDatum(deutsch)) {
    case 1:
        puffer.resize(10);
        std::memcpy(puffer.data(), deutsch, 10);
        break;
    case 0:
        puffer.resize(0);
        break;
    default:
        puffer = AsString();
        break;
    }
}

QString TDBaseDateFeld::AsMonatString() const
{
    static const char *const namen[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const int monat = AsMonat();
    return monat >= 1 && monat <= 12 ? QString::fromUtf8(namen[monat - 1]) : QString();
}

bool TDBaseLogicalFeld::AsBoolean() const
{
    // dBASE writes T or Y for true (either case); reading a Y as false would
    // turn every "yes" of such a table into False.
    if (FeldString.isEmpty())
        return false;
    const char c = FeldString[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool TDBaseLogicalFeld::AsBooleanAusSatz(const char *Satz) const
{
    // The first byte of FeldString: behind the blanks and control
    // characters before it, and before a zero byte.
    const char *d = Satz + Offset();
    int i = 0;
    while (i < Laenge() && d[i] != 0 && leerzeichen(d[i]))
        ++i;
    if (i == Laenge())
        return false;
    const char c = d[i];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

QByteArray TDBaseLogicalFeld::AsString() const
{
    return AsBoolean() ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

// ---------------------------------------------------------------- table

TDBaseTable::TDBaseTable() = default;

TDBaseTable::~TDBaseTable()
{
    CloseDatei();
}

void TDBaseTable::LoadDatei(const QString &DateiName)
{
    CloseDatei();
    auto datei = std::make_unique<QFile>();
    int fehlerNummer = 0;
    const Leseoeffnung ergebnis = LesedateiOeffnen(*datei, DateiName, &fehlerNummer);
    switch (ergebnis) {
    case Leseoeffnung::Offen:
        break;
    case Leseoeffnung::KeineDatei:
        throw DBaseAbgelehnt(KeineDateiText(DateiName));
    case Leseoeffnung::Fehlt:
    case Leseoeffnung::Verweigert: {
        const QString grund = ergebnis == Leseoeffnung::Fehlt ? QStringLiteral("Die Datei ist nicht vorhanden.")
                                                              : DateiFehlerGrund(DateiName, fehlerNummer);
        throw DBaseAbgelehnt(
            QString("Die Datei %1 kann nicht geöffnet werden: %2").arg(QFileInfo(DateiName).fileName(), grund));
    }
    }
    if (!KannDBaseTabelleSein(datei->read(DBaseKopfHoechstens)))
        throw DBaseAbgelehnt(KeineDBaseTabelleText(DateiName));
    DBFile = std::move(datei);
    m_cpg = cpgLesen(DateiName);
    Laden();
}

void TDBaseTable::LoadDaten(const QByteArray &Daten, const QByteArray &CpgText)
{
    CloseDatei();
    auto puffer = std::make_unique<QBuffer>();
    puffer->setData(Daten);
    puffer->open(QIODevice::ReadOnly);
    DBFile = std::move(puffer);
    m_cpg = CpgText;
    Laden();
}

void TDBaseTable::OpenDatei(QWidget *parent)
{
    const QString datei = DateinameOeffnen(parent, "Bitte Tabelle auswählen", QString(), "dBase-Tabellen (*.dbf)");
    if (!datei.isEmpty())
        LoadDatei(datei);
}

void TDBaseTable::CloseDatei()
{
    if (DBFile)
        DBFile->close();
    DBFile.reset();
    m_dateiGroesse = 0;
    m_blockSaetze = 0;
    m_block = QByteArray();
}

// ---------------------------------------------------------------- code page

namespace {

// The text of the .cpg file beside a table (same name, extension .cpg in
// either case); empty when there is none. Only its start is read: the file
// names a code page in a few letters.
QByteArray cpgLesen(const QString &tabelle)
{
    const QFileInfo info(tabelle);
    const QString basis = info.path() + '/' + info.completeBaseName();
    for (const char *endung : {".cpg", ".CPG", ".Cpg"}) {
        QFile cpg;
        if (LesedateiOeffnen(cpg, basis + QLatin1String(endung)) == Leseoeffnung::Offen)
            return cpg.read(64);
    }
    return QByteArray();
}

} // namespace

void TDBaseTable::TexteZaehlen(TextStatistik &statistik) const
{
    for (const auto &feld : Felds) {
        const QByteArray &name = feld->FeldName();
        statistik.zaehlen(QByteArrayView(name.constData(), qsizetype(qstrnlen(name.constData(), uint(name.size())))));
    }
    std::vector<const TDBaseFeld *> texte;
    for (const auto &feld : Felds)
        if (feld->TypBuchstabe() == 'C')
            texte.push_back(feld.get());
    const qint64 saetze = SaetzeImDateiBereich();
    if (texte.empty() || saetze <= 0 || !DBFile)
        return;
    // Whole records in blocks of about a megabyte.
    const qint64 laenge = DBKopf.Laenge;
    const qint64 proBlock = std::max<qint64>(1, (qint64(1) << 20) / laenge);
    QByteArray block;
    for (qint64 erster = 0; erster < saetze; erster += proBlock) {
        const qint64 anzahl = std::min(proBlock, saetze - erster);
        block.resize(anzahl * laenge);
        if (m_zwischendurch)
            m_zwischendurch();
        Lesen(DBKopf.Lhaeder + erster * laenge, block.data(), block.size(), "Satz", erster + 1, FSatzAnzahl);
        for (qint64 r = 0; r < anzahl; ++r) {
            const char *satz = block.constData() + r * laenge;
            if (satz[0] == '*')
                continue;
            for (const TDBaseFeld *feld : texte) {
                const char *wert = satz + feld->Offset();
                // Only bytes above 0x7F count, and most fields hold none.
                if (NurAscii(std::string_view(wert, size_t(feld->Laenge()))))
                    continue;
                const qsizetype n = qsizetype(qstrnlen(wert, uint(feld->Laenge())));
                statistik.zaehlen(QByteArrayView(wert, n), n == feld->Laenge());
            }
        }
    }
}

Codeseite TDBaseTable::TextCodeseite()
{
    if (!m_codeseiteBekannt) {
        m_codeseite = DBaseCodeseiteWaehlen(m_cpg, static_cast<unsigned char>(DBKopf.fillo[29 - 12]),
                                            [this](TextStatistik &statistik) { TexteZaehlen(statistik); });
        m_codeseiteBekannt = true;
    }
    return m_codeseite;
}

QString TDBaseTable::Text(const QByteArray &Bytes, bool voll)
{
    const bool ascii = NurAscii(std::string_view(Bytes.constData(), size_t(Bytes.size())));
    // Control characters become blanks, undecodable bytes '?' (DatenbankText).
    if (ascii)
        return DatenbankText(QString::fromLatin1(Bytes));
    return DatenbankText(TextInCodeseite(Bytes, TextCodeseite(), &m_utf8Ersetzt, voll));
}

void TDBaseTable::Lesen(qint64 offset, char *ziel, qint64 laenge, const char *was, qint64 nr, qint64 von) const
{
    if (DBFile && positioniertLesen(*DBFile, offset, ziel, laenge))
        return;
    // The message is built only here: reading runs once per record.
    QString text = QString::fromUtf8(was);
    if (nr > 0)
        text += ' ' + QString::number(nr);
    if (von > 0)
        text += " von " + QString::number(von);
    throw DBaseFehler(QString("Versuch hinter dem Dateiende zu lesen (%1)").arg(text));
}

void TDBaseTable::Laden()
{
    Felds.clear();
    FFeldAnzahl = 0;
    FSatzAnzahl = 0;
    FGeloescht = false;
    m_codeseiteBekannt = false;
    m_utf8Ersetzt = 0;
    m_dateiGroesse = DBFile->size();

    char kopf[KopfLaenge];
    if (m_dateiGroesse < KopfLaenge)
        throw DBaseFehler(QString("Die Datei ist mit %1 Byte zu kurz für eine dBASE-Tabelle.").arg(m_dateiGroesse));
    Lesen(0, kopf, KopfLaenge, "Tabellenkopf");
    DBKopf.Kennz = kopf[0];
    DBKopf.Jahr = quint8(kopf[1]);
    DBKopf.Monat = quint8(kopf[2]);
    DBKopf.Tag = quint8(kopf[3]);
    DBKopf.Anzahl = quint32(leseInt32(kopf + 4));
    DBKopf.Lhaeder = leseU16(kopf + 8);
    DBKopf.Laenge = leseU16(kopf + 10);
    std::memcpy(DBKopf.fillo, kopf + 12, sizeof DBKopf.fillo);

    if (DBKopf.Lhaeder < KopfLaenge + 1)
        throw DBaseFehler(QString("Der Tabellenkopf nennt eine ungültige Kopflänge (%1 Byte).").arg(DBKopf.Lhaeder));
    FSatzAnzahl = DBKopf.Anzahl;

    // 32-byte descriptors from offset 32, or dBASE 7's 48-byte ones from
    // offset 68, as the header check judges the header.
    DBFile->seek(0);
    const QByteArray kopfBytes = DBFile->read(DBKopf.Lhaeder);
    m_form = DBaseBeschreibungen(kopfBytes);
    if (m_form.erster == 0)
        m_form = DBaseEintraege32;

    // Cut towards zero; the list may end earlier at the 0x0D terminator.
    const int hoechstens = int((DBKopf.Lhaeder - m_form.erster - 1) / m_form.laenge);
    Felds.reserve(size_t(std::max(hoechstens, 0)));
    int offs = 1;
    for (int i = 0; i < hoechstens; ++i) {
        char erstes = 0;
        Lesen(m_form.erster + m_form.laenge * i, &erstes, 1, "Feldbeschreibung", i + 1);
        if (erstes == EintragEnde)
            break;
        ReadFeldeintrag(i, offs);
    }
    FFeldAnzahl = int(Felds.size());
    // The records start behind the header: a header longer than the file
    // (up to 65,535 bytes) leaves no room for them.
    if (DBKopf.Lhaeder > m_dateiGroesse)
        throw DBaseFehler(QString("Der Tabellenkopf nennt eine ungültige Kopflänge (%1 Byte): "
                                  "die Datei ist nur %2 Byte lang.")
                              .arg(DBKopf.Lhaeder)
                              .arg(m_dateiGroesse));

    // Fields that reach beyond the record would be read from the next one,
    // a record longer than its fields shifts every later column: the
    // deletion flag and the fields must fill the record exactly. Visual
    // FoxPro stores each field's place; the record is read by it.
    std::vector<DBaseFeldlage> lagen;
    const std::vector<qint64> gespeichert = DBaseGespeicherteOffsets(kopfBytes, m_form, FFeldAnzahl);
    for (int i = 0; i < FFeldAnzahl; ++i) {
        const TDBaseFeld &feld = *Felds[size_t(i)];
        lagen.push_back(
            {feld.FeldName(), gespeichert.empty() ? feld.Offset() : gespeichert[size_t(i)], feld.Laenge()});
    }
    const QString aufbau = DBaseSatzaufbauFehler(lagen, DBKopf.Laenge);
    if (!aufbau.isEmpty())
        throw DBaseFehler(aufbau);
    for (int i = 0; i < FFeldAnzahl; ++i)
        Felds[size_t(i)]->SetFeldLaenge(int(lagen[size_t(i)].offset), Felds[size_t(i)]->Laenge());

    FSatzAnzahl = SaetzeBisEndmarke();
    m_blockSaetze = 0;
}

qint64 TDBaseTable::SaetzeBisEndmarke() const
{
    // Whole records behind those the header names, up to the first one that
    // starts with the end mark, read a block at a time.
    const qint64 laenge = DBKopf.Laenge;
    const qint64 ganze = (m_dateiGroesse - DBKopf.Lhaeder) / laenge;
    qint64 saetze = DBKopf.Anzahl;
    QByteArray block;
    while (saetze < ganze) {
        const qint64 anzahl = qMin(qMax<qint64>(1, SatzBlockBytes / laenge), ganze - saetze);
        block.resize(qsizetype(anzahl * laenge));
        Lesen(SatzStart(saetze + 1), block.data(), block.size(), "Satz", saetze + 1);
        for (qint64 k = 0; k < anzahl; ++k)
            if (block[qsizetype(k * laenge)] == DateiEnde)
                return saetze + k;
        saetze += anzahl;
    }
    return saetze;
}

void TDBaseTable::ReadFeldeintrag(int Nr, int &Offs)
{
    char eintrag[DBaseEintraege48.laenge];
    Lesen(m_form.erster + m_form.laenge * Nr, eintrag, m_form.laenge, "Feldbeschreibung", Nr + 1);
    const QByteArray name(eintrag, m_form.name);
    const char typ = eintrag[m_form.typ];
    const int laenge = static_cast<unsigned char>(eintrag[m_form.feldLaenge]);
    if (laenge == 0)
        throw DBaseFehler(QString("Das Feld %1 (Nr. %2) hat die Länge 0.").arg(nameText(name)).arg(Nr + 1));
    std::unique_ptr<TDBaseFeld> feld = DBaseFeldAnlegen(typ, laenge, DBKopf.Kennz);
    feld->SetFeldName(name);
    feld->SetTypBuchstabe(typ);
    feld->SetFeldLaenge(Offs, laenge);
    Offs += laenge;
    Felds.push_back(std::move(feld));
}

qint64 TDBaseTable::SatzStart(qint64 Nr) const
{
    return qint64(DBKopf.Lhaeder) + (Nr - 1) * qint64(DBKopf.Laenge);
}

qint64 TDBaseTable::SaetzeImDateiBereich() const
{
    if (DBKopf.Laenge == 0 || m_dateiGroesse < DBKopf.Lhaeder)
        return 0;
    return qMin<qint64>(FSatzAnzahl, (m_dateiGroesse - DBKopf.Lhaeder) / DBKopf.Laenge);
}

const char *TDBaseTable::Satz(qint64 Nr, qint64 bytes)
{
    if (Nr < 1 || Nr > FSatzAnzahl)
        throw DBaseFehler(QString("Satz %1 gibt es nicht (die Tabelle hat %2 Sätze).").arg(Nr).arg(FSatzAnzahl));
    if (Nr >= m_blockErster && Nr - m_blockErster < m_blockSaetze)
        return m_block.constData() + (Nr - m_blockErster) * qint64(DBKopf.Laenge);
    m_blockSaetze = 0;
    const qint64 imBereich = SaetzeImDateiBereich();
    if (Nr > imBereich) {
        // Not wholly inside the file: only the bytes asked for; a read past
        // the end reports the file's early end.
        m_block.resize(qsizetype(bytes));
        Lesen(SatzStart(Nr), m_block.data(), bytes, "Satz", Nr, FSatzAnzahl);
        return m_block.constData();
    }
    // The records from Nr on, as many as fit a block and lie inside the file.
    const qint64 saetze = qMin(qMax<qint64>(1, SatzBlockBytes / DBKopf.Laenge), imBereich - Nr + 1);
    m_block.resize(qsizetype(saetze * DBKopf.Laenge));
    Lesen(SatzStart(Nr), m_block.data(), m_block.size(), "Satz", Nr, FSatzAnzahl);
    m_blockErster = Nr;
    m_blockSaetze = saetze;
    return m_block.constData();
}

const char *TDBaseTable::SatzLesen(qint64 Nr)
{
    const char *satz = Satz(Nr, DBKopf.Laenge);
    FGeloescht = satz[0] == '*';
    return satz;
}

void TDBaseTable::ReadSatz(qint64 Nr)
{
    const char *satz = SatzLesen(Nr);
    for (const auto &feld : Felds)
        feld->WertAusSatz(satz);
}

void TDBaseTable::ReadGeloescht(qint64 Nr)
{
    FGeloescht = Satz(Nr, 1)[0] == '*';
}

void TDBaseTable::ReadFeldWert(qint64 Nr, int n)
{
    TDBaseFeld *feld = GetFeld(n);
    if (feld == nullptr || Nr < 1 || Nr > FSatzAnzahl || !DBFile)
        return;
    if (feld->FeldTyp() == QLatin1String("C"))
        feld->ReadCharFeld(*DBFile, SatzStart(Nr));
    else
        feld->ReadFeld(*DBFile, SatzStart(Nr));
}

QByteArray TDBaseTable::GetAsString(int Nr) const
{
    const TDBaseFeld *feld = GetFeld(Nr);
    return feld != nullptr ? feld->AsString() : QByteArray();
}

TDBaseFeld *TDBaseTable::GetFeld(int Nr) const
{
    if (Nr < 0 || Nr >= FFeldAnzahl)
        return nullptr;
    return Felds[size_t(Nr)].get();
}

int TDBaseTable::FindFeldNummer(const QString &Name) const
{
    const QString gesucht = Name.trimmed().toUpper();
    for (int i = 0; i < FFeldAnzahl; ++i) {
        if (nameText(Felds[size_t(i)]->FeldName()) == gesucht)
            return i;
    }
    return -1;
}

TDBaseFeld *TDBaseTable::FindFeld(const QString &Name) const
{
    return GetFeld(FindFeldNummer(Name));
}
