// Sheet grid on a full sheet (256 x 16384 cells), each step next to a plain
// C++ baseline measured in the same run. Times in milliseconds; memory is the
// growth of the peak resident size during the step.

#include "platform/Application.h"
#include "platform/Format.h"
#include "sheet/E4StringGrid.h"

#include "BenchHilfen.h"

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

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    const Texte texte;

    // Baseline: the same texts in a vector of strings, classified by hand.
    volatile long summe = 0;
    // Held on the heap so reset can free it before the grid is filled, keeping the baseline's
    // strings out of the grid steps' peak memory.
    auto basis = std::make_unique<std::vector<std::string>>();
    const Messung basisFuellen = messen([&] {
        basis->resize(size_t(Spalten) * Zeilen);
        for (int c = 1; c <= Spalten; ++c)
            for (int r = 1; r <= Zeilen; ++r)
                (*basis)[size_t(c - 1) * Zeilen + size_t(r - 1)] = texte.utf8(c, r);
        long arten = 0;
        for (const std::string &s : *basis)
            arten += einfachKlassifizieren(s);
        // Results go into a volatile sum so the loops cannot be dropped as having no effect.
        summe = summe + arten;
    });

    TE4StringGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();
    // Metrics of the shown grid, so the baseline measures widths in the font the grid sizes its
    // columns with.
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
    // Time is the sum of both steps and memory the larger of the two peaks, to match the baseline,
    // which fills and classifies in one step.
    Messung fuellenUndKlassifizieren{fuellen.ms + klassifizieren.ms, std::max(fuellen.peakMb, klassifizieren.peakMb)};
    const Messung getLast = messen([&] { grid.GetLast(); });
    const Messung breiten = messen([&] { grid.ColWidthAuto(); });
    const Messung seiten = messen([&] { grid.ColWidthsChanged(); });

    // One full viewport, painted a number of times.
    constexpr int Wiederholungen = 20;
    // One image the size of the viewport, reused by every paint, so allocation stays out of the
    // timing.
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
    // columnAt returns the zero-based column under the last pixel; adding one gives the count, so
    // a last pixel in column index 9 gives 10 columns, a partly shown one included.
    const int sichtbareSpalten = grid.columnAt(grid.viewport()->width() - 1) + 1;
    const int sichtbareZeilen = grid.rowAt(grid.viewport()->height() - 1) + 1;

    Messung malenKlein;
    {
        // Same widths for all columns so the same cells fall into view, but only one more row and
        // column than visible are filled, so painting is measured without the rest of the sheet.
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
    // Last of the grid steps, as it leaves the sheet empty.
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
    return zusammenfassung("bench_sheet");
}
