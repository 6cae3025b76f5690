#include "platform/Codeseitenwahl.h"

#include "platform/Sprachmodell.h"

#include <QByteArray>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// dBASE language drivers of 8-bit code pages.
constexpr std::pair<unsigned char, int> Sprachtreiber[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x14, 850},  {0x15, 437},  {0x16, 850},  {0x17, 865},   {0x18, 437},  {0x19, 437},  {0x1A, 850},
    {0x1B, 437},  {0x1C, 863},  {0x1D, 850},  {0x1F, 852},   {0x22, 852},  {0x23, 852},  {0x24, 860},
    {0x25, 850},  {0x26, 866},  {0x37, 850},  {0x40, 852},   {0x50, 874},  {0x57, 1252}, {0x58, 1252},
    {0x59, 1252}, {0x64, 852},  {0x65, 866},  {0x66, 865},   {0x67, 861},  {0x6A, 737},  {0x6B, 857},
    {0x6C, 863},  {0x7C, 874},  {0x7D, 1255}, {0x7E, 1256},  {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},
    {0xCB, 1253}, {0xCC, 1257},
};

// The parts of ISO 8859 (there is no part 12); part 1 reads as Windows-1252.
constexpr std::pair<int, Codeseite> IsoTeile[] = {
    {1, Codeseite::Windows1252}, {2, Codeseite::Iso8859_2},   {3, Codeseite::Iso8859_3},
    {4, Codeseite::Iso8859_4},   {5, Codeseite::Iso8859_5},   {6, Codeseite::Iso8859_6},
    {7, Codeseite::Iso8859_7},   {8, Codeseite::Iso8859_8},   {9, Codeseite::Iso8859_9},
    {10, Codeseite::Iso8859_10}, {11, Codeseite::Iso8859_11}, {13, Codeseite::Iso8859_13},
    {14, Codeseite::Iso8859_14}, {15, Codeseite::Iso8859_15}, {16, Codeseite::Iso8859_16},
};

// The text without a leading `vorsilbe` and one separator after it; false when it does not start so.
bool ohneVorsilbe(std::string_view &text, std::string_view vorsilbe)
{
    if (text.substr(0, vorsilbe.size()) != vorsilbe)
        return false;
    text.remove_prefix(vorsilbe.size());
    if (!text.empty() && (text[0] == '-' || text[0] == '_' || text[0] == ' '))
        text.remove_prefix(1);
    return true;
}

// The number a whole text of one to five digits gives; -1 for any other text.
int nummer(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return -1;
    int wert = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

bool windowsSeite(Codeseite seite)
{
    switch (seite) {
    case Codeseite::Windows874:
    case Codeseite::Windows1250:
    case Codeseite::Windows1251:
    case Codeseite::Windows1252:
    case Codeseite::Windows1253:
    case Codeseite::Windows1254:
    case Codeseite::Windows1255:
    case Codeseite::Windows1256:
    case Codeseite::Windows1257:
        return true;
    default:
        return false;
    }
}

// The bytes that German DOS tables use of code page 850: ü ä Ä ö Ö Ü ß ´ § ° ³ ².
constexpr std::string_view DeutscheOemBytes = "\x81\x84\x8E\x94\x99\x9A\xE1\xEF\xF5\xF8\xFC\xFD";

// Distinct words gathered at most.
constexpr size_t WoerterHoechstens = 2000;
// By how much a Central European code page must read the texts better than
// a Western one: the program's users write German.
constexpr qint64 Marge = 16;

bool undefiniert(char16_t z)
{
    return z == 0 || (z >= 0x80 && z <= 0x9F);
}

bool wortByte(unsigned char b)
{
    return b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

bool ziffer(const unsigned char *p, qsizetype i, qsizetype n)
{
    return i >= 0 && i < n && p[i] >= '0' && p[i] <= '9';
}

} // namespace

bool CodeseiteAusCpg(QByteArrayView text, Codeseite &seite)
{
    if (text.startsWith("\xEF\xBB\xBF")) // saved by an editor with a byte order mark
        text = text.sliced(3);
    const QByteArray gross = text.toByteArray().trimmed().toUpper();
    std::string_view t(gross.constData(), size_t(gross.size()));
    if (t == "UTF-8" || t == "UTF8") {
        seite = Codeseite::Utf8;
        return true;
    }
    if (t == "LATIN1" || t == "LATIN-1") {
        seite = Codeseite::Windows1252;
        return true;
    }
    std::string_view iso = t;
    ohneVorsilbe(iso, "ISO");
    if (iso.substr(0, 4) == "8859") {
        iso.remove_prefix(4);
        if (!iso.empty() && (iso[0] == '-' || iso[0] == '_' || iso[0] == ' '))
            iso.remove_prefix(1);
        const int teil = iso.size() <= 2 ? nummer(iso) : -1;
        for (const auto &[n, s] : IsoTeile)
            if (n == teil) {
                seite = s;
                return true;
            }
        return false;
    }
    for (const std::string_view vorsilbe : {"WINDOWS", "ANSI", "OEM", "IBM", "CP"})
        if (ohneVorsilbe(t, vorsilbe))
            break;
    const int n = nummer(t);
    return n >= 0 && CodeseiteAusNummer(n, seite);
}

bool CodeseiteAusSprachtreiber(unsigned char treiber, Codeseite &seite)
{
    for (const auto &[kennung, nummer] : Sprachtreiber)
        if (kennung == treiber)
            return CodeseiteAusNummer(nummer, seite);
    return false;
}

qsizetype Utf8Angefangen(QByteArrayView bytes)
{
    // A lead byte among the last three bytes whose sequence needs more bytes than follow it.
    for (qsizetype k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (b < 0xC2 || b > 0xF4)
            return 0; // no lead byte
        const int laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return laenge > k ? k : 0;
    }
    return 0;
}

void TextStatistik::zaehlen(QByteArrayView text, bool voll)
{
    qsizetype n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 0x20) {
        --n;
        voll = false;
    }
    const QByteArrayView bytes = text.first(n);
    const std::string_view sicht(bytes.data(), size_t(bytes.size()));
    // One pass: whether a byte lies above 0x7F, how often each such byte
    // stands (every one stands in a word and is counted there), and where
    // the text is remembered.
    unsigned char oder = 0;
    quint32 streuung = 2166136261u; // FNV-1a
    for (const char c : sicht) {
        const auto b = static_cast<unsigned char>(c);
        oder |= b;
        streuung = (streuung ^ b) * 16777619u;
        if (b >= 0x80)
            ++m_anzahl[b - 0x80];
    }
    // Words and UTF-8 sequences are counted at bytes above 0x7F: ASCII adds nothing.
    if (oder < 0x80)
        return;
    streuung ^= voll ? 1u : 0u;
    Gezaehlt &g = m_gedaechtnis.eintraege[streuung % m_gedaechtnis.eintraege.size()];
    if (g.voll == voll && !g.text.empty() && g.text == sicht) {
        for (qint64 *anzahl : g.woerter)
            ++*anzahl;
        m_utf8.dazu(g.utf8);
        return;
    }

    g.text.assign(sicht);
    g.voll = voll;
    g.woerter.clear();
    woerterZaehlen(bytes, g.woerter);
    // A sequence cut by the field's end is neither valid nor invalid.
    const QByteArrayView ganz = voll ? bytes.first(n - Utf8Angefangen(bytes)) : bytes;
    g.utf8 = Utf8Befund();
    g.utf8.pruefen(std::string_view(ganz.data(), size_t(ganz.size())));
    m_utf8.dazu(g.utf8);
}

void TextStatistik::woerterZaehlen(QByteArrayView text, std::vector<qint64 *> &gezaehlt)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        qsizetype anfang = i;
        while (anfang > 0 && wortByte(p[anfang - 1]))
            --anfang;
        qsizetype ende = i;
        while (ende < n && wortByte(p[ende]))
            ++ende;
        // A number right beside the word or one blank away.
        const bool nebenZahl =
            ziffer(p, anfang - 1, n) || (anfang >= 2 && p[anfang - 1] == ' ' && ziffer(p, anfang - 2, n)) ||
            ziffer(p, ende, n) || (ende + 1 < n && p[ende] == ' ' && ziffer(p, ende + 1, n));
        auto &woerter = m_woerter[nebenZahl ? 1 : 0];
        const std::string_view wort(reinterpret_cast<const char *>(p + anfang), size_t(ende - anfang));
        if (const auto stelle = woerter.find(wort); stelle != woerter.end()) {
            ++stelle->second;
            gezaehlt.push_back(&stelle->second);
        } else if (m_woerter[0].size() + m_woerter[1].size() < WoerterHoechstens) {
            gezaehlt.push_back(&woerter.emplace(wort, 1).first->second);
        }
        i = ende;
    }
}

qint64 TextStatistik::anzahl(std::string_view bytes) const
{
    qint64 summe = 0;
    for (int b = 0x80; b < 0x100; ++b)
        if (bytes.empty() || bytes.find(char(b)) != std::string_view::npos)
            summe += m_anzahl[size_t(b - 0x80)];
    return summe;
}

bool TextStatistik::enthaelt(unsigned char byte) const
{
    return byte >= 0x80 && m_anzahl[size_t(byte - 0x80)] > 0;
}

bool TextStatistik::hatUndefinierte(Codeseite seite) const
{
    for (int b = 0x80; b < 0x100; ++b)
        if (enthaelt(static_cast<unsigned char>(b)) &&
            undefiniert(CodeseiteZeichen(seite, static_cast<unsigned char>(b))))
            return true;
    return false;
}

qint64 TextStatistik::punkte(Codeseite seite) const
{
    const Sprachlesart lesart(seite);
    qint64 summe = 0;
    for (int nebenZahl = 0; nebenZahl < 2; ++nebenZahl)
        for (const auto &[wort, anzahl] : m_woerter[nebenZahl])
            summe += lesart.punkte(wort, nebenZahl != 0) * anzahl;
    return summe;
}

Codeseite CodeseiteDerTexte(const TextStatistik &statistik)
{
    if (statistik.utf8())
        return Codeseite::Utf8;
    const qint64 punkte850 = statistik.punkte(Codeseite::Dos850);
    const qint64 punkte1252 = statistik.punkte(Codeseite::Windows1252);
    Codeseite beste = punkte1252 > punkte850 ? Codeseite::Windows1252 : Codeseite::Dos850;
    // Where both read the texts equally well, the classic reading of German
    // tables decides: Windows-1252, but for the bytes of code page 850's
    // German letters and signs. 850 keeps the tie where at least half the
    // bytes are those.
    if (punkte1252 == punkte850 && 2 * statistik.anzahl(DeutscheOemBytes) < statistik.anzahl())
        beste = Codeseite::Windows1252;
    qint64 bestePunkte = std::max(punkte850, punkte1252) + Marge;
    for (const Codeseite seite : {Codeseite::Windows1250, Codeseite::Dos852}) {
        const qint64 punkte = statistik.punkte(seite);
        if (punkte > bestePunkte) {
            beste = seite;
            bestePunkte = punkte;
        }
    }
    return beste;
}

Codeseite DBaseCodeseiteWaehlen(QByteArrayView cpgText, unsigned char sprachtreiber,
                                const std::function<void(TextStatistik &)> &texteZaehlen)
{
    Codeseite seite = Codeseite::Dos850;
    if (CodeseiteAusCpg(cpgText, seite))
        return seite;
    Codeseite treiber = Codeseite::Dos850;
    const bool hatTreiber = CodeseiteAusSprachtreiber(sprachtreiber, treiber);
    bool vollstaendig = hatTreiber;
    for (int b = 0x80; b < 0x100 && vollstaendig; ++b)
        vollstaendig = !undefiniert(CodeseiteZeichen(treiber, static_cast<unsigned char>(b)));
    if (vollstaendig && !windowsSeite(treiber))
        return treiber; // every byte has a character there: no need to look at the texts
    TextStatistik statistik;
    texteZaehlen(statistik);
    // Valid UTF-8 is almost never meant as a Windows code page; an OEM
    // driver's page is kept while the texts have a character there.
    if (statistik.utf8() && (!hatTreiber || windowsSeite(treiber)))
        return Codeseite::Utf8;
    if (hatTreiber && !statistik.hatUndefinierte(treiber))
        return treiber;
    if (statistik.utf8())
        return Codeseite::Utf8;
    return CodeseiteDerTexte(statistik);
}

QString TextInCodeseite(QByteArrayView bytes, Codeseite seite, qint64 *ersetzt, bool voll)
{
    if (seite != Codeseite::Utf8)
        return CodeseiteZuText(bytes, seite);
    const std::string_view ganz(bytes.data(), size_t(bytes.size() - (voll ? Utf8Angefangen(bytes) : 0)));
    if (ErsteAnsiStelle(ganz) == std::string_view::npos)
        return QString::fromUtf8(ganz.data(), qsizetype(ganz.size()));
    std::string text;
    const long long anzahl = Utf8MitAnsiErsatz(ganz, text);
    if (ersetzt != nullptr)
        *ersetzt += anzahl;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
