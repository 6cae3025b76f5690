#include "controls/HCheckBox.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Dialogs.h"
#include "platform/Steuerelement.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

QStringList g_hinweise;

void HinweisMerken(const QString &hinweis)
{
    g_hinweise << hinweis;
}

} // namespace

// Combo boxes, radio group, check box and the focus-target button in one
// dialog, in this tab order: vorher, cbbListe, cbbEdit, rdg, chk, btn, nachher.
class tst_Auswahlfelder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hinweisBeimBetretenUndVerlassen_data();
    void hinweisBeimBetretenUndVerlassen();
    void aufklappenUndMeldungVerlassenNicht();

    void comboEscStelltWiederHer_data();
    void comboEscStelltWiederHer();
    void comboEscOhneAenderungGehtAnDenDialog();
    void comboEnterGehtWeiter_data();
    void comboEnterGehtWeiter();
    void comboRO();
    void comboROBeiGespeichertemZustand();

    void checkBoxRO();
    void checkBoxAsInteger_data();
    void checkBoxAsInteger();

    void radioItemString();
    void radioSpaltenUndAuswahl();
    void radioIstEinTabStopp();

    void bitBtnZiel();
    void bitBtnModalResult_data();
    void bitBtnModalResult();
    void escKlicktDenAbbrechenKnopf();
    void bitBtnTasteDrueckt_data();
    void bitBtnTasteDrueckt();
    void bitBtnNachBereichsmeldungLosgelassen_data();
    void bitBtnNachBereichsmeldungLosgelassen();
    void gesperrterBehaelterGrautNichtAus();

private:
    template <typename T>
    T *finde(const char *name) const
    {
        return m_dialog->findChild<T *>(name);
    }
    void betrete(QWidget *w) const;

    QDialog *m_dialog = nullptr;
};

void tst_Auswahlfelder::init()
{
    m_dialog = new QDialog;
    m_dialog->setObjectName("Fenster");
    auto *layout = new QVBoxLayout(m_dialog);

    auto *vorher = new QLineEdit(m_dialog);
    vorher->setObjectName("vorher");
    auto *liste = new THComboBox(m_dialog);
    liste->setObjectName("cbbListe");
    liste->addItems({"Bayern", "Hessen", "Sachsen"});
    liste->setCurrentIndex(1);
    liste->setToolTip("Bundesland");
    auto *edit = new THComboBox(m_dialog);
    edit->setObjectName("cbbEdit");
    edit->setEditable(true);
    edit->addItems({"eins", "zwei"});
    edit->setCurrentIndex(0);
    edit->setToolTip("Zahl");
    auto *rdg = new THRadioGroup(m_dialog);
    rdg->setItems({"konvex", "gestreckt", "konkav", "eben"});
    rdg->setObjectName("rdg"); // names the buttons rdg_0 ... rdg_3 too
    rdg->setItemIndex(1);
    rdg->setToolTip("Hangform");
    auto *chk = new THCheckBox("Expertenmodus", m_dialog);
    chk->setObjectName("chk");
    chk->setToolTip("Termine frei");
    auto *btn = new THTBitBtn(m_dialog);
    btn->setObjectName("btn");
    btn->setText("Weiter");
    btn->setToolTip("Weiter zur nächsten Seite");
    auto *nachher = new QLineEdit(m_dialog);
    nachher->setObjectName("nachher");
    for (QWidget *w : std::initializer_list<QWidget *>{vorher, liste, edit, rdg, chk, btn, nachher})
        layout->addWidget(w);

    g_hinweise.clear();
    HinweisZeigen = HinweisMerken;
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    vorher->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), vorher);
    g_hinweise.clear();
}

void tst_Auswahlfelder::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    EingabeHooksZuruecksetzen();
}

void tst_Auswahlfelder::betrete(QWidget *w) const
{
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
}

void tst_Auswahlfelder::hinweisBeimBetretenUndVerlassen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hinweis");
    QTest::newRow("drop-down list") << "cbbListe" << "Bundesland";
    QTest::newRow("editable combo") << "cbbEdit" << "Zahl";
    QTest::newRow("check box") << "chk" << "Termine frei";
    QTest::newRow("bitmap button") << "btn" << "Weiter zur nächsten Seite";
    QTest::newRow("radio group, through its button") << "rdg_1" << "Hangform";
}

void tst_Auswahlfelder::hinweisBeimBetretenUndVerlassen()
{
    QFETCH(QString, name);
    QFETCH(QString, hinweis);
    QWidget *w = m_dialog->findChild<QWidget *>(name);
    QVERIFY(w);
    EingabeGeaendert = true;
    betrete(w);
    QCOMPARE(g_hinweise, QStringList{hinweis});
    QCOMPARE(EingabeGeaendert, false);
    finde<QLineEdit>("nachher")->setFocus(Qt::TabFocusReason);
    QCOMPARE(g_hinweise, (QStringList{hinweis, QString()}));
}

void tst_Auswahlfelder::aufklappenUndMeldungVerlassenNicht()
{
    // Opening the list and a message box over the window take the focus for
    // a while; the combo box stays entered and keeps what it remembered.
    auto *liste = finde<THComboBox>("cbbListe");
    betrete(liste);
    liste->showPopup();
    liste->hidePopup();
    {
        ModalSkript skript;
        skript.klicke("OK");
        MessageDlg("Zwischendurch", MeldungsArt::Information, MeldungsKnoepfe::Ok, m_dialog);
        QCOMPARE(skript.unerwartet(), 0);
    }
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    liste->setFocus(Qt::OtherFocusReason);
    QCOMPARE(g_hinweise, QStringList{"Bundesland"});

    liste->setCurrentIndex(2);
    QVERIFY(EingabeGeaendert);
    QTest::keyClick(liste, Qt::Key_Escape);
    QCOMPARE(liste->currentIndex(), 1);
}

void tst_Auswahlfelder::comboEscStelltWiederHer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Down selects the next item of a drop-down list.
    QTest::newRow("drop-down list, other item") << "cbbListe" << "" << 1 << "Hessen";
    QTest::newRow("editable, text typed") << "cbbEdit" << "drei" << 0 << "eins";
}

void tst_Auswahlfelder::comboEscStelltWiederHer()
{
    QFETCH(QString, name);
    QFETCH(QString, tasten);
    QFETCH(int, index);
    QFETCH(QString, text);
    auto *cbb = finde<THComboBox>(qPrintable(name));
    QSignalSpy abgelehnt(m_dialog, &QDialog::rejected);
    betrete(cbb);
    if (tasten.isEmpty())
        QTest::keyClick(cbb, Qt::Key_Down);
    else
        QTest::keyClicks(QApplication::focusWidget(), tasten);
    QVERIFY(EingabeGeaendert);
    QVERIFY(cbb->currentText() != text);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(cbb->currentIndex(), index);
    QCOMPARE(cbb->currentText(), text);
    QCOMPARE(EingabeGeaendert, false);
    QCOMPARE(abgelehnt.count(), 0); // the Esc was the combo's
    QVERIFY(m_dialog->isVisible());
}

void tst_Auswahlfelder::comboEscOhneAenderungGehtAnDenDialog()
{
    auto *liste = finde<THComboBox>("cbbListe");
    QSignalSpy abgelehnt(m_dialog, &QDialog::rejected);
    betrete(liste);
    QTest::keyClick(liste, Qt::Key_Escape);
    QCOMPARE(abgelehnt.count(), 1);
}

void tst_Auswahlfelder::comboEnterGehtWeiter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("naechstes");
    QTest::newRow("drop-down list") << "cbbListe" << "cbbEdit";
    QTest::newRow("editable") << "cbbEdit" << "rdg_1";
}

void tst_Auswahlfelder::comboEnterGehtWeiter()
{
    QFETCH(QString, name);
    QFETCH(QString, naechstes);
    auto *cbb = finde<THComboBox>(qPrintable(name));
    auto *btn = finde<THTBitBtn>("btn");
    btn->setDefault(true); // Enter must not reach the dialog's default button
    QSignalSpy geklickt(btn, &TBitBtn::OnClick);
    betrete(cbb);
    const QString textVorher = cbb->currentText();
    const int anzahlVorher = cbb->count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), naechstes);
    QCOMPARE(cbb->currentText(), textVorher);
    QCOMPARE(cbb->count(), anzahlVorher); // an editable combo adds no item
    QCOMPARE(geklickt.count(), 0);
    QVERIFY(m_dialog->isVisible());
}

void tst_Auswahlfelder::comboRO()
{
    auto *liste = finde<THComboBox>("cbbListe");
    QVERIFY(TabStop(liste));
    liste->SetRO(true);
    QVERIFY(!liste->isEnabled());
    QCOMPARE(Farbe(liste), ReadOnlyFarbe);
    QVERIFY(!TabStop(liste));
    // The painted face of a disabled list has the colour too.
    QCOMPARE(liste->palette().color(QPalette::Disabled, QPalette::Button), ReadOnlyFarbe);

    liste->SetRO(true); // must not remember "no tab stop"
    liste->SetRO(false);
    QVERIFY(liste->isEnabled());
    QCOMPARE(Farbe(liste), clWindow());
    QVERIFY(TabStop(liste));
    QVERIFY(liste->RO() == false);

    // Dialog navigation passes over a read-only combo box.
    liste->SetRO(true);
    finde<QLineEdit>("vorher")->setFocus();
    FokusWeiter(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbbEdit"));
}

void tst_Auswahlfelder::comboROBeiGespeichertemZustand()
{
    // A layout that stores the read-only look together with RO True keeps it;
    // RO False then enables the box but restores no tab stop (none was remembered).
    auto *edit = finde<THComboBox>("cbbEdit");
    edit->setEnabled(false);
    FarbeSetzen(edit, QColor(1, 2, 3));
    TabStopSetzen(edit, false);
    edit->SetRO(true);
    QCOMPARE(Farbe(edit), QColor(1, 2, 3));
    QVERIFY(edit->RO());
    edit->SetRO(false);
    QVERIFY(edit->isEnabled());
    QCOMPARE(Farbe(edit), clWindow());
    QVERIFY(!TabStop(edit));
}

void tst_Auswahlfelder::checkBoxRO()
{
    auto *chk = finde<THCheckBox>("chk");
    const QPalette vorher = chk->palette();
    chk->SetRO(true);
    QVERIFY(!chk->isEnabled());
    QVERIFY(!TabStop(chk));
    QCOMPARE(chk->palette(), vorher);
    chk->SetRO(true);
    chk->SetRO(false);
    QVERIFY(chk->isEnabled());
    QVERIFY(TabStop(chk));
}

void tst_Auswahlfelder::checkBoxAsInteger_data()
{
    QTest::addColumn<int>("geschrieben");
    QTest::addColumn<bool>("angekreuzt");
    QTest::addColumn<int>("gelesen");
    QTest::newRow("7 checks") << 7 << true << 1;
    QTest::newRow("negative checks") << -1 << true << 1;
    QTest::newRow("0 unchecks") << 0 << false << 0;
}

void tst_Auswahlfelder::checkBoxAsInteger()
{
    QFETCH(int, geschrieben);
    QFETCH(bool, angekreuzt);
    QFETCH(int, gelesen);
    auto *chk = finde<THCheckBox>("chk");
    chk->setChecked(!angekreuzt);
    chk->setAsInteger(geschrieben);
    QCOMPARE(chk->isChecked(), angekreuzt);
    QCOMPARE(chk->AsInteger(), gelesen);
}

void tst_Auswahlfelder::radioItemString()
{
    auto *rdg = finde<THRadioGroup>("rdg");
    QCOMPARE(rdg->ItemString(), QString("gestreckt"));
    QSignalSpy klick(rdg, &THRadioGroup::OnClick);
    rdg->setItemIndex(-1);
    QCOMPARE(rdg->ItemString(), QString());
    QCOMPARE(klick.count(), 1);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!rdg->Button(i)->isChecked());
    QTest::mouseClick(rdg->Button(3), Qt::LeftButton, {}, QPoint(5, rdg->Button(3)->height() / 2));
    QCOMPARE(rdg->ItemIndex(), 3);
    QCOMPARE(rdg->ItemString(), QString("eben"));
    QCOMPARE(klick.count(), 2);
}

void tst_Auswahlfelder::radioSpaltenUndAuswahl()
{
    // Five items in two columns: three in the first, two in the second.
    auto *rdg = finde<THRadioGroup>("rdg");
    rdg->setItemIndex(3);
    rdg->setColumns(2);
    rdg->setItems({"a", "b", "c", "d", "e"});
    QCOMPARE(rdg->ItemIndex(), 3);
    QVERIFY(rdg->Button(3)->isChecked());
    auto *raster = qobject_cast<QGridLayout *>(rdg->layout());
    QVERIFY(raster);
    const QList<QPoint> erwartet{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        int zeile, spalte, hoehe, breite;
        raster->getItemPosition(raster->indexOf(rdg->Button(i)), &zeile, &spalte, &hoehe, &breite);
        QCOMPARE(QPoint(zeile, spalte), erwartet.at(i));
    }
    // Fewer items keep the index within the list.
    rdg->setItems({"x", "y"});
    QCOMPARE(rdg->ItemIndex(), 1);
    QCOMPARE(rdg->ItemString(), QString("y"));
}

void tst_Auswahlfelder::radioIstEinTabStopp()
{
    // Enter and the arrows of other controls move through the group as one stop:
    // the selected button is reached, and the next step leaves the group.
    auto *rdg = finde<THRadioGroup>("rdg");
    finde<THComboBox>("cbbEdit")->setFocus(Qt::TabFocusReason);
    FokusWeiter(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget(), rdg->Button(1));
    FokusWeiter(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("chk"));
    FokusWeiter(QApplication::focusWidget(), false);
    QCOMPARE(QApplication::focusWidget(), rdg->Button(1));
    // Nothing selected: the first button is the stop.
    rdg->setItemIndex(-1);
    finde<THComboBox>("cbbEdit")->setFocus(Qt::TabFocusReason);
    FokusWeiter(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget(), rdg->Button(0));
    // Moving between its own buttons neither leaves nor enters the group.
    g_hinweise.clear();
    rdg->Button(2)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(g_hinweise, QStringList());
}

void tst_Auswahlfelder::bitBtnZiel()
{
    auto *btn = finde<THTBitBtn>("btn");
    auto *ziel = finde<QLineEdit>("vorher");

    // Without a target the focus stays where the click put it.
    QTest::mouseClick(btn, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), btn);

    // The target is set after the window's click handler, whatever that focused.
    QStringList imHandler;
    connect(btn, &TBitBtn::OnClick, this, [&] {
        imHandler << QApplication::focusWidget()->objectName();
        finde<QLineEdit>("nachher")->setFocus();
    });
    btn->setZielActivecontrol(ziel);
    QTest::mouseClick(btn, Qt::LeftButton);
    QCOMPARE(imHandler, QStringList{"btn"});
    QCOMPARE(QApplication::focusWidget(), ziel);
}

void tst_Auswahlfelder::bitBtnModalResult_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ergebnis");
    QTest::newRow("OK") << int(bkOK) << int(mrOk);
    QTest::newRow("Abort") << int(bkAbort) << int(mrAbort);
    QTest::newRow("Cancel") << int(bkCancel) << int(mrCancel);
}

void tst_Auswahlfelder::bitBtnModalResult()
{
    QFETCH(int, kind);
    QFETCH(int, ergebnis);
    auto *btn = finde<THTBitBtn>("btn");
    btn->setKind(TBitBtnKind(kind));
    QCOMPARE(btn->ModalResult(), ergebnis);
    bool offenImHandler = false;
    connect(btn, &TBitBtn::OnClick, this, [&] { offenImHandler = m_dialog->isVisible(); });
    QTest::mouseClick(btn, Qt::LeftButton);
    QVERIFY(offenImHandler);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), ergebnis);
}

void tst_Auswahlfelder::escKlicktDenAbbrechenKnopf()
{
    // An Esc that a combo box takes restores it; the next one is the cancel button's.
    auto *btn = finde<THTBitBtn>("btn");
    btn->setKind(bkCancel);
    QSignalSpy geklickt(btn, &TBitBtn::OnClick);
    auto *liste = finde<THComboBox>("cbbListe");
    betrete(liste);
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(geklickt.count(), 0);
    QTest::keyClick(liste, Qt::Key_Escape);
    QCOMPARE(geklickt.count(), 1);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(mrCancel));
}

void tst_Auswahlfelder::bitBtnTasteDrueckt_data()
{
    QTest::addColumn<int>("taste");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void tst_Auswahlfelder::bitBtnTasteDrueckt()
{
    // In a main window (no dialog, no default button) a focused button is pressed by its keys.
    QFETCH(int, taste);
    QWidget fenster;
    auto *feld = new TIntEdit(&fenster);
    feld->setGeometry(10, 10, 80, 22);
    auto *knopf = new THTBitBtn(&fenster);
    knopf->setText("Weiter");
    knopf->setGeometry(10, 40, 80, 28);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    QSignalSpy klick(knopf, &TBitBtn::OnClick);
    // Enter in the field moves the focus onto the button, and does not press it.
    feld->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(feld, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), knopf);
    QCOMPARE(klick.count(), 0);
    QTest::keyClick(knopf, Qt::Key(taste));
    QCOMPARE(klick.count(), 1);
    QVERIFY(!knopf->isDown());
}

void tst_Auswahlfelder::bitBtnNachBereichsmeldungLosgelassen_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<bool>("fokusImFeld");
    QTest::newRow("Grenz keeps the focus in the field") << int(Max_Grenz_Min_Grenz) << "9" << true;
    QTest::newRow("MKor corrects and lets the focus go") << int(Max_MKor_Min_MKor) << "7" << false;
    QTest::newRow("no message: the click runs") << int(Max_Korr_Min_Korr) << "7" << false;
}

void tst_Auswahlfelder::bitBtnNachBereichsmeldungLosgelassen()
{
    // A click on a button leaves a field whose range warning opens before the
    // press reaches the button; the mouse is released in the warning, so the
    // button must not stay drawn down, nor click later.
    QFETCH(int, test);
    QFETCH(QString, ergebnis);
    QFETCH(bool, fokusImFeld);
    const bool meldung = test != int(Max_Korr_Min_Korr);
    QWidget fenster;
    auto *feld = new TIntEdit(&fenster);
    feld->setGeometry(10, 10, 80, 22);
    feld->setMaxWert(7);
    feld->setIsGrossKleinTest(MinMaxTest(test));
    auto *knopf = new THTBitBtn(&fenster);
    knopf->setText("Berechnen");
    knopf->setGeometry(10, 40, 80, 28);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    feld->setFocus(Qt::OtherFocusReason);
    feld->setText("9");
    QSignalSpy klick(knopf, &TBitBtn::OnClick);
    ModalSkript skript;
    if (meldung)
        skript.klicke("OK");
    QTest::mouseClick(knopf, Qt::LeftButton);
    QCOMPARE(skript.gesehen().size(), meldung ? 1 : 0);
    QCOMPARE(feld->text(), ergebnis);
    QVERIFY(!knopf->isDown());
    QCOMPARE(klick.count(), meldung ? 0 : 1);
    QCOMPARE(QApplication::focusWidget(), fokusImFeld ? static_cast<QWidget *>(feld) : knopf);
    // The next click is an ordinary one.
    if (!fokusImFeld) {
        QTest::mouseClick(knopf, Qt::LeftButton);
        QCOMPARE(klick.count(), meldung ? 1 : 2);
    }
}

void tst_Auswahlfelder::gesperrterBehaelterGrautNichtAus()
{
    // A disabled panel blocks its controls but leaves their colours; a control
    // disabled itself, and the items of a disabled radio group, look disabled.
    QWidget fenster;
    auto *panel = new QFrame(&fenster);
    panel->setGeometry(0, 0, 300, 200);
    auto *feld = new QLineEdit("52,28", panel);
    feld->setGeometry(10, 10, 80, 22);
    auto *eigenGesperrt = new QLineEdit("1,00", panel);
    eigenGesperrt->setGeometry(100, 10, 80, 22);
    auto *rdg = new THRadioGroup(panel);
    rdg->setItems({"wendend", "nichtwendend"});
    rdg->setGeometry(10, 40, 200, 70);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    auto grau = [](const QWidget *w, QPalette::ColorRole rolle) {
        return w->palette().color(QPalette::Disabled, rolle) != w->palette().color(QPalette::Active, rolle);
    };
    eigenGesperrt->setEnabled(false);
    QVERIFY(grau(eigenGesperrt, QPalette::Text));
    panel->setEnabled(false);
    QVERIFY(!feld->isEnabled());
    QVERIFY(!grau(feld, QPalette::Text));
    QVERIFY(!grau(feld, QPalette::Base));
    QVERIFY(!grau(rdg->Button(0), QPalette::WindowText));
    QVERIFY(!grau(rdg, QPalette::WindowText));
    QVERIFY(grau(eigenGesperrt, QPalette::Text));
    // Blocked: a click neither focuses nor types.
    QTest::mouseClick(feld, Qt::LeftButton);
    QVERIFY(!feld->hasFocus());

    // Disabled itself while the panel is: drawn disabled (seen when it paints).
    feld->setEnabled(false);
    feld->repaint();
    QVERIFY(grau(feld, QPalette::Text));
    feld->setEnabled(true);
    feld->repaint();
    QVERIFY(!grau(feld, QPalette::Text));

    // The panel enabled again, the radio group disabled: its items look disabled.
    panel->setEnabled(true);
    rdg->setEnabled(false);
    QVERIFY(grau(rdg->Button(1), QPalette::WindowText));
    QVERIFY(grau(rdg, QPalette::WindowText));
    rdg->setEnabled(true);
    QVERIFY(rdg->Button(1)->isEnabled());
}

KRUMEX_TEST_MAIN(tst_Auswahlfelder)
#include "tst_Auswahlfelder.moc"
