// A full sheet (256 x 16384 cells, about 28 MB of CSV) through the panel's
// text exchange: import and export of CSV and tab-separated text, each next to
// a plain C++ floor of the same work in the same run (read the file, split it
// into cells, keep them; write the kept cells out). The import includes what
// the panel does after reading (used range, column widths, page numbers).
// Then the panel's whole-sheet commands on the full sheet, each against 1 s.
// Times in milliseconds; memory is the growth of the peak resident size.

#include "BenchHilfen.h"
#include "platform/Application.h"
#include "platform/Format.h"
#include "sheet/HF1Book.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

void absolut(const char *name, const Messung &m, double zielMs)
{
    const bool ok = m.ms <= zielMs;
    ++ziele;
    std::printf("%-34s %8.1f ms %7.1f MB   (target <= %.0f ms: %s)\n", name, m.ms, m.peakMb, zielMs,
                ok ? "ok" : "MISSED");
    fehler += !ok;
    std::fflush(stdout);
}

// The texts: 40 % integers, 30 % decimals with a comma, 20 % short words with
// umlauts, 10 % empty, drawn from pools; every cell of row 1 filled so that
// the used range is the whole sheet.
std::vector<std::string> sheetTexte()
{
    std::mt19937 zufall(19708);
    std::vector<std::string> pool;
    const char *woerter[] = {"Rübe", "Mais", "Weizen", "Gerste", "Hafer", "Äcker", "Öl", "Gräser", "Böden", "Süß"};
    for (int i = 0; i < 400; ++i)
        pool.push_back(std::to_string(int(zufall() % 2000000) - 1000000));
    for (int i = 0; i < 300; ++i) {
        const std::string nachkomma = std::to_string(1000 + zufall() % 1000).substr(1);
        pool.push_back(std::to_string(zufall() % 100000) + "," + nachkomma);
    }
    for (int i = 0; i < 200; ++i)
        pool.push_back(std::string(woerter[i % 10]) + std::to_string(i / 10));
    for (int i = 0; i < 100; ++i)
        pool.emplace_back();
    std::vector<std::string> zellen(size_t(Spalten) * Zeilen);
    for (size_t i = 0; i < zellen.size(); ++i)
        zellen[i] = pool[zufall() % pool.size()];
    for (int c = 0; c < Spalten; ++c)
        zellen[size_t(c)] = pool[size_t(c)]; // row 1 (row-major) and the last row filled
    for (int c = 0; c < Spalten; ++c)
        zellen[size_t(Zeilen - 1) * Spalten + size_t(c)] = pool[size_t(c)];
    return zellen;
}

// Windows-1252 bytes of a cell (the texts hold only Latin-1 letters).
std::string ansi(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLatin1().toStdString();
}

// Floor of an export: the kept cells joined and written.
void bodenSchreiben(const std::vector<std::string> &zellen, char trenner, const QString &pfad)
{
    std::ofstream aus(pfad.toStdString(), std::ios::binary);
    std::string zeile;
    for (int r = 0; r < Zeilen; ++r) {
        zeile.clear();
        for (int c = 0; c < Spalten; ++c) {
            if (c > 0)
                zeile.push_back(trenner);
            zeile += zellen[size_t(r) * Spalten + size_t(c)];
        }
        zeile += "\r\n";
        aus.write(zeile.data(), std::streamsize(zeile.size()));
    }
}

// Floor of an import: the file read and split at the separator and LF, every cell kept.
std::vector<std::string> bodenLesen(char trenner, const QString &pfad)
{
    std::ifstream ein(pfad.toStdString(), std::ios::binary);
    const std::string inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    std::vector<std::string> zellen;
    zellen.reserve(size_t(Spalten) * Zeilen);
    size_t anfang = 0;
    for (size_t i = 0; i < inhalt.size(); ++i) {
        const char b = inhalt[i];
        if (b == trenner || b == '\n') {
            size_t ende = i;
            if (b == '\n' && ende > anfang && inhalt[ende - 1] == '\r')
                --ende;
            zellen.emplace_back(inhalt, anfang, ende - anfang);
            anfang = i + 1;
        }
    }
    return zellen;
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    QTemporaryDir ordner;

    std::vector<std::string> texte = sheetTexte();
    for (std::string &t : texte)
        t = ansi(t);
    const QString bodenCsv = ordner.filePath("boden.csv");
    const QString bodenTxt = ordner.filePath("boden.txt");
    const QString unsereCsv = ordner.filePath("unsere.csv");
    const QString unsereTxt = ordner.filePath("unsere.txt");
    long long zellenGelesen = 0;

    THF1Book book;
    book.resize(1000, 700);
    book.show();
    QCoreApplication::processEvents();

    // Each of ours in turn with its floor, the median of the runs kept.
    const auto paar = [](const std::function<void()> &boden, const std::function<void()> &unser) {
        const std::vector<Messung> m = abwechselnd({boden, unser});
        return std::pair{m[0], m[1]};
    };
    bodenSchreiben(texte, ';', bodenCsv);
    bodenSchreiben(texte, '\t', bodenTxt);
    const auto [bodenImportCsv, importCsv] = paar([&] { zellenGelesen += qsizetype(bodenLesen(';', bodenCsv).size()); },
                                                  [&] { book.ReadCSVDatei(bodenCsv); });
    std::printf("Sheet of %d x %d cells, used range %d x %d after reading; CSV file %.1f MB\n", Spalten, Zeilen,
                book.LastCol(), book.LastRow(), double(QFile(bodenCsv).size()) / 1048576.0);
    const auto [bodenExportCsv, exportCsv] =
        paar([&] { bodenSchreiben(texte, ';', bodenCsv); }, [&] { book.WriteCSVDatei(unsereCsv); });
    book.ClearAll(); // the CSV sheet's memory given back before the TXT import is measured
    const auto [bodenImportTxt, importTxt] = paar([&] { zellenGelesen += qsizetype(bodenLesen('\t', bodenTxt).size()); },
                                                  [&] { book.ReadTXTDatei(bodenTxt); });
    const auto [bodenExportTxt, exportTxt] =
        paar([&] { bodenSchreiben(texte, '\t', bodenTxt); }, [&] { book.WriteTXTDatei(unsereTxt); });
    texte.clear();
    texte.shrink_to_fit();
    if (QFile(unsereCsv).size() != QFile(bodenCsv).size()) {
        std::printf("the exported CSV differs in size from the floor's\n");
        ++fehler;
    }

    zeile("import CSV (with column sizing)", importCsv, "read + split + keep", &bodenImportCsv, 3.0, 100.0);
    zeile("export CSV", exportCsv, "join + write", &bodenExportCsv, 3.0, 100.0);
    zeile("import TXT (with column sizing)", importTxt, "read + split + keep", &bodenImportTxt, 3.0, 100.0);
    zeile("export TXT", exportTxt, "join + write", &bodenExportTxt, 3.0, 100.0);

    const auto klick = [&](const char *name) {
        book.SpeedButtonClick(book.findChild<QToolButton *>(name));
    };
    absolut("ColWidthAuto", messen([&] { book.ColWidthAuto(); }), 1000);
    absolut("button: 0 decimals", messen([&] { klick("SpeedButtonGanzzahl"); }), 1000);
    absolut("button: 4 decimals", messen([&] { klick("SpeedButtonVierstellig"); }), 1000);
    absolut("button: full precision", messen([&] { klick("SpeedButtonExakt"); }), 1000);
    absolut("button: 2 decimals", messen([&] { klick("SpeedButtonZweistellig"); }), 1000);
    absolut("ColWidthAutoBelegt", messen([&] { book.ColWidthAutoBelegt(); }), 1000);
    absolut("ClearAll", messen([&] { book.ClearAll(); }), 1000);
    std::printf("(%lld cells read by the floors)\n", zellenGelesen);
    return zusammenfassung("bench_textaustausch");
}
