#include "sheet/BlattText.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five bytes the code page leaves
// undefined, which stand for the C1 controls of the same value.
constexpr char16_t kAnsi80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void utf8Anhaengen(std::string &aus, char32_t z)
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

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when invalid.
int utf8Folge(std::string_view s, size_t i, char32_t &z)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(i);
    const size_t rest = s.size() - i;
    if (b0 < 0x80) {
        z = b0;
        return 1;
    }
    const auto folge = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (rest < 2 || !folge(i + 1))
            return 0;
        z = char32_t(b0 & 0x1F) << 6 | char32_t(b(i + 1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (rest < 3 || !folge(i + 1) || !folge(i + 2))
            return 0;
        z = char32_t(b0 & 0x0F) << 12 | char32_t(b(i + 1) & 0x3F) << 6 | char32_t(b(i + 2) & 0x3F);
        if (z < 0x800 || (z >= 0xD800 && z <= 0xDFFF))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (rest < 4 || !folge(i + 1) || !folge(i + 2) || !folge(i + 3))
            return 0;
        z = char32_t(b0 & 0x07) << 18 | char32_t(b(i + 1) & 0x3F) << 12 | char32_t(b(i + 2) & 0x3F) << 6 |
            char32_t(b(i + 3) & 0x3F);
        if (z < 0x10000 || z > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

// The Windows-1252 byte of a character; -1 when it has none.
int ansiByte(char32_t z)
{
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return int(z);
    for (int k = 0; k < 32; ++k) {
        const char16_t belegt = kAnsi80[k];
        if ((belegt != 0 && belegt == z) || (belegt == 0 && z == char32_t(0x80 + k)))
            return 0x80 + k;
    }
    return -1;
}

// Appends a UTF-8 text as Windows-1252 (or as it is, for the clipboard), quote
// characters doubled when asked. True when a character was written as '?'.
bool zellTextAnhaengen(std::string &aus, std::string_view text, bool ansi, bool anfuehrungDoppeln)
{
    bool ersetzt = false;
    size_t i = 0;
    while (i < text.size()) {
        // A run of plain ASCII goes over at once.
        size_t ende = i;
        while (ende < text.size() && static_cast<unsigned char>(text[ende]) < 0x80 && text[ende] != '"')
            ++ende;
        if (ende > i) {
            aus.append(text.substr(i, ende - i));
            i = ende;
            continue;
        }
        const char b = text[i];
        if (static_cast<unsigned char>(b) < 0x80) {
            aus.push_back(b);
            if (b == '"' && anfuehrungDoppeln)
                aus.push_back('"');
            ++i;
            continue;
        }
        char32_t z = 0;
        const int laenge = utf8Folge(text, i, z);
        if (laenge == 0) {
            aus.push_back('?');
            ersetzt = true;
            ++i;
            continue;
        }
        if (!ansi) {
            aus.append(text.substr(i, size_t(laenge)));
        } else {
            const int byte = ansiByte(z);
            aus.push_back(byte < 0 ? '?' : char(byte));
            ersetzt = ersetzt || byte < 0;
        }
        i += size_t(laenge);
    }
    return ersetzt;
}

// What a cell needs on the way out, found in one pass.
enum ZellBedarf : unsigned { Schlicht = 0, Anfuehrung = 1, Umwandeln = 2, Trenner = 4 };

unsigned zellBedarf(std::string_view text)
{
    static const auto tabelle = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0x80; b < 0x100; ++b)
            t[size_t(b)] = Umwandeln;
        t[size_t(';')] = Anfuehrung;
        t[size_t('\r')] = t[size_t('\n')] = Anfuehrung | Trenner;
        t[size_t('\t')] = Trenner;
        t[size_t('"')] = Anfuehrung | Umwandeln; // doubled inside quotes
        return t;
    }();
    unsigned bedarf = Schlicht;
    for (const char b : text)
        bedarf |= tabelle[static_cast<unsigned char>(b)];
    return bedarf;
}

// Stores the cells a reader finds, keeping to the limits and noting what lies beyond.
class Sammler
{
public:
    Sammler(int maxSpalte, int maxZeile, const ZellAblage &ablage, const Fortschritt &fortschritt)
        : m_maxSpalte(maxSpalte), m_maxZeile(maxZeile), m_ablage(ablage), m_fortschritt(fortschritt)
    {
    }

    void ablegen(long long spalte, long long zeile, std::string_view text)
    {
        if (text.empty())
            return;
        m_ergebnis.letzteSpalte = std::max(m_ergebnis.letzteSpalte, spalte);
        m_ergebnis.letzteZeile = std::max(m_ergebnis.letzteZeile, zeile);
        if (spalte > m_maxSpalte || zeile > m_maxZeile) {
            ++m_ergebnis.ausgelassen;
            return;
        }
        m_ablage(int(spalte), int(zeile), text);
    }

    // Reports the position every 256 KiB.
    void stand(size_t position)
    {
        if (m_fortschritt && position >= m_naechsterStand) {
            m_fortschritt(static_cast<long long>(position));
            m_naechsterStand = position + (size_t(1) << 18);
        }
    }

    const TextLeseErgebnis &ergebnis() const { return m_ergebnis; }

private:
    int m_maxSpalte;
    int m_maxZeile;
    const ZellAblage &m_ablage;
    const Fortschritt &m_fortschritt;
    size_t m_naechsterStand = 0;
    TextLeseErgebnis m_ergebnis;
};

// A text with CRs but no LF comes from a system that ends its lines with CR alone.
bool nurCrZeilen(std::string_view text)
{
    return text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos;
}

// True when the bytes are valid UTF-8 and every character beyond ASCII
// passes `passt`.
template <typename Pruefung> bool utf8Pruefen(std::string_view bytes, Pruefung passt)
{
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t z = 0;
        const int laenge = utf8Folge(bytes, i, z);
        if (laenge == 0 || !passt(z))
            return false;
        i += size_t(laenge);
    }
    return true;
}

// Valid UTF-8 can still be a Windows-1252 text whose every letter happens
// to be followed by symbols that form a UTF-8 sequence ("ß€" is the bytes of
// U+07C0). Such texts decode to characters that a file of this program
// does not hold: C1 controls, the scripts from Armenian to NKo, CJK and
// private use. A text holding one of them is taken as Windows-1252.
bool kannUtf8Sein(std::string_view bytes)
{
    return utf8Pruefen(bytes, [](char32_t z) {
        return !((z >= 0x80 && z <= 0x9F) || (z >= 0x530 && z <= 0x7FF) || (z >= 0x3400 && z <= 0x9FFF) ||
                 (z >= 0xE000 && z <= 0xF8FF));
    });
}

} // namespace

bool IstGueltigesUtf8(std::string_view bytes)
{
    return utf8Pruefen(bytes, [](char32_t) { return true; });
}

bool IstUtf16(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

TextKodierung DateiAlsUtf8(std::string_view bytes, std::string &utf8)
{
    utf8.clear();
    if (IstUtf16(bytes))
        return TextKodierung::Utf16;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // Marked as UTF-8: invalid sequences become U+FFFD, as any UTF-8 reader does.
        const std::string_view rest = bytes.substr(3);
        utf8.reserve(rest.size());
        size_t i = 0;
        while (i < rest.size()) {
            char32_t z = 0;
            const int laenge = utf8Folge(rest, i, z);
            if (laenge == 0) {
                utf8Anhaengen(utf8, 0xFFFD);
                ++i;
            } else {
                utf8.append(rest.substr(i, size_t(laenge)));
                i += size_t(laenge);
            }
        }
        return TextKodierung::Utf8;
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (ascii) {
        utf8.assign(bytes);
        return TextKodierung::Ascii;
    }
    if (kannUtf8Sein(bytes)) {
        utf8.assign(bytes);
        return TextKodierung::Utf8;
    }
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80) {
            utf8.push_back(b);
        } else if (byte < 0xA0) {
            const char16_t z = kAnsi80[byte - 0x80];
            utf8Anhaengen(utf8, z != 0 ? z : byte);
        } else {
            utf8Anhaengen(utf8, byte);
        }
    }
    return TextKodierung::Ansi;
}

TextLeseErgebnis CsvLesen(std::string_view s, char trenner, int maxSpalte, int maxZeile, const ZellAblage &ablage,
                          const Fortschritt &fortschritt)
{
    Sammler sammler(maxSpalte, maxZeile, ablage, fortschritt);
    const bool crZeilen = nurCrZeilen(s);
    std::array<bool, 256> besonders{};
    for (const char b : {'\n', '\r', '"', trenner})
        besonders[static_cast<unsigned char>(b)] = true;

    std::string zelle;
    long long spalte = 1;
    long long zeile = 1;
    const auto zeilenEnde = [&] {
        sammler.ablegen(spalte, zeile, zelle);
        zelle.clear();
        ++zeile;
        spalte = 1;
    };
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        sammler.stand(i);
        // Normal state: ordinary characters run up to the next special one.
        size_t j = i;
        while (j < n && !besonders[static_cast<unsigned char>(s[j])])
            ++j;
        zelle.append(s.substr(i, j - i));
        if (j >= n)
            break;
        const char b = s[j];
        i = j + 1;
        if (b == trenner) {
            sammler.ablegen(spalte, zeile, zelle);
            zelle.clear();
            ++spalte;
        } else if (b == '\n') {
            zeilenEnde();
        } else if (b == '\r') {
            if (crZeilen)
                zeilenEnde();
        } else if (!zelle.empty()) {
            zelle.push_back('"');
        } else {
            // Quoted: everything up to a lone quote character belongs to the cell.
            while (i < n) {
                const size_t ende = s.find('"', i);
                if (ende == std::string_view::npos) {
                    zelle.append(s.substr(i));
                    i = n;
                    break;
                }
                zelle.append(s.substr(i, ende - i));
                if (ende + 1 < n && s[ende + 1] == '"') {
                    zelle.push_back('"');
                    i = ende + 2;
                } else {
                    i = ende + 1;
                    break;
                }
            }
        }
    }
    sammler.ablegen(spalte, zeile, zelle);
    return sammler.ergebnis();
}

TextLeseErgebnis TxtLesen(std::string_view s, int maxSpalte, int maxZeile, const ZellAblage &ablage,
                          const Fortschritt &fortschritt)
{
    Sammler sammler(maxSpalte, maxZeile, ablage, fortschritt);
    const char zeilenEnde = nurCrZeilen(s) ? '\r' : '\n';
    std::string zelle;
    long long zeile = 1;
    size_t i = 0;
    while (i < s.size()) {
        sammler.stand(i);
        size_t ende = s.find(zeilenEnde, i);
        if (ende == std::string_view::npos)
            ende = s.size();
        long long spalte = 1;
        for (size_t k = i; k < ende; ++k) {
            const char b = s[k];
            if (b == '\t') {
                sammler.ablegen(spalte, zeile, zelle);
                zelle.clear();
                ++spalte;
            } else if (b != '\r' && b != '\n') {
                zelle.push_back(b);
            }
        }
        sammler.ablegen(spalte, zeile, zelle);
        zelle.clear();
        ++zeile;
        i = ende + 1;
    }
    return sammler.ergebnis();
}

TextLeseErgebnis ZwischenablageLesen(std::string_view s, int maxSpalte, int maxZeile, const ZellAblage &ablage,
                                     const Fortschritt &fortschritt)
{
    Sammler sammler(maxSpalte, maxZeile, ablage, fortschritt);
    std::string zelle;
    long long spalte = 1;
    long long zeile = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const char b = s[i];
        if (b == '\t') {
            sammler.ablegen(spalte, zeile, zelle);
            zelle.clear();
            ++spalte;
        } else if (b == '\n') {
            sammler.ablegen(spalte, zeile, zelle);
            zelle.clear();
            ++zeile;
            spalte = 1;
            sammler.stand(i);
        } else if (b != '\r') {
            zelle.push_back(b);
        }
    }
    sammler.ablegen(spalte, zeile, zelle);
    return sammler.ergebnis();
}

TextSchreibErgebnis TextSchreiben(TextFormat format, int letzteSpalte, int letzteZeile, const ZellQuelle &quelle,
                                  const std::function<void(std::string_view)> &ausgabe, const Fortschritt &fortschritt)
{
    constexpr size_t Stueck = size_t(1) << 20;
    const bool ansi = format != TextFormat::Zwischenablage;
    std::string puffer;
    puffer.reserve(Stueck + 4096);
    std::string ohneTrenner;
    TextSchreibErgebnis ergebnis;
    long long zellen = 0;
    for (int r = 1; r <= letzteZeile; ++r) {
        for (int c = 1; c <= letzteSpalte; ++c) {
            std::string_view text = quelle(c, r);
            if (c > 1 && format == TextFormat::Csv)
                puffer.push_back(';');
            else if (c > 1 && format == TextFormat::Txt)
                puffer.push_back('\t');
            bool fragezeichen = false;
            unsigned bedarf = zellBedarf(text);
            if (format == TextFormat::Txt && (bedarf & Trenner)) {
                // TAB, CR and LF would split the cell into others: each becomes a blank.
                ohneTrenner.assign(text);
                std::replace_if(
                    ohneTrenner.begin(), ohneTrenner.end(), [](char b) { return b == '\t' || b == '\r' || b == '\n'; },
                    ' ');
                text = ohneTrenner;
                ++ergebnis.umbrochen;
            }
            if (format == TextFormat::Csv && (bedarf & Anfuehrung)) {
                puffer.push_back('"');
                fragezeichen = zellTextAnhaengen(puffer, text, ansi, true);
                puffer.push_back('"');
            } else if (bedarf & Umwandeln) {
                fragezeichen = zellTextAnhaengen(puffer, text, ansi, false);
            } else {
                puffer.append(text);
            }
            if (fragezeichen)
                ++ergebnis.ersetzt;
            if (format == TextFormat::Zwischenablage && c < letzteSpalte)
                puffer.push_back('\t');
            if (++zellen % 10 == 0 && fortschritt)
                fortschritt(zellen);
            if (puffer.size() >= Stueck) {
                ausgabe(puffer);
                puffer.clear();
            }
        }
        puffer.append("\r\n");
    }
    if (!puffer.empty())
        ausgabe(puffer);
    return ergebnis;
}

QString ErsetzteZeichenHinweis(long long zellen)
{
    if (zellen <= 0)
        return {};
    return QString(zellen == 1 ? "%1 Zelle enthielt Zeichen, die der Windows-Zeichensatz nicht kennt; "
                                 "sie wurden als '?' geschrieben."
                               : "%1 Zellen enthielten Zeichen, die der Windows-Zeichensatz nicht kennt; "
                                 "sie wurden als '?' geschrieben.")
        .arg(zellen);
}

QString TrennerErsetztHinweis(long long zellen)
{
    if (zellen <= 0)
        return {};
    return QString(zellen == 1 ? "%1 Zelle enthielt Tabulatoren oder Zeilenumbrüche; sie wurden als Leerzeichen "
                                 "geschrieben, damit die Spalten und Zeilen der Datei erhalten bleiben. "
                                 "Eine CSV-Datei behält sie."
                               : "%1 Zellen enthielten Tabulatoren oder Zeilenumbrüche; sie wurden als Leerzeichen "
                                 "geschrieben, damit die Spalten und Zeilen der Datei erhalten bleiben. "
                                 "Eine CSV-Datei behält sie.")
        .arg(zellen);
}

QString DateiEndung(const QString &Datname)
{
    const qsizetype punkt = Datname.lastIndexOf('.');
    const qsizetype trenner = Datname.lastIndexOf('/');
    if (punkt < 0 || punkt < trenner)
        return QString();
    return Datname.mid(punkt);
}

QString EndungFuerHinweis(const QString &Datname)
{
    return DateiEndung(Datname).mid(1, 3);
}
