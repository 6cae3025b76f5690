/*
 * Checks the built-in reference tables against fixed expectations: their name, column names and
 * row count, the kind and width of every value, chosen cells, the ordering of key columns, and
 * links between tables. AlleTabellen lists the table accessors so that tests which do not depend
 * on a single table can loop over all fourteen. The data-driven slots pair each position in that
 * list with its expected layout. Small helpers read column names, round a value to single
 * precision and find a row by text. The last test checks that two indexed records throw the range
 * error outside their bounds.
 */
#include "BekannteRAnteile.h"
#include "app/Referenzdaten.h"
#include "platform/Fehler.h"
#include "support/TestMain.h"

#include <QtTest>

#include <limits>

namespace {

using TabellenFunktion = const TTabellenDaten &(*)();

// Order matters: tabellenAufbau_data pairs its expected cases with these entries by position, so a
// table inserted here needs its case inserted at the same place there.
const QList<TabellenFunktion> &AlleTabellen()
{
    // A function-local static built on first call; it holds accessor pointers rather than tables,
    // so each test calls the accessor itself to get the data.
    static const QList<TabellenFunktion> tabellen{
        dsy2Daten,         dsy3Daten,         dsy6Daten,         dsVorfruchtDaten,  dsyK_FaktorDaten,
        dsyKb_FaktorDaten, dsyKh_FaktorDaten, dsyKs_FaktorDaten, dsyKa_FaktorDaten, dsyKd_FaktorDaten,
        dsyBADaten,        dsyZSTDaten,       dsyEntstDaten,     dsyC_FakDaten,
    };
    return tabellen;
}

// Names come out in declared column order, and tabellenAufbau compares the whole list, so a
// swapped or renamed column fails there.
QStringList SpaltenNamen(const TTabellenDaten &tabelle)
{
    QStringList namen;
    for (const TSpalte &spalte : tabelle.Spalten)
        namen.append(spalte.Name);
    return namen;
}

// The value a table holds for a float column read from a single-precision store.
double Einfach(double wert)
{
    // The cast to float rounds to the nearest single value, and the return widens it back exactly.
    // So 0.15 comes back as a double that differs from 0.15, while 0.25, which float holds
    // exactly, comes back unchanged.
    return static_cast<float>(wert);
}

// Returns the first row whose text in the column equals the given text exactly, trailing padding
// included, or -1 when none does. An empty cell reads as an empty string and so never matches a
// non-empty text.
int ZeileMitText(const TTabellenDaten &tabelle, const QString &spalte, const QString &text)
{
    for (int zeile = 0; zeile < tabelle.Zeilen.size(); ++zeile) {
        if (tabelle.Wert(zeile, spalte).toString() == text)
            return zeile;
    }
    return -1;
}

// Indexed by region number minus one in rAnteileBekannteWerte; the names must match the region
// columns of dsy3 as listed in tabellenAufbau_data.
const char *const RegionSpalten[5] = {"Sueddt_1", "Mittelgeb_2", "NW_tiefl_3", "NO_tiefl_4", "DerezorZurazu"};

} // namespace

// QtTest runs the private slots in declaration order; each slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class tst_Referenzdaten : public QObject
{
    Q_OBJECT

private slots:
    void tabellenAufbau_data();
    void tabellenAufbau();
    void wertePassenInIhreSpalten();
    void fruchtkalender();
    void fruchtlisten();
    void rAnteileBekannteWerte();
    void rAnteileTageUndOrdnung();
    void mittlereKFaktoren();
    void kTeilfaktoren();
    void bodenarten();
    void klassenzeichenJeBodenart_data();
    void klassenzeichenJeBodenart();
    void klassenzeichenAufbau();
    void klassenzeichenWerte_data();
    void klassenzeichenWerte();
    void klassenzeichenZeigenAufPassendeKZeile();
    void zustandsstufen();
    void cFaktorenEinfacheGenauigkeit();
    void feldgrenzen();
};

void tst_Referenzdaten::tabellenAufbau_data()
{
    QTest::addColumn<int>("tabelle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QStringList>("spalten");

    // dsy2 has 22 columns; from index 2 on, the 20 integer columns are what fruchtkalender
    // compares as a whole list per row.
    const QStringList kalender{"FA_Nr",
                               "FRUCHTART",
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
                               "stdDatum_75_bb"};
    // One entry per table, in the same order as AlleTabellen; the name is also used as the QTest
    // row tag.
    const struct
    {
        const char *name;
        int zeilen;
        QStringList spalten;
    } faelle[] = {
        {"dsy2", 29, kalender},
        {"dsy3",
         365,
         {"Tag_nr", "Datum", "Sueddt_1", "Mittelgeb_2", "NW_tiefl_3", "NO_tiefl_4", "DerezorZurazu"}},
        {"dsy6", 29, {"FL_LEG_NUTZUNG", "FAnr"}},
        {"dsVorfrucht", 29, {"FAnr", "FL_LEG_NUTZUNG"}},
        {"dsyK_Faktor", 22, {"Bodenart", "Entstehung", "Zustandsstufe_KL_4", "Zustandsstufe_GR_5", "ID"}},
        {"dsyKb_Faktor", 40, {"Bodenart", "KB"}},
        {"dsyKh_Faktor", 4, {"Massenanteil", "Kurzzeichen", "Kh"}},
        {"dsyKs_Faktor", 7, {"Volumenanteil", "Kurzzeichen", "Grobbodenbedeckung", "Ks"}},
        {"dsyKa_Faktor", 5, {"Benennung", "Aggregatgroesse", "Ka"}},
        {"dsyKd_Faktor", 7, {"Wasserdurchlass_cm_d", "Wasserdurchlass_m_s", "Kurzzeichen", "Kd"}},
        {"dsyBA", 12, {"BA_NR", "Bodenart"}},
        {"dsyZST", 73, {"BA_NR", "ZustStufe"}},
        {"dsyEntst",
         274,
         {"BA_NR", "Bodenart", "ZustStufe", "Entstehung", "Bodenzahl", "Klassenzeichen", "K_F"}},
        {"dsyC_Fak",
         9,
         {"Nr", "Fruchtfolge", "HerbstWendend", "HerbstGeringeBB", "HerbsthoheBB", "FjWendend", "FjGeringeBB",
          "FjHoheBB", "ZFWendend", "ZFGeringeBB", "ZFHoheBB"}},
    };
    // Keeps the two lists the same length; a QCOMPARE failing here fails the data setup before any
    // row runs.
    QCOMPARE(std::size(faelle), static_cast<size_t>(AlleTabellen().size()));
    for (int i = 0; i < AlleTabellen().size(); ++i)
        QTest::newRow(faelle[i].name) << i << faelle[i].name << faelle[i].zeilen << faelle[i].spalten;
}

void tst_Referenzdaten::tabellenAufbau()
{
    QFETCH(int, tabelle);
    QFETCH(QString, name);
    QFETCH(int, zeilen);
    QFETCH(QStringList, spalten);

    // The row index picks the accessor. Checking each row's width against the column count keeps
    // the positional reads in the other tests, such as Zeilen.at(z).at(s), in range.
    const TTabellenDaten &daten = AlleTabellen().at(tabelle)();
    QCOMPARE(daten.Name, name);
    QCOMPARE(SpaltenNamen(daten), spalten);
    QCOMPARE(daten.Zeilen.size(), zeilen);
    for (const QVariantList &zeile : daten.Zeilen)
        QCOMPARE(zeile.size(), spalten.size());
}

// A transcription slip shows as a text too wide for its column, a fixed text
// not padded, an integer outside 16 bits or a value of the wrong kind.
void tst_Referenzdaten::wertePassenInIhreSpalten()
{
    for (TabellenFunktion funktion : AlleTabellen()) {
        const TTabellenDaten &tabelle = funktion();
        for (int z = 0; z < tabelle.Zeilen.size(); ++z) {
            for (int s = 0; s < tabelle.Spalten.size(); ++s) {
                const TSpalte &spalte = tabelle.Spalten.at(s);
                const QVariant &wert = tabelle.Zeilen.at(z).at(s);
                const QString ort = QStringLiteral("%1 row %2 %3").arg(tabelle.Name).arg(z).arg(spalte.Name);
                // An invalid QVariant is an empty cell, and it is accepted in a column of any
                // kind; the Ks, Ka, Kd, Entst and C_Fak checks rely on such cells.
                if (!wert.isValid())
                    continue;
                switch (spalte.Art) {
                case TFeldArt::Text:
                    QVERIFY2(wert.typeId() == QMetaType::QString, qPrintable(ort));
                    // Shorter text passes in a variable column, but a fixed column must be padded
                    // to its full width, as the 32- and 45-character crop names are.
                    QVERIFY2(wert.toString().size() <= spalte.Laenge, qPrintable(ort));
                    if (spalte.Fest)
                        QVERIFY2(wert.toString().size() == spalte.Laenge, qPrintable(ort));
                    break;
                case TFeldArt::Int16:
                    QVERIFY2(wert.typeId() == QMetaType::Int, qPrintable(ort));
                    // Int16 values are held as plain Int variants, so the range -32768 to 32767 is
                    // checked by value rather than by type.
                    QVERIFY2(wert.toInt() >= std::numeric_limits<qint16>::min() &&
                                 wert.toInt() <= std::numeric_limits<qint16>::max(),
                             qPrintable(ort));
                    break;
                case TFeldArt::Int32:
                    QVERIFY2(wert.typeId() == QMetaType::Int, qPrintable(ort));
                    break;
                case TFeldArt::Float:
                    QVERIFY2(wert.typeId() == QMetaType::Double, qPrintable(ort));
                    // A single-precision column may only hold doubles that survive a float round
                    // trip: a stored 0.15 fails, while Einfach(0.15) passes.
                    if (spalte.Einfach)
                        QVERIFY2(wert.toDouble() == Einfach(wert.toDouble()), qPrintable(ort));
                    break;
                }
            }
        }
    }
}

void tst_Referenzdaten::fruchtkalender()
{
    const TTabellenDaten &dsy2 = dsy2Daten();
    // FA_Nr equals row index plus one; fruchtlisten relies on this when it reads dsy2 at the same
    // row as the other crop lists.
    for (int z = 0; z < dsy2.Zeilen.size(); ++z)
        QCOMPARE(dsy2.Wert(z, "FA_Nr").toInt(), z + 1);

    // Whole rows: the first, one with its own percentages, the last.
    const struct
    {
        int zeile;
        const char *name;
        QList<int> werte;
    } faelle[] = {
        {0, "Winterweizen", {280, 318, 463, 474, 216, 32, 46, 38, 3, 1, 2, 8, 8, 6, 3, 1, 2, 71, 110, 120}},
        {18, "Kartoffel", {105, 117, 131, 137, 206, 32, 80, 40,  5,   8,
                           60,  20,  35,  19,  4,   6,  44, 135, 161, 176}},
        {24, "Klee, Luzerne, Kleegras Folgej.", {2, 3, 4, 5, 364, 1, 1, 1, 1, 1,
                                                 1, 1, 1, 1, 1,   1, 1, 0, 0, 0}},
        {28, "Ackerland aus der Produktion", {2, 3, 4, 5, 364, 32, 55, 40, 5, 1,
                                              1, 8, 8, 6, 3,   1,  1,  0,  0, 0}},
    };
    // FRUCHTART is padded with spaces to 32 characters, so the expected name is padded the same
    // way before the exact compare.
    for (const auto &fall : faelle) {
        QCOMPARE(dsy2.Wert(fall.zeile, "FRUCHTART").toString(),
                 QString::fromUtf8(fall.name).leftJustified(32));
        QList<int> werte;
        // Starts after FA_Nr and FRUCHTART and reads every remaining column as an integer, 20
        // values per row.
        for (int s = 2; s < dsy2.Spalten.size(); ++s)
            werte.append(dsy2.Zeilen.at(fall.zeile).at(s).toInt());
        QCOMPARE(werte, fall.werte);
    }
    // Names with umlauts and ß are checked after trimming so that a lost or changed character
    // shows even though the padding is ignored.
    QCOMPARE(dsy2.Wert(15, "FRUCHTART").toString().trimmed(), QStringLiteral("Öllein"));
    QCOMPARE(dsy2.Wert(20, "FRUCHTART").toString().trimmed(), QStringLiteral("Süßlupinen"));
}

void tst_Referenzdaten::fruchtlisten()
{
    const TTabellenDaten &dsy2 = dsy2Daten();
    // Both tables hold the same pair of columns in a different order, so the values are read by
    // column name. Each name is padded to 45 characters and, trimmed, must equal the dsy2 crop
    // name of the same row, except numbers 7 and 25, which have their own wording.
    for (const TTabellenDaten *liste : {&dsy6Daten(), &dsVorfruchtDaten()}) {
        for (int z = 0; z < liste->Zeilen.size(); ++z) {
            const int faNr = liste->Wert(z, "FAnr").toInt();
            QCOMPARE(faNr, z + 1);
            const QString name = liste->Wert(z, "FL_LEG_NUTZUNG").toString();
            QCOMPARE(name.size(), 45);
            const QString kalender = dsy2.Wert(z, "FRUCHTART").toString().trimmed();
            if (faNr == 7)
                QCOMPARE(name.trimmed(), QStringLiteral("Hafer für's Kamel"));
            else if (faNr == 25)
                QCOMPARE(name.trimmed(), QStringLiteral("Klee, Luzerne, Kleegras Folgejahre"));
            else
                QCOMPARE(name.trimmed(), kalender);
        }
    }
}

void tst_Referenzdaten::rAnteileBekannteWerte()
{
    const TTabellenDaten &dsy3 = dsy3Daten();
    for (const BekannterAnteil &bekannt : BekannteAnteile()) {
        const QString ort = QStringLiteral("day %1 region %2").arg(bekannt.tag).arg(bekannt.gebiet);
        // tag counts days from 1, so day 1 is row 0; gebiet 1 to 5 picks the column through
        // RegionSpalten.
        const double tabelle = dsy3.Wert(bekannt.tag - 1, RegionSpalten[bekannt.gebiet - 1]).toDouble();
        // Regions 1 to 4 were single-precision columns, region 5 a double one.
        const double erwartet = bekannt.gebiet < 5 ? Einfach(bekannt.wert) : bekannt.wert;
        // The comparison is exact rather than fuzzy, so a value rounded differently by even one
        // bit fails.
        QVERIFY2(tabelle == erwartet, qPrintable(ort));
    }
}

void tst_Referenzdaten::rAnteileTageUndOrdnung()
{
    const TTabellenDaten &dsy3 = dsy3Daten();
    // The start year has no leap day, so the 365 rows cover one calendar year exactly, each Datum
    // being the day and month followed by a dot.
    QDate datum(2001, 1, 1);
    for (int z = 0; z < dsy3.Zeilen.size(); ++z, datum = datum.addDays(1)) {
        QCOMPARE(dsy3.Wert(z, "Tag_nr").toInt(), z + 1);
        QCOMPARE(dsy3.Wert(z, "Datum").toString(), datum.toString("dd.MM."));
    }
    // Each region column must start above zero and never fall from one day to the next; equal
    // neighbours pass. The message names the region and the 1-based day.
    for (const char *region : RegionSpalten) {
        QVERIFY2(dsy3.Wert(0, region).toDouble() > 0, region);
        for (int z = 1; z < dsy3.Zeilen.size(); ++z) {
            QVERIFY2(dsy3.Wert(z, region).toDouble() >= dsy3.Wert(z - 1, region).toDouble(),
                     qPrintable(QStringLiteral("%1 day %2").arg(region).arg(z + 1)));
        }
    }
}

void tst_Referenzdaten::mittlereKFaktoren()
{
    const TTabellenDaten &k = dsyK_FaktorDaten();
    // ID equals row index plus one; klassenzeichenZeigenAufPassendeKZeile looks up a K_F value at
    // row id - 1 on this basis.
    for (int z = 0; z < k.Zeilen.size(); ++z)
        QCOMPARE(k.Wert(z, "ID").toInt(), z + 1);
    QVERIFY(k.Spalten.at(k.SpaltenIndex("ID")).NurLesen);
    QCOMPARE(k.Wert(5, "Bodenart").toString(), QStringLiteral("SL"));
    QCOMPARE(k.Wert(5, "Zustandsstufe_KL_4").toDouble(), 0.3);
    QCOMPARE(k.Wert(5, "Zustandsstufe_GR_5").toDouble(), 0.25);
    // Texts are compared exactly, including the trailing comma in row 8; this is why the class
    // check matches origins with contains instead of equality.
    QCOMPARE(k.Wert(19, "Entstehung").toString(), QStringLiteral("Diluvium, Alluvium"));
    QCOMPARE(k.Wert(8, "Entstehung").toString(), QStringLiteral("Diluvium, Alluvium,"));
    QCOMPARE(k.Wert(21, "Entstehung").toString(), QStringLiteral("Gesteinsböden"));
    QCOMPARE(k.Wert(21, "Zustandsstufe_GR_5").toDouble(), 0.15);
}

void tst_Referenzdaten::kTeilfaktoren()
{
    const TTabellenDaten &kb = dsyKb_FaktorDaten();
    // Bodenart is not unique in Kb: Tu3 stands at rows 22 and 31, so a lookup by name would only
    // find the first one.
    QCOMPARE(kb.Wert(0, "Bodenart").toString(), QStringLiteral("Ss"));
    QCOMPARE(kb.Wert(39, "Bodenart").toString(), QStringLiteral("gS"));
    QCOMPARE(kb.Wert(22, "Bodenart").toString(), QStringLiteral("Tu3"));
    QCOMPARE(kb.Wert(31, "Bodenart").toString(), QStringLiteral("Tu3"));
    QCOMPARE(kb.Wert(31, "KB").toDouble(), 0.32);
    QCOMPARE(kb.Wert(32, "KB").toDouble(), 0.74);

    const TTabellenDaten &kh = dsyKh_FaktorDaten();
    QCOMPARE(kh.Wert(3, "Massenanteil").toString(), QStringLiteral("4 bis <= 15"));
    QCOMPARE(kh.Wert(3, "Kurzzeichen").toString(), QStringLiteral("h4 bis h5"));
    QCOMPARE(kh.Wert(0, "Kh").toDouble(), 1.15);

    const TTabellenDaten &ks = dsyKs_FaktorDaten();
    QCOMPARE(ks.Wert(0, "Volumenanteil").toString(), QStringLiteral("nicht bekannt"));
    // The row for an unknown amount has empty cells for its code and cover, but still holds a
    // factor of 1.0.
    QVERIFY(!ks.Wert(0, "Kurzzeichen").isValid());
    QVERIFY(!ks.Wert(0, "Grobbodenbedeckung").isValid());
    QCOMPARE(ks.Wert(0, "Ks").toDouble(), 1.0);
    QCOMPARE(ks.Wert(4, "Kurzzeichen").toString(), QStringLiteral("x3, g3, gr4"));
    QCOMPARE(ks.Wert(6, "Ks").toDouble(), 0.1);

    const TTabellenDaten &ka = dsyKa_FaktorDaten();
    QVERIFY(!ka.Wert(0, "Aggregatgroesse").isValid());
    QCOMPARE(ka.Wert(1, "Benennung").toString(), QStringLiteral("sehr feinkrümelig"));
    // Ka and Kd factors can be negative, as rows 1 and 6 show.
    QCOMPARE(ka.Wert(1, "Ka").toDouble(), -0.04);
    QCOMPARE(ka.Wert(4, "Benennung").toString(), QStringLiteral("blockig, plattig oder fest"));

    const TTabellenDaten &kd = dsyKd_FaktorDaten();
    QVERIFY(!kd.Wert(0, "Wasserdurchlass_m_s").isValid());
    QCOMPARE(kd.Wert(2, "Wasserdurchlass_m_s").toString(),
             QStringLiteral("1,2 * 10 hoch -7 bis < 1,2 * 10 hoch -6"));
    QCOMPARE(kd.Wert(6, "Kurzzeichen").toString(), QStringLiteral("kf6"));
    QCOMPARE(kd.Wert(6, "Kd").toDouble(), -0.07);
}

void tst_Referenzdaten::bodenarten()
{
    const TTabellenDaten &ba = dsyBADaten();
    // BA_NR equals the row index starting at 0, with "-" as the entry at number 0; the 12 names
    // must appear in exactly this order.
    const QStringList arten{"-", "S", "Sl", "S/lS", "lS", "SL", "lS/sL", "sL", "L", "LT", "T", "Mo"};
    for (int z = 0; z < ba.Zeilen.size(); ++z) {
        QCOMPARE(ba.Wert(z, "BA_NR").toInt(), z);
        QCOMPARE(ba.Wert(z, "Bodenart").toString(), arten.at(z));
    }
}

void tst_Referenzdaten::klassenzeichenJeBodenart_data()
{
    QTest::addColumn<QString>("bodenart");
    QTest::addColumn<int>("baNr");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QList<int>>("stufen");

    // Levels are listed in the order they first appear, which is ascending because the table is
    // sorted by level within each soil type.
    const QList<int> abZwei{2, 3, 4, 5, 6, 7};
    const QList<int> abEins{1, 2, 3, 4, 5, 6, 7};
    // Row counts add up to 18 * 3 + 32 + 33 * 4 + 26 + 23 + 6 = 273, which with the leading
    // placeholder row makes the 274 rows of dsyEntst.
    QTest::newRow("S") << "S" << 1 << 18 << abZwei;
    QTest::newRow("Sl") << "Sl" << 2 << 18 << abZwei;
    QTest::newRow("S/lS") << "S/lS" << 3 << 18 << abZwei;
    QTest::newRow("lS") << "lS" << 4 << 32 << abEins;
    QTest::newRow("SL") << "SL" << 5 << 33 << abEins;
    QTest::newRow("lS/sL") << "lS/sL" << 6 << 33 << abEins;
    QTest::newRow("sL") << "sL" << 7 << 33 << abEins;
    QTest::newRow("L") << "L" << 8 << 33 << abEins;
    QTest::newRow("LT") << "LT" << 9 << 26 << abEins;
    QTest::newRow("T") << "T" << 10 << 23 << abZwei;
    QTest::newRow("Mo") << "Mo" << 11 << 6 << abZwei;
}

void tst_Referenzdaten::klassenzeichenJeBodenart()
{
    QFETCH(QString, bodenart);
    QFETCH(int, baNr);
    QFETCH(int, zeilen);
    QFETCH(QList<int>, stufen);

    const TTabellenDaten &entst = dsyEntstDaten();
    // Counts the rows of the soil type and collects its distinct levels in first-seen order, while
    // checking that every such row carries the expected BA_NR.
    int anzahl = 0;
    QList<int> gefunden;
    for (int z = 0; z < entst.Zeilen.size(); ++z) {
        if (entst.Wert(z, "Bodenart").toString() != bodenart)
            continue;
        ++anzahl;
        QCOMPARE(entst.Wert(z, "BA_NR").toInt(), baNr);
        const int stufe = entst.Wert(z, "ZustStufe").toInt();
        if (!gefunden.contains(stufe))
            gefunden.append(stufe);
    }
    QCOMPARE(anzahl, zeilen);
    QCOMPARE(gefunden, stufen);

    // The condition levels of the type are exactly the levels its classes use.
    QList<int> zst;
    // dsyZST must list the same levels for the type, in the same order and with no extras.
    const TTabellenDaten &zstDaten = dsyZSTDaten();
    for (int z = 0; z < zstDaten.Zeilen.size(); ++z) {
        if (zstDaten.Wert(z, "BA_NR").toInt() == baNr)
            zst.append(zstDaten.Wert(z, "ZustStufe").toInt());
    }
    QCOMPARE(zst, stufen);
}

// Table order: by soil type number, within a type by level, within a level
// D, Lö, Al, V, Vg; each symbol spells out its own columns.
void tst_Referenzdaten::klassenzeichenAufbau()
{
    const TTabellenDaten &entst = dsyEntstDaten();
    // Row 0 is a placeholder: number 0, "-" as the soil type and origin, and every other cell
    // empty. The loop below therefore starts at row 1.
    const QVariantList erste = entst.Zeilen.at(0);
    QCOMPARE(erste.at(0).toInt(), 0);
    QCOMPARE(erste.at(1).toString(), QStringLiteral("-"));
    QVERIFY(!erste.at(2).isValid());
    QCOMPARE(erste.at(3).toString(), QStringLiteral("-"));
    for (int s : {4, 5, 6})
        QVERIFY(!erste.at(s).isValid());

    const QStringList reihenfolge{"D", "Lö", "Al", "V", "Vg"};
    // Keys compare as (BA_NR, level, origin position). The start value sorts below any real key,
    // and the strict comparison rejects both duplicates and rows out of order. For example, "S 2
    // D" gives (1, 2, 0) and must come before "S 2 Al" at (1, 2, 2). Mo rows have no origin, so
    // indexOf yields -1 and only their level orders them.
    std::tuple<int, int, int> vorige{-1, 0, 0};
    for (int z = 1; z < entst.Zeilen.size(); ++z) {
        const QString ort = QStringLiteral("row %1").arg(z);
        const QString bodenart = entst.Wert(z, "Bodenart").toString();
        const int stufe = entst.Wert(z, "ZustStufe").toInt();
        const QVariant entstehung = entst.Wert(z, "Entstehung");
        const QString herkunft = entstehung.toString().trimmed();
        const QString symbol = entst.Wert(z, "Klassenzeichen").toString();
        if (bodenart == "Mo") {
            QVERIFY2(!entstehung.isValid(), qPrintable(ort));
            QVERIFY2(!entst.Wert(z, "K_F").isValid(), qPrintable(ort));
            QCOMPARE(symbol, QStringLiteral("Mo %1 ").arg(stufe));
        } else {
            // The origin is stored as one leading space, the code and two trailing spaces, for
            // example " D  "; the class symbol is soil type, level and origin with a trailing
            // space, for example "S 2 D ".
            QVERIFY2(entstehung.toString() == QStringLiteral(" %1  ").arg(herkunft), qPrintable(ort));
            QVERIFY2(reihenfolge.contains(herkunft), qPrintable(ort));
            QCOMPARE(symbol, QStringLiteral("%1 %2 %3 ").arg(bodenart).arg(stufe).arg(herkunft));
        }
        QVERIFY2(stufe >= 1 && stufe <= 7, qPrintable(ort));
        const std::tuple<int, int, int> schluessel{entst.Wert(z, "BA_NR").toInt(), stufe,
                                                   static_cast<int>(reihenfolge.indexOf(herkunft))};
        QVERIFY2(schluessel > vorige, qPrintable(ort));
        vorige = schluessel;
    }

    // Soil values lie between 9 and 96, but for one class.
    double kleinste = 1000, groesste = 0;
    // The start values of 1000 and 0 give way to the first real value. The class with the outlier
    // Bodenzahl, 432 according to klassenzeichenWerte, is left out of the range.
    for (int z = 1; z < entst.Zeilen.size(); ++z) {
        if (entst.Wert(z, "Klassenzeichen").toString() == "L 6 V ")
            continue;
        kleinste = std::min(kleinste, entst.Wert(z, "Bodenzahl").toDouble());
        groesste = std::max(groesste, entst.Wert(z, "Bodenzahl").toDouble());
    }
    QCOMPARE(kleinste, 9.0);
    QCOMPARE(groesste, 96.0);
}

void tst_Referenzdaten::klassenzeichenWerte_data()
{
    QTest::addColumn<QString>("klassenzeichen");
    QTest::addColumn<double>("bodenzahl");

    // Each symbol carries its trailing space because ZeileMitText matches the stored text exactly.
    QTest::newRow("lowest soil value") << "S 7 D " << 9.0;
    QTest::newRow("highest soil value") << "L 1 Lö " << 96.0;
    QTest::newRow("the one outlier") << "L 6 V " << 432.0;
    QTest::newRow("S 2 D") << "S 2 D " << 38.0;
    QTest::newRow("S 2 Al") << "S 2 Al " << 41.0;
    QTest::newRow("lS 1 D") << "lS 1 D " << 64.0;
    QTest::newRow("SL 1 Lö") << "SL 1 Lö " << 77.0;
    QTest::newRow("sL 3 Vg") << "sL 3 Vg " << 60.0;
    QTest::newRow("L 3 D") << "L 3 D " << 70.0;
    QTest::newRow("T 7 Vg") << "T 7 Vg " << 19.0;
    QTest::newRow("Mo 2") << "Mo 2 " << 50.0;
    QTest::newRow("Mo 7") << "Mo 7 " << 13.0;
    QTest::newRow("last lS/sL") << "lS/sL 7 Vg " << 20.0;
}

void tst_Referenzdaten::klassenzeichenWerte()
{
    QFETCH(QString, klassenzeichen);
    QFETCH(double, bodenzahl);

    const TTabellenDaten &entst = dsyEntstDaten();
    const int zeile = ZeileMitText(entst, "Klassenzeichen", klassenzeichen);
    // Greater than zero rules out both a missing symbol (-1) and the placeholder row 0.
    QVERIFY(zeile > 0);
    QCOMPARE(entst.Wert(zeile, "Bodenzahl").toDouble(), bodenzahl);
}

// K_F of every class must name the mean-K row of its own soil type and origin
// (S/lS borrows from S, lS/sL from lS).
void tst_Referenzdaten::klassenzeichenZeigenAufPassendeKZeile()
{
    const TTabellenDaten &entst = dsyEntstDaten();
    const TTabellenDaten &k = dsyK_FaktorDaten();
    // Maps each origin code in dsyEntst to the word searched for in the Entstehung text of the K
    // row it points to.
    const QMap<QString, QString> herkunftWort{{"D", "Diluvium"},
                                              {"Al", "Alluvium"},
                                              {"V", "Verwitterungsböden"},
                                              {"Lö", "Löss"},
                                              {"Vg", "Gesteinsböden"}};
    // Mixed types take the K row of the listed type; value() falls back to the type's own name for
    // all others.
    const QMap<QString, QString> entliehen{{"S/lS", "S"}, {"lS/sL", "lS"}};
    QSet<int> benutzt;
    for (int z = 1; z < entst.Zeilen.size(); ++z) {
        const QString bodenart = entst.Wert(z, "Bodenart").toString();
        if (bodenart == "Mo")
            continue;
        const QString ort = entst.Wert(z, "Klassenzeichen").toString();
        const int id = entst.Wert(z, "K_F").toInt();
        // K has 22 rows with IDs 1 to 22, so a valid reference reads row id - 1.
        QVERIFY2(id >= 1 && id <= 22, qPrintable(ort));
        benutzt.insert(id);
        QCOMPARE(k.Wert(id - 1, "Bodenart").toString(), entliehen.value(bodenart, bodenart));
        const QString herkunft = entst.Wert(z, "Entstehung").toString().trimmed();
        QVERIFY2(k.Wert(id - 1, "Entstehung").toString().contains(herkunftWort.value(herkunft)),
                 qPrintable(ort));
    }
    // Every one of the 22 K rows must be used by at least one class.
    QCOMPARE(benutzt.size(), 22);
}

void tst_Referenzdaten::zustandsstufen()
{
    const TTabellenDaten &zst = dsyZSTDaten();
    QCOMPARE(zst.Wert(0, "BA_NR").toInt(), 0);
    // Row 0 is a placeholder with no level; toInt turns the empty cell into 0, so it still sorts
    // below the first real pair.
    QVERIFY(!zst.Wert(0, "ZustStufe").isValid());
    for (int z = 1; z < zst.Zeilen.size(); ++z) {
        const auto vorher = std::pair(zst.Wert(z - 1, "BA_NR").toInt(), zst.Wert(z - 1, "ZustStufe").toInt());
        const auto jetzt = std::pair(zst.Wert(z, "BA_NR").toInt(), zst.Wert(z, "ZustStufe").toInt());
        // Pairs must strictly increase, so each type number groups its levels in ascending order
        // with no repeats.
        QVERIFY(jetzt > vorher);
    }
}

void tst_Referenzdaten::cFaktorenEinfacheGenauigkeit()
{
    const TTabellenDaten &c = dsyC_FakDaten();
    for (int z = 0; z < c.Zeilen.size(); ++z)
        QCOMPARE(c.Wert(z, "Nr").toInt(), z + 1);
    // Together with the next check, this shows the column holds the float-rounded value and not
    // the decimal written in the source.
    QCOMPARE(c.Wert(1, "HerbstWendend").toDouble(), Einfach(0.15));
    QVERIFY(c.Wert(1, "HerbstWendend").toDouble() != 0.15);
    QCOMPARE(c.Wert(6, "Fruchtfolge").toString(),
             QStringLiteral("Zuckerrübe-Sommergerste-Winterweizen-Erbsen-Winterweizen"));
    QCOMPARE(c.Wert(8, "FjWendend").toDouble(), Einfach(0.3));
    QCOMPARE(c.Wert(8, "ZFHoheBB").toDouble(), Einfach(0.03));
    // Rotation 1 has values for autumn tillage only.
    QCOMPARE(c.Wert(0, "HerbsthoheBB").toDouble(), Einfach(0.02));
    // Row 0 must leave the spring and catch-crop columns empty, not zero.
    for (const char *spalte :
         {"FjWendend", "FjGeringeBB", "FjHoheBB", "ZFWendend", "ZFGeringeBB", "ZFHoheBB"})
        QVERIFY2(!c.Wert(0, spalte).isValid(), spalte);
}

void tst_Referenzdaten::feldgrenzen()
{
    // Default-constructed records. The checks show crop numbers 1 to 127 are accepted by fa, and
    // days 1 to 365 with regions 1 to 5 by r.
    TFA_Daten fa;
    TR_Fak_Daten r;
    // Returns true only when a Fehler carrying the range message is thrown. A Fehler with other
    // text, or no exception at all, gives false, and other exception types pass straight through
    // the lambda.
    const auto wirft = [](const std::function<void()> &zugriff) {
        try {
            zugriff();
        } catch (const Fehler &fehler) {
            return fehler.text() == BereichsFehlerText();
        }
        return false;
    };
    QVERIFY(wirft([&] { fa[0]; }));
    QVERIFY(wirft([&] { fa[128]; }));
    QVERIFY(wirft([&] { r(0, 1); }));
    QVERIFY(wirft([&] { r(366, 1); }));
    QVERIFY(wirft([&] { r(1, 0); }));
    QVERIFY(wirft([&] { r(1, 6); }));
    // Both upper bounds are read in one call, so a throw from either of them makes the check fail.
    QVERIFY(!wirft([&] {
        fa[127];
        r(365, 5);
    }));
}

KRUMEX_TEST_MAIN(tst_Referenzdaten)
#include "tst_Referenzdaten.moc"
