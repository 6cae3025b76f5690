#pragma once

#include "app/Referenzdaten.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

class TDataSet;

// Date and period arithmetic of the crop-by-crop C factor. A crop is
// described by seven stage dates; a stage's day number counts from
// 1 January of the crop's year (numbers above the year's length fall into
// the next year, below 1 into the year before; 0 means "no date").

enum TStufe : int
{
    stBodenbearb = 0, // primary tillage before sowing
    stAussaat,        // sowing
    stBB10,           // 10 % soil cover
    stBB50,           // 50 % soil cover
    stBB75,           // 75 % soil cover
    stErnte,          // harvest
    stBBnachErnte,    // primary tillage after harvest (the following crop's)
};
constexpr int StufenAnzahl = 7;
constexpr int PeriodenAnzahl = 6; // period k runs from stage k-1 to stage k

// The seven date texts in stage order.
using TDatumTexte = std::array<QString, StufenAnzahl>;

// 1 January of a year, read from the text "1.1." and the year's digits in the
// short date format; a KonvertierFehler when that is no date.
QDate Neujahr(int jahr);
// 1 January of the year plus tag - 1 days.
QDate TagnummerDatum(int tag, int jahr);
// The year a stage's day number belongs to: the tillage before sowing lies
// in the year before when its day is above 213.
int StufenJahr(TStufe stufe, int tag, int jahr);
// The date text of a stage's day number (not for day 0).
QString TagnummerText(TStufe stufe, int tag, int jahr);
// Day of the year of a date text; a KonvertierFehler when it is no date.
int TagDesJahres(const QString &datumText);
// The same day of the year in another year (day 60 of a leap year, 29
// February, becomes 1 March in a common year).
QDate InsJahr(const QDate &datum, int jahr);

// Moves the dates into their years around the harvest, which never moves:
// the tillage after harvest behind the harvest, every earlier stage before
// its successor. hinweis receives the two plausibility notices; processing
// goes on after them. A text that is no date raises the KonvertierFehler at
// that point, with the texts changed so far kept.
void TermineAngleichen(TDatumTexte &texte, const std::function<void(const QString &)> &hinweis);

extern const char *const NachErnteHinweis;
extern const char *const VorAussaatHinweis;

// Expert-mode check of the date order: true when a stage lies after its
// successor or, with a previous block (vorherigesEnde not null), the tillage
// before sowing differs from that block's last date.
bool DatumsfolgeFehlerhaft(const TDatumTexte &texte, const QString *vorherigesEnde);

// Tillage before sowing of the first crop, sowing day saat: crops sown from
// day 3 to day 213 offer the season choice (item 0 autumn: day 305 of the
// year before); the others till five days before sowing, not before day 1.
int BodenbearbErsteFrucht(int saat, int herbstFruehjahr, bool &wahlSichtbar);
// Preset of the following-crop dialog for a following crop sown on day
// saat: herbst tells whether the autumn choice is offered and selected.
int FolgefruchtVorgabe(int saat, bool &herbst);
// Tillage after harvest for the chosen following crop and its season
// (0 autumn, 1 spring). There is no lower bound: sowing day 2 gives -3.
int BodenbearbNachErnte(int saatFolgefrucht, int folgefruchtGBB);

// Cumulative R share of a day for a region (0..4); the day is folded into
// the 365 rows of the table (366 reads day 1).
float RFaktorAnteil(const TR_Fak_Daten &anteile, int tag, int gebiet);
// Share of a period divided by 100, from the cumulative shares at its end and
// begin; a period over the year end (end not above begin) wraps round.
float RFaktorDifferenz(float ende, float beginn);
// Relative soil loss of period 1..6 of a crop divided by 100 for the tillage
// method (0 turning, 1 non-turning with little cover: 1.5 times the
// conservation value, 2 non-turning with high cover).
float RelativerBodenabtrag(const RFA_Daten &frucht, int periode, int verfahren);

// Smallest crop share that enters the C factor.
constexpr double MindestAnteil = 0.01;

// Column 1 texts of the six period rows and the header texts of columns 2 to 8.
QString PeriodenText(int periode);
QString KopfText(int spalte);

// Letter jump of a crop list: upper-cases the typed character and moves to the
// first name that begins with it (A to Z, Ä, Ö, Ü only). True when it moved.
bool BuchstabenSprung(TDataSet &liste, QChar zeichen);
