// Excel 4 export and import of a full sheet (256 x 16384 cells) through the
// sheet panel, each next to a plain C++ floor measured in the same run: the
// floor classifies, converts and writes the same records from a vector of
// strings, and reads them back into one (with the same trace of records).
// Times in milliseconds; memory is the growth of the peak resident size.

#include "platform/Application.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "sheet/HF1Book.h"

#include "BenchHilfen.h"

#include <QDir>
#include <QTemporaryDir>

#include <charconv>
#include <cstdint>
#include <memory>

namespace {

// Appends w as two bytes, low byte first, so 0x0203 becomes 0x03 then 0x02; both writer and reader
// rely on this order.
void u16(std::string &z, uint16_t w)
{
    z.push_back(char(w & 0xFF));
    z.push_back(char(w >> 8));
}

// UTF-8 of the bench texts (Latin-1 letters only) to single bytes and back.
std::string zuLatin1(const std::string &s)
{
    std::string t;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Only two-byte sequences are joined: five bits of the lead byte shifted up by six, plus
        // six bits of the next byte, so C3 A4 gives (0x03 << 6) | 0x24 = 0xE4; a lead byte at the
        // very end is copied unchanged.
        if (c >= 0xC0 && i + 1 < s.size())
            t.push_back(char(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F)));
        else
            t.push_back(char(c));
    }
    return t;
}

// Inverse of zuLatin1: bytes below 0x80 are copied, every other byte becomes two, so 0xE4 gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
std::string ausLatin1(const char *p, size_t n)
{
    std::string t;
    t.reserve(n + 4);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            t.push_back(char(c));
        } else {
            t.push_back(char(0xC0 | (c >> 6)));
            t.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return t;
}

// Cells are visited column by column and row by row, the same order floorLesen uses for its index;
// records gather in memory and end with a 0x000A record, where the reader stops.
void floorSchreiben(const Texte &texte, const QString &datei)
{
    std::string b;
    b.reserve(64 << 20);
    // Fixed leading records, written as they stand before any cell record.
    b.append("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10);
    b.append("\x43\x04\x0C\x00\x00\x00\xF5\xFF\x20\xC4\x00\x0C\x00\x00\x00\x00", 16);
    FILE *f = std::fopen(datei.toLocal8Bit().constData(), "wb");
    for (int c = 1; c <= Spalten; ++c) {
        for (int r = 1; r <= Zeilen; ++r) {
            const std::string &s = texte.utf8(c, r);
            const int art = einfachKlassifizieren(s);
            // Cells of class 0 produce no record, so the file holds only filled cells.
            if (art == 0)
                continue;
            // Every class other than 3 is stored as a number; the comma becomes a dot so strtod
            // reads "3,5" as 3.5.
            if (art != 3) {
                std::string punkt = s;
                for (char &z : punkt)
                    if (z == ',')
                        z = '.';
                const double v = std::strtod(punkt.c_str(), nullptr);
                // Body of 14 bytes: zero-based row, zero-based column, the value 15 (two bytes
                // each), then the eight bytes of the double as they lie in memory.
                u16(b, 0x0203), u16(b, 14), u16(b, uint16_t(r - 1)), u16(b, uint16_t(c - 1)), u16(b, 15);
                b.append(reinterpret_cast<const char *>(&v), 8);
            } else {
                const std::string l = zuLatin1(s);
                // Text is cut to 255 bytes; the length field counts row, column, 15 and n (eight
                // bytes) plus the text, so a 300-byte text gives n = 255 and length 263.
                const auto n = uint16_t(std::min<size_t>(l.size(), 255));
                u16(b, 0x0204), u16(b, uint16_t(8 + n)), u16(b, uint16_t(r - 1)), u16(b, uint16_t(c - 1));
                u16(b, 15), u16(b, n);
                b.append(l.data(), n);
            }
        }
        // The size check runs once per column, so the buffer can grow past 1 MiB by one column's
        // records before it is written.
        if (b.size() > (1 << 20)) {
            std::fwrite(b.data(), 1, b.size(), f);
            b.clear();
        }
    }
    b.append("\x0A\x00\x00\x00", 4);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Reads the whole file into memory and walks it by four-byte headers; each header adds the id in
// decimal, a tab, the id in hex and CRLF to spur, so 0x0203 adds "515\t203\r\n". Returns the
// number of number and text records read.
size_t floorLesen(const QString &datei, std::vector<std::string> &zellen, std::string &spur)
{
    FILE *f = std::fopen(datei.toLocal8Bit().constData(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long groesse = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::string d(size_t(groesse), '\0');
    std::fread(d.data(), 1, d.size(), f);
    std::fclose(f);
    const auto *p = reinterpret_cast<const unsigned char *>(d.data());
    // Little-endian 16-bit value at a byte offset, the mirror of u16.
    auto w = [p](size_t at) { return uint16_t(p[at] | (p[at + 1] << 8)); };
    zellen.assign(size_t(Spalten) * Zeilen, std::string());
    size_t pos = 0;
    size_t gelesen = 0;
    while (pos + 4 <= d.size()) {
        const uint16_t id = w(pos);
        const size_t n = w(pos + 2);
        char zeile[16];
        auto e = std::to_chars(zeile, zeile + 16, id);
        *e.ptr++ = '\t';
        e = std::to_chars(e.ptr, zeile + 16, id, 16);
        *e.ptr++ = '\r';
        *e.ptr++ = '\n';
        spur.append(zeile, e.ptr);
        pos += 4;
        // The header is traced before this check, so the closing 0x000A record, or a record whose
        // length would run past the end, still appears in spur.
        if (id == 0x000A || pos + n > d.size())
            break;
        // Zero-based column times Zeilen plus zero-based row, the writer's column-major layout;
        // records shorter than four bytes map to cell 0.
        const size_t zelle = n >= 4 ? size_t(w(pos + 2)) * Zeilen + w(pos) : 0;
        if (id == 0x0203 && n == 14) {
            double v;
            // The double follows row, column and the 15 field, six bytes in.
            std::memcpy(&v, p + pos + 6, 8);
            char t[32];
            // General format with 15 significant digits, then dot to comma, so 3.5 is stored as
            // "3,5" as the sheet would show it.
            char *ende = std::to_chars(t, t + 32, v, std::chars_format::general, 15).ptr;
            for (char *z = t; z != ende; ++z)
                if (*z == '.')
                    *z = ',';
            zellen[zelle].assign(t, ende);
            ++gelesen;
        } else if (id == 0x0204 && n >= 8) {
            // Text starts after row, column, 15 and its length field; its size is taken from the
            // record length minus 8, not from that field.
            zellen[zelle] = ausLatin1(d.data() + pos + 8, n - 8);
            ++gelesen;
        }
        pos += n;
    }
    return gelesen;
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    // The import's notices, if any, are answered without a window.
    Modal::setHandler([](QDialog *) { return 1; });
    const Texte texte;
    QTemporaryDir ordner;
    // The files stay on disk when BENCH_BEHALTEN is set to a non-empty value.
    ordner.setAutoRemove(qEnvironmentVariableIsEmpty("BENCH_BEHALTEN"));
    const QString floorDatei = ordner.filePath("floor.xls");
    const QString datei = ordner.filePath("blatt.xls");

    auto book = std::make_unique<THF1Book>();
    for (int c = 1; c <= Spalten; ++c)
        for (int r = 1; r <= Zeilen; ++r)
            book->SetCells(c, r, texte.text(c, r));
    book->setPrintHeader("Kopf");

    // Each of ours in turn with its floor, the median of the runs kept.
    const std::vector<Messung> schreibenPaar = abwechselnd({[&] { floorSchreiben(texte, floorDatei); },
                                                            [&] { book->WriteExcelDatei(datei); }});
    // Fresh vectors in each run, so no run reads into cells left by the one before.
    const std::vector<Messung> lesenPaar = abwechselnd({[&] {
                                                            std::vector<std::string> zellen;
                                                            std::string spur;
                                                            floorLesen(floorDatei, zellen, spur);
                                                        },
                                                        [&] { book->ReadExcelDatei(datei); }});
    // Column sizing is timed again on its own after the import, to show its share of
    // ReadExcelDatei.
    const Messung breiten = messen([&] { book->ColWidthAuto(); });

    std::printf("Full sheet of %d x %d cells; file %lld bytes (floor's %lld)\n", Spalten, Zeilen,
                static_cast<long long>(QFileInfo(datei).size()), static_cast<long long>(QFileInfo(floorDatei).size()));
    // Index 1 is the panel's measurement and index 0 the floor's, in the order the lambdas were
    // handed to abwechselnd.
    zeile("WriteExcelDatei", schreibenPaar[1], "classify + write by hand", &schreibenPaar[0], 3.0, 100.0);
    zeile("ReadExcelDatei (with column sizing)", lesenPaar[1], "parse into vector<string>", &lesenPaar[0], 3.0,
          100.0);
    zeile("  of it ColWidthAuto (measured again)", breiten);
    return zusammenfassung("bench_excel4");
}
