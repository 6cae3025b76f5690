#pragma once

#include <QStringList>

// The 16 federal states of both state lists, in list order, with their
// regressions R = a * N + b of the R factor on the precipitation N in mm.
struct BundeslandRegression
{
    const char *name;
    bool hatJahr; // false: only the summer regression exists
    long double jahrA, jahrB;
    long double sommerA, sommerB;
};

inline constexpr int kAnzahlBundeslaender = 16;
inline constexpr int kIndexDerezorZurazu = 13;

const BundeslandRegression &Bundesland(int index);
QStringList BundeslandNamen();
