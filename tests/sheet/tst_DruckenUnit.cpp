/*
 * Tests the sheet printing module through its free functions and globals: the defaults restored at
 * start, the step from millimetre margins to printer pixels, the reading of printer measures from
 * the program-wide printer or from a fixed A4 set at 600 dpi, the minimum margins taken from the
 * unprintable strips, the factor of each scale step, and macro replacement in header and footer
 * texts. init and cleanup reset the print settings, so every test starts from the same globals.
 * cleanup also restores German formats, because makrosMitJetzt changes the short date format.
 * DruckerMasseUebernehmen has to run before DruckPixelBerechnen so that the pixel values rest on
 * the measures just given.
 */
#include "platform/Format.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "support/TestMain.h"

#include <QPrinter>

class tst_DruckenUnit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startMitStandardwerten();
    void randPixelBei600Dpi();
    void a4OhneDrucker();
    void unlesbarerDruckerAendertNichts();
    void mindestRaender();
    void groessenFaktor_data();
    void groessenFaktor();
    void makros_data();
    void makros();
    void makrosMitJetzt();
};

namespace {

// A fixed moment, so the date and time macros give known text: 04.03.2026 and 09:05:07 in German
// format.
const QDateTime festeZeit(QDate(2026, 3, 4), QTime(9, 5, 7));

// A4 at 600 dpi: 210 x 297 mm times 600 / 25.4 px per mm gives 4960.6 x 7015.7, rounded to 4961 x
// 7016. The printable area of 4760 x 6814 starts at 100, 102, which leaves 101 px on the right and
// 100 px at the bottom.
DruckerMasse a4Bei600()
{
    DruckerMasse m;
    m.logPixelsX = 600;
    m.logPixelsY = 600;
    m.physicalWidth = 4961;
    m.physicalHeight = 7016;
    m.horzRes = 4760;
    m.vertRes = 6814;
    m.physicalOffsetX = 100;
    m.physicalOffsetY = 102;
    return m;
}

} // namespace

void tst_DruckenUnit::init()
{
    DruckEinstellungenZuruecksetzen();
}

void tst_DruckenUnit::cleanup()
{
    FormatDeutsch();
    DruckEinstellungenZuruecksetzen();
}

void tst_DruckenUnit::startMitStandardwerten()
{
    // Non-default values go in first, so the test shows that DruckenUnitStarten overwrites them.
    RandLinks = 3;
    MitUeberschriften = 1;
    DruckenUnitStarten();
    QCOMPARE(RandLinks, 20);
    QCOMPARE(RandRechts, 20);
    QCOMPARE(RandOben, 25);
    QCOMPARE(RandUnten, 25);
    QCOMPARE(KopfAbstand, 13);
    QCOMPARE(FussAbstand, 13);
    QCOMPARE(Ausrichtung, 0);
    QCOMPARE(GroessenStufe, 2);
    // MitUeberschriften was set to 1 above, so this 0 comes from the start routine.
    QCOMPARE(GetMitUeberschriften(), 0);
    QCOMPARE(GetMitWiederholungszeile(), 1);
    // The program-wide printer is read at start: a content area exists.
    QVERIFY(GetInhaltBreite() > 0);
    QVERIFY(GetInhaltHoehe() > GetInhaltBreite());
}

void tst_DruckenUnit::randPixelBei600Dpi()
{
    // 96 is the screen's pixels per inch, the base of the printer factor.
    DruckerMasseUebernehmen(a4Bei600(), 96);
    DruckPixelBerechnen();
    // 20 mm = 472.44 px, 25 mm = 590.55 px, 13 mm = 307.09 px
    QCOMPARE(RandLinksPixel, 472);
    QCOMPARE(RandRechtsPixel, 472);
    QCOMPARE(RandObenPixel, 591);
    QCOMPARE(RandUntenPixel, 591);
    QCOMPARE(KopfAbstandPixel, 307);
    QCOMPARE(FussAbstandPixel, 307);
    // The content width takes off the left and right margins (472 + 472 = 944); the height takes
    // off top and bottom (591 + 591 = 1182) but not the header and footer gaps.
    QCOMPARE(InhaltBreite, 4961 - 944);
    QCOMPARE(InhaltHoehe, 7016 - 1182);
    // Integer half of 4961.
    QCOMPARE(HalbeBlattBreite, 2480);
    // 600 printer dpi / 96 screen dpi = 6.25 printer pixels per screen pixel.
    QCOMPARE(GetDruckerFaktorX(), 6.25);
    QCOMPARE(GetDruckerFaktorY(), 6.25);
}

void tst_DruckenUnit::a4OhneDrucker()
{
    // The test machine has no printer: the PDF printer gives A4.
    QPrinter &drucker = Printer();
    // The resolution is put back after reading, so later tests find the program-wide printer
    // unchanged.
    const int vorher = drucker.resolution();
    drucker.setResolution(600);
    DruckerMasseHolen();
    drucker.setResolution(vorher);
    DruckPixelBerechnen();
    QCOMPARE(LogPixelsX, 600);
    QCOMPARE(BildschirmPixelProZoll, 96);
    // A4 as Qt defines it: 595 x 842 points.
    QCOMPARE(PhysicalWidth, qRound(595 * 600 / 72.0));
    QCOMPARE(PhysicalHeight, qRound(842 * 600 / 72.0));
    // The printable width plus its left offset may not pass the paper edge.
    QVERIFY(HorzRes > 0 && HorzRes + PhysicalOffsetX <= PhysicalWidth);
    QCOMPARE(InhaltBreite, PhysicalWidth - 944);
    QCOMPARE(InhaltHoehe, PhysicalHeight - 1182);
}

void tst_DruckenUnit::unlesbarerDruckerAendertNichts()
{
    DruckerMasseUebernehmen(a4Bei600(), 96);
    DruckerMasse kaputt;
    kaputt.physicalWidth = 123;
    // A set holding only a width of 123, with the other fields at their defaults, is not taken:
    // the earlier width and factor stay.
    DruckerMasseUebernehmen(kaputt, 96);
    QCOMPARE(PhysicalWidth, 4961);
    QCOMPARE(DruckerFaktorX, 6.25);
    // A screen resolution of 0 keeps the earlier 96 instead of dividing by zero.
    DruckerMasseUebernehmen(a4Bei600(), 0);
    QCOMPARE(BildschirmPixelProZoll, 96);
}

void tst_DruckenUnit::mindestRaender()
{
    DruckerMasseUebernehmen(a4Bei600(), 96);
    // Minimum margins in mm are strip pixels divided by 600 / 25.4 px per mm: left 100 px is about
    // 4.23 mm, and the right strip 4961 - 4860 = 101 px is about 4.28 mm.
    QCOMPARE(MinRandLinks, 100 / (600 / 25.4));
    QCOMPARE(MinRandRechts, (4961 - (4760 + 100)) / (600 / 25.4));
    QCOMPARE(MinRandOben, 102 / (600 / 25.4));
    QCOMPARE(MinRandUnten, (7016 - (6814 + 102)) / (600 / 25.4));
}

void tst_DruckenUnit::groessenFaktor_data()
{
    QTest::addColumn<int>("stufe");
    QTest::addColumn<double>("faktor");
    QTest::newRow("150 %") << 0 << 1.5;
    QTest::newRow("125 %") << 1 << 1.25;
    QTest::newRow("original") << 2 << 1.0;
    QTest::newRow("75 %") << 3 << 0.75;
    QTest::newRow("50 %") << 4 << 0.5;
    // Steps outside 0..4 fall back to the original size.
    QTest::newRow("step above the range") << 5 << 1.0;
    QTest::newRow("negative step") << -1 << 1.0;
}

void tst_DruckenUnit::groessenFaktor()
{
    QFETCH(int, stufe);
    QFETCH(double, faktor);
    GroessenStufe = stufe;
    QCOMPARE(GroessenFaktor(), faktor);
}

void tst_DruckenUnit::makros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");
    // &D is the date, &T the time, &P the page and &N the page count, here page 2 of 6.
    QTest::newRow("all four") << "&D : &T Seiten &P von &N " << "04.03.2026 : 09:05:07 Seiten 2 von 6 ";
    // As these rows show, a second &D is only replaced when a &T stands between the two dates.
    QTest::newRow("second date kept without time") << "&D und &D" << "04.03.2026 und &D";
    QTest::newRow("time between two dates") << "&D &T &D" << "04.03.2026 09:05:07 04.03.2026";
    QTest::newRow("time before the only date") << "&T &D" << "09:05:07 04.03.2026";
    // A doubled ampersand loses one ampersand, and the macro after it is still replaced.
    QTest::newRow("doubled ampersands keep one") << "Seite &&P von &&N" << "Seite &2 von &6";
    QTest::newRow("only the first page macro") << "&P/&P" << "2/&P";
    QTest::newRow("lower case is no macro") << "&d &t &p &n" << "&d &t &p &n";
    QTest::newRow("no macros") << "Bodenabtrag" << "Bodenabtrag";
    QTest::newRow("empty") << "" << "";
}

void tst_DruckenUnit::makros()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    QCOMPARE(KopfFussTextErsetzen(text, 2, 6, festeZeit), ergebnis);
}

void tst_DruckenUnit::makrosMitJetzt()
{
    // Changes the global short date format; cleanup puts the German one back.
    FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    const QString heute = QDate::currentDate().toString("yyyy-MM-dd");
    // Without a time argument the current date is used, which is why the expected text is built
    // from today.
    QCOMPARE(KopfFussTextErsetzen("&D|&P", 11, 12), heute + "|11");
}

KRUMEX_TEST_MAIN(tst_DruckenUnit)
#include "tst_DruckenUnit.moc"
