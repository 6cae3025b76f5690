#include "platform/PdfText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Pdf {

namespace {

// The largest correction within a string before a new string starts, in
// thousandths of the font size (TJ's unit); corrections are written in
// hundredths of that unit.
constexpr double GroessteKorrektur = 1000.0;
constexpr double KorrekturTeile = 100.0;

// The widths of the font in object schriftNummer. Nothing for a font that is
// not a Type0 font with identity codes, or whose widths are not whole
// numbers (readers take those apart); nothing and kaputt when a width does
// not read.
std::optional<Breiten> breitenLesen(const Datei &d, int schriftNummer, bool &kaputt)
{
    kaputt = false;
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
    Text w = wertNach(cid->koerper, "/W");
    if (w.empty() || w.front() != '[')
        return std::nullopt;
    Breiten b;
    b.schrift = schriftNummer;
    b.kodierung = d.versatz(wertNach(schrift->koerper, "/Encoding"));
    b.toUnicode = verweis(schrift->koerper, "/ToUnicode");
    kaputt = true;
    bool ganz = true;
    Text dw = wertNach(cid->koerper, "/DW");
    if (!dw.empty()) {
        const auto v = zahlLesen<double>(dw);
        if (!v)
            return std::nullopt;
        b.vorgabe = *v;
        ganz = *v == std::floor(*v);
    }
    w.remove_prefix(1);
    const auto setzen = [&b, &ganz](long long code, double breite) {
        if (code < 0 || code > 0xFFFF)
            return false;
        if (size_t(code) >= b.breite.size())
            b.breite.resize(size_t(code) + 1, b.vorgabe);
        b.breite[size_t(code)] = breite;
        ganz = ganz && breite == std::floor(breite);
        return true;
    };
    for (;;) {
        w = ohneLeer(w);
        if (w.empty())
            return std::nullopt;
        if (w.front() == ']') {
            kaputt = false;
            return ganz ? std::optional(std::move(b)) : std::nullopt;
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

// At most two decimals; trailing zeros and "-0" left out. Values are within
// ±GroessteZahl times a few thousand, far inside a long long's hundredths.
void zahlSchreiben(std::string &aus, double wert)
{
    long long teile = std::llround(wert * 100);
    if (teile < 0) {
        aus += '-';
        teile = -teile;
    }
    char puffer[32];
    const auto ganz = std::to_chars(puffer, puffer + sizeof puffer, teile / 100);
    aus.append(puffer, ganz.ptr);
    long long rest = teile % 100;
    if (rest == 0)
        return;
    aus += '.';
    for (long long stelle = 10; rest != 0; stelle /= 10) {
        aus += char('0' + rest / stelle);
        rest %= stelle;
    }
}

double gerundet(double wert)
{
    return std::round(wert * 100) / 100;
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

// The font chosen by a line's "/Fn size Tf"; false when the line has none.
// A font the page does not name, or one of no positive size, is unknown.
bool schriftWechsel(const std::vector<Text> &w, const Schriften &schriften, const Breiten *&breiten,
                    double &groesse, bool &gueltig)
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

} // namespace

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

const Breiten *Schriftenlager::schrift(int nummer, bool &kaputt)
{
    auto it = m_breiten.find(nummer);
    if (it == m_breiten.end()) {
        it = m_breiten.emplace(nummer, breitenLesen(m_datei, nummer, kaputt)).first;
        if (kaputt)
            m_kaputt.insert(nummer);
    }
    kaputt = m_kaputt.count(nummer) > 0;
    return it->second ? &*it->second : nullptr;
}

const Schriften *Schriftenlager::schriften(int ressourcen)
{
    auto bekannt = m_schriften.find(ressourcen);
    if (bekannt != m_schriften.end())
        return bekannt->second ? &*bekannt->second : nullptr;
    std::optional<Schriften> &s = m_schriften[ressourcen];
    const Objekt *r = m_datei.objekt(ressourcen);
    if (!r)
        return nullptr;
    Text f = wertNach(r->koerper, "/Font");
    if (f.empty())
        return &s.emplace();
    if (f.substr(0, 2) != "<<")
        return nullptr;
    f.remove_prefix(2);
    const size_t schluss = f.find(">>");
    if (schluss == Text::npos)
        return nullptr;
    f = f.substr(0, schluss);
    Schriften gelesen;
    for (;;) {
        f = ohneLeer(f);
        if (f.empty())
            break;
        if (f.front() != '/')
            return nullptr;
        size_t ende = 1;
        while (ende < f.size() && !trenner(f[ende]))
            ++ende;
        const std::string name(f.substr(0, ende));
        f.remove_prefix(ende);
        const auto nummer = zahlLesen<int>(f);
        const auto generation = zahlLesen<int>(f);
        f = ohneLeer(f);
        if (!nummer || !generation || f.empty() || f.front() != 'R')
            return nullptr;
        f.remove_prefix(1);
        bool kaputt = false;
        gelesen[name] = schrift(*nummer, kaputt);
        if (kaputt)
            return nullptr;
    }
    return &s.emplace(std::move(gelesen));
}

void Schriftnutzung::zaehlen(Text inhalt, const Schriften &schriften)
{
    bool imText = false;
    const Breiten *breiten = nullptr;
    double groesse = 0;
    bool vorher = false; // the line before placed a glyph,
    unsigned letzter = 0; // this one
    Nutzung jetzt;        // in the font of the moment
    const auto zusammenzaehlen = [&] {
        if (breiten) {
            Nutzung &n = m_nutzung[breiten];
            n.hoechsterCode = std::max(n.hoechsterCode, jetzt.hoechsterCode);
            n.glyphen += jetzt.glyphen;
        }
        jetzt = {};
    };
    while (!inhalt.empty()) {
        const Text zeile = naechsteZeile(inhalt);
        double dx, dy;
        unsigned code;
        if (imText && glyphZeile(zeile, dx, dy, code)) {
            jetzt.hoechsterCode = std::max(jetzt.hoechsterCode, code);
            ++jetzt.glyphen;
            if (vorher && breiten && dy == 0) {
                // Within ten thousandths of the stated width: the glyph's own
                // advance, not a gap.
                const double mehr = dx - breiten->von(letzter) * groesse / 1000;
                if (std::fabs(mehr) * 1000 <= 10 * groesse)
                    ++m_abstaende[{breiten, groesse}][std::llround(mehr * 1e6)];
            }
            vorher = true;
            letzter = code;
            continue;
        }
        vorher = false;
        if (zeile == "BT") {
            imText = true;
        } else if (zeile == "ET") {
            imText = false;
        } else if (zeile.find("Tf") != Text::npos) {
            zusammenzaehlen();
            bool gueltig;
            schriftWechsel(woerter(zeile), schriften, breiten, groesse, gueltig);
        }
    }
    zusammenzaehlen();
}

void Schriftnutzung::uebernehmen(const Schriftnutzung &andere)
{
    for (const auto &[breiten, n] : andere.m_nutzung) {
        Nutzung &hier = m_nutzung[breiten];
        hier.hoechsterCode = std::max(hier.hoechsterCode, n.hoechsterCode);
        hier.glyphen += n.glyphen;
    }
    for (const auto &[schrift, werte] : andere.m_abstaende)
        for (const auto &[wert, anzahl] : werte)
            m_abstaende[schrift][wert] += anzahl;
}

Zeichenabstaende Schriftnutzung::zeichenabstaende() const
{
    Zeichenabstaende z;
    for (const auto &[schrift, werte] : m_abstaende) {
        const auto haeufigster = std::max_element(werte.begin(), werte.end(), [](const auto &a, const auto &b) {
            return a.second < b.second || (a.second == b.second && a.first > b.first);
        });
        if (haeufigster->first != 0)
            z[schrift] = double(haeufigster->first) / 1e6;
    }
    return z;
}

bool TextVerdichter::verdichten(Text inhalt)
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
            if (!glyph(dx, dy, code))
                return false;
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

bool TextVerdichter::glyph(double dx, double dy, unsigned code)
{
    m_x += dx;
    m_y += dy;
    if (!(std::fabs(m_x) <= GroessteZahl && std::fabs(m_y) <= GroessteZahl))
        return false;
    if (m_lauf && m_breiten && dy == 0) {
        // Where the string's pen stands after the last glyph, by the width
        // the font states for it, and how far Qt's glyph stands from it.
        const double stift = m_letzterStift + m_breiten->von(m_letzter) * m_groesse / 1000 + m_laufAbstand;
        const double abstand = (m_x - stift) * 1000 / m_groesse;
        if (std::fabs(abstand) <= GroessteKorrektur) {
            double zahl = 0;
            if (std::fabs(abstand) > Toleranz) {
                zahl = std::round(-abstand * KorrekturTeile) / KorrekturTeile;
                m_teile.push_back({m_glyphen.size(), zahl});
            }
            m_letzterStift = stift - zahl * m_groesse / 1000;
            m_letzter = code;
            m_glyphen.push_back(code);
            return true;
        }
    }
    lauffertig();
    // The new string starts at the glyph, from where the last one started.
    linienanfangVersetzen(" Td ");
    m_lauf = true;
    m_einByte = m_breiten && m_breiten->einByte;
    const auto abstand = m_abstaende.find({m_breiten, m_groesse});
    m_laufAbstand = abstand == m_abstaende.end() ? 0 : abstand->second;
    m_glyphen.assign(1, code);
    m_teile.clear();
    m_letzterStift = m_lx;
    m_letzter = code;
    return true;
}

void TextVerdichter::stringSchreiben(size_t von, size_t bis)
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

void TextVerdichter::lauffertig()
{
    if (!m_lauf)
        return;
    m_lauf = false;
    // The spacing follows every glyph but the last: a string of one glyph
    // takes any.
    if (m_glyphen.size() > 1 && m_laufAbstand != m_abstand) {
        char puffer[32];
        const int laenge = std::snprintf(puffer, sizeof puffer, "%.6f", m_laufAbstand);
        Text zahl(puffer, size_t(std::max(laenge, 0)));
        while (zahl.back() == '0')
            zahl.remove_suffix(1);
        if (zahl.back() == '.')
            zahl.remove_suffix(1);
        m_aus.append(zahl);
        m_aus += " Tc ";
        m_abstand = m_laufAbstand;
    }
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
void TextVerdichter::linienanfangVersetzen(const char *td)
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

bool TextVerdichter::andereZeile(Text zeile)
{
    lauffertig();
    const std::vector<Text> w = woerter(zeile);
    for (const Text &wort : w) {
        // Spacing, scaling and rise change where a string's glyphs go;
        // other text positioning, strings and inline pictures are not what
        // Qt writes.
        for (const Text fremd :
             {"Tc", "Tw", "Tz", "Ts", "TL", "Td", "TD", "T*", "Tj", "TJ", "'", "\"", "BI", "ID", "EI"})
            if (wort == fremd)
                return false;
    }
    for (const Text &wort : w) {
        if (wort == "q") {
            m_abstandStapel.push_back(m_abstand);
        } else if (wort == "Q") {
            if (m_abstandStapel.empty())
                return false;
            m_abstand = m_abstandStapel.back();
            m_abstandStapel.pop_back();
        }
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

} // namespace Pdf
