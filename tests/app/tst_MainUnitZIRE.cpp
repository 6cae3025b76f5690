/*
 * Tests the main window's start state and its result strip. init opens a fresh window per test
 * through HauptfensterOeffnen, which also hands back a ModalSkript recording every modal window.
 * That list is copied at once, so m_splash holds only what appeared during start-up. The strip is
 * the six TFloatEdit fields in Panel5. The slots check how Weiter buttons and tab clicks switch
 * pages and colour one strip field green, and how the mean loss follows the five factors. They
 * also check that the disabled strip stays readable yet unclickable, and that the windows open
 * centred.
 */
#include "app/GrussUnit.h"
#include "app/MainUnitZIRE.h"
#include "Hauptfenster.h"
#include "controls/FloatEdit.h"
#include "controls/HComboBox.h"
#include "controls/StringEdit.h"
#include "support/TestMain.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

class tst_MainUnitZIRE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startZustand();
    void splashZeigtBildUndOk();
    void titelZusatzEinmal();
    void weiterHebtStreifenHervor_data();
    void weiterHebtStreifenHervor();
    void reiterklickWieWeiter();
    void abtragAusStreifen_data();
    void abtragAusStreifen();
    void bundeslandGesperrt();
    void streifenLesbarTrotzGesperrtemPanel();
    void fensterMittigAufDemBildschirm();

private:
    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
    // Modal windows seen while the window opened, copied in init before a test step can add more.
    QList<ModalSkript::Fenster> m_splash;
};

void tst_MainUnitZIRE::init()
{
    HauptfensterOeffnen(m_fenster, m_skript);
    m_splash = m_skript->gesehen();
}

void tst_MainUnitZIRE::cleanup()
{
    HauptfensterSchliessen(m_fenster, m_skript);
}

// At start every strip field is white, P reads 1,00 and the rest 0,00. Their Tag properties number
// them 1 to 6 in strip order. No mode is set yet, and the first of nine pages is shown.
void tst_MainUnitZIRE::startZustand()
{
    QCOMPARE(m_splash.size(), 1);
    QCOMPARE(m_splash[0].objectName, QString("GrussForm"));
    const QStringList streifen{"edtR_Faktor", "edtK_Faktor", "edtLS_Faktor", "edtC_Faktor", "edtP_Faktor",
                               "edtMittlererAbtrag"};
    const QStringList texte{"0,00", "0,00", "0,00", "0,00", "1,00", "0,00"};
    for (int i = 0; i < streifen.size(); ++i) {
        auto *feld = m_fenster->findChild<TFloatEdit *>(streifen[i]);
        QVERIFY2(feld != nullptr, qPrintable(streifen[i]));
        QCOMPARE(feld->text(), texte[i]);
        QCOMPARE(FeldFarbe(feld), QColor(255, 255, 255));
        QCOMPARE(feld->property("Tag").toInt(), i + 1);
    }
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 0);
    QCOMPARE(m_fenster->pgcMain->count(), 9);
    for (tModus modus : {m_fenster->ModeRF, m_fenster->ModeKF, m_fenster->ModeLSF, m_fenster->ModeCF,
                         m_fenster->ModePF, m_fenster->ModeTAF})
        QCOMPARE(modus, tmNichtGesetzt);
    // Focus reaches edtBetrieb only once the event loop has run, hence the waiting compare.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_fenster->edtBetrieb));
    QCOMPARE(m_fenster->edtDatum->text(), DateToStr(QDate::currentDate()));
    QCOMPARE(m_fenster->height(), 600);
    QVERIFY(!m_fenster->Panel5->isEnabled());
}

// The picture is shown scaled from the 512 × 384 resource to 452 × 339, the same ratio up to
// rounding.
void tst_MainUnitZIRE::splashZeigtBildUndOk()
{
    TGrussForm gruss;
    QCOMPARE(gruss.windowTitle(), QString("DOZA-Krumex"));
    QVERIFY(gruss.Image1->pixmap().width() > 0);
    QCOMPARE(gruss.Image1->pixmap().width(), 452);
    QCOMPARE(gruss.Image1->pixmap().height(), 339);
    QImageReader leser(":/app/gruss.jpg");
    QCOMPARE(leser.format(), QByteArray("jpeg"));
    QCOMPARE(leser.size(), QSize(512, 384));
}

// The suffix must appear exactly once and at the very end, also after the window is shown a second
// time.
void tst_MainUnitZIRE::titelZusatzEinmal()
{
    const QString titel = m_fenster->windowTitle();
    QVERIFY(titel.startsWith("DOZA-Krumex  "));
    QVERIFY(titel.contains("; Version 1.0 Stand Juli 2018"));
    QCOMPARE(titel.count(" Variante ohne Datenbankzugriff"), 1);
    QVERIFY(titel.endsWith(" Variante ohne Datenbankzugriff"));
    m_fenster->hide();
    m_fenster->show(); // a second show runs no start-up again
    QCOMPARE(m_fenster->windowTitle().count(" Variante ohne Datenbankzugriff"), 1);
}

// Each Weiter button switches to the given main page and turns exactly the named strip field
// green. The step to page 7 names none, so all six stay white.
void tst_MainUnitZIRE::weiterHebtStreifenHervor_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("gruen");
    QTest::newRow("master data to R") << "btnStammdatenWeiter" << 1 << "edtR_Faktor";
    QTest::newRow("R to K") << "btnRF_Best_Weiter" << 2 << "edtK_Faktor";
    QTest::newRow("R set to K") << "btnRF_Setz_Weiter" << 2 << "edtK_Faktor";
    QTest::newRow("K to LS") << "btnKF_Erm_Weiter" << 3 << "edtLS_Faktor";
    QTest::newRow("K computed to LS") << "btnKF_Ber_Weiter" << 3 << "edtLS_Faktor";
    QTest::newRow("K set to LS") << "btnKF_Setz_Weiter" << 3 << "edtLS_Faktor";
    QTest::newRow("LS to C") << "btnLS_Ber_Weiter" << 4 << "edtC_Faktor";
    QTest::newRow("LS set to C") << "btnLS_Setz_Weiter" << 4 << "edtC_Faktor";
    QTest::newRow("C picked to P") << "BitBtn1" << 5 << "edtP_Faktor";
    QTest::newRow("C computed to P") << "btnCF_Berech_Weiter" << 5 << "edtP_Faktor";
    QTest::newRow("C set to P") << "btnCF_Setz_Weiter" << 5 << "edtP_Faktor";
    QTest::newRow("P to result") << "btnPF_Berech_Weiter" << 6 << "edtMittlererAbtrag";
    QTest::newRow("P set to result") << "btnPF_Setz_Weiter" << 6 << "edtMittlererAbtrag";
    QTest::newRow("result to evaluation") << "btnTA_Best_Weiter" << 7 << "";
}

void tst_MainUnitZIRE::weiterHebtStreifenHervor()
{
    QFETCH(QString, knopf);
    QFETCH(int, seite);
    QFETCH(QString, gruen);
    auto *weiter = m_fenster->findChild<QPushButton *>(knopf);
    QVERIFY(weiter != nullptr);
    QCOMPARE(weiter->text(), QString("Weiter"));
    // Its glyph is the style's arrow (read once for all the buttons).
    const QSize glyph = weiter->iconSize();
    // The button's icon and the style's right arrow are rendered at the button's icon size and
    // compared as images, pixel for pixel.
    QCOMPARE(weiter->icon().pixmap(glyph).toImage(),
             m_fenster->style()->standardIcon(QStyle::SP_ArrowRight).pixmap(glyph).toImage());
    weiter->click();
    QCOMPARE(m_fenster->pgcMain->currentIndex(), seite);
    // Every strip field is checked, so a green left over from an earlier page would also fail.
    for (auto *feld : m_fenster->Panel5->findChildren<TFloatEdit *>()) {
        const QColor erwartet = feld->objectName() == gruen ? QColor(0, 255, 0) : QColor(255, 255, 255);
        QCOMPARE(FeldFarbe(feld), erwartet);
    }
}

void tst_MainUnitZIRE::reiterklickWieWeiter()
{
    QTabBar *reiter = m_fenster->pgcMain->tabBar();
    // Waiting for the start focus first means the focus check after the click sees the click's
    // effect, not pending start-up focus.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_fenster->edtBetrieb));
    // A tab click must act like the Weiter buttons: tab 3 greens the LS field, and the last tab,
    // index 8, clears every highlight.
    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(3).center());
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 3);
    // The focus goes to the page control, not into the first field of the new page.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(reiter));
    QCOMPARE(FeldFarbe(m_fenster->edtLS_Faktor), QColor(0, 255, 0));
    QCOMPARE(FeldFarbe(m_fenster->edtR_Faktor), QColor(255, 255, 255));
    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(8).center());
    for (auto *feld : m_fenster->Panel5->findChildren<TFloatEdit *>())
        QCOMPARE(FeldFarbe(feld), QColor(255, 255, 255));
}

// The mean loss is the product of the five factors, shown with one decimal. 52.28 · 0.30 · 1.23 ·
// 0.08 · 1.00 = 1.54 gives 1,5, and 60 · 0.4 · 2 · 0.1 · 0.5 = 2.4. Any zero factor gives 0,0.
void tst_MainUnitZIRE::abtragAusStreifen_data()
{
    QTest::addColumn<QStringList>("faktoren"); // R, K, LS, C, P as shown
    QTest::addColumn<QString>("abtrag");
    QTest::newRow("worked example") << QStringList{"52,28", "0,30", "1,23", "0,08", "1,00"} << "1,5";
    QTest::newRow("a factor of 0") << QStringList{"52,28", "0,00", "1,23", "0,08", "1,00"} << "0,0";
    QTest::newRow("P below 1") << QStringList{"60,00", "0,40", "2,00", "0,10", "0,50"} << "2,4";
}

void tst_MainUnitZIRE::abtragAusStreifen()
{
    QFETCH(QStringList, faktoren);
    QFETCH(QString, abtrag);
    TFloatEdit *felder[] = {m_fenster->edtR_Faktor, m_fenster->edtK_Faktor, m_fenster->edtLS_Faktor,
                            m_fenster->edtC_Faktor, m_fenster->edtP_Faktor};
    // Only setText is used and no button is pressed, so the loss must follow text changes of the
    // factor fields directly.
    for (int i = 0; i < 5; ++i)
        felder[i]->setText(faktoren[i]);
    QCOMPARE(m_fenster->edtMittlererAbtrag->text(), abtrag);
}

// The state list holds 16 entries, preselects index 13 and is locked. The hint panel and its link
// label go with that preset.
void tst_MainUnitZIRE::bundeslandGesperrt()
{
    QCOMPARE(m_fenster->cbbBundes_Land->count(), 16);
    QCOMPARE(m_fenster->cbbBundes_Land->currentIndex(), 13);
    QCOMPARE(m_fenster->cbbBundes_Land->currentText(), QString("ST (Derezor-Zurazu)"));
    QVERIFY(!m_fenster->cbbBundes_Land->isEnabled());
    QVERIFY(m_fenster->PanelHinweistext->isVisible());
    QCOMPARE(m_fenster->LinkLabel1->text().contains("Beratungsleitfaden Bodenerosion und Sturzfluten"), true);
}

namespace {

// The darkest pixel of the field's image: the colour its text is drawn in.
QColor dunkelsterPunkt(QWidget *feld)
{
    // The scan leaves out a 4-pixel margin on every side, so only the field's interior counts.
    // Starting from white, a field with nothing dark returns white.
    const QImage bild = feld->grab().toImage();
    QColor dunkel = Qt::white;
    for (int y = 4; y < bild.height() - 4; ++y)
        for (int x = 4; x < bild.width() - 4; ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (c.lightness() < dunkel.lightness())
                dunkel = c;
        }
    return dunkel;
}

} // namespace

void tst_MainUnitZIRE::streifenLesbarTrotzGesperrtemPanel()
{
    // The strip's panel is disabled (no click reaches its fields), yet its
    // factors are drawn black on white or on the green highlight, not greyed.
    QVERIFY(!m_fenster->Panel5->isEnabled());
    // The palette's disabled text colour; the drawn text must be dark and differ from it.
    const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    m_fenster->edtR_Faktor->setText("139,94");
    m_fenster->pgcMain->setCurrentIndex(1); // R highlighted green
    for (TFloatEdit *feld : {m_fenster->edtR_Faktor, m_fenster->edtK_Faktor}) {
        const QColor text = dunkelsterPunkt(feld);
        QVERIFY2(text.lightness() < 60, qPrintable(feld->objectName() + " " + text.name()));
        QVERIFY(text != grau);
    }
    const QImage bild = m_fenster->edtR_Faktor->grab().toImage();
    // A pixel 6 points in from the right edge at mid height must be the highlight green, so the
    // background is painted although the panel is disabled.
    QCOMPARE(bild.pixelColor(bild.width() - 6, bild.height() / 2), QColor(0, 255, 0));
    auto *beschriftung = m_fenster->Panel5->findChild<QLabel *>("lbledtR_Faktor");
    QVERIFY(beschriftung != nullptr);
    // The label's disabled and active text colours match, so the label is not greyed either.
    QCOMPARE(beschriftung->palette().color(QPalette::Disabled, QPalette::WindowText),
             beschriftung->palette().color(QPalette::Active, QPalette::WindowText));
    // Still no click reaches the strip.
    QTest::mouseClick(m_fenster->edtK_Faktor, Qt::LeftButton);
    // Page 1 is still current, so the click on the K field changed nothing.
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 1);
}

void tst_MainUnitZIRE::fensterMittigAufDemBildschirm()
{
    // A window larger than the screen keeps its top-left corner on it.
    const QRect flaeche = m_fenster->screen()->availableGeometry();
    const QRect rahmen = m_fenster->frameGeometry();
    if (rahmen.width() <= flaeche.width() && rahmen.height() <= flaeche.height())
        QVERIFY((rahmen.center() - flaeche.center()).manhattanLength() <= 4);
    else
        QVERIFY(flaeche.contains(rahmen.topLeft()));
    TGrussForm gruss;
    gruss.show();
    // Frame geometry is read only after the splash is exposed, once the window system has placed
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(&gruss));
    QVERIFY((gruss.frameGeometry().center() - flaeche.center()).manhattanLength() <= 4);
}

KRUMEX_TEST_MAIN(tst_MainUnitZIRE)
#include "tst_MainUnitZIRE.moc"
