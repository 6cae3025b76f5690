/*
 * Evaluates single R, K and P formulas, the tolerable soil loss and the crop-rotation column
 * lookup as stateless free functions. The R functions read the state table by list index. The
 * rounding functions use RoundGerade, so halves go to the even integer.
 */
#include "app/Faktoren.h"

#include "app/Bundeslaender.h"
#include "platform/Format.h"

#include <cmath>

long double RFaktorAusNiederschlag(int bundeslandIndex, bool jahresNiederschlag, int niederschlagMm)
{
    const BundeslandRegression &land = Bundesland(bundeslandIndex);
    // BW has no annual regression, so annual precipitation there still goes through the summer
    // line. Example: BY summer at 400 mm gives 0.1408 * 400 - 1.47 = 54.85.
    if (jahresNiederschlag && land.hatJahr)
        return land.jahrA * niederschlagMm + land.jahrB;
    return land.sommerA * niederschlagMm + land.sommerB;
}

const char *RGueltigkeitsHinweis(int bundeslandIndex, bool jahresNiederschlag, int niederschlagMm)
{
    // Only Derezor-Zurazu has validity ranges, and the bounds are inclusive: 500 and 1300 mm/a
    // pass, as do 250 and 500 in summer.
    if (bundeslandIndex != kIndexDerezorZurazu)
        return "";
    if (jahresNiederschlag) {
        if (niederschlagMm < 500 || niederschlagMm > 1300)
            return "Niederschlagswerte liegen außerhalb des Gültigkeitsbereichs der Gleichung (500-1300 mm/a). "
                   "Ergebnisse sind nur eingeschränkt gültig.";
        return "";
    }
    if (niederschlagMm < 250 || niederschlagMm > 500)
        return "Niederschlagswerte liegen außerhalb des Gültigkeitsbereichs der Gleichung (250-500 mm/a). "
               "Ergebnisse sind nur eingeschränkt gültig.";
    return "";
}

long double KMittelNachStufe(int zustandsstufe, long double bisStufe4, long double abStufe5)
{
    return zustandsstufe >= 5 ? abStufe5 : bisStufe4;
}

long double KFaktorAusTeilfaktoren(long double kb, long double kh, long double ka, long double kd, long double ks)
{
    return (kb * kh + ka + kd) * ks;
}

long double KsAusGrobbodenanteil(int grobbodenProzent)
{
    const long double g = grobbodenProzent;
    return 0.937L - 0.0187L * g + 0.0001L * g * g;
}

int KritischeHanglaenge(int steigungProzent)
{
    // Example: 10 % gives 170 * e^-1.3 = 46.3, so 46.
    return static_cast<int>(RoundGerade(170.0L * std::exp(-0.13L * steigungProzent)));
}

long double PFaktorQuerZumHang(int steigungProzent)
{
    const long double p = 0.023796034L * steigungProzent + 0.36685552L;
    // The line crosses 1 between 26 and 27 %: 26 % gives 0.986, while 27 % gives 1.009, which is
    // capped to 1.
    return p >= 1 ? 1.0L : p;
}

int TolerierbarerAbtrag(int bodenzahl)
{
    long double t = bodenzahl / 8.0L;
    // Bodenzahl 60 gives 7.5, which is capped to 7; 52 gives 6.5, which rounds to the even 6.
    if (t >= 7)
        t = 7;
    return static_cast<int>(RoundGerade(t));
}

const char *CFaktorSpalte(int termin, int bearbeitung)
{
    static const char *const spalten[3][3] = {
        {"HerbstWendend", "HerbstGeringeBB", "HerbsthoheBB"},
        {"FjWendend", "FjGeringeBB", "FjHoheBB"},
        {"ZFWendend", "ZFGeringeBB", "ZFHoheBB"},
    };
    if (termin < 0 || termin > 2 || bearbeitung < 0 || bearbeitung > 2)
        return nullptr;
    return spalten[termin][bearbeitung];
}

int CFaktorTermin(int fruchtfolgeNr, int termin)
{
    return fruchtfolgeNr == 1 && termin > 0 ? 0 : termin;
}
