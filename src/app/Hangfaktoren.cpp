/*
 * Computes the L, S and LS factors in long double from whole-percent slopes and whole-metre
 * lengths. A uniform slope is scaled by its shape, and a divided slope is summed from weighted
 * segment terms. The slope angle comes from atan of the percent over 100, and potenz keeps powers
 * of 0 defined.
 */
#include "app/Hangfaktoren.h"

#include "platform/Format.h"

#include <cmath>

namespace {

constexpr long double kGradProBogen = 57.295779513082320877L; // 180 / pi

long double sinTheta(int neigungProzent)
{
    return std::sin(std::atan(neigungProzent / 100.0L));
}

// Powers as the formulas need them: any base to 0 is 1, base 0 to a positive exponent is 0.
long double potenz(long double basis, long double exponent)
{
    // With this rule, a 0 % slope has m = 0 and so L = 1 for any length, and the (j - 1) term of
    // the first segment weight becomes 0.
    if (exponent == 0)
        return 1;
    if (basis == 0)
        return 0;
    return std::pow(basis, exponent);
}

} // namespace

long double NeigungInGrad(int neigungProzent)
{
    return std::atan(neigungProzent / 100.0L) * kGradProBogen;
}

long double ExponentMBerechnen(int neigungProzent)
{
    // 7 % is the first whole slope at 4 degrees (4.004 degrees). 6 % gives 3.43 degrees and m =
    // 1.2 * 0.0599^(1/3), about 0.47.
    if (NeigungInGrad(neigungProzent) >= 4.0L)
        return 0.5L;
    return 1.2L * potenz(sinTheta(neigungProzent), 1.0L / 3.0L);
}

long double LFaktorBerechnen(int laengeM, int neigungProzent)
{
    return potenz(laengeM * 0.046L, ExponentMBerechnen(neigungProzent));
}

long double SFaktorBerechnen(int neigungProzent)
{
    return 17.0L / (1.0L + std::exp(2.3L - 6.1L * sinTheta(neigungProzent))) - 1.5L;
}

long double LSFaktorBerechnen(int laengeM, int neigungProzent)
{
    return SFaktorBerechnen(neigungProzent) * LFaktorBerechnen(laengeM, neigungProzent);
}

long double LSPauschalBerechnen(int laengeM, int neigungProzent, THangform hangform)
{
    switch (hangform) {
    case hfKonvex:
        return 1.2L * LSFaktorBerechnen(laengeM, neigungProzent);
    case hfGestreckt:
        return LSFaktorBerechnen(laengeM, neigungProzent);
    case hfKonkav:
        return 0.8L * LSFaktorBerechnen(laengeM, neigungProzent);
    case hfEben:
        break;
    }
    return 0;
}

long double TeilstueckGewicht(int j, int n, long double m)
{
    // The terms telescope, so the weights for 1..n sum to 1. Example: n = 2 with m = 0.5 gives
    // 0.354 and 0.646.
    return (potenz(j, 1 + m) - potenz(j - 1, 1 + m)) / potenz(n, 1 + m);
}

bool LSDetailliertBerechnen(const int *laengenM, const int *neigungenProzent, int n, HangDetailliert &ergebnis)
{
    int gesamt = 0;
    bool alleLaengen = true;
    for (int i = 0; i < n; ++i) {
        gesamt += laengenM[i];
        if (laengenM[i] <= 0)
            alleLaengen = false;
    }
    // gesamtLaengeM is written before the length check, so it holds the sum even when false is
    // returned.
    ergebnis.gesamtLaengeM = gesamt;
    if (!alleLaengen)
        return false;
    long double summe = 0;
    for (int i = 0; i < n; ++i)
        summe += static_cast<long double>(laengenM[i]) * neigungenProzent[i];
    // Example: 50 m at 4 % and 150 m at 8 % give 1400 / 200 = 7 %, so m = 0.5.
    const int mittel = static_cast<int>(RoundGerade(summe / gesamt));
    const long double m = ExponentMBerechnen(mittel);
    long double ls = 0;
    for (int j = 1; j <= n; ++j)
        ls += TeilstueckGewicht(j, n, m) * LSFaktorBerechnen(gesamt, neigungenProzent[j - 1]);
    ergebnis.mittlereNeigungProzent = mittel;
    ergebnis.ls = ls;
    return true;
}
