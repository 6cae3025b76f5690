#pragma once

// Slope factors of the soil-loss equation, at extended precision. Slopes are
// whole percent, lengths whole metres.

// Slope angle in degrees.
long double NeigungInGrad(int neigungProzent);
// Slope-length exponent m: 0.5 from 4 degrees on, below 1.2 * (sin theta)^(1/3).
long double ExponentMBerechnen(int neigungProzent);
// L = (l * 0.046)^m
long double LFaktorBerechnen(int laengeM, int neigungProzent);
// S = 17 / (1 + e^(2.3 - 6.1 sin theta)) - 1.5
long double SFaktorBerechnen(int neigungProzent);
long double LSFaktorBerechnen(int laengeM, int neigungProzent);
// Slope shapes in the order of the shape choice.
enum THangform { hfKonvex = 0, hfGestreckt = 1, hfKonkav = 2, hfEben = 3 };
// LS of a uniform slope corrected for its shape: convex 1.2 LS, straight LS,
// concave 0.8 LS, flat 0.
long double LSPauschalBerechnen(int laengeM, int neigungProzent, THangform hangform);

// Weight of segment j of n of a divided slope: (j^(1+m) - (j-1)^(1+m)) / n^(1+m).
long double TeilstueckGewicht(int j, int n, long double m);

// LS of a divided slope: the weights use the exponent of the length-weighted
// mean slope (rounded half to even), each term the whole length and its own
// slope. Returns false, leaving the outputs alone, when a segment length is 0.
struct HangDetailliert
{
    int gesamtLaengeM = 0;
    int mittlereNeigungProzent = 0;
    long double ls = 0;
};
bool LSDetailliertBerechnen(const int *laengenM, const int *neigungenProzent, int n, HangDetailliert &ergebnis);
