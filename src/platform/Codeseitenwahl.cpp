#include "platform/Codeseitenwahl.h"

#include <QByteArray>
#include <QChar>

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

constexpr auto nachbarn = [] {
    std::array<unsigned char, 256> art{};
    for (int b = 0; b < 256; ++b)
        art[size_t(b)] = b >= 0x80              ? TextStatistik::Hoch
                         : b >= 'a' && b <= 'z' ? TextStatistik::Klein
                         : b >= 'A' && b <= 'Z' ? TextStatistik::Gross
                                                : TextStatistik::Rand;
    return art;
}();

// Typographic punctuation of the Windows code pages (bytes 0x82..0x9F).
constexpr std::u16string_view Satzzeichen = u"‚„…†‡‰‹›‘’“”•–—ˆ˜™";
// The letters and signs that Western and Central European texts use most.
constexpr std::u16string_view Haeufig = u"äöüßéèàçñáíóúâêôîûëïÄÖÜÉ"
                                        u"ąćęłńśźżĄĆĘŁŃŚŹŻčďěňřšťůžČĎĚŇŘŠŤŮŽőűŐŰ";
constexpr std::u16string_view HaeufigeZeichen = u"€°§";
// Usual signs that speak neither for nor against a code page.
constexpr std::u16string_view Ueblich = u"©®«»·²³½¼¾±£×µ¡¿ªº\u00A0";

bool undefiniert(char16_t z)
{
    return z == 0 || (z >= 0x80 && z <= 0x9F);
}

bool buchstabe(char16_t z)
{
    return !undefiniert(z) && Ueblich.find(z) == std::u16string_view::npos && QChar(z).isLetter();
}

// How much a character speaks for the code page that gives it, standing
// between the neighbours `vor` and `nach`: a letter inside a word, or a
// capital at its start, much (the common ones) or a little; a small letter
// at a word's edge a little; a letter where no word has it (a small letter
// alone or before a capital, a capital after a small letter) against;
// punctuation between blanks, digits, capitals or the text's ends much, at a
// word's edge nothing, inside a word against; box-drawing characters and
// blocks strongly against; a byte the code page leaves undefined more
// strongly still.
int gewicht(char16_t z, int vor, int nach)
{
    if (undefiniert(z))
        return -5;
    const auto enthalten = [z](std::u16string_view liste) {
        return liste.find(z) != std::u16string_view::npos;
    };
    const auto klein = [](int n) { return n == TextStatistik::Klein || n == TextStatistik::Hoch; };
    if (enthalten(Satzzeichen)) {
        if (vor != TextStatistik::Rand && nach != TextStatistik::Rand)
            return z == u'’' ? 0 : -1; // an apostrophe belongs inside words
        return klein(vor) || klein(nach) ? 0 : 2;
    }
    if (z >= 0x2500 && z <= 0x25FF)
        return -3;
    if (enthalten(HaeufigeZeichen))
        return 3;
    if (enthalten(Ueblich))
        return 0;
    if (!QChar(z).isLetter())
        return -1;
    const int voll = enthalten(Haeufig) ? 3 : 1;
    if (QChar(z).isUpper())
        return vor != TextStatistik::Klein ? voll : -1;
    if (vor != TextStatistik::Rand && nach != TextStatistik::Rand)
        return voll; // inside a word
    return vor != TextStatistik::Rand || klein(nach) ? 1 : -1;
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
        const int laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return laenge > k ? k : 0;
    }
    return 0;
}

bool IstUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte and the number of further bytes.
        unsigned char von = 0x80;
        unsigned char bis = 0xBF;
        int folge = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            folge = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            folge = 2;
            von = b == 0xE0 ? 0xA0 : 0x80; // no overlong form
            bis = b == 0xED ? 0x9F : 0xBF; // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            folge = 3;
            von = b == 0xF0 ? 0x90 : 0x80;
            bis = b == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (n - i <= folge || p[i + 1] < von || p[i + 1] > bis)
            return false;
        for (int k = 2; k <= folge; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += folge + 1;
    }
    return true;
}

void TextStatistik::zaehlen(QByteArrayView text, bool voll)
{
    qsizetype n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 0x20) {
        --n;
        voll = false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    bool hohe = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        const int vor = i > 0 ? int(nachbarn[p[i - 1]]) : int(Rand);
        const int nach = i + 1 < n ? int(nachbarn[p[i + 1]]) : int(Rand);
        ++m_anzahl[p[i] - 0x80][size_t(vor * NachbarAnzahl + nach)];
        hohe = true;
    }
    if (!hohe)
        return;
    if (m_utf8Gueltig) {
        const QByteArrayView bytes = text.first(n);
        const QByteArrayView ganz = voll ? bytes.first(n - Utf8Angefangen(bytes)) : bytes;
        m_utf8Gueltig = IstUtf8(ganz);
        // A lead byte alone, cut by the field's end, is no multi-byte sequence.
        m_utf8Mehrbyte =
            m_utf8Mehrbyte || (m_utf8Gueltig && std::any_of(ganz.begin(), ganz.end(), [](char b) {
                                   return static_cast<unsigned char>(b) >= 0x80;
                               }));
    }
}

bool TextStatistik::enthaelt(unsigned char byte) const
{
    if (byte < 0x80)
        return false;
    for (const qint64 anzahl : m_anzahl[size_t(byte - 0x80)])
        if (anzahl > 0)
            return true;
    return false;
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
    qint64 summe = 0;
    for (int b = 0; b < 128; ++b) {
        const char16_t z = CodeseiteZeichen(seite, static_cast<unsigned char>(0x80 + b));
        for (int k = 0; k < NachbarAnzahl * NachbarAnzahl; ++k)
            if (const qint64 anzahl = m_anzahl[size_t(b)][size_t(k)])
                summe += gewicht(z, k / NachbarAnzahl, k % NachbarAnzahl) * anzahl;
    }
    return summe;
}

Codeseite CodeseiteDerTexte(const TextStatistik &statistik)
{
    if (statistik.utf8())
        return Codeseite::Utf8;
    // A Central European code page is a candidate when it reads some byte of
    // the texts as a letter that code page 850 or Windows-1252 does not.
    const auto kandidat = [&](Codeseite seite) {
        for (int b = 0x80; b < 0x100; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (statistik.enthaelt(byte) && buchstabe(CodeseiteZeichen(seite, byte)) &&
                (!buchstabe(CodeseiteZeichen(Codeseite::Dos850, byte)) ||
                 !buchstabe(CodeseiteZeichen(Codeseite::Windows1252, byte))))
                return true;
        }
        return false;
    };
    Codeseite beste = Codeseite::Dos850;
    qint64 bestePunkte = statistik.punkte(beste);
    for (const Codeseite seite : {Codeseite::Windows1252, Codeseite::Windows1250, Codeseite::Dos852}) {
        const bool mitteleuropa = seite != Codeseite::Windows1252;
        if (mitteleuropa && !kandidat(seite))
            continue;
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

QString TextInCodeseite(QByteArrayView bytes, Codeseite seite)
{
    if (seite == Codeseite::Utf8)
        return QString::fromUtf8(bytes.first(bytes.size() - Utf8Angefangen(bytes)));
    return CodeseiteZuText(bytes, seite);
}
