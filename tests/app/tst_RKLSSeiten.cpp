/*
 * Drives the R, K and LS pages of a fresh main window per test through clicks, typing and grid
 * rows, as a user would. The helpers seite, tippe, klicke, waehle and zeile each perform one user
 * step and check that it took effect. feld looks up controls by object name. Modal boxes are
 * answered by the ModalSkript returned on opening, whose handler must be registered before the
 * click that opens the box. Results are read from the strip fields in Panel5, from the page fields
 * and from the window's Mode members.
 */
#include "app/MainUnitZIRE.h"
#include "Hauptfenster.h"
#include "app/ReferenzTabellen.h"
#include "controls/FloatEdit.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/StringEdit.h"
#include "platform/DataSetGrid.h"
#include "support/TestMain.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

// The R, K and LS pages driven through their controls, as a user would.
class tst_RKLSSeiten : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rBerechnen_data();
    void rBerechnen();
    void rOhneNiederschlag_data();
    void rOhneNiederschlag();
    void rBadenWuerttembergNurSommer();
    void rBundeslandWahl();
    void faktorSetzen_data();
    void faktorSetzen();
    void weiterFokus_data();
    void weiterFokus();

    void kMittel_data();
    void kMittel();
    void kMoorBehaeltMittelKZeile();
    void kPlatzhalterLeertFelder();
    void kDetailliert_data();
    void kDetailliert();

    void lsFreigabe();
    void lsPauschal_data();
    void lsPauschal();
    void lsDetailliert_data();
    void lsDetailliert();
    void lsBereichstest_data();
    void lsBereichstest();
    void nurSegmentKopfLeertFruchtfolge_data();
    void nurSegmentKopfLeertFruchtfolge();

private:
    // Looks up a named child of the window. A missing name aborts the whole run with qFatal,
    // because callers use the pointer at once.
    template <typename T>
    T *feld(const QString &name) const
    {
        T *w = m_fenster->findChild<T *>(name);
        if (w == nullptr)
            qFatal("no control '%s'", qPrintable(name));
        return w;
    }
    void seite(int haupt, QTabWidget *unter, int index);
    void tippe(const QString &name, const QString &text);
    void klicke(const QString &name);
    void waehle(const QString &gruppe, int item);
    void zeile(const QString &grid, int nummer);
    int zeileMit(const QString &grid, const QString &text) const;
    void klasseWaehlen(const QString &bodenart, const QString &stufe, const QString &entstehung);
    // Text of a strip field exactly as displayed, decimal comma included.
    QString strip(const char *name) const { return feld<TFloatEdit>(name)->text(); }

    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
};

void tst_RKLSSeiten::init()
{
    HauptfensterOeffnen(m_fenster, m_skript);
}

void tst_RKLSSeiten::cleanup()
{
    HauptfensterSchliessen(m_fenster, m_skript);
}

// Sets the main page before the sub-page, then processes pending events so that reactions to the
// switch have run before the next step.
void tst_RKLSSeiten::seite(int haupt, QTabWidget *unter, int index)
{
    m_fenster->pgcMain->setCurrentIndex(haupt);
    unter->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

// Refuses hidden or disabled fields, where a user could not type either. It clicks to focus and
// waits for the focus. Select-all plus Delete then empties the field, so the typed text replaces
// the old value instead of being inserted into it.
void tst_RKLSSeiten::tippe(const QString &name, const QString &text)
{
    auto *edit = feld<QLineEdit>(name);
    QVERIFY2(edit->isVisible() && edit->isEnabled(), qPrintable(name));
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void tst_RKLSSeiten::klicke(const QString &name)
{
    auto *knopf = feld<QAbstractButton>(name);
    QVERIFY2(knopf->isVisible() && knopf->isEnabled(), qPrintable(name));
    QTest::mouseClick(knopf, Qt::LeftButton);
}

// Radio items are buttons named "<group>_<index>", and after the click the group's ItemIndex must
// match.
void tst_RKLSSeiten::waehle(const QString &gruppe, int item)
{
    klicke(QString("%1_%2").arg(gruppe).arg(item));
    QCOMPARE(feld<THRadioGroup>(gruppe)->ItemIndex(), item);
}

// nummer counts from 0 in the model, while RecNo counts from 1. scrollTo comes first so that the
// clicked rectangle lies inside the viewport.
void tst_RKLSSeiten::zeile(const QString &grid, int nummer)
{
    auto *g = feld<TDBGrid>(grid);
    const QModelIndex index = g->model()->index(nummer, 0);
    g->scrollTo(index);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    QCOMPARE(g->DataSource()->DataSet()->RecNo(), nummer + 1);
}

// Returns the first row whose first-column text, trimmed, equals text, or −1 when there is none.
int tst_RKLSSeiten::zeileMit(const QString &grid, const QString &text) const
{
    const QAbstractItemModel *modell = feld<TDBGrid>(grid)->model();
    for (int i = 0; i < modell->rowCount(); ++i)
        if (modell->index(i, 0).data().toString().trimmed() == text)
            return i;
    return -1;
}

// An empty stufe selects only the soil type and leaves the other two grids untouched. An empty
// entstehung is looked up like any other text, so it needs a blank row in DBGrid3.
void tst_RKLSSeiten::klasseWaehlen(const QString &bodenart, const QString &stufe, const QString &entstehung)
{
    const int art = zeileMit("DBgrdKBodenart", bodenart);
    QVERIFY2(art >= 0, qPrintable(bodenart));
    zeile("DBgrdKBodenart", art);
    if (stufe.isEmpty())
        return;
    const int st = zeileMit("DBGrid2", stufe);
    QVERIFY2(st >= 0, qPrintable(stufe));
    zeile("DBGrid2", st);
    const int en = zeileMit("DBGrid3", entstehung);
    QVERIFY2(en >= 0, qPrintable(entstehung));
    zeile("DBGrid3", en);
}

// ---- R ----

void tst_RKLSSeiten::rBerechnen_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("niederschlag");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("hinweis");
    const QString jahr = QString::fromUtf8("Niederschlagswerte liegen außerhalb des Gültigkeitsbereichs der Gleichung "
                                           "(500-1300 mm/a). Ergebnisse sind nur eingeschränkt gültig.");
    const QString sommer = QString::fromUtf8("Niederschlagswerte liegen außerhalb des Gültigkeitsbereichs der "
                                             "Gleichung (250-500 mm/a). Ergebnisse sind nur eingeschränkt gültig.");
    QTest::newRow("annual 500: lower bound, no notice") << 1 << "500" << "59,28" << "";
    QTest::newRow("annual 499: notice") << 1 << "499" << "59,18" << jahr;
    QTest::newRow("annual 1300: upper bound, no notice") << 1 << "1300" << "139,28" << "";
    QTest::newRow("annual 1301: notice") << 1 << "1301" << "139,38" << jahr;
    QTest::newRow("summer 250: lower bound") << 0 << "250" << "47,07" << "";
    QTest::newRow("summer 500: upper bound") << 0 << "500" << "139,57" << "";
    QTest::newRow("summer 501: summer notice") << 0 << "501" << "139,94" << sommer;
    QTest::newRow("summer 249: summer notice") << 0 << "249" << "46,70" << sommer;
}

void tst_RKLSSeiten::rBerechnen()
{
    QFETCH(int, art);
    QFETCH(QString, niederschlag);
    QFETCH(QString, r);
    QFETCH(QString, hinweis);
    seite(1, m_fenster->pgcR_FAK, 0);
    QCOMPARE(feld<THComboBox>("cbbRFBundesland")->currentIndex(), 13);
    tippe("edtRFNiederschlagsmenge", niederschlag);
    waehle("hrdgrpRFNiederschlagsart", art);
    QString stripBeimHinweis;
    // The handler is queued before the click. It reads the strip while the notice is still open,
    // then confirms with OK.
    if (!hinweis.isEmpty())
        m_skript->dann([&](QDialog *box) {
            stripBeimHinweis = strip("edtR_Faktor"); // R is written before the notice
            Modal::klicke(box, "OK");
            return int(mrOk);
        });
    klicke("htbtbtnR_FaktorBerechnen");
    // No box may be left open, whether a notice appeared or not.
    QCOMPARE(m_skript->offen(), 0);
    QCOMPARE(strip("edtR_Faktor"), r);
    QCOMPARE(m_fenster->ModeRF, tmBerechnet);
    if (hinweis.isEmpty()) {
        QCOMPARE(m_skript->gesehen().size(), 1); // the splash window only
    } else {
        // Exactly one window beyond the start-up splash: the notice, whose text and title are
        // checked.
        QCOMPARE(m_skript->gesehen().size(), 2);
        QCOMPARE(m_skript->letzterText(), hinweis);
        QCOMPARE(m_skript->gesehen().last().titel, QString("Informationen"));
        QCOMPARE(stripBeimHinweis, r);
    }
}

void tst_RKLSSeiten::rOhneNiederschlag_data()
{
    QTest::addColumn<QString>("niederschlag");
    QTest::newRow("0, the initial value") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("empty") << "";
}

// R is first set to 12,34 on the set sub-page, so an unchanged strip proves the computation was
// skipped for a zero, negative or empty amount. The amount is put in with setText rather than
// typed.
void tst_RKLSSeiten::rOhneNiederschlag()
{
    QFETCH(QString, niederschlag);
    seite(1, m_fenster->pgcR_FAK, 1);
    tippe("edtRegenFaktor", "12,34");
    klicke("htbtbtnRFaktorSetzen");
    seite(1, m_fenster->pgcR_FAK, 0);
    feld<TIntEdit>("edtRFNiederschlagsmenge")->setText(niederschlag);
    klicke("htbtbtnR_FaktorBerechnen");
    QCOMPARE(strip("edtR_Faktor"), QString("12,34"));
    QCOMPARE(m_fenster->ModeRF, tmBerechnet); // also when nothing was computed
}

// On a fresh window the type is annual and free. State index 0 forces the summer type and locks
// the group when R is computed.
void tst_RKLSSeiten::rBadenWuerttembergNurSommer()
{
    seite(1, m_fenster->pgcR_FAK, 0);
    auto *art = feld<THRadioGroup>("hrdgrpRFNiederschlagsart");
    QCOMPARE(art->ItemIndex(), 1);
    QVERIFY(art->isEnabled());
    feld<THComboBox>("cbbRFBundesland")->setCurrentIndex(0);
    tippe("edtRFNiederschlagsmenge", "400");
    klicke("htbtbtnR_FaktorBerechnen");
    QCOMPARE(art->ItemIndex(), 0);
    QVERIFY(!art->isEnabled());
    QCOMPARE(strip("edtR_Faktor"), QString("34,25")); // 0.1039 * 400 - 7.31
    // Any other state frees the type again and tests no validity range.
    feld<THComboBox>("cbbRFBundesland")->setCurrentIndex(1);
    klicke("htbtbtnR_FaktorBerechnen");
    QVERIFY(art->isEnabled());
    QCOMPARE(strip("edtR_Faktor"), QString("54,85")); // summer: 0.1408 * 400 - 1.47
}

// Both state lists start locked, and the test unlocks them itself to check their coupling.
// Key_Home picks index 0 in the R list, which the master-data list follows. Index 0 also locks the
// type on summer and relabels its first item. Thirteen Down presses in the master-data list bring
// both back to 13, which frees the type, restores the label and shows the hint panel again.
void tst_RKLSSeiten::rBundeslandWahl()
{
    auto *rListe = feld<THComboBox>("cbbRFBundesland");
    auto *stammListe = feld<THComboBox>("cbbBundes_Land");
    auto *art = feld<THRadioGroup>("hrdgrpRFNiederschlagsart");
    QVERIFY(!rListe->isEnabled());
    QVERIFY(!stammListe->isEnabled());
    QCOMPARE(art->Items().first(), QString("Sommerniederschlag (Mai - September)"));

    // Unlocked, a choice in either list shows in both.
    rListe->setEnabled(true);
    stammListe->setEnabled(true);
    seite(1, m_fenster->pgcR_FAK, 0);
    rListe->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(rListe));
    QTest::keyClick(rListe, Qt::Key_Home);
    QCOMPARE(rListe->currentIndex(), 0);
    QCOMPARE(stammListe->currentIndex(), 0);
    QVERIFY(!art->isEnabled());
    QCOMPARE(art->ItemIndex(), 0);
    QCOMPARE(art->Items().first(), QString("Sommerniederschlag (Mai - Oktober)"));
    QCOMPARE(art->ItemString(), QString("Sommerniederschlag (Mai - Oktober)"));
    QVERIFY(m_fenster->PanelHinweistext->isHidden());

    seite(0, m_fenster->pgcR_FAK, 0);
    stammListe->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(stammListe));
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(stammListe, Qt::Key_Down);
    QCOMPARE(stammListe->currentIndex(), 13);
    QCOMPARE(rListe->currentIndex(), 13);
    QVERIFY(art->isEnabled());
    QCOMPARE(art->Items().first(), QString("Sommerniederschlag (Mai - September)"));
    QVERIFY(m_fenster->PanelHinweistext->isVisible());
}

// The "setzen" buttons copy their field unchecked, negative values too.
void tst_RKLSSeiten::faktorSetzen_data()
{
    QTest::addColumn<int>("haupt");
    QTest::addColumn<QString>("unterSeiten");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("streifen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");
    QTest::newRow("R 75,5") << 1 << "pgcR_FAK" << "edtRegenFaktor" << "htbtbtnRFaktorSetzen" << "edtR_Faktor"
                            << "75,5" << "75,50";
    QTest::newRow("R negative") << 1 << "pgcR_FAK" << "edtRegenFaktor" << "htbtbtnRFaktorSetzen" << "edtR_Faktor"
                                << "-3" << "-3,00";
    QTest::newRow("K 0,3") << 2 << "pgcK_FAK" << "edtKFaktor" << "htbtbtnKF_Setzen" << "edtK_Faktor" << "0,3"
                           << "0,30";
    QTest::newRow("LS 2,5") << 3 << "pgcLS_FAK" << "edtLSFaktor" << "htbtbtnLS_Setzen" << "edtLS_Faktor" << "2,5"
                            << "2,50";
}

void tst_RKLSSeiten::faktorSetzen()
{
    QFETCH(int, haupt);
    QFETCH(QString, unterSeiten);
    QFETCH(QString, eingabe);
    QFETCH(QString, knopf);
    QFETCH(QString, streifen);
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);
    auto *unter = feld<QTabWidget>(unterSeiten);
    seite(haupt, unter, unter->count() - 1);
    tippe(eingabe, text);
    klicke(knopf);
    QCOMPARE(feld<TFloatEdit>(streifen)->text(), gezeigt);
    // Indexed by main page. Entry 0 only pads the array, so pages 1 to 3 map to the R, K and LS
    // modes, which are read after the click.
    const tModus modi[] = {tmNichtGesetzt, m_fenster->ModeRF, m_fenster->ModeKF, m_fenster->ModeLSF};
    QCOMPARE(modi[haupt], tmGesetzt);
}

// "Weiter" puts the focus on the control of the target page's current sub-page.
void tst_RKLSSeiten::weiterFokus_data()
{
    QTest::addColumn<int>("von");
    QTest::addColumn<QString>("vonUnter");
    QTest::addColumn<int>("vonIndex");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("zielUnter");
    QTest::addColumn<int>("zielIndex");
    QTest::addColumn<QString>("fokus");
    QTest::newRow("master data to R determine") << 0 << "" << 0 << "btnStammdatenWeiter" << "pgcR_FAK" << 0
                                                << "edtRFNiederschlagsmenge";
    QTest::newRow("master data to R set") << 0 << "" << 0 << "btnStammdatenWeiter" << "pgcR_FAK" << 1
                                          << "edtRegenFaktor";
    QTest::newRow("R set to mean K") << 1 << "pgcR_FAK" << 1 << "btnRF_Setz_Weiter" << "pgcK_FAK" << 0
                                     << "DBgrdKBodenart";
    QTest::newRow("R set to K computed") << 1 << "pgcR_FAK" << 1 << "btnRF_Setz_Weiter" << "pgcK_FAK" << 1
                                         << "dbgrdKb";
    QTest::newRow("R set to K set") << 1 << "pgcR_FAK" << 1 << "btnRF_Setz_Weiter" << "pgcK_FAK" << 2
                                    << "edtKFaktor";
    QTest::newRow("K computed to LS set") << 2 << "pgcK_FAK" << 1 << "btnKF_Ber_Weiter" << "pgcLS_FAK" << 1
                                          << "edtLSFaktor";
    QTest::newRow("K computed to LS determine: the selected kind")
        << 2 << "pgcK_FAK" << 1 << "btnKF_Ber_Weiter" << "pgcLS_FAK" << 0 << "hrdgrpHangFormBerechnung_2";
}

void tst_RKLSSeiten::weiterFokus()
{
    QFETCH(int, von);
    QFETCH(QString, vonUnter);
    QFETCH(int, vonIndex);
    QFETCH(QString, knopf);
    QFETCH(QString, zielUnter);
    QFETCH(int, zielIndex);
    QFETCH(QString, fokus);
    feld<QTabWidget>(zielUnter)->setCurrentIndex(zielIndex);
    m_fenster->pgcMain->setCurrentIndex(von);
    if (!vonUnter.isEmpty())
        feld<QTabWidget>(vonUnter)->setCurrentIndex(vonIndex);
    klicke(knopf);
    // The focus may move only once events are processed, so the compare waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), feld<QWidget>(fokus));
}

// ---- K ----

void tst_RKLSSeiten::kMittel_data()
{
    QTest::addColumn<QString>("bodenart");
    QTest::addColumn<QString>("stufe");
    QTest::addColumn<QString>("entstehung");
    QTest::addColumn<QString>("klassenzeichen");
    QTest::addColumn<QString>("bodenzahl");
    QTest::addColumn<QString>("k");
    QTest::newRow("L 4 D: level 4 takes the value up to 4") << "L" << "4" << "D" << "L 4 D " << "62" << "0,50";
    QTest::newRow("L 5 V: level 5 takes the value from 5") << "L" << "5" << "V" << "L 5 V " << "51" << "0,35";
    QTest::newRow("SL 5 D") << "SL" << "5" << "D" << "SL 5 D " << "41" << "0,25";
    QTest::newRow("SL 4 D") << "SL" << "4" << "D" << "SL 4 D " << "48" << "0,30";
    QTest::newRow("L 6 V: the stored 432 is shown") << "L" << "6" << "V" << "L 6 V " << "432" << "0,35";
    QTest::newRow("lS 1 loess") << "lS" << "1" << QString::fromUtf8("Lö") << QString::fromUtf8("lS 1 Lö ") << "67"
                                << "0,25";
}

void tst_RKLSSeiten::kMittel()
{
    QFETCH(QString, bodenart);
    QFETCH(QString, stufe);
    QFETCH(QString, entstehung);
    QFETCH(QString, klassenzeichen);
    QFETCH(QString, bodenzahl);
    QFETCH(QString, k);
    TIntEdit *ergebnisBodenzahl = feld<TIntEdit>("edtBodenzahl");
    seite(2, m_fenster->pgcK_FAK, 1);
    zeile("dbgrdKd", 3); // a new class puts the permeability back on "nicht bekannt"
    seite(2, m_fenster->pgcK_FAK, 0);
    klasseWaehlen(bodenart, stufe, entstehung);
    QCOMPARE(feld<TStringEdit>("edtKlassenzeichen")->text(), klassenzeichen);
    QCOMPARE(feld<TIntEdit>("edtBoden_Zahl")->text(), bodenzahl);
    QCOMPARE(ergebnisBodenzahl->text(), bodenzahl);
    QCOMPARE(feld<TIntEdit>("edtZustandsstufe")->text(), stufe);
    QCOMPARE(m_fenster->Tabellen->dsyKd_Faktor->RecNo(), 1);
    // Picking a class alone sets no mode; only the button gives tmAusgewaehlt.
    QCOMPARE(m_fenster->ModeKF, tmNichtGesetzt);
    klicke("htbtbtnKF_ermitteln");
    QCOMPARE(strip("edtK_Faktor"), k);
    QCOMPARE(m_fenster->ModeKF, tmAusgewaehlt);
    // The read-only soil value takes no focus, so 432 cannot trap the user in a range test.
    QTest::mouseClick(feld<TIntEdit>("edtBoden_Zahl"), Qt::LeftButton);
    klicke("htbtbtnKF_ermitteln");
    // Still only the splash: clicking the read-only field raised no range warning.
    QCOMPARE(m_skript->gesehen().size(), 1);
}

// Mo with level 2 has no origin, so the blank DBGrid3 row is picked. The mean-K table stays on the
// row with ID 13 reached by the L/D class before.
void tst_RKLSSeiten::kMoorBehaeltMittelKZeile()
{
    seite(2, m_fenster->pgcK_FAK, 0);
    klasseWaehlen("L", "4", "D");
    klasseWaehlen("Mo", "2", "");
    QCOMPARE(feld<TStringEdit>("edtKlassenzeichen")->text(), QString("Mo 2 "));
    QCOMPARE(feld<TIntEdit>("edtBoden_Zahl")->text(), QString("50"));
    QCOMPARE(m_fenster->Tabellen->dsyK_Faktor->FieldByName("ID")->AsInteger(), 13);
    klicke("htbtbtnKF_ermitteln");
    QCOMPARE(strip("edtK_Faktor"), QString("0,50")); // the L/D row of the class before
}

void tst_RKLSSeiten::kPlatzhalterLeertFelder()
{
    TIntEdit *ergebnisBodenzahl = feld<TIntEdit>("edtBodenzahl");
    seite(2, m_fenster->pgcK_FAK, 0);
    klasseWaehlen("SL", "5", "D");
    // The dash placeholder with no level empties the class fields and the result soil value.
    klasseWaehlen("-", "", "");
    for (const char *name : {"edtKlassenzeichen", "edtBoden_Zahl", "edtZustandsstufe"})
        QVERIFY2(feld<QLineEdit>(name)->text().isEmpty(), name);
    QVERIFY(ergebnisBodenzahl->text().isEmpty());
    // No level counts as 0: the value up to level 4 of the row the mean-K table stands on (SL/D).
    klicke("htbtbtnKF_ermitteln");
    QCOMPARE(strip("edtK_Faktor"), QString("0,30"));
    QCOMPARE(m_fenster->ModeKF, tmAusgewaehlt);
}

// The K shown is (Kb · Kh + Ka + Kd) · Ks, each part taken as shown. For example, 0,13 · 1,15 =
// 0.1495 gives 0,15 with Ks 1, and 0,71 · 0,90 − 0,04 − 0,07 = 0.529 gives 0,53. With coarse-soil
// share 0, Ks comes from the chosen row. Any other share ignores that row: 10 gives 0,76, 50 gives
// 0,25, and 100 gives 0,07.
void tst_RKLSSeiten::kDetailliert_data()
{
    QTest::addColumn<QList<int>>("zeilen"); // rows of Kb, Kh, Ka, Kd, Ks
    QTest::addColumn<QString>("grobboden");
    QTest::addColumn<QStringList>("felder"); // Kb, Kh, Ka, Kd, Ks, K
    QTest::newRow("first rows, g 0: 0.1495") << QList<int>{0, 0, 0, 0, 0} << "0"
                                             << QStringList{"0,13", "1,15", "0,00", "0,00", "1,00", "0,15"};
    QTest::newRow("g 0 takes the Ks row") << QList<int>{0, 0, 0, 0, 2} << "0"
                                          << QStringList{"0,13", "1,15", "0,00", "0,00", "0,87", "0,13"};
    QTest::newRow("g 10 ignores the Ks row") << QList<int>{0, 0, 0, 0, 2} << "10"
                                             << QStringList{"0,13", "1,15", "0,00", "0,00", "0,76", "0,11"};
    QTest::newRow("g 50: Ks 0.252 shows 0,25") << QList<int>{0, 0, 0, 0, 0} << "50"
                                               << QStringList{"0,13", "1,15", "0,00", "0,00", "0,25", "0,04"};
    QTest::newRow("g 100: Ks 0.067 shows 0,07") << QList<int>{0, 0, 0, 0, 0} << "100"
                                                << QStringList{"0,13", "1,15", "0,00", "0,00", "0,07", "0,01"};
    // 1.031 * 0.846 would give 0,87: Ks must enter as shown.
    QTest::newRow("g 5: K uses Ks as shown") << QList<int>{32, 0, 4, 1, 0} << "5"
                                             << QStringList{"0,74", "1,15", "0,08", "0,10", "0,85", "0,88"};
    QTest::newRow("negative addends") << QList<int>{10, 2, 1, 6, 0} << "0"
                                      << QStringList{"0,71", "0,90", "-0,04", "-0,07", "1,00", "0,53"};
}

// Rows are picked in all five grids before the share is typed and the button clicked. The result
// goes to the strip and sets tmBerechnet.
void tst_RKLSSeiten::kDetailliert()
{
    QFETCH(QList<int>, zeilen);
    QFETCH(QString, grobboden);
    QFETCH(QStringList, felder);
    seite(2, m_fenster->pgcK_FAK, 1);
    const QStringList grids{"dbgrdKb", "dbgrdKh", "dbgrdKa", "dbgrdKd", "dbgrdKs"};
    for (int i = 0; i < grids.size(); ++i)
        zeile(grids[i], zeilen[i]);
    tippe("edtGrobbodenanteil", grobboden);
    klicke("htbtbtnBerechneK");
    const QStringList namen{"edtKb", "edtKh", "edtKa", "edtKd", "edtKs", "edtK"};
    for (int i = 0; i < namen.size(); ++i)
        QCOMPARE(feld<TFloatEdit>(namen[i])->text(), felder[i]);
    QCOMPARE(strip("edtK_Faktor"), felder.last());
    QCOMPARE(m_fenster->ModeKF, tmBerechnet);
}

// ---- LS ----

void tst_RKLSSeiten::lsFreigabe()
{
    seite(3, m_fenster->pgcLS_FAK, 0);
    // Segment controls are named edt<Neigung|Laenge>_<row>, with rows 1 to 5.
    const auto reihe = [this](const char *art, int i) {
        return feld<TIntEdit>(QString("edt%1_%2").arg(art).arg(i));
    };
    // Layout: lump-sum, segment rows disabled with their "0".
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(!reihe("Neigung", i)->isEnabled());
        QCOMPARE(reihe("Laenge", i)->text(), QString("0"));
    }
    QVERIFY(feld<TIntEdit>("edtNeigung")->isEnabled());
    QVERIFY(feld<THRadioGroup>("hrdgrpHangform")->isEnabled());

    // Kind 0 enables three segment rows with their 0 and locks the lump-sum slope and form. It
    // also empties the length, and focus goes to the first segment slope.
    waehle("hrdgrpHangFormBerechnung", 0);
    for (int i = 1; i <= 5; ++i) {
        for (const char *art : {"Neigung", "Laenge"}) {
            QCOMPARE(reihe(art, i)->isEnabled(), i <= 3);
            QCOMPARE(reihe(art, i)->text(), QString(i <= 3 ? "0" : "")); // enabling keeps the text
        }
    }
    QVERIFY(!feld<TIntEdit>("edtNeigung")->isEnabled());
    QVERIFY(feld<TIntEdit>("edtLaenge")->text().isEmpty());
    QVERIFY(!feld<THRadioGroup>("hrdgrpHangform")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(reihe("Neigung", 1)));

    // Kind 1 enables all five length rows.
    waehle("hrdgrpHangFormBerechnung", 1);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(reihe("Laenge", i)->isEnabled());
    tippe("edtLaenge_5", "40");
    waehle("hrdgrpHangFormBerechnung", 0); // from 5 to 3 segments empties rows 4 and 5
    QVERIFY(reihe("Laenge", 5)->text().isEmpty());

    // Back on lump-sum, the segment slopes are emptied and the lump-sum fields freed, with focus
    // on the slope.
    waehle("hrdgrpHangFormBerechnung", 2);
    QVERIFY(reihe("Neigung", 1)->text().isEmpty());
    QVERIFY(feld<TIntEdit>("edtNeigung")->isEnabled());
    QVERIFY(feld<TIntEdit>("edtLaenge")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(feld<TIntEdit>("edtNeigung")));

    tippe("edtNeigung", "7");
    waehle("hrdgrpHangform", 3); // "eben"
    // Choosing flat clears and locks the slope. Another form frees the slope again but leaves it
    // empty.
    QVERIFY(!feld<TIntEdit>("edtNeigung")->isEnabled());
    QVERIFY(feld<TIntEdit>("edtNeigung")->text().isEmpty());
    waehle("hrdgrpHangform", 0);
    QVERIFY(feld<TIntEdit>("edtNeigung")->isEnabled());
    QVERIFY(feld<TIntEdit>("edtNeigung")->text().isEmpty());
}

// form indexes hrdgrpHangform: 0 convex, 1 straight, 2 concave and 3 flat. Flat types no slope,
// empties L and S and shows slope 0. The slope and length used are copied to the P page's slope
// and length fields.
void tst_RKLSSeiten::lsPauschal_data()
{
    QTest::addColumn<QString>("neigung");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("ls");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("pNeigung");
    QTest::newRow("5 % 100 m straight") << "5" << "100" << 1 << "1,05" << "1,96" << "0,53" << "5";
    QTest::newRow("5 % 100 m convex") << "5" << "100" << 0 << "1,26" << "1,96" << "0,53" << "5";
    QTest::newRow("5 % 100 m concave") << "5" << "100" << 2 << "0,84" << "1,96" << "0,53" << "5";
    QTest::newRow("10 % 100 m straight") << "10" << "100" << 1 << "2,45" << "2,14" << "1,14" << "10";
    QTest::newRow("0 % straight: 0,05, not 0") << "0" << "100" << 1 << "0,05" << "1,00" << "0,05" << "0";
    QTest::newRow("flat") << "" << "100" << 3 << "0,00" << "" << "" << "0";
}

void tst_RKLSSeiten::lsPauschal()
{
    QFETCH(QString, neigung);
    QFETCH(QString, laenge);
    QFETCH(int, form);
    QFETCH(QString, ls);
    QFETCH(QString, l);
    QFETCH(QString, s);
    QFETCH(QString, pNeigung);
    TIntEdit *pSteigung = feld<TIntEdit>("edtP_Faktor_Steigung");
    TIntEdit *pLaenge = feld<TIntEdit>("edtP_Faktor_HangLaenge");
    seite(3, m_fenster->pgcLS_FAK, 0);
    // L and S of an earlier calculation, which "eben" empties.
    feld<TFloatEdit>("edtLFaktor")->setText("9,99");
    feld<TFloatEdit>("edtSFaktor")->setText("9,99");
    // The form is chosen before typing, because flat locks the slope field, and tippe requires an
    // enabled field.
    waehle("hrdgrpHangform", form);
    if (!neigung.isEmpty())
        tippe("edtNeigung", neigung);
    tippe("edtLaenge", laenge);
    klicke("htbtbtnLS_Berechnen");
    QCOMPARE(strip("edtLS_Faktor"), ls);
    QCOMPARE(feld<TFloatEdit>("edtLFaktor")->text(), l);
    QCOMPARE(feld<TFloatEdit>("edtSFaktor")->text(), s);
    QCOMPARE(feld<TIntEdit>("edtNeigung")->text(), pNeigung);
    QCOMPARE(pSteigung->text(), pNeigung);
    QCOMPARE(pLaenge->text(), laenge);
    QCOMPARE(m_fenster->ModeLSF, tmBerechnet);
}

// art 0 uses three segment rows and art 1 uses five. The total length and the length-weighted mean
// slope go to the P page; the five-row mean is (2 + 4 + 6 + 8 + 10) / 5 = 6.
void tst_RKLSSeiten::lsDetailliert_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("laengen");
    QTest::addColumn<QStringList>("neigungen");
    QTest::addColumn<QString>("ls");
    QTest::addColumn<QString>("pLaenge");
    QTest::addColumn<QString>("pNeigung");
    QTest::newRow("3 segments rising") << 0 << QStringList{"100", "100", "100"} << QStringList{"4", "8", "12"}
                                       << "3,80" << "300" << "8";
    QTest::newRow("3 segments, mean 4.83 to 5") << 0 << QStringList{"50", "150", "100"} << QStringList{"2", "3", "9"}
                                                << "2,08" << "300" << "5";
    QTest::newRow("5 segments") << 1 << QStringList{"100", "100", "100", "100", "100"}
                                << QStringList{"2", "4", "6", "8", "10"} << "3,50" << "500" << "6";
    // A length of 0: only T goes to the P page; LS and the P slope stay.
    QTest::newRow("5 segments, one length 0") << 1 << QStringList{"100", "0", "100", "50", "50"}
                                              << QStringList{"4", "8", "12", "3", "3"} << "1,50" << "300" << "17";
}

void tst_RKLSSeiten::lsDetailliert()
{
    QFETCH(int, art);
    QFETCH(QStringList, laengen);
    QFETCH(QStringList, neigungen);
    QFETCH(QString, ls);
    QFETCH(QString, pLaenge);
    QFETCH(QString, pNeigung);
    TIntEdit *pSteigung = feld<TIntEdit>("edtP_Faktor_Steigung");
    TIntEdit *pHangLaenge = feld<TIntEdit>("edtP_Faktor_HangLaenge");
    // Presets the zero-length row must leave alone: slope 17 on the P page, and LS 1,5 set through
    // the set sub-page.
    pSteigung->setText("17");
    seite(3, m_fenster->pgcLS_FAK, 1);
    tippe("edtLSFaktor", "1,5");
    klicke("htbtbtnLS_Setzen");
    seite(3, m_fenster->pgcLS_FAK, 0);
    waehle("hrdgrpHangFormBerechnung", art);
    for (int i = 0; i < laengen.size(); ++i) {
        tippe(QString("edtNeigung_%1").arg(i + 1), neigungen[i]);
        tippe(QString("edtLaenge_%1").arg(i + 1), laengen[i]);
    }
    klicke("htbtbtnLS_Berechnen");
    QCOMPARE(strip("edtLS_Faktor"), ls);
    QCOMPARE(pHangLaenge->text(), pLaenge);
    QCOMPARE(pSteigung->text(), pNeigung);
    QCOMPARE(m_fenster->ModeLSF, tmBerechnet);
    // No modal appeared beyond the splash, not even for the zero-length row.
    QCOMPARE(m_skript->gesehen().size(), 1);
}

// The limits the page gives its fields: slopes up to 100 with a warning,
// lengths up to 5000 silently.
void tst_RKLSSeiten::lsBereichstest_data()
{
    // art 2 is the lump-sum kind, already selected on a fresh window, so it is not clicked. The
    // other kinds enable the segment row under test.
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<QString>("warnung");
    const QString hundert = QString::fromUtf8("Der eingegebene Wert muß kleiner oder gleich 100 sein");
    QTest::newRow("lump-sum slope 150") << 2 << "edtNeigung" << "150" << "100" << hundert;
    QTest::newRow("segment slope 101") << 0 << "edtNeigung_2" << "101" << "100" << hundert;
    QTest::newRow("lump-sum length 6000") << 2 << "edtLaenge" << "6000" << "5000" << "";
    QTest::newRow("segment length 5001") << 1 << "edtLaenge_5" << "5001" << "5000" << "";
    QTest::newRow("slope 100 passes") << 2 << "edtNeigung" << "100" << "100" << "";
}

void tst_RKLSSeiten::lsBereichstest()
{
    QFETCH(int, art);
    QFETCH(QString, name);
    QFETCH(QString, eingabe);
    QFETCH(QString, danach);
    QFETCH(QString, warnung);
    seite(3, m_fenster->pgcLS_FAK, 0);
    if (art != 2)
        waehle("hrdgrpHangFormBerechnung", art);
    // The OK answer is queued before typing, because the warning opens while the field is being
    // left.
    if (!warnung.isEmpty())
        m_skript->klicke("OK");
    tippe(name, eingabe);
    // Tab leaves the field, which is when the value is checked and clamped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(feld<TIntEdit>(name)->text(), danach);
    QCOMPARE(m_skript->offen(), 0);
    if (!warnung.isEmpty()) {
        QCOMPARE(m_skript->letzterText(), warnung);
        QCOMPARE(m_skript->gesehen().last().titel, QString("Warnung"));
    }
}

// Of the labels that read "Neigung in %" or "Bodenzahl" on these pages only
// the segment table's heading resets the crop-by-crop C calculation.
void tst_RKLSSeiten::nurSegmentKopfLeertFruchtfolge_data()
{
    QTest::addColumn<int>("haupt");
    QTest::addColumn<QString>("unterSeiten");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("c");
    QTest::newRow("segment heading resets") << 3 << "pgcLS_FAK" << "lblNeigungTeilbereiche" << "0,00";
    QTest::newRow("lump-sum heading does not") << 3 << "pgcLS_FAK" << "lblNeigungPauschal" << "0,50";
    QTest::newRow("soil value of the K page does not") << 2 << "pgcK_FAK" << "lblBoden_Zahl" << "0,50";
}

void tst_RKLSSeiten::nurSegmentKopfLeertFruchtfolge()
{
    QFETCH(int, haupt);
    QFETCH(QString, unterSeiten);
    QFETCH(QString, label);
    QFETCH(QString, c);
    seite(haupt, feld<QTabWidget>(unterSeiten), 0);
    // C is preset to 0.5, so a reset shows as 0,00 while the other labels leave 0,50.
    feld<TFloatEdit>("edtC_Faktor")->setAsFloat(0.5L);
    QTest::mouseClick(feld<QLabel>(label), Qt::LeftButton);
    QCOMPARE(strip("edtC_Faktor"), c);
}

KRUMEX_TEST_MAIN(tst_RKLSSeiten)
#include "tst_RKLSSeiten.moc"
