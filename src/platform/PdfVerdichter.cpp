#include "platform/PdfVerdichter.h"

#include "platform/Ersatzdatei.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <thread>
#include <vector>

#include <zlib.h>

namespace {

using Text = std::string_view;

// How far a glyph may stand from Qt's position before the string gets a
// correction, and how large a correction may be before a new string starts;
// both in thousandths of the font size, the unit of TJ's numbers.
constexpr double Toleranz = 0.1;
constexpr double GroessteKorrektur = 1000.0;

// A page's content unpacked (Qt's densest pages hold a few megabytes); a
// larger one stays as it was.
constexpr size_t HoechstensEntpackt = size_t(64) << 20;

bool leer(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool trenner(char c)
{
    return leer(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')';
}

Text ohneLeer(Text t)
{
    while (!t.empty() && leer(t.front()))
        t.remove_prefix(1);
    return t;
}

template<typename Zahl>
std::optional<Zahl> zahlLesen(Text &t)
{
    t = ohneLeer(t);
    Zahl wert{};
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    if (fehler != std::errc() || ende == t.data())
        return std::nullopt;
    t.remove_prefix(size_t(ende - t.data()));
    return wert;
}

// The value behind /schluessel in a dictionary's text ("/Contents 8 0 R"
// gives "8 0 R …"); empty when the key is missing.
Text wertNach(Text dict, Text schluessel)
{
    for (size_t pos = dict.find(schluessel); pos != Text::npos; pos = dict.find(schluessel, pos + 1)) {
        const size_t ende = pos + schluessel.size();
        if (ende < dict.size() && trenner(dict[ende]))
            return ohneLeer(dict.substr(ende));
    }
    return {};
}

std::optional<int> verweis(Text dict, Text schluessel)
{
    Text t = wertNach(dict, schluessel);
    if (t.empty())
        return std::nullopt;
    const auto nummer = zahlLesen<int>(t);
    const auto generation = zahlLesen<int>(t);
    t = ohneLeer(t);
    if (!nummer || !generation || *generation != 0 || t.empty() || t.front() != 'R')
        return std::nullopt;
    return nummer;
}

bool namensWert(Text dict, Text schluessel, Text name)
{
    Text t = wertNach(dict, schluessel);
    return t.substr(0, name.size()) == name && (t.size() == name.size() || trenner(t[name.size()]));
}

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

struct Datei
{
    Text pdf;
    std::vector<Objekt> objekte; // in file order
    std::unordered_map<int, size_t> index;
    size_t tabelle = 0; // "xref"
    Text trailer;       // "trailer" up to "startxref"
    int groesse = 0;

    const Objekt *objekt(int nummer) const
    {
        const auto it = index.find(nummer);
        return it == index.end() ? nullptr : &objekte[it->second];
    }

    std::optional<long long> ganzzahlObjekt(int nummer) const
    {
        const Objekt *o = objekt(nummer);
        if (!o)
            return std::nullopt;
        Text t = o->koerper;
        const auto wert = zahlLesen<long long>(t);
        if (!wert || !ohneLeer(t).empty())
            return std::nullopt;
        return wert;
    }

    std::optional<Strom> strom(const Objekt &o) const
    {
        Text k = ohneLeer(o.koerper);
        if (k.substr(0, 2) != "<<")
            return std::nullopt;
        const size_t schluss = k.find(">>\nstream\n");
        if (schluss == Text::npos)
            return std::nullopt;
        Strom s;
        s.dict = k.substr(0, schluss + 2);
        s.datenAnfang = size_t(k.data() - pdf.data()) + schluss + 10;
        std::optional<long long> laenge;
        Text l = wertNach(s.dict, "/Length");
        if ((s.laengenObjekt = verweis(s.dict, "/Length")))
            laenge = ganzzahlObjekt(*s.laengenObjekt);
        else if (!l.empty())
            laenge = zahlLesen<long long>(l);
        if (!laenge || *laenge < 0 || size_t(*laenge) > o.ende - s.datenAnfang)
            return std::nullopt;
        s.datenEnde = s.datenAnfang + size_t(*laenge);
        const Text rest = pdf.substr(s.datenEnde, o.ende - s.datenEnde);
        if (ohneLeer(rest).substr(0, 9) != "endstream")
            return std::nullopt;
        return s;
    }
};

// Reads the cross-reference table at the end and cuts the file into its
// objects. Only a table of one section with every object in generation 0 (as
// Qt writes it) is taken.
bool dateiLesen(Text pdf, Datei &d)
{
    d.pdf = pdf;
    const size_t start = pdf.rfind("startxref");
    if (start == Text::npos || pdf.size() - start > 1024)
        return false;
    Text t = pdf.substr(start + 9);
    const auto tabelle = zahlLesen<long long>(t);
    if (!tabelle || *tabelle <= 0 || size_t(*tabelle) >= start || pdf.substr(size_t(*tabelle), 4) != "xref")
        return false;
    d.tabelle = size_t(*tabelle);
    t = pdf.substr(d.tabelle + 4, start - d.tabelle - 4);
    const auto erste = zahlLesen<int>(t);
    const auto anzahl = zahlLesen<int>(t);
    if (!erste || *erste != 0 || !anzahl || *anzahl <= 0 || size_t(*anzahl) > t.size() / 18)
        return false;
    d.groesse = *anzahl;
    for (int n = 0; n < *anzahl; ++n) {
        const auto versatz = zahlLesen<long long>(t);
        const auto generation = zahlLesen<int>(t);
        t = ohneLeer(t);
        if (!versatz || !generation || t.empty())
            return false;
        const char art = t.front();
        t.remove_prefix(1);
        if (art == 'f')
            continue;
        if (art != 'n' || *generation != 0 || *versatz <= 0 || size_t(*versatz) >= d.tabelle)
            return false;
        d.objekte.push_back({n, size_t(*versatz), 0, {}});
    }
    t = ohneLeer(t);
    if (t.substr(0, 7) != "trailer")
        return false;
    d.trailer = pdf.substr(size_t(t.data() - pdf.data()), start - size_t(t.data() - pdf.data()));
    std::sort(d.objekte.begin(), d.objekte.end(), [](const Objekt &a, const Objekt &b) { return a.anfang < b.anfang; });
    for (size_t i = 0; i < d.objekte.size(); ++i) {
        Objekt &o = d.objekte[i];
        o.ende = i + 1 < d.objekte.size() ? d.objekte[i + 1].anfang : d.tabelle;
        if (o.ende <= o.anfang)
            return false;
        Text k = pdf.substr(o.anfang, o.ende - o.anfang);
        const auto nummer = zahlLesen<int>(k);
        const auto generation = zahlLesen<int>(k);
        k = ohneLeer(k);
        if (!nummer || *nummer != o.nummer || !generation || k.substr(0, 3) != "obj")
            return false;
        k.remove_prefix(3);
        const size_t schluss = k.rfind("endobj");
        if (schluss == Text::npos)
            return false;
        o.koerper = k.substr(0, schluss);
        if (!d.index.emplace(o.nummer, i).second)
            return false;
    }
    return !d.objekte.empty();
}

// Advance widths of a font's glyph codes, in thousandths of the font size.
// Qt states them rounded to whole numbers but places the glyphs by the exact
// advances of the size it draws; strings rely on the widths, so each glyph's
// width is taken from Qt's placement (the advance seen most often) before any
// page is rewritten, and goes back into the font.
struct Breiten
{
    int objekt = 0;            // the CID font that holds /W,
    size_t wAnfang = 0;        // where its array stands in the file
    size_t wLaenge = 0;
    std::vector<double> breite;
    std::vector<bool> fest; // taken from Qt's placement
    double vorgabe = 1000;
    bool geaendert = false;
    bool abgeschlossen = false; // the widths are settled

    int schrift = 0;            // the Type0 font,
    size_t kodierung = 0;       // where its "/Identity-H" stands,
    std::optional<int> toUnicode; // its text map
    bool einByte = false;       // strings take one byte per glyph

    double von(unsigned code) const { return code < breite.size() ? breite[code] : vorgabe; }

    // The width a string may rely on after Qt advanced by `gemessen`: the
    // settled one, or Qt's advance where it is plausibly the glyph's own
    // (near the stated width; not a gap, not a kerned pair). Once the widths
    // are settled, a glyph whose width was never seen gets none.
    std::optional<double> vorschlag(unsigned code, double gemessen) const
    {
        if (code < fest.size() && fest[code])
            return breite[code];
        if (abgeschlossen || std::fabs(gemessen - von(code)) > 10 || gemessen <= 0)
            return std::nullopt;
        return std::round(gemessen * 1000) / 1000;
    }

    void festlegen(unsigned code, double wert)
    {
        if (code >= breite.size()) {
            breite.resize(code + 1, vorgabe);
            fest.resize(code + 1, false);
        }
        if (fest[code])
            return;
        fest[code] = true;
        if (breite[code] != wert) {
            breite[code] = wert;
            geaendert = true;
        }
    }
};

// The widths of a Type0 font with two-byte identity codes (as Qt embeds
// every font); nothing for any other font.
std::optional<Breiten> breitenLesen(const Datei &d, int schriftNummer)
{
    const Objekt *schrift = d.objekt(schriftNummer);
    if (!schrift || !namensWert(schrift->koerper, "/Subtype", "/Type0")
        || !namensWert(schrift->koerper, "/Encoding", "/Identity-H"))
        return std::nullopt;
    Text nachfahren = wertNach(schrift->koerper, "/DescendantFonts");
    if (nachfahren.empty() || nachfahren.front() != '[')
        return std::nullopt;
    nachfahren.remove_prefix(1);
    const auto cidNummer = zahlLesen<int>(nachfahren);
    const Objekt *cid = cidNummer ? d.objekt(*cidNummer) : nullptr;
    if (!cid || !namensWert(cid->koerper, "/CIDToGIDMap", "/Identity"))
        return std::nullopt;
    Breiten b;
    b.objekt = *cidNummer;
    b.schrift = schriftNummer;
    b.kodierung = size_t(wertNach(schrift->koerper, "/Encoding").data() - d.pdf.data());
    b.toUnicode = verweis(schrift->koerper, "/ToUnicode");
    Text dw = wertNach(cid->koerper, "/DW");
    if (!dw.empty()) {
        const auto v = zahlLesen<double>(dw);
        if (!v)
            return std::nullopt;
        b.vorgabe = *v;
    }
    // Widths that strings rely on must go back into the font.
    Text w = wertNach(cid->koerper, "/W");
    if (w.empty() || w.front() != '[')
        return std::nullopt;
    b.wAnfang = size_t(w.data() - d.pdf.data());
    w.remove_prefix(1);
    const auto setzen = [&b](long long code, double breite) {
        if (code < 0 || code > 0xFFFF)
            return false;
        if (size_t(code) >= b.breite.size()) {
            b.breite.resize(size_t(code) + 1, b.vorgabe);
            b.fest.resize(size_t(code) + 1, false);
        }
        b.breite[size_t(code)] = breite;
        return true;
    };
    for (;;) {
        w = ohneLeer(w);
        if (w.empty())
            return std::nullopt;
        if (w.front() == ']') {
            b.wLaenge = size_t(w.data() - d.pdf.data()) + 1 - b.wAnfang;
            return b;
        }
        const auto erster = zahlLesen<long long>(w);
        if (!erster)
            return std::nullopt;
        w = ohneLeer(w);
        if (!w.empty() && w.front() == '[') {
            w.remove_prefix(1);
            for (long long code = *erster;; ++code) {
                w = ohneLeer(w);
                if (!w.empty() && w.front() == ']') {
                    w.remove_prefix(1);
                    break;
                }
                const auto breite = zahlLesen<double>(w);
                if (!breite || !setzen(code, *breite))
                    return std::nullopt;
            }
        } else {
            const auto letzter = zahlLesen<long long>(w);
            const auto breite = zahlLesen<double>(w);
            if (!letzter || !breite || *letzter < *erster || *letzter - *erster > 0xFFFF)
                return std::nullopt;
            for (long long code = *erster; code <= *letzter; ++code)
                if (!setzen(code, *breite))
                    return std::nullopt;
        }
    }
}

// A page's font names with their widths; nullptr for a font whose strings
// cannot be measured (each glyph then keeps a string of its own).
using Schriften = std::unordered_map<std::string, Breiten *>;

// The fonts a page's resources name ("/F7 7 0 R"), with their widths.
std::optional<Schriften> schriftenLesen(const Datei &d, Text ressourcen,
                                        std::unordered_map<int, std::optional<Breiten>> &bekannt)
{
    Schriften s;
    Text f = wertNach(ressourcen, "/Font");
    if (f.empty())
        return s;
    if (f.substr(0, 2) != "<<")
        return std::nullopt;
    f.remove_prefix(2);
    const size_t schluss = f.find(">>");
    if (schluss == Text::npos)
        return std::nullopt;
    f = f.substr(0, schluss);
    for (;;) {
        f = ohneLeer(f);
        if (f.empty())
            return s;
        if (f.front() != '/')
            return std::nullopt;
        size_t ende = 1;
        while (ende < f.size() && !trenner(f[ende]))
            ++ende;
        const std::string name(f.substr(0, ende));
        f.remove_prefix(ende);
        const auto nummer = zahlLesen<int>(f);
        const auto generation = zahlLesen<int>(f);
        f = ohneLeer(f);
        if (!nummer || !generation || f.empty() || f.front() != 'R')
            return std::nullopt;
        f.remove_prefix(1);
        auto it = bekannt.find(*nummer);
        if (it == bekannt.end())
            it = bekannt.emplace(*nummer, breitenLesen(d, *nummer)).first;
        s[name] = it->second ? &*it->second : nullptr;
    }
}

bool entpacken(Text gepackt, std::string &aus)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    aus.resize(std::clamp<size_t>(gepackt.size() * 8, 4096, HoechstensEntpackt));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gepackt.data()));
    z.avail_in = uInt(gepackt.size());
    size_t fertig = 0;
    int ergebnis = Z_OK;
    while (ergebnis == Z_OK) {
        if (fertig == aus.size()) {
            if (aus.size() >= HoechstensEntpackt)
                break;
            aus.resize(std::min(aus.size() * 2, HoechstensEntpackt));
        }
        z.next_out = reinterpret_cast<Bytef *>(aus.data() + fertig);
        z.avail_out = uInt(std::min<size_t>(aus.size() - fertig, 1u << 30));
        ergebnis = inflate(&z, Z_NO_FLUSH);
        fertig = size_t(z.total_out);
    }
    inflateEnd(&z);
    aus.resize(fertig);
    return ergebnis == Z_STREAM_END;
}

bool packen(const std::string &inhalt, std::string &aus)
{
    uLongf laenge = compressBound(uLong(inhalt.size()));
    aus.resize(laenge);
    if (compress2(reinterpret_cast<Bytef *>(aus.data()), &laenge, reinterpret_cast<const Bytef *>(inhalt.data()),
                  uLong(inhalt.size()), 9)
        != Z_OK)
        return false;
    aus.resize(laenge);
    return true;
}

// At most `stellen` decimals (hundredths of a device pixel for positions,
// thousandths for widths); trailing zeros and "-0" left out.
void zahlSchreiben(std::string &aus, double wert, int stellen = 2)
{
    const long long teiler = stellen == 3 ? 1000 : 100;
    long long teile = std::llround(wert * double(teiler));
    if (teile < 0) {
        aus += '-';
        teile = -teile;
    }
    char puffer[32];
    const auto ganz = std::to_chars(puffer, puffer + sizeof puffer, teile / teiler);
    aus.append(puffer, ganz.ptr);
    long long rest = teile % teiler;
    if (rest == 0)
        return;
    aus += '.';
    for (long long stelle = teiler / 10; rest != 0; stelle /= 10) {
        aus += char('0' + rest / stelle);
        rest %= stelle;
    }
}

double gerundet(double wert)
{
    return double(std::llround(wert * 100)) / 100;
}

// "dx dy Td <hhhh> Tj", as Qt places one glyph.
bool glyphZeile(Text z, double &dx, double &dy, unsigned &code)
{
    const auto x = zahlLesen<double>(z);
    if (!x || z.empty() || z.front() != ' ')
        return false;
    z.remove_prefix(1);
    const auto y = zahlLesen<double>(z);
    if (!y || z.size() != 13 || z.substr(0, 5) != " Td <" || z.substr(9) != "> Tj")
        return false;
    unsigned wert = 0;
    for (size_t i = 5; i < 9; ++i) {
        const char c = z[i];
        unsigned ziffer;
        if (c >= '0' && c <= '9')
            ziffer = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            ziffer = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            ziffer = unsigned(c - 'a' + 10);
        else
            return false;
        wert = wert * 16 + ziffer;
    }
    dx = *x;
    dy = *y;
    code = wert;
    return true;
}

// The next line of inhalt, without its line end; inhalt moves on past it.
Text naechsteZeile(Text &inhalt)
{
    const size_t ende = inhalt.find('\n');
    const Text zeile = inhalt.substr(0, ende);
    inhalt.remove_prefix(ende == Text::npos ? inhalt.size() : ende + 1);
    return zeile;
}

std::vector<Text> woerter(Text zeile)
{
    std::vector<Text> w;
    for (;;) {
        zeile = ohneLeer(zeile);
        if (zeile.empty())
            return w;
        size_t ende = 0;
        while (ende < zeile.size() && !leer(zeile[ende]))
            ++ende;
        w.push_back(zeile.substr(0, ende));
        zeile.remove_prefix(ende);
    }
}

// The font chosen by a line's "/Fn size Tf"; false when the line has none.
// A font the page does not name, or one of no positive size, is unknown.
bool schriftWechsel(const std::vector<Text> &w, const Schriften &schriften, Breiten *&breiten, double &groesse,
                    bool &gueltig)
{
    bool gefunden = false;
    gueltig = true;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != "Tf")
            continue;
        gefunden = true;
        if (i < 2 || w[i - 2].empty() || w[i - 2].front() != '/') {
            gueltig = false;
            continue;
        }
        Text g = w[i - 1];
        const auto zahl = zahlLesen<double>(g);
        if (!zahl || !g.empty()) {
            gueltig = false;
            continue;
        }
        const auto it = schriften.find(std::string(w[i - 2]));
        breiten = it != schriften.end() && *zahl > 0 ? it->second : nullptr;
        groesse = *zahl;
    }
    return gefunden;
}

// Qt's advances seen on the pages, per font and glyph: the advance seen most
// often becomes the glyph's width, so that the size most text is drawn in
// needs no corrections.
class Breitenlerner
{
public:
    void lernen(Text inhalt, const Schriften &schriften)
    {
        bool imText = false;
        Breiten *breiten = nullptr;
        double groesse = 0;
        bool vorher = false; // the line before placed a glyph
        unsigned letzter = 0;
        unsigned hoechster = 0; // code and number of glyphs in the font of the moment
        size_t anzahl = 0;
        while (!inhalt.empty()) {
            const Text zeile = naechsteZeile(inhalt);
            double dx, dy;
            unsigned code;
            if (imText && glyphZeile(zeile, dx, dy, code)) {
                if (breiten) {
                    hoechster = std::max(hoechster, code);
                    ++anzahl;
                }
                if (vorher && breiten && dy == 0) {
                    const double gemessen = dx * 1000 / groesse;
                    if (breiten->vorschlag(letzter, gemessen))
                        ++m_zaehlung[{breiten, letzter}][std::llround(gemessen * 1000)];
                }
                vorher = true;
                letzter = code;
                continue;
            }
            vorher = false;
            if (zeile == "BT")
                imText = true;
            else if (zeile == "ET")
                imText = false;
            else if (zeile.find("Tf") != Text::npos) {
                zusammenzaehlen(breiten, hoechster, anzahl);
                bool gueltig;
                schriftWechsel(woerter(zeile), schriften, breiten, groesse, gueltig);
            }
        }
        zusammenzaehlen(breiten, hoechster, anzahl);
    }

    void uebernehmen(const Breitenlerner &anderer)
    {
        for (const auto &[breiten, n] : anderer.m_nutzung) {
            Nutzung &hier = m_nutzung[breiten];
            hier.hoechsterCode = std::max(hier.hoechsterCode, n.hoechsterCode);
            hier.glyphen += n.glyphen;
        }
        for (const auto &[glyph, werte] : anderer.m_zaehlung)
            for (const auto &[wert, anzahl] : werte)
                m_zaehlung[glyph][wert] += anzahl;
    }

    void festlegen()
    {
        for (const auto &[glyph, werte] : m_zaehlung) {
            const auto haeufigster = std::max_element(werte.begin(), werte.end(), [](const auto &a, const auto &b) {
                return a.second < b.second || (a.second == b.second && a.first > b.first);
            });
            glyph.first->festlegen(glyph.second, double(haeufigster->first) / 1000);
        }
        m_zaehlung.clear();
    }

    // How the pages use each font: the highest code and the number of
    // glyphs; fonts not met are missing.
    struct Nutzung
    {
        unsigned hoechsterCode = 0;
        size_t glyphen = 0;
    };
    const std::unordered_map<Breiten *, Nutzung> &nutzung() const { return m_nutzung; }

private:
    void zusammenzaehlen(Breiten *breiten, unsigned &hoechster, size_t &anzahl)
    {
        if (breiten) {
            Nutzung &n = m_nutzung[breiten];
            n.hoechsterCode = std::max(n.hoechsterCode, hoechster);
            n.glyphen += anzahl;
        }
        hoechster = 0;
        anzahl = 0;
    }

    std::map<std::pair<Breiten *, unsigned>, std::map<long long, int>> m_zaehlung;
    std::unordered_map<Breiten *, Nutzung> m_nutzung;
};

// Rewrites the glyph lines of one page's content; false when the content
// uses anything that would make the rewritten text land elsewhere. Reads the
// settled widths only, so that pages can be rewritten side by side.
class TextVerdichter
{
public:
    TextVerdichter(const Schriften &schriften, std::string &aus)
        : m_schriften(schriften)
        , m_aus(aus)
    {
    }

    bool verdichten(Text inhalt)
    {
        m_aus.clear();
        m_aus.reserve(inhalt.size() / 3);
        if (inhalt.find('\r') != Text::npos)
            return false;
        while (!inhalt.empty()) {
            const Text zeile = naechsteZeile(inhalt);
            double dx, dy;
            unsigned code;
            if (m_imText && glyphZeile(zeile, dx, dy, code)) {
                glyph(dx, dy, code);
                continue;
            }
            if (!andereZeile(zeile))
                return false;
            // The last line keeps its missing line end.
            if (inhalt.empty() && zeile.data() + zeile.size() == inhalt.data() && m_aus.back() == '\n')
                m_aus.pop_back();
        }
        lauffertig();
        return !m_imText;
    }

private:
    void glyph(double dx, double dy, unsigned code)
    {
        m_x += dx;
        m_y += dy;
        if (m_lauf && m_breiten && dy == 0) {
            // Where the string's pen stands after the last glyph, by the
            // width the font will state for it.
            const auto breite = m_breiten->vorschlag(m_letzter, (m_x - m_letztesX) * 1000 / m_groesse);
            if (breite) {
                const double stift = m_letzterStift + *breite * m_groesse / 1000;
                const double korrektur = (m_x - stift) * 1000 / m_groesse;
                if (std::fabs(korrektur) <= GroessteKorrektur) {
                    double zahl = 0;
                    if (std::fabs(korrektur) > Toleranz) {
                        zahl = std::round(-korrektur * 100) / 100;
                        m_teile.push_back({m_glyphen.size(), zahl});
                    }
                    m_letzterStift = stift - zahl * m_groesse / 1000;
                    m_letztesX = m_x;
                    m_letzter = code;
                    m_glyphen.push_back(code);
                    return;
                }
            }
        }
        lauffertig();
        // The new string starts at the glyph, from where the last one started.
        linienanfangVersetzen(" Td ");
        m_lauf = true;
        m_einByte = m_breiten && m_breiten->einByte;
        m_glyphen.assign(1, code);
        m_teile.clear();
        m_letzterStift = m_lx;
        m_letztesX = m_x;
        m_letzter = code;
    }

    void stringSchreiben(size_t von, size_t bis)
    {
        m_aus += '(';
        const auto zeichen = [this](char c) {
            if (c == '(' || c == ')' || c == '\\')
                m_aus += '\\';
            if (c == '\r')
                m_aus += "\\r";
            else
                m_aus += c;
        };
        for (size_t i = von; i < bis; ++i) {
            if (!m_einByte)
                zeichen(char(m_glyphen[i] >> 8));
            zeichen(char(m_glyphen[i] & 0xFF));
        }
        m_aus += ')';
    }

    void lauffertig()
    {
        if (!m_lauf)
            return;
        m_lauf = false;
        if (m_teile.empty()) {
            stringSchreiben(0, m_glyphen.size());
            m_aus += " Tj\n";
            return;
        }
        m_aus += '[';
        size_t von = 0;
        for (const auto &[vor, zahl] : m_teile) {
            stringSchreiben(von, vor);
            m_aus += ' ';
            zahlSchreiben(m_aus, zahl);
            m_aus += ' ';
            von = vor;
        }
        stringSchreiben(von, m_glyphen.size());
        m_aus += "] TJ\n";
    }

    // Moves the line start of the output to where Qt's stands.
    void linienanfangVersetzen(const char *td)
    {
        const double x = gerundet(m_x - m_lx);
        const double y = gerundet(m_y - m_ly);
        zahlSchreiben(m_aus, x);
        m_aus += ' ';
        zahlSchreiben(m_aus, y);
        m_aus += td;
        m_lx += x;
        m_ly += y;
    }

    bool andereZeile(Text zeile)
    {
        lauffertig();
        const std::vector<Text> w = woerter(zeile);
        for (const Text &wort : w) {
            // Spacing, scaling and rise change where a string's glyphs go;
            // other text positioning, strings and inline pictures are not
            // what Qt writes.
            for (const Text fremd : {"Tc", "Tw", "Tz", "Ts", "TL", "Td", "TD", "T*", "Tj", "TJ", "'", "\"", "BI", "ID", "EI"})
                if (wort == fremd)
                    return false;
        }
        if (zeile == "BT") {
            if (m_imText)
                return false;
            m_imText = true;
            m_x = m_y = m_lx = m_ly = 0;
        } else if (zeile == "ET") {
            if (!m_imText)
                return false;
            m_imText = false;
        } else if (m_imText && (gerundet(m_x - m_lx) != 0 || gerundet(m_y - m_ly) != 0)) {
            linienanfangVersetzen(" Td\n");
        }
        m_aus.append(zeile);
        m_aus += '\n';
        bool gueltig;
        if (schriftWechsel(w, m_schriften, m_breiten, m_groesse, gueltig) && (!gueltig || !m_imText))
            return false;
        if (std::find(w.begin(), w.end(), Text("Tm")) != w.end()) {
            if (!m_imText)
                return false;
            m_x = m_y = m_lx = m_ly = 0;
        }
        return true;
    }

    const Schriften &m_schriften;
    std::string &m_aus;
    bool m_imText = false;
    Breiten *m_breiten = nullptr;
    double m_groesse = 0;
    double m_x = 0, m_y = 0;   // where Qt's line start is
    double m_lx = 0, m_ly = 0; // where the output's line start is
    bool m_lauf = false;       // a string is open,
    bool m_einByte = false;    // in a font of one-byte codes
    std::vector<unsigned> m_glyphen;
    std::vector<std::pair<size_t, double>> m_teile; // a correction before glyph n
    unsigned m_letzter = 0;                           // the string's last glyph,
    double m_letztesX = 0;                            // where Qt put it,
    double m_letzterStift = 0;                        // where the string puts it
};

// Threads for n pages: one for a few pages, at most eight.
size_t Arbeiter(size_t seiten)
{
    const size_t kerne = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(seiten / 4, 1, std::min<size_t>(kerne, 8));
}

// Runs arbeit for every page on Arbeiter(seiten) threads (the caller's own
// when one is enough), each with buffers of its own; the caller's thread
// calls zwischendurch now and then meanwhile. False when a page could not be
// done (no memory).
bool parallel(size_t seiten, const std::function<void()> &zwischendurch,
              const std::function<void(size_t seite, size_t arbeiter, std::string &, std::string &)> &arbeit)
{
    std::atomic<size_t> naechste{0};
    std::atomic<size_t> fertig{0};
    std::atomic<bool> fehler{false};
    const auto arbeiten = [&](size_t arbeiter, bool rufen) {
        std::string a, b;
        for (size_t i; !fehler && (i = naechste++) < seiten; ++fertig) {
            try {
                arbeit(i, arbeiter, a, b);
            } catch (...) {
                fehler = true;
            }
            if (rufen && zwischendurch)
                zwischendurch();
        }
    };
    const size_t anzahl = Arbeiter(seiten);
    if (anzahl == 1) {
        arbeiten(0, true);
        return !fehler;
    }
    std::vector<std::jthread> threads; // joined when they go, also when zwischendurch throws
    for (size_t t = 0; t < anzahl; ++t)
        threads.emplace_back(arbeiten, t, false);
    while (fertig < seiten && !fehler) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        try {
            if (zwischendurch)
                zwischendurch();
        } catch (...) {
            fehler = true;
            throw;
        }
    }
    threads.clear();
    return !fehler;
}

// A part of the file: [anfang, anfang + laenge).
struct Spanne
{
    size_t anfang = 0;
    size_t laenge = 0;
};

struct Ersetzung
{
    Spanne spanne;
    std::string text;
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

std::optional<Eintrag> eintragSpanne(Text dict, Text schluessel)
{
    const Text wert = wertNach(dict, schluessel);
    if (wert.empty())
        return std::nullopt;
    Eintrag e;
    e.wertAnfang = size_t(wert.data() - dict.data());
    e.schluessel = e.wertAnfang;
    while (e.schluessel > 0 && dict.substr(e.schluessel, schluessel.size()) != schluessel)
        --e.schluessel;
    Text t = wert;
    if (!zahlLesen<long long>(t))
        return std::nullopt;
    Text nach = t;
    if (zahlLesen<int>(t)) {
        t = ohneLeer(t);
        if (!t.empty() && t.front() == 'R')
            nach = t.substr(1);
    }
    e.wertEnde = size_t(nach.data() - dict.data());
    e.zeilenEnde = e.wertEnde + (e.wertEnde < dict.size() && dict[e.wertEnde] == '\n' ? 1 : 0);
    return e;
}

bool istSeite(Text koerper)
{
    const Text k = ohneLeer(koerper);
    return k.substr(0, 2) == "<<" && namensWert(k.substr(0, std::min<size_t>(k.size(), 4096)), "/Type", "/Page");
}

// How often each object is referred to ("N 0 R") in the objects'
// dictionaries and the trailer; stream data is not looked into.
std::unordered_map<int, int> verweiseZaehlen(const Datei &d)
{
    std::unordered_map<int, int> anzahl;
    const auto zaehlen = [&anzahl](Text t) {
        for (size_t pos = t.find(" 0 R"); pos != Text::npos; pos = t.find(" 0 R", pos + 4)) {
            size_t anfang = pos;
            while (anfang > 0 && t[anfang - 1] >= '0' && t[anfang - 1] <= '9')
                --anfang;
            int nummer = 0;
            if (anfang < pos && (anfang == 0 || trenner(t[anfang - 1]))
                && (pos + 4 == t.size() || trenner(t[pos + 4]))
                && std::from_chars(t.data() + anfang, t.data() + pos, nummer).ec == std::errc())
                ++anzahl[nummer];
        }
    };
    for (const Objekt &o : d.objekte) {
        const size_t strom = o.koerper.find(">>\nstream\n");
        zaehlen(strom == Text::npos ? o.koerper : o.koerper.substr(0, strom + 2));
    }
    zaehlen(d.trailer);
    return anzahl;
}

// The code map of one-byte codes: code n is glyph n of the font. It costs
// about 600 bytes; a glyph's second byte about a tenth of a byte packed.
constexpr size_t EinByteAbGlyphen = 10000;
constexpr const char *EinByteName = "Identity-OneByte";
constexpr Text EinByteKarte = "/CIDInit /ProcSet findresource begin\n"
                              "12 dict begin\n"
                              "begincmap\n"
                              "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
                              "/CMapName /Identity-OneByte def\n"
                              "/CMapType 1 def\n"
                              "1 begincodespacerange\n"
                              "<00> <FF>\n"
                              "endcodespacerange\n"
                              "1 begincidrange\n"
                              "<00> <FF> 0\n"
                              "endcidrange\n"
                              "endcmap\n"
                              "CMapName currentdict /CMap defineresource pop\n"
                              "end\n"
                              "end";

// "<00XX>" as "<XX>"; nothing for any other form.
std::optional<std::string> einByteCode(Text wort)
{
    if (wort.size() != 6 || wort[0] != '<' || wort[5] != '>' || wort.substr(1, 2) != "00"
        || !std::isxdigit(static_cast<unsigned char>(wort[3])) || !std::isxdigit(static_cast<unsigned char>(wort[4])))
        return std::nullopt;
    return "<" + std::string(wort.substr(3, 2)) + ">";
}

// Qt's text map of two-byte codes rewritten for one-byte codes: the code
// space, and the codes on the left of every range and character. Nothing
// when the map reads otherwise.
std::optional<std::string> einByteTextkarte(Text karte)
{
    std::string aus;
    enum { Sonst, Raum, Bereiche, Zeichen } teil = Sonst;
    while (!karte.empty()) {
        const Text zeile = naechsteZeile(karte);
        const std::vector<Text> w = woerter(zeile);
        const Text letztes = w.empty() ? Text() : w.back();
        size_t links = 0; // codes on the left of this line
        if (letztes == "begincodespacerange")
            teil = Raum;
        else if (letztes == "beginbfrange")
            teil = Bereiche;
        else if (letztes == "beginbfchar")
            teil = Zeichen;
        else if (letztes.size() > 5 && letztes.substr(0, 5) == "begin" && letztes != "begincmap")
            return std::nullopt; // CID ranges, undefined characters: not Qt's
        else if (letztes.substr(0, 3) == "end")
            teil = Sonst;
        else if (teil == Raum || teil == Bereiche)
            links = 2;
        else if (teil == Zeichen)
            links = 1;
        if (teil == Raum && links > 0) {
            if (w.size() != 2 || w[0] != "<0000>" || w[1] != "<FFFF>")
                return std::nullopt;
            aus += "<00> <FF>";
        } else if (links > 0) {
            if (w.size() < links)
                return std::nullopt;
            for (size_t i = 0; i < links; ++i) {
                const auto code = einByteCode(w[i]);
                if (!code)
                    return std::nullopt;
                aus += (i > 0 ? " " : "") + *code;
            }
            aus.append(zeile.substr(size_t(w[links - 1].data() + w[links - 1].size() - zeile.data())));
        } else {
            aus.append(zeile);
        }
        if (!karte.empty() || zeile.data() + zeile.size() != karte.data())
            aus += '\n';
    }
    return aus;
}

} // namespace

namespace {

// PdfVerdichten; `lesbar` tells whether the file's container could be read.
QByteArray verdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch, bool &lesbar)
{
    Datei d;
    lesbar = dateiLesen(Text(pdf.constData(), size_t(pdf.size())), d);
    if (!lesbar)
        return {};
    const std::unordered_map<int, int> verweise = verweiseZaehlen(d);
    const auto einmal = [&verweise](int nummer) {
        const auto it = verweise.find(nummer);
        return it != verweise.end() && it->second == 1;
    };
    const auto versatzVon = [&d](Text t) { return size_t(t.data() - d.pdf.data()); };

    // The pages whose content can be rewritten: a compressed stream of their
    // own (and a length no other object refers to) and fonts that the
    // resources name plainly.
    struct Seite
    {
        int inhalt;
        int ressourcen;
        Strom strom;
        const Schriften *schriften;
    };
    std::vector<Seite> seiten;
    std::unordered_map<int, std::optional<Breiten>> breiten;
    std::unordered_map<int, std::optional<Schriften>> schriften;
    std::unordered_map<int, bool> inhalte;
    for (const Objekt &o : d.objekte) {
        const Text k = o.koerper;
        if (!istSeite(k))
            continue;
        const auto inhalt = verweis(k, "/Contents");
        const auto ressourcen = verweis(k, "/Resources");
        const Objekt *strom = inhalt ? d.objekt(*inhalt) : nullptr;
        const Objekt *res = ressourcen ? d.objekt(*ressourcen) : nullptr;
        if (!strom || !res || !inhalte.emplace(*inhalt, true).second)
            continue;
        auto it = schriften.find(*ressourcen);
        if (it == schriften.end())
            it = schriften.emplace(*ressourcen, schriftenLesen(d, res->koerper, breiten)).first;
        const auto s = d.strom(*strom);
        if (!it->second || !s || !namensWert(s->dict, "/Filter", "/FlateDecode")
            || !wertNach(s->dict, "/DecodeParms").empty() || !eintragSpanne(s->dict, "/Length")
            || (s->laengenObjekt && !einmal(*s->laengenObjekt)))
            continue;
        seiten.push_back({*inhalt, *ressourcen, *s, &*it->second});
    }

    const auto gepackt = [&d](const Strom &s) { return d.pdf.substr(s.datenAnfang, s.datenEnde - s.datenAnfang); };
    std::vector<Breitenlerner> lerner(Arbeiter(seiten.size()));
    if (!parallel(seiten.size(), zwischendurch, [&](size_t i, size_t arbeiter, std::string &entpackt, std::string &) {
            if (entpacken(gepackt(seiten[i].strom), entpackt))
                lerner[arbeiter].lernen(entpackt, *seiten[i].schriften);
        }))
        return {};
    for (size_t i = 1; i < lerner.size(); ++i)
        lerner[0].uebernehmen(lerner[i]);
    lerner[0].festlegen();
    for (auto &[nummer, b] : breiten)
        if (b)
            b->abgeschlossen = true;

    // What changes in the file: spans replaced (offsets in the old file),
    // objects left out, objects added.
    std::unordered_map<int, std::vector<Ersetzung>> ersetzungen;
    std::unordered_set<int> weg;
    std::string neueObjekte;
    int groesse = d.groesse;

    // A font whose glyphs all have codes below 256 takes one byte per glyph
    // where that pays for the code map of one-byte codes (added once); its
    // text map is rewritten for them. Only where every reference to the font comes from
    // the resources of pages rewritten here.
    std::unordered_map<int, int> genannt; // font -> resources of such pages naming it
    std::unordered_set<int> gezaehlt;
    for (const Seite &seite : seiten)
        if (einmal(seite.ressourcen) && gezaehlt.insert(seite.ressourcen).second)
            for (const auto &[name, b] : *seite.schriften)
                if (b)
                    ++genannt[b->schrift];
    std::optional<int> einByteKodierung;
    for (const auto &[b, nutzung] : lerner[0].nutzung()) {
        const auto v = verweise.find(b->schrift);
        if (nutzung.hoechsterCode > 0xFF || nutzung.glyphen < EinByteAbGlyphen || v == verweise.end()
            || v->second != genannt[b->schrift])
            continue;
        std::optional<Strom> karte;
        std::optional<std::string> neueKarte;
        if (b->toUnicode) {
            const Objekt *o = d.objekt(*b->toUnicode);
            karte = o ? d.strom(*o) : std::nullopt;
            if (!karte || karte->laengenObjekt || !wertNach(karte->dict, "/Filter").empty()
                || !eintragSpanne(karte->dict, "/Length") || !einmal(*b->toUnicode))
                continue;
            neueKarte = einByteTextkarte(gepackt(*karte));
            if (!neueKarte)
                continue;
            std::vector<Ersetzung> &e = ersetzungen[*b->toUnicode];
            e.push_back({eintragSpanne(karte->dict, "/Length")->wert(versatzVon(karte->dict)),
                         std::to_string(neueKarte->size())});
            e.push_back({{karte->datenAnfang, karte->datenEnde - karte->datenAnfang}, std::move(*neueKarte)});
        }
        if (!einByteKodierung) {
            einByteKodierung = groesse++;
            neueObjekte = std::to_string(*einByteKodierung) + " 0 obj\n<<\n/Type /CMap\n/CMapName /" + EinByteName
                          + "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/Length "
                          + std::to_string(EinByteKarte.size()) + "\n>>\nstream\n" + std::string(EinByteKarte)
                          + "\nendstream\nendobj\n";
        }
        ersetzungen[b->schrift].push_back(
            {{b->kodierung, Text("/Identity-H").size()}, std::to_string(*einByteKodierung) + " 0 R"});
        b->einByte = true;
    }

    std::vector<std::optional<std::string>> ergebnis(seiten.size()); // the pages' new contents, packed
    if (!parallel(seiten.size(), zwischendurch,
                  [&](size_t i, size_t, std::string &entpackt, std::string &verdichtet) {
                      std::string daten;
                      TextVerdichter verdichter(*seiten[i].schriften, verdichtet);
                      if (entpacken(gepackt(seiten[i].strom), entpackt) && verdichter.verdichten(entpackt)
                          && packen(verdichtet, daten))
                          ergebnis[i] = std::move(daten);
                  }))
        return {};

    // Rewritten pages with their lengths, written in the stream's own
    // dictionary. A page that could not be rewritten in a font of one-byte
    // codes would show other glyphs: then the file stays as it was.
    for (size_t i = 0; i < seiten.size(); ++i) {
        const Strom &s = seiten[i].strom;
        if (!ergebnis[i]) {
            for (const auto &[name, b] : *seiten[i].schriften)
                if (b && b->einByte)
                    return {};
            continue;
        }
        if (s.laengenObjekt)
            weg.insert(*s.laengenObjekt);
        std::vector<Ersetzung> &e = ersetzungen[seiten[i].inhalt];
        e.push_back({eintragSpanne(s.dict, "/Length")->wert(versatzVon(s.dict)), std::to_string(ergebnis[i]->size())});
        e.push_back({{s.datenAnfang, s.datenEnde - s.datenAnfang}, std::move(*ergebnis[i])});
    }
    if (ersetzungen.empty())
        return {};

    // Widths taken from Qt's placement go back into their fonts.
    for (const auto &[nummer, b] : breiten) {
        if (!b || !b->geaendert)
            continue;
        std::string feld = "[0 [";
        for (const double breite : b->breite) {
            zahlSchreiben(feld, breite, 3);
            feld += ' ';
        }
        feld += "]]";
        ersetzungen[b->objekt].push_back({{b->wAnfang, b->wLaenge}, std::move(feld)});
    }

    // Pages whose resources read the same share the first of them; an empty
    // list of annotations is left out.
    std::unordered_map<Text, int> gleicheRessourcen;
    for (const Objekt &o : d.objekte) {
        const Text k = o.koerper;
        if (!istSeite(k))
            continue;
        const auto ressourcen = verweis(k, "/Resources");
        const Objekt *r = ressourcen ? d.objekt(*ressourcen) : nullptr;
        const auto ressourcenEintrag = eintragSpanne(k, "/Resources");
        if (r && ressourcenEintrag && einmal(r->nummer) && !ohneLeer(r->koerper).empty()) {
            const auto [erste, neu] = gleicheRessourcen.emplace(ohneLeer(r->koerper), r->nummer);
            if (!neu) {
                ersetzungen[o.nummer].push_back(
                    {ressourcenEintrag->wert(versatzVon(k)), std::to_string(erste->second) + " 0 R"});
                weg.insert(r->nummer);
            }
        }
        const auto anmerkungen = verweis(k, "/Annots");
        const Objekt *a = anmerkungen ? d.objekt(*anmerkungen) : nullptr;
        const auto anmerkungenEintrag = eintragSpanne(k, "/Annots");
        if (a && anmerkungenEintrag && einmal(a->nummer)) {
            Text liste = ohneLeer(a->koerper);
            while (!liste.empty() && leer(liste.back()))
                liste.remove_suffix(1);
            if (liste.substr(0, 1) == "[" && ohneLeer(liste.substr(1)) == "]") {
                ersetzungen[o.nummer].push_back({anmerkungenEintrag->ganz(versatzVon(k)), std::string()});
                weg.insert(a->nummer);
            }
        }
    }

    QByteArray aus;
    aus.reserve(pdf.size());
    const auto anhaengen = [&aus](Text t) { aus.append(t.data(), qsizetype(t.size())); };
    anhaengen(d.pdf.substr(0, d.objekte.front().anfang));
    std::vector<size_t> versatz(size_t(groesse), 0);
    for (const Objekt &o : d.objekte) {
        if (weg.count(o.nummer))
            continue;
        if (size_t(o.nummer) < versatz.size())
            versatz[size_t(o.nummer)] = size_t(aus.size());
        auto e = ersetzungen.find(o.nummer);
        if (e == ersetzungen.end()) {
            anhaengen(d.pdf.substr(o.anfang, o.ende - o.anfang));
            continue;
        }
        std::sort(e->second.begin(), e->second.end(),
                  [](const Ersetzung &x, const Ersetzung &y) { return x.spanne.anfang < y.spanne.anfang; });
        size_t bis = o.anfang;
        for (const Ersetzung &r : e->second) {
            anhaengen(d.pdf.substr(bis, r.spanne.anfang - bis));
            aus.append(r.text.data(), qsizetype(r.text.size()));
            bis = r.spanne.anfang + r.spanne.laenge;
        }
        anhaengen(d.pdf.substr(bis, o.ende - bis));
    }
    if (einByteKodierung)
        versatz[size_t(*einByteKodierung)] = size_t(aus.size());
    anhaengen(neueObjekte);
    const size_t tabelle = size_t(aus.size());
    aus.append("xref\n0 " + QByteArray::number(groesse) + "\n");
    char eintrag[32];
    for (size_t n = 0; n < versatz.size(); ++n) {
        if (versatz[n])
            std::snprintf(eintrag, sizeof eintrag, "%010zu 00000 n \n", versatz[n]);
        else
            std::snprintf(eintrag, sizeof eintrag, "%010d %05d f \n", 0, n == 0 ? 65535 : 0);
        aus.append(eintrag, 20);
    }
    if (groesse != d.groesse) {
        const auto feld = eintragSpanne(d.trailer, "/Size");
        if (!feld)
            return {};
        anhaengen(d.trailer.substr(0, feld->wertAnfang));
        aus.append(QByteArray::number(groesse));
        anhaengen(d.trailer.substr(feld->wertEnde));
    } else {
        anhaengen(d.trailer);
    }
    aus.append("startxref\n" + QByteArray::number(qulonglong(tabelle)) + "\n%%EOF\n");
    return aus.size() < pdf.size() ? aus : QByteArray();
}

} // namespace

QByteArray PdfVerdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch)
{
    bool lesbar = false;
    return verdichten(pdf, zwischendurch, lesbar);
}

PdfVerdichtung PdfDateiVerdichten(const QString &pfad, const std::function<void()> &zwischendurch)
{
    QByteArray neu;
    try {
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly))
            return PdfVerdichtung::Unlesbar;
        const QByteArray alt = datei.readAll();
        if (alt.size() != datei.size())
            return PdfVerdichtung::Unlesbar;
        datei.close();
        bool lesbar = false;
        neu = verdichten(alt, zwischendurch, lesbar);
        if (!lesbar)
            return PdfVerdichtung::Unlesbar;
    } catch (const std::bad_alloc &) {
        // Too large to rewrite here: it stays as Qt wrote it.
        return PdfVerdichtung::NichtGeschrieben;
    }
    if (neu.isEmpty())
        return PdfVerdichtung::Unveraendert;
    try {
        Ersatzdatei ersatz(pfad);
        ersatz.schreiben(neu);
        ersatz.fertig();
        return PdfVerdichtung::Ersetzt;
    } catch (const std::exception &) {
        // Out of memory or the file not writable: it stays as Qt wrote it.
        return PdfVerdichtung::NichtGeschrieben;
    }
}
