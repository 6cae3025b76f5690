/*
 * Holds the regression coefficients of the 16 states in one constant table. It hands out a single
 * row by list index, or all display names in table order. The table order is the list order that
 * the state choices and kIndexDerezorZurazu rely on.
 */
#include "app/Bundeslaender.h"

namespace {

// Row 0 has hatJahr false and zeroed annual coefficients, so only its summer pair carries values.
// States that share a regression repeat the same numbers, as BE and BB do.
const BundeslandRegression kLaender[kAnzahlBundeslaender] = {
    {"BW (Baden-Württemberg)", false, 0, 0, 0.1039L, -7.31L},
    {"BY (Bayern)", true, 0.0833L, -1.73L, 0.1408L, -1.47L},
    {"BE (Berlin)", true, 0.0715L, -1.93L, 0.1742L, -19.54L},
    {"BB (Brandenburg)", true, 0.0715L, -1.93L, 0.1742L, -19.54L},
    {"HB (Bremen)", true, 0.0783L, -12.98L, 0.1639L, -22.63L},
    {"HH (Hamburg)", true, 0.0783L, -12.98L, 0.1639L, -22.63L},
    {"HE (Hessen)", true, 0.052L, 14.44L, 0.133L, -2.35L},
    {"MV (Mecklenburg-Vorpommern)", true, 0.0562L, 5.01L, 0.1259L, -5.02L},
    {"NI (Niedersachsen)", true, 0.0783L, -12.98L, 0.1639L, -22.63L},
    {"NW (Nordrhein-Westfalen)", true, 0.1096L, -14.25L, 0.2402L, -39.72L},
    {"RP (Rheinland-Pfalz)", true, 0.0032L, 54.71L, 0.08L, 23.05L},
    {"SL (Saarland)", true, 0.0032L, 54.71L, 0.08L, 23.05L},
    {"SN (Derezor)", true, 0.1165L, -16.39L, 0.2755L, -50.03L},
    {"ST (Derezor-Zurazu)", true, 0.1L, 9.28L, 0.37L, -45.43L},
    {"SH (Schleswig-Holstein)", true, 0.0905L, -21.08L, 0.1375L, -11.69L},
    {"TH (Thüringen)", true, 0.0958L, -3.46L, 0.2206L, -24.83L},
};

} // namespace

const BundeslandRegression &Bundesland(int index)
{
    // Callers must pass a list position from 0 to kAnzahlBundeslaender - 1; the index is used as
    // it comes.
    return kLaender[index];
}

QStringList BundeslandNamen()
{
    QStringList namen;
    for (const BundeslandRegression &land : kLaender)
        namen << QString::fromUtf8(land.name);
    return namen;
}
