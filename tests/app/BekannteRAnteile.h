#pragma once

#include <QList>

// Every value of the R-share table that is given, not generated:
// {day, region 1..5, value in percent}.
struct BekannterAnteil
{
    int tag;
    int gebiet;
    double wert;
};

inline QList<BekannterAnteil> BekannteAnteile()
{
    const int tage[] = {1, 31, 90, 121, 181, 243, 304, 364, 365};
    const double werte[5][9] = {
        {0.013, 0.534, 4.402, 10.23, 42.334, 77.182, 93.637, 99.88, 99.931},
        {0.212, 6.562, 18.754, 22.914, 52.108, 83.554, 91.246, 99.696, 99.946},
        {0.11, 3.4, 7.5, 11.887, 46, 77.4, 92, 99.913, 100},
        {0.188, 5.843, 16.914, 19.941, 47.871, 80.971, 91.7, 99.954, 100.157},
        {0.09, 2.79, 5.203, 7.348, 36.088, 82.278, 96.382, 100, 100},
    };
    QList<BekannterAnteil> bekannt;
    for (int gebiet = 1; gebiet <= 5; ++gebiet) {
        for (int i = 0; i < 9; ++i)
            bekannt.append({tage[i], gebiet, werte[gebiet - 1][i]});
    }
    // Shares of the crop-by-crop example (Winterweizen after Winterraps).
    const BekannterAnteil beispiel[] = {{98, 5, 5.683},   {109, 5, 6.343},  {216, 5, 64.161},
                                        {248, 5, 84.143}, {275, 5, 93.656}, {280, 5, 94.126},
                                        {318, 5, 97.362}};
    for (const BekannterAnteil &anteil : beispiel)
        bekannt.append(anteil);
    return bekannt;
}
