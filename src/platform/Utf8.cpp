#include "platform/Utf8.h"

#include "platform/Ansi.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// ASCII letters, for telling letters from blanks, digits and signs.
constexpr auto asciiBuchstabe = [] {
    std::array<bool, 256> art{};
    for (int b = 'a'; b <= 'z'; ++b)
        art[size_t(b)] = art[size_t(b - 'a' + 'A')] = true;
    return art;
}();

// The script of a character, as far as telling a name from a lone character
// amid others needs it: the scripts whose characters an 8-bit text gives by
// chance (verdaechtig), CJK with the kana, Hangul and signs written beside
// it, and Andere for all others.
enum Schrift
{
    Andere,
    Armenisch,
    Hebraeisch,
    Arabisch,
    Syrisch,
    Thaana,
    NKo,
    Ostasiatisch, // CJK with kana, Hangul, CJK signs and full-width forms
    Privat
};

Schrift schriftVon(char32_t z)
{
    if (z < 0x530)
        return Andere;
    if (z < 0x800) {
        if (z < 0x590)
            return Armenisch;
        if (z < 0x600)
            return Hebraeisch;
        if (z < 0x700 || (z >= 0x750 && z < 0x780))
            return Arabisch;
        if (z < 0x750)
            return Syrisch;
        return z < 0x7C0 ? Thaana : NKo;
    }
    if ((z >= 0x2E80 && z < 0xA4D0) || (z >= 0xAC00 && z < 0xD7B0) || (z >= 0xF900 && z < 0xFB00) ||
        (z >= 0xFE30 && z < 0xFE50) || (z >= 0xFF00 && z < 0xFFF0) || (z >= 0x20000 && z < 0x40000))
        return Ostasiatisch;
    if (z >= 0xE000 && z < 0xF900)
        return Privat;
    if (z >= 0xFB1D && z < 0xFB50)
        return Hebraeisch;
    if ((z >= 0xFB50 && z < 0xFE00) || (z >= 0xFE70 && z < 0xFEFF))
        return Arabisch;
    return Andere;
}

// The characters that an 8-bit text gives by chance.
bool verdaechtig(char32_t z)
{
    return (z >= 0x530 && z < 0x800) || (z >= 0x3400 && z < 0xA000) || (z >= 0xE000 && z < 0xF900);
}

constexpr int KeinBuchstabe = -1;

// The script of a character as a letter, KeinBuchstabe for blanks, digits,
// signs and controls. Every character of the scripts above counts as a letter.
int alsBuchstabe(char32_t z)
{
    if (z < 0x80)
        return asciiBuchstabe[z] ? int(Andere) : KeinBuchstabe;
    const Schrift schrift = schriftVon(z);
    if (schrift != Andere)
        return int(schrift);
    return QChar::isLetter(z) ? int(Andere) : KeinBuchstabe;
}

// The script of the letter at offset `i` (alsBuchstabe) and the length of its
// bytes. A byte in no valid sequence counts as a letter of another script,
// which it most likely is in the 8-bit text it came from.
int buchstabeVon(std::string_view bytes, size_t i, int &laenge)
{
    char32_t z = 0;
    laenge = Utf8Folge(bytes.substr(i), z);
    if (laenge == 0) {
        laenge = 1;
        return int(Andere);
    }
    return alsBuchstabe(z);
}

// The script of the nearest letter from offset `ab` on; KeinBuchstabe when
// none follows.
int naechsterBuchstabe(std::string_view bytes, size_t ab)
{
    while (ab < bytes.size()) {
        int laenge = 1;
        const int schrift = buchstabeVon(bytes, ab, laenge);
        if (schrift != KeinBuchstabe)
            return schrift;
        ab += size_t(laenge);
    }
    return KeinBuchstabe;
}

// How one piece of bytes above 0x7F is read.
enum class Lesung
{
    Utf8,  // a valid sequence of a plausible character, as it is
    Bytes, // each byte as its Windows-1252 character
    Steuer // a C1 control: the Windows-1252 character of its code
};

// Goes through the bytes above 0x7F in pieces, in order: `stueck(offset,
// laenge, lesung, zeichen)` for each; it returns false to stop.
template <typename Stueck> void durchgehen(std::string_view bytes, Stueck &&stueck)
{
    const size_t n = bytes.size();
    int davor = KeinBuchstabe; // the script of the nearest letter before
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            if (asciiBuchstabe[b])
                davor = Andere;
            ++i;
            continue;
        }
        char32_t z = 0;
        const int laenge = Utf8Folge(bytes.substr(i), z);
        if (laenge == 0) {
            if (!stueck(i, 1, Lesung::Bytes, char32_t(b)))
                return;
            davor = Andere; // as in buchstabeVon
            ++i;
            continue;
        }
        const auto ende = i + size_t(laenge);
        const Schrift schrift = schriftVon(z);
        Lesung lesung = Lesung::Utf8;
        if (z <= 0x9F)
            lesung = Lesung::Steuer;
        else if (verdaechtig(z) && davor != schrift && naechsterBuchstabe(bytes, ende) != schrift)
            lesung = Lesung::Bytes;
        if (!stueck(i, laenge, lesung, z))
            return;
        if (const int buchstabe = alsBuchstabe(z); buchstabe != KeinBuchstabe)
            davor = buchstabe;
        i = ende;
    }
}

} // namespace

int Utf8Folge(std::string_view s, char32_t &z)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(0);
    if (b0 < 0x80) {
        z = b0;
        return 1;
    }
    // The number of further bytes and the allowed range of the second one.
    int folge = 0;
    unsigned char von = 0x80;
    unsigned char bis = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        folge = 1;
        z = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        folge = 2;
        von = b0 == 0xE0 ? 0xA0 : 0x80; // no overlong form
        bis = b0 == 0xED ? 0x9F : 0xBF; // no surrogate
        z = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        folge = 3;
        von = b0 == 0xF0 ? 0x90 : 0x80;
        bis = b0 == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        z = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() <= size_t(folge) || b(1) < von || b(1) > bis)
        return 0;
    for (int k = 1; k <= folge; ++k) {
        if ((b(size_t(k)) & 0xC0) != 0x80)
            return 0;
        z = z << 6 | char32_t(b(size_t(k)) & 0x3F);
    }
    return folge + 1;
}

bool NurAscii(std::string_view bytes)
{
    uint64_t oder = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t acht = 0;
        std::memcpy(&acht, bytes.data() + i, 8);
        oder |= acht;
    }
    for (; i < bytes.size(); ++i)
        oder |= static_cast<unsigned char>(bytes[i]);
    return (oder & 0x8080808080808080ULL) == 0;
}

void Utf8Anhaengen(std::string &aus, char32_t z)
{
    if (z < 0x80) {
        aus.push_back(char(z));
    } else if (z < 0x800) {
        aus.push_back(char(0xC0 | (z >> 6)));
        aus.push_back(char(0x80 | (z & 0x3F)));
    } else if (z < 0x10000) {
        aus.push_back(char(0xE0 | (z >> 12)));
        aus.push_back(char(0x80 | ((z >> 6) & 0x3F)));
        aus.push_back(char(0x80 | (z & 0x3F)));
    } else {
        aus.push_back(char(0xF0 | (z >> 18)));
        aus.push_back(char(0x80 | ((z >> 12) & 0x3F)));
        aus.push_back(char(0x80 | ((z >> 6) & 0x3F)));
        aus.push_back(char(0x80 | (z & 0x3F)));
    }
}

void Utf8Befund::pruefen(std::string_view bytes)
{
    durchgehen(bytes, [this](size_t, int laenge, Lesung lesung, char32_t) {
        m_hoch += laenge;
        if (lesung == Lesung::Utf8)
            ++m_zeichen;
        else
            m_ansi += lesung == Lesung::Steuer ? 1 : laenge;
        return true;
    });
}

Utf8Lesart Utf8Befund::lesart() const
{
    if (m_zeichen == 0)
        return Utf8Lesart::Keine;
    if (m_ansi == 0)
        return Utf8Lesart::Gueltig;
    return m_ansi * 4 <= m_hoch ? Utf8Lesart::Ersetzt : Utf8Lesart::Keine;
}

long long Utf8MitAnsiErsatz(std::string_view bytes, std::string &aus, size_t *erste)
{
    long long ansi = 0;
    size_t erstesAnsi = std::string_view::npos;
    size_t bis = 0; // bytes up to here are in `aus`
    durchgehen(bytes, [&](size_t i, int laenge, Lesung lesung, char32_t z) {
        if (lesung == Lesung::Utf8)
            return true;
        aus.append(bytes.substr(bis, i - bis));
        bis = i + size_t(laenge);
        if (erstesAnsi == std::string_view::npos)
            erstesAnsi = i;
        ansi += laenge;
        if (lesung == Lesung::Steuer)
            Utf8Anhaengen(aus, AnsiZeichen(static_cast<unsigned char>(z)));
        else
            for (int k = 0; k < laenge; ++k)
                Utf8Anhaengen(aus, AnsiZeichen(static_cast<unsigned char>(bytes[i + size_t(k)])));
        return true;
    });
    aus.append(bytes.substr(bis));
    if (erste != nullptr)
        *erste = erstesAnsi;
    return ansi;
}

size_t ErsteAnsiStelle(std::string_view bytes)
{
    size_t erste = std::string_view::npos;
    durchgehen(bytes, [&](size_t i, int, Lesung lesung, char32_t) {
        if (lesung == Lesung::Utf8)
            return true;
        erste = i;
        return false;
    });
    return erste;
}

size_t ErstesUngueltigesUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t z = 0;
        const int laenge = Utf8Folge(bytes.substr(i), z);
        if (laenge == 0)
            return i;
        i += size_t(laenge);
    }
    return std::string_view::npos;
}
