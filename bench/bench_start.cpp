// Start-up time of the program as whole processes: from starting the process
// to its first visible window, next to a bare Qt Widgets program with a
// nine-page window built with the same flags (start/StartBoden.cpp). Both run
// in turn, after one unmeasured start each (files in the page cache); the
// median of each counts. Target: at most 1.5 times the bare program.
//
// bench_start [runs]   (7 unless given)
#include "BenchHilfen.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

extern char **environ;

namespace {

long long jetztNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One start of a probe program; false when it ended without reporting a window.
bool starten(const char *programm, const char *fensterArt, Messung &m)
{
    std::vector<std::string> umgebung;
    for (char **e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "STARTSONDE_FENSTER=", 19) != 0)
            umgebung.emplace_back(*e);
    umgebung.push_back(std::string("STARTSONDE_FENSTER=") + fensterArt);
    std::vector<char *> zeiger;
    for (std::string &e : umgebung)
        zeiger.push_back(e.data());
    zeiger.push_back(nullptr);

    int rohr[2];
    if (pipe(rohr) != 0)
        return false;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(programm), nullptr};

    const long long beginn = jetztNs();
    pid_t kind = 0;
    const int fehlerCode = posix_spawn(&kind, programm, &aktionen, nullptr, argv, zeiger.data());
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    if (fehlerCode != 0) {
        close(rohr[0]);
        return false;
    }
    std::string ausgabe;
    char puffer[64];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        ausgabe.append(puffer, size_t(n));
    }
    close(rohr[0]);
    int status = 0;
    rusage verbrauch{};
    wait4(kind, &status, 0, &verbrauch);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ausgabe.empty())
        return false;
    m.ms = double(std::atoll(ausgabe.c_str()) - beginn) / 1e6;
    m.peakMb = double(verbrauch.ru_maxrss) / 1024.0;
    return true;
}

Messung median(std::vector<Messung> laeufe)
{
    std::sort(laeufe.begin(), laeufe.end(), [](const Messung &a, const Messung &b) { return a.ms < b.ms; });
    return laeufe[laeufe.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int laeufe = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    struct Probe
    {
        const char *name;
        const char *programm;
        const char *fensterArt;
        std::vector<Messung> zeiten;
    };
    Probe proben[] = {
        {"program start to first window (splash)", STARTSONDE_PROGRAMM, "erstes", {}},
        {"program start to main window (splash OK)", STARTSONDE_PROGRAMM, "haupt", {}},
        {"bare Qt nine-page window", STARTSONDE_BODEN, "haupt", {}},
    };
    for (int lauf = -1; lauf < laeufe; ++lauf) {
        for (Probe &p : proben) {
            Messung m;
            if (!starten(p.programm, p.fensterArt, m)) {
                std::printf("bench_start: %s showed no window\n", p.programm);
                return 1;
            }
            if (lauf >= 0)
                p.zeiten.push_back(m);
        }
    }
    const Messung boden = median(proben[2].zeiten);
    std::printf("Start-up, median of %d alternating process starts (ms to the first painted window, peak RSS):\n",
                laeufe);
    zeile(proben[0].name, median(proben[0].zeiten), proben[2].name, &boden, 1.5);
    zeile(proben[1].name, median(proben[1].zeiten), proben[2].name, &boden);
    return zusammenfassung("bench_start");
}
