/*
 * Converts between the bytes of text files or clipboard text and sheet cells. DateiAlsUtf8 first
 * turns a file's bytes into UTF-8, by its mark or by checking the bytes. CsvLesen, TxtLesen and
 * ZwischenablageLesen then walk that text and hand each non-empty cell, with its 1-based column
 * and row, to a Sammler. The Sammler keeps to the limits, counts the cells beyond them and reports
 * progress. TextSchreiben goes row by row through the cells, uses zellBedarf to pick plain
 * copying, conversion or CSV quoting, and passes the output on in pieces of about 1 MiB.
 */
#include "sheet/BlattText.h"

#include "platform/Ansi.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>

namespace {

// Appends a UTF-8 text as Windows-1252 (or as it is, for the clipboard), quote
// characters doubled when asked. True when a character was written as '?'.
bool zellTextAnhaengen(std::string &aus, std::string_view text, bool ansi, bool anfuehrungDoppeln)
{
    bool ersetzt = false;
    size_t i = 0;
    while (i < text.size()) {
        // A run of plain ASCII goes over at once.
        size_t ende = i;
        // The run stops before any byte from 0x80 and before '"', so quote characters are handled
        // one at a time below.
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
        // A length of 0 means the bytes at i start no sequence Utf8Folge accepts; that single byte
        // becomes '?' and reading resumes at the next byte.
        const int laenge = Utf8Folge(text.substr(i), z);
        if (laenge == 0) {
            aus.push_back('?');
            ersetzt = true;
            ++i;
            continue;
        }
        // For the clipboard the sequence is copied as it stands; only unreadable bytes become '?'.
        if (!ansi) {
            aus.append(text.substr(i, size_t(laenge)));
        } else {
            // A negative result means no Windows-1252 byte stands for the character, so '?' is
            // written and the cell counts as replaced.
            const int byte = AnsiByte(z);
            aus.push_back(byte < 0 ? '?' : char(byte));
            ersetzt = ersetzt || byte < 0;
        }
        i += size_t(laenge);
    }
    return ersetzt;
}

// What a cell needs on the way out, found in one pass.
enum ZellBedarf : unsigned { Schlicht = 0, Anfuehrung = 1, Umwandeln = 2, Trenner = 4 };

// ORs the flags of every byte, looked up in a 256-entry table built once. Example: "a;\"b" gives
// Anfuehrung | Umwandeln, so CSV quotes it and doubles its quote. A '"' carries Umwandeln so that
// it passes through zellTextAnhaengen, the one place where quotes get doubled. A TAB only marks a
// separator for TXT and is not quoted in CSV.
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

    // Empty texts are not cells: they neither move the extents nor count. The extents take in
    // every non-empty cell, also those beyond the limits, so the result tells how far the text
    // reached; cells beyond are only counted, never stored.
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
        // m_naechsterStand starts at 0, so the first call reports position 0; after that a report
        // comes only after 1 << 18 = 262144 more bytes.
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

// The line (1-based) of a byte: lines end at LF, or at CR in a text without any LF.
long long zeileVon(std::string_view text, size_t offset)
{
    // Counts the line ends before the offset. Example: in "a\nb\nX" offset 4 gives 1 + 2 = 3.
    const char ende = nurCrZeilen(text) ? '\r' : '\n';
    const std::string_view davor = text.substr(0, offset);
    return 1 + static_cast<long long>(std::count(davor.begin(), davor.end(), ende));
}

} // namespace

bool IstUtf16(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

TextKodierung DateiAlsUtf8(std::string_view bytes, std::string &utf8, Utf8Ersatz *ersatz)
{
    utf8.clear();
    if (ersatz != nullptr)
        *ersatz = Utf8Ersatz{};
    // A UTF-16 text is recognised only by its byte order mark and not converted: utf8 stays empty.
    if (IstUtf16(bytes))
        return TextKodierung::Utf16;
    // A UTF-8 byte order mark changes nothing but its own removal: the bytes
    // after it are read as those of a file without it.
    const bool marke = bytes.starts_with("\xEF\xBB\xBF");
    if (marke)
        bytes.remove_prefix(3);
    // Pure ASCII reads the same in every candidate encoding and is copied unchanged; it is
    // reported as UTF-8 only when the mark was present.
    const bool ascii = NurAscii(bytes);
    if (ascii) {
        utf8.assign(bytes);
        return marke ? TextKodierung::Utf8 : TextKodierung::Ascii;
    }
    Utf8Befund befund;
    befund.pruefen(bytes);
    switch (befund.lesart()) {
    case Utf8Lesart::Gueltig:
        utf8.assign(bytes);
        return TextKodierung::Utf8;
    case Utf8Lesart::Ersetzt: {
        // Two more bytes are reserved for each byte that will be read as a Windows-1252 character.
        utf8.reserve(bytes.size() + 2 * size_t(befund.ansiZeichen()));
        size_t erste = 0;
        const long long ansi = Utf8MitAnsiErsatz(bytes, utf8, &erste);
        if (ersatz != nullptr) {
            ersatz->bytes = ansi;
            // The line of the first replaced byte is counted in the bytes after any byte order
            // mark.
            ersatz->zeile = zeileVon(bytes, erste);
        }
        return TextKodierung::Utf8Ersetzt;
    }
    case Utf8Lesart::Keine:
        break;
    }
    // Not readable as UTF-8 at all: every byte from 0x80 is taken as a Windows-1252 character; the
    // reserve assumes about an eighth more bytes.
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80)
            utf8.push_back(b);
        else
            Utf8Anhaengen(utf8, AnsiZeichen(byte));
    }
    return TextKodierung::Ansi;
}

QString Utf8ErsatzHinweis(const QString &Datname, const Utf8Ersatz &ersatz)
{
    // No replaced bytes give an empty hint; exactly one byte gets the singular wording.
    if (ersatz.bytes <= 0)
        return {};
    return QString(
               ersatz.bytes == 1
                   ? "Die Datei \"%1\" ist als UTF-8 gespeichert, doch %2 Byte darin ist kein gültiges UTF-8 "
                     "(in Zeile %3); es wurde als Zeichen des Windows-Zeichensatzes eingelesen."
                   : "Die Datei \"%1\" ist als UTF-8 gespeichert, doch %2 Bytes darin sind kein gültiges "
                     "UTF-8 "
                     "(zuerst in Zeile %3); sie wurden als Zeichen des Windows-Zeichensatzes eingelesen.")
        .arg(Datname)
        .arg(ersatz.bytes)
        .arg(ersatz.zeile);
}

TextLeseErgebnis CsvLesen(std::string_view s, char trenner, int maxSpalte, int maxZeile, const ZellAblage &ablage,
                          const Fortschritt &fortschritt)
{
    Sammler sammler(maxSpalte, maxZeile, ablage, fortschritt);
    // In a text with any LF, a CR outside quotes is dropped, so CRLF ends a line once.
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
                // A quote that never closes takes the rest of the text into the cell.
                const size_t ende = s.find('"', i);
                if (ende == std::string_view::npos) {
                    zelle.append(s.substr(i));
                    i = n;
                    break;
                }
                zelle.append(s.substr(i, ende - i));
                // A doubled quote stands for one quote character and stays inside the quoted part.
                // Example: "a""b"; gives the cell a"b.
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
    // The last cell has no terminator; when the text ends with a line end it is empty and is
    // dropped.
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
        // Lines end at LF, or at CR in a text without any LF; a CR left inside a line is dropped.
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
        // A final line end gives no extra row, because i then reaches the text's size.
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
    // Only LF ends a row and every CR is dropped, so a text with CR line ends alone is read as a
    // single row.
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
    // CSV and TXT are written in Windows-1252; the clipboard keeps UTF-8.
    const bool ansi = format != TextFormat::Zwischenablage;
    std::string puffer;
    puffer.reserve(Stueck + 4096);
    std::string ohneTrenner;
    TextSchreibErgebnis ergebnis;
    long long zellen = 0;
    for (int r = 1; r <= letzteZeile; ++r) {
        for (int c = 1; c <= letzteSpalte; ++c) {
            std::string_view text = quelle(c, r);
            // CSV and TXT write the separator before every cell but the first, the clipboard
            // writes a TAB after every cell but the last; both give the same layout.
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
            // CSV quotes a cell holding ';', CR, LF or '"', and doubles its quotes; the separator
            // is always ';'.
            if (format == TextFormat::Csv && (bedarf & Anfuehrung)) {
                puffer.push_back('"');
                fragezeichen = zellTextAnhaengen(puffer, text, ansi, true);
                puffer.push_back('"');
            } else if (bedarf & Umwandeln) {
                fragezeichen = zellTextAnhaengen(puffer, text, ansi, false);
            } else {
                puffer.append(text);
            }
            // The result counts cells with a replaced character, not the characters themselves.
            if (fragezeichen)
                ++ergebnis.ersetzt;
            if (format == TextFormat::Zwischenablage && c < letzteSpalte)
                puffer.push_back('\t');
            // Progress is reported every 10th cell with the number of cells written so far.
            if (++zellen % 10 == 0 && fortschritt)
                fortschritt(zellen);
            // Output leaves in pieces once the buffer reaches 1 << 20 bytes; whatever is left is
            // passed on after the last row.
            if (puffer.size() >= Stueck) {
                ausgabe(puffer);
                puffer.clear();
            }
        }
        // Every row, the last included, ends with CRLF, also on the clipboard; with no rows
        // nothing is passed on.
        puffer.append("\r\n");
    }
    if (!puffer.empty())
        ausgabe(puffer);
    return ergebnis;
}

QString ErsetzteZeichenHinweis(long long zellen)
{
    // Zero or fewer cells give an empty hint; one cell gets the singular wording.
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
    // A dot before the last '/' belongs to a directory. Example: "a.b/c" gives punkt 1 < trenner
    // 3, so empty; "x/y.csv" gives ".csv". Only '/' is checked as a separator.
    if (punkt < 0 || punkt < trenner)
        return QString();
    return Datname.mid(punkt);
}

QString EndungFuerHinweis(const QString &Datname)
{
    // At most three characters after the dot: ".xlsx" gives "xls", ".c" gives "c".
    return DateiEndung(Datname).mid(1, 3);
}
