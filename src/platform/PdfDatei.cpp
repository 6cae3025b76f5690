#include "platform/PdfDatei.h"

#include <algorithm>
#include <cstdio>

#include <zlib.h>

namespace Pdf {

namespace {

// A page's content unpacked (Qt's densest pages hold a few megabytes); a
// larger one stays as it was.
constexpr size_t HoechstensEntpackt = size_t(64) << 20;

} // namespace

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

bool istSeite(Text koerper)
{
    // A page is a dictionary, never a stream: what a stream's data holds is
    // not looked into (verweiseZaehlen).
    const Text k = ohneLeer(koerper);
    return k.substr(0, 2) == "<<" && k.find(">>\nstream\n") == Text::npos
           && namensWert(k.substr(0, std::min<size_t>(k.size(), 4096)), "/Type", "/Page");
}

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

const Objekt *Datei::objekt(int nummer) const
{
    const auto it = index.find(nummer);
    return it == index.end() ? nullptr : &objekte[it->second];
}

std::optional<long long> Datei::ganzzahlObjekt(int nummer) const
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

std::optional<Strom> Datei::strom(const Objekt &o) const
{
    Text k = ohneLeer(o.koerper);
    if (k.substr(0, 2) != "<<")
        return std::nullopt;
    const size_t schluss = k.find(">>\nstream\n");
    if (schluss == Text::npos)
        return std::nullopt;
    Strom s;
    s.dict = k.substr(0, schluss + 2);
    s.datenAnfang = versatz(k) + schluss + 10;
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

int Datei::seiten() const
{
    return int(std::count_if(objekte.begin(), objekte.end(), [](const Objekt &o) { return istSeite(o.koerper); }));
}

// Reads the cross-reference table at the end and cuts the file into the
// objects it names. Qt writes one section from object 0 on, every object in
// generation 0, and a trailer without earlier tables (/Prev, /XRefStm).
Lesart dateiLesen(Text pdf, Datei &d)
{
    d = Datei();
    d.pdf = pdf;
    const size_t start = pdf.rfind("startxref");
    if (start == Text::npos || pdf.size() - start > 1024)
        return Lesart::Unlesbar;
    Text t = pdf.substr(start + 9);
    const auto tabelle = zahlLesen<long long>(t);
    if (!tabelle || *tabelle <= 0 || size_t(*tabelle) >= start || pdf.substr(size_t(*tabelle), 4) != "xref")
        return Lesart::Unlesbar;
    d.tabelle = size_t(*tabelle);
    t = pdf.substr(d.tabelle + 4, start - d.tabelle - 4);
    bool wieQt = true;
    std::vector<int> generationen;
    for (int abschnitt = 0;; ++abschnitt) {
        t = ohneLeer(t);
        if (t.substr(0, 7) == "trailer")
            break;
        const auto erste = zahlLesen<int>(t);
        const auto anzahl = zahlLesen<int>(t);
        if (!erste || *erste < 0 || !anzahl || *anzahl < 0 || size_t(*anzahl) > t.size() / 18
            || *anzahl > std::numeric_limits<int>::max() - *erste)
            return Lesart::Unlesbar;
        if (abschnitt > 0 || *erste != 0 || *anzahl == 0)
            wieQt = false;
        d.groesse = *erste + *anzahl;
        for (int n = *erste; n < *erste + *anzahl; ++n) {
            const auto versatz = zahlLesen<long long>(t);
            const auto generation = zahlLesen<int>(t);
            t = ohneLeer(t);
            if (!versatz || !generation || *generation < 0 || *generation > 65535 || t.empty())
                return Lesart::Unlesbar;
            const char art = t.front();
            t.remove_prefix(1);
            if (art == 'f')
                continue;
            if (art != 'n' || *versatz <= 0 || size_t(*versatz) >= d.tabelle)
                return Lesart::Unlesbar;
            wieQt = wieQt && *generation == 0;
            d.objekte.push_back({n, size_t(*versatz), 0, {}});
            generationen.push_back(*generation);
        }
    }
    d.trailer = pdf.substr(d.versatz(t), start - d.versatz(t));
    if (!wertNach(d.trailer, "/Prev").empty() || !wertNach(d.trailer, "/XRefStm").empty())
        wieQt = false;
    std::vector<size_t> reihe(d.objekte.size());
    for (size_t i = 0; i < reihe.size(); ++i)
        reihe[i] = i;
    std::sort(reihe.begin(), reihe.end(),
              [&d](size_t a, size_t b) { return d.objekte[a].anfang < d.objekte[b].anfang; });
    std::vector<Objekt> objekte;
    objekte.reserve(reihe.size());
    for (size_t i = 0; i < reihe.size(); ++i) {
        Objekt o = d.objekte[reihe[i]];
        o.ende = i + 1 < reihe.size() ? d.objekte[reihe[i + 1]].anfang : d.tabelle;
        if (o.ende <= o.anfang)
            return Lesart::Unlesbar;
        Text k = pdf.substr(o.anfang, o.ende - o.anfang);
        const auto nummer = zahlLesen<int>(k);
        const auto generation = zahlLesen<int>(k);
        k = ohneLeer(k);
        if (!nummer || *nummer != o.nummer || !generation || *generation != generationen[reihe[i]]
            || k.substr(0, 3) != "obj")
            return Lesart::Unlesbar;
        k.remove_prefix(3);
        const size_t schluss = k.rfind("endobj");
        if (schluss == Text::npos)
            return Lesart::Unlesbar;
        o.koerper = k.substr(0, schluss);
        if (!d.index.emplace(o.nummer, objekte.size()).second)
            return Lesart::Unlesbar;
        objekte.push_back(o);
    }
    d.objekte = std::move(objekte);
    if (d.objekte.empty())
        return Lesart::Unlesbar;
    return wieQt ? Lesart::Qt : Lesart::Fremd;
}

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

QByteArray dateiSchreiben(const Datei &d, Aenderungen &a)
{
    const int groesse = d.groesse + int(a.neueObjekte.size());
    QByteArray aus;
    aus.reserve(qsizetype(d.pdf.size()));
    const auto anhaengen = [&aus](Text t) { aus.append(t.data(), qsizetype(t.size())); };
    anhaengen(d.pdf.substr(0, d.objekte.front().anfang));
    std::vector<size_t> versatz(size_t(groesse), 0);
    for (const Objekt &o : d.objekte) {
        if (a.weg.count(o.nummer))
            continue;
        if (size_t(o.nummer) < versatz.size())
            versatz[size_t(o.nummer)] = size_t(aus.size());
        auto e = a.ersetzungen.find(o.nummer);
        if (e == a.ersetzungen.end()) {
            anhaengen(d.pdf.substr(o.anfang, o.ende - o.anfang));
            continue;
        }
        std::sort(e->second.begin(), e->second.end(),
                  [](const Ersetzung &x, const Ersetzung &y) { return x.spanne.anfang < y.spanne.anfang; });
        size_t bis = o.anfang;
        for (const Ersetzung &r : e->second) {
            if (r.spanne.anfang < bis || r.spanne.anfang + r.spanne.laenge > o.ende)
                return {};
            anhaengen(d.pdf.substr(bis, r.spanne.anfang - bis));
            aus.append(r.text.data(), qsizetype(r.text.size()));
            bis = r.spanne.anfang + r.spanne.laenge;
        }
        anhaengen(d.pdf.substr(bis, o.ende - bis));
    }
    for (size_t i = 0; i < a.neueObjekte.size(); ++i) {
        const size_t nummer = size_t(d.groesse) + i;
        versatz[nummer] = size_t(aus.size());
        aus.append(QByteArray::number(qulonglong(nummer)) + " 0 obj\n");
        anhaengen(a.neueObjekte[i]);
        aus.append("endobj\n");
    }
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
    return aus;
}

} // namespace Pdf
