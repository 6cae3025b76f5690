#include "platform/Utf8.h"

#include "platform/Ansi.h"

#include <array>

namespace {

// ASCII letters, for weighing scripts against them.
constexpr auto asciiBuchstabe = [] {
    std::array<bool, 256> art{};
    for (int b = 'a'; b <= 'z'; ++b)
        art[size_t(b)] = art[size_t(b - 'a' + 'A')] = true;
    return art;
}();

bool schrift(char32_t z)
{
    return (z >= 0x530 && z <= 0x7FF) || (z >= 0x3400 && z <= 0x9FFF) || (z >= 0xE000 && z <= 0xF8FF);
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
    size_t i = 0;
    const size_t n = bytes.size();
    bool schriftDavor = false; // the character before is one of those scripts
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            m_buchstaben += asciiBuchstabe[b] ? 1 : 0;
            schriftDavor = false;
            ++i;
            continue;
        }
        char32_t z = 0;
        const int laenge = Utf8Folge(bytes.substr(i), z);
        if (laenge == 0) {
            ++m_ungueltig;
            schriftDavor = false;
            ++i;
            continue;
        }
        ++m_folgen;
        m_folgenBytes += laenge;
        m_steuer += z <= 0x9F ? 1 : 0;
        const bool s = schrift(z);
        m_schrift += s ? 1 : 0;
        m_schriftPaare += s && schriftDavor ? 1 : 0;
        schriftDavor = s;
        i += size_t(laenge);
    }
}

Utf8Lesart Utf8Befund::lesart() const
{
    if (m_folgen == 0 || m_steuer > 0)
        return Utf8Lesart::Keine;
    if (m_schrift > 0 && (m_schrift * 2 <= m_buchstaben + m_folgen || m_schriftPaare == 0))
        return Utf8Lesart::Keine;
    if (m_ungueltig == 0)
        return Utf8Lesart::Gueltig;
    return m_ungueltig * 4 <= m_ungueltig + m_folgenBytes ? Utf8Lesart::Ersetzt : Utf8Lesart::Keine;
}

long long Utf8MitAnsiErsatz(std::string_view bytes, std::string &aus)
{
    long long ersetzt = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        // A run of ASCII goes over at once.
        size_t ende = i;
        while (ende < bytes.size() && static_cast<unsigned char>(bytes[ende]) < 0x80)
            ++ende;
        aus.append(bytes.substr(i, ende - i));
        i = ende;
        if (i >= bytes.size())
            break;
        char32_t z = 0;
        const int laenge = Utf8Folge(bytes.substr(i), z);
        if (laenge == 0) {
            Utf8Anhaengen(aus, AnsiZeichen(static_cast<unsigned char>(bytes[i])));
            ++ersetzt;
            ++i;
        } else {
            aus.append(bytes.substr(i, size_t(laenge)));
            i += size_t(laenge);
        }
    }
    return ersetzt;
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
