/*
 * Checks the slope factors with fixed numbers and no window. It covers the exponent m, L, S and
 * their product LS from slope percent and length, and the form-dependent lump-sum LS. It also
 * covers the segment weights and LSDetailliertBerechnen, which fills a HangDetailliert and returns
 * whether it computed.
 */
#include "app/Hangfaktoren.h"
#include "platform/Format.h"

#include <QtTest>

class tst_Hangfaktoren : public QObject
{
    Q_OBJECT

private slots:
    void lsPauschal_data();
    void lsPauschal();
    void exponentAbVierGrad();
    void hangform_data();
    void hangform();
    void gewichteSummierenZuEins();
    void detailliert_data();
    void detailliert();
    void detailliertMitLaengeNull();
};

// LS equals L times S in every row (1.9628 · 0.5347 = 1.0495). At 0 % m is 0, so L is 1 whatever
// the length, while S stays 0.04909 and keeps LS above zero. A length of 0 makes L and LS 0.
void tst_Hangfaktoren::lsPauschal_data()
{
    QTest::addColumn<int>("neigungProzent");
    QTest::addColumn<int>("laengeM");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("ls");
    QTest::newRow("5 % over 100 m, m below 0.5") << 5 << 100 << 0.4419 << 1.9628 << 0.5347 << 1.0495;
    QTest::newRow("10 % over 100 m, m = 0.5") << 10 << 100 << 0.5 << 2.1448 << 1.1414 << 2.4481;
    QTest::newRow("flat: L is 1, S is not 0") << 0 << 100 << 0.0 << 1.0 << 0.04909 << 0.04909;
    QTest::newRow("length 0: L is 0") << 5 << 0 << 0.4419 << 0.0 << 0.5347 << 0.0;
}

void tst_Hangfaktoren::lsPauschal()
{
    QFETCH(int, neigungProzent);
    QFETCH(int, laengeM);
    QFETCH(double, m);
    QFETCH(double, l);
    QFETCH(double, s);
    QFETCH(double, ls);
    QVERIFY(qAbs(double(ExponentMBerechnen(neigungProzent)) - m) < 5e-5);
    QVERIFY(qAbs(double(LFaktorBerechnen(laengeM, neigungProzent)) - l) < 5e-5);
    QVERIFY(qAbs(double(SFaktorBerechnen(neigungProzent)) - s) < 5e-5);
    QVERIFY(qAbs(double(LSFaktorBerechnen(laengeM, neigungProzent)) - ls) < 1e-4);
}

// Below 7 %, m rises with the angle: 6 % is about 3.43° and gives 0.4695. From 7 % up to 100 % it
// is exactly 0.5.
void tst_Hangfaktoren::exponentAbVierGrad()
{
    QVERIFY(qAbs(double(NeigungInGrad(6)) - 3.43) < 0.005);
    QVERIFY(qAbs(double(ExponentMBerechnen(6)) - 0.4695) < 5e-5);
    QCOMPARE(double(ExponentMBerechnen(7)), 0.5);
    QCOMPARE(double(ExponentMBerechnen(100)), 0.5);
}

// Convex scales the straight LS by 1.2 (1.0495 gives 1,26) and concave by 0.8 (0,84). Flat gives 0
// at any slope. Texts have a decimal comma and two places.
void tst_Hangfaktoren::hangform_data()
{
    QTest::addColumn<int>("neigungProzent");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("ls");
    QTest::newRow("convex: 1.2 LS") << 5 << int(hfKonvex) << "1,26";
    QTest::newRow("straight: LS") << 5 << int(hfGestreckt) << "1,05";
    QTest::newRow("concave: 0.8 LS") << 5 << int(hfKonkav) << "0,84";
    QTest::newRow("flat: 0 whatever the slope") << 10 << int(hfEben) << "0,00";
    QTest::newRow("straight at 0 %: S keeps LS above 0") << 0 << int(hfGestreckt) << "0,05";
}

void tst_Hangfaktoren::hangform()
{
    QFETCH(int, neigungProzent);
    QFETCH(int, form);
    QFETCH(QString, ls);
    QCOMPARE(FloatToStrFixed(LSPauschalBerechnen(100, neigungProzent, static_cast<THangform>(form)), 2), ls);
}

// The expected weights equal (j^1.5 − (j − 1)^1.5) / 3^1.5, e.g. 1 / 5.196 = 0.19245, so they
// telescope to exactly 1. The sum is kept in long double for the 1e-15 check.
void tst_Hangfaktoren::gewichteSummierenZuEins()
{
    const double erwartet[] = {0.19245, 0.35188, 0.45567};
    long double summe = 0;
    for (int j = 1; j <= 3; ++j) {
        QVERIFY(qAbs(double(TeilstueckGewicht(j, 3, 0.5L)) - erwartet[j - 1]) < 5e-6);
        summe += TeilstueckGewicht(j, 3, 0.5L);
    }
    QVERIFY(qAbs(double(summe) - 1.0) < 1e-15);
}

// gesamt is the sum of the lengths, and mittel is the length-weighted mean slope rounded half to
// even. (50·2 + 150·3 + 100·9) / 300 = 4.83 gives 5, while 4.5 gives 4 and 5.5 gives 6. An empty
// ls skips the LS check.
void tst_Hangfaktoren::detailliert_data()
{
    QTest::addColumn<QList<int>>("laengen");
    QTest::addColumn<QList<int>>("neigungen");
    QTest::addColumn<int>("gesamt");
    QTest::addColumn<int>("mittel");
    QTest::addColumn<QString>("ls");
    QTest::newRow("3 segments rising") << QList<int>{100, 100, 100} << QList<int>{4, 8, 12} << 300 << 8 << "3,80";
    QTest::newRow("5 segments: all five rows count") << QList<int>{100, 100, 100, 100, 100}
                                                     << QList<int>{2, 4, 6, 8, 10} << 500 << 6 << "3,50";
    QTest::newRow("mean 4.83 rounds to 5") << QList<int>{50, 150, 100} << QList<int>{2, 3, 9} << 300 << 5 << "2,08";
    QTest::newRow("mean 4.5 rounds to even 4") << QList<int>{100, 100} << QList<int>{4, 5} << 200 << 4 << "";
    QTest::newRow("mean 5.5 rounds to even 6") << QList<int>{100, 100} << QList<int>{5, 6} << 200 << 6 << "";
}

void tst_Hangfaktoren::detailliert()
{
    QFETCH(QList<int>, laengen);
    QFETCH(QList<int>, neigungen);
    QFETCH(int, gesamt);
    QFETCH(int, mittel);
    QFETCH(QString, ls);
    HangDetailliert ergebnis;
    QVERIFY(LSDetailliertBerechnen(laengen.constData(), neigungen.constData(), int(laengen.size()), ergebnis));
    QCOMPARE(ergebnis.gesamtLaengeM, gesamt);
    QCOMPARE(ergebnis.mittlereNeigungProzent, mittel);
    if (!ls.isEmpty())
        QCOMPARE(FloatToStrFixed(ergebnis.ls, 2), ls); // two decimals as a field shows them
}

// A zero length makes the call return false. The total is still written (300), while ls and the
// mean keep the preset 7 and 9, which is why they are set before the call.
void tst_Hangfaktoren::detailliertMitLaengeNull()
{
    const int laengen[] = {100, 0, 100, 50, 50};
    const int neigungen[] = {4, 8, 12, 3, 3};
    HangDetailliert ergebnis;
    ergebnis.ls = 7;
    ergebnis.mittlereNeigungProzent = 9;
    QVERIFY(!LSDetailliertBerechnen(laengen, neigungen, 5, ergebnis));
    QCOMPARE(ergebnis.gesamtLaengeM, 300);
    QCOMPARE(double(ergebnis.ls), 7.0);
    QCOMPARE(ergebnis.mittlereNeigungProzent, 9);
}

QTEST_APPLESS_MAIN(tst_Hangfaktoren)
#include "tst_Hangfaktoren.moc"
