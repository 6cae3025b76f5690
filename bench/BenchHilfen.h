#pragma once

// Shared by the benchmarks: the texts of a full sheet, timing and peak-memory
// measurement of one step, and the result line next to its plain C++ floor.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

inline long kbAusStatus(const char *feld)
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

inline Messung messen(const std::function<void()> &schritt)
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
inline int einfachKlassifizieren(const std::string &s)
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

inline int fehler = 0; // targets missed
inline int ziele = 0;  // targets checked

// Runs of each measured step, from BENCH_LAEUFE (3 unless set): the machine is
// shared, so a single run says little.
inline int laeufe()
{
    const int n = qEnvironmentVariableIntValue("BENCH_LAEUFE");
    return n > 0 ? n : 3;
}

// The median time and the highest peak of several runs of each step, the
// steps taken in turn so that a busy moment of the machine hits all alike.
inline std::vector<Messung> abwechselnd(const std::vector<std::function<void()>> &schritte, int n = laeufe())
{
    std::vector<std::vector<double>> zeiten(schritte.size());
    std::vector<Messung> ergebnis(schritte.size());
    for (int lauf = 0; lauf < n; ++lauf) {
        for (size_t i = 0; i < schritte.size(); ++i) {
            const Messung m = messen(schritte[i]);
            zeiten[i].push_back(m.ms);
            ergebnis[i].peakMb = std::max(ergebnis[i].peakMb, m.peakMb);
        }
    }
    for (size_t i = 0; i < schritte.size(); ++i) {
        std::sort(zeiten[i].begin(), zeiten[i].end());
        ergebnis[i].ms = zeiten[i][zeiten[i].size() / 2];
    }
    return ergebnis;
}

inline void zeile(const char *name, const Messung &m, const char *basisName = nullptr, const Messung *basis = nullptr,
           double zeitZiel = 0, double speicherZusatzMb = -1)
{
    std::printf("%-44s %10.1f ms %9.1f MB", name, m.ms, m.peakMb);
    if (basis != nullptr) {
        const double faktor = m.ms / std::max(basis->ms, 0.001);
        std::printf("   vs %-30s %10.1f ms %9.1f MB  time x%.2f", basisName, basis->ms, basis->peakMb, faktor);
        if (zeitZiel > 0) {
            const bool ok = faktor <= zeitZiel;
            ++ziele;
            std::printf(" (target <= %.1f: %s)", zeitZiel, ok ? "ok" : "MISSED");
            fehler += !ok;
        }
        if (speicherZusatzMb >= 0) {
            const bool ok = m.peakMb <= basis->peakMb + speicherZusatzMb;
            ++ziele;
            std::printf(" memory +%.1f MB (target <= +%.0f: %s)", m.peakMb - basis->peakMb, speicherZusatzMb,
                        ok ? "ok" : "MISSED");
            fehler += !ok;
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The last line of a bench and its exit status: 0 when every target was met.
inline int zusammenfassung(const char *bench)
{
    if (fehler == 0)
        std::printf("%s: all %d targets met\n", bench, ziele);
    else
        std::printf("%s: %d of %d targets MISSED\n", bench, fehler, ziele);
    std::fflush(stdout);
    return fehler == 0 ? 0 : 1;
}
