#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "controls/FloatEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/StringEdit.h"
#include "sheet/HF1Book.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QTabBar>
#include <QTabWidget>

// The evaluation page of the main window: built from the window's controls
// and states whenever the page is shown or its button is pressed.
class tst_AuswertungFenster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void seiteUndKnoepfe();
    void reiterBautDieListe();
    void weiterVomErgebnisBautDieListe();
    void knopfBautNachAenderungNeu();
    void tabellenzeilenDerAuswahl();

private:
    void SeiteZeigen();
    QString Zelle(int spalte, int zeile) const { return m_fenster->hf1bkAuswertung->Cells(spalte, zeile); }

    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
};

void tst_AuswertungFenster::init()
{
    m_skript = new ModalSkript;
    m_skript->klicke("OK"); // the splash window
    m_fenster = new TDOZA_MainForm;
    ZIRE_MainForm = m_fenster;
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster));
}

void tst_AuswertungFenster::cleanup()
{
    QCOMPARE(m_skript->unerwartet(), 0);
    delete m_fenster;
    m_fenster = nullptr;
    delete m_skript;
    m_skript = nullptr;
}

void tst_AuswertungFenster::SeiteZeigen()
{
    QTabBar *reiter = m_fenster->pgcMain->tabBar();
    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(7).center());
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 7);
}

void tst_AuswertungFenster::seiteUndKnoepfe()
{
    QWidget *seite = m_fenster->ts5;
    QCOMPARE(m_fenster->pgcMain->tabText(7), QString("Auswertung"));
    QCOMPARE(seite->findChild<QFrame *>("pnl9"), m_fenster->pnl9);
    auto *anzeigen = seite->findChild<THTBitBtn *>("htbtbtnAuswertungAnzeigen");
    auto *drucken = seite->findChild<THTBitBtn *>("htbtbtn1");
    QVERIFY(anzeigen != nullptr && drucken != nullptr);
    QCOMPARE(anzeigen->text(), QString("Auswertung anzeigen"));
    QCOMPARE(drucken->text(), QString("Auswertung Drucken"));
    QCOMPARE(anzeigen->geometry(), QRect(17, 8, 137, 25));
    QCOMPARE(drucken->geometry(), QRect(166, 8, 137, 25));
    QCOMPARE(anzeigen->parentWidget(), m_fenster->pnl9);

    THF1Book *blatt = seite->findChild<THF1Book *>("hf1bkAuswertung");
    QCOMPARE(blatt, m_fenster->hf1bkAuswertung);
    QVERIFY(blatt->NurAnzeige());
    QVERIFY(blatt->ToolbarEnabled());
    QCOMPARE(blatt->KopfZeileHalten(), cnstNichtHalten);
    QCOMPARE(blatt->Options(), TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                            goRowSizing | goColSizing | goTabs));

    // The print button has nothing to do yet: no window opens, the sheet stays empty.
    QTest::mouseClick(drucken, Qt::LeftButton);
    QCOMPARE(blatt->Cells(1, 1), QString());
}

void tst_AuswertungFenster::reiterBautDieListe()
{
    m_fenster->edtBetrieb->setText("Gut Ostfeld");
    m_fenster->edtSchlag->setText("Schlag 7");
    m_fenster->edtBearbeiter->setText("M. Kunz");
    QCOMPARE(Zelle(1, 1), QString());
    SeiteZeigen();

    const QStringList kopf{"Bodenabtrag durch Wassererosion", "gem. DIN 19708", "Betrieb:", "Schlagkennung:",
                           "Datum:", "Bearbeiter:", "Bundesland:", "Grundlagen der Ermittlung"};
    const QStringList werte{"", "", "Gut Ostfeld", "Schlag 7", m_fenster->edtDatum->text(), "M. Kunz",
                            "ST (Derezor-Zurazu)", ""};
    for (int i = 0; i < kopf.size(); ++i) {
        QCOMPARE(Zelle(1, i + 1), kopf[i]);
        QCOMPARE(Zelle(2, i + 1), werte[i]);
    }
    QVERIFY(!Zelle(2, 5).isEmpty());
    // At start nothing is set: every factor shows "nicht gesetzt".
    QCOMPARE(Zelle(1, 11), QString("R-Faktor:"));
    QCOMPARE(Zelle(2, 11), QString("nicht gesetzt"));
    QCOMPARE(Zelle(1, 21), QString("Ergebnis:"));
    QCOMPARE(Zelle(1, 22), QString("Modus:"));
    QCOMPARE(Zelle(2, 22), QString("nicht gesetzt"));
    QCOMPARE(m_fenster->hf1bkAuswertung->LastRow(), 22);
    QCOMPARE(m_fenster->hf1bkAuswertung->Col(), 3);
    QCOMPARE(m_fenster->hf1bkAuswertung->Row(), 1);
}

void tst_AuswertungFenster::weiterVomErgebnisBautDieListe()
{
    m_fenster->edtBetrieb->setText("Gut Westfeld");
    m_fenster->btnTA_Best_Weiter->click();
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 7);
    QCOMPARE(Zelle(2, 3), QString("Gut Westfeld"));
    QCOMPARE(m_fenster->hf1bkAuswertung->LastRow(), 22);
}

void tst_AuswertungFenster::knopfBautNachAenderungNeu()
{
    SeiteZeigen();
    QCOMPARE(Zelle(2, 11), QString("nicht gesetzt"));

    // R and the result set: shown only after the next build.
    m_fenster->edtR_Faktor->setAsFloat(52.28L);
    m_fenster->ModeRF = tmGesetzt;
    m_fenster->ModeTAF = tmGesetzt;
    QCOMPARE(Zelle(2, 11), QString("nicht gesetzt"));
    QTest::mouseClick(m_fenster->htbtbtnAuswertungAnzeigen, Qt::LeftButton);
    QCOMPARE(Zelle(1, 11), QString("R-Faktor:"));
    QCOMPARE(Zelle(2, 11), QString("52,28"));
    QCOMPARE(Zelle(1, 12), QString("Modus:"));
    QCOMPARE(Zelle(2, 12), QString("gesetzt"));
    QCOMPARE(Zelle(2, 22), QString("gesetzt"));
    QCOMPARE(m_fenster->hf1bkAuswertung->LastRow(), 22);

    // Leaving and coming back builds again from the states as they are then.
    m_fenster->ModeRF = tmNichtGesetzt;
    m_fenster->pgcMain->tabBar()->setCurrentIndex(0);
    SeiteZeigen();
    QCOMPARE(Zelle(2, 11), QString("nicht gesetzt"));
    QCOMPARE(Zelle(2, 12), QString("nicht gesetzt"));
    QCOMPARE(m_fenster->hf1bkAuswertung->Col(), 3);
    QCOMPARE(m_fenster->hf1bkAuswertung->Row(), 1);
}

void tst_AuswertungFenster::tabellenzeilenDerAuswahl()
{
    // K by soil class and C from the rotation table show the tables' current rows.
    QVERIFY(m_fenster->Tabellen->dsyK_Faktor->Locate("ID", 4));
    m_fenster->Tabellen->dsyC_Fak->First();
    m_fenster->Tabellen->dsyC_Fak->Next();
    m_fenster->ModeKF = tmAusgewaehlt;
    m_fenster->ModeCF = tmAusgewaehlt;
    m_fenster->htbtbtnAuswertungAnzeigenClick();

    QCOMPARE(Zelle(1, 13), QString("K-Faktor:"));
    QCOMPARE(Zelle(2, 13), QString("0,00"));
    QCOMPARE(Zelle(1, 14), QString("Bodenart:"));
    QCOMPARE(Zelle(2, 14), QString("lS"));
    QCOMPARE(Zelle(1, 15), QString("Zustandsstufe:"));
    QCOMPARE(Zelle(1, 16), QString("Entstehung:"));
    QCOMPARE(Zelle(2, 16), QString("Löss"));
    // LS not set: two rows, then C.
    QCOMPARE(Zelle(1, 19), QString("C-Faktor:"));
    QCOMPARE(Zelle(2, 20), QString("ausgewählt"));
    QCOMPARE(Zelle(1, 21), QString("Fruchtfolge:"));
    QCOMPARE(Zelle(2, 21), QString("Mais-Winterweizen-Wintergerste"));
    QCOMPARE(Zelle(1, 22), QString("Termin Grundbodenbearbeitung:"));
    QCOMPARE(Zelle(1, 23), QString("Art Grundbodenbearbeitung:"));
    QCOMPARE(Zelle(1, 24), QString("P-Faktor:"));
}

KRUMEX_TEST_MAIN(tst_AuswertungFenster)
#include "tst_AuswertungFenster.moc"
