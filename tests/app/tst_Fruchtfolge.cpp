/*
 * Checks, without opening a window, the date and share arithmetic behind the crop-by-crop C
 * factor. initTestCase loads the reference tables into m_fa and m_r once, and the share and
 * per-procedure slots read them afterwards. TagnummerText, InsJahr and TagDesJahres convert
 * between day numbers and date texts. TermineAngleichen rewrites the seven stage dates in place,
 * reports notices through a callback and throws KonvertierFehler on a date it cannot read.
 * DatumsfolgeFehlerhaft judges the order of such a block. The remaining slots cover the
 * tillage-day rules, the R-factor shares per period weighted by relative soil loss, and jumping to
 * a record by its first letter.
 */
#include "app/Fruchtfolge.h"
#include "app/ReferenzTabellen.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Fehler.h"
#include "support/TestMain.h"

// Date, period and share arithmetic of the crop-by-crop C factor, without a window.
class tst_Fruchtfolge : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this once before all other slots, so the tables it fills are shared by every test
    // and no test may change them.
    void initTestCase();

    void tagnummerText_data();
    void tagnummerText();
    void insJahrBehaeltTagDesJahres();
    void angleichenBeispiel();
    void angleichenOhneFolgetermin();
    void angleichenHinweise_data();
    void angleichenHinweise();
    void angleichenFehlerBehaeltErledigtes();
    void datumsfolge_data();
    void datumsfolge();
    void bodenbearbeitungsTage_data();
    void bodenbearbeitungsTage();
    void rAnteileUndPerioden();
    void fruchtAnteilJeVerfahren_data();
    void fruchtAnteilJeVerfahren();
    void buchstabenSprung();

private:
    // Crop table; entry 1 supplies the relative soil-loss values checked in
    // fruchtAnteilJeVerfahren.
    TFA_Daten m_fa;
    // R table read as m_r(day, column), with day rows 1 to 365, as the folding checks in
    // rAnteileUndPerioden show.
    TR_Fak_Daten m_r;
};

namespace {

// Column argument for RFaktorAnteil; passing 4 reads column 5 of m_r.
constexpr int DerezZurazu = 4;

// Copies the first StufenAnzahl entries into the fixed array. QStringList::value yields an empty
// string for a missing entry, so a short list leaves the last stages empty, and extra entries are
// dropped.
TDatumTexte Texte(const QStringList &liste)
{
    TDatumTexte texte;
    for (int i = 0; i < StufenAnzahl; ++i)
        texte[i] = liste.value(i);
    return texte;
}

// Turns the array back into a list so it can be compared with the expected lists.
QStringList Liste(const TDatumTexte &texte)
{
    return QStringList(texte.begin(), texte.end());
}

// Winterweizen in 2018 with the calendar's dates, and Winterraps following.
const QStringList WeizenKalender{"02.10.2017", "07.10.2018", "14.11.2018", "08.04.2019",
                                 "19.04.2019", "04.08.2018", "05.09.2018"};
// Expected result of TermineAngleichen on WeizenKalender. Sowing through 75 % move back one year,
// so all seven dates run in order from tillage on 02.10.2017 to the following tillage on
// 05.09.2018. Tillage, harvest and after-harvest stay.
const QStringList WeizenAngeglichen{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                                    "19.04.2018", "04.08.2018", "05.09.2018"};

} // namespace

void tst_Fruchtfolge::initTestCase()
{
    TReferenzTabellen tabellen;
    tabellen.Laden(m_fa, m_r);
}

// Base year 2018 throughout. Tillage days above 213 fall in the year before (275 gives
// 02.10.2017), while 213 itself stays. Days above 365 fall in the next year (463 − 365 = 98, 8
// April 2019). A negative after-harvest day counts back from the year before (−3 gives day 362 of
// 2017, 28 December). Other days from 1 to 365 keep 2018, for example sowing 280, harvest 216 and
// after harvest 248.
void tst_Fruchtfolge::tagnummerText_data()
{
    QTest::addColumn<int>("stufe");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::newRow("tillage above 213: year before") << int(stBodenbearb) << 275 << "02.10.2017";
    QTest::newRow("tillage 214: year before") << int(stBodenbearb) << 214 << "02.08.2017";
    QTest::newRow("tillage 213 stays") << int(stBodenbearb) << 213 << "01.08.2018";
    QTest::newRow("sowing") << int(stAussaat) << 280 << "07.10.2018";
    QTest::newRow("10 %") << int(stBB10) << 318 << "14.11.2018";
    QTest::newRow("50 % next year") << int(stBB50) << 463 << "08.04.2019";
    QTest::newRow("75 % next year") << int(stBB75) << 474 << "19.04.2019";
    QTest::newRow("harvest") << int(stErnte) << 216 << "04.08.2018";
    QTest::newRow("after harvest, no shift above 213") << int(stBBnachErnte) << 248 << "05.09.2018";
    QTest::newRow("after harvest -3: year before") << int(stBBnachErnte) << -3 << "28.12.2017";
    QTest::newRow("day 1") << int(stBodenbearb) << 1 << "01.01.2018";
}

void tst_Fruchtfolge::tagnummerText()
{
    QFETCH(int, stufe);
    QFETCH(int, tag);
    QFETCH(QString, text);
    QCOMPARE(TagnummerText(static_cast<TStufe>(stufe), tag, 2018), text);
}

// InsJahr keeps the day-of-year number, not month and day. 29 February 2020 is day 60, and day 60
// of 2021 is 1 March. 31 December 2019 is day 365, which in leap year 2020 is 30 December.
void tst_Fruchtfolge::insJahrBehaeltTagDesJahres()
{
    QCOMPARE(InsJahr(QDate(2020, 1, 1), 2021), QDate(2021, 1, 1));
    QCOMPARE(InsJahr(QDate(2020, 2, 29), 2021), QDate(2021, 3, 1));
    QCOMPARE(InsJahr(QDate(2019, 12, 31), 2020), QDate(2020, 12, 30));
    QCOMPARE(TagDesJahres("31.12.2020"), 366);
    // An impossible calendar date raises KonvertierFehler instead of rolling over into March.
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, TagDesJahres("31.02.2018"));
}

// Normalising changes only years, so the dates keep the day numbers of the calendar texts;
// 08.04.2018 is still day 98.
void tst_Fruchtfolge::angleichenBeispiel()
{
    TDatumTexte texte = Texte(WeizenKalender);
    QStringList hinweise;
    TermineAngleichen(texte, [&](const QString &h) { hinweise << h; });
    QCOMPARE(Liste(texte), WeizenAngeglichen);
    QVERIFY(hinweise.isEmpty());
    QList<int> tage;
    for (const QString &t : texte)
        tage << TagDesJahres(t);
    QCOMPARE(tage, (QList<int>{275, 280, 318, 98, 109, 216, 248}));
}

void tst_Fruchtfolge::angleichenOhneFolgetermin()
{
    // Right after a crop was picked the following crop's date is still empty:
    // the normalisation stops before changing anything.
    QStringList kalender = WeizenKalender;
    kalender[stBBnachErnte].clear();
    TDatumTexte texte = Texte(kalender);
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, TermineAngleichen(texte, [](const QString &) {}));
    // Comparing with the cleared list, not with the calendar, proves that the other six texts were
    // not rewritten either.
    QCOMPARE(Liste(texte), kalender);
}

// Each row pairs an input, the expected output and the exact notices. An after-harvest date more
// than a year after harvest is kept and raises NachErnteHinweis. One before harvest, or earlier in
// the year than harvest, moves one year later without a notice (28.12.2017 to 28.12.2018,
// 01.03.2018 to 01.03.2019). Tillage more than a year before harvest is kept with
// VorAussaatHinweis. Equal neighbouring dates count as in order.
void tst_Fruchtfolge::angleichenHinweise_data()
{
    QTest::addColumn<QStringList>("eingabe");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::addColumn<QStringList>("hinweise");
    QTest::newRow("after harvest more than a year later")
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "05.09.2020"}
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "05.09.2020"}
        << QStringList{QString::fromUtf8(NachErnteHinweis)};
    QTest::newRow("after harvest before harvest moves behind it")
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "28.12.2017"}
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "28.12.2018"}
        << QStringList{};
    QTest::newRow("after harvest earlier in the year goes to the next year")
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "01.03.2018"}
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "01.03.2019"}
        << QStringList{};
    QTest::newRow("tillage more than a year before harvest")
        << QStringList{"02.10.2015", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "05.09.2018"}
        << QStringList{"02.10.2015", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "05.09.2018"}
        << QStringList{QString::fromUtf8(VorAussaatHinweis)};
    QTest::newRow("equal dates stay") << QStringList{"07.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                                                     "04.08.2018", "04.08.2018", "04.08.2018"}
                                      << QStringList{"07.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                                                     "04.08.2018", "04.08.2018", "04.08.2018"}
                                      << QStringList{};
}

void tst_Fruchtfolge::angleichenHinweise()
{
    QFETCH(QStringList, eingabe);
    QFETCH(QStringList, ergebnis);
    QFETCH(QStringList, hinweise);
    TDatumTexte texte = Texte(eingabe);
    QStringList gesehen;
    // The callback appends each notice, so the comparison checks the count and order of notices,
    // not just their presence.
    TermineAngleichen(texte, [&](const QString &h) { gesehen << h; });
    QCOMPARE(Liste(texte), ergebnis);
    QCOMPARE(gesehen, hinweise);
}

// Unlike angleichenOhneFolgetermin, the failure here comes after one date was already moved, and
// that write is not undone. The after-harvest date is handled before the 75 % date is read.
void tst_Fruchtfolge::angleichenFehlerBehaeltErledigtes()
{
    QStringList eingabe{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                        "31.02.2018", "04.08.2018", "28.12.2017"};
    TDatumTexte texte = Texte(eingabe);
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, TermineAngleichen(texte, [](const QString &) {}));
    eingabe[stBBnachErnte] = "28.12.2018"; // moved before the unreadable 75 % date stopped it
    QCOMPARE(Liste(texte), eingabe);
}

void tst_Fruchtfolge::datumsfolge_data()
{
    QTest::addColumn<QStringList>("texte");
    QTest::addColumn<QString>("vorher"); // "-": no previous block
    QTest::addColumn<bool>("fehler");
    QTest::newRow("in order") << WeizenAngeglichen << "-" << false;
    QTest::newRow("50 % after 75 %") << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "20.04.2018",
                                                    "19.04.2018", "04.08.2018", "05.09.2018"}
                                     << "-" << true;
    QTest::newRow("harvest after following tillage")
        << QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                       "19.04.2018", "04.08.2018", "01.08.2018"}
        << "-" << true;
    QTest::newRow("same as previous block's end") << WeizenAngeglichen << "02.10.2017" << false;
    QTest::newRow("differs from previous block's end") << WeizenAngeglichen << "03.10.2017" << true;
}

void tst_Fruchtfolge::datumsfolge()
{
    QFETCH(QStringList, texte);
    QFETCH(QString, vorher);
    QFETCH(bool, fehler);
    // The dash maps to a null pointer, which is what DatumsfolgeFehlerhaft receives when there is
    // no previous block.
    QCOMPARE(DatumsfolgeFehlerhaft(Texte(texte), vorher == "-" ? nullptr : &vorher), fehler);
}

// The rows offer a season choice for sowing days 3 to 213, and none for 2, 214 or later. With the
// choice the preset is day 305. Autumn (gbb 0) then gives 305 as first tillage and 304 after
// harvest, and spring (gbb 1) gives sowing minus 5 for both (91 gives 86). Without the choice,
// first tillage and preset are sowing minus 5, floored at 1 for day 2. Tillage after harvest is
// then sowing minus 5 unfloored (−3), capped at 365 (400 gives 365). Day 213 offers the choice yet
// takes 208 after harvest.
void tst_Fruchtfolge::bodenbearbeitungsTage_data()
{
    QTest::addColumn<int>("saat");
    QTest::addColumn<int>("gbb");
    QTest::addColumn<int>("erste");     // first crop's tillage before sowing
    QTest::addColumn<bool>("wahl");     // season choice shown
    QTest::addColumn<int>("vorgabe");   // dialog preset
    QTest::addColumn<int>("nachErnte"); // tillage after harvest on confirmation
    QTest::newRow("sown 91, autumn") << 91 << 0 << 305 << true << 305 << 304;
    QTest::newRow("sown 91, spring") << 91 << 1 << 86 << true << 305 << 86;
    QTest::newRow("Winterraps 253") << 253 << 0 << 248 << false << 248 << 248;
    QTest::newRow("Winterweizen 280") << 280 << 1 << 275 << false << 275 << 275;
    QTest::newRow("sown on day 2") << 2 << 1 << 1 << false << 1 << -3;
    QTest::newRow("213 offers the choice, takes the late rule") << 213 << 0 << 305 << true << 305 << 208;
    QTest::newRow("212 autumn") << 212 << 0 << 305 << true << 305 << 304;
    QTest::newRow("214") << 214 << 0 << 209 << false << 209 << 209;
    QTest::newRow("3 autumn") << 3 << 0 << 305 << true << 305 << 304;
    QTest::newRow("late day capped at 365") << 400 << 1 << 395 << false << 395 << 365;
}

void tst_Fruchtfolge::bodenbearbeitungsTage()
{
    QFETCH(int, saat);
    QFETCH(int, gbb);
    QFETCH(int, erste);
    QFETCH(bool, wahl);
    QFETCH(int, vorgabe);
    QFETCH(int, nachErnte);
    // Each out flag starts as the opposite of the expected value, so the comparison after the call
    // proves the function wrote it.
    bool sichtbar = !wahl;
    QCOMPARE(BodenbearbErsteFrucht(saat, gbb, sichtbar), erste);
    QCOMPARE(sichtbar, wahl);
    bool herbst = !wahl;
    QCOMPARE(FolgefruchtVorgabe(saat, herbst), vorgabe);
    QCOMPARE(herbst, wahl);
    QCOMPARE(BodenbearbNachErnte(saat, gbb), nachErnte);
}

// Shares are percentages of the yearly R reached at a day number. They rise through the year and
// restart after day 365, so day 98 gives only 5.683.
void tst_Fruchtfolge::rAnteileUndPerioden()
{
    const int tage[] = {275, 280, 318, 98, 109, 216, 248};
    const double anteile[] = {93.656, 94.126, 97.362, 5.683, 6.343, 64.161, 84.143};
    for (int i = 0; i < StufenAnzahl; ++i)
        QVERIFY2(qAbs(RFaktorAnteil(m_r, tage[i], DerezZurazu) - anteile[i]) < 0.0006,
                 qPrintable(QString::number(i)));

    // A period is (later share − earlier share) / 100, adding 100 when the later share is smaller.
    // For example, (94.126 − 93.656) / 100 = 0.0047, and over the year end (5.683 + 100 − 97.362)
    // / 100 = 0.08321. The later day is the first argument of RFaktorDifferenz.
    const double perioden[] = {0.0047, 0.03236, 0.08321, 0.0066, 0.57818, 0.19982};
    for (int k = 0; k < PeriodenAnzahl; ++k) {
        const float d = RFaktorDifferenz(RFaktorAnteil(m_r, tage[k + 1], DerezZurazu),
                                         RFaktorAnteil(m_r, tage[k], DerezZurazu));
        QVERIFY2(qAbs(d - perioden[k]) < 0.00001, qPrintable(QString::number(d, 'g', 9)));
    }
    // Over the year end, and a whole year when begin and end are equal.
    QCOMPARE(RFaktorDifferenz(5.5f, 97.5f), 0.08f);
    // Equal begin and end count as a whole year, not as zero.
    QCOMPARE(RFaktorDifferenz(40.0f, 40.0f), 1.0f);

    // Folding into the 365 rows.
    QCOMPARE(RFaktorAnteil(m_r, 365, DerezZurazu), m_r(365, 5));
    QCOMPARE(RFaktorAnteil(m_r, 366, DerezZurazu), m_r(1, 5));
    QCOMPARE(RFaktorAnteil(m_r, 474, 0), m_r(109, 1));
    QCOMPARE(RFaktorAnteil(m_r, -3, 2), m_r(362, 3));
}

// The expected share is the sum over the six periods of period length times relative soil loss.
// For wendend: 0.0047·0.32 + 0.03236·0.46 + 0.08321·0.38 + 0.0066·0.03 + 0.57818·0.01 +
// 0.19982·0.02 = 0.05799.
void tst_Fruchtfolge::fruchtAnteilJeVerfahren_data()
{
    QTest::addColumn<int>("verfahren");
    QTest::addColumn<QList<double>>("rba");
    QTest::addColumn<double>("anteil");
    QTest::newRow("wendend") << 0 << QList<double>{0.32, 0.46, 0.38, 0.03, 0.01, 0.02} << 0.05799;
    QTest::newRow("nichtwendend geringe BB")
        << 1 << QList<double>{0.12, 0.12, 0.09, 0.045, 0.015, 0.03} << 0.02690;
    QTest::newRow("nichtwendend hohe BB")
        << 2 << QList<double>{0.08, 0.08, 0.06, 0.03, 0.01, 0.02} << 0.01793;
}

void tst_Fruchtfolge::fruchtAnteilJeVerfahren()
{
    QFETCH(int, verfahren);
    QFETCH(QList<double>, rba);
    QFETCH(double, anteil);
    const int tage[] = {275, 280, 318, 98, 109, 216, 248};
    const RFA_Daten &weizen = m_fa[1];
    double summe = 0;
    // Period k runs from tage[k − 1] to tage[k]. RelativerBodenabtrag counts periods from 1, and
    // index 7, beyond the six listed values, gives 0.
    for (int k = 1; k <= PeriodenAnzahl; ++k) {
        const float r = RelativerBodenabtrag(weizen, k, verfahren);
        QCOMPARE(r, static_cast<float>(rba[k - 1]));
        summe += double(RFaktorDifferenz(RFaktorAnteil(m_r, tage[k], DerezZurazu),
                                         RFaktorAnteil(m_r, tage[k - 1], DerezZurazu))) *
                 r;
    }
    QVERIFY2(qAbs(summe - anteil) < 0.00001, qPrintable(QString::number(summe, 'g', 9)));
    QCOMPARE(RelativerBodenabtrag(weizen, 7, verfahren), 0.0f);
}

// BuchstabenSprung moves the list to a record whose name begins with the letter, ignoring case
// ('w' and 'ö' match capitals). When no name matches, it returns false and leaves the current
// record unchanged.
void tst_Fruchtfolge::buchstabenSprung()
{
    TClientDataSet liste;
    VorfruchtTabelleEinrichten(liste);
    QVERIFY(BuchstabenSprung(liste, QChar('w')));
    QCOMPARE(liste.FieldByName("FL_LEG_NUTZUNG")->AsString().trimmed(), QString("Wintergerste, Winterhafer"));
    const int vorher = liste.RecNo();
    QVERIFY(!BuchstabenSprung(liste, QChar(0xE4))); // 'ä': no name begins with 'Ä'
    QVERIFY(!BuchstabenSprung(liste, QChar('1')));
    QCOMPARE(liste.RecNo(), vorher);
    QVERIFY(BuchstabenSprung(liste, QChar(0xF6))); // 'ö' finds "Öllein"
    QCOMPARE(liste.FieldByName("FAnr")->AsInteger(), 16);
}

KRUMEX_TEST_MAIN(tst_Fruchtfolge)
#include "tst_Fruchtfolge.moc"
