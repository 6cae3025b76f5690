#pragma once

// Plain formulas of the R, K, P factors and the result page, at extended precision.

// R = a * N + b of the state's regression (annual when jahresNiederschlag and
// the state has one, else summer); N in mm.
long double RFaktorAusNiederschlag(int bundeslandIndex, bool jahresNiederschlag, int niederschlagMm);
// The validity notice for Derezor-Zurazu, or an empty text.
const char *RGueltigkeitsHinweis(int bundeslandIndex, bool jahresNiederschlag, int niederschlagMm);

// Mean K of a soil class by its condition level: levels from 5 take the
// value for 5 and above, all others (also 0 for no level) the value up to 4.
long double KMittelNachStufe(int zustandsstufe, long double bisStufe4, long double abStufe5);
// Detailed K = (Kb * Kh + Ka + Kd) * Ks; Ka and Kd are addends.
long double KFaktorAusTeilfaktoren(long double kb, long double kh, long double ka, long double kd, long double ks);

// Ks from the coarse-soil share g of the topsoil in percent: 0.937 - 0.0187 g + 0.0001 g^2.
long double KsAusGrobbodenanteil(int grobbodenProzent);

// Critical slope length Round(170 * e^(-0.13 s)), rounded half to even.
int KritischeHanglaenge(int steigungProzent);
// P of contour tillage below the critical length: 0.023796034 s + 0.36685552, at most 1.
long double PFaktorQuerZumHang(int steigungProzent);

// Tolerable soil loss: Round(min(Bodenzahl / 8, 7)), half to even.
int TolerierbarerAbtrag(int bodenzahl);

// Column of the crop-rotation table for the term of primary tillage (0 autumn,
// 1 spring, 2 autumn with catch crop) and its kind (0 turning, 1 non-turning with
// little cover, 2 non-turning with high cover); nullptr when an index is outside 0..2.
const char *CFaktorSpalte(int termin, int bearbeitung);
// The term a rotation allows: rotation 1 has autumn values only, so any other term becomes autumn.
int CFaktorTermin(int fruchtfolgeNr, int termin);
