/*
 * Tests the pocket calculator form TCalkForm from three sides: the fixed-point formatter
 * RechnerFestkomma, the one-character command dispatcher RechnerTaste, and the buttons and keys
 * that feed it. Most tests drive m_rechner, which init builds fresh and shows with the take-over
 * button made visible, so no calculator state carries from one test to the next; cleanup destroys
 * it and resets the input hooks. The observed result is the text of ZahlEdit: a two-character
 * prefix, "M " once the memory is marked or two spaces otherwise, followed by the number or
 * "Error". The last two tests go through the modal seam instead: a ModalSkript plays the user
 * while RechnerWertHolen or RechnerWertKopieren runs the form, and the test checks the returned
 * value, the CalkForm global and the clipboard.
 */
#include "controls/Taschen_rechner.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// Each slot is one QtTest case; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class tst_Taschen_rechner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void festkomma_data();
    void festkomma();
    void befehlsketten_data();
    void befehlsketten();
    void fehlerZustandSperrtBisC();
    void zeigeUndWaehleStelltAllesZurueck();
    void layout_data();
    void layout();
    void knoepfeSendenIhrenBefehl();
    void tastatur_data();
    void tastatur();
    void tastaturSchliesst_data();
    void tastaturSchliesst();
    void f1ZeigtHinweis();
    void rechnerOeffnen_data();
    void rechnerOeffnen();
    void rechnerKopieren();

private:
    // A calculator as the opener shows it, for tests that drive it without a modal run.
    std::unique_ptr<TCalkForm> m_rechner;
};

void tst_Taschen_rechner::init()
{
    m_rechner = std::make_unique<TCalkForm>();
    // A fresh form keeps BitBtn1 hidden (the layout test checks this), so the test shows it as an
    // opener would before the form appears.
    m_rechner->BitBtn1->setVisible(true);
    m_rechner->show();
}

void tst_Taschen_rechner::cleanup()
{
    m_rechner.reset();
    // Hooks are put back to their defaults after every test, so a later test does not see a hook
    // set here.
    EingabeHooksZuruecksetzen();
}

// The rows fix the format: always ten decimal places, rounding half up at the tenth place, no
// minus sign on a value that rounds to zero, and digits beyond 18 significant ones printed as
// zeros.
void tst_Taschen_rechner::festkomma_data()
{
    QTest::addColumn<long double>("wert");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0L << "0.0000000000";
    QTest::newRow("one third rounds down") << 1.0L / 3.0L << "0.3333333333";
    QTest::newRow("two thirds rounds up") << 2.0L / 3.0L << "0.6666666667";
    QTest::newRow("negative") << -2.5L << "-2.5000000000";
    QTest::newRow("rounds to zero: no sign") << -4e-11L << "0.0000000000";
    QTest::newRow("half a unit of the tenth place rounds up") << 5e-11L << "0.0000000001";
    // 9.99999999996 rounds up at the tenth place; the carry runs through all ten nines and adds an
    // integer digit, giving 10.0000000000.
    QTest::newRow("carry through all nines") << 9.99999999996L << "10.0000000000";
    // 123456789012345.0625 is exact in extended precision; 19 significant
    // digits ending in 5: the 18-digit step rounds half up, to ...063.
    QTest::newRow("18 significant digits, half up") << 123456789012345.0625L << "123456789012345.0630000000";
    QTest::newRow("15-digit integer") << 999999999999999.0L << "999999999999999.0000000000";
    // The formatter prints a 16-digit integer, while the dispatcher turns a 16-digit result into
    // Error in befehlsketten.
    QTest::newRow("16-digit integer") << 1e15L << "1000000000000000.0000000000";
    // 1234567890123.45678 has 13 integer and 5 decimal digits, 18 in all, so the last five places
    // are filled with zeros.
    QTest::newRow("places beyond 18 digits are zero") << 1234567890123.45678L << "1234567890123.4567800000";
}

void tst_Taschen_rechner::festkomma()
{
    QFETCH(long double, wert);
    QFETCH(QString, text);
    QCOMPARE(RechnerFestkomma(wert), text);
}

// Each character of "tasten" is one command to the dispatcher.
void tst_Taschen_rechner::befehlsketten_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("anzeige");

    // The command letters as the row names use them: P Pi, W square root, K 1/X, Q square, _ sign,
    // A M+, S M-, L MC, R MR, X store, N RND, Z RD2.
    QTest::newRow("at start") << "" << "  0";
    QTest::newRow("Pi ends the entry: 2 * Pi =") << "2*P=" << "  3.1415926536";
    QTest::newRow("sqrt ends the entry: 10 + 4 sqrt 3 =") << "10+4W3=" << "  5";
    QTest::newRow("1 / 3 =") << "1/3=" << "  0.3333333333";
    // 1/3 shows 0.3333333333, and * 3 works on that rounded display value, so the result is
    // 0.9999999999 rather than 1.
    QTest::newRow("then * 3 = uses the shown value") << "1/3=*3=" << "  0.9999999999";
    QTest::newRow("15 digits fit") << "999999999999998+1=" << "  999999999999999";
    // 999999999999999 is the largest 15-digit value; adding 1 needs a 16th integer digit and sets
    // the error state.
    QTest::newRow("16 digits: Error") << "999999999999999+1=" << "  Error";
    QTest::newRow("division by zero") << "5/0=" << "  Error";
    QTest::newRow("1/X of zero") << "0K" << "  Error";
    QTest::newRow("root of a negative value") << "9_W" << "  Error";
    // Operators apply in entry order: (2 + 3) * 4 = 20, not 14.
    QTest::newRow("no precedence") << "2+3*4=" << "  20";
    QTest::newRow("second operator replaces the first") << "2+*3=" << "  6";
    QTest::newRow("= again changes nothing") << "5+3==" << "  8";
    QTest::newRow("leading zeros") << "007" << "  7";
    QTest::newRow("one decimal point") << "2..5" << "  2.5";
    QTest::newRow("comma is the point") << "2,5" << "  2.5";
    QTest::newRow("backspace to zero") << "2\b\b" << "  0";
    QTest::newRow("Esc acts as backspace") << "12\x1b" << "  1";
    QTest::newRow("digit after = starts a new number") << "5+3=7" << "  7";
    // The space is no command and is ignored; MR recalls 12 and the following 3 is appended,
    // giving 123.
    QTest::newRow("digit after MR is appended") << "12XC R3" << "M 123";
    QTest::newRow("MR value is the right operand") << "4X10+R=" << "M 14";
    QTest::newRow("M + marks the memory") << "5A" << "M 5";
    QTest::newRow("MC removes the mark") << "5AL" << "  5";
    // M+ puts 5 in memory, 2 M- leaves 3 there, and MR after the 0 shows 3.
    QTest::newRow("M - subtracts") << "5A2S0R" << "M 3";
    // Both rounding commands round half to even (2.5 to 2, 3.5 to 4, 2.345 to 2.34, 2.355 to
    // 2.36), unlike the half-up rounding at the display's tenth place.
    QTest::newRow("RND half to even, down") << "2.5N" << "  2";
    QTest::newRow("RND half to even, up") << "3.5N" << "  4";
    QTest::newRow("RND negative") << "2.5_N" << "  -2";
    QTest::newRow("RD2 half to even, down") << "2.345Z" << "  2.34";
    QTest::newRow("RD2 half to even, up") << "2.355Z" << "  2.36";
    QTest::newRow("X squared") << "12Q" << "  144";
    QTest::newRow("1/X") << "4K" << "  0.25";
    QTest::newRow("sign of a result, then +") << "2+3=_+1=" << "  -4";
    // % takes the right operand as a percentage of the left for + and -: 200 + 10% = 200 + 20 =
    // 220; for * and / it is divided by 100 first: 200 * 0.1 = 20, 200 / 0.1 = 2000.
    QTest::newRow("percent of the sum") << "200+10%" << "  220";
    QTest::newRow("percent off") << "200-10%" << "  180";
    QTest::newRow("percent times") << "200*10%" << "  20";
    QTest::newRow("percent divided") << "200/10%" << "  2000";
    QTest::newRow("percent then = computes nothing") << "200+10%=" << "  220";
    QTest::newRow("percent without an operator") << "10%" << "  10";
    QTest::newRow("lower case p") << "p" << "  3.1415926536";
    QTest::newRow("tenth place rounds half up") << "0.00000000005*1=" << "  0.0000000001";
    // -0.00000000004 rounds to zero at the tenth place, and the display then shows 0 without a
    // minus sign.
    QTest::newRow("no negative zero") << "0.00000000004_*1=" << "  0";
    QTest::newRow("unknown characters do nothing") << "7?#" << "  7";
}

void tst_Taschen_rechner::befehlsketten()
{
    QFETCH(QString, tasten);
    QFETCH(QString, anzeige);
    for (const QChar c : tasten)
        m_rechner->RechnerTaste(static_cast<unsigned char>(c.unicode()));
    QCOMPARE(m_rechner->ZahlEdit->text(), anzeige);
    // After every command the focus rests on ButtonEqual; the keyboard tests rely on this to find
    // the widget that receives typed keys.
    QCOMPARE(m_rechner->focusWidget(), m_rechner->ButtonEqual);
}

void tst_Taschen_rechner::fehlerZustandSperrtBisC()
{
    TCalkForm &r = *m_rechner;
    // 7A puts 7 in memory, then 5/0= divides by zero and enters the error state.
    for (const char c : QByteArray("7A5/0="))
        r.RechnerTaste(c);
    QCOMPARE(r.Status, csError);
    QCOMPARE(r.ZahlEdit->text(), "M Error"); // the memory mark stays
    for (const char c : QByteArray("12+_R.PNI\b"))
        r.RechnerTaste(c);
    QCOMPARE(r.ZahlEdit->text(), "M Error");
    QCOMPARE(r.Resultat, 0.0L);
    // Only C clears the error; the memory survives it, so MR afterwards shows 7 again.
    r.RechnerTaste('C');
    QCOMPARE(r.ZahlEdit->text(), "M 0");
    r.RechnerTaste('R');
    QCOMPARE(r.ZahlEdit->text(), "M 7");
}

void tst_Taschen_rechner::zeigeUndWaehleStelltAllesZurueck()
{
    TCalkForm &r = *m_rechner;
    for (const char c : QByteArray("5A3+4I"))
        r.RechnerTaste(c);
    QCOMPARE(r.Resultat, 4.0L);
    // Hiding and showing the form resets the display, the memory, Resultat and the pending
    // operator, so 2= afterwards shows just 2.
    r.hide();
    r.show();
    QCOMPARE(r.ZahlEdit->text(), "  0");
    QCOMPARE(r.MemReg, 0.0L);
    QCOMPARE(r.Resultat, 0.0L);
    r.RechnerTaste('2');
    r.RechnerTaste('=');
    QCOMPARE(r.ZahlEdit->text(), "  2"); // the pending '+' is gone
}

void tst_Taschen_rechner::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("beschriftung");
    QTest::addColumn<QRect>("lage");

    // Positions are pixels within the 225 x 335 form; the 30 x 25 buttons sit on a 40-pixel grid,
    // columns at x 16, 56, 96, 136, 176 and rows from y 64 to 264.
    QTest::newRow("MC") << "Button3" << "MC" << QRect(16, 64, 30, 25);
    QTest::newRow("X squared") << "Button22" << "X²" << QRect(136, 104, 30, 25);
    QTest::newRow("7") << "Button_7" << "7" << QRect(56, 144, 30, 25);
    QTest::newRow("5") << "Button4" << "5" << QRect(96, 184, 30, 25);
    QTest::newRow("+/-") << "Button19" << "+/-" << QRect(16, 224, 30, 25);
    QTest::newRow("=") << "ButtonEqual" << "=" << QRect(96, 264, 30, 25);
    QTest::newRow("decimal point") << "Button8" << "," << QRect(136, 264, 30, 25);
    QTest::newRow("+") << "Button14" << "+" << QRect(176, 264, 30, 25);
    QTest::newRow("take-over") << "BitBtn1" << "Einfügen" << QRect(16, 296, 81, 25);
    // The caption of the end button carries trailing spaces; rechnerOeffnen clicks it by this
    // exact text.
    QTest::newRow("end") << "BitBtn2" << "Ende    " << QRect(128, 296, 78, 25);
}

void tst_Taschen_rechner::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, beschriftung);
    QFETCH(QRect, lage);

    TCalkForm fenster;
    QCOMPARE(fenster.windowTitle(), "Taschenrechner");
    QCOMPARE(fenster.size(), QSize(225, 335));
    QCOMPARE(fenster.findChildren<QPushButton *>().size(), 32);
    auto *knopf = fenster.findChild<QPushButton *>(name);
    QVERIFY(knopf != nullptr);
    QCOMPARE(knopf->text(), beschriftung);
    QCOMPARE(knopf->geometry(), lage);
    // No button is reachable with Tab.
    QVERIFY(!(knopf->focusPolicy() & Qt::TabFocus));
    // Only ButtonEqual is the default button, so Return on the form acts as =.
    QCOMPARE(knopf->isDefault(), name == "ButtonEqual");
    QCOMPARE(knopf->isVisibleTo(&fenster), name != "BitBtn1"); // hidden until an opener shows it
    auto *anzeige = fenster.findChild<QLineEdit *>("ZahlEdit");
    QCOMPARE(anzeige->geometry(), QRect(16, 16, 189, 30));
    // The display is disabled, so typed keys never land in it.
    QVERIFY(!anzeige->isEnabled());
    QCOMPARE(anzeige->text(), "  0");
}

void tst_Taschen_rechner::knoepfeSendenIhrenBefehl()
{
    // Every button by name, in an order whose result shows a wrong command character.
    const QStringList folge = {"Button_1", "Button6",  "Button10", "Button_4", "Button4", "Button11",
                               "Button_7", "Button9",  "Button16", "Button_0", "Button8", "Button6"};
    for (const QString &name : folge)
        QTest::mouseClick(m_rechner->findChild<QPushButton *>(name), Qt::LeftButton);
    // Each digit button and the point appear once in digit order, so a button sending the wrong
    // character shows up as a wrong digit in 1234567890.2.
    QCOMPARE(m_rechner->ZahlEdit->text(), "  1234567890.2");

    struct Schritt
    {
        const char *knopf;
        const char *anzeige;
    };
    // The steps run the chain 9 - 4 + 2 * 3 / 2, each result showing when the next operator is
    // pressed (5, 7, 21, 10.5), then one-operand commands on 10.5: sign, rounding to -10, square
    // to 100, root to 10, reciprocal to 0.1.
    const Schritt schritte[] = {
        {"Button7", "  0"},         {"Button16", "  9"},    {"Button25", "M 9"},   {"Button15", "M 9"},
        {"Button_4", "M 4"},        {"Button14", "M 5"},    {"Button6", "M 2"},    {"Button13", "M 7"},
        {"Button10", "M 3"},        {"Button12", "M 21"},   {"Button6", "M 2"},    {"ButtonEqual", "M 10.5"},
        {"Button19", "M -10.5"},    {"Button17", "M -10"},  {"Button22", "M 100"}, {"Button21", "M 10"},
        {"Button23", "M 0.1"},      {"Button5", "M 0.1"},   {"Button24", "M 8.9"}, {"Button20", "M 8.9"},
        {"Button1", "M 8.9"},       {"Button3", "  8.9"},   {"Button18", "  3.1415926536"},
        {"Button_1", "  1"},        {"Button2", "  1"},
    };
    for (const Schritt &s : schritte) {
        QTest::mouseClick(m_rechner->findChild<QPushButton *>(s.knopf), Qt::LeftButton);
        QCOMPARE(m_rechner->ZahlEdit->text(), QString::fromLatin1(s.anzeige));
    }
}

void tst_Taschen_rechner::tastatur_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("anzeige");

    QTest::newRow("chain with Enter as =") << "2*3\r" << "  6";
    QTest::newRow("letter p is Pi") << "p" << "  3.1415926536";
    QTest::newRow("letter c clears") << "12c" << "  0";
    QTest::newRow("letter l does nothing") << "5l" << "  5";
    // From the keyboard some letters differ from the dispatcher's commands: n and l do nothing
    // here, while p, c, _ and the n tilde act as Pi, clear and sign.
    QTest::newRow("n is no command from the keyboard") << "2.5n" << "  2.5";
    QTest::newRow("underscore toggles the sign") << "5_" << "  -5";
    QTest::newRow("n tilde toggles the sign") << QString("5") + QChar(0xF1) << "  -5";
    QTest::newRow("backspace") << "12\b" << "  1";
    QTest::newRow("Esc with a number is backspace") << "12\x1b" << "  1";
    QTest::newRow("percent") << "200+10%" << "  220";
}

void tst_Taschen_rechner::tastatur()
{
    QFETCH(QString, getippt);
    QFETCH(QString, anzeige);
    // Keys go to the focused button, as a user types them; the form sees them first.
    for (const QChar c : getippt) {
        QWidget *ziel = m_rechner->focusWidget();
        QVERIFY(ziel != nullptr);
        // Return, Backspace and Esc go as key codes; every other character goes as text with
        // Key_unknown, so the form has to act on the event's text.
        if (c == '\r')
            QTest::keyClick(ziel, Qt::Key_Return);
        else if (c == '\b')
            QTest::keyClick(ziel, Qt::Key_Backspace);
        else if (c == '\x1b')
            QTest::keyClick(ziel, Qt::Key_Escape);
        else
            QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(m_rechner->ZahlEdit->text(), anzeige);
    QVERIFY(m_rechner->isVisible()); // Esc on a number must not close it
}

void tst_Taschen_rechner::tastaturSchliesst_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<long double>("resultat");

    // Esc closes only while the display shows 0, with mrAbort; Insert closes with mrOk and puts
    // the shown value into Resultat, or 0 in the error state.
    QTest::newRow("Esc on 0 aborts") << "" << int(Qt::Key_Escape) << int(mrAbort) << 0.0L;
    QTest::newRow("Esc after a result of 0") << "5-5=" << int(Qt::Key_Escape) << int(mrAbort) << 0.0L;
    QTest::newRow("Insert takes 12.5 over") << "12.5" << int(Qt::Key_Insert) << int(mrOk) << 12.5L;
    QTest::newRow("Insert takes a negative value") << "3_" << int(Qt::Key_Insert) << int(mrOk) << -3.0L;
    QTest::newRow("Insert in the error state gives 0") << "1/0=" << int(Qt::Key_Insert) << int(mrOk) << 0.0L;
}

void tst_Taschen_rechner::tastaturSchliesst()
{
    QFETCH(QString, getippt);
    QFETCH(int, taste);
    QFETCH(int, ergebnis);
    QFETCH(long double, resultat);
    for (const QChar c : getippt)
        m_rechner->RechnerTaste(static_cast<unsigned char>(c.unicode()));
    // The focused widget is ButtonEqual, where the dispatcher left the focus.
    QTest::keyClick(m_rechner->focusWidget(), Qt::Key(taste));
    QVERIFY(!m_rechner->isVisible());
    QCOMPARE(m_rechner->result(), ergebnis);
    QCOMPARE(m_rechner->Resultat, resultat);
}

void tst_Taschen_rechner::f1ZeigtHinweis()
{
    // The script confirms the information box; F1 shows it and leaves the display unchanged.
    ModalSkript skript;
    skript.klicke("OK");
    m_rechner->RechnerTaste('4');
    QTest::keyClick(m_rechner->focusWidget(), Qt::Key_F1);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.letzterText(), "Momentan keine Hilfe vorhanden");
    QCOMPARE(skript.gesehen().first().titel, "Informationen");
    QCOMPARE(m_rechner->ZahlEdit->text(), "  4");
}

// The default hook as the number fields call it; the script plays the user.
void tst_Taschen_rechner::rechnerOeffnen_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("schluss"); // button caption, or a key name
    QTest::addColumn<long double>("wert");

    QTest::newRow("take-over button") << "12.5" << "Einfügen" << 12.5L;
    // Entry order again: (10 + 4) * 3 = 42.
    QTest::newRow("result of a chain, left to right") << "10+4*3=" << "Einfügen" << 42.0L;
    QTest::newRow("closed with Ende: nothing taken over") << "12.5" << "Ende    " << 0.0L;
    QTest::newRow("Esc on 0") << "" << "Esc" << 0.0L;
    QTest::newRow("Insert key") << "7*6=" << "Insert" << 42.0L;
    QTest::newRow("take-over in the error state") << "1/0=" << "Einfügen" << 0.0L;
}

void tst_Taschen_rechner::rechnerOeffnen()
{
    QFETCH(QString, tasten);
    QFETCH(QString, schluss);
    QFETCH(long double, wert);

    // Both flags are read inside the modal run, because CalkForm is null again once
    // RechnerWertHolen returns.
    bool knopfSichtbar = false;
    bool globalGesetzt = false;
    ModalSkript skript;
    skript.dann([&](QDialog *fenster) {
        auto *rechner = qobject_cast<TCalkForm *>(fenster);
        globalGesetzt = rechner != nullptr && CalkForm == rechner;
        knopfSichtbar = fenster->findChild<QPushButton *>("BitBtn1")->isVisible();
        for (const QChar c : tasten)
            QTest::sendKeyEvent(QTest::Click, fenster->focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (schluss == "Esc")
            QTest::keyClick(fenster->focusWidget(), Qt::Key_Escape);
        else if (schluss == "Insert")
            QTest::keyClick(fenster->focusWidget(), Qt::Key_Insert);
        else
            Modal::klicke(fenster, schluss);
        return int(mrNone);
    });
    // RechnerWertHolen returns the taken-over value, and 0 when the form closes with Ende, with
    // Esc, or from the error state.
    QCOMPARE(RechnerWertHolen(), wert);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen().first().objectName, "CalkForm");
    QVERIFY(globalGesetzt);
    QVERIFY(knopfSichtbar);
    QVERIFY(CalkForm == nullptr);
}

void tst_Taschen_rechner::rechnerKopieren()
{
    QString beschriftung;
    ModalSkript skript;
    skript.dann([&](QDialog *fenster) {
        // The script meets only the calculator here, so the cast needs no check.
        auto *rechner = static_cast<TCalkForm *>(fenster);
        beschriftung = rechner->BitBtn1->text();
        for (const char c : QByteArray("2/8="))
            rechner->RechnerTaste(c);
        // In the copy mode BitBtn1 reads Kopieren; clicking it after 2/8= ends the run with 0.25
        // and puts the value on the clipboard with a comma and four decimals, 0,2500.
        rechner->BitBtn1->click();
        return int(mrNone);
    });
    QCOMPARE(RechnerWertKopieren(), 0.25L);
    QCOMPARE(beschriftung, "Kopieren");
    QCOMPARE(QGuiApplication::clipboard()->text(), "0,2500");
}

KRUMEX_TEST_MAIN(tst_Taschen_rechner)
#include "tst_Taschen_rechner.moc"
