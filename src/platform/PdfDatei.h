#pragma once

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The container of a PDF file as Qt's writer lays it out: numbered objects
// one after another, one cross-reference table of one section and the
// trailer. Reads such a file (checking every offset before it reads), and
// writes it again with parts of objects replaced, objects left out and
// objects added, under a new cross-reference table. Knows nothing of what
// the pages show (PdfText).
namespace Pdf {

using Text = std::string_view;

// Positions, sizes and widths beyond this are not what Qt writes.
constexpr double GroessteZahl = 1e9;

bool leer(char c);
bool trenner(char c);
Text ohneLeer(Text t);

// A number at the start of t (blanks before it skipped); t moves on past it.
// A real number must be finite and within ±GroessteZahl.
template<typename Zahl>
std::optional<Zahl> zahlLesen(Text &t)
{
    t = ohneLeer(t);
    Zahl wert{};
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    if (fehler != std::errc() || ende == t.data())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Zahl>)
        if (!std::isfinite(wert) || std::fabs(wert) > GroessteZahl)
            return std::nullopt;
    t.remove_prefix(size_t(ende - t.data()));
    return wert;
}

// The value behind /schluessel in a dictionary's text ("/Contents 8 0 R"
// gives "8 0 R …"); empty when the key is missing.
Text wertNach(Text dict, Text schluessel);
// "/schluessel N 0 R": N.
std::optional<int> verweis(Text dict, Text schluessel);
// "/schluessel /name".
bool namensWert(Text dict, Text schluessel, Text name);
// A page object ("/Type /Page").
bool istSeite(Text koerper);

struct Objekt
{
    int nummer = 0;
    size_t anfang = 0; // "N 0 obj"
    size_t ende = 0;   // where the next object (or the table) starts
    Text koerper;      // between "obj" and "endobj"
};

struct Strom
{
    Text dict;
    size_t datenAnfang = 0; // offsets in the file
    size_t datenEnde = 0;
    std::optional<int> laengenObjekt;
};

// A part of the file: [anfang, anfang + laenge).
struct Spanne
{
    size_t anfang = 0;
    size_t laenge = 0;
};

// A dictionary entry "/Key value", the value a number or "N 0 R"; offsets
// relative to the dictionary's text.
struct Eintrag
{
    size_t schluessel = 0;
    size_t wertAnfang = 0;
    size_t wertEnde = 0;
    size_t zeilenEnde = 0; // after the line end that follows, if one does

    Spanne wert(size_t basis) const { return {basis + wertAnfang, wertEnde - wertAnfang}; }
    Spanne ganz(size_t basis) const { return {basis + schluessel, zeilenEnde - schluessel}; }
};
std::optional<Eintrag> eintragSpanne(Text dict, Text schluessel);

// How a file reads.
enum class Lesart {
    Unlesbar, // the table, an object it names or the trailer is missing or cut off
    Fremd,    // read whole, but not laid out as Qt does (several sections, updates, generations)
    Qt,       // as Qt writes it
};

struct Datei
{
    Text pdf;
    std::vector<Objekt> objekte; // in file order
    std::unordered_map<int, size_t> index;
    size_t tabelle = 0; // "xref"
    Text trailer;       // "trailer" up to "startxref"
    int groesse = 0;    // entries of the table

    const Objekt *objekt(int nummer) const;
    // An object that holds nothing but an integer.
    std::optional<long long> ganzzahlObjekt(int nummer) const;
    // The object's stream, its length checked against the object's extent.
    std::optional<Strom> strom(const Objekt &o) const;
    Text daten(const Strom &s) const { return pdf.substr(s.datenAnfang, s.datenEnde - s.datenAnfang); }
    size_t versatz(Text teil) const { return size_t(teil.data() - pdf.data()); }
    int seiten() const;
};

Lesart dateiLesen(Text pdf, Datei &d);

// How often each object is referred to ("N 0 R") in the objects'
// dictionaries and the trailer; stream data is not looked into.
std::unordered_map<int, int> verweiseZaehlen(const Datei &d);

// Deflate data unpacked (at most 64 MB) and packed; false on failure.
bool entpacken(Text gepackt, std::string &aus);
bool packen(const std::string &inhalt, std::string &aus);

struct Ersetzung
{
    Spanne spanne;
    std::string text;
};

// What changes in a file: spans replaced (offsets in the old file), objects
// left out, objects added (numbered from the table's size on).
struct Aenderungen
{
    std::unordered_map<int, std::vector<Ersetzung>> ersetzungen;
    std::unordered_set<int> weg;
    std::vector<std::string> neueObjekte; // bodies between "N 0 obj\n" and "endobj\n"

    int neuesObjekt(const Datei &d, std::string koerper)
    {
        neueObjekte.push_back(std::move(koerper));
        return d.groesse + int(neueObjekte.size()) - 1;
    }
};

// The file with its changes and a new cross-reference table; empty when two
// replacements in one object overlap or the trailer states no /Size to raise.
QByteArray dateiSchreiben(const Datei &d, Aenderungen &a);

} // namespace Pdf
