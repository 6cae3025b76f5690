#pragma once

#include "app/Auswertung.h"

#include <QList>
#include <QString>

class TDruckausgabe;

// The printed report as plain data: what the evaluation list holds, and the
// few texts the report shows beyond it. The main window gathers it
// (BerichtDatenSammeln); DruckInhalt draws it without a window.
struct TBerichtDaten
{
    TAuswertungDaten Auswertung; // the head's Bundesland is the R page's (RFBundesland)

    // K from the sub-factors: the current rows of the five tables.
    QString KbBodenart;
    QString KhKurzzeichen;
    QString KaBenennung;
    QString KsKurzzeichen;
    QString KdKurzzeichen;
    int Grobbodenanteil = 0;     // percent, as integer
    QString GrobbodenanteilText; // normalised text of the field

    QList<long double> CAnteile; // C share of each crop block, in the order of Auswertung.Fruechte
    QString Ort;
};

// The whole page on the current target of the print output, at fixed
// millimetre positions from the sheet's top-left corner: head, R, K, LS, C,
// P, result and foot.
void DruckInhalt(TDruckausgabe &ausgabe, const TBerichtDaten &daten);

void DruckKopf(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckRFaktor(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckKFaktor(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckLSFaktor(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckCFaktor(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckPFaktor(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckErgebnis(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
void DruckFuss(TDruckausgabe &ausgabe, const TBerichtDaten &daten);
