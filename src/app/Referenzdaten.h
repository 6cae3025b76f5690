#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

// The calculator's built-in reference tables as plain data: columns with
// their types and the rows as the program carries them. Null is an invalid
// QVariant. Texts stand as stored, blanks included (fixed columns padded to
// their width). Floats of the crop rotations and of the first four R-share
// regions are single-precision values widened to double (0.15 reads
// 0.150000006); the other float columns hold doubles.

enum class TFeldArt
{
    Text,
    Int16,
    Int32,
    Float,
};

struct TSpalte
{
    QString Name;
    TFeldArt Art = TFeldArt::Text;
    int Laenge = 0;        // width of a text column
    bool Fest = false;     // text padded with blanks to the full width
    bool NurLesen = false; // automatic number
    bool Einfach = false;  // float stored in single precision, widened
};

struct TTabellenDaten
{
    QString Name; // the dataset's component name, e.g. "dsy2"
    QList<TSpalte> Spalten;
    QList<QVariantList> Zeilen;

    int SpaltenIndex(const QString &spalte) const; // -1 when there is no such column
    QVariant Wert(int zeile, const QString &spalte) const;
};

// The fourteen tables, each built once on first use.
const TTabellenDaten &dsy2Daten();         // KulturPeriode: crop calendar, 29 rows
const TTabellenDaten &dsy3Daten();         // R_Fak: cumulative daily R shares, 365 rows
const TTabellenDaten &dsy6Daten();         // INVEKOSD_FA_Nr: crop list (FL_LEG_NUTZUNG, FAnr)
const TTabellenDaten &dsVorfruchtDaten();  // the same pairs as FAnr, FL_LEG_NUTZUNG
const TTabellenDaten &dsyK_FaktorDaten();  // K_Faktor: mean K, 22 rows
const TTabellenDaten &dsyKb_FaktorDaten(); // Kb_Faktor, 40 rows
const TTabellenDaten &dsyKh_FaktorDaten(); // Kh_Faktor, 4 rows
const TTabellenDaten &dsyKs_FaktorDaten(); // Ks_Faktor, 7 rows
const TTabellenDaten &dsyKa_FaktorDaten(); // Ka_Faktor, 5 rows
const TTabellenDaten &dsyKd_FaktorDaten(); // Kd_Faktor, 7 rows
const TTabellenDaten &dsyBADaten();        // soil types, 12 rows
const TTabellenDaten &dsyZSTDaten();       // condition levels per soil type, 73 rows
const TTabellenDaten &dsyEntstDaten();     // Klassenzeichen: soil classes, 274 rows
const TTabellenDaten &dsyC_FakDaten();     // C_Faktor: crop rotations, 9 rows

// Crop-calendar record, one per crop number. The field names keep the
// record's own spelling "stdDataum" for the table's stdDatum_.._bb columns.
struct RFA_Daten
{
    QString Name;
    qint16 Datum_Saat = 0;
    qint16 BGRAD10_VTAGE = 0;
    qint16 BGRAD50_VTAGE = 0;
    qint16 BGRAD75_VTAGE = 0;
    qint16 Datum_Ernte = 0;
    qint16 Per_1_BB_SB_konv = 0;
    qint16 Per_2_SB_10_deck_konv = 0;
    qint16 Per_3_10__50_deck_konv = 0;
    qint16 Per_4_50__75_deck_konv = 0;
    qint16 Per_5_75_deck_Ernte_konv = 0;
    qint16 Per_6_Ernte_BB_konv = 0;
    qint16 Per_1_BB_SB_kons = 0;
    qint16 Per_2_SB_10_deck_kons = 0;
    qint16 Per_3_10__50_deck_kons = 0;
    qint16 Per_4_50__75_deck_kons = 0;
    qint16 Per_5_75_deck_Ernte_kons = 0;
    qint16 Per_6_Ernte_BB_kons = 0;
    qint16 stdDataum_10_BB = 0;
    qint16 stdDataum_50_BB = 0;
    qint16 stdDataum_75_BB = 0;
};

// Crop calendar by crop number 1..127. An index outside that range is a
// Fehler ("Fehler bei Bereichsprüfung"), never a stray read.
class TFA_Daten
{
public:
    static constexpr int Erste = 1;
    static constexpr int Letzte = 127;

    RFA_Daten &operator[](int faNr);
    const RFA_Daten &operator[](int faNr) const;

private:
    std::array<RFA_Daten, Letzte - Erste + 1> m_eintraege;
};

// Cumulative R shares in percent, single precision, by day 1..365 and region
// 1..5 (Sueddt_1 .. DerezorZurazu). No day 0, no day 366: an index outside the
// ranges is a Fehler.
class TR_Fak_Daten
{
public:
    static constexpr int Tage = 365;
    static constexpr int Gebiete = 5;

    float &operator()(int tag, int gebiet);
    float operator()(int tag, int gebiet) const;

private:
    std::array<std::array<float, Gebiete>, Tage> m_anteile{};
};

// Text of the range error of the class library.
QString BereichsFehlerText();

// One crop-calendar record from a row of dsy2: feld gives a column's value by
// name (null reads as 0 or the empty text).
RFA_Daten FruchtkalenderEintrag(const std::function<QVariant(const QString &spalte)> &feld);
