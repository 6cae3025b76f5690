#pragma once

#include "platform/PdfDatei.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The text of a page as Qt writes it: one "dx dy Td <glyph> Tj" line per
// glyph. TextVerdichter turns the glyphs of one run into one string that
// relies on the widths the font states ("/W", whole thousandths, as every
// reader takes them), with the character spacing ("Tc") that Qt's placement
// adds to most glyphs of the font, and carries the rest in the string's own
// corrections ("[(…) n (…)] TJ").
namespace Pdf {

// A glyph lands within this many thousandths of its font size of where Qt
// put it.
constexpr double Toleranz = 0.1;

// The next line of inhalt, without its line end; inhalt moves on past it.
Text naechsteZeile(Text &inhalt);
// The words of a line, split at blanks.
std::vector<Text> woerter(Text zeile);

// The widths of a Type0 font with two-byte identity codes (as Qt embeds
// every font), in thousandths of the font size.
struct Breiten
{
    int schrift = 0;              // the Type0 font,
    size_t kodierung = 0;         // where its "/Identity-H" stands,
    std::optional<int> toUnicode; // its text map
    std::vector<double> breite;
    double vorgabe = 1000;
    bool einByte = false; // strings take one byte per glyph

    double von(unsigned code) const { return code < breite.size() ? breite[code] : vorgabe; }
};

// A page's font names ("/F7") with their widths; nullptr for a font whose
// strings cannot rely on widths (each glyph then keeps a string of its own).
using Schriften = std::unordered_map<std::string, const Breiten *>;

// The fonts of every page, each read once.
class Schriftenlager
{
public:
    explicit Schriftenlager(const Datei &d)
        : m_datei(d)
    {
    }

    // The fonts that page resources name ("/Font << /F7 7 0 R >>"); nothing
    // when they are named otherwise or a font's widths are malformed.
    const Schriften *schriften(int ressourcen);

    // Every font read, by object number.
    std::unordered_map<int, std::optional<Breiten>> &breiten() { return m_breiten; }

private:
    // A font's widths; nullptr for a font of another kind. Sets kaputt when
    // the font is one of Qt's kind but its widths do not read.
    const Breiten *schrift(int nummer, bool &kaputt);

    const Datei &m_datei;
    std::unordered_map<int, std::optional<Breiten>> m_breiten;
    std::unordered_set<int> m_kaputt;
    std::unordered_map<int, std::optional<Schriften>> m_schriften;
};

// The character spacing ("Tc") that strings of a font in a size take: what
// Qt's placement adds to the stated widths most often, in the text's units.
using Zeichenabstaende = std::map<std::pair<const Breiten *, double>, double>;

// How pages use each font: the highest code and the number of glyphs, and
// how far Qt's advances stand from the stated widths.
class Schriftnutzung
{
public:
    struct Nutzung
    {
        unsigned hoechsterCode = 0;
        size_t glyphen = 0;
    };

    void zaehlen(Text inhalt, const Schriften &schriften);
    void uebernehmen(const Schriftnutzung &andere);
    const std::unordered_map<const Breiten *, Nutzung> &nutzung() const { return m_nutzung; }
    Zeichenabstaende zeichenabstaende() const;

private:
    std::unordered_map<const Breiten *, Nutzung> m_nutzung;
    // Per font and size: how often Qt advanced by so many millionths of a
    // unit beyond a glyph's width.
    std::map<std::pair<const Breiten *, double>, std::map<long long, size_t>> m_abstaende;
};

// Rewrites the glyph lines of one page's content; false when the content
// uses anything that would make the rewritten text land elsewhere. Reads the
// fonts only, so that pages can be rewritten side by side.
class TextVerdichter
{
public:
    TextVerdichter(const Schriften &schriften, const Zeichenabstaende &abstaende, std::string &aus)
        : m_schriften(schriften)
        , m_abstaende(abstaende)
        , m_aus(aus)
    {
    }

    bool verdichten(Text inhalt);

private:
    bool glyph(double dx, double dy, unsigned code);
    void stringSchreiben(size_t von, size_t bis);
    void lauffertig();
    void linienanfangVersetzen(const char *td);
    bool andereZeile(Text zeile);

    const Schriften &m_schriften;
    const Zeichenabstaende &m_abstaende;
    std::string &m_aus;
    bool m_imText = false;
    const Breiten *m_breiten = nullptr;
    double m_groesse = 0;
    double m_x = 0, m_y = 0;   // where Qt's line start is
    double m_lx = 0, m_ly = 0; // where the output's line start is
    bool m_lauf = false;       // a string is open,
    bool m_einByte = false;    // in a font of one-byte codes
    std::vector<unsigned> m_glyphen;
    std::vector<std::pair<size_t, double>> m_teile; // a correction before glyph n
    unsigned m_letzter = 0;                           // the string's last glyph,
    double m_letzterStift = 0;                        // where the string puts it
    double m_laufAbstand = 0;                         // the string's character spacing
    double m_abstand = 0;                             // the spacing in force ("Tc"),
    std::vector<double> m_abstandStapel;              // saved with "q"
};

} // namespace Pdf
