#include "controls/StringEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Beep.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

QStringList g_hinweise;

void HinweisMerken(const QString &hinweis)
{
    g_hinweise << hinweis;
}

} // namespace

class tst_StringEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eintretenUndVerlassen();
    void geaendertFolgtDemText();
    void escStelltHerUndZweitesEscGehtWeiter();
    void escOhneAenderungGehtWeiter();
    void navigation_data();
    void navigation();
    void fensterwechselIstKeinVerlassen();
    void fensterFiltertTasten();
    void nurLesen();
    void nurLesenAusDemLayout();
    void minusErlaubt_data();
    void minusErlaubt();
    void codeTextZeigtAnfang();
    void tippenOhneAktivesFenster();

private:
    TStringEdit *feld(const char *name) { return m_fenster->findChild<TStringEdit *>(name); }
    void fokus(QWidget *w);

    std::unique_ptr<QDialog> m_fenster;
};

void tst_StringEdit::init()
{
    // A dialog with three fields and a button, in this tab order.
    m_fenster = std::make_unique<QDialog>();
    for (const char *name : {"edtEins", "edtZwei", "edtDrei"}) {
        auto *e = new TStringEdit(m_fenster.get());
        e->setObjectName(name);
        e->setGeometry(10, 10 + 30 * int(m_fenster->children().size()), 100, 22);
    }
    auto *knopf = new QPushButton("Weiter", m_fenster.get());
    knopf->setObjectName("btnWeiter");
    knopf->setGeometry(10, 130, 80, 25);
    feld("edtEins")->setText("Alt");
    feld("edtEins")->setHint("Betrieb");
    m_fenster->show();
    QApplication::setActiveWindow(m_fenster.get());
    QVERIFY(QTest::qWaitForWindowActive(m_fenster.get()));
    g_hinweise.clear();
    HinweisZeigen = HinweisMerken;
}

void tst_StringEdit::cleanup()
{
    m_fenster.reset();
    EingabeHooksZuruecksetzen();
}

void tst_StringEdit::fokus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

void tst_StringEdit::eintretenUndVerlassen()
{
    TStringEdit *eins = feld("edtEins");
    fokus(feld("edtDrei"));
    QSignalSpy betreten(eins, &TStringEdit::OnEnter);
    QSignalSpy verlassen(eins, &TStringEdit::OnExit);
    g_hinweise.clear();

    fokus(eins);
    QCOMPARE(betreten.size(), 1);
    QVERIFY(eins->Eingetreten());
    QCOMPARE(eins->selectedText(), "Alt"); // AutoSelect
    QCOMPARE(g_hinweise, (QStringList{"", "Betrieb"})); // the field left before clears the hint
    QVERIFY(!EingabeGeaendert);

    QTest::keyClick(eins, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), feld("edtZwei"));
    QCOMPARE(verlassen.size(), 1);
    QVERIFY(!eins->Eingetreten());
    QCOMPARE(g_hinweise, (QStringList{"", "Betrieb", "", ""})); // the hint goes; the next field has none
}

void tst_StringEdit::geaendertFolgtDemText()
{
    TStringEdit *eins = feld("edtEins");
    fokus(eins);
    QTest::keyClick(eins, Qt::Key_End);
    QTest::keyClicks(eins, "x");
    QVERIFY(EingabeGeaendert);
    QTest::keyClick(eins, Qt::Key_Backspace);
    QCOMPARE(eins->text(), "Alt");
    QVERIFY(!EingabeGeaendert); // equal to the remembered text again
    eins->setText("Neu");        // by code while entered
    QVERIFY(EingabeGeaendert);
    QTest::keyClick(eins, Qt::Key_Tab);
    QVERIFY(!EingabeGeaendert);
    feld("edtDrei")->setText("x"); // a field that is not entered
    QVERIFY(!EingabeGeaendert);
}

void tst_StringEdit::escStelltHerUndZweitesEscGehtWeiter()
{
    TStringEdit *eins = feld("edtEins");
    fokus(eins);
    QTest::keyClicks(eins, "Neu");
    QCOMPARE(eins->text(), "Neu");
    QTest::keyClick(eins, Qt::Key_Escape);
    QCOMPARE(eins->text(), "Alt");
    QVERIFY(!EingabeGeaendert);
    QVERIFY(!eins->isModified());
    QVERIFY(m_fenster->isVisible()); // the first Esc was consumed
    QTest::keyClick(eins, Qt::Key_Escape);
    QVERIFY(!m_fenster->isVisible()); // the second reaches the dialog, which cancels
    QCOMPARE(m_fenster->result(), int(QDialog::Rejected));
}

void tst_StringEdit::escOhneAenderungGehtWeiter()
{
    // Typing and deleting again leaves nothing for Esc to restore.
    TStringEdit *zwei = feld("edtZwei");
    fokus(zwei);
    QTest::keyClicks(zwei, "a");
    QTest::keyClick(zwei, Qt::Key_Backspace);
    QTest::keyClick(zwei, Qt::Key_Escape);
    QVERIFY(!m_fenster->isVisible());
}

void tst_StringEdit::navigation_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("taste");
    QTest::addColumn<QString>("ziel");

    QTest::newRow("Enter moves on") << "edtEins" << int(Qt::Key_Return) << "edtZwei";
    QTest::newRow("keypad Enter moves on") << "edtZwei" << int(Qt::Key_Enter) << "edtDrei";
    QTest::newRow("Down moves on") << "edtZwei" << int(Qt::Key_Down) << "edtDrei";
    QTest::newRow("Up moves back") << "edtZwei" << int(Qt::Key_Up) << "edtEins";
    QTest::newRow("Enter in the last field reaches the button") << "edtDrei" << int(Qt::Key_Return)
                                                                << "btnWeiter";
}

void tst_StringEdit::navigation()
{
    QFETCH(QString, start);
    QFETCH(int, taste);
    QFETCH(QString, ziel);
    auto *von = m_fenster->findChild<TStringEdit *>(start);
    fokus(von);
    const QString vorher = von->text();
    const int toene = SignaltonAnzahl();
    QTest::keyClick(von, Qt::Key(taste));
    QCOMPARE(QApplication::focusWidget()->objectName(), ziel);
    QCOMPARE(von->text(), vorher); // nothing inserted
    QCOMPARE(SignaltonAnzahl(), toene);
    QVERIFY(m_fenster->isVisible()); // Enter did not reach the dialog's default handling
}

void tst_StringEdit::fensterwechselIstKeinVerlassen()
{
    TStringEdit *eins = feld("edtEins");
    fokus(eins);
    QTest::keyClicks(eins, "Neu");
    QSignalSpy betreten(eins, &TStringEdit::OnEnter);
    QSignalSpy verlassen(eins, &TStringEdit::OnExit);

    QWidget anderes;
    anderes.show();
    QApplication::setActiveWindow(&anderes);
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    QApplication::setActiveWindow(m_fenster.get());
    QVERIFY(QTest::qWaitForWindowActive(m_fenster.get()));
    QTRY_COMPARE(QApplication::focusWidget(), eins);

    QCOMPARE(verlassen.size(), 0);
    QCOMPARE(betreten.size(), 0);
    QTest::keyClick(eins, Qt::Key_Escape); // still remembers the text it was entered with
    QCOMPARE(eins->text(), "Alt");
}

void tst_StringEdit::fensterFiltertTasten()
{
    // A window's key filter runs first and may replace or drop the character,
    // as the date texts of the main window do.
    TStringEdit *zwei = feld("edtZwei");
    connect(zwei, &TStringEdit::OnKeyPress, this, [](QChar &key) {
        if (key == ',' || key == ':' || key == ';')
            key = '.';
        else if (!key.isDigit() && key != '.' && key != QChar(8) && key != QChar(13))
            key = QChar();
    });
    fokus(zwei);
    QTest::keyClicks(zwei, "1,2x;2026");
    QCOMPARE(zwei->text(), "1.2.2026");
}

void tst_StringEdit::nurLesen()
{
    TStringEdit *zwei = feld("edtZwei");
    const QColor grund(10, 20, 30);
    zwei->setColor(grund);
    zwei->SetRO(true);
    QVERIFY(zwei->isReadOnly());
    QCOMPARE(zwei->Color(), TStringEdit::ReadOnlyFarbe);
    QCOMPARE(zwei->Color(), QColor(252, 252, 194));
    QVERIFY(!zwei->TabStop());
    zwei->SetRO(true); // a second call must not remember the read-only look
    zwei->SetRO(false);
    QVERIFY(!zwei->isReadOnly());
    QCOMPARE(zwei->Color(), grund);
    QVERIFY(zwei->TabStop());

    // Without a tab stop, Tab passes the field by.
    zwei->SetRO(true);
    fokus(feld("edtEins"));
    QTest::keyClick(feld("edtEins"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), feld("edtDrei"));
}

void tst_StringEdit::nurLesenAusDemLayout()
{
    // Read-only look stored in the layout together with RO: nothing is
    // remembered, so RO False gives white and no tab stop.
    TStringEdit feld;
    feld.setReadOnly(true);
    feld.setColor(TStringEdit::ReadOnlyFarbe);
    feld.setTabStop(false);
    feld.SetRO(true);
    QCOMPARE(feld.Color(), TStringEdit::ReadOnlyFarbe);
    QVERIFY(feld.RO());
    feld.SetRO(false);
    QVERIFY(!feld.isReadOnly());
    QCOMPARE(feld.Color(), QColor(Qt::white));
    QVERIFY(!feld.TabStop());
}

void tst_StringEdit::minusErlaubt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("erlaubt");

    QTest::newRow("caret at 0") << "12" << 0 << true;
    QTest::newRow("caret behind a digit") << "12" << 1 << false;
    QTest::newRow("minus already there") << "-12" << 0 << false;
    QTest::newRow("empty") << "" << 0 << true;
}

void tst_StringEdit::minusErlaubt()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, erlaubt);
    TStringEdit feld;
    feld.setText(text);
    feld.setCursorPosition(caret);
    QCOMPARE(feld.MinusErlaubt(), erlaubt);
}

void tst_StringEdit::codeTextZeigtAnfang()
{
    // Text set by code shows its start, in a field with the focus and in one
    // without; a long text would otherwise show only its end.
    const QString lang = QString("Anfang ") + QString(60, 'x') + " Ende";
    TStringEdit *eins = feld("edtEins");
    TStringEdit *zwei = feld("edtZwei");
    fokus(eins);
    for (TStringEdit *f : {eins, zwei}) {
        f->setText(lang);
        QCOMPARE(f->cursorPosition(), 0);
    }
    QTest::keyClick(eins, Qt::Key_End);
    QTest::keyClicks(eins, "!");
    QVERIFY(eins->text().endsWith("Ende!"));
    QCOMPARE(eins->cursorPosition(), int(lang.size()) + 1);
}

void tst_StringEdit::tippenOhneAktivesFenster()
{
    // Keys sent to a field whose window is not the active one (a test driver,
    // an input tool) land in order behind each other, also after a text that
    // code set, and Backspace removes the last one.
    TStringEdit fremd;
    QVERIFY(QApplication::activeWindow() != &fremd);
    QTest::keyClicks(&fremd, "420");
    QCOMPARE(fremd.text(), QString("420"));
    fremd.setText("12");
    QCOMPARE(fremd.cursorPosition(), 0);
    QTest::keyClick(&fremd, Qt::Key_End);
    QTest::keyClicks(&fremd, "34");
    QTest::keyClick(&fremd, Qt::Key_Backspace);
    QCOMPARE(fremd.text(), QString("123"));
}

KRUMEX_TEST_MAIN(tst_StringEdit)
#include "tst_StringEdit.moc"
