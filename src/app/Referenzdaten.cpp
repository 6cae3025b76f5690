/*
 * Builds every built-in reference table in memory as a TTabellenDaten holding a name, a column
 * list and rows, and provides the range-checked arrays that the crop calendar and the R shares are
 * copied into. Small helpers describe the columns, and ZeileAnfuegen passes each value through
 * Zelle, so stored rows already carry their column's type, padding and precision. Each public
 * accessor builds its table once in a function-local static and returns a reference to it. Three
 * tables are derived from others: the crop lists from the calendar rows, the soil classes by
 * parsing Klassenliste against dsyBA, and the condition levels from the soil classes.
 */
#include "app/Referenzdaten.h"

#include "app/RFakTabelle.h"
#include "platform/Fehler.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// An invalid QVariant. Zelle returns invalid input unchanged, so a cell given Null stays null
// whatever its column kind.
const QVariant Null;

// Row texts are decoded as UTF-8 because names such as "Körnermais" contain umlauts. Column names
// use fromLatin1.
QVariant t(const char *text)
{
    return QString::fromUtf8(text);
}

TSpalte Text(const char *name, int laenge)
{
    return {QString::fromLatin1(name), TFeldArt::Text, laenge};
}

// Text padded with blanks to its full width.
TSpalte FestText(const char *name, int laenge)
{
    TSpalte spalte = Text(name, laenge);
    spalte.Fest = true;
    return spalte;
}

TSpalte Int16(const char *name)
{
    return {QString::fromLatin1(name), TFeldArt::Int16};
}

// Stored as a 32-bit integer and marked NurLesen. The rows still supply the numbers themselves,
// for example IDs 1 to 22 in dsyK_Faktor.
TSpalte AutoNummer(const char *name)
{
    TSpalte spalte{QString::fromLatin1(name), TFeldArt::Int32};
    spalte.NurLesen = true;
    return spalte;
}

TSpalte Zahl(const char *name)
{
    return {QString::fromLatin1(name), TFeldArt::Float};
}

// A float column whose values were stored in single precision.
TSpalte EinfachZahl(const char *name)
{
    TSpalte spalte = Zahl(name);
    spalte.Einfach = true;
    return spalte;
}

// Converts a raw value to what its column stores. Fixed text is padded on the right with blanks up
// to Laenge, and longer text keeps its length because leftJustified does not truncate. Example:
// "Hafer" in the 32-wide FRUCHTART column gains 27 blanks. Single-precision floats are rounded
// through float and widened back, so 0.1 becomes 0.100000001490116….
QVariant Zelle(const TSpalte &spalte, const QVariant &wert)
{
    if (!wert.isValid())
        return QVariant();
    switch (spalte.Art) {
    case TFeldArt::Text: {
        const QString text = wert.toString();
        return spalte.Fest ? text.leftJustified(spalte.Laenge, QLatin1Char(' ')) : text;
    }
    case TFeldArt::Int16:
    case TFeldArt::Int32:
        return wert.toInt();
    case TFeldArt::Float:
        return spalte.Einfach ? static_cast<double>(static_cast<float>(wert.toDouble())) : wert.toDouble();
    }
    return QVariant();
}

void ZeileAnfuegen(TTabellenDaten &tabelle, const QVariantList &werte)
{
    // The column count is checked only in debug builds. Value i is converted by column i.
    Q_ASSERT(werte.size() == tabelle.Spalten.size());
    QVariantList zeile;
    zeile.reserve(werte.size());
    for (int i = 0; i < werte.size(); ++i)
        zeile.append(Zelle(tabelle.Spalten.at(i), werte.at(i)));
    tabelle.Zeilen.append(zeile);
}

// Builds a table from literal rows and keeps them in the order they are written.
TTabellenDaten Tabelle(const char *name, QList<TSpalte> spalten, std::initializer_list<QVariantList> zeilen)
{
    TTabellenDaten tabelle{QString::fromLatin1(name), std::move(spalten), {}};
    for (const QVariantList &zeile : zeilen)
        ZeileAnfuegen(tabelle, zeile);
    return tabelle;
}

// Crop calendar: crop number, name and the twenty day and percent columns.
struct KulturPeriodeZeile
{
    int FA_Nr;
    const char *FRUCHTART;
    // The twenty values follow KulturPeriodeSpalten index by index.
    int Werte[20];
};

// Column i here and member i of KulturPeriodeFelder must name the same quantity.
// FruchtkalenderEintrag reads column i into member i.
const char *const KulturPeriodeSpalten[20] = {
    "Datum_Saat",
    "BGRAD10_VTAGE",
    "BGRAD50_VTAGE",
    "BGRAD75_VTAGE",
    "Datum_Ernte",
    "Per_1_BB_SB_konv",
    "Per_2_SB_10_deck_konv",
    "Per_3_10__50_deck_konv",
    "Per_4_50__75_deck_konv",
    "Per_5_75_deck_Ernte_konv",
    "Per_6_Ernte_BB_konv",
    "Per_1_BB_SB_kons",
    "Per_2_SB_10_deck_kons",
    "Per_3_10__50_deck_kons",
    "Per_4_50__75_deck_kons",
    "Per_5_75_deck_Ernte_kons",
    "Per_6_Ernte_BB_kons",
    "stdDatum_10_bb",
    "stdDatum_50_bb",
    "stdDatum_75_bb",
};

// The record field of each of those columns, in the same order.
qint16 RFA_Daten::*const KulturPeriodeFelder[20] = {
    &RFA_Daten::Datum_Saat,
    &RFA_Daten::BGRAD10_VTAGE,
    &RFA_Daten::BGRAD50_VTAGE,
    &RFA_Daten::BGRAD75_VTAGE,
    &RFA_Daten::Datum_Ernte,
    &RFA_Daten::Per_1_BB_SB_konv,
    &RFA_Daten::Per_2_SB_10_deck_konv,
    &RFA_Daten::Per_3_10__50_deck_konv,
    &RFA_Daten::Per_4_50__75_deck_konv,
    &RFA_Daten::Per_5_75_deck_Ernte_konv,
    &RFA_Daten::Per_6_Ernte_BB_konv,
    &RFA_Daten::Per_1_BB_SB_kons,
    &RFA_Daten::Per_2_SB_10_deck_kons,
    &RFA_Daten::Per_3_10__50_deck_kons,
    &RFA_Daten::Per_4_50__75_deck_kons,
    &RFA_Daten::Per_5_75_deck_Ernte_kons,
    &RFA_Daten::Per_6_Ernte_BB_kons,
    &RFA_Daten::stdDataum_10_BB,
    &RFA_Daten::stdDataum_50_BB,
    &RFA_Daten::stdDataum_75_BB,
};

// clang-format off
const KulturPeriodeZeile KulturPeriodeZeilen[] = {
    {1, "Winterweizen", {280, 318, 463, 474, 216, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 71, 110, 120}},
    {2, "Wintergerste, Winterhafer", {291, 129, 169, 190, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 293, 79, 90}},
    {3, "Winterroggen", {269, 289, 442, 463, 210, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 298, 60, 79}},
    {4, "Triticale", {91, 129, 169, 190, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {5, "Sommerweizen, Hartweizen", {91, 105, 141, 171, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 110, 120, 125}},
    {6, "Sommergerste", {80, 101, 132, 142, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {7, "Hafer", {91, 115, 146, 156, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 110, 120, 125}},
    {8, "Sommerroggen", {91, 105, 131, 141, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {9, "Dinkel", {91, 129, 169, 190, 206, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {10, "Körnermais", {116, 139, 159, 200, 261, 32, 94, 45, 12, 9, 1, 8, 8, 6, 2, 1, 1, 156, 181, 196}},
    {11, "Silomais", {116, 139, 159, 200, 261, 32, 94, 45, 12, 9, 44, 8, 8, 6, 2, 1, 10, 156, 181, 196}},
    {12, "Winterraps", {253, 263, 283, 299, 206, 32, 46, 38, 3, 1, 3, 8, 8, 6, 3, 1, 2, 268, 288, 304}},
    {13, "Sommerraps", {91, 101, 111, 121, 206, 32, 46, 38, 3, 1, 3, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {14, "Sonnenblumen", {91, 109, 150, 170, 206, 32, 87, 35, 8, 9, 3, 8, 10, 6, 3, 3, 2, 0, 0, 0}},
    {15, "Sojabohnen", {91, 111, 137, 156, 206, 32, 85, 45, 5, 7, 30, 8, 8, 6, 3, 2, 3, 0, 0, 0}},
    {16, "Öllein", {91, 101, 111, 126, 206, 32, 50, 40, 10, 8, 6, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {17, "Zuckerrüben", {100, 124, 139, 149, 273, 32, 85, 45, 5, 3, 25, 8, 9, 6, 3, 3, 15, 140, 166, 181}},
    {18, "Futterrüben", {91, 102, 117, 127, 206, 32, 85, 45, 5, 3, 44, 8, 9, 6, 3, 3, 15, 0, 0, 0}},
    {19, "Kartoffel", {105, 117, 131, 137, 206, 32, 80, 40, 5, 8, 60, 20, 35, 19, 4, 6, 44, 135, 161, 176}},
    {20, "Ackerbohnen/Erbsen", {91, 121, 137, 162, 206, 32, 65, 45, 8, 10, 4, 8, 11, 8, 4, 5, 5, 140, 171, 181}},
    {21, "Süßlupinen", {91, 111, 137, 156, 206, 32, 85, 45, 6, 7, 6, 8, 11, 8, 4, 5, 5, 0, 0, 0}},
    {22, "Ackergras 1. Jahr", {248, 268, 288, 334, 364, 32, 55, 40, 5, 1, 1, 8, 8, 6, 3, 1, 1, 0, 0, 0}},
    {23, "Ackergras Folgejahre", {2, 3, 4, 5, 364, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {24, "Klee, Luzerne, Kleegras 1. Jahr", {244, 268, 288, 334, 364, 32, 46, 38, 3, 1, 1, 8, 8, 6, 3, 1, 1, 0, 0, 0}},
    {25, "Klee, Luzerne, Kleegras Folgej.", {2, 3, 4, 5, 364, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {26, "Gemüse Freiland", {2, 3, 4, 5, 364, 32, 85, 45, 5, 5, 30, 8, 11, 8, 6, 5, 5, 0, 0, 0}},
    {27, "Dauergrünland", {2, 3, 4, 5, 364, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
    {28, "Blühflächen und Ackerrandsteifen", {2, 3, 4, 5, 364, 32, 44, 35, 3, 1, 4, 8, 8, 6, 3, 1, 2, 0, 0, 0}},
    {29, "Ackerland aus der Produktion", {2, 3, 4, 5, 364, 32, 55, 40, 5, 1, 1, 8, 8, 6, 3, 1, 1, 0, 0, 0}},
};
// clang-format on

// Names of the crop list where they differ from the calendar's.
QString ListenName(int faNr, const QString &kalenderName)
{
    // Only crops 7 and 25 get a different name in the crop list; every other crop keeps its
    // calendar name.
    if (faNr == 7)
        return QStringLiteral("Hafer für's Kamel");
    if (faNr == 25)
        return QStringLiteral("Klee, Luzerne, Kleegras Folgejahre");
    return kalenderName;
}

// Builds 22 columns: FA_Nr, FRUCHTART padded to 32 characters, and then the twenty calendar
// columns in array order. The rows are the 29 crops in the order of KulturPeriodeZeilen.
TTabellenDaten KulturPeriodeTabelle()
{
    QList<TSpalte> spalten{Int16("FA_Nr"), FestText("FRUCHTART", 32)};
    for (const char *name : KulturPeriodeSpalten)
        spalten.append(Int16(name));
    TTabellenDaten tabelle{QStringLiteral("dsy2"), spalten, {}};
    for (const KulturPeriodeZeile &quelle : KulturPeriodeZeilen) {
        QVariantList zeile{quelle.FA_Nr, t(quelle.FRUCHTART)};
        for (int wert : quelle.Werte)
            zeile.append(wert);
        ZeileAnfuegen(tabelle, zeile);
    }
    return tabelle;
}

TTabellenDaten RFakTabelle()
{
    // The first four region columns are stored in single precision, while the fifth keeps full
    // double precision. RFakZeilen supplies 365 rows.
    TTabellenDaten tabelle{QStringLiteral("dsy3"),
                           {Int16("Tag_nr"), FestText("Datum", 6), EinfachZahl("Sueddt_1"),
                            EinfachZahl("Mittelgeb_2"), EinfachZahl("NW_tiefl_3"), EinfachZahl("NO_tiefl_4"),
                            Zahl("DerezorZurazu")},
                           {}};
    // Each row holds Tag_nr, the six-character date and then the shares in the order of the region
    // columns.
    for (const RFakZeile &quelle : RFakZeilen) {
        QVariantList zeile{quelle.Tag_nr, t(quelle.Datum)};
        for (double anteil : quelle.Anteil)
            zeile.append(anteil);
        ZeileAnfuegen(tabelle, zeile);
    }
    return tabelle;
}

// The crop list pairs every crop number with its name, in either column order.
TTabellenDaten FruchtlisteTabelle(const char *name, bool nummerZuerst)
{
    // Holds the same 29 crops as the calendar. nummerZuerst only swaps the column order:
    // dsVorfrucht gets FAnr first, and dsy6 gets the name first. Names are padded to 45
    // characters.
    const TSpalte nutzung = FestText("FL_LEG_NUTZUNG", 45);
    const TSpalte nummer = Int16("FAnr");
    TTabellenDaten tabelle{QString::fromLatin1(name),
                           nummerZuerst ? QList<TSpalte>{nummer, nutzung} : QList<TSpalte>{nutzung, nummer},
                           {}};
    for (const KulturPeriodeZeile &quelle : KulturPeriodeZeilen) {
        const QVariant text = ListenName(quelle.FA_Nr, QString::fromUtf8(quelle.FRUCHTART));
        ZeileAnfuegen(tabelle,
                      nummerZuerst ? QVariantList{quelle.FA_Nr, text} : QVariantList{text, quelle.FA_Nr});
    }
    return tabelle;
}

// Soil classes, one text per soil type and condition level, in table order:
// "symbol soil-value" entries separated by "; ".
const char *const Klassenliste[] = {
    // S
    "S 2 D 38; S 2 Al 41; S 2 V 38",
    "S 3 D 30; S 3 Al 33; S 3 V 30",
    "S 4 D 24; S 4 Al 27; S 4 V 24",
    "S 5 D 18; S 5 Al 21; S 5 V 18",
    "S 6 D 14; S 6 Al 16; S 6 V 14",
    "S 7 D 9; S 7 Al 11; S 7 V 9",
    // Sl
    "Sl 2 D 47; Sl 2 Al 50; Sl 2 V 46",
    "Sl 3 D 39; Sl 3 Al 42; Sl 3 V 39",
    "Sl 4 D 31; Sl 4 Al 34; Sl 4 V 32",
    "Sl 5 D 25; Sl 5 Al 27; Sl 5 V 26",
    "Sl 6 D 19; Sl 6 Al 21; Sl 6 V 20",
    "Sl 7 D 14; Sl 7 Al 16; Sl 7 V 15",
    // S/lS
    "S/lS 2 D 47; S/lS 2 Al 50; S/lS 2 V 46",
    "S/lS 3 D 39; S/lS 3 Al 42; S/lS 3 V 39",
    "S/lS 4 D 31; S/lS 4 Al 34; S/lS 4 V 32",
    "S/lS 5 D 25; S/lS 5 Al 27; S/lS 5 V 26",
    "S/lS 6 D 19; S/lS 6 Al 21; S/lS 6 V 20",
    "S/lS 7 D 14; S/lS 7 Al 16; S/lS 7 V 15",
    // lS
    "lS 1 D 64; lS 1 Lö 67; lS 1 Al 67",
    "lS 2 D 55; lS 2 Lö 58; lS 2 Al 58; lS 2 V 54",
    "lS 3 D 47; lS 3 Lö 50; lS 3 Al 50; lS 3 V 47; lS 3 Vg 44",
    "lS 4 D 40; lS 4 Lö 42; lS 4 Al 42; lS 4 V 40; lS 4 Vg 37",
    "lS 5 D 33; lS 5 Lö 35; lS 5 Al 35; lS 5 V 33; lS 5 Vg 30",
    "lS 6 D 26; lS 6 Lö 28; lS 6 Al 28; lS 6 V 27; lS 6 Vg 23",
    "lS 7 D 19; lS 7 Lö 21; lS 7 Al 21; lS 7 V 20; lS 7 Vg 16",
    // SL
    "SL 1 D 71; SL 1 Lö 77; SL 1 Al 76; SL 1 V 71",
    "SL 2 D 64; SL 2 Lö 68; SL 2 Al 67; SL 2 V 64",
    "SL 3 D 56; SL 3 Lö 59; SL 3 Al 59; SL 3 V 56; SL 3 Vg 52",
    "SL 4 D 48; SL 4 Lö 51; SL 4 Al 51; SL 4 V 48; SL 4 Vg 44",
    "SL 5 D 41; SL 5 Lö 43; SL 5 Al 43; SL 5 V 40; SL 5 Vg 36",
    "SL 6 D 34; SL 6 Lö 36; SL 6 Al 36; SL 6 V 33; SL 6 Vg 28",
    "SL 7 D 27; SL 7 Lö 29; SL 7 Al 29; SL 7 V 26; SL 7 Vg 20",
    // lS/sL
    "lS/sL 1 D 71; lS/sL 1 Lö 77; lS/sL 1 Al 76; lS/sL 1 V 71",
    "lS/sL 2 D 64; lS/sL 2 Lö 68; lS/sL 2 Al 67; lS/sL 2 V 64",
    "lS/sL 3 D 56; lS/sL 3 Lö 59; lS/sL 3 Al 59; lS/sL 3 V 56; lS/sL 3 Vg 52",
    "lS/sL 4 D 48; lS/sL 4 Lö 51; lS/sL 4 Al 51; lS/sL 4 V 48; lS/sL 4 Vg 44",
    "lS/sL 5 D 41; lS/sL 5 Lö 43; lS/sL 5 Al 43; lS/sL 5 V 40; lS/sL 5 Vg 36",
    "lS/sL 6 D 34; lS/sL 6 Lö 36; lS/sL 6 Al 36; lS/sL 6 V 33; lS/sL 6 Vg 28",
    "lS/sL 7 D 27; lS/sL 7 Lö 29; lS/sL 7 Al 29; lS/sL 7 V 26; lS/sL 7 Vg 20",
    // sL
    "sL 1 D 80; sL 1 Lö 87; sL 1 Al 85; sL 1 V 81",
    "sL 2 D 72; sL 2 Lö 78; sL 2 Al 76; sL 2 V 72",
    "sL 3 D 64; sL 3 Lö 69; sL 3 Al 68; sL 3 V 63; sL 3 Vg 60",
    "sL 4 D 56; sL 4 Lö 60; sL 4 Al 60; sL 4 V 55; sL 4 Vg 50",
    "sL 5 D 49; sL 5 Lö 52; sL 5 Al 52; sL 5 V 47; sL 5 Vg 40",
    "sL 6 D 42; sL 6 Lö 44; sL 6 Al 44; sL 6 V 40; sL 6 Vg 31",
    "sL 7 D 34; sL 7 Lö 36; sL 7 Al 36; sL 7 V 31; sL 7 Vg 22",
    // L
    "L 1 D 86; L 1 Lö 96; L 1 Al 95; L 1 V 87",
    "L 2 D 78; L 2 Lö 87; L 2 Al 85; L 2 V 78",
    "L 3 D 70; L 3 Lö 78; L 3 Al 75; L 3 V 69; L 3 Vg 66",
    "L 4 D 62; L 4 Lö 69; L 4 Al 66; L 4 V 60; L 4 Vg 56",
    "L 5 D 54; L 5 Lö 60; L 5 Al 58; L 5 V 51; L 5 Vg 46",
    "L 6 D 46; L 6 Lö 51; L 6 Al 49; L 6 V 432; L 6 Vg 35",
    "L 7 D 38; L 7 Lö 41; L 7 Al 40; L 7 V 34; L 7 Vg 24",
    // LT
    "LT 1 D 83; LT 1 Al 87; LT 1 V 83",
    "LT 2 D 74; LT 2 Al 78; LT 2 V 74",
    "LT 3 D 66; LT 3 Al 69; LT 3 V 65; LT 3 Vg 63",
    "LT 4 D 58; LT 4 Al 61; LT 4 V 56; LT 4 Vg 53",
    "LT 5 D 50; LT 5 Al 53; LT 5 V 47; LT 5 Vg 43",
    "LT 6 D 42; LT 6 Al 44; LT 6 V 38; LT 6 Vg 33",
    "LT 7 D 33; LT 7 Al 34; LT 7 V 29; LT 7 Vg 22",
    // T
    "T 2 D 68; T 2 Al 70; T 2 V 67",
    "T 3 D 60; T 3 Al 62; T 3 V 58; T 3 Vg 55",
    "T 4 D 52; T 4 Al 54; T 4 V 49; T 4 Vg 46",
    "T 5 D 44; T 5 Al 45; T 5 V 40; T 5 Vg 37",
    "T 6 D 35; T 6 Al 36; T 6 V 31; T 6 Vg 28",
    "T 7 D 24; T 7 Al 24; T 7 V 20; T 7 Vg 19",
    // Mo
    "Mo 2 50",
    "Mo 3 41",
    "Mo 4 33",
    "Mo 5 25",
    "Mo 6 19",
    "Mo 7 13",
};

// Mean-K row (K_F) of a soil class by its soil type and origin; 0 for none.
int KFaktorZeile(const QString &bodenart, const QString &entstehung)
{
    // A two-level map built once. A soil type that is missing yields an empty inner map, whose
    // lookup returns the default 0, so "Mo" and an empty origin both give 0. Examples: ("sL", "V")
    // gives 11 and ("lS", "Lö") gives 4.
    static const QMap<QString, QMap<QString, int>> zuordnung{
        {"S", {{"D", 1}, {"Al", 1}, {"V", 1}}},
        {"S/lS", {{"D", 1}, {"Al", 1}, {"V", 1}}},
        {"Sl", {{"D", 2}, {"Al", 2}, {"V", 2}}},
        {"lS", {{"D", 3}, {"Al", 3}, {"V", 3}, {"Lö", 4}, {"Vg", 5}}},
        {"lS/sL", {{"D", 3}, {"Al", 3}, {"V", 3}, {"Lö", 4}, {"Vg", 5}}},
        {"SL", {{"D", 6}, {"Al", 6}, {"V", 6}, {"Lö", 7}, {"Vg", 8}}},
        {"sL", {{"D", 9}, {"Al", 9}, {"Lö", 10}, {"V", 11}, {"Vg", 12}}},
        {"L", {{"D", 13}, {"Al", 13}, {"Lö", 14}, {"V", 15}, {"Vg", 16}}},
        {"LT", {{"D", 17}, {"Al", 17}, {"V", 18}, {"Vg", 19}}},
        {"T", {{"D", 20}, {"Al", 20}, {"V", 21}, {"Vg", 22}}},
    };
    return zuordnung.value(bodenart).value(entstehung, 0);
}

TTabellenDaten KlassenzeichenTabelle()
{
    // Maps each soil-type text in dsyBA (column 1) to its BA_NR (column 0), so entries can be
    // keyed by the symbol written in Klassenliste.
    QMap<QString, int> bodenartNummer;
    for (const QVariantList &zeile : dsyBADaten().Zeilen)
        bodenartNummer.insert(zeile.at(1).toString(), zeile.at(0).toInt());

    TTabellenDaten tabelle{QStringLiteral("dsyEntst"),
                           {Int16("BA_NR"), Text("Bodenart", 5), Int16("ZustStufe"), Text("Entstehung", 5),
                            Zahl("Bodenzahl"), Text("Klassenzeichen", 11), Int16("K_F")},
                           {}};
    // A placeholder row for dsyBA's "-" type with BA_NR 0, so that master row also has a detail
    // row.
    ZeileAnfuegen(tabelle, {0, t("-"), Null, t("-"), Null, Null, Null});
    for (const char *stufe : Klassenliste) {
        // One Klassenliste string holds all origins of one type and level, separated by "; ". Each
        // entry then splits at single blanks into three or four parts.
        const QStringList eintraege = QString::fromUtf8(stufe).split(QStringLiteral("; "));
        for (const QString &eintrag : eintraege) {
            // "lS 4 Lö 42", or without origin "Mo 4 33"
            const QStringList teile = eintrag.split(QLatin1Char(' '));
            Q_ASSERT(teile.size() == 3 || teile.size() == 4);
            const QString &bodenart = teile.at(0);
            const int zustStufe = teile.at(1).toInt();
            const bool mitEntstehung = teile.size() == 4;
            const QString entstehung = mitEntstehung ? teile.at(2) : QString();
            const double bodenzahl = teile.last().toDouble();
            // Traced for "lS 4 Lö 42": the parts are lS, 4, Lö and 42, so BA_NR is 4 and the level
            // is 4. Entstehung is stored as " Lö  " with one blank before and two after, Bodenzahl
            // is 42.0, the symbol is "lS 4 Lö " with a trailing blank, and K_F is 4. For "Mo 4 33"
            // the origin and K_F stay null and the symbol is "Mo 4 ".
            const QString symbol = teile.mid(0, teile.size() - 1).join(QLatin1Char(' ')) + QLatin1Char(' ');
            const int kf = KFaktorZeile(bodenart, entstehung);
            // In debug builds every soil type must be listed in dsyBA.
            Q_ASSERT(bodenartNummer.contains(bodenart));
            ZeileAnfuegen(
                tabelle,
                {bodenartNummer.value(bodenart), bodenart, zustStufe,
                 mitEntstehung ? QVariant(QLatin1Char(' ') + entstehung + QStringLiteral("  ")) : Null,
                 bodenzahl, symbol, kf != 0 ? QVariant(kf) : Null});
        }
    }
    return tabelle;
}

// Every pair of soil type and condition level that the soil classes use,
// ordered by type and level (the type without classes has a null level).
TTabellenDaten ZustandsstufenTabelle()
{
    TTabellenDaten tabelle{QStringLiteral("dsyZST"), {Int16("BA_NR"), Int16("ZustStufe")}, {}};
    // std::pair compares BA_NR first and then the level, so after sorting the rows run by type and
    // then by level.
    QList<std::pair<int, int>> paare; // null level as -1, so it sorts first
    // Each soil-class row contributes its (BA_NR, level) pair, and contains keeps only the first
    // copy of each pair. Example: the three S rows at level 2 give the single pair (1, 2). The
    // placeholder row becomes (0, -1).
    for (const QVariantList &zeile : dsyEntstDaten().Zeilen) {
        const std::pair<int, int> paar{zeile.at(0).toInt(), zeile.at(2).isValid() ? zeile.at(2).toInt() : -1};
        if (!paare.contains(paar))
            paare.append(paar);
    }
    std::sort(paare.begin(), paare.end());
    for (const auto &[baNr, stufe] : paare)
        ZeileAnfuegen(tabelle, {baNr, stufe < 0 ? Null : QVariant(stufe)});
    return tabelle;
}

} // namespace

// Searches linearly for an exact, case-sensitive name. It returns the first match, or -1 if no
// column matches.
int TTabellenDaten::SpaltenIndex(const QString &spalte) const
{
    for (int i = 0; i < Spalten.size(); ++i) {
        if (Spalten.at(i).Name == spalte)
            return i;
    }
    return -1;
}

QVariant TTabellenDaten::Wert(int zeile, const QString &spalte) const
{
    // A missing column stops debug builds here. The row index is not checked, and QList::at
    // requires it to be in range.
    const int index = SpaltenIndex(spalte);
    Q_ASSERT(index >= 0);
    return Zeilen.at(zeile).at(index);
}

const TTabellenDaten &dsy2Daten()
{
    // Built on the first call; C++ makes this initialisation thread-safe. The reference stays
    // valid for the rest of the program.
    static const TTabellenDaten tabelle = KulturPeriodeTabelle();
    return tabelle;
}

const TTabellenDaten &dsy3Daten()
{
    static const TTabellenDaten tabelle = RFakTabelle();
    return tabelle;
}

const TTabellenDaten &dsy6Daten()
{
    static const TTabellenDaten tabelle = FruchtlisteTabelle("dsy6", false);
    return tabelle;
}

const TTabellenDaten &dsVorfruchtDaten()
{
    static const TTabellenDaten tabelle = FruchtlisteTabelle("dsVorfrucht", true);
    return tabelle;
}

const TTabellenDaten &dsyK_FaktorDaten()
{
    // The ID values 1 to 22 are the same numbers that KFaktorZeile writes into K_F, so a soil
    // class's K_F picks its row here.
    static const TTabellenDaten tabelle =
        Tabelle("dsyK_Faktor",
                {Text("Bodenart", 3), Text("Entstehung", 40), Zahl("Zustandsstufe_KL_4"),
                 Zahl("Zustandsstufe_GR_5"), AutoNummer("ID")},
                {
                    {t("S"), t("Diluvium, Alluvium, Verwitterungsböden"), 0.1, 0.1, 1},
                    {t("Sl"), t("Diluvium, Alluvium, Verwitterungsböden"), 0.15, 0.15, 2},
                    {t("lS"), t("Diluvium, Alluvium, Verwitterungsböden"), 0.2, 0.2, 3},
                    {t("lS"), t("Löss"), 0.25, 0.25, 4},
                    {t("lS"), t("Gesteinsböden"), 0.15, 0.15, 5},
                    {t("SL"), t("Diluvium, Alluvium, Verwitterungsböden"), 0.3, 0.25, 6},
                    {t("SL"), t("Löss"), 0.35, 0.35, 7},
                    {t("SL"), t("Gesteinsböden"), 0.15, 0.15, 8},
                    {t("sL"), t("Diluvium, Alluvium,"), 0.4, 0.4, 9},
                    {t("sL"), t("Löss"), 0.5, 0.5, 10},
                    {t("sL"), t("Verwitterungsböden"), 0.3, 0.3, 11},
                    {t("sL"), t("Gesteinsböden"), 0.2, 0.2, 12},
                    {t("L"), t("Diluvium, Alluvium,"), 0.5, 0.5, 13},
                    {t("L"), t("Löss"), 0.55, 0.55, 14},
                    {t("L"), t("Verwitterungsböden"), 0.4, 0.35, 15},
                    {t("L"), t("Gesteinsböden"), 0.25, 0.2, 16},
                    {t("LT"), t("Diluvium, Alluvium,"), 0.4, 0.35, 17},
                    {t("LT"), t("Verwitterungsböden"), 0.3, 0.25, 18},
                    {t("LT"), t("Gesteinsböden"), 0.2, 0.2, 19},
                    {t("T"), t("Diluvium, Alluvium"), 0.3, 0.3, 20},
                    {t("T"), t("Verwitterungsböden"), 0.25, 0.25, 21},
                    {t("T"), t("Gesteinsböden"), 0.15, 0.15, 22},
                });
    return tabelle;
}

const TTabellenDaten &dsyKb_FaktorDaten()
{
    static const TTabellenDaten tabelle = Tabelle(
        "dsyKb_Faktor", {Text("Bodenart", 5), Zahl("KB")},
        {
            {t("Ss"), 0.13},   {t("Su2"), 0.23}, {t("Su3"), 0.35},  {t("Su4"), 0.45},  {t("Slu"), 0.4},
            {t("Sl2"), 0.21},  {t("Sl3"), 0.26}, {t("Sl4"), 0.24},  {t("St2"), 0.11},  {t("St3"), 0.1},
            {t("Uu"), 0.71},   {t("Us"), 0.63},  {t("Uls"), 0.5},   {t("Ut2"), 0.61},  {t("Ut3"), 0.56},
            {t("Ut4"), 0.53},  {t("Ls2"), 0.35}, {t("Ls3"), 0.28},  {t("Ls4"), 0.19},  {t("Lu"), 0.41},
            {t("Lt2"), 0.26},  {t("Lt3"), 0.21}, {t("Tu3"), 0.32},  {t("Lts"), 0.15},  {t("Ts2"), 0.04},
            {t("Ts3"), 0.06},  {t("Ts4"), 0.08}, {t("Tl"), 0.09},   {t("Tt"), 0.02},   {t("Tu4"), 0.45},
            {t("Tu2"), 0.14},  {t("Tu3"), 0.32}, {t("ffS"), 0.74},  {t("fS"), 0.34},   {t("fSms"), 0.25},
            {t("fSgs"), 0.25}, {t("mS"), 0.07},  {t("mSfs"), 0.16}, {t("mSgs"), 0.07}, {t("gS"), 0.07},
        });
    return tabelle;
}

const TTabellenDaten &dsyKh_FaktorDaten()
{
    static const TTabellenDaten tabelle =
        Tabelle("dsyKh_Faktor", {Text("Massenanteil", 12), Text("Kurzzeichen", 10), Zahl("Kh")},
                {
                    {t("< 1"), t("h1"), 1.15},
                    {t("1 bis < 2"), t("h2"), 1.05},
                    {t("2 bis < 4"), t("h3"), 0.9},
                    {t("4 bis <= 15"), t("h4 bis h5"), 0.8},
                });
    return tabelle;
}

const TTabellenDaten &dsyKs_FaktorDaten()
{
    static const TTabellenDaten tabelle = Tabelle(
        "dsyKs_Faktor",
        // The first column holds the words of the other tables' first rows
        // whole, "nicht bekannt", not cut to twelve characters.
        {Text("Volumenanteil", 13), Text("Kurzzeichen", 12), Text("Grobbodenbedeckung", 12), Zahl("Ks")},
        {
            {t("nicht bekannt"), Null, Null, 1},
            {t("< 2"), t("x1, g1, gr1"), t("< 2"), 1},
            {t("2 bis < 10"), t("x2, g2, gr2"), t("2 bis < 10"), 0.87},
            {t("10 bis < 25"), t("x3, g3, gr3"), t("10 bis < 25"), 0.64},
            {t("25 bis < 50"), t("x3, g3, gr4"), t("25 bis < 50"), 0.39},
            {t("50 bis < 75"), t("x5, g5, gr5"), t("50 bis < 75"), 0.19},
            {t(">= 75"), t("X, G, Gr"), t(">= 75"), 0.1},
        });
    return tabelle;
}

const TTabellenDaten &dsyKa_FaktorDaten()
{
    static const TTabellenDaten tabelle =
        Tabelle("dsyKa_Faktor", {Text("Benennung", 27), Text("Aggregatgroesse", 11), Zahl("Ka")},
                {
                    {t("nicht bekannt"), Null, 0},
                    {t("sehr feinkrümelig"), t("< 1"), -0.04},
                    {t("feinkrümelig"), t("1 bis < 2"), 0},
                    {t("mittel- bis grobkrümelig"), t("2 bis < 10"), 0.04},
                    {t("blockig, plattig oder fest"), t(">= 10"), 0.08},
                });
    return tabelle;
}

const TTabellenDaten &dsyKd_FaktorDaten()
{
    static const TTabellenDaten tabelle =
        Tabelle("dsyKd_Faktor",
                {Text("Wasserdurchlass_cm_d", 14), Text("Wasserdurchlass_m_s", 40), Text("Kurzzeichen", 4),
                 Zahl("Kd")},
                {
                    {t("nicht bekannt"), Null, Null, 0},
                    {t("< 1"), t("< 1,2 * 10 hoch -7"), t("kf1"), 0.1},
                    {t("1 bis < 10"), t("1,2 * 10 hoch -7 bis < 1,2 * 10 hoch -6"), t("kf2"), 0.07},
                    {t("10 bis < 40"), t("1,2 * 10 hoch -6 bis < 4,6 * 10 hoch -6"), t("kf3"), 0.03},
                    {t("40 bis < 100"), t("4,6 * 10 hoch -6 bis < 1,2 * 10 hoch -5"), t("kf4"), 0},
                    {t("100 bis < 300"), t("1,2 * 10 hoch -5 bis < 3,5 * 10 hoch -5"), t("kf5"), -0.03},
                    {t(">= 300"), t(">= 3,5 * 10 hoch -5"), t("kf6"), -0.07},
                });
    return tabelle;
}

const TTabellenDaten &dsyBADaten()
{
    // The Bodenart texts are the keys that KlassenzeichenTabelle looks up, so they must match the
    // type symbols in Klassenliste. BA_NR 0 with "-" is the placeholder type.
    static const TTabellenDaten tabelle = Tabelle("dsyBA", {Int16("BA_NR"), Text("Bodenart", 5)},
                                                  {
                                                      {0, t("-")},
                                                      {1, t("S")},
                                                      {2, t("Sl")},
                                                      {3, t("S/lS")},
                                                      {4, t("lS")},
                                                      {5, t("SL")},
                                                      {6, t("lS/sL")},
                                                      {7, t("sL")},
                                                      {8, t("L")},
                                                      {9, t("LT")},
                                                      {10, t("T")},
                                                      {11, t("Mo")},
                                                  });
    return tabelle;
}

const TTabellenDaten &dsyZSTDaten()
{
    // Calling this builds dsyEntstDaten first, which in turn builds dsyBADaten, whichever accessor
    // the program calls first.
    static const TTabellenDaten tabelle = ZustandsstufenTabelle();
    return tabelle;
}

const TTabellenDaten &dsyEntstDaten()
{
    static const TTabellenDaten tabelle = KlassenzeichenTabelle();
    return tabelle;
}

const TTabellenDaten &dsyC_FakDaten()
{
    // All nine factor columns are single precision. Row 1 fills only the three autumn columns and
    // leaves the other six null.
    static const TTabellenDaten tabelle = Tabelle(
        "dsyC_Fak",
        {Int16("Nr"), Text("Fruchtfolge", 60), EinfachZahl("HerbstWendend"), EinfachZahl("HerbstGeringeBB"),
         EinfachZahl("HerbsthoheBB"), EinfachZahl("FjWendend"), EinfachZahl("FjGeringeBB"),
         EinfachZahl("FjHoheBB"), EinfachZahl("ZFWendend"), EinfachZahl("ZFGeringeBB"),
         EinfachZahl("ZFHoheBB")},
        {
            {1, t("Winterraps-Winterweizen-Wintergerste"), 0.08, 0.03, 0.02, Null, Null, Null, Null, Null,
             Null},
            {2, t("Mais-Winterweizen-Wintergerste"), 0.15, 0.05, 0.03, 0.13, 0.05, 0.03, 0.12, 0.05, 0.03},
            {3, t("Zuckerrübe-Winterweizen-Wintergerste"), 0.11, 0.05, 0.03, 0.1, 0.05, 0.03, 0.1, 0.05,
             0.03},
            {4, t("Mais-Winterweizen-Wintergerste-Winterraps"), 0.13, 0.05, 0.03, 0.12, 0.05, 0.03, 0.13,
             0.05, 0.03},
            {5, t("Kartoffel-Winterweizen-Wintergerste-Mais"), 0.16, 0.09, 0.06, 0.15, 0.08, 0.05, 0.14, 0.09,
             0.06},
            {6, t("Erbse-Wintertriticale-Winterroggen-Mais"), 0.12, 0.05, 0.03, 0.11, 0.05, 0.03, 0.1, 0.03,
             0.02},
            {7, t("Zuckerrübe-Sommergerste-Winterweizen-Erbsen-Winterweizen"), 0.09, 0.05, 0.03, 0.07, 0.05,
             0.03, 0.07, 0.03, 0.02},
            {8, t("Sommerleguminosen-Winterroggen-Winterroggen"), 0.06, 0.03, 0.02, 0.05, 0.03, 0.02, 0.05,
             0.03, 0.02},
            {9, t("Mais"), 0.28, 0.06, 0.04, 0.3, 0.06, 0.04, 0.22, 0.05, 0.03},
        });
    return tabelle;
}

QString BereichsFehlerText()
{
    return QStringLiteral("Fehler bei Bereichsprüfung");
}

RFA_Daten &TFA_Daten::operator[](int faNr)
{
    // Number Erste maps to slot 0 and Letzte to the last slot. Any number outside that range
    // throws Fehler with the shared range message.
    if (faNr < Erste || faNr > Letzte)
        throw Fehler(BereichsFehlerText());
    return m_eintraege[static_cast<size_t>(faNr - Erste)];
}

const RFA_Daten &TFA_Daten::operator[](int faNr) const
{
    // Reuses the checked non-const version. That version only reads, so casting away const here
    // writes nothing.
    return const_cast<TFA_Daten &>(*this)[faNr];
}

float &TR_Fak_Daten::operator()(int tag, int gebiet)
{
    // Both indices are 1-based and checked against Tage and Gebiete. For example, (1, 1) reaches
    // [0][0], and a 0 in either index throws.
    if (tag < 1 || tag > Tage || gebiet < 1 || gebiet > Gebiete)
        throw Fehler(BereichsFehlerText());
    return m_anteile[static_cast<size_t>(tag - 1)][static_cast<size_t>(gebiet - 1)];
}

float TR_Fak_Daten::operator()(int tag, int gebiet) const
{
    // Returns the value as a copy, checked the same way.
    return const_cast<TR_Fak_Daten &>(*this)(tag, gebiet);
}

RFA_Daten FruchtkalenderEintrag(const std::function<QVariant(const QString &)> &feld)
{
    // Fields other than Name and the twenty calendar fields keep the values RFA_Daten starts with.
    RFA_Daten eintrag;
    eintrag.Name = feld(QStringLiteral("FRUCHTART")).toString();
    // For each i, column KulturPeriodeSpalten[i] is read and converted with toInt, so a null gives
    // 0. The result is narrowed to qint16 and stored through member pointer i.
    for (int i = 0; i < 20; ++i)
        eintrag.*KulturPeriodeFelder[i] =
            static_cast<qint16>(feld(QString::fromLatin1(KulturPeriodeSpalten[i])).toInt());
    return eintrag;
}
