/*
 * Checks the factor functions directly, without a window or QApplication. It covers R from
 * precipitation with its validity notice, Ks, mean and detailed K, critical slope length and
 * contour P, tolerable loss by Bodenzahl, and the C table's column and term rules. Most results
 * are compared as text with two decimals and a decimal comma, with the format set once in
 * initTestCase, so rounding is part of each expected value.
 */
#include "app/Faktoren.h"
#include "platform/Format.h"

#include <QtTest>

class tst_Faktoren : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FormatDeutsch(); }
    void rFaktor_data();
    void rFaktor();
    void ks_data();
    void ks();
    void kMittel_data();
    void kMittel();
    void kDetailliert_data();
    void kDetailliert();
    void pFaktor_data();
    void pFaktor();
    void tolerierbar_data();
    void tolerierbar();
    void cFaktorSpalte();
};

void tst_Faktoren::rFaktor_data()
{
    QTest::addColumn<int>("land");
    QTest::addColumn<bool>("jahr");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("r");
    QTest::addColumn<bool>("hinweis");
    // For land 13 the annual rows lie on 0.1 * n + 9.28 (500 gives 59,28, 1300 gives 139,28).
    // Outside 500..1300 the value is still computed but comes with a notice. For summer, 250 and
    // 500 pass without a notice and 501 does not.
    QTest::newRow("annual 500: lower bound") << 13 << true << 500 << "59,28" << false;
    QTest::newRow("annual 499") << 13 << true << 499 << "59,18" << true;
    QTest::newRow("annual 1300: upper bound") << 13 << true << 1300 << "139,28" << false;
    QTest::newRow("annual 1301") << 13 << true << 1301 << "139,38" << true;
    QTest::newRow("summer 250") << 13 << false << 250 << "47,07" << false;
    QTest::newRow("summer 500") << 13 << false << 500 << "139,57" << false;
    QTest::newRow("summer 501") << 13 << false << 501 << "139,94" << true;
    QTest::newRow("other state: no notice") << 1 << true << 100 << "6,60" << false;
    QTest::newRow("Baden-Wuerttemberg: summer only") << 0 << true << 400 << "34,25" << false;
}

void tst_Faktoren::rFaktor()
{
    QFETCH(int, land);
    QFETCH(bool, jahr);
    QFETCH(int, n);
    QFETCH(QString, r);
    QFETCH(bool, hinweis);
    QCOMPARE(FloatToStrFixed(RFaktorAusNiederschlag(land, jahr, n), 2), r);
    // Only whether the notice is empty is compared, not its wording.
    QCOMPARE(QString::fromUtf8(RGueltigkeitsHinweis(land, jahr, n)).isEmpty(), !hinweis);
}

void tst_Faktoren::ks_data()
{
    QTest::addColumn<int>("g");
    QTest::addColumn<QString>("ks");
    QTest::newRow("g 10") << 10 << "0,76";
    // The row names give the unrounded values: 0.252 shows as 0,25 and 0.067 as 0,07.
    QTest::newRow("g 50: 0.252") << 50 << "0,25";
    QTest::newRow("g 100: 0.067") << 100 << "0,07";
}

void tst_Faktoren::ks()
{
    QFETCH(int, g);
    QFETCH(QString, ks);
    QCOMPARE(FloatToStrFixed(KsAusGrobbodenanteil(g), 2), ks);
}

void tst_Faktoren::kMittel_data()
{
    QTest::addColumn<int>("stufe");
    QTest::addColumn<double>("k");
    // The L/V row (0.4 up to level 4, 0.35 from 5) tells the two apart.
    QTest::newRow("level 4 takes the value up to 4") << 4 << 0.4;
    QTest::newRow("level 5 takes the value from 5") << 5 << 0.35;
    QTest::newRow("level 7") << 7 << 0.35;
    QTest::newRow("no level (0) counts as low") << 0 << 0.4;
}

void tst_Faktoren::kMittel()
{
    QFETCH(int, stufe);
    QFETCH(double, k);
    QCOMPARE(double(KMittelNachStufe(stufe, 0.4L, 0.35L)), k);
}

void tst_Faktoren::kDetailliert_data()
{
    QTest::addColumn<double>("kb");
    QTest::addColumn<double>("kh");
    QTest::addColumn<double>("ka");
    QTest::addColumn<double>("kd");
    QTest::addColumn<double>("ks");
    QTest::addColumn<QString>("k");
    // The rows fit K = (Kb * Kh + Ka + Kd) * Ks. For example, 0.71 * 0.9 - 0.04 - 0.07 = 0.529
    // shows as 0,53, and (0.74 * 1.15 + 0.08 + 0.1) * 0.85 = 0.876 shows as 0,88.
    QTest::newRow("first rows: 0.13 * 1.15 = 0.1495") << 0.13 << 1.15 << 0.0 << 0.0 << 1.0 << "0,15";
    QTest::newRow("Ka and Kd are addends, not factors") << 0.71 << 0.9 << -0.04 << -0.07 << 1.0 << "0,53";
    QTest::newRow("Ks multiplies the sum") << 0.74 << 1.15 << 0.08 << 0.1 << 0.85 << "0,88";
}

void tst_Faktoren::kDetailliert()
{
    QFETCH(double, kb);
    QFETCH(double, kh);
    QFETCH(double, ka);
    QFETCH(double, kd);
    QFETCH(double, ks);
    QFETCH(QString, k);
    QCOMPARE(FloatToStrFixed(KFaktorAusTeilfaktoren(kb, kh, ka, kd, ks), 2), k);
}

void tst_Faktoren::pFaktor_data()
{
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("lKrit");
    QTest::addColumn<QString>("p");
    // The critical length is rounded up, so 88.748 becomes 89. The contour P depends on the slope
    // alone.
    QTest::newRow("5 %: 88.748 to 89") << 5 << 89 << "0,49";
    QTest::newRow("10 %") << 10 << 46 << "0,60";
    QTest::newRow("20 %") << 20 << 13 << "0,84";
    QTest::newRow("26 %") << 26 << 6 << "0,99";
    QTest::newRow("27 %: capped at 1") << 27 << 5 << "1,00";
}

void tst_Faktoren::pFaktor()
{
    QFETCH(int, s);
    QFETCH(int, lKrit);
    QFETCH(QString, p);
    QCOMPARE(KritischeHanglaenge(s), lKrit);
    QCOMPARE(FloatToStrFixed(PFaktorQuerZumHang(s), 2), p);
}

void tst_Faktoren::tolerierbar_data()
{
    QTest::addColumn<int>("bodenzahl");
    QTest::addColumn<int>("t");
    // 100 and 432 both give 7, so the function applies no upper limit of its own.
    const int werte[][2] = {{0, 0}, {4, 0}, {12, 2}, {20, 2}, {28, 4}, {36, 4}, {44, 6}, {52, 6}, {56, 7}, {100, 7}, {432, 7}};
    for (const auto &w : werte)
        QTest::newRow(qPrintable(QString("Bodenzahl %1").arg(w[0]))) << w[0] << w[1];
}

void tst_Faktoren::tolerierbar()
{
    QFETCH(int, bodenzahl);
    QFETCH(int, t);
    QCOMPARE(TolerierbarerAbtrag(bodenzahl), t);
}

void tst_Faktoren::cFaktorSpalte()
{
    // Term by rows, tillage kind by columns; anything outside 0..2 names no column.
    QCOMPARE(QString(CFaktorSpalte(0, 0)), QString("HerbstWendend"));
    QCOMPARE(QString(CFaktorSpalte(1, 2)), QString("FjHoheBB"));
    QCOMPARE(QString(CFaktorSpalte(2, 1)), QString("ZFGeringeBB"));
    // Each index is tried just below and just above 0..2 while the other stays valid.
    for (auto [termin, art] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}})
        QVERIFY(CFaktorSpalte(termin, art) == nullptr);
    // Only rotation 1 is held at autumn.
    QCOMPARE(CFaktorTermin(1, 2), 0);
    QCOMPARE(CFaktorTermin(2, 2), 2);
}

QTEST_APPLESS_MAIN(tst_Faktoren)
#include "tst_Faktoren.moc"
