#pragma once

#include "app/MainUnitZIRE.h"

#include <QList>
#include <QString>
#include <QStringList>

class THF1Book;

// The evaluation list of the main window as plain data: every text the list
// shows, copied as the controls show it, and the factor states. The window
// gathers it (htbtbtnAuswertungAnzeigenClick); AuswertungZeilen lays it out
// without a window.

// One crop block of the crop-by-crop C sheet: its name row and its sum row.
struct TAuswertungFrucht
{
    QString Frucht;     // column 1 of the block's first row, as stored
    QString Verfahren;  // column 1 of the block's sum row (tillage method)
    QString CAnteil;    // column 8 of the block's sum row
};

struct TAuswertungDaten
{
    // Master data and soil data
    QString Betrieb;
    QString Schlag;
    QString Datum;
    QString Bearbeiter;
    QString Bundesland;
    QString Klassenzeichen;
    QString BodenZahl;

    // Factor states and the strip's texts
    tModus ModeRF = tmNichtGesetzt;
    tModus ModeKF = tmNichtGesetzt;
    tModus ModeLSF = tmNichtGesetzt;
    tModus ModeCF = tmNichtGesetzt;
    tModus ModePF = tmNichtGesetzt;
    tModus ModeTAF = tmNichtGesetzt;
    QString RFaktor;
    QString KFaktor;
    QString LSFaktor;
    QString CFaktor;
    QString PFaktor;

    // R computed
    QString RFBundesland;
    QString RFNiederschlagsmenge;
    QString RFNiederschlagsart; // selected item

    // K computed from the sub-factors
    QString Kb;
    QString Kh;
    QString Ka;
    QString Kd;
    QString Ks;
    // K chosen by soil class
    QString KBodenart;   // current row of the mean-K table
    QString Zustandsstufe;
    QString KEntstehung; // current row of the mean-K table

    // LS computed: kind 0 three segments, 1 five segments, 2 lump sum
    int HangFormBerechnung = -1;
    QString HangFormBerechnungText; // selected item
    QString SFaktor;
    QString LFaktor;
    QString Neigung[5];
    QString Laenge[5];
    QString NeigungPauschal;
    QString LaengePauschal;
    QString Hangform; // selected item

    // C computed crop by crop: region index and the crop blocks
    int EinzelGebiet = -1;
    QList<TAuswertungFrucht> Fruechte;
    // C chosen from the crop-rotation table
    QString Fruchtfolge; // current row of the crop-rotation table
    QString CFHerbstFruehjahr; // selected item
    QString CFWendend;         // selected item

    // P computed
    QString BearbRichtung; // selected item
    QString PSteigung;
    QString PHangLaenge;
    QString PHlKrit;

    // Result computed
    QString TolerbAbtrag;
    QString MittlAbtr;
};

// Name of a region of the crop-by-crop C calculation by its item index;
// empty for any other index.
QString GebietText(int gebiet);

// The rows of the list, from row 1 down; each row holds the texts of
// columns 1, 2 and (for the slope segments) 3.
QList<QStringList> AuswertungZeilen(const TAuswertungDaten &daten);

// The crop blocks of the crop-by-crop C sheet, 8 rows each, from row 1 while
// the block's first row lies within the ffNummer used rows.
QList<TAuswertungFrucht> FruchtBloeckeLesen(const THF1Book &cFaktor, int ffNummer);

// Clears the sheet and writes the list into it; the current cell ends at
// column 3, row 1 and the used columns are sized to their texts.
void AuswertungSchreiben(THF1Book &blatt, const TAuswertungDaten &daten);
