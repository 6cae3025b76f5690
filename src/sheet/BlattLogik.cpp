#include "sheet/BlattLogik.h"

#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool istRand(unsigned char c)
{
    return c <= ' ';
}

std::string_view ohneRand(std::string_view s)
{
    while (!s.empty() && istRand(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && istRand(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool istZiffer(char c)
{
    return c >= '0' && c <= '9';
}

// OhneTausenderPunkt on bytes. Returns a view either of s or of puffer.
std::string_view ohneTausenderPunkt(std::string_view s, std::string &puffer)
{
    const std::string_view t = ohneRand(s);
    for (const char c : t) {
        if (!istZiffer(c) && c != '.' && c != ',' && c != '+' && c != '-')
            return s;
    }
    const size_t komma = t.find(',');
    // A comma at position 5 or later (from 1): every point is a thousands point.
    bool punkteWeg = komma != std::string_view::npos && komma >= 4;
    if (!punkteWeg)
        punkteWeg = t.size() >= 4 && t[t.size() - 4] == '.';
    if (!punkteWeg || t.find('.') == std::string_view::npos)
        return t;
    puffer.clear();
    for (const char c : t) {
        if (c != '.')
            puffer.push_back(c);
    }
    return puffer;
}

// The whole text as a 32-bit signed integer (blanks at the ends allowed).
bool ganzzahlLesen(std::string_view s, long long &wert)
{
    s = ohneRand(s);
    size_t i = 0;
    bool negativ = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negativ = s[i++] == '-';
    if (i >= s.size())
        return false;
    long long zahl = 0;
    for (; i < s.size(); ++i) {
        if (!istZiffer(s[i]))
            return false;
        zahl = zahl * 10 + (s[i] - '0');
        if (zahl > 2147483648LL)
            return false;
    }
    if (negativ)
        zahl = -zahl;
    if (zahl > 2147483647LL)
        return false;
    wert = zahl;
    return true;
}

// The whole text as a decimal number with ',' or '.' as the decimal point,
// optional sign and exponent; blanks at the ends allowed.
bool dezimalLesen(std::string_view s, long double &wert)
{
    s = ohneRand(s);
    std::array<char, 96> c{};
    size_t n = 0;
    auto nimm = [&](char z) {
        if (n + 1 < c.size())
            c[n++] = z;
        else
            n = c.size(); // too long to be a number we show; marks failure
    };
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        nimm(s[i++]);
    int ziffern = 0;
    while (i < s.size() && istZiffer(s[i])) {
        nimm(s[i++]);
        ++ziffern;
    }
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        nimm('.');
        ++i;
        while (i < s.size() && istZiffer(s[i])) {
            nimm(s[i++]);
            ++ziffern;
        }
    }
    if (ziffern == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        nimm('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            nimm(s[i++]);
        int exponentZiffern = 0;
        while (i < s.size() && istZiffer(s[i])) {
            nimm(s[i++]);
            ++exponentZiffern;
        }
        if (exponentZiffern == 0)
            return false;
    }
    if (i != s.size())
        return false;
    if (n >= c.size()) {
        // Long digit runs: parse from a heap copy.
        std::string lang;
        for (const char z : s)
            lang.push_back(z == ',' ? '.' : z);
        wert = std::strtold(lang.c_str(), nullptr);
    } else {
        c[n] = '\0';
        wert = std::strtold(c.data(), nullptr);
    }
    return std::isfinite(wert);
}

// The plain form of nearly every number cell, read without strtold: a sign,
// up to 19 digits, a comma or point and up to 27 decimals, nothing else.
// The digits as a 64-bit whole number divided by the power of ten, both
// exact in extended precision, give the one correctly rounded quotient,
// which is what strtold gives for the text.
bool schlichtLesen(std::string_view s, long double &wert)
{
    // 10^0 .. 10^27: 5^27 still fits the 64-bit significand, so each is exact.
    static const auto zehner = [] {
        std::array<long double, 28> t{};
        t[0] = 1;
        for (size_t k = 1; k < t.size(); ++k)
            t[k] = t[k - 1] * 10;
        return t;
    }();
    size_t i = 0;
    const bool negativ = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
        ++i;
    unsigned long long zahl = 0;
    int ziffern = 0; // from the first non-zero one
    bool ziffer = false;
    int nachKomma = -1; // -1: no decimal mark yet
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (istZiffer(c)) {
            ziffer = true;
            if (zahl != 0 || c != '0') {
                if (++ziffern > 19)
                    return false;
            }
            zahl = zahl * 10 + unsigned(c - '0');
            if (nachKomma >= 0 && ++nachKomma >= int(zehner.size()))
                return false;
        } else if ((c == ',' || c == '.') && nachKomma < 0) {
            nachKomma = 0;
        } else {
            return false;
        }
    }
    if (!ziffer)
        return false;
    const long double betrag = static_cast<long double>(zahl) / zehner[size_t(std::max(nachKomma, 0))];
    wert = negativ ? -betrag : betrag;
    return true;
}

// A QString as ASCII bytes, or false when it holds anything beyond ASCII.
bool alsAscii(const QString &s, std::string &bytes)
{
    bytes.resize(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t z = s[i].unicode();
        if (z >= 0x80)
            return false;
        bytes[size_t(i)] = char(z);
    }
    return true;
}

} // namespace

QString SpaltenBuchstabe(int Spalte)
{
    return QString(QChar(Spalte + 64));
}

QString SpaltenName(int Spalte)
{
    if (Spalte <= 26)
        return SpaltenBuchstabe(Spalte);
    return SpaltenBuchstabe((Spalte - 1) / 26) + SpaltenBuchstabe((Spalte - 1) % 26 + 1);
}

QString ZellAdresse(int Spalte, int Zeile)
{
    const QString raum = Spalte <= 26 ? QStringLiteral("   ") : QStringLiteral("  ");
    return raum + SpaltenName(Spalte) + QString::number(Zeile);
}

QString OhneTausenderPunkt(const QString &s)
{
    std::string bytes;
    if (!alsAscii(s, bytes))
        return s;
    std::string puffer;
    const std::string_view ergebnis = ohneTausenderPunkt(bytes, puffer);
    if (ergebnis.data() == bytes.data() && ergebnis.size() == bytes.size())
        return s;
    return QString::fromLatin1(ergebnis.data(), qsizetype(ergebnis.size()));
}

std::string_view OhneTausenderPunkt(std::string_view utf8, std::string &puffer)
{
    return ohneTausenderPunkt(utf8, puffer);
}

bool GanzzahlLesen(std::string_view utf8, long long &wert)
{
    return ganzzahlLesen(utf8, wert);
}

ZellInhalt ZellAuswerten(std::string_view utf8)
{
    ZellInhalt inhalt;
    // A character that no number holds (a letter, anything beyond ASCII) makes
    // a text, found without looking at the rest of a long one. Blanks and
    // control characters are trimmed; inside, the parse below refuses them.
    const bool zahlzeichen = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return istRand(static_cast<unsigned char>(c)) || istZiffer(c) || c == ',' || c == '.' || c == '+' ||
               c == '-' || c == 'e' || c == 'E';
    });
    if (!zahlzeichen) {
        inhalt.art = ArtText;
        return inhalt;
    }
    std::string puffer;
    const std::string_view c = ohneTausenderPunkt(utf8, puffer);
    if (ohneRand(c).empty())
        return inhalt;
    // Two decimal marks (a date "15.03.2001") make no number for either
    // reader below: a text without trying them.
    const auto marken = std::count_if(c.begin(), c.end(), [](char z) { return z == ',' || z == '.'; });
    long double wert = 0;
    if (marken > 1 || (!schlichtLesen(c, wert) && !dezimalLesen(c, wert))) {
        inhalt.art = ArtText;
        return inhalt;
    }
    inhalt.wert = wert;
    long long ganz = 0;
    if (ganzzahlLesen(c, ganz)) {
        inhalt.art = ArtGanzzahl;
        inhalt.ganzzahl = ganz;
    } else {
        inhalt.art = ArtDezimal;
    }
    return inhalt;
}

ZellInhalt ZellAuswerten(const QString &s)
{
    std::string bytes;
    if (!alsAscii(s, bytes)) {
        ZellInhalt inhalt;
        inhalt.art = ArtText;
        return inhalt;
    }
    return ZellAuswerten(std::string_view(bytes));
}

bool BlattZahlAlsDouble(long double wert, double &zahl)
{
    static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent,
                  "the sheet's text of DBL_MAX is read into a wider type");
    // DBL_MAX = 1.7976931348623157e308, rounded to 15 significant digits.
    constexpr long double GezeigtesMaximum = 1.79769313486232e308L;
    zahl = double(wert);
    if (std::isinf(zahl) && std::fabs(wert) <= GezeigtesMaximum) {
        zahl = std::copysign(std::numeric_limits<double>::max(), zahl);
        return true;
    }
    return std::isfinite(zahl) && (zahl != 0 || wert == 0);
}

int ZellTyp(std::string_view utf8)
{
    return ZellAuswerten(utf8).art;
}

int ZellTyp(const QString &s)
{
    return ZellAuswerten(s).art;
}

QString OhneRandLeerzeichen(const QString &s)
{
    qsizetype anfang = 0;
    qsizetype ende = s.size();
    while (anfang < ende && s[anfang].unicode() <= ' ')
        ++anfang;
    while (ende > anfang && s[ende - 1].unicode() <= ' ')
        --ende;
    return s.mid(anfang, ende - anfang);
}

namespace {

const std::string &trennerUtf8()
{
    // Asked for every decimal cell: converted only when the separator changes.
    thread_local QChar letzter;
    thread_local std::string text;
    const QChar trenner = FormatSettings().DecimalSeparator;
    if (text.empty() || trenner != letzter) {
        letzter = trenner;
        text = QString(trenner).toStdString();
    }
    return text;
}

} // namespace

QString FestkommaText(long double wert, int stellen)
{
    // At most 15 significant digits; beyond that the general format.
    if (!std::isfinite(wert) || std::fabs(wert) >= 1e15L)
        return FloatToStr(wert);
    return FloatToStrFixed(wert, stellen, 15);
}

namespace {

QString anzeigeAusInhalt(const ZellInhalt &inhalt, int genauigkeit)
{
    switch (inhalt.art) {
    case ArtGanzzahl:
        return QString::number(inhalt.ganzzahl);
    case ArtDezimal:
        return genauigkeit >= 0 ? FestkommaText(inhalt.wert, genauigkeit) : FloatToStr(inhalt.wert);
    default:
        return QString();
    }
}

} // namespace

std::string_view Utf8Anfang(std::string_view utf8, qsizetype zeichen)
{
    if (zeichen < 0 || utf8.size() <= size_t(zeichen))
        return utf8;
    size_t i = 0;
    for (qsizetype n = 0; n < zeichen && i < utf8.size(); ++n) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
    }
    return utf8.substr(0, i);
}

QString ZellAnzeigeText(std::string_view utf8, int genauigkeit, int *art, qsizetype hoechstensZeichen)
{
    const ZellInhalt inhalt = ZellAuswerten(utf8);
    if (art != nullptr)
        *art = inhalt.art;
    if (inhalt.art == ArtText) {
        // Blanks and control characters are single bytes in UTF-8: trimmed
        // as bytes, the same as trimming the text.
        const std::string_view t = Utf8Anfang(ohneRand(utf8), hoechstensZeichen);
        return OhneRandLeerzeichen(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    return anzeigeAusInhalt(inhalt, genauigkeit);
}

QString ZellAnzeigeText(const QString &s, int genauigkeit)
{
    const ZellInhalt inhalt = ZellAuswerten(s);
    if (inhalt.art == ArtText)
        return OhneRandLeerzeichen(s);
    return anzeigeAusInhalt(inhalt, genauigkeit);
}

namespace {

// A plain decimal `ganz`,`bruch` (the digits before and after the comma, not
// both empty, at most 18 significant) shown with `genauigkeit` decimals (-1:
// the general format, up to 15 significant digits) from its digits, without
// a number conversion. False where that needs more digits or an exponent.
[[gnu::noinline]] bool dezimalAusZiffern(bool negativ, std::string_view ganz, std::string_view bruch,
                                         int genauigkeit, std::string &anzeige)
{
    // Significant digits as the extended value's 18 digits would give them.
    std::array<int, 20> d{};
    int n = 0;
    int intStellen = 0;
    bool begonnen = false;
    for (size_t k = 0; k < ganz.size() + bruch.size(); ++k) {
        const int z = (k < ganz.size() ? ganz[k] : bruch[k - ganz.size()]) - '0';
        const bool vorKomma = k < ganz.size();
        if (!begonnen && z == 0) {
            if (!vorKomma)
                --intStellen;
            continue;
        }
        if (!begonnen)
            begonnen = true;
        if (n == 18)
            return false;
        d[size_t(1 + n++)] = z;
        if (vorKomma)
            ++intStellen;
    }
    if (intStellen > 15)
        return false;
    if (n == 0) { // zero: no sign
        if (genauigkeit >= 0)
            FestkommaAusZiffernUtf8(false, d, 0, std::min(genauigkeit, 18), 15, anzeige);
        else
            anzeige.assign(1, '0');
        return true;
    }
    if (genauigkeit >= 0) {
        FestkommaAusZiffernUtf8(negativ, d, intStellen, std::min(genauigkeit, 18), 15, anzeige);
        return true;
    }
    // The general format: all digits, no trailing zeros, no exponent.
    while (d[size_t(n)] == 0)
        --n;
    if (n > 15 || intStellen - 1 < -4)
        return false;
    anzeige.clear();
    if (negativ)
        anzeige.push_back('-');
    if (intStellen <= 0) {
        anzeige.push_back('0');
        anzeige.append(trennerUtf8());
        anzeige.append(size_t(-intStellen), '0');
        for (int k = 1; k <= n; ++k)
            anzeige.push_back(char('0' + d[size_t(k)]));
        return true;
    }
    for (int k = 1; k <= std::max(n, intStellen); ++k) {
        if (k == intStellen + 1)
            anzeige.append(trennerUtf8());
        anzeige.push_back(char('0' + (k <= n ? d[size_t(k)] : 0)));
    }
    return true;
}

// An integer of more than one digit with a plus sign, leading zeros or a
// minus zero, shown in plain digits.
[[gnu::noinline]] void ganzzahlNeuSchreiben(bool negativ, std::string_view ganz, std::string &anzeige)
{
    long long wert = 0;
    for (const char z : ganz)
        wert = wert * 10 + (z - '0');
    anzeige = std::to_string(negativ ? -wert : wert);
}

// The plain cell texts that make up nearly every sheet, shown without a
// number conversion: an integer of up to 9 digits, and a decimal with a
// comma and no points of up to 18 digits. False for anything else. `sicht`
// receives the display text: `t` itself where the text is shown as it
// stands, else the text made in `anzeige`. `dezimalKomma`: the decimal
// separator is ','.
bool einfacheZahlAnzeigen(std::string_view t, int genauigkeit, bool dezimalKomma, std::string &anzeige,
                          std::string_view &sicht, int &art)
{
    size_t i = 0;
    const bool negativ = t[0] == '-';
    if (t[0] == '+' || t[0] == '-')
        ++i;
    const size_t anfangGanz = i;
    while (i < t.size() && istZiffer(t[i]))
        ++i;
    const std::string_view ganz = t.substr(anfangGanz, i - anfangGanz);
    if (i == t.size()) {
        if (ganz.empty() || ganz.size() > 9)
            return false;
        art = ArtGanzzahl;
        // Without a plus sign, leading zeros or a minus zero it shows as it stands.
        if (t[0] != '+' && (ganz[0] != '0' || (ganz.size() == 1 && !negativ))) {
            sicht = t;
            return true;
        }
        ganzzahlNeuSchreiben(negativ, ganz, anzeige);
        sicht = anzeige;
        return true;
    }
    if (t[i] != ',')
        return false;
    const std::string_view bruch = t.substr(i + 1);
    if (!std::all_of(bruch.begin(), bruch.end(), istZiffer) || ganz.size() + bruch.size() == 0)
        return false;
    // At most the decimals shown and at most 15 digits with the missing
    // decimals' zeros: nothing is rounded, and without a plus sign, leading
    // zeros (but the one before the comma of a value below 1) or a minus
    // zero the text shows as it stands, those zeros added.
    const bool wieGeschrieben =
        dezimalKomma && genauigkeit >= 1 && genauigkeit <= 18 && bruch.size() <= size_t(genauigkeit) &&
        t[0] != '+' && ganz.size() + size_t(genauigkeit) <= 15 && !ganz.empty() &&
        (ganz[0] != '0' || (ganz.size() == 1 && (!negativ || std::any_of(bruch.begin(), bruch.end(),
                                                                         [](char z) { return z != '0'; }))));
    if (wieGeschrieben) {
        art = ArtDezimal;
        if (bruch.size() == size_t(genauigkeit)) {
            sicht = t;
            return true;
        }
        anzeige.assign(t);
        anzeige.append(size_t(genauigkeit) - bruch.size(), '0');
        sicht = anzeige;
        return true;
    }
    if (!dezimalAusZiffern(negativ, ganz, bruch, genauigkeit, anzeige))
        return false;
    art = ArtDezimal;
    sicht = anzeige;
    return true;
}

// The characters of a number's text counted in 16-bit fields of a sum:
// digits and signs in the lowest, then points, commas, and in the highest
// 'e', 'E' and blanks (which keep ohneTausenderPunkt from taking points
// out); 0 for every other byte.
constexpr std::array<unsigned long long, 256> zahlzeichenZaehler = [] {
    std::array<unsigned long long, 256> zaehler{};
    for (char c = '0'; c <= '9'; ++c)
        zaehler[size_t(c)] = 1;
    zaehler[size_t('.')] = 1ULL << 16;
    zaehler[size_t(',')] = 1ULL << 32;
    zaehler[size_t('+')] = 1;
    zaehler[size_t('-')] = 1;
    for (const char c : {'e', 'E', ' '})
        zaehler[size_t(c)] = 1ULL << 48;
    return zaehler;
}();

// For a trimmed text of number characters only: whether ZellAuswerten finds
// more than one decimal mark in it once thousands points are taken out,
// which makes it a text ("15.03.2001"). Counted here without the copy and
// the parse: ohneTausenderPunkt leaves a text with 'e', 'E' or a blank as it
// is, and takes every point out of one whose first comma stands at the fifth
// place or later or whose fourth character from the end is a point.
bool mehrereMarken(std::string_view t, size_t punkte, size_t kommas, bool sonstige)
{
    if (punkte + kommas <= 1)
        return false;
    if (sonstige || punkte == 0)
        return true;
    const bool punkteWeg = (kommas > 0 && t.find(',') >= 4) || (t.size() >= 4 && t[t.size() - 4] == '.');
    return !punkteWeg || kommas > 1;
}

} // namespace

ZellAnzeiger::ZellAnzeiger(int genauigkeit, qsizetype hoechstensZeichen)
    : m_genauigkeit(genauigkeit), m_hoechstensZeichen(hoechstensZeichen),
      m_dezimalKomma(FormatSettings().DecimalSeparator == QLatin1Char(','))
{
}

std::string_view ZellAnzeiger::textAnfang(std::string_view t) const
{
    return ohneRand(Utf8Anfang(t, m_hoechstensZeichen));
}

std::string_view ZellAnzeiger::zahlSicht(std::string_view utf8, std::string_view t, std::string &puffer,
                                         int &art) const
{
    // The date that a date field gives, "15.03.2001", before all else: two
    // points and no thousands point (its fourth character from the end is a
    // digit), so two decimal marks, a text.
    if (t.size() == 10 && t[2] == '.' && t[5] == '.' && istZiffer(t[0]) && istZiffer(t[1]) &&
        istZiffer(t[3]) && istZiffer(t[4]) && istZiffer(t[6]) && istZiffer(t[7]) && istZiffer(t[8]) &&
        istZiffer(t[9])) {
        art = ArtText;
        return textSicht(t);
    }
    std::string_view sicht;
    if (einfacheZahlAnzeigen(t, m_genauigkeit, m_dezimalKomma, puffer, sicht, art))
        return sicht;
    return andereSicht(utf8, t, puffer, art);
}

std::string_view ZellAnzeiger::andereSicht(std::string_view utf8, std::string_view t, std::string &puffer,
                                           int &art) const
{
    // Every character at once: the kinds in 16-bit fields of a sum, one
    // test per character.
    unsigned long long summe = 0;
    for (const char c : t) {
        const unsigned long long z = zahlzeichenZaehler[static_cast<unsigned char>(c)];
        if (z == 0) { // a character that no number holds: a text
            art = ArtText;
            return textSicht(t);
        }
        summe += z;
    }
    // Digits and marks that make no number (a date "15.03.2001"): a text,
    // shown trimmed as above, without a round trip through QString. The
    // fields count right for a text shorter than 65535 characters.
    if (t.size() < 0xFFFF &&
        mehrereMarken(t, size_t(summe >> 16) & 0xFFFF, size_t(summe >> 32) & 0xFFFF, (summe >> 48) != 0)) {
        art = ArtText;
        return textSicht(t);
    }
    const ZellInhalt inhalt = ZellAuswerten(utf8);
    art = inhalt.art;
    if (inhalt.art == ArtText)
        return textSicht(t);
    puffer = anzeigeAusInhalt(inhalt, m_genauigkeit).toStdString();
    return puffer;
}

std::string_view ZellAnzeigeSicht(std::string_view utf8, int genauigkeit, std::string &puffer, int &art,
                                  qsizetype hoechstensZeichen)
{
    return ZellAnzeiger(genauigkeit, hoechstensZeichen).sicht(utf8, puffer, art);
}

void ZellAnzeigeUtf8(std::string_view utf8, int genauigkeit, std::string &anzeige, int &art,
                     qsizetype hoechstensZeichen)
{
    const std::string_view sicht = ZellAnzeigeSicht(utf8, genauigkeit, anzeige, art, hoechstensZeichen);
    if (sicht.data() != anzeige.data() || sicht.size() != anzeige.size())
        anzeige.assign(sicht);
}

int GedruckteGroesse(int bildschirmPixel, double druckerFaktor, double groessenFaktor)
{
    const long double gedruckt =
        static_cast<long double>(bildschirmPixel) * static_cast<long double>(druckerFaktor) * groessenFaktor;
    return int(RoundGerade(gedruckt));
}

namespace {

// Running sum of printed sizes; a page ends where the next size would reach
// the content size. A new page starts with the header (and the repeated row 1).
std::vector<int> seitenZaehlen(const std::vector<int> &groessen, const SeitenParameter &p, int wiederholt)
{
    std::vector<int> seiten;
    if (p.inhalt <= 0 || groessen.empty())
        return seiten;
    seiten.assign(groessen.size(), 0);
    const int kopf = GedruckteGroesse(groessen[0], p.druckerFaktor, p.groessenFaktor) * p.mitUeberschriften;
    int lage = kopf;
    int seite = 1;
    for (size_t i = 1; i < groessen.size(); ++i) {
        const int groesse = GedruckteGroesse(groessen[i], p.druckerFaktor, p.groessenFaktor);
        if (p.inhalt > lage + groesse) {
            lage += groesse;
        } else {
            ++seite;
            lage = kopf + wiederholt + groesse;
        }
        seiten[i] = seite;
    }
    return seiten;
}

} // namespace

std::vector<int> SeitenQuer(const std::vector<int> &breiten, const SeitenParameter &p)
{
    return seitenZaehlen(breiten, p, 0);
}

std::vector<int> SeitenHoch(const std::vector<int> &hoehen, const SeitenParameter &p)
{
    const int wiederholt =
        hoehen.size() > 1 ? GedruckteGroesse(hoehen[1], p.druckerFaktor, p.groessenFaktor) * p.mitWiederholungszeile
                          : 0;
    return seitenZaehlen(hoehen, p, wiederholt);
}

TextLage ZellTextLage(int links, int rechts, int textBreite, TextAusrichtung ausrichtung)
{
    TextLage lage;
    switch (ausrichtung) {
    case TextAusrichtung::Links:
        lage.x = links + 2;
        break;
    case TextAusrichtung::Rechts:
        lage.x = rechts - (textBreite + 2);
        lage.sterne = lage.x < links;
        break;
    case TextAusrichtung::Mitte:
        lage.x = std::max((links + rechts) / 2 - textBreite / 2, links + 2);
        break;
    }
    return lage;
}
