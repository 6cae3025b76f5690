/*
 * Converts between the day numbers and date texts of a crop's seven stages and moves entered dates
 * into consistent years. It checks the order of the dates and derives tillage presets from sowing
 * days. It also computes the per-period R shares and relative soil losses for the C-factor table.
 * Date texts are read and written through StrToDate and DateToStr. The functions share no state:
 * the caller holds the texts and passes them in.
 */
#include "app/Fruchtfolge.h"

#include "platform/DataSet.h"
#include "platform/Format.h"

#include <algorithm>

const char *const NachErnteHinweis =
    "Bitte Datumsangaben überprüfen, Grundbodenbearbeitung nach Ernte liegt mehr als 1 Jahr nach Ernte";
const char *const VorAussaatHinweis =
    "Bitte Datumsangaben überprüfen, Grundbodenbearbeitung vor Aussaat liegt mehr als 1 Jahr vor Ernte";

QDate Neujahr(int jahr)
{
    return StrToDate(QStringLiteral("1.1.") + QString::number(jahr));
}

QDate TagnummerDatum(int tag, int jahr)
{
    // Day numbers outside the year spill over. In a common year, day 366 is 1 January of the next
    // year and day 0 is 31 December of the year before.
    return Neujahr(jahr).addDays(tag - 1);
}

int StufenJahr(TStufe stufe, int tag, int jahr)
{
    // Example: a tillage on day 305 with crop year 2021 falls in 2020, while day 213 stays in
    // 2021.
    return stufe == stBodenbearb && tag > 213 ? jahr - 1 : jahr;
}

QString TagnummerText(TStufe stufe, int tag, int jahr)
{
    return DateToStr(TagnummerDatum(tag, StufenJahr(stufe, tag, jahr)));
}

int TagDesJahres(const QString &datumText)
{
    return StrToDate(datumText).dayOfYear();
}

QDate InsJahr(const QDate &datum, int jahr)
{
    return Neujahr(jahr).addDays(datum.dayOfYear() - 1);
}

void TermineAngleichen(TDatumTexte &texte, const std::function<void(const QString &)> &hinweis)
{
    const QDate ernte = StrToDate(texte[stErnte]);
    const int ernteJahr = ernte.year();

    QDate nachErnte = StrToDate(texte[stBBnachErnte]);
    if (nachErnte < ernte) {
        // A tillage date before the harvest moves to the harvest year when its day of year is not
        // earlier than the harvest's, else to the year after. Example: harvest 20.7.2021 (day 201)
        // and tillage 10.3.2021 (day 69) give 10.3.2022.
        nachErnte = InsJahr(nachErnte, ernte.dayOfYear() > nachErnte.dayOfYear() ? ernteJahr + 1 : ernteJahr);
        texte[stBBnachErnte] = DateToStr(nachErnte);
    }
    if (nachErnte.year() > ernteJahr + 1)
        hinweis(QString::fromUtf8(NachErnteHinweis));

    // Runs backwards from 75 % cover, so each stage is compared with a successor already adjusted,
    // and the harvest is the fixed anchor. A later stage goes to its successor's year, or to the
    // year before when its day of year is not earlier. Example: 75 % cover 15.9.2023 before
    // harvest 20.7.2023 becomes 15.9.2022.
    for (int stufe = stBB75; stufe >= stBodenbearb; --stufe) {
        const QDate x = StrToDate(texte[stufe]);
        const QDate naechste = StrToDate(texte[stufe + 1]);
        if (x > naechste) {
            const int jahr = x.dayOfYear() >= naechste.dayOfYear() ? naechste.year() - 1 : naechste.year();
            texte[stufe] = DateToStr(InsJahr(x, jahr));
        }
    }
    if (StrToDate(texte[stBodenbearb]).year() < ernteJahr - 1)
        hinweis(QString::fromUtf8(VorAussaatHinweis));
}

bool DatumsfolgeFehlerhaft(const TDatumTexte &texte, const QString *vorherigesEnde)
{
    std::array<QDate, StufenAnzahl> d;
    for (int i = 0; i < StufenAnzahl; ++i)
        d[i] = StrToDate(texte[i]);
    for (int stufe = stBBnachErnte; stufe > stBodenbearb; --stufe)
        if (d[stufe - 1] > d[stufe])
            return true;
    return vorherigesEnde != nullptr && d[stBodenbearb] != StrToDate(*vorherigesEnde);
}

int BodenbearbErsteFrucht(int saat, int herbstFruehjahr, bool &wahlSichtbar)
{
    wahlSichtbar = saat >= 3 && saat <= 213;
    if (wahlSichtbar && herbstFruehjahr == 0)
        return 305;
    // Examples: sowing day 250 gives 245 with no season choice; sowing day 2 gives 1, not -3.
    return std::max(saat - 5, 1);
}

int FolgefruchtVorgabe(int saat, bool &herbst)
{
    herbst = saat >= 3 && saat <= 213;
    return herbst ? 305 : std::max(saat - 5, 1);
}

int BodenbearbNachErnte(int saatFolgefrucht, int folgefruchtGBB)
{
    if (saatFolgefrucht < 213 && folgefruchtGBB == 0)
        return 304;
    // Examples: sowing day 200 with autumn gives 304; day 250 gives 245 whatever the season; day
    // 400 is capped to 365.
    return std::min(saatFolgefrucht - 5, 365);
}

float RFaktorAnteil(const TR_Fak_Daten &anteile, int tag, int gebiet)
{
    // Mathematical remainder, so that a day before 1 January folds back into the year too.
    const int zeile = ((tag - 1) % TR_Fak_Daten::Tage + TR_Fak_Daten::Tage) % TR_Fak_Daten::Tage + 1;
    // The table counts both rows and columns from 1, so the column is region + 1. Day 0 reads row
    // 365, and day -5 reads row 360.
    return anteile(zeile, gebiet + 1);
}

float RFaktorDifferenz(float ende, float beginn)
{
    const long double e = ende;
    const long double b = beginn;
    // Examples: end 80 and begin 20 give 0.6; end 10 and begin 90 give 0.2; equal values give 1, a
    // whole year.
    return static_cast<float>(e > b ? (e - b) / 100 : (100 - b + e) / 100);
}

float RelativerBodenabtrag(const RFA_Daten &frucht, int periode, int verfahren)
{
    const qint16 konv[PeriodenAnzahl] = {frucht.Per_1_BB_SB_konv,         frucht.Per_2_SB_10_deck_konv,
                                         frucht.Per_3_10__50_deck_konv,   frucht.Per_4_50__75_deck_konv,
                                         frucht.Per_5_75_deck_Ernte_konv, frucht.Per_6_Ernte_BB_konv};
    const qint16 kons[PeriodenAnzahl] = {frucht.Per_1_BB_SB_kons,         frucht.Per_2_SB_10_deck_kons,
                                         frucht.Per_3_10__50_deck_kons,   frucht.Per_4_50__75_deck_kons,
                                         frucht.Per_5_75_deck_Ernte_kons, frucht.Per_6_Ernte_BB_kons};
    if (periode < 1 || periode > PeriodenAnzahl)
        return 0;
    const int k = periode - 1;
    switch (verfahren) {
    case 0:
        return static_cast<float>(konv[k] / 100.0L);
    case 1:
        // Example: a conservation value of 40 gives 0.4 * 1.5 = 0.6.
        return static_cast<float>(kons[k] / 100.0L * 1.5L);
    case 2:
        return static_cast<float>(kons[k] / 100.0L);
    default:
        return 0;
    }
}

QString PeriodenText(int periode)
{
    static const char *const texte[PeriodenAnzahl] = {
        "Grundbodenbearbeitung bis Aussaat",
        "Aussaat bis 10% Bodenbedeckung",
        "10%Bodenbedeckung bis 50% Bodenbedeckung",
        "50%Bodenbedeckung bis 75% Bodenbedeckung",
        "75% Bodenbedeckung bis Ernte",
        "Ernte bis Grundbodenbearbeitung",
    };
    return periode >= 1 && periode <= PeriodenAnzahl ? QString::fromLatin1(texte[periode - 1]) : QString();
}

QString KopfText(int spalte)
{
    static const char *const texte[] = {"Datum Beginn", "Datum Ende", "R-Faktor Beginn", "R-Faktor Ende",
                                        "Diff / 100",   "RBA / 100",  "C-Faktor-Anteil"};
    // Columns 2 to 8 map to the seven texts in order; columns 0, 1 and those above 8 get an empty
    // text.
    return spalte >= 2 && spalte <= 8 ? QString::fromLatin1(texte[spalte - 2]) : QString();
}

bool BuchstabenSprung(TDataSet &liste, QChar zeichen)
{
    const QChar gross = zeichen.toUpper();
    const bool buchstabe = (gross >= QLatin1Char('A') && gross <= QLatin1Char('Z')) || gross == QChar(0xC4) ||
                           gross == QChar(0xD6) || gross == QChar(0xDC);
    if (!buchstabe)
        return false;
    return liste.Locate(QStringLiteral("FL_LEG_NUTZUNG"), QString(gross), loPartialKey);
}
