/*
 * Qt Test suite for TReferenzTabellen, the set of read-only reference tables, and for the free
 * loader functions that fill TFA_Daten and TR_Fak_Daten from those tables. Each test gets a fresh
 * TReferenzTabellen from init, which cleanup destroys again. The tests check table names, data
 * sources and row counts, and how the soil-type master dsyBA drives dsyZST, which drives dsyEntst.
 * They also check name ordering, Locate and its AfterScroll calls, two-decimal display, and that
 * Laden leaves dsy3 closed. The last test checks that destroying the tables runs no scroll
 * handlers. Spaltenwerte reads one column from all rows and leaves the cursor on the first row.
 */
#include "BekannteRAnteile.h"
#include "app/ReferenzTabellen.h"
#include "platform/Fehler.h"
#include "support/TestMain.h"

#include <QtTest>

#include <memory>

namespace {

// Walks from the first row to Eof and collects the trimmed text of the field, so padded values
// compare equal, e.g. the stored "lS 1 D " becomes "lS 1 D".
QStringList Spaltenwerte(TDataSet &dataSet, const QString &feld)
{
    QStringList werte;
    dataSet.First();
    while (!dataSet.Eof()) {
        werte.append(dataSet.FieldByName(feld)->AsString().trimmed());
        dataSet.Next();
    }
    // Rewinding keeps the dataset on its first row, so the next check sees the same position it
    // had before the walk.
    dataSet.First();
    return werte;
}

// The crop list in German alphabetical order: umlauts sort with their base
// letter ("Öllein" among the O's), not behind Z.
const QStringList FruechteNachNamen{
    "Ackerbohnen/Erbsen",
    "Ackergras 1. Jahr",
    "Ackergras Folgejahre",
    "Ackerland aus der Produktion",
    "Blühflächen und Ackerrandsteifen",
    "Dauergrünland",
    "Dinkel",
    "Futterrüben",
    "Gemüse Freiland",
    "Hafer für's Kamel",
    "Kartoffel",
    "Klee, Luzerne, Kleegras 1. Jahr",
    "Klee, Luzerne, Kleegras Folgejahre",
    "Körnermais",
    "Öllein",
    "Silomais",
    "Sojabohnen",
    "Sommergerste",
    "Sommerraps",
    "Sommerroggen",
    "Sommerweizen, Hartweizen",
    "Sonnenblumen",
    "Süßlupinen",
    "Triticale",
    "Wintergerste, Winterhafer",
    "Winterraps",
    "Winterroggen",
    "Winterweizen",
    "Zuckerrüben",
};

} // namespace

class tst_ReferenzTabellen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabellenOffenBenanntUndSchreibgeschuetzt();
    void bodenartWaehltStufenUndKlassen_data();
    void bodenartWaehltStufenUndKlassen();
    void detailFolgtMasterMitAfterScroll();
    void fruchtlistenNachNamen();
    void locate();
    void cFaktorenMitZweiStellen();
    void ladenFuelltFelderUndSchliesstRAnteile();
    void ladenKlemmtUndUeberschreibt();
    void keineHandlerBeimAbbau();

private:
    // Held in a unique_ptr so each test starts with untouched cursors and handlers, and so
    // keineHandlerBeimAbbau can destroy the tables in the middle of a test.
    std::unique_ptr<TReferenzTabellen> m_tabellen;
};

void tst_ReferenzTabellen::init()
{
    m_tabellen = std::make_unique<TReferenzTabellen>();
}

void tst_ReferenzTabellen::cleanup()
{
    // Calling reset on an already empty pointer, as after keineHandlerBeimAbbau, does nothing.
    m_tabellen.reset();
}

void tst_ReferenzTabellen::tabellenOffenBenanntUndSchreibgeschuetzt()
{
    // The names are compared by position, so this order must match the order in which Tabellen()
    // returns the tables.
    const QStringList namen{"dsy2",         "dsy3",         "dsy6",         "dsyK_Faktor",  "dsyKb_Faktor",
                            "dsyKh_Faktor", "dsyKs_Faktor", "dsyKa_Faktor", "dsyKd_Faktor", "dsyBA",
                            "dsyZST",       "dsyEntst",     "dsyC_Fak"};
    const QList<TClientDataSet *> tabellen = m_tabellen->Tabellen();
    QCOMPARE(tabellen.size(), namen.size());
    for (int i = 0; i < tabellen.size(); ++i) {
        TClientDataSet *tabelle = tabellen.at(i);
        QCOMPARE(tabelle->objectName(), namen.at(i));
        QVERIFY2(tabelle->Active(), qPrintable(namen.at(i)));
        QCOMPARE(tabelle->RecNo(), 1);
        // Edit throwing DatenbankFehler is how read-only access shows.
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, tabelle->Edit());

        // Its data source carries the matching name.
        const QString quelle = QString(namen.at(i)).replace("dsy", "dsc");
        auto *dataSource = m_tabellen->findChild<TDataSource *>(quelle);
        QVERIFY2(dataSource, qPrintable(quelle));
        QCOMPARE(dataSource->DataSet(), tabelle);
    }
    // The 29 calendar rows match the 29 crop names, and the 365 rows of dsy3 are one per day.
    QCOMPARE(m_tabellen->dsy2->RecordCount(), 29);
    QCOMPARE(m_tabellen->dsy3->RecordCount(), 365);
    QCOMPARE(m_tabellen->dsyK_Faktor->RecordCount(), 22);
    QCOMPARE(m_tabellen->dsyBA->RecordCount(), 12);
    // At first the details show the rows of the soil type "-" only.
    QCOMPARE(m_tabellen->dsyBA->FieldByName("Bodenart")->AsString(), QStringLiteral("-"));
    // While the master is on "-", the level detail has one row whose level is null.
    QCOMPARE(m_tabellen->dsyZST->RecordCount(), 1);
    QVERIFY(m_tabellen->dsyZST->FieldByName("ZustStufe")->IsNull());
    QCOMPARE(m_tabellen->dsyEntst->RecordCount(), 1);
    QCOMPARE(m_tabellen->dsyEntst->FieldByName("Entstehung")->AsString(), QStringLiteral("-"));
}

// Each row gives a soil type, the levels it must offer, and the class symbols of its first level.
void tst_ReferenzTabellen::bodenartWaehltStufenUndKlassen_data()
{
    QTest::addColumn<QString>("bodenart");
    QTest::addColumn<QStringList>("stufen");
    QTest::addColumn<QStringList>("klassenErsteStufe");

    QTest::newRow("lS") << "lS" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                        << QStringList{"lS 1 D", "lS 1 Lö", "lS 1 Al"};
    QTest::newRow("S starts at level 2")
        << "S" << QStringList{"2", "3", "4", "5", "6", "7"} << QStringList{"S 2 D", "S 2 Al", "S 2 V"};
    QTest::newRow("SL level 1 has V") << "SL" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                                      << QStringList{"SL 1 D", "SL 1 Lö", "SL 1 Al", "SL 1 V"};
    QTest::newRow("moor without origin")
        << "Mo" << QStringList{"2", "3", "4", "5", "6", "7"} << QStringList{"Mo 2"};
}

// Choosing a soil type limits the levels to that type's, and the level the
// classes to that type and level, in the order D, Lö, Al, V, Vg.
void tst_ReferenzTabellen::bodenartWaehltStufenUndKlassen()
{
    QFETCH(QString, bodenart);
    QFETCH(QStringList, stufen);
    QFETCH(QStringList, klassenErsteStufe);

    // Locate on the master alone must re-filter both detail levels.
    QVERIFY(m_tabellen->dsyBA->Locate("Bodenart", bodenart));
    QCOMPARE(Spaltenwerte(*m_tabellen->dsyZST, "ZustStufe"), stufen);
    QCOMPARE(m_tabellen->dsyZST->RecNo(), 1);
    // The classes belong to the first level listed, e.g. "S" starts at level 2 and so yields "S 2
    // ..." symbols.
    QCOMPARE(Spaltenwerte(*m_tabellen->dsyEntst, "Klassenzeichen"), klassenErsteStufe);
    for (const QString &klasse : Spaltenwerte(*m_tabellen->dsyEntst, "Bodenart"))
        QCOMPARE(klasse, bodenart);
}

void tst_ReferenzTabellen::detailFolgtMasterMitAfterScroll()
{
    int klassenScrolls = 0;
    // Counts the scrolls of the innermost detail, which changes only through the cascade from
    // dsyBA.
    m_tabellen->dsyEntst->AfterScroll = [&](TDataSet *) { ++klassenScrolls; };

    QVERIFY(m_tabellen->dsyBA->Locate("Bodenart", QStringLiteral("lS")));
    QVERIFY(klassenScrolls > 0);
    // Read without trimming, so the trailing space of the stored symbol is part of the expected
    // value.
    QCOMPARE(m_tabellen->dsyEntst->FieldByName("Klassenzeichen")->AsString(), QStringLiteral("lS 1 D "));
    QCOMPARE(m_tabellen->dsyEntst->FieldByName("K_F")->AsInteger(), 3);

    klassenScrolls = 0;
    // Moving the middle level alone re-filters the classes, here to the four origins of lS level
    // 2.
    m_tabellen->dsyZST->Next(); // level 2: D, Lö, Al, V
    QVERIFY(klassenScrolls > 0);
    QCOMPARE(Spaltenwerte(*m_tabellen->dsyEntst, "Entstehung"), (QStringList{"D", "Lö", "Al", "V"}));

    // Moving within the classes runs the handler once per move.
    klassenScrolls = 0;
    // A single Next gives exactly one call. The second class, Lö, has Bodenzahl 58.
    m_tabellen->dsyEntst->Next();
    QCOMPARE(klassenScrolls, 1);
    QCOMPARE(m_tabellen->dsyEntst->FieldByName("Bodenzahl")->AsInteger(), 58);
    QCOMPARE(m_tabellen->dsyEntst->FieldByName("K_F")->AsInteger(), 4);
}

void tst_ReferenzTabellen::fruchtlistenNachNamen()
{
    // The first row by name, "Ackerbohnen/Erbsen", has crop number 20.
    QCOMPARE(Spaltenwerte(*m_tabellen->dsy6, "FL_LEG_NUTZUNG"), FruechteNachNamen);
    QCOMPARE(m_tabellen->dsy6->FieldByName("FAnr")->AsInteger(), 20);

    TClientDataSet dsVorfrucht;
    // Builds a separate, open previous-crop table with just two fields, sorted by name like dsy6.
    VorfruchtTabelleEinrichten(dsVorfrucht);
    QCOMPARE(dsVorfrucht.objectName(), QStringLiteral("dsVorfrucht"));
    QVERIFY(dsVorfrucht.Active());
    QCOMPARE(dsVorfrucht.FieldNames(), (QStringList{"FAnr", "FL_LEG_NUTZUNG"}));
    QCOMPARE(Spaltenwerte(dsVorfrucht, "FL_LEG_NUTZUNG"), FruechteNachNamen);

    // The calendar keeps its stored order.
    QCOMPARE(m_tabellen->dsy2->FieldByName("FA_Nr")->AsInteger(), 1);
}

void tst_ReferenzTabellen::locate()
{
    QVERIFY(m_tabellen->dsyK_Faktor->Locate("ID", 14));
    QCOMPARE(m_tabellen->dsyK_Faktor->FieldByName("Bodenart")->AsString(), QStringLiteral("L"));
    QCOMPARE(m_tabellen->dsyK_Faktor->FieldByName("Entstehung")->AsString(), QStringLiteral("Löss"));
    // 0.55 is widened from double to long double to match the type AsFloat returns.
    QCOMPARE(m_tabellen->dsyK_Faktor->FieldByName("Zustandsstufe_KL_4")->AsFloat(), static_cast<long double>(0.55));

    int scrolls = 0;
    m_tabellen->dsy6->AfterScroll = [&](TDataSet *) { ++scrolls; };
    // Moving to a different row runs the handler once.
    QVERIFY(m_tabellen->dsy6->Locate("FAnr", 12));
    QCOMPARE(m_tabellen->dsy6->FieldByName("FL_LEG_NUTZUNG")->AsString().trimmed(),
             QStringLiteral("Winterraps"));
    QCOMPARE(scrolls, 1);
    // Finding the row it stands on still runs the handler (a crop followed by itself).
    QVERIFY(m_tabellen->dsy6->Locate("FAnr", 12));
    QCOMPARE(scrolls, 2);

    const int vorher = m_tabellen->dsy6->RecNo();
    // A failed Locate returns false, keeps the cursor where it was and runs no handler.
    QVERIFY(!m_tabellen->dsy6->Locate("FAnr", 99));
    QCOMPARE(m_tabellen->dsy6->RecNo(), vorher);
    QCOMPARE(scrolls, 2);
}

void tst_ReferenzTabellen::cFaktorenMitZweiStellen()
{
    TClientDataSet *c = m_tabellen->dsyC_Fak;
    QVERIFY(c->Locate("Nr", 9));
    // DisplayText shows two decimals with a comma, and a null field shows as an empty string, as
    // for Nr 1.
    QCOMPARE(c->FieldByName("FjWendend")->DisplayText(), QStringLiteral("0,30"));
    // The expected value is the float 0.28 widened, so the stored value has float precision.
    QCOMPARE(c->FieldByName("HerbstWendend")->AsFloat(), static_cast<long double>(0.28f));
    QVERIFY(c->Locate("Nr", 1));
    QCOMPARE(c->FieldByName("FjWendend")->DisplayText(), QString());
}

void tst_ReferenzTabellen::ladenFuelltFelderUndSchliesstRAnteile()
{
    int kulturScrolls = 0;
    m_tabellen->dsy6->AfterScroll = [&](TDataSet *) { ++kulturScrolls; };
    m_tabellen->dsy6->Locate("FAnr", 1);
    // Zeroed after positioning on FAnr 1, so only the scrolls caused by Laden are counted.
    kulturScrolls = 0;

    TFA_Daten fa;
    TR_Fak_Daten r;
    m_tabellen->Laden(fa, r);

    // Names are padded with spaces to 32 characters.
    QCOMPARE(fa[1].Name, QStringLiteral("Winterweizen").leftJustified(32));
    QCOMPARE(fa[1].Datum_Saat, qint16(280));
    QCOMPARE(fa[1].Datum_Ernte, qint16(216));
    QCOMPARE(fa[1].BGRAD75_VTAGE, qint16(474));
    QCOMPARE(fa[1].stdDataum_10_BB, qint16(71));
    QCOMPARE(fa[1].stdDataum_75_BB, qint16(120));
    QCOMPARE(fa[19].Per_1_BB_SB_kons, qint16(20));
    QCOMPARE(fa[19].Per_6_Ernte_BB_kons, qint16(44));
    QCOMPARE(fa[11].Per_6_Ernte_BB_konv, qint16(44));
    QCOMPARE(fa[25].Name.trimmed(), QStringLiteral("Klee, Luzerne, Kleegras Folgej."));
    QCOMPARE(fa[29].Name.trimmed(), QStringLiteral("Ackerland aus der Produktion"));
    // Only crop numbers 1 to 29 get data. Entries 30 to 127 keep an empty name and zero dates.
    for (int faNr = 30; faNr <= 127; ++faNr) {
        QVERIFY(fa[faNr].Name.isEmpty());
        QCOMPARE(fa[faNr].Datum_Saat, qint16(0));
        QCOMPARE(fa[faNr].stdDataum_75_BB, qint16(0));
    }

    // r is indexed by (day, region), with days 1 to 365 and regions 1 to 5.
    QCOMPARE(r(1, 5), 0.09f);
    QCOMPARE(r(365, 4), 100.157f);
    for (const BekannterAnteil &bekannt : BekannteAnteile())
        QCOMPARE(r(bekannt.tag, bekannt.gebiet), static_cast<float>(bekannt.wert));
    // Within each region the values never fall from one day to the next.
    for (int gebiet = 1; gebiet <= 5; ++gebiet) {
        for (int tag = 2; tag <= 365; ++tag)
            QVERIFY(r(tag, gebiet) >= r(tag - 1, gebiet));
    }

    // Laden closes dsy3 only and returns dsy2 to its first row.
    QVERIFY(!m_tabellen->dsy3->Active());
    QCOMPARE(m_tabellen->dsy2->RecNo(), 1);
    for (TClientDataSet *tabelle : m_tabellen->Tabellen()) {
        if (tabelle != m_tabellen->dsy3)
            QVERIFY2(tabelle->Active(), qPrintable(tabelle->objectName()));
    }
    // The crop list ends on its first row by name, and its handler ran for it.
    QCOMPARE(m_tabellen->dsy6->RecNo(), 1);
    QCOMPARE(m_tabellen->dsy6->FieldByName("FAnr")->AsInteger(), 20);
    QVERIFY(kulturScrolls > 0);
}

// Numbers outside the arrays are clamped onto their ends, and a later row
// with the same number wins.
void tst_ReferenzTabellen::ladenKlemmtUndUeberschreibt()
{
    // Starts from the stock calendar data, cut down to four rows so each row can test one
    // renumbering.
    TTabellenDaten kalender = dsy2Daten();
    kalender.Zeilen = {kalender.Zeilen.at(0), kalender.Zeilen.at(1), kalender.Zeilen.at(2),
                       kalender.Zeilen.at(3)};
    kalender.Zeilen[0][0] = 0;          // -> 1
    kalender.Zeilen[1][0] = 500;        // -> 127
    kalender.Zeilen[2][0] = -7;         // -> 1, overwrites the row before
    kalender.Zeilen[3][0] = QVariant(); // null reads 0 -> 1, the last one wins
    TClientDataSet dsy2;
    // TabelleEinrichten defines the table from the data, and Open makes it readable.
    TabelleEinrichten(dsy2, kalender);
    dsy2.Open();
    TFA_Daten fa;
    FruchtkalenderLaden(dsy2, fa);
    // Rows 1, 3 and 4 all map to number 1, and row 4 is read last, so its crop Triticale stays. No
    // row maps to 2, so that entry stays empty.
    QCOMPARE(fa[1].Name.trimmed(), QStringLiteral("Triticale"));
    QCOMPARE(fa[127].Name.trimmed(), QStringLiteral("Wintergerste, Winterhafer"));
    QVERIFY(fa[2].Name.isEmpty());
    // The loader returns the table to its first row.
    QCOMPARE(dsy2.RecNo(), 1);

    TTabellenDaten anteile = dsy3Daten();
    // Keeps stock rows 10 and 20 and renumbers their days to 0 and 400, which clamp to days 1 and
    // 365.
    anteile.Zeilen = {anteile.Zeilen.at(10), anteile.Zeilen.at(20)};
    anteile.Zeilen[0][0] = 0;
    anteile.Zeilen[1][0] = 400;
    TClientDataSet dsy3;
    TabelleEinrichten(dsy3, anteile);
    dsy3.Open();
    TR_Fak_Daten r;
    RAnteileLaden(dsy3, r);
    // Region g is read from column g + 1, so region 1 is column 2 and region 5 is column 6.
    QCOMPARE(r(1, 1), static_cast<float>(anteile.Zeilen[0][2].toDouble()));
    QCOMPARE(r(365, 5), static_cast<float>(anteile.Zeilen[1][6].toDouble()));
    // Day 11 is not in the cut data, so its value stays at zero.
    QCOMPARE(r(11, 1), 0.0f);
}

// The owner's handlers would reach a half-destroyed window if details ran
// them while following their vanishing masters.
void tst_ReferenzTabellen::keineHandlerBeimAbbau()
{
    int nachAbbau = 0;
    bool abbau = false;
    // Every table gets a handler that counts only the calls made after the flag is set.
    for (TClientDataSet *tabelle : m_tabellen->Tabellen())
        tabelle->AfterScroll = [&](TDataSet *) { nachAbbau += abbau ? 1 : 0; };
    // Moves the master off its first row, so the details have followed it before the tables are
    // destroyed.
    QVERIFY(m_tabellen->dsyBA->Locate("Bodenart", QStringLiteral("L")));
    abbau = true;
    // Destroying the tables must not run any of the handlers set above.
    m_tabellen.reset();
    QCOMPARE(nachAbbau, 0);
}

KRUMEX_TEST_MAIN(tst_ReferenzTabellen)
#include "tst_ReferenzTabellen.moc"
