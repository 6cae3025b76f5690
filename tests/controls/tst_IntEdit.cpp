/*
 * Qt Test suite for TIntEdit and TJahrEdit, built in an Eingabefenster together with a TStringEdit
 * that follows in the tab chain. The tests cover text normalisation when a field is left, empty
 * fields, the key filter and clipboard shortcuts with beep counts, each range mode with its
 * warning box and where the focus ends, conversion errors beyond 32 bits, the '?' calculator key
 * with RechnerAttrappe and with the real TCalkForm, percent conversion, and two-digit year
 * expansion. init creates a fresh window for each test with focus on edtDanach. cleanup destroys
 * it, resets the input hooks and calls FormatDeutsch. Modal boxes are answered and recorded
 * through a ModalSkript created inside the test.
 */
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Beep.h"
#include "platform/Fehler.h"
#include "support/Eingabefenster.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QSignalSpy>

#include <memory>

namespace {

// Result returned for '?' while RechnerAttrappe is installed; rechnerTaste and
// rechnerWertUeber32Bit set it themselves, since init installs no hook here.
long double g_rechnerWert = 0;
// Number of times RechnerAttrappe ran; rechnerTaste expects exactly one call per '?'.
int g_rechnerAufrufe = 0;

long double RechnerAttrappe()
{
    ++g_rechnerAufrufe;
    return g_rechnerWert;
}

} // namespace

class tst_IntEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void normalisieren_data();
    void normalisieren();
    void leerErlaubt();
    void eintretenNormalisiertUndZaehltAlsAenderung();
    void fensterSiehtDenGetipptenText();
    void tastenfilter_data();
    void tastenfilter();
    void einfuegenMitStrgVWirdAbgewiesen();
    void bereich_data();
    void bereich();
    void eigeneMeldungMitFalschemFormat();
    void ueber32BitInDieFehlerbox();
    void rechnerTaste_data();
    void rechnerTaste();
    void rechnerWertUeber32Bit();
    void rechnerTasteMitEchtemRechner();
    void prozent();
    void jahr_data();
    void jahr();

private:
    // Enters w through the window helper and fails the test if w did not end up as the focus
    // widget.
    void eintreten(QWidget *w)
    {
        Eingabefenster::eintreten(w);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    void verlassen() { Eingabefenster::verlassen(); }

    std::unique_ptr<Eingabefenster> m_fenster;
    TIntEdit *m_feld = nullptr;
    TJahrEdit *m_jahr = nullptr;
    TStringEdit *m_danach = nullptr;
};

// The creation order edtZahl, edtDanach, edtJahr sets the tab chain, so leaving m_feld moves the
// focus to m_danach.
void tst_IntEdit::init()
{
    m_fenster = std::make_unique<Eingabefenster>();
    m_feld = m_fenster->neu<TIntEdit>("edtZahl");
    m_danach = m_fenster->neu<TStringEdit>("edtDanach");
    m_jahr = m_fenster->neu<TJahrEdit>("edtJahr");
    QVERIFY(m_fenster->zeigen());
    // Focus starts outside m_feld, so each eintreten(m_feld) is a real entry that emits OnEnter.
    m_danach->setFocus();
}

void tst_IntEdit::cleanup()
{
    m_fenster.reset();
    EingabeHooksZuruecksetzen();
    FormatDeutsch();
}

// Every non-digit is dropped except a minus in front; leading zeros go, and an empty or blank text
// becomes "0". For example, "1.234,5" becomes "12345" and "1-2" becomes "12". Both 32-bit limits
// survive unchanged.
void tst_IntEdit::normalisieren_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ohneVorzeichen");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("letters dropped") << "12a3" << false << "123";
    QTest::newRow("leading zeros") << "007" << false << "7";
    QTest::newRow("minus alone") << "-" << false << "0";
    QTest::newRow("minus zero") << "-0" << false << "0";
    QTest::newRow("negative") << "-12" << false << "-12";
    QTest::newRow("minus only at the start") << "1-2" << false << "12";
    QTest::newRow("separators dropped") << "1.234,5" << false << "12345";
    QTest::newRow("emptied field") << "" << false << "0";
    QTest::newRow("blanks") << "  " << false << "0";
    QTest::newRow("largest") << "2147483647" << false << "2147483647";
    QTest::newRow("smallest") << "-2147483648" << false << "-2147483648";
    QTest::newRow("unsigned drops the minus") << "-5" << true << "5";
}

// Pasted or set texts are normalised when the field is left.
void tst_IntEdit::normalisieren()
{
    QFETCH(QString, text);
    QFETCH(bool, ohneVorzeichen);
    QFETCH(QString, ergebnis);
    m_feld->setIsUnsigned(ohneVorzeichen);
    eintreten(m_feld);
    m_feld->setText(text);
    // AsString already yields the normalised form, while the widget text only changes when the
    // field is left.
    QCOMPARE(m_feld->AsString(), ergebnis); // reading does not change the field
    QCOMPARE(m_feld->text(), text);
    verlassen();
    QCOMPARE(m_feld->text(), ergebnis);
}

// With Erlaubt an empty field stays empty on leaving, AsInteger reads 0 and no range box appears,
// even with a minimum of 5.
void tst_IntEdit::leerErlaubt()
{
    ModalSkript skript; // a range box here would be a fault
    m_feld->setIsGrossKleinTest(Max_MKor_Min_MKor);
    m_feld->setMinwert(5);
    m_feld->setMaxWert(10);
    m_feld->setLeerErlaubt(Erlaubt);
    eintreten(m_feld);
    m_feld->clear();
    verlassen();
    QCOMPARE(m_feld->text(), "");
    QCOMPARE(m_feld->AsInteger(), 0);
    QCOMPARE(skript.gesehen().size(), 0);

    // A blank is not empty: it is normalised and tested.
    skript.klicke("OK");
    eintreten(m_feld);
    // A single blank counts as text: it is normalised to 0, fails the minimum of 5, shows one box
    // answered with OK and ends as "5".
    m_feld->setText(" ");
    verlassen();
    QCOMPARE(m_feld->text(), "5");
    QCOMPARE(skript.gesehen().size(), 1);
}

// Entering rewrites "007" to "7" and selects it. The first Esc restores "007" and clears
// EingabeGeaendert; the second Esc then closes the window.
void tst_IntEdit::eintretenNormalisiertUndZaehltAlsAenderung()
{
    m_feld->setText("007");
    eintreten(m_feld);
    QCOMPARE(m_feld->text(), "7");
    QCOMPARE(m_feld->selectedText(), "7");
    QVERIFY(EingabeGeaendert); // remembered was the text before normalising
    QTest::keyClick(m_feld, Qt::Key_Escape);
    QCOMPARE(m_feld->text(), "007");
    QVERIFY(!EingabeGeaendert);
    QTest::keyClick(m_feld, Qt::Key_Escape); // the second Esc reaches the dialog
    QVERIFY(!m_fenster->fenster()->isVisible());
}

void tst_IntEdit::fensterSiehtDenGetipptenText()
{
    QString gesehen;
    // The OnExit handler reads the text as typed, "0012", because normalising to "12" happens only
    // after OnExit.
    connect(m_feld, &TStringEdit::OnExit, this, [&] { gesehen = m_feld->text(); });
    eintreten(m_feld);
    m_feld->setText("0012");
    verlassen();
    QCOMPARE(gesehen, "0012");
    QCOMPARE(m_feld->text(), "12");
}

// Each row starts from text vorher with the caret at position caret, types getippt key by key and
// expects nachher with toene beeps. ",." costs two beeps, one for each refused separator.
void tst_IntEdit::tastenfilter_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("ohneVorzeichen");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<int>("toene");

    QTest::newRow("digits pass") << "" << 0 << false << "123" << "123" << 0;
    QTest::newRow("letter beeps") << "" << 0 << false << "1a2" << "12" << 1;
    QTest::newRow("separators beep") << "1" << 1 << false << ",." << "1" << 2;
    QTest::newRow("minus at the start") << "5" << 0 << false << "-" << "-5" << 0;
    QTest::newRow("minus behind a digit") << "5" << 1 << false << "-" << "5" << 1;
    QTest::newRow("second minus") << "-5" << 0 << false << "-" << "-5" << 1;
    QTest::newRow("minus when unsigned") << "5" << 0 << true << "-" << "5" << 1;
    QTest::newRow("backspace passes") << "12" << 2 << false << "\b" << "1" << 0;
}

void tst_IntEdit::tastenfilter()
{
    QFETCH(QString, vorher);
    QFETCH(int, caret);
    QFETCH(bool, ohneVorzeichen);
    QFETCH(QString, getippt);
    QFETCH(QString, nachher);
    QFETCH(int, toene);
    m_feld->setIsUnsigned(ohneVorzeichen);
    eintreten(m_feld);
    m_feld->setText(vorher);
    m_feld->setCursorPosition(caret);
    const int anfang = SignaltonAnzahl();
    // Every character is its own key click; '\b' is mapped to the Backspace key.
    for (const QChar c : getippt) {
        if (c == '\b')
            QTest::keyClick(m_feld, Qt::Key_Backspace);
        else
            QTest::keyClick(m_feld, c.toLatin1());
    }
    QCOMPARE(m_feld->text(), nachher);
    QCOMPARE(SignaltonAnzahl() - anfang, toene);
}

// Even with "99" on the clipboard, Ctrl+V, Ctrl+C and Ctrl+X are each refused with one beep and
// leave "1" unchanged.
void tst_IntEdit::einfuegenMitStrgVWirdAbgewiesen()
{
    QGuiApplication::clipboard()->setText("99");
    eintreten(m_feld);
    m_feld->setText("1");
    m_feld->setCursorPosition(1);
    const int anfang = SignaltonAnzahl();
    QTest::keyClick(m_feld, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_feld, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(m_feld, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_feld->text(), "1");
    QCOMPARE(SignaltonAnzahl() - anfang, 3);
}

// One row for each range mode. An empty antwort means no box is expected. fokusZurueck says
// whether leaving the field sends the focus back into it instead of on to m_danach. The same own
// text fills both IsZuGrossString and IsZuKleinString.
void tst_IntEdit::bereich_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("minWert");
    QTest::addColumn<int>("maxWert");
    QTest::addColumn<QString>("eigenerText"); // IsZuGrossString and IsZuKleinString
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("antwort"); // button of the box, empty: no box expected
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<bool>("fokusZurueck");

    const QString kleinerGleich = "Der eingegebene Wert muß kleiner oder gleich %1 sein";
    const QString groesserGleich = "Der eingegebene Wert muß größer oder gleich %1 sein";
    QTest::newRow("Korr above") << int(Max_Korr_Min_Korr) << 0 << 100 << "" << "150" << "" << "" << "100" << false;
    // Worked example: with Max_Korr_Min_Korr and limits 0..100, "-5" is raised silently to the
    // minimum 0.
    QTest::newRow("Korr below, minimum 0 after creation")
        << int(Max_Korr_Min_Korr) << 0 << 100 << "" << "-5" << "" << "" << "0" << false;
    // A maximum of 0 is still applied: "25" becomes "0" without a box.
    QTest::newRow("Korr without a maximum") << int(Max_Korr_Min_Free) << 0 << 0 << "" << "25" << "" << "" << "0"
                                            << false;
    QTest::newRow("Free above") << int(Max_Free_Min_Free) << 0 << 7 << "" << "9" << "" << "" << "9" << false;
    QTest::newRow("within the limits") << int(Max_Grenz_Min_Grenz) << 0 << 7 << "" << "7" << "" << "" << "7"
                                       << false;
    QTest::newRow("MKor above") << int(Max_MKor_Min_MKor) << 0 << 100 << "" << "150" << "OK"
                                << kleinerGleich.arg(100) << "100" << false;
    QTest::newRow("MKor below") << int(Max_MKor_Min_MKor) << 10 << 100 << "" << "5" << "OK"
                                << groesserGleich.arg(10) << "10" << false;
    // In Grenz rows the box appears but the value stays ("9") and the focus returns to the field.
    QTest::newRow("Grenz above") << int(Max_Grenz_Min_Grenz) << 0 << 7 << "" << "9" << "OK" << kleinerGleich.arg(7)
                                 << "9" << true;
    QTest::newRow("Grenz below") << int(Max_Grenz_Min_Grenz) << 3 << 7 << "" << "1" << "OK"
                                 << groesserGleich.arg(3) << "1" << true;
    // Answering &Ja keeps 9 and moves on; &Nein also keeps 9 but sends the focus back into the
    // field.
    QTest::newRow("Frag above, Yes") << int(Max_Frag_Min_Frag) << 0 << 7 << "" << "9" << "&Ja"
                                     << "Soll der eingegebene Wert wirklich größer als 7 sein" << "9" << false;
    QTest::newRow("Frag above, No") << int(Max_Frag_Min_Frag) << 0 << 7 << "" << "9" << "&Nein"
                                    << "Soll der eingegebene Wert wirklich größer als 7 sein" << "9" << true;
    QTest::newRow("Frag below, No") << int(Max_Frag_Min_Frag) << -3 << 7 << "" << "-4" << "&Nein"
                                    << "Soll der eingegebene Wert wirklich kleiner als -3 sein" << "-4" << true;
    // %s in the own text is replaced by the limit, giving "Höchstens 100!". An own text made only
    // of blanks falls back to the standard message.
    QTest::newRow("own text replaces the standard") << int(Max_MKor_Min_MKor) << 0 << 100 << "Höchstens %s!"
                                                    << "150" << "OK" << "Höchstens 100!" << "100" << false;
    QTest::newRow("own text of blanks does not") << int(Max_MKor_Min_MKor) << 0 << 100 << "   " << "150" << "OK"
                                                 << kleinerGleich.arg(100) << "100" << false;
    // The maximum reads the value again after the minimum corrected it.
    QTest::newRow("minimum corrected, then above the maximum")
        << int(Max_MKor_Min_Korr) << 10 << 5 << "" << "3" << "OK" << kleinerGleich.arg(5) << "5" << false;
}

void tst_IntEdit::bereich()
{
    QFETCH(int, test);
    QFETCH(int, minWert);
    QFETCH(int, maxWert);
    QFETCH(QString, eigenerText);
    QFETCH(QString, eingabe);
    QFETCH(QString, antwort);
    QFETCH(QString, meldung);
    QFETCH(QString, ergebnis);
    QFETCH(bool, fokusZurueck);

    m_feld->setIsGrossKleinTest(MinMaxTest(test));
    m_feld->setMinwert(minWert);
    m_feld->setMaxWert(maxWert);
    m_feld->setIsZuGrossString(eigenerText);
    m_feld->setIsZuKleinString(eigenerText);
    ModalSkript skript;
    if (!antwort.isEmpty())
        skript.klicke(antwort);
    // Counts OnEnter: one for the eintreten call, and a second one when the range test returns the
    // focus to the field.
    QSignalSpy betreten(m_feld, &TStringEdit::OnEnter);

    eintreten(m_feld);
    m_feld->setText(eingabe);
    verlassen();

    QCOMPARE(m_feld->text(), ergebnis);
    // Exactly one box when an answer was scripted, none otherwise, and no box that the script did
    // not expect.
    QCOMPARE(skript.gesehen().size(), antwort.isEmpty() ? 0 : 1);
    QCOMPARE(skript.unerwartet(), 0);
    if (!antwort.isEmpty()) {
        const ModalSkript::Fenster &box = skript.gesehen().first();
        QCOMPARE(box.text, meldung);
        QCOMPARE(box.titel, "Warnung");
        // Boxes answered with OK carry only that button; question boxes carry &Ja and &Nein in
        // that order.
        QCOMPARE(box.knoepfe, antwort == "OK" ? QStringList{"OK"} : (QStringList{"&Ja", "&Nein"}));
    }
    // QTRY_COMPARE keeps processing events until the comparison holds or times out, so a focus
    // change that arrives after verlassen() returns still counts.
    QTRY_COMPARE(QApplication::focusWidget(), fokusZurueck ? static_cast<QWidget *>(m_feld) : m_danach);
    QCOMPARE(betreten.size(), fokusZurueck ? 2 : 1); // the field is entered again
    // m_danach reports Eingetreten only when the focus actually ended there.
    QCOMPARE(m_danach->Eingetreten(), !fokusZurueck);
}

void tst_IntEdit::eigeneMeldungMitFalschemFormat()
{
    m_feld->setIsGrossKleinTest(Max_MKor_Min_MKor);
    m_feld->setMaxWert(100);
    // %d in the own text does not fit the argument, so an error box about the format replaces the
    // range box.
    m_feld->setIsZuGrossString("Höchstens %d");
    ModalSkript skript;
    skript.klicke("OK");
    eintreten(m_feld);
    m_feld->setText("150");
    verlassen();
    QCOMPARE(skript.gesehen().size(), 1); // the error box, no range box
    QCOMPARE(skript.letzterText(), "Format 'Höchstens %d' ungültig oder nicht kompatibel mit Argument");
    QCOMPARE(m_feld->text(), "150"); // the test ended before the correction
}

void tst_IntEdit::ueber32BitInDieFehlerbox()
{
    m_feld->setIsGrossKleinTest(Max_MKor_Min_MKor);
    m_feld->setMaxWert(100);
    ModalSkript skript;
    skript.klicke("OK");
    eintreten(m_feld);
    // Eleven digits all pass the key filter; the value only fails when it is converted on leaving.
    QTest::keyClicks(m_feld, "99999999999"); // digits pass the key filter
    verlassen();
    QCOMPARE(skript.gesehen().size(), 1);
    // The conversion error box comes instead of the range test. The text stays as typed and the
    // focus still moves on to m_danach.
    QCOMPARE(skript.letzterText(), "'99999999999' ist kein gültiger Integerwert");
    QCOMPARE(m_feld->text(), "99999999999"); // stays as typed, no range test
    QCOMPARE(QApplication::focusWidget(), m_danach);
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m_feld->AsInteger());
    // 2147483648 is one above the 32-bit maximum, so even this nearest overflowing value throws
    // from AsInteger.
    m_feld->setText("2147483648");
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m_feld->AsInteger());
}

void tst_IntEdit::rechnerTaste_data()
{
    QTest::addColumn<long double>("wert");
    QTest::addColumn<QString>("ergebnis");

    // '?' rounds the calculator result half to even (2.5 to 2, 3.5 to 4) and truncates nothing
    // else away, so -7.25 gives -7. A result of 0 leaves "31" as it was.
    QTest::newRow("2.5 rounds to even 2") << 2.5L << "2";
    QTest::newRow("3.5 rounds to even 4") << 3.5L << "4";
    QTest::newRow("negative") << -7.25L << "-7";
    QTest::newRow("0: field unchanged") << 0.0L << "31";
}

void tst_IntEdit::rechnerTaste()
{
    QFETCH(long double, wert);
    QFETCH(QString, ergebnis);
    g_rechnerWert = wert;
    g_rechnerAufrufe = 0;
    RechnerWertHolen = RechnerAttrappe;
    m_feld->setText("31");
    eintreten(m_feld);
    const int anfang = SignaltonAnzahl();
    QTest::keyClick(m_feld, '?');
    QCOMPARE(g_rechnerAufrufe, 1);
    QCOMPARE(m_feld->text(), ergebnis);
    // The '?' key is consumed by the calculator call and not refused, so it adds no beep.
    QCOMPARE(SignaltonAnzahl(), anfang); // '?' is consumed, not refused
}

// A calculator result that no 32-bit field can hold must not wrap round
// into another number: the conversion error, the field unchanged.
void tst_IntEdit::rechnerWertUeber32Bit()
{
    g_rechnerWert = 1e15L;
    RechnerWertHolen = RechnerAttrappe;
    ModalSkript skript;
    skript.klicke("OK");
    m_feld->setText("31");
    eintreten(m_feld);
    QTest::keyClick(m_feld, '?');
    QCOMPARE(skript.letzterText(), "'1000000000000000' ist kein gültiger Integerwert");
    QCOMPARE(m_feld->text(), "31");
    // 3e7 as a fraction is 3e9 percent, beyond the 32-bit range, so setAsProcent throws and "31"
    // is kept.
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m_feld->setAsProcent(3e7L));
    QCOMPARE(m_feld->text(), "31");
}

// No stub is installed here, so '?' opens the real calculator dialog. The script's callback types
// 6*7= into it, presses Einfügen and returns mrNone, and the result 42 lands in the field as a
// change.
void tst_IntEdit::rechnerTasteMitEchtemRechner()
{
    ModalSkript skript;
    skript.dann([](QDialog *fenster) {
        auto *rechner = static_cast<TCalkForm *>(fenster);
        for (const char c : QByteArray("6*7="))
            rechner->RechnerTaste(c);
        Modal::klicke(fenster, "Einfügen");
        return int(mrNone);
    });
    eintreten(m_feld);
    QTest::keyClick(m_feld, '?');
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen().first().titel, "Taschenrechner");
    QCOMPARE(m_feld->text(), "42");
    QVERIFY(EingabeGeaendert);
}

void tst_IntEdit::prozent()
{
    // Percent values are rounded half to even: 12.5 gives 12 and 37.5 gives 38. AsProcent of 45
    // reads back 0.45.
    m_feld->setAsProcent(0.125L); // 12.5 -> 12
    QCOMPARE(m_feld->text(), "12");
    m_feld->setAsProcent(0.375L); // 37.5 -> 38
    QCOMPARE(m_feld->text(), "38");
    m_feld->setAsInteger(45);
    QCOMPARE(m_feld->AsProcent(), 0.45L);
}

void tst_IntEdit::jahr_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("leer");
    QTest::addColumn<QString>("ergebnis");

    // Worked examples: 0 to 30 become 2000 to 2030, 31 to 99 become 1931 to 1999, and values from
    // 100 upwards are kept. "-5" yields 1995, and "'98" yields 1998 once the quote is dropped.
    QTest::newRow("5") << "5" << int(NichtErlaubt) << "2005";
    QTest::newRow("0") << "0" << int(NichtErlaubt) << "2000";
    QTest::newRow("30") << "30" << int(NichtErlaubt) << "2030";
    QTest::newRow("31") << "31" << int(NichtErlaubt) << "1931";
    QTest::newRow("99") << "99" << int(NichtErlaubt) << "1999";
    QTest::newRow("100 stays") << "100" << int(NichtErlaubt) << "100";
    QTest::newRow("2024 stays") << "2024" << int(NichtErlaubt) << "2024";
    QTest::newRow("-5") << "-5" << int(NichtErlaubt) << "1995";
    // An empty year that may stay empty is still expanded, to "2000", when the field is left.
    QTest::newRow("empty that may stay empty") << "" << int(Erlaubt) << "2000";
    QTest::newRow("two-digit text with letters") << "'98" << int(NichtErlaubt) << "1998";
}

void tst_IntEdit::jahr()
{
    QFETCH(QString, eingabe);
    QFETCH(int, leer);
    QFETCH(QString, ergebnis);
    m_jahr->setLeerErlaubt(TLeerErlaubt(leer));
    eintreten(m_jahr);
    m_jahr->setText(eingabe);
    verlassen();
    QCOMPARE(m_jahr->text(), ergebnis);
}

KRUMEX_TEST_MAIN(tst_IntEdit)
#include "tst_IntEdit.moc"
