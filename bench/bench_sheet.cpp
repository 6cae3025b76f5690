// Sheet grid on a full sheet (256 x 16384 cells), each step next to a plain
// C++ baseline measured in the same run. Times in milliseconds; memory is the
// growth of the peak resident size during the step.

#include "platform/Application.h"
#include "platform/Format.h"
#include "sheet/E4StringGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Spalten = 256;
constexpr int Zeilen = 16384;

// The texts: 40 % integers, 30 % decimals with a comma, 20 % short words with
// umlauts, 10 % empty; drawn from pools so that generating them costs little.
struct Texte
{
    std::vector<QString> pool;
    std::vector<std::string> poolUtf8;
    std::vector<uint16_t> wahl; // pool index per cell, column-major

    Texte()
    {
        std::mt19937 zufall(19708);
        const char *woerter[] = {"Rübe", "Mais", "Weizen", "Gerste", "Hafer", "Äcker", "Öl", "Gräser", "Böden", "Süß"};
        for (int i = 0; i < 400; ++i)
            pool.push_back(QString::number(int(zufall() % 2000000) - 1000000));
        for (int i = 0; i < 300; ++i)
            pool.push_back(QString::number(zufall() % 100000) + "," + QString::number(zufall() % 1000).rightJustified(3, '0'));
        for (int i = 0; i < 200; ++i)
            pool.push_back(QString::fromUtf8(woerter[i % 10]) + QString::number(i / 10));
        for (int i = 0; i < 100; ++i)
            pool.push_back(QString());
        for (const QString &t : pool)
            poolUtf8.push_back(t.toStdString());
        wahl.resize(size_t(Spalten) * Zeilen);
        for (auto &w : wahl)
            w = uint16_t(zufall() % pool.size());
    }
    const QString &text(int c, int r) const { return pool[wahl[size_t(c - 1) * Zeilen + size_t(r - 1)]]; }
    const std::string &utf8(int c, int r) const { return poolUtf8[wahl[size_t(c - 1) * Zeilen + size_t(r - 1)]]; }
};

long kbAusStatus(const char *feld)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith(feld))
            return zeile.mid(int(strlen(feld))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Peak resident growth of a step: the kernel's high-water mark is reset first.
struct Messung
{
    double ms = 0;
    double peakMb = 0;
};

Messung messen(const std::function<void()> &schritt)
{
    malloc_trim(0);
    QFile zuruecksetzen("/proc/self/clear_refs");
    if (zuruecksetzen.open(QIODevice::WriteOnly))
        zuruecksetzen.write("5");
    zuruecksetzen.close();
    const long vorher = kbAusStatus("VmRSS:");
    QElapsedTimer uhr;
    uhr.start();
    schritt();
    Messung m;
    m.ms = double(uhr.nsecsElapsed()) / 1e6;
    m.peakMb = double(kbAusStatus("VmHWM:") - vorher) / 1024.0;
    return m;
}

// Hand-written classifier of the baseline: empty, integer, decimal, text.
int einfachKlassifizieren(const std::string &s)
{
    if (s.empty())
        return 0;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    bool ziffern = false;
    bool komma = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ziffern = true;
        else if ((c == ',' || c == '.') && !komma)
            komma = true;
        else
            return 3;
    }
    return !ziffern ? 3 : komma ? 2 : 1;
}

int fehler = 0;

void zeile(const char *name, const Messung &m, const char *basisName = nullptr, const Messung *basis = nullptr,
           double zeitZiel = 0, double speicherZusatzMb = -1)
{
    std::printf("%-44s %10.1f ms %9.1f MB", name, m.ms, m.peakMb);
    if (basis != nullptr) {
        const double faktor = m.ms / std::max(basis->ms, 0.001);
        std::printf("   vs %-30s %10.1f ms %9.1f MB  time x%.2f", basisName, basis->ms, basis->peakMb, faktor);
        if (zeitZiel > 0) {
            const bool ok = faktor <= zeitZiel;
            std::printf(" (target <= %.1f: %s)", zeitZiel, ok ? "ok" : "MISSED");
            fehler += !ok;
        }
        if (speicherZusatzMb >= 0) {
            const bool ok = m.peakMb <= basis->peakMb + speicherZusatzMb;
            std::printf(" memory +%.1f MB (target <= +%.0f: %s)", m.peakMb - basis->peakMb, speicherZusatzMb,
                        ok ? "ok" : "MISSED");
            fehler += !ok;
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    const Texte texte;

    // Baseline: the same texts in a vector of strings, classified by hand.
    volatile long summe = 0;
    auto basis = std::make_unique<std::vector<std::string>>();
    const Messung basisFuellen = messen([&] {
        basis->resize(size_t(Spalten) * Zeilen);
        for (int c = 1; c <= Spalten; ++c)
            for (int r = 1; r <= Zeilen; ++r)
                (*basis)[size_t(c - 1) * Zeilen + size_t(r - 1)] = texte.utf8(c, r);
        long arten = 0;
        for (const std::string &s : *basis)
            arten += einfachKlassifizieren(s);
        summe = summe + arten;
    });

    TE4StringGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();
    const QFontMetrics fm = grid.fontMetrics();

    const Messung basisMessen = messen([&] {
        long breite = 0;
        for (const std::string &s : *basis)
            breite += s.empty() ? 0 : fm.horizontalAdvance(QString::fromUtf8(s.data(), qsizetype(s.size())));
        summe = summe + breite;
    });
    basis.reset();

    const Messung fuellen = messen([&] {
        for (int c = 1; c <= Spalten; ++c)
            for (int r = 1; r <= Zeilen; ++r)
                grid.SetTextRC(r, c, texte.text(c, r));
    });
    const Messung klassifizieren = messen([&] {
        long arten = 0;
        for (int c = 1; c <= Spalten; ++c)
            for (int r = 1; r <= Zeilen; ++r)
                arten += grid.ZellTypVon(c, r);
        summe = summe + arten;
    });
    Messung fuellenUndKlassifizieren{fuellen.ms + klassifizieren.ms, std::max(fuellen.peakMb, klassifizieren.peakMb)};
    const Messung getLast = messen([&] { grid.GetLast(); });
    const Messung breiten = messen([&] { grid.ColWidthAuto(); });
    const Messung seiten = messen([&] { grid.ColWidthsChanged(); });

    // One full viewport, painted a number of times.
    constexpr int Wiederholungen = 20;
    QImage bild(grid.viewport()->size(), QImage::Format_RGB32);
    auto viewportMalen = [&](TE4StringGrid &g) {
        {
            QPainter warm(&bild); // glyph caches filled before the clock runs
            g.viewport()->render(&warm);
        }
        return messen([&] {
            for (int i = 0; i < Wiederholungen; ++i) {
                QPainter maler(&bild);
                g.viewport()->render(&maler);
            }
        });
    };
    const Messung malenVoll = viewportMalen(grid);
    const int sichtbareSpalten = grid.columnAt(grid.viewport()->width() - 1) + 1;
    const int sichtbareZeilen = grid.rowAt(grid.viewport()->height() - 1) + 1;

    Messung malenKlein;
    {
        TE4StringGrid klein;
        klein.resize(grid.size());
        for (int c = 1; c <= Spalten; ++c)
            klein.setColWidths(c, grid.ColWidths(c));
        for (int c = 1; c <= sichtbareSpalten + 1; ++c)
            for (int r = 1; r <= sichtbareZeilen + 1; ++r)
                klein.SetTextRC(r, c, texte.text(c, r));
        klein.show();
        QCoreApplication::processEvents();
        malenKlein = viewportMalen(klein);
    }
    const Messung leeren = messen([&] { grid.ClearAll(); });

    std::printf("Sheet of %d x %d cells, %lld in use; viewport %d x %d cells painted %d times\n", Spalten, Zeilen,
                static_cast<long long>(Spalten) * Zeilen, sichtbareSpalten, sichtbareZeilen, Wiederholungen);
    zeile("fill (SetTextRC)", fuellen);
    zeile("ZellTyp of every cell", klassifizieren);
    zeile("fill + classify", fuellenUndKlassifizieren, "vector<string> + hand scan", &basisFuellen, 3.0, 100.0);
    zeile("GetLast", getLast);
    zeile("ColWidthAuto", breiten, "QFontMetrics of every cell", &basisMessen, 2.0);
    zeile("page numbering (ColWidthsChanged)", seiten);
    zeile("paint one viewport, full sheet", malenVoll, "same viewport, only its cells", &malenKlein, 1.5);
    zeile("ClearAll", leeren);
    return fehler == 0 ? 0 : 1;
}
