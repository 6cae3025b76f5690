#include "platform/PdfVerdichter.h"

#include "platform/Ersatzdatei.h"
#include "platform/PdfDatei.h"
#include "platform/PdfEinByte.h"
#include "platform/PdfText.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

using namespace Pdf;

namespace {

// Threads for n pages: one for a few pages, at most eight.
size_t Arbeiter(size_t seiten)
{
    const size_t kerne = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(seiten / 4, 1, std::min<size_t>(kerne, 8));
}

// Runs arbeit for every page on `anzahl` threads (the caller's own when one
// is enough), each with buffers of its own; the caller's thread calls
// zwischendurch now and then meanwhile. False when a page could not be done
// (no memory).
bool parallel(size_t seiten, size_t anzahl, const std::function<void()> &zwischendurch,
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
    if (anzahl <= 1) {
        arbeiten(0, true);
        return !fehler;
    }
    std::vector<std::jthread> threads; // joined when they go, also when zwischendurch throws
    for (size_t t = 0; t < anzahl; ++t) {
        try {
            threads.emplace_back(arbeiten, t, false);
        } catch (const std::system_error &) {
            break; // no more threads to be had (a process limit): those started do the work
        }
    }
    if (threads.empty()) {
        arbeiten(0, true);
        return !fehler;
    }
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

// The pages whose content can be rewritten: a compressed stream of their own
// (and a length no other object refers to) and fonts that the resources name
// plainly.
struct Seite
{
    int inhalt;
    int ressourcen;
    Strom strom;
    const Schriften *schriften;
};

std::vector<Seite> seitenWaehlen(const Datei &d, Schriftenlager &lager, const std::unordered_map<int, int> &verweise)
{
    std::vector<Seite> seiten;
    for (const Objekt &o : d.objekte) {
        const Text k = o.koerper;
        if (!istSeite(k))
            continue;
        const auto inhalt = verweis(k, "/Contents");
        const auto ressourcen = verweis(k, "/Resources");
        const Objekt *strom = inhalt ? d.objekt(*inhalt) : nullptr;
        const auto inhaltVerweise = inhalt ? verweise.find(*inhalt) : verweise.end();
        // A content stream of its own: one that other pages share is read with their fonts too.
        if (!strom || !ressourcen || inhaltVerweise == verweise.end() || inhaltVerweise->second != 1)
            continue;
        const Schriften *schriften = lager.schriften(*ressourcen);
        const auto s = d.strom(*strom);
        const auto laengenVerweise = s && s->laengenObjekt ? verweise.find(*s->laengenObjekt) : verweise.end();
        if (!schriften || !s || !namensWert(s->dict, "/Filter", "/FlateDecode")
            || !wertNach(s->dict, "/DecodeParms").empty() || !eintragSpanne(s->dict, "/Length")
            || (s->laengenObjekt && (laengenVerweise == verweise.end() || laengenVerweise->second != 1)))
            continue;
        seiten.push_back({*inhalt, *ressourcen, *s, schriften});
    }
    return seiten;
}

// Pages whose resources read the same share the first of them; an empty
// list of annotations is left out.
void seitenTeilen(const Datei &d, const std::unordered_map<int, int> &verweise, Aenderungen &a)
{
    const auto einmal = [&verweise](int nummer) {
        const auto it = verweise.find(nummer);
        return it != verweise.end() && it->second == 1;
    };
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
                a.ersetzungen[o.nummer].push_back(
                    {ressourcenEintrag->wert(d.versatz(k)), std::to_string(erste->second) + " 0 R"});
                a.weg.insert(r->nummer);
            }
        }
        const auto anmerkungen = verweis(k, "/Annots");
        const Objekt *liste = anmerkungen ? d.objekt(*anmerkungen) : nullptr;
        const auto anmerkungenEintrag = eintragSpanne(k, "/Annots");
        if (liste && anmerkungenEintrag && einmal(liste->nummer)) {
            Text inhalt = ohneLeer(liste->koerper);
            while (!inhalt.empty() && leer(inhalt.back()))
                inhalt.remove_suffix(1);
            if (inhalt.substr(0, 1) == "[" && ohneLeer(inhalt.substr(1)) == "]") {
                a.ersetzungen[o.nummer].push_back({anmerkungenEintrag->ganz(d.versatz(k)), std::string()});
                a.weg.insert(liste->nummer);
            }
        }
    }
}

// PdfVerdichten; `lesbar` tells whether the file's container could be read.
QByteArray verdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch, bool &lesbar)
{
    Datei d;
    const Lesart lesart = dateiLesen(Text(pdf.constData(), size_t(pdf.size())), d);
    lesbar = lesart != Lesart::Unlesbar;
    if (lesart != Lesart::Qt)
        return {};
    const std::unordered_map<int, int> verweise = verweiseZaehlen(d);
    Schriftenlager lager(d);
    const std::vector<Seite> seiten = seitenWaehlen(d, lager, verweise);
    const size_t arbeiter = Arbeiter(seiten.size());

    std::vector<Schriftnutzung> nutzung(arbeiter);
    if (!parallel(seiten.size(), arbeiter, zwischendurch,
                  [&](size_t i, size_t a, std::string &entpackt, std::string &) {
                      if (entpacken(d.daten(seiten[i].strom), entpackt))
                          nutzung[a].zaehlen(entpackt, *seiten[i].schriften);
                  }))
        return {};
    for (size_t i = 1; i < nutzung.size(); ++i)
        nutzung[0].uebernehmen(nutzung[i]);

    Aenderungen aenderungen;
    std::vector<std::pair<int, const Schriften *>> ressourcen;
    for (const Seite &seite : seiten)
        ressourcen.emplace_back(seite.ressourcen, seite.schriften);
    einByteWaehlen(d, verweise, ressourcen, nutzung[0], lager.breiten(), aenderungen);

    const Zeichenabstaende abstaende = nutzung[0].zeichenabstaende();
    std::vector<std::optional<std::string>> ergebnis(seiten.size()); // the pages' new contents, packed
    if (!parallel(seiten.size(), arbeiter, zwischendurch,
                  [&](size_t i, size_t, std::string &entpackt, std::string &verdichtet) {
                      std::string daten;
                      TextVerdichter verdichter(*seiten[i].schriften, abstaende, verdichtet);
                      if (entpacken(d.daten(seiten[i].strom), entpackt) && verdichter.verdichten(entpackt)
                          && packen(verdichtet, daten))
                          ergebnis[i] = std::move(daten);
                  }))
        return {};

    // Rewritten pages with their lengths, written in the stream's own
    // dictionary. A page that could not be rewritten in a font of one-byte
    // codes would show other glyphs: then the file stays as it was.
    bool verdichtet = false;
    for (size_t i = 0; i < seiten.size(); ++i) {
        const Strom &s = seiten[i].strom;
        if (!ergebnis[i]) {
            for (const auto &[name, b] : *seiten[i].schriften)
                if (b && b->einByte)
                    return {};
            continue;
        }
        verdichtet = true;
        if (s.laengenObjekt)
            aenderungen.weg.insert(*s.laengenObjekt);
        std::vector<Ersetzung> &e = aenderungen.ersetzungen[seiten[i].inhalt];
        e.push_back({eintragSpanne(s.dict, "/Length")->wert(d.versatz(s.dict)), std::to_string(ergebnis[i]->size())});
        e.push_back({{s.datenAnfang, s.datenEnde - s.datenAnfang}, std::move(*ergebnis[i])});
    }
    if (!verdichtet)
        return {};
    seitenTeilen(d, verweise, aenderungen);
    const QByteArray aus = dateiSchreiben(d, aenderungen);
    return aus.size() < pdf.size() ? aus : QByteArray();
}

} // namespace

QByteArray PdfVerdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch)
{
    bool lesbar = false;
    return verdichten(pdf, zwischendurch, lesbar);
}

PdfVerdichtung PdfInhaltVerdichten(const QByteArray &pdf, QByteArray &kleiner,
                                   const std::function<void()> &zwischendurch)
{
    kleiner.clear();
    try {
        bool lesbar = false;
        QByteArray neu = verdichten(pdf, zwischendurch, lesbar);
        if (!lesbar)
            return PdfVerdichtung::Unlesbar;
        kleiner = std::move(neu);
    } catch (const std::exception &) {
        // Too large to rewrite here, or no thread to be had: it stays as Qt wrote it.
        return PdfVerdichtung::NichtGeschrieben;
    }
    return kleiner.isEmpty() ? PdfVerdichtung::Unveraendert : PdfVerdichtung::Ersetzt;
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
        const PdfVerdichtung verdichtung = PdfInhaltVerdichten(alt, neu, zwischendurch);
        if (verdichtung != PdfVerdichtung::Ersetzt)
            return verdichtung;
    } catch (const std::exception &) {
        // Too large to read here: it stays as Qt wrote it.
        return PdfVerdichtung::NichtGeschrieben;
    }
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
