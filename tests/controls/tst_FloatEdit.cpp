/*
 * Tests the float edit in a window built by Eingabefenster. For each test, init creates the field
 * and a plain line edit after it, shows the window and leaves focus on the line edit, so each test
 * enters the field through eintreten and leaves it through verlassen. Data-driven cases cover
 * normalising, key filtering with caret positions and beep counts, Esc, and the min/max tests
 * whose modal messages ModalSkript answers. Further cases cover typed accessors, precision and the
 * calculator key. cleanup destroys the window, resets the input hooks and calls FormatDeutsch,
 * because several rows switch the decimal separator to a point.
 */
#include "controls/FloatEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Beep.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "support/Eingabefenster.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <memory>

namespace {

// Returned by RechnerAttrappe; rechnerTaste sets it per row before hooking RechnerAttrappe into
// RechnerWertHolen.
long double g_rechnerWert = 0;

long double RechnerAttrappe()
{
    return g_rechnerWert;
}

} // namespace

class tst_FloatEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void normalisieren_data();
    void normalisieren();
    void tippen_data();
    void tippen();
    void escNachAenderung();
    void bereich_data();
    void bereich();
    void typisierterZugriff();
    void grosseWerteBleibenWasSieSind_data();
    void grosseWerteBleibenWasSieSind();
    void fehlerBeimEintretenUeberspringtBereichstestNicht();
    void genauigkeitFormatiertErstBeimNormalisieren();
    void rechnerTaste_data();
    void rechnerTaste();

private:
    // If this QCOMPARE fails, it records the failure but returns only from this helper, so the
    // calling test goes on.
    void eintreten(QWidget *w)
    {
        Eingabefenster::eintreten(w);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    void verlassen() { Eingabefenster::verlassen(); }

    // Owning the window here lets cleanup destroy it, and with it both fields, before the hooks
    // and format are reset.
    std::unique_ptr<Eingabefenster> m_fenster;
    TFloatEdit *m_feld = nullptr;
    QLineEdit *m_danach = nullptr;
};

void tst_FloatEdit::init()
{
    m_fenster = std::make_unique<Eingabefenster>();
    m_feld = m_fenster->neu<TFloatEdit>("edtFaktor");
    m_danach = m_fenster->neu<QLineEdit>("edtDanach");
    QVERIFY(m_fenster->zeigen());
    // Starting on the line edit makes eintreten a real focus change into the float field.
    m_danach->setFocus();
}

void tst_FloatEdit::cleanup()
{
    m_fenster.reset();
    EingabeHooksZuruecksetzen();
    FormatDeutsch();
}

void tst_FloatEdit::normalisieren_data()
{
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("ohneVorzeichen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");

    // A point or a comma counts as the decimal mark, and the first one found wins: '1.234,5'
    // becomes 1,23 at two decimals. A lone minus, a lone mark or letters give plain zero without a
    // sign.
    QTest::newRow("point becomes comma") << QChar(',') << 2 << false << "1.5" << "1,50";
    QTest::newRow("first mark is the decimal mark") << QChar(',') << 2 << false << "1.234,5" << "1,23";
    QTest::newRow("whole number") << QChar(',') << 2 << false << "12" << "12,00";
    QTest::newRow("mark first") << QChar(',') << 2 << false << ",5" << "0,50";
    QTest::newRow("minus and mark") << QChar(',') << 2 << false << "-.5" << "-0,50";
    QTest::newRow("minus alone: no negative zero") << QChar(',') << 2 << false << "-" << "0,00";
    QTest::newRow("mark alone") << QChar(',') << 2 << false << "," << "0,00";
    QTest::newRow("letters only") << QChar(',') << 2 << false << "abc" << "0,00";
    QTest::newRow("rounds at the last decimal") << QChar(',') << 2 << false << "2,999" << "3,00";
    // An emptied field becomes '0,0', not the text padded to the set number of decimals.
    QTest::newRow("emptied field") << QChar(',') << 2 << false << "" << "0,0";
    QTest::newRow("unsigned drops the minus") << QChar(',') << 2 << true << "-1,5" << "1,50";
    QTest::newRow("four decimals") << QChar(',') << 4 << false << "1,5" << "1,5000";
    // With no decimals the value is rounded to a whole number: 2,6 gives 3.
    QTest::newRow("no decimals") << QChar(',') << 0 << false << "2,6" << "3";
    QTest::newRow("point system: comma becomes point") << QChar('.') << 2 << false << "1,5" << "1.50";
    QTest::newRow("point system: first mark") << QChar('.') << 2 << false << "1.234,5" << "1.23";
    QTest::newRow("point system: whole number") << QChar('.') << 2 << false << "3" << "3.00";
}

void tst_FloatEdit::normalisieren()
{
    QFETCH(QChar, trenner);
    QFETCH(int, stellen);
    QFETCH(bool, ohneVorzeichen);
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    // FormatSettings gives access to settings that every field reads, which is why cleanup must
    // restore them.
    FormatSettings().DecimalSeparator = trenner;
    m_feld->setGenauigkeit(stellen);
    m_feld->setIsUnsigned(ohneVorzeichen);
    eintreten(m_feld);
    // AsString already yields the normalised text before leaving, and leaving writes the same text
    // into the field.
    m_feld->setText(text);
    QCOMPARE(m_feld->AsString(), ergebnis);
    verlassen();
    QCOMPARE(m_feld->text(), ergebnis);
}

// Keys typed into a field that holds "vorher" with the caret at "caret"
// (-1: the whole text selected). '\b' is Backspace, '\x7f' Delete.
void tst_FloatEdit::tippen_data()
{
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<int>("caretNachher");
    QTest::addColumn<int>("toene");

    const QChar komma(',');
    // A mark typed at the start, or just behind a leading minus, inserts a 0 first: '5' becomes
    // '0,5' with the caret behind the mark. A point typed in a comma system becomes a comma.
    QTest::newRow("comma at the start") << komma << "5" << 0 << "," << "0,5" << 2 << 0;
    QTest::newRow("point at the start becomes comma") << komma << "5" << 0 << "." << "0,5" << 2 << 0;
    QTest::newRow("comma behind a leading minus") << komma << "-5" << 1 << "," << "-0,5" << 3 << 0;
    QTest::newRow("point typed inside") << komma << "12" << 2 << ".3" << "12,3" << 4 << 0;
    // A second mark beeps, and a fourth decimal typed at the end beeps. A digit typed among the
    // decimals is inserted and the last decimal drops: '1,234' with caret 3 and '9' gives '1,293'.
    QTest::newRow("second comma beeps") << komma << "1,5" << 3 << "," << "1,5" << 3 << 1;
    QTest::newRow("third decimal still passes") << komma << "1,23" << 4 << "4" << "1,234" << 5 << 0;
    QTest::newRow("fourth decimal at the end beeps") << komma << "1,234" << 5 << "5" << "1,234" << 5 << 1;
    QTest::newRow("full: digit inside drops the last") << komma << "1,234" << 3 << "9" << "1,293" << 4 << 0;
    QTest::newRow("digits before the comma are free") << komma << "1,234" << 1 << "9" << "19,234" << 2 << 0;
    // Backspace just behind the comma, or Delete just before it, removes the comma and every
    // decimal: '12,34' becomes '12' with the caret at 2.
    QTest::newRow("Backspace behind the comma") << komma << "12,34" << 3 << "\b" << "12" << 2 << 0;
    QTest::newRow("Backspace elsewhere") << komma << "12,34" << 4 << "\b" << "12,4" << 3 << 0;
    QTest::newRow("Delete before the comma") << komma << "12,34" << 2 << "\x7f" << "12" << 2 << 0;
    QTest::newRow("Delete elsewhere") << komma << "12,34" << 3 << "\x7f" << "12,4" << 3 << 0;
    QTest::newRow("Delete with a selection empties") << komma << "12,34" << -1 << "\x7f" << "" << 0 << 0;
    QTest::newRow("minus at the start") << komma << "12" << 0 << "-" << "-12" << 1 << 0;
    // A minus is accepted only at position 0; anywhere else it beeps, as a letter does, and the
    // text stays.
    QTest::newRow("minus inside beeps") << komma << "12" << 1 << "-" << "12" << 1 << 1;
    QTest::newRow("letter beeps") << komma << "12" << 2 << "a" << "12" << 2 << 1;
    // In the point system a typed comma becomes a point, and at the start it also gets a leading
    // 0.
    QTest::newRow("point system: comma at the start") << QChar('.') << "5" << 0 << "," << "0.5" << 2 << 0;
    QTest::newRow("point system: comma inside") << QChar('.') << "5" << 1 << "," << "5." << 2 << 0;
}

void tst_FloatEdit::tippen()
{
    QFETCH(QChar, trenner);
    QFETCH(QString, vorher);
    QFETCH(int, caret);
    QFETCH(QString, getippt);
    QFETCH(QString, nachher);
    QFETCH(int, caretNachher);
    QFETCH(int, toene);
    FormatSettings().DecimalSeparator = trenner;
    eintreten(m_feld);
    m_feld->setText(vorher);
    if (caret < 0)
        m_feld->selectAll();
    else
        m_feld->setCursorPosition(caret);
    // Beeps are counted from here, so only the typed keys count, not the beeps from entering or
    // setText.
    const int anfang = SignaltonAnzahl();
    // Every other character goes in as a Latin-1 key click; '\b' and '\x7f' become the Backspace
    // and Delete keys.
    for (const QChar c : getippt) {
        if (c == '\b')
            QTest::keyClick(m_feld, Qt::Key_Backspace);
        else if (c == '\x7f')
            QTest::keyClick(m_feld, Qt::Key_Delete);
        else
            QTest::keyClick(m_feld, c.toLatin1());
    }
    QCOMPARE(m_feld->text(), nachher);
    QCOMPARE(m_feld->cursorPosition(), caretNachher);
    QCOMPARE(SignaltonAnzahl() - anfang, toene);
}

void tst_FloatEdit::escNachAenderung()
{
    m_feld->setAsFloat(1.5L);
    eintreten(m_feld);
    // Entering formats 1.5 with two decimals as '1,50'.
    QCOMPARE(m_feld->text(), "1,50");
    QVERIFY(!EingabeGeaendert); // normalising before the base step is no change
    // Entering selects the whole text, so typing '27' replaces it rather than appending.
    QTest::keyClicks(m_feld, "27");
    QCOMPARE(m_feld->text(), "27");
    QVERIFY(EingabeGeaendert);
    // The first Esc restores the text the field had on entry; a second Esc, with nothing changed,
    // reaches the window and hides it.
    QTest::keyClick(m_feld, Qt::Key_Escape);
    QCOMPARE(m_feld->text(), "1,50");
    QVERIFY(m_fenster->fenster()->isVisible());
    QTest::keyClick(m_feld, Qt::Key_Escape);
    QVERIFY(!m_fenster->fenster()->isVisible());
}

void tst_FloatEdit::bereich_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<double>("minWert");
    QTest::addColumn<double>("maxWert");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<bool>("fokusZurueck");

    // Rows without an answer expect no dialog. Max_Korr_Min_Free silently clamps 2.7 to 2,50,
    // Max_MKor_Min_MKor clamps 0,2 to 0,50 after a message, and Max_Grenz_Min_Grenz keeps 3,00
    // after its message but takes focus back. Max_Frag_Min_Frag keeps the value and takes focus
    // back only on No.
    QTest::newRow("Korr: below the maximum stays") << int(Max_Korr_Min_Free) << 0.0 << 2.5 << "2.3" << "" << ""
                                                   << "2,30" << false;
    QTest::newRow("Korr: above becomes the maximum") << int(Max_Korr_Min_Free) << 0.0 << 2.5 << "2.7" << "" << ""
                                                     << "2,50" << false;
    QTest::newRow("MKor below names the limit with decimals")
        << int(Max_MKor_Min_MKor) << 0.5 << 2.5 << "0,2" << "OK"
        << "Der eingegebene Wert muß größer oder gleich 0,50 sein" << "0,50" << false;
    QTest::newRow("Grenz above keeps the value") << int(Max_Grenz_Min_Grenz) << 0.0 << 2.5 << "3" << "OK"
                                                 << "Der eingegebene Wert muß kleiner oder gleich 2,50 sein"
                                                 << "3,00" << true;
    QTest::newRow("Frag below, No") << int(Max_Frag_Min_Frag) << 0.5 << 2.5 << "0,1" << "&Nein"
                                    << "Soll der eingegebene Wert wirklich kleiner als 0,50 sein" << "0,10" << true;
    QTest::newRow("Frag above, Yes") << int(Max_Frag_Min_Frag) << 0.5 << 2.5 << "9" << "&Ja"
                                     << "Soll der eingegebene Wert wirklich größer als 2,50 sein" << "9,00" << false;
    // The test reads the normalised value: 2,504 is 2,50, which is not above 2,5.
    QTest::newRow("compared after normalising") << int(Max_MKor_Min_Free) << 0.0 << 2.5 << "2,504" << "" << ""
                                                << "2,50" << false;
}

void tst_FloatEdit::bereich()
{
    QFETCH(int, test);
    QFETCH(double, minWert);
    QFETCH(double, maxWert);
    QFETCH(QString, eingabe);
    QFETCH(QString, antwort);
    QFETCH(QString, meldung);
    QFETCH(QString, ergebnis);
    QFETCH(bool, fokusZurueck);
    m_feld->setIsGrossKleinTest(MinMaxTest(test));
    m_feld->setMinwert(minWert);
    m_feld->setMaxWert(maxWert);
    // The script is set up before entering, so it can answer the box raised while leaving and
    // record its text.
    ModalSkript skript;
    if (!antwort.isEmpty())
        skript.klicke(antwort);
    eintreten(m_feld);
    m_feld->setText(eingabe);
    verlassen();
    QCOMPARE(m_feld->text(), ergebnis);
    QCOMPARE(skript.gesehen().size(), antwort.isEmpty() ? 0 : 1);
    if (!antwort.isEmpty())
        QCOMPARE(skript.letzterText(), meldung);
    // QTRY_COMPARE keeps processing events until the expected widget holds focus or its timeout
    // runs out.
    QTRY_COMPARE(QApplication::focusWidget(), fokusZurueck ? static_cast<QWidget *>(m_feld) : m_danach);
}

void tst_FloatEdit::grosseWerteBleibenWasSieSind_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("ohneTest");   // the text after leaving without a range test
    QTest::addColumn<QString>("mitMaximum"); // after leaving with Max_Korr_Min_Korr and maximum 100
    // e57 is a 1 followed by 57 zeros. Large values must come back in plain digits with ',00' and
    // no exponent; with a maximum of 100 they clamp to 100,00.
    const QString e57 = "1" + QString(57, '0');
    QTest::newRow("1e57") << e57 << e57 + ",00" << "100,00";
    QTest::newRow("1e60") << "1" + QString(60, '0') << "1" + QString(60, '0') + ",00" << "100,00";
    // The 23-digit input is rounded to 18 significant digits: the nineteenth digit, 9, turns
    // ...678 into ...679, and the rest become zeros.
    QTest::newRow("beyond 18 digits") << "12345678901234567891234" << "12345678901234567900000,00" << "100,00";
    // The tie 2,675 rounds up to 2,68, with or without the range test.
    QTest::newRow("tie at the second decimal") << "2,675" << "2,68" << "2,68";
}

void tst_FloatEdit::grosseWerteBleibenWasSieSind()
{
    // A value is written in plain digits and read back as itself, so the range test sees it.
    QFETCH(QString, eingabe);
    QFETCH(QString, ohneTest);
    QFETCH(QString, mitMaximum);
    eintreten(m_feld);
    m_feld->setText(eingabe);
    verlassen();
    QCOMPARE(m_feld->text(), ohneTest);
    QVERIFY(!m_feld->text().contains('e'));
    // The numeric value must equal the shown text read back, which is what lets the range test
    // compare large values correctly.
    QCOMPARE(double(m_feld->AsFloat()), double(StrToFloat(ohneTest)));

    m_feld->setIsGrossKleinTest(Max_Korr_Min_Korr);
    m_feld->setMaxWert(100);
    eintreten(m_feld);
    m_feld->setText(eingabe);
    verlassen();
    QCOMPARE(m_feld->text(), mitMaximum);
}

void tst_FloatEdit::fehlerBeimEintretenUeberspringtBereichstestNicht()
{
    // A text beyond the extended range fails to normalise when the field is
    // entered; the field still counts as entered, so leaving it tests the range.
    m_feld->setIsGrossKleinTest(Max_Korr_Min_Korr);
    m_feld->setMaxWert(100);
    m_feld->setText("1" + QString(5000, '0'));
    ModalSkript skript;
    skript.klicke("OK");
    // Entering shows exactly one error box; the field still counts as entered, so leaving with 150
    // clamps to 100,00 and focus moves on.
    eintreten(m_feld);
    QCOMPARE(skript.gesehen().size(), 1);
    QVERIFY(skript.letzterText().contains("ist kein gültiger Gleitkommawert"));
    m_feld->setText("150");
    verlassen();
    QCOMPARE(m_feld->text(), QString("100,00"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_danach));
}

void tst_FloatEdit::typisierterZugriff()
{
    struct Fall
    {
        const char *text;
        int ganz; // AsInteger: halves to even
    };
    // Worked cases: 2,5 gives 2, 3,5 gives 4, -2,5 gives -2, and 2,51, being above the half, gives
    // 3.
    for (const Fall &f : {Fall{"2,5", 2}, Fall{"3,5", 4}, Fall{"-2,5", -2}, Fall{"2,51", 3}}) {
        m_feld->setText(f.text);
        QCOMPARE(m_feld->AsInteger(), f.ganz);
    }
    m_feld->setText("3000000000");
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m_feld->AsInteger()); // no wrap-round beyond 32 bits
    m_feld->setText("1.234,5");
    QCOMPARE(m_feld->AsFloat(), 1.23L); // the normalised text, not the typed one
    m_feld->setAsInteger(7);
    QCOMPARE(m_feld->text(), "7,00");
    // -0.004 rounds to zero at two decimals and is shown as '0,00', without a minus sign.
    m_feld->setAsFloat(-0.004L);
    QCOMPARE(m_feld->text(), "0,00");
    // setAsProcent shows the value times 100, so 0.125 gives 12,50; AsProcent divides by 100, so
    // 50 gives 0.5.
    m_feld->setAsProcent(0.125L);
    QCOMPARE(m_feld->text(), "12,50");
    m_feld->setText("50");
    QCOMPARE(m_feld->AsProcent(), 0.5L);
    // setAsString normalises as well: the point becomes a comma and the text is cut to two
    // decimals, giving 3,14.
    m_feld->setAsString("3.14159");
    QCOMPARE(m_feld->text(), "3,14");
}

void tst_FloatEdit::genauigkeitFormatiertErstBeimNormalisieren()
{
    // setAsString formats with the current two decimals as '1,23'; setGenauigkeit(1) does not
    // reformat, and only entering applies one decimal, giving '1,2'.
    m_feld->setAsString("1,234");
    m_feld->setGenauigkeit(1);
    QCOMPARE(m_feld->text(), "1,23");
    eintreten(m_feld);
    QCOMPARE(m_feld->text(), "1,2");
}

void tst_FloatEdit::rechnerTaste_data()
{
    QTest::addColumn<long double>("wert");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("value taken over") << 2.5L << "2,50";
    QTest::newRow("rounded to the decimals") << 1.0L / 3.0L << "0,33";
    // A calculator result of 0 leaves the field's text '7,25' untouched.
    QTest::newRow("0: field unchanged") << 0.0L << "7,25";
}

void tst_FloatEdit::rechnerTaste()
{
    QFETCH(long double, wert);
    QFETCH(QString, ergebnis);
    g_rechnerWert = wert;
    // Routes the field's calculator call to RechnerAttrappe, so the '?' key receives
    // g_rechnerWert.
    RechnerWertHolen = RechnerAttrappe;
    m_feld->setText("7,25");
    eintreten(m_feld);
    // The '?' key writes the calculator value rounded to the field's decimals: 1/3 becomes 0,33.
    QTest::keyClick(m_feld, '?');
    QCOMPARE(m_feld->text(), ergebnis);
}

KRUMEX_TEST_MAIN(tst_FloatEdit)
#include "tst_FloatEdit.moc"
