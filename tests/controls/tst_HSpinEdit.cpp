/*
 * Qt Test suite for THSpinEdit. The control sits in a dialog between two TStringEdit fields. The
 * tests check that text is normalised on entering and leaving, that keys are filtered with counted
 * beeps, how the up/down buttons and arrow keys behave under each range mode, the range test on
 * leaving, the '?' calculator key and percent conversion, and the read-only look. init builds a
 * fresh visible dialog before every test and points the calculator hook at a function that returns
 * g_rechnerWert. cleanup deletes the dialog and calls EingabeHooksZuruecksetzen. Beeps are always
 * measured as the change in SignaltonAnzahl() across one action.
 */
#include "controls/HSpinEdit.h"
#include "controls/StringEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Beep.h"
#include "platform/Fehler.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Calculator result handed to the '?' key through RechnerAttrappe; init resets it to 0 and each
// rechner row sets it before typing '?'.
long double g_rechnerWert = 0;

// Returns g_rechnerWert, so the result of '?' is decided by the test row and no calculator window
// is involved.
long double RechnerAttrappe()
{
    return g_rechnerWert;
}

} // namespace

// A spin edit between two text fields (tab order vorher, spn, nachher).
class tst_HSpinEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nachDemErzeugen();
    void betretenUndVerlassenNormalisieren();
    void escBringtDenTextVomBetretenZurueck();
    void tastenfilter_data();
    void tastenfilter();
    void enterGehtWeiterOhneTon();
    void unsigned_();
    void knoepfe_data();
    void knoepfe();
    void pfeiltastenSchrittUndFokus_data();
    void pfeiltastenSchrittUndFokus();
    void bereichstestBeimVerlassen();
    void rechner_data();
    void rechner();
    void asProcent();
    void roFarbeUndTabStopp();

private:
    // Focuses the spin edit with Qt::TabFocusReason, as a Tab would, and fails the test at once if
    // the spin edit does not become the focus widget.
    void betrete() const;
    void tippe(const QString &text) const;

    QDialog *m_fenster = nullptr;
    TStringEdit *m_vorher = nullptr;
    THSpinEdit *m_spn = nullptr;
    TStringEdit *m_nachher = nullptr;
};

// The children are created in the order vorher, spn, nachher, which gives the tab chain that the
// focus and Return tests rely on.
void tst_HSpinEdit::init()
{
    m_fenster = new QDialog;
    auto *layout = new QVBoxLayout(m_fenster);
    m_vorher = new TStringEdit(m_fenster);
    m_vorher->setObjectName("vorher");
    m_spn = new THSpinEdit(m_fenster);
    m_spn->setObjectName("spn");
    m_nachher = new TStringEdit(m_fenster);
    m_nachher->setObjectName("nachher");
    layout->addWidget(m_vorher);
    layout->addWidget(m_spn);
    layout->addWidget(m_nachher);
    m_fenster->show();
    // setFocus only moves QApplication::focusWidget() once the window is active, so every focus
    // comparison below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_fenster));
    // Focus starts on vorher, so betrete() is a real focus change into spn and the entry handling
    // runs.
    m_vorher->setFocus(Qt::OtherFocusReason);
    g_rechnerWert = 0;
    RechnerWertHolen = RechnerAttrappe;
}

void tst_HSpinEdit::cleanup()
{
    // Deleting the dialog also deletes its three child edits; their pointers are overwritten by
    // the next init.
    delete m_fenster;
    m_fenster = nullptr;
    EingabeHooksZuruecksetzen();
}

void tst_HSpinEdit::betrete() const
{
    m_spn->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), m_spn);
}

void tst_HSpinEdit::tippe(const QString &text) const
{
    QTest::keyClicks(m_spn, text);
}

// Built outside any dialog to read the defaults: text "0", width 50, value 0, increment 1 and
// range mode Max_Free_Min_Free.
void tst_HSpinEdit::nachDemErzeugen()
{
    THSpinEdit neu;
    QCOMPARE(neu.Text(), QString("0"));
    QCOMPARE(neu.width(), 50);
    QCOMPARE(neu.AsInteger(), 0);
    QCOMPARE(neu.Increment(), 1);
    QCOMPARE(neu.IsGrossKleinTest(), Max_Free_Min_Free);
}

// An empty text becomes "0" both on entering and on leaving, and entering drops non-digits, so
// "12a3" reads "123".
void tst_HSpinEdit::betretenUndVerlassenNormalisieren()
{
    m_spn->setText("");
    betrete();
    QCOMPARE(m_spn->Text(), QString("0"));
    m_spn->setText("");
    m_nachher->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_spn->Text(), QString("0"));
    m_spn->setText("12a3");
    betrete();
    QCOMPARE(m_spn->Text(), QString("123"));
}

// Entering normalises "007" to "7" and counts that as a change. The first Esc restores the text
// from before entering, clears EingabeGeaendert and is consumed, so the dialog does not emit
// rejected.
void tst_HSpinEdit::escBringtDenTextVomBetretenZurueck()
{
    m_spn->setText("007");
    betrete();
    QCOMPARE(m_spn->Text(), QString("7"));
    QVERIFY(EingabeGeaendert);
    QSignalSpy abgelehnt(m_fenster, &QDialog::rejected);
    QTest::keyClick(m_spn, Qt::Key_Escape);
    QCOMPARE(m_spn->Text(), QString("007"));
    QCOMPARE(EingabeGeaendert, false);
    QCOMPARE(abgelehnt.count(), 0);
    // Without a change Esc passes on, here to the dialog.
    QTest::keyClick(m_spn, Qt::Key_Escape);
    QCOMPARE(abgelehnt.count(), 1);
}

// Each row places the caret at position caret in text, sends one key and expects text danach with
// toene beeps. For example, '-' at caret 1 in "12" is refused with one beep, while at caret 0 it
// gives "-12".
void tst_HSpinEdit::tastenfilter_data()
{
    QTest::addColumn<bool>("isUnsigned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<int>("toene");
    QTest::newRow("digit") << false << "12" << 2 << "3" << "123" << 0;
    QTest::newRow("minus at the start") << false << "12" << 0 << "-" << "-12" << 0;
    QTest::newRow("minus not at the start") << false << "12" << 1 << "-" << "12" << 1;
    QTest::newRow("second minus") << false << "-12" << 0 << "-" << "-12" << 1;
    QTest::newRow("minus when unsigned") << true << "12" << 0 << "-" << "12" << 1;
    QTest::newRow("plus") << false << "12" << 2 << "+" << "12" << 1;
    QTest::newRow("decimal separator") << false << "12" << 2 << "," << "12" << 1;
    QTest::newRow("letter beeps once") << false << "12" << 2 << "a" << "12" << 1;
    QTest::newRow("backspace") << false << "12" << 2 << "\b" << "1" << 0;
}

void tst_HSpinEdit::tastenfilter()
{
    QFETCH(bool, isUnsigned);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, tasten);
    QFETCH(QString, danach);
    QFETCH(int, toene);
    m_spn->setIsUnsigned(isUnsigned);
    m_spn->setText(text);
    betrete();
    // The caret is placed on the QLineEdit found among the spin edit's children.
    auto *edit = m_spn->findChild<QLineEdit *>();
    edit->setCursorPosition(caret);
    const int vorher = SignaltonAnzahl();
    // "\b" in the data stands for the Backspace key, which keyClicks would not send as a key.
    if (tasten == "\b")
        QTest::keyClick(m_spn, Qt::Key_Backspace);
    else
        tippe(tasten);
    QCOMPARE(m_spn->Text(), danach);
    QCOMPARE(SignaltonAnzahl() - vorher, toene);
}

void tst_HSpinEdit::enterGehtWeiterOhneTon()
{
    betrete();
    const int vorher = SignaltonAnzahl();
    auto *edit = m_spn->findChild<QLineEdit *>();
    // Moves the cursor to the end with no selection, so the shortcut below meets unselected text.
    edit->end(false);
    QTest::keyClick(m_spn, Qt::Key_V, Qt::ControlModifier); // the clipboard shortcuts are refused
    QCOMPARE(SignaltonAnzahl() - vorher, 1);
    QTest::keyClick(m_spn, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_nachher);
    QCOMPARE(SignaltonAnzahl() - vorher, 1);
    QCOMPARE(m_spn->Text(), QString("0"));
}

// Entering with IsUnsigned drops the minus ("-5" to "5"). While unsigned, a minimum of -3 is
// raised to 0; once signed again, -3 is kept.
void tst_HSpinEdit::unsigned_()
{
    m_spn->setIsUnsigned(true);
    m_spn->setText("-5");
    betrete();
    QCOMPARE(m_spn->Text(), QString("5"));
    m_spn->setMinwert(-3);
    QCOMPARE(m_spn->Minwert(), 0);
    m_spn->setIsUnsigned(false);
    m_spn->setMinwert(-3);
    QCOMPARE(m_spn->Minwert(), -3);
}

void tst_HSpinEdit::knoepfe_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<bool>("ro");
    QTest::addColumn<bool>("hoch");
    QTest::addColumn<int>("wert");
    QTest::addColumn<int>("danach");
    QTest::addColumn<int>("toene");
    // MaxWert 10, Minwert 2 throughout.
    QTest::newRow("up at the maximum, Korr") << int(Max_Korr_Min_Free) << false << true << 10 << 10 << 1;
    QTest::newRow("up above the maximum, Grenz") << int(Max_Grenz_Min_Free) << false << true << 12 << 12 << 1;
    QTest::newRow("up at the maximum, Free") << int(Max_Free_Min_Korr) << false << true << 10 << 11 << 0;
    QTest::newRow("up below the maximum, Korr") << int(Max_Korr_Min_Korr) << false << true << 9 << 10 << 0;
    QTest::newRow("down at the minimum, Korr") << int(Max_Free_Min_Korr) << false << false << 2 << 2 << 1;
    QTest::newRow("down at the minimum, Free") << int(Max_Korr_Min_Free) << false << false << 2 << 1 << 0;
    QTest::newRow("up, read-only") << int(Max_Free_Min_Free) << true << true << 5 << 5 << 1;
    QTest::newRow("down, read-only") << int(Max_Free_Min_Free) << true << false << 5 << 5 << 1;
    // A step stops at the end of the 32-bit range instead of wrapping round.
    QTest::newRow("up at the largest integer, Free")
        << int(Max_Free_Min_Korr) << false << true << 2147483647 << 2147483647 << 0;
    QTest::newRow("down at the smallest integer, Free")
        << int(Max_Korr_Min_Free) << false << false << int(-2147483647 - 1) << int(-2147483647 - 1) << 0;
}

void tst_HSpinEdit::knoepfe()
{
    QFETCH(int, test);
    QFETCH(bool, ro);
    QFETCH(bool, hoch);
    QFETCH(int, wert);
    QFETCH(int, danach);
    QFETCH(int, toene);
    m_spn->setIsGrossKleinTest(MinMaxTest(test));
    m_spn->setMaxWert(10);
    m_spn->setMinwert(2);
    m_spn->setAsInteger(wert);
    m_spn->SetRO(ro);
    QSignalSpy klick(m_spn, &THSpinEdit::OnClick);
    const int vorher = SignaltonAnzahl();
    // The up button is the upper half of the right edge, the down button the lower half.
    const QPoint knopf(m_spn->width() - 4, hoch ? m_spn->height() / 4 : m_spn->height() * 3 / 4);
    QTest::mouseClick(m_spn, Qt::LeftButton, {}, knopf);
    QCOMPARE(m_spn->AsInteger(), danach);
    QCOMPARE(SignaltonAnzahl() - vorher, toene);
    // OnClick is expected except when the value stayed put and a beep sounded. So a step that
    // stops at 2147483647 without a beep still emits OnClick once.
    QCOMPARE(klick.count(), danach == wert && toene > 0 ? 0 : 1);
}

// Increment 2 from 5 gives 7 up and 3 down. Up always ends on vorher and Down on nachher, even
// when read-only.
void tst_HSpinEdit::pfeiltastenSchrittUndFokus_data()
{
    QTest::addColumn<bool>("ro");
    QTest::addColumn<bool>("hoch");
    QTest::addColumn<int>("danach");
    QTest::addColumn<QString>("fokus");
    QTest::newRow("up") << false << true << 7 << "vorher";
    QTest::newRow("down") << false << false << 3 << "nachher";
    QTest::newRow("up, read-only") << true << true << 5 << "vorher";
    QTest::newRow("down, read-only") << true << false << 5 << "nachher";
}

void tst_HSpinEdit::pfeiltastenSchrittUndFokus()
{
    QFETCH(bool, ro);
    QFETCH(bool, hoch);
    QFETCH(int, danach);
    QFETCH(QString, fokus);
    m_spn->setIncrement(2);
    m_spn->setAsInteger(5);
    m_spn->SetRO(ro);
    betrete();
    QSignalSpy klick(m_spn, &THSpinEdit::OnClick);
    const int vorher = SignaltonAnzahl();
    QTest::keyClick(m_spn, hoch ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(m_spn->AsInteger(), danach);
    // A read-only control refuses the step with one beep and no OnClick, but the arrow key still
    // moves the focus.
    QCOMPARE(klick.count(), ro ? 0 : 1);
    QCOMPARE(SignaltonAnzahl() - vorher, ro ? 1 : 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
}

void tst_HSpinEdit::bereichstestBeimVerlassen()
{
    // Silent correction below the minimum, as the sheet print dialog uses it.
    m_spn->setIsGrossKleinTest(Max_Free_Min_Korr);
    m_spn->setMinwert(5);
    betrete();
    // Backspace and then '2' leave "2", which is below the minimum of 5 when the field is left.
    tippe("\b2");
    {
        ModalSkript skript;
        m_nachher->setFocus(Qt::TabFocusReason);
        // gesehen() holds the boxes shown while skript lives; zero means the correction to 5
        // happened without any box.
        QCOMPARE(skript.gesehen().size(), 0);
    }
    QCOMPARE(m_spn->Text(), QString("5"));

    // A message with the limit, then the correction.
    m_spn->setIsGrossKleinTest(Max_MKor_Min_MKor);
    m_spn->setMaxWert(100);
    m_spn->setAsInteger(150);
    ModalSkript skript;
    // The scripted answer closes the range message about the maximum of 100 with OK before the
    // value is set to 100.
    skript.klicke("OK");
    betrete();
    m_nachher->setFocus(Qt::TabFocusReason);
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.letzterText(), QString("Der eingegebene Wert muß kleiner oder gleich 100 sein"));
    QCOMPARE(m_spn->Text(), QString("100"));
    QCOMPARE(QApplication::focusWidget(), m_nachher);
}

// A calculator result is rounded half to even: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. A result
// of 0 leaves "9" untouched. 1e12 does not fit 32 bits, so it keeps "9" and beeps once.
void tst_HSpinEdit::rechner_data()
{
    QTest::addColumn<double>("ergebnis");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("toene");
    QTest::newRow("2.5 to even 2") << 2.5 << "2" << 0;
    QTest::newRow("3.5 to even 4") << 3.5 << "4" << 0;
    QTest::newRow("-0.5 to 0") << -0.5 << "0" << 0;
    QTest::newRow("nothing taken over") << 0.0 << "9" << 0;
    QTest::newRow("beyond 32 bits") << 1e12 << "9" << 1;
}

void tst_HSpinEdit::rechner()
{
    QFETCH(double, ergebnis);
    QFETCH(QString, text);
    QFETCH(int, toene);
    m_spn->setAsInteger(9);
    betrete();
    g_rechnerWert = ergebnis;
    const int vorher = SignaltonAnzahl();
    tippe("?");
    QCOMPARE(m_spn->Text(), text);
    QCOMPARE(SignaltonAnzahl() - vorher, toene);
}

// 0.125 is 12.5 percent and rounds to even 12, which reads back as 0.12. 21474836.48 is
// 2147483648, one above the 32-bit maximum, so it throws. Its negative, -2147483648, is exactly
// the 32-bit minimum and is accepted.
void tst_HSpinEdit::asProcent()
{
    m_spn->setAsProcent(0.125L);
    QCOMPARE(m_spn->AsInteger(), 12);
    QCOMPARE(double(m_spn->AsProcent()), 0.12);
    // Beyond the 32-bit range the conversion error, and the text stays.
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m_spn->setAsProcent(21474836.48L));
    QCOMPARE(m_spn->AsInteger(), 12);
    m_spn->setAsProcent(-21474836.48L);
    QCOMPARE(m_spn->AsInteger(), int(-2147483647 - 1));
}

// Read-only paints Base with ReadOnlyFarbe and removes Qt::TabFocus. The repeated SetRO(true)
// checks that SetRO(false) still restores the dialog's own Base colour and the tab stop.
void tst_HSpinEdit::roFarbeUndTabStopp()
{
    m_spn->SetRO(true);
    QCOMPARE(m_spn->palette().color(QPalette::Base), ReadOnlyFarbe);
    QVERIFY(!(m_spn->focusPolicy() & Qt::TabFocus));
    m_spn->SetRO(true);
    m_spn->SetRO(false);
    QCOMPARE(m_spn->palette().color(QPalette::Base), m_fenster->palette().color(QPalette::Base));
    QVERIFY(m_spn->focusPolicy() & Qt::TabFocus);
}

KRUMEX_TEST_MAIN(tst_HSpinEdit)
#include "tst_HSpinEdit.moc"
