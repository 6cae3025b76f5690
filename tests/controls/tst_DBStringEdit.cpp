/*
 * Checks the data-aware string edit against a two-record in-memory dataset. For each test, init
 * builds a new dialog with a plain edit before and after the data edit, binds the data edit to
 * field TEXT through a data source, and leaves focus on the first plain edit. Each test therefore
 * enters the data edit itself through betrete. The tests then drive the edit with simulated keys
 * and dataset calls, and compare its text, selection, colour and focus with the dataset's state
 * and field values. cleanup deletes the dialog and calls EingabeHooksZuruecksetzen, so flags such
 * as EingabeGeaendert start fresh in the next test.
 */
#include "controls/DBStringEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Beep.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Dialogs.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QSignalSpy>
#include <QVBoxLayout>

// A dialog with a plain edit before and after the data-aware edit, which
// shows field TEXT of a two-record in-memory dataset (fields TEXT, ZAHL, WERT, DATUM).
class tst_DBStringEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zeigtDenAktuellenDatensatz();
    void betretenStartetDasBearbeiten_data();
    void betretenStartetDasBearbeiten();
    void getippterTextGehtBeimVerlassenInsFeld();
    void ohneBearbeitenWirdNichtsGetippt();
    void escLaedtDasFeldZurueck();
    void enterUndPfeileBewegenDenFokus();
    void abgelehnterTextBehaeltDenFokus();
    void zahlenfeldNimmtNurZahlzeichen();
    void fehlerFaerben_data();
    void fehlerFaerben();
    void roMerktDieFarbe();
    void nurLesenErsteTasteHebtAuswahlAuf();

private:
    void betrete(QWidget *w) const;

    // Parent of every object init creates; cleanup deletes only this pointer and then clears it.
    QDialog *m_fenster = nullptr;
    TClientDataSet *m_daten = nullptr;
    TDataSource *m_quelle = nullptr;
    TStringEdit *m_vorher = nullptr;
    TDBStringEdit *m_edit = nullptr;
    TStringEdit *m_nachher = nullptr;
};

void tst_DBStringEdit::init()
{
    m_fenster = new QDialog;
    m_daten = new TClientDataSet(m_fenster);
    m_daten->setFieldDefs({{"TEXT", ftString, 20}, {"ZAHL", ftInteger}, {"WERT", ftFloat}, {"DATUM", ftDateTime}});
    // Record one holds Mais, 3, 1,5 and record two Weizen, 7, 2,5; most tests expect Mais because
    // the opened dataset starts on record one.
    m_daten->DatenLaden({{"Mais", 3, 1.5, "01.04.2024"}, {"Weizen", 7, 2.5, "15.09.2024"}});
    m_daten->Open();
    m_quelle = new TDataSource(m_fenster);
    m_quelle->setDataSet(m_daten);

    auto *layout = new QVBoxLayout(m_fenster);
    m_vorher = new TStringEdit(m_fenster);
    m_vorher->setObjectName("vorher");
    m_edit = new TDBStringEdit(m_fenster);
    m_edit->setObjectName("edtFruchtart");
    m_edit->setToolTip("Fruchtart");
    m_edit->setDataSource(m_quelle);
    m_edit->setDataField("TEXT");
    m_nachher = new TStringEdit(m_fenster);
    m_nachher->setObjectName("nachher");
    layout->addWidget(m_vorher);
    layout->addWidget(m_edit);
    layout->addWidget(m_nachher);
    m_fenster->show();
    // Comparisons with QApplication::focusWidget need the dialog to be the active window, so init
    // aborts the test if activation never happens.
    QVERIFY(QTest::qWaitForWindowActive(m_fenster));
    // Every test starts outside the data edit, so that betrete causes a real focus change into it.
    m_vorher->setFocus(Qt::OtherFocusReason);
}

void tst_DBStringEdit::cleanup()
{
    delete m_fenster;
    m_fenster = nullptr;
    EingabeHooksZuruecksetzen();
}

void tst_DBStringEdit::betrete(QWidget *w) const
{
    // The Tab reason makes the focus change look like tabbing in; if this QCOMPARE fails, it
    // records the failure but returns only from this helper.
    w->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), w);
}

void tst_DBStringEdit::zeigtDenAktuellenDatensatz()
{
    QCOMPARE(m_edit->text(), QString("Mais"));
    m_daten->Next();
    QCOMPARE(m_edit->text(), QString("Weizen"));
    m_daten->Edit();
    m_daten->FieldByName("TEXT")->setAsString("Roggen");
    QCOMPARE(m_edit->text(), QString("Roggen"));
    // Closing the dataset empties the edit rather than leaving the last value on screen.
    m_daten->Close();
    QCOMPARE(m_edit->text(), QString());
}

void tst_DBStringEdit::betretenStartetDasBearbeiten_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("kannAendern");
    // fall chooses the setup, zustand the state expected after entering, and kannAendern the
    // answer of KannAendernBeimBetreten. Only the browsing row with auto-edit moves to dsEdit, and
    // an inserting dataset stays in dsInsert. Rows without auto-edit or with either side read-only
    // stay in dsBrowse, and only the two read-only rows report false.
    QTest::newRow("browsing, auto-edit") << "" << int(dsEdit) << true;
    QTest::newRow("already inserting") << "einfuegen" << int(dsInsert) << true;
    QTest::newRow("no auto-edit") << "ohneAutoEdit" << int(dsBrowse) << true;
    QTest::newRow("edit read-only") << "nurLesen" << int(dsBrowse) << false;
    QTest::newRow("dataset read-only") << "datenNurLesen" << int(dsBrowse) << false;
}

void tst_DBStringEdit::betretenStartetDasBearbeiten()
{
    QFETCH(QString, fall);
    QFETCH(int, zustand);
    QFETCH(bool, kannAendern);
    if (fall == "einfuegen")
        m_daten->Append();
    else if (fall == "ohneAutoEdit")
        m_quelle->setAutoEdit(false);
    else if (fall == "nurLesen")
        m_edit->setReadOnly(true);
    else if (fall == "datenNurLesen")
        m_daten->setReadOnly(true);
    // Entering must start editing without appending or dropping a record, so the count is compared
    // afterwards.
    const int anzahl = m_daten->RecordCount();

    betrete(m_edit);
    QCOMPARE(int(m_daten->State()), zustand);
    QCOMPARE(m_edit->KannAendernBeimBetreten(), kannAendern);
    QCOMPARE(m_daten->RecordCount(), anzahl);
}

void tst_DBStringEdit::getippterTextGehtBeimVerlassenInsFeld()
{
    betrete(m_edit);
    QTest::keyClicks(m_edit, "Hafer");
    QVERIFY(EingabeGeaendert);
    QCOMPARE(m_daten->FieldByName("TEXT")->AsString(), QString("Mais")); // not before leaving
    // Tab leaves the edit, and only then is the typed text written into the field; the dataset
    // stays in edit state until Post.
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QCOMPARE(m_daten->FieldByName("TEXT")->AsString(), QString("Hafer"));
    m_daten->Post();
    // First re-reads record one after Post, which shows the value was stored and that the edit
    // displays it again.
    m_daten->First();
    QCOMPARE(m_daten->FieldByName("TEXT")->AsString(), QString("Hafer"));
    QCOMPARE(m_edit->text(), QString("Hafer"));
}

void tst_DBStringEdit::ohneBearbeitenWirdNichtsGetippt()
{
    // Without auto-edit, entering leaves the dataset browsing, so the typed letters, Backspace and
    // Delete must all be swallowed.
    m_quelle->setAutoEdit(false);
    betrete(m_edit);
    QTest::keyClicks(m_edit, "xy");
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    QCOMPARE(m_edit->text(), QString("Mais"));
    QCOMPARE(m_daten->State(), dsBrowse);
}

void tst_DBStringEdit::escLaedtDasFeldZurueck()
{
    betrete(m_edit);
    QTest::keyClicks(m_edit, "Gerste");
    QVERIFY(EingabeGeaendert);
    // Esc must be consumed by the edit; the spy shows it never reaches the dialog, which would
    // otherwise reject and close.
    QSignalSpy abgelehnt(m_fenster, &QDialog::rejected);
    QTest::keyClick(m_edit, Qt::Key_Escape);
    QCOMPARE(m_edit->text(), QString("Mais"));
    // After reloading, the whole reloaded text is selected and the changed flag is cleared.
    QCOMPARE(m_edit->selectedText(), QString("Mais"));
    QCOMPARE(EingabeGeaendert, false);
    QCOMPARE(abgelehnt.count(), 0);
    // Nothing typed is written on leaving.
    m_daten->FieldByName("TEXT")->setAsString("Dinkel");
    // Leaving after Esc must not write the edit's text back, so the value set straight on the
    // field survives.
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QCOMPARE(m_daten->FieldByName("TEXT")->AsString(), QString("Dinkel"));
}

void tst_DBStringEdit::enterUndPfeileBewegenDenFokus()
{
    // Return and Down move focus to the next edit and Up to the previous one; none of them beeps
    // or alters the text.
    const int toene = SignaltonAnzahl();
    betrete(m_edit);
    QTest::keyClick(m_edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_nachher);
    betrete(m_edit);
    QTest::keyClick(m_edit, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), m_vorher);
    betrete(m_edit);
    QTest::keyClick(m_edit, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_nachher);
    QCOMPARE(m_edit->text(), QString("Mais"));
    QCOMPARE(SignaltonAnzahl(), toene);
}

void tst_DBStringEdit::abgelehnterTextBehaeltDenFokus()
{
    // Rebinding to integer field ZAHL shows '3'; typing '-2' behind the digit gives '3-2', which
    // the edit accepts as text but the field cannot take.
    m_edit->setDataField("ZAHL");
    betrete(m_edit);
    m_edit->setCursorPosition(1);
    QTest::keyClicks(m_edit, "-2");
    QCOMPARE(m_edit->text(), QString("3-2"));
    // The script answers the modal error box with OK and records it, so leaving with Tab shows one
    // message, focus stays in the edit and ZAHL keeps 3.
    ModalSkript skript;
    skript.klicke("OK");
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen().at(0).text, QString("'3-2' ist kein gültiger Integerwert"));
    QCOMPARE(QApplication::focusWidget(), m_edit);
    QCOMPARE(m_daten->FieldByName("ZAHL")->AsInteger(), 3);
}

void tst_DBStringEdit::zahlenfeldNimmtNurZahlzeichen()
{
    m_edit->setDataField("WERT");
    betrete(m_edit);
    // end(false) puts the caret behind '1,5' without selecting; the letter a beeps once and is
    // dropped, and the 5 is appended, giving '1,55'.
    m_edit->end(false);
    const int toene = SignaltonAnzahl();
    QTest::keyClicks(m_edit, "a5");
    QCOMPARE(SignaltonAnzahl(), toene + 1);
    QCOMPARE(m_edit->text(), QString("1,55"));
}

void tst_DBStringEdit::fehlerFaerben_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("farbe"); // fehler, normal or vorher
    // A default QVariant serves as the null value passed to setValue.
    const QVariant null;
    // fehler expects FehlerFarbe, normal the edit's GrundFarbe, and vorher the colour set
    // beforehand. In zero-or-blank mode, blanks, integer 0, float 0 and a null date colour as
    // errors, while a set date keeps its colour. In null mode, integer 0 stays normal.
    QTest::newRow("text of blanks, zero or blank") << "TEXT" << QVariant("   ") << int(cnstFaerbenWenn0orLeer) << "fehler";
    QTest::newRow("text, zero or blank") << "TEXT" << QVariant("Mais") << int(cnstFaerbenWenn0orLeer) << "normal";
    QTest::newRow("integer 0") << "ZAHL" << QVariant(0) << int(cnstFaerbenWenn0orLeer) << "fehler";
    QTest::newRow("integer 5") << "ZAHL" << QVariant(5) << int(cnstFaerbenWenn0orLeer) << "normal";
    QTest::newRow("float 0") << "WERT" << QVariant(0.0) << int(cnstFaerbenWenn0orLeer) << "fehler";
    QTest::newRow("date keeps its colour") << "DATUM" << QVariant("01.01.2024") << int(cnstFaerbenWenn0orLeer) << "vorher";
    QTest::newRow("null date, zero or blank") << "DATUM" << null << int(cnstFaerbenWenn0orLeer) << "fehler";
    QTest::newRow("null text, when null") << "TEXT" << null << int(cnstFaerbenWennNull) << "fehler";
    QTest::newRow("integer 0, only when null") << "ZAHL" << QVariant(0) << int(cnstFaerbenWennNull) << "normal";
    QTest::newRow("null, no colouring") << "ZAHL" << null << int(cnstNichtFaeben) << "normal";
}

void tst_DBStringEdit::fehlerFaerben()
{
    QFETCH(QString, feld);
    QFETCH(QVariant, wert);
    QFETCH(int, modus);
    QFETCH(QString, farbe);
    const QColor vorher(1, 2, 3);
    m_edit->setColor(vorher);
    m_edit->setFehler_Faerben(TFehlerFaeben(modus));
    QCOMPARE(m_edit->Color(), vorher); // the mode alone paints nothing
    m_edit->setDataField(feld);
    // The colour is checked right after the field value changes, so it must follow field changes
    // without the edit being entered.
    m_daten->Edit();
    m_daten->FieldByName(feld)->setValue(wert);
    const QColor erwartet = farbe == "fehler" ? FehlerFarbe : farbe == "normal" ? m_edit->GrundFarbe() : vorher;
    QCOMPARE(m_edit->Color(), erwartet);

    // Read-only, the normal colour is the read-only colour.
    if (farbe == "normal") {
        // Next then Prior reloads the same record, so the colour is worked out again while the
        // edit is read-only.
        m_edit->SetRO(true);
        m_daten->Next();
        m_daten->Prior();
        QCOMPARE(m_edit->Color(), TStringEdit::ReadOnlyFarbe);
    }
}

void tst_DBStringEdit::roMerktDieFarbe()
{
    const QColor eigene(200, 220, 240);
    m_edit->setColor(eigene);
    // SetRO keeps the custom colour as GrundFarbe, paints ReadOnlyFarbe and removes the tab stop;
    // SetRO(false) restores both.
    m_edit->SetRO(true);
    QCOMPARE(m_edit->GrundFarbe(), eigene);
    QCOMPARE(m_edit->Color(), TStringEdit::ReadOnlyFarbe);
    QVERIFY(!m_edit->TabStop());
    m_edit->SetRO(false);
    QCOMPARE(m_edit->Color(), eigene);
    QVERIFY(m_edit->TabStop());
}

void tst_DBStringEdit::nurLesenErsteTasteHebtAuswahlAuf()
{
    // Entering a read-only edit selects all of its text; the first key only removes that selection
    // and puts the caret at 0, leaving 'Mais' unchanged.
    m_edit->setReadOnly(true);
    betrete(m_edit);
    QCOMPARE(m_edit->selectedText(), QString("Mais"));
    QTest::keyClick(m_edit, Qt::Key_X);
    QVERIFY(!m_edit->hasSelectedText());
    QCOMPARE(m_edit->cursorPosition(), 0);
    QCOMPARE(m_edit->text(), QString("Mais"));
}

KRUMEX_TEST_MAIN(tst_DBStringEdit)
#include "tst_DBStringEdit.moc"
