#include "controls/HCheckBox.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Dialogs.h"
#include "platform/Steuerelement.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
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

KRUMEX_TEST_MAIN(tst_Auswahlfelder)
#include "tst_Auswahlfelder.moc"
