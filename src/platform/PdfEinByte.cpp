#include "platform/PdfEinByte.h"

#include <cctype>
#include <unordered_set>

namespace Pdf {

namespace {

// The code map of one-byte codes costs about 600 bytes; a glyph's second
// byte about a tenth of a byte packed.
constexpr size_t EinByteAbGlyphen = 10000;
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

} // namespace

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

void einByteWaehlen(const Datei &d, const std::unordered_map<int, int> &verweise,
                    const std::vector<std::pair<int, const Schriften *>> &ressourcen,
                    const Schriftnutzung &nutzung, std::unordered_map<int, std::optional<Breiten>> &breiten,
                    Aenderungen &aenderungen)
{
    const auto einmal = [&verweise](int nummer) {
        const auto it = verweise.find(nummer);
        return it != verweise.end() && it->second == 1;
    };
    std::unordered_map<int, int> genannt; // font -> resources of such pages naming it
    std::unordered_set<int> gezaehlt;
    for (const auto &[nummer, schriften] : ressourcen)
        if (einmal(nummer) && gezaehlt.insert(nummer).second)
            for (const auto &[name, b] : *schriften)
                if (b)
                    ++genannt[b->schrift];
    std::optional<int> kodierung;
    for (const auto &[b, n] : nutzung.nutzung()) {
        const auto v = verweise.find(b->schrift);
        if (n.hoechsterCode > 0xFF || n.glyphen < EinByteAbGlyphen || v == verweise.end()
            || v->second != genannt[b->schrift])
            continue;
        if (b->toUnicode) {
            const Objekt *o = d.objekt(*b->toUnicode);
            const std::optional<Strom> karte = o ? d.strom(*o) : std::nullopt;
            if (!karte || karte->laengenObjekt || !wertNach(karte->dict, "/Filter").empty()
                || !eintragSpanne(karte->dict, "/Length") || !einmal(*b->toUnicode))
                continue;
            std::optional<std::string> neueKarte = einByteTextkarte(d.daten(*karte));
            if (!neueKarte)
                continue;
            std::vector<Ersetzung> &e = aenderungen.ersetzungen[*b->toUnicode];
            e.push_back({eintragSpanne(karte->dict, "/Length")->wert(d.versatz(karte->dict)),
                         std::to_string(neueKarte->size())});
            e.push_back({{karte->datenAnfang, karte->datenEnde - karte->datenAnfang}, std::move(*neueKarte)});
        }
        if (!kodierung)
            kodierung = aenderungen.neuesObjekt(
                d, "<<\n/Type /CMap\n/CMapName /Identity-OneByte\n/CIDSystemInfo << /Registry (Adobe) /Ordering "
                   "(Identity) /Supplement 0 >>\n/Length "
                       + std::to_string(EinByteKarte.size()) + "\n>>\nstream\n" + std::string(EinByteKarte)
                       + "\nendstream\n");
        aenderungen.ersetzungen[b->schrift].push_back(
            {{b->kodierung, Text("/Identity-H").size()}, std::to_string(*kodierung) + " 0 R"});
        breiten[b->schrift]->einByte = true;
    }
}

} // namespace Pdf
