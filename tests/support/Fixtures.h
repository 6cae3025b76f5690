#pragma once

#include <QDir>
#include <QtTest>

// The third-party files in ../shared/fixtures. A clone without that folder
// still passes the suite: the tests that need it skip (CI always has it).
inline QString FixturesOrdner()
{
    return QStringLiteral(KRUMEX_FIXTURES_DIR);
}

// Skips the running test when ../shared/fixtures/<unterordner> is missing.
#define FIXTURES_NOETIG(unterordner)                                                                       \
    do {                                                                                                   \
        if (!QDir(FixturesOrdner() + "/" unterordner).exists())                                            \
            QSKIP("../shared/fixtures/" unterordner " is missing: this test needs it (CI always has it)"); \
    } while (false)
