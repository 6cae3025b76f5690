/*
 * Drives the C, P and result pages of the main window through their controls and checks the values
 * and modes the window shows afterwards. Each test opens a fresh window in init and closes it in
 * cleanup, so ModeCF, ModePF, ModeTAF and typed text never carry over between tests or data rows.
 * Each test first picks the page and sub-page with zeige. It then types, chooses and presses by
 * object name through the Fenstertest helpers and reads results back from the window's fields.
 * streifenSetzen fills the factor strip (R, K, LS, C, P) directly, and several tests check that
 * the mean loss shown beside it follows every factor.
 */
#include "Fenstertest.h"
#include "app/ReferenzTabellen.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "platform/DataSetGrid.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The C page (rotation table, C set by hand), the P page and the result page,
// driven through their controls.
class tst_CPSeiten : public Fenstertest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cBestimmen_data();
    void cBestimmen();
    void fruchtfolge1NurHerbst();
    void cSetzenUndLetzterDruckEntscheidet();
    void pBerechnen_data();
    void pBerechnen();
    void pOhneSteigung();
    void pSetzen();
    void bereichstests_data();
    void bereichstests();
    void tolerierbarerAbtrag_data();
    void tolerierbarerAbtrag();
    void bodenzahlAusBodenklasse();
    void abtragBerechnen();
    void ergebnisseiteLegende();
    void weiterFokus_data();
    void weiterFokus();
    void alleKomponentenSichtbar_data();
    void alleKomponentenSichtbar();

private:
    // Shows page and sub-page as the user would have chosen them.
    void zeige(int seite, QTabWidget *unterseiten = nullptr, int unterseite = 0);
    void fruchtfolgeKlicken(int nr);
    void streifenSetzen(const QStringList &faktoren);
};

void tst_CPSeiten::init()
{
    fensterOeffnen();
}

void tst_CPSeiten::cleanup()
{
    fensterSchliessen();
}

void tst_CPSeiten::zeige(int seite, QTabWidget *unterseiten, int unterseite)
{
    m_fenster->pgcMain->setCurrentIndex(seite);
    if (unterseiten != nullptr)
        unterseiten->setCurrentIndex(unterseite);
}

void tst_CPSeiten::fruchtfolgeKlicken(int nr)
{
    // Grid rows are 0-based, so rotation nr sits in row nr - 1. The check that the dataset's
    // current record has Nr equal to nr holds only while the grid lists rotations in ascending Nr
    // order starting at 1.
    zeileKlicken("dbgrdCFFruchtFolgen", nr - 1);
    QCOMPARE(m_fenster->Tabellen->dsyC_Fak->FieldByName("Nr")->AsInteger(), nr);
}

void tst_CPSeiten::streifenSetzen(const QStringList &faktoren)
{
    // The order is R, K, LS, C, P. faktoren must hold at least five entries, because the index
    // runs from 0 to 4 without a size check.
    TFloatEdit *felder[] = {m_fenster->edtR_Faktor, m_fenster->edtK_Faktor, m_fenster->edtLS_Faktor,
                            m_fenster->edtC_Faktor, m_fenster->edtP_Faktor};
    for (int i = 0; i < 5; ++i)
        felder[i]->setText(faktoren[i]);
}

void tst_CPSeiten::cBestimmen_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("termin");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("c");
    // nr is the rotation number, termin the index in hrdgrpCFHerbstFruehjahr, art the index in
    // hrdgrpCFWendend, and c the expected text with a decimal comma.
    QTest::newRow("maize-wheat-barley, autumn, turning") << 2 << 0 << 0 << "0,15";
    QTest::newRow("maize-wheat-barley, spring, high cover") << 2 << 1 << 2 << "0,03";
    QTest::newRow("maize, catch crop, turning") << 9 << 2 << 0 << "0,22";
    // Rows where the three terms and three kinds differ, so a swapped column shows.
    QTest::newRow("maize, spring, turning") << 9 << 1 << 0 << "0,30";
    QTest::newRow("maize, autumn, little cover") << 9 << 0 << 1 << "0,06";
    QTest::newRow("potato rotation, spring, little cover") << 5 << 1 << 1 << "0,08";
    QTest::newRow("potato rotation, catch crop, high cover") << 5 << 2 << 2 << "0,06";
    QTest::newRow("potato rotation, spring, high cover") << 5 << 1 << 2 << "0,05";
    QTest::newRow("rapeseed rotation, autumn, little cover") << 1 << 0 << 1 << "0,03";
}

void tst_CPSeiten::cBestimmen()
{
    QFETCH(int, nr);
    QFETCH(int, termin);
    QFETCH(int, art);
    QFETCH(QString, c);
    // Sub-page 0 of page 4 is the one where C is picked from the rotation table.
    zeige(4, m_fenster->pgcC_FAK, 0);
    // C starts at 0,00, so the strip's A is 0 until the press. P of 1,00 leaves A = R * K * LS *
    // C.
    streifenSetzen({"52,28", "0,30", "1,23", "0,00", "1,00"});
    fruchtfolgeKlicken(nr);
    waehle("hrdgrpCFHerbstFruehjahr", termin);
    waehle("hrdgrpCFWendend", art);
    // Choosing rotation, term and kind alone leaves the mode unset. Only the press moves it to
    // tmAusgewaehlt.
    QCOMPARE(m_fenster->ModeCF, tmNichtGesetzt);
    druecke("HTBitBtn1");
    QCOMPARE(m_fenster->edtC_Faktor->text(), c);
    QCOMPARE(m_fenster->ModeCF, tmAusgewaehlt);
    // The strip recomputes A with the new C.
    const long double a = 52.28L * 0.30L * 1.23L * m_fenster->edtC_Faktor->AsFloat();
    QCOMPARE(m_fenster->edtMittlererAbtrag->text(), FloatToStrFixed(a, 1));
}

void tst_CPSeiten::fruchtfolge1NurHerbst()
{
    zeige(4, m_fenster->pgcC_FAK, 0);
    auto *termin = komponente<THRadioGroup>("hrdgrpCFHerbstFruehjahr");
    QVERIFY(termin != nullptr);
    QCOMPARE(termin->ItemIndex(), 0);

    // Rotation 1 first, then a term: the term goes back to autumn.
    fruchtfolgeKlicken(1);
    // The click lands 6 px from the button's left edge at half its height, so it goes through the
    // button as a user click would rather than setting ItemIndex by code. The group still snaps
    // back to 0 for rotation 1.
    QTest::mouseClick(termin->Button(1), Qt::LeftButton, {}, QPoint(6, termin->Button(1)->height() / 2));
    QCOMPARE(termin->ItemIndex(), 0);
    QTest::mouseClick(termin->Button(2), Qt::LeftButton, {}, QPoint(6, termin->Button(2)->height() / 2));
    QCOMPARE(termin->ItemIndex(), 0);

    // A term first, then rotation 1 (by the arrow key): the same.
    fruchtfolgeKlicken(2);
    waehle("hrdgrpCFHerbstFruehjahr", 1);
    auto *grid = komponente<TDBGrid>("dbgrdCFFruchtFolgen");
    // The grid needs focus for the key events to reach it.
    grid->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(m_fenster->Tabellen->dsyC_Fak->FieldByName("Nr")->AsInteger(), 1);
    QCOMPARE(termin->ItemIndex(), 0);

    // Other rotations keep every term.
    QTest::keyClick(grid, Qt::Key_Down);
    waehle("hrdgrpCFHerbstFruehjahr", 2);
    fruchtfolgeKlicken(8);
    QCOMPARE(termin->ItemIndex(), 2);
    druecke("HTBitBtn1");
    QCOMPARE(m_fenster->edtC_Faktor->text(), QString("0,05"));
}

void tst_CPSeiten::cSetzenUndLetzterDruckEntscheidet()
{
    // Sub-page 2 of page 4 is where C is set by hand.
    zeige(4, m_fenster->pgcC_FAK, 2);
    tippe("edtCFaktor", "0,12");
    druecke("htbtbtnCF_Setzen");
    QCOMPARE(m_fenster->edtC_Faktor->text(), QString("0,12"));
    QCOMPARE(m_fenster->ModeCF, tmGesetzt);

    zeige(4, m_fenster->pgcC_FAK, 0);
    druecke("HTBitBtn1"); // rotation 1, autumn, turning
    // The pick replaces the hand-set 0,12. Whichever press came last decides both the text and the
    // mode.
    QCOMPARE(m_fenster->edtC_Faktor->text(), QString("0,08"));
    QCOMPARE(m_fenster->ModeCF, tmAusgewaehlt);

    // A value set by hand is not tested.
    zeige(4, m_fenster->pgcC_FAK, 2);
    tippe("edtCFaktor", "-1,5");
    druecke("htbtbtnCF_Setzen");
    // The negative value is shown with two decimals and no range check.
    QCOMPARE(m_fenster->edtC_Faktor->text(), QString("-1,50"));
    QCOMPARE(m_fenster->ModeCF, tmGesetzt);
}

void tst_CPSeiten::pBerechnen_data()
{
    QTest::addColumn<int>("steigung");
    QTest::addColumn<int>("richtung");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<QString>("hlKrit");
    QTest::addColumn<QString>("p");
    // Across the slope (richtung 1) with a length below the critical one, P is the contour value.
    // Length 0 counts as below. At the critical length, or down the slope (richtung 0), P is 1,00.
    // At 27 % the contour value itself is capped at 1.
    QTest::newRow("5 %, contour, 80 m") << 5 << 1 << 80 << "89" << "0,49";
    QTest::newRow("5 %, contour, at the critical length") << 5 << 1 << 89 << "89" << "1,00";
    QTest::newRow("5 %, down the slope") << 5 << 0 << 80 << "89" << "1,00";
    QTest::newRow("10 %") << 10 << 1 << 0 << "46" << "0,60";
    QTest::newRow("20 %") << 20 << 1 << 12 << "13" << "0,84";
    QTest::newRow("26 %, 5 m") << 26 << 1 << 5 << "6" << "0,99";
    QTest::newRow("27 %: capped at 1") << 27 << 1 << 0 << "5" << "1,00";
}

void tst_CPSeiten::pBerechnen()
{
    QFETCH(int, steigung);
    QFETCH(int, richtung);
    QFETCH(int, laenge);
    QFETCH(QString, hlKrit);
    QFETCH(QString, p);
    // Sub-page 0 of page 5 is where P is computed.
    zeige(5, m_fenster->pgcP_FAK, 0);
    waehle("hrdgrpBearbRichtung", richtung);
    tippe("edtP_Faktor_Steigung", QString::number(steigung));
    tippe("edtP_Faktor_HangLaenge", QString::number(laenge));
    QCOMPARE(m_fenster->ModePF, tmNichtGesetzt);
    druecke("htbtbtnPF_Berechnen");
    // The critical length is shown even in the rows where P ends up as 1,00.
    QCOMPARE(komponente<TIntEdit>("edtP_Faktor_HlKrit")->text(), hlKrit);
    QCOMPARE(m_fenster->edtP_Faktor->text(), p);
    QCOMPARE(m_fenster->ModePF, tmBerechnet);
}

void tst_CPSeiten::pOhneSteigung()
{
    zeige(5, m_fenster->pgcP_FAK, 0);
    // A = 19.29132 * 0.08 = 1.543, shown as "1,5".
    streifenSetzen({"52,28", "0,30", "1,23", "0,08", "1,00"});
    QCOMPARE(m_fenster->edtMittlererAbtrag->text(), QString("1,5"));
    tippe("edtP_Faktor_Steigung", "5");
    druecke("htbtbtnPF_Berechnen");
    QCOMPARE(m_fenster->edtP_Faktor->text(), QString("1,00"));
    QCOMPARE(komponente<TIntEdit>("edtP_Faktor_HlKrit")->text(), QString("89"));

    // A slope of 0 gives P 0,00, and with it A 0,0, in both directions. The critical length keeps
    // the 89 from the slope-5 press.
    for (int richtung : {1, 0}) {
        waehle("hrdgrpBearbRichtung", richtung);
        tippe("edtP_Faktor_Steigung", "0");
        // Forcing tmGesetzt before the press shows that the press itself sets tmBerechnet rather
        // than leaving an earlier mode in place.
        m_fenster->ModePF = tmGesetzt;
        druecke("htbtbtnPF_Berechnen");
        QCOMPARE(m_fenster->edtP_Faktor->text(), QString("0,00"));
        QCOMPARE(m_fenster->edtMittlererAbtrag->text(), QString("0,0"));
        QCOMPARE(komponente<TIntEdit>("edtP_Faktor_HlKrit")->text(), QString("89")); // untouched
        QCOMPARE(m_fenster->ModePF, tmBerechnet);
    }
}

void tst_CPSeiten::pSetzen()
{
    // Sub-page 1 of page 5 is where P is set by hand.
    zeige(5, m_fenster->pgcP_FAK, 1);
    // A fresh window starts with P at 1,00.
    QCOMPARE(m_fenster->edtP_Faktor->text(), QString("1,00"));
    tippe("edtPFaktor", "0,75");
    druecke("htbtbtnPF_Setzen");
    QCOMPARE(m_fenster->edtP_Faktor->text(), QString("0,75"));
    QCOMPARE(m_fenster->ModePF, tmGesetzt);
}

void tst_CPSeiten::bereichstests_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<bool>("warnung");
    // Slope input is clamped to 0..5000 without a box, and slope length has no limit. Bodenzahl is
    // clamped to 0..100 with a box titled "Warnung"; 100 itself passes without one.
    QTest::newRow("slope above 5000: corrected") << 5 << "edtP_Faktor_Steigung" << "6000" << "5000" << false;
    QTest::newRow("slope below 0: corrected") << 5 << "edtP_Faktor_Steigung" << "-3" << "0" << false;
    QTest::newRow("slope length: no limit") << 5 << "edtP_Faktor_HangLaenge" << "4800" << "4800" << false;
    QTest::newRow("soil value above 100: warned and corrected") << 6 << "edtBodenzahl" << "150" << "100" << true;
    QTest::newRow("soil value below 0: warned and corrected") << 6 << "edtBodenzahl" << "-1" << "0" << true;
    QTest::newRow("soil value 100") << 6 << "edtBodenzahl" << "100" << "100" << false;
}

void tst_CPSeiten::bereichstests()
{
    QFETCH(int, seite);
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, danach);
    QFETCH(bool, warnung);
    zeige(seite, m_fenster->pgcP_FAK, 0);
    // The answer to the warning box is queued before typing, because the box appears while tippe
    // edits the field.
    if (warnung)
        m_skript->klicke("OK");
    // Comparing the count of boxes seen before and after isolates those caused by this input. For
    // example, 150 yields exactly one box and the text "100".
    const int vorher = int(m_skript->gesehen().size());
    tippe(feld, eingabe);
    QCOMPARE(komponente<TIntEdit>(feld)->text(), danach);
    QCOMPARE(int(m_skript->gesehen().size()) - vorher, warnung ? 1 : 0);
    if (warnung)
        QCOMPARE(m_skript->gesehen().last().titel, QString("Warnung"));
}

void tst_CPSeiten::tolerierbarerAbtrag_data()
{
    QTest::addColumn<int>("bodenzahl");
    QTest::addColumn<QString>("t");
    // Pairs of Bodenzahl and tolerable loss in whole numbers, sampled at each output level. They
    // match the pure-function table in tst_Faktoren up to 90.
    const int werte[][2] = {{0, 0}, {4, 0}, {12, 2}, {20, 2}, {28, 4}, {36, 4}, {44, 6}, {52, 6}, {56, 7}, {90, 7}};
    for (const auto &w : werte)
        QTest::newRow(qPrintable(QString("Bodenzahl %1").arg(w[0]))) << w[0] << QString::number(w[1]);
}

void tst_CPSeiten::tolerierbarerAbtrag()
{
    QFETCH(int, bodenzahl);
    QFETCH(QString, t);
    zeige(6);
    tippe("edtBodenzahl", QString::number(bodenzahl));
    // The tolerable loss is read only after the press. abtragBerechnen shows that typing alone
    // does not refresh it.
    druecke("htbtbtnTA_Bestimmen");
    QCOMPARE(komponente<TIntEdit>("edtTolerbAbtrag")->text(), t);
}

void tst_CPSeiten::bodenzahlAusBodenklasse()
{
    // The soil-class choice on the K page writes the field by code, past its maximum of 100;
    // arriving at the result page and computing neither warns nor corrects it.
    zeige(2);
    m_fenster->edtBodenzahl->setAsInteger(432);
    zeige(5, m_fenster->pgcP_FAK, 0);
    // This Weiter button on P sub-page 0 moves the main tabs to page 6.
    druecke("btnPF_Berech_Weiter");
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 6);
    // The focus leaving the P page does not wander into the soil-value field.
    QVERIFY(QApplication::focusWidget() != static_cast<QWidget *>(m_fenster->edtBodenzahl));
    druecke("htbtbtnTA_Bestimmen");
    // 432 yields 7, the same as the top band, as TolerierbarerAbtrag(432) does in tst_Faktoren.
    QCOMPARE(komponente<TIntEdit>("edtTolerbAbtrag")->text(), QString("7"));
    // The out-of-range value stays in the field after the press.
    QCOMPARE(m_fenster->edtBodenzahl->text(), QString("432"));
}

void tst_CPSeiten::abtragBerechnen()
{
    zeige(6);
    // With C 0,08 the strip's A is 1,5, as in pOhneSteigung. Bodenzahl 20 falls in the band that
    // yields 2.
    streifenSetzen({"52,28", "0,30", "1,23", "0,08", "1,00"});
    tippe("edtBodenzahl", "20");
    // ModeTAF stays unset until the press.
    QCOMPARE(m_fenster->ModeTAF, tmNichtGesetzt);
    druecke("htbtbtnTA_Bestimmen");
    QCOMPARE(m_fenster->edtMittlAbtr->text(), QString("1,5"));
    QCOMPARE(m_fenster->edtMittlererAbtrag->text(), QString("1,5"));
    QCOMPARE(komponente<TIntEdit>("edtTolerbAbtrag")->text(), QString("2"));
    QCOMPARE(m_fenster->ModeTAF, tmBerechnet);

    // Until the next press the page keeps its values; the strip follows every factor.
    m_fenster->edtC_Faktor->setText("0,16");
    tippe("edtBodenzahl", "60");
    // The strip recomputes at once with C 0,16: 19.29132 * 0.16 = 3.087, shown as "3,1".
    QCOMPARE(m_fenster->edtMittlererAbtrag->text(), QString("3,1"));
    QCOMPARE(m_fenster->edtMittlAbtr->text(), QString("1,5"));
    QCOMPARE(komponente<TIntEdit>("edtTolerbAbtrag")->text(), QString("2"));
    // The press copies the strip's A into edtMittlAbtr and maps Bodenzahl 60 to 7.
    druecke("htbtbtnTA_Bestimmen");
    QCOMPARE(m_fenster->edtMittlAbtr->text(), QString("3,1"));
    QCOMPARE(komponente<TIntEdit>("edtTolerbAbtrag")->text(), QString("7"));
}

void tst_CPSeiten::ergebnisseiteLegende()
{
    zeige(6);
    QStringList texte;
    // findChildren searches at any depth, so labels inside the result page's panels count too.
    for (auto *label : m_fenster->ts4->findChildren<QLabel *>())
        texte << label->text();
    // The strings are UTF-8 literals, converted with fromUtf8 so that umlauts compare correctly.
    for (const char *text : {"Bodenabtrag in t/(ha * a)", "Erosionsgefährdung", "< 0,2", "keine bis sehr geringe",
                             "0,2 bis < 1,0", "sehr geringe", "1,0 bis < 2,0", "geringe", "2,0 bis < 3,0",
                             "mittlere", "3,0 bis < 6,0", "hohe", ">= 6,0", "sehr hohe", "Bodenzahl",
                             "maximal tolerierbarer Abtrag", "mittlerer Bodenabtrag", " t/(ha * a)"})
        QVERIFY2(texte.contains(QString::fromUtf8(text)), text);
    // The empty page control lies behind the page's panel.
    QCOMPARE(m_fenster->pgcTA_FAK->count(), 0);
    auto *panel = komponente<QFrame>("pnlErgebnis");
    QVERIFY(panel != nullptr && panel->isVisible());
    QVERIFY(panel->isAncestorOf(m_fenster->btnTA_Best_Weiter));
    // childAt returns the topmost widget at the panel's centre. Getting the panel or one of its
    // children proves the panel lies above the empty page control.
    QWidget *oben = m_fenster->ts4->childAt(panel->geometry().center());
    QVERIFY(oben == panel || panel->isAncestorOf(oben));
    QVERIFY(m_fenster->edtTolerbAbtrag->RO());
    QVERIFY(m_fenster->edtMittlAbtr->RO());
    // A precision of 1 matches one-decimal texts such as "1,5".
    QCOMPARE(m_fenster->edtMittlAbtr->Genauigkeit(), 1);
}

void tst_CPSeiten::weiterFokus_data()
{
    QTest::addColumn<int>("vonSeite");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<int>("unterseite"); // sub-page of the target page
    QTest::addColumn<QString>("fokus");
    // Each row names the page the button is on, the sub-page preselected on the target page, and
    // the widget that should hold focus after the jump.
    QTest::newRow("LS to the rotation grid") << 3 << "btnLS_Ber_Weiter" << 0 << "dbgrdCFFruchtFolgen";
    QTest::newRow("LS to C set by hand") << 3 << "btnLS_Ber_Weiter" << 2 << "edtCFaktor";
    QTest::newRow("C picked to the direction") << 4 << "BitBtn1" << 0 << "hrdgrpBearbRichtung";
    QTest::newRow("C set to P set by hand") << 4 << "btnCF_Setz_Weiter" << 1 << "edtPFaktor";
}

void tst_CPSeiten::weiterFokus()
{
    QFETCH(int, vonSeite);
    QFETCH(QString, knopf);
    QFETCH(int, unterseite);
    QFETCH(QString, fokus);
    // The target page is the next one: C sub-pages when leaving the LS page (3), P sub-pages when
    // leaving the C page (4). The sub-page is chosen before the button is pressed.
    QTabWidget *ziel = vonSeite == 3 ? m_fenster->pgcC_FAK : m_fenster->pgcP_FAK;
    ziel->setCurrentIndex(unterseite);
    QTabWidget *von = vonSeite == 3 ? m_fenster->pgcLS_FAK : m_fenster->pgcC_FAK;
    // btnCF_Setz_Weiter sits on C sub-page 2. The other buttons are shown on sub-page 0 of their
    // page.
    zeige(vonSeite, von, knopf == "btnCF_Setz_Weiter" ? 2 : 0);
    druecke(knopf);
    QCOMPARE(m_fenster->pgcMain->currentIndex(), vonSeite + 1);
    auto *erwartet = komponente<QWidget>(fokus);
    QVERIFY(erwartet != nullptr);
    QWidget *hat = QApplication::focusWidget();
    // Focus on a child of the expected widget also passes, for example a button inside a radio
    // group. On failure the message names the focused widget, or "none".
    QVERIFY2(hat == erwartet || erwartet->isAncestorOf(hat), qPrintable(hat ? hat->objectName() : "none"));
}

void tst_CPSeiten::alleKomponentenSichtbar_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<int>("unterseite");
    QTest::addColumn<QStringList>("namen");
    QTest::newRow("C picked") << 4 << 0
                              << QStringList{"dbgrdCFFruchtFolgen", "hrdgrpCFWendend", "hrdgrpCFHerbstFruehjahr",
                                             "HTBitBtn1", "BitBtn1"};
    QTest::newRow("C set") << 4 << 2 << QStringList{"edtCFaktor", "htbtbtnCF_Setzen", "btnCF_Setz_Weiter"};
    QTest::newRow("P computed") << 5 << 0
                                << QStringList{"hrdgrpBearbRichtung", "edtP_Faktor_Steigung", "edtP_Faktor_HangLaenge",
                                               "edtP_Faktor_HlKrit", "htbtbtnPF_Berechnen", "btnPF_Berech_Weiter"};
    QTest::newRow("P set") << 5 << 1 << QStringList{"edtPFaktor", "htbtbtnPF_Setzen", "btnPF_Setz_Weiter"};
    // The -1 is never used: page 6 has no sub-page tabs here, and zeige ignores the index when
    // given nullptr.
    QTest::newRow("result") << 6 << -1
                            << QStringList{"edtBodenzahl", "edtTolerbAbtrag", "edtMittlAbtr", "htbtbtnTA_Bestimmen",
                                           "btnTA_Best_Weiter", "pnlLegende"};
}

void tst_CPSeiten::alleKomponentenSichtbar()
{
    // At the window's start size every control of the page lies inside the page.
    QFETCH(int, seite);
    QFETCH(int, unterseite);
    QFETCH(QStringList, namen);
    QWidget *seitenWidget = m_fenster->pgcMain->widget(seite);
    // Only pages 4 and 5 get sub-page tabs in this test.
    QTabWidget *unter = seite == 4 ? m_fenster->pgcC_FAK : seite == 5 ? m_fenster->pgcP_FAK : nullptr;
    zeige(seite, unter, unterseite);
    // Controls on a sub-page are checked against the current sub-page's widget. Controls elsewhere
    // are checked against the main page.
    QWidget *flaeche = unter != nullptr ? unter->currentWidget() : seitenWidget;
    for (const QString &name : namen) {
        auto *k = komponente<QWidget>(name);
        QVERIFY(k != nullptr);
        QVERIFY2(k->isVisible(), qPrintable(name));
        // The control's rectangle is given in the area's coordinates. contains requires the whole
        // rectangle inside, so a control clipped at any edge fails.
        const QRect lage(k->mapTo(flaeche, QPoint(0, 0)), k->size());
        QVERIFY2(flaeche->rect().contains(lage), qPrintable(name));
    }
}

KRUMEX_TEST_MAIN(tst_CPSeiten)
#include "tst_CPSeiten.moc"
