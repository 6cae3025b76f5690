#pragma once

// Shared by the start-up probes of bench_start: the moment a window first
// becomes visible, written to stdout as CLOCK_MONOTONIC nanoseconds, after
// which the process ends at once (no teardown is measured).
//
// STARTSONDE_FENSTER=haupt waits for the first visible window that is not a
// dialog (the main window); anything else takes the first visible window.
#include <QByteArray>

inline bool SondeWartetAufHauptfenster()
{
    return qgetenv("STARTSONDE_FENSTER") == "haupt";
}
