/*
 * Drives the evaluation page, tab index 7, of a real TDOZA_MainForm that init opens fresh for
 * every test function. cleanup closes it along with the ModalSkript that answers its modal
 * windows. Tests set controls, mode fields and table cursors directly or through click handlers.
 * They then build the list by showing the page, pressing "Weiter" on the result page or clicking
 * the display button, and read hf1bkAuswertung cell by cell. ZeilenVergleichen turns "@name" texts
 * into what the named control shows, so expected rows follow computed values without copying them.
 * knopfBautNachAenderungNeu shows that changing a mode alone does not rebuild the list.
 */
#include "app/MainUnitZIRE.h"
#include "Hauptfenster.h"
#include "app/ReferenzTabellen.h"
#include "app/VorfruchtUnit.h"
#include "controls/JahrEdit.h"
#include "platform/DataSetSpeicher.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/IntEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/StringEdit.h"
#include "sheet/HF1Book.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

// The evaluation page of the main window: built from the window's controls
// and states whenever the page is shown or its button is pressed.
class tst_AuswertungFenster : public QObject
{
    Q_OBJECT

private slots:
    // Opens a new, shown and active window, with the splash answered "OK", before each test
    // function.
    void init();
    // Deletes the window and the script. It fails the test if any modal window opened that the
    // script did not expect.
    void cleanup();

    void seiteUndKnoepfe();
    void reiterBautDieListe();
    void weiterVomErgebnisBautDieListe();
    void knopfBautNachAenderungNeu();
    void tabellenzeilenDerAuswahl();
    void feldinhalteDerSeiten_data();
    void feldinhalteDerSeiten();
    void fruchtzeilenDesFruchtblatts();
    void dreiBerechneteFruechte();
    void hauptwegAlleFaktoren();

private:
    // Clicks the tab as a user would, so the page change builds the list. It then checks that the
    // page really became current.
    void SeiteZeigen();
    // Compares the sheet from a row on with rows of texts; "@name" stands
    // for what the window's control of that name shows.
    void ZeilenVergleichen(int ersteZeile, const QList<QStringList> &erwartet);
    // Column first, both 1-based, as on THF1Book.
    QString Zelle(int spalte, int zeile) const { return m_fenster->hf1bkAuswertung->Cells(spalte, zeile); }

    // Owned by the test between init and cleanup, and reset to null there.
    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
};

void tst_AuswertungFenster::init()
{
    HauptfensterOeffnen(m_fenster, m_skript);
}

void tst_AuswertungFenster::cleanup()
{
    HauptfensterSchliessen(m_fenster, m_skript);
}

void tst_AuswertungFenster::SeiteZeigen()
{
    QTabBar *reiter = m_fenster->pgcMain->tabBar();
    // The click lands in the middle of tab 7's rectangle on the tab bar, not on the page widget.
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
    // Positions and sizes are compared exactly, in pixels relative to the parent panel.
    QCOMPARE(anzeigen->geometry(), QRect(17, 8, 137, 25));
    QCOMPARE(drucken->geometry(), QRect(166, 8, 137, 25));
    QCOMPARE(anzeigen->parentWidget(), m_fenster->pnl9);

    THF1Book *blatt = seite->findChild<THF1Book *>("hf1bkAuswertung");
    QCOMPARE(blatt, m_fenster->hf1bkAuswertung);
    // The sheet is display-only with a toolbar and no held header row. The grid options are
    // compared as a whole set, so any added or dropped flag fails.
    QVERIFY(blatt->NurAnzeige());
    QVERIFY(blatt->ToolbarEnabled());
    QCOMPARE(blatt->KopfZeileHalten(), cnstNichtHalten);
    QCOMPARE(blatt->Options(), TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                            goRowSizing | goColSizing | goTabs));

    // The print button starts the report, not the list: the sheet stays empty.
    m_skript->klicke("&Nein").antworte(QDialog::Rejected);
    QTest::mouseClick(drucken, Qt::LeftButton);
    QCOMPARE(m_skript->gesehen().last().objectName, QString("PrinterSetupDialog"));
    QCOMPARE(blatt->Cells(1, 1), QString());
}

void tst_AuswertungFenster::reiterBautDieListe()
{
    // The fields are set directly before the page is shown, so the check below proves the page
    // build reads them.
    m_fenster->edtBetrieb->setText("Gut Ostfeld");
    m_fenster->edtSchlag->setText("Schlag 7");
    m_fenster->edtBearbeiter->setText("M. Kunz");
    QCOMPARE(Zelle(1, 1), QString());
    SeiteZeigen();

    const QStringList kopf{"Bodenabtrag durch Wassererosion", "gem. DIN 19708", "Betrieb:", "Schlagkennung:",
                           "Datum:", "Bearbeiter:", "Bundesland:", "Grundlagen der Ermittlung"};
    // The date is taken from edtDatum whatever it shows. The check after the loop makes sure that
    // it is not empty. The state defaults to "ST (Derezor-Zurazu)".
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
    // The result page's "Weiter" switches to the evaluation and builds the list too, without a tab
    // click.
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
    // Only the display button's click rebuilds. R then shows its value and "Modus: gesetzt", and
    // row 22 shows the result's mode.
    QTest::mouseClick(m_fenster->htbtbtnAuswertungAnzeigen, Qt::LeftButton);
    QCOMPARE(Zelle(1, 11), QString("R-Faktor:"));
    QCOMPARE(Zelle(2, 11), QString("52,28"));
    QCOMPARE(Zelle(1, 12), QString("Modus:"));
    QCOMPARE(Zelle(2, 12), QString("gesetzt"));
    QCOMPARE(Zelle(2, 22), QString("gesetzt"));
    QCOMPARE(m_fenster->hf1bkAuswertung->LastRow(), 22);

    // Leaving and coming back builds again from the states as they are then.
    m_fenster->ModeRF = tmNichtGesetzt;
    // setCurrentIndex leaves the page without a click. Coming back through SeiteZeigen builds anew
    // and puts the current cell back at column 3, row 1.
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

    // R is not set and takes rows 11 and 12, so the chosen K block fills rows 13 to 16 from the K
    // table's current row. The K value is the edit's text, "0,00" since K was never computed.
    QCOMPARE(Zelle(1, 13), QString("K-Faktor:"));
    QCOMPARE(Zelle(2, 13), QString("0,00"));
    QCOMPARE(Zelle(1, 14), QString("Bodenart:"));
    QCOMPARE(Zelle(2, 14), QString("lS"));
    QCOMPARE(Zelle(1, 15), QString("Zustandsstufe:"));
    QCOMPARE(Zelle(1, 16), QString("Entstehung:"));
    QCOMPARE(Zelle(2, 16), QString("Löss"));
    // LS not set: two rows, then C.
    QCOMPARE(Zelle(1, 19), QString("C-Faktor:"));
    // After the LS rows 17 and 18, the chosen C block fills rows 19 to 23 with the C table's
    // second rotation. P follows in row 24.
    QCOMPARE(Zelle(2, 20), QString("ausgewählt"));
    QCOMPARE(Zelle(1, 21), QString("Fruchtfolge:"));
    QCOMPARE(Zelle(2, 21), QString("Mais-Winterweizen-Wintergerste"));
    QCOMPARE(Zelle(1, 22), QString("Termin Grundbodenbearbeitung:"));
    QCOMPARE(Zelle(1, 23), QString("Art Grundbodenbearbeitung:"));
    QCOMPARE(Zelle(1, 24), QString("P-Faktor:"));
}

using Zeilen = QList<QStringList>;
// Registers Zeilen with the meta-type system so it can be a QTest data column, as used by
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Zeilen)

namespace {

// The rows of a factor that is not set.
Zeilen NichtGesetzt(const QString &faktor)
{
    // The two rows of any factor that is not set: the factor's label and its mode, both "nicht
    // gesetzt".
    return {{faktor, "nicht gesetzt"}, {"Modus:", "nicht gesetzt"}};
}

} // namespace

// Each case sets the controls of one page (an edit's text, or a radio group's
// item by its index) and states, then names the rows from row 9 on; the
// texts "@name" stand for what the control of that name shows.
void tst_AuswertungFenster::ZeilenVergleichen(int ersteZeile, const QList<QStringList> &erwartet)
{
    // Two rows more: nothing may follow the expected ones.
    for (int i = 0; i < erwartet.size() + 2; ++i) {
        // value() gives an empty row past the end, so the two extra rows must be empty in all
        // three columns.
        const QStringList soll = erwartet.value(i);
        const int zeile = ersteZeile + i;
        for (int spalte = 1; spalte <= 3; ++spalte) {
            QString text = soll.value(spalte - 1);
            // A "@name" text is looked up by object name. A radio group gives its ItemString and a
            // combo box its current text. Any other control is read as a line edit.
            if (text.startsWith('@')) {
                QWidget *quelle = m_fenster->findChild<QWidget *>(text.mid(1));
                if (auto *gruppe = qobject_cast<THRadioGroup *>(quelle))
                    text = gruppe->ItemString();
                else if (auto *liste = qobject_cast<QComboBox *>(quelle))
                    text = liste->currentText();
                else
                    text = qobject_cast<QLineEdit *>(quelle)->text();
                // A placeholder must resolve to non-empty text, so an empty cell cannot pass just
                // because the control is empty too.
                QVERIFY2(!text.isEmpty(), qPrintable(soll.value(spalte - 1)));
            }
            // Only columns 1 to 3 are checked here, one fewer than SheetVergleichen in the data
            // test.
            QVERIFY2(Zelle(spalte, zeile) == text, qPrintable(QString("column %1, row %2: '%3' instead of '%4'")
                                                                  .arg(spalte)
                                                                  .arg(zeile)
                                                                  .arg(Zelle(spalte, zeile), text)));
        }
    }
}

void tst_AuswertungFenster::feldinhalteDerSeiten_data()
{
    // felder holds "objectName=value" entries. zustaende holds mode letters, explained in
    // feldinhalteDerSeiten. erwartet holds the rows from sheet row 9 on, which skips the head rows
    // with the date.
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QString>("zustaende");
    QTest::addColumn<Zeilen>("erwartet");

    // Klassenzeichen and Bodenzahl stay empty in every case except the first.
    const Zeilen klasse{{"Klassenzeichen:", ""}, {"Bodenzahl:", ""}};
    const Zeilen r = NichtGesetzt("R-Faktor:"), k = NichtGesetzt("K-Faktor:"), ls = NichtGesetzt("LS-Faktor:"),
                 c = NichtGesetzt("C-Faktor:"), p = NichtGesetzt("P-Faktor:");
    const Zeilen ergebnis{{"Ergebnis:", ""}, {"Modus:", "nicht gesetzt"}};

    // Only edits are filled and no mode is set. The soil-class rows show the typed texts, and
    // every factor shows "nicht gesetzt".
    QTest::newRow("soil class") << QStringList{"edtKlassenzeichen=lS 4 Lö ", "edtBoden_Zahl=62"} << ""
                                << (Zeilen{{"Klassenzeichen:", "lS 4 Lö "}, {"Bodenzahl:", "62"}} + r + k + ls +
                                    c + p + ergebnis);
    // Only the state is set to computed, so the R value, the state and the precipitation kind are
    // read back from their controls. The typed amount appears as "600".
    QTest::newRow("R computed") << QStringList{"edtRFNiederschlagsmenge=600", "hrdgrpRFNiederschlagsart=1"} << "R"
                                << (klasse +
                                    Zeilen{{"R-Faktor:", "@edtR_Faktor"},
                                           {"Bundesland:", "@cbbRFBundesland"},
                                           {"Niederschlagsmenge (mm):", "600"},
                                           {"Niederschlagsart:", "@hrdgrpRFNiederschlagsart"}} +
                                    k + ls + c + p + ergebnis);
    QTest::newRow("K computed") << QStringList{"edtKb=0,33", "edtKh=1,10", "edtKa=0,90", "edtKd=1,05", "edtKs=0,95"}
                                << "K"
                                << (klasse + r +
                                    Zeilen{{"K-Faktor:", "@edtK_Faktor"},
                                           {"Kb:", "0,33"},
                                           {"Kh:", "1,10"},
                                           {"Ka:", "0,90"},
                                           {"Kd:", "1,05"},
                                           {"Ks:", "0,95"}} +
                                    ls + c + p + ergebnis);
    // The chosen K block shows the K table's first row, where feldinhalteDerSeiten puts the
    // cursor: soil type "S" and its origin text. Zustandsstufe comes from the edit.
    QTest::newRow("K chosen") << QStringList{"edtZustandsstufe=4"} << "k"
                              << (klasse + r +
                                  Zeilen{{"K-Faktor:", "@edtK_Faktor"},
                                         {"Bodenart:", "S"},
                                         {"Zustandsstufe:", "4"},
                                         {"Entstehung:", "Diluvium, Alluvium, Verwitterungsböden"}} +
                                  ls + c + p + ergebnis);
    // Kind 1 shows all five typed segment pairs in three columns.
    QTest::newRow("LS five segments")
        << QStringList{"hrdgrpHangFormBerechnung=1", "edtNeigung_1=2", "edtNeigung_2=4", "edtNeigung_3=6",
                       "edtNeigung_4=8", "edtNeigung_5=10", "edtLaenge_1=10", "edtLaenge_2=20", "edtLaenge_3=30",
                       "edtLaenge_4=40", "edtLaenge_5=50"}
        << "L"
        << (klasse + r + k +
            Zeilen{{"LS-Faktor:", "@edtLS_Faktor"},
                   {"Berechnungsmodus:", "detailiert 5 Teilbereiche"},
                   {"", "Hangneigung:", "Hanglänge:"},
                   {"Teilstück 1:", "2", "10"},
                   {"Teilstück 2:", "4", "20"},
                   {"Teilstück 3:", "6", "30"},
                   {"Teilstück 4:", "8", "40"},
                   {"Teilstück 5:", "10", "50"}} +
            c + p + ergebnis);
    // Kind 2 shows the typed S and L values and the lump-sum slope and length. The hill form is
    // read from its radio group.
    QTest::newRow("LS lump sum") << QStringList{"hrdgrpHangFormBerechnung=2", "hrdgrpHangform=2", "edtNeigung=7",
                                                "edtLaenge=140", "edtSFaktor=0,88", "edtLFaktor=1,44"}
                                 << "L"
                                 << (klasse + r + k +
                                     Zeilen{{"S-Faktor:", "0,88"},
                                            {"L-Faktor:", "1,44"},
                                            {"LS-Faktor:", "@edtLS_Faktor"},
                                            {"Berechnungsmodus:", "pauschaliert"},
                                            {"Hangneigung:", "7"},
                                            {"Hanglänge:", "140"},
                                            {"Hangform:", "@hrdgrpHangform"}} +
                                     c + p + ergebnis);
    // The rotation text is the C table's first row. The tillage date and kind are read from their
    // radio groups.
    QTest::newRow("C chosen") << QStringList{"hrdgrpCFHerbstFruehjahr=1", "hrdgrpCFWendend=0"} << "c"
                              << (klasse + r + k + ls +
                                  Zeilen{{"C-Faktor:", "@edtC_Faktor"},
                                         {"Modus:", "ausgewählt"},
                                         {"Fruchtfolge:", "Winterraps-Winterweizen-Wintergerste"},
                                         {"Termin Grundbodenbearbeitung:", "@hrdgrpCFHerbstFruehjahr"},
                                         {"Art Grundbodenbearbeitung:", "@hrdgrpCFWendend"}} +
                                  p + ergebnis);
    QTest::newRow("P computed") << QStringList{"hrdgrpBearbRichtung=1", "edtP_Faktor_Steigung=6",
                                               "edtP_Faktor_HangLaenge=120", "edtP_Faktor_HlKrit=200"}
                                << "P"
                                << (klasse + r + k + ls + c +
                                    Zeilen{{"P-Faktor:", "@edtP_Faktor"},
                                           {"Bearbeitungsrichtung:", "@hrdgrpBearbRichtung"},
                                           {"Steigung:", "6"},
                                           {"Hanglänge:", "120"},
                                           {"kritische Hanglänge:", "200"}} +
                                    ergebnis);
    // The result rows show the typed tolerable and mean loss.
    QTest::newRow("result computed") << QStringList{"edtTolerbAbtrag=8", "edtMittlAbtr=1,5"} << "E"
                                     << (klasse + r + k + ls + c + p +
                                         Zeilen{{"Ergebnis:", ""},
                                                {"maximal tolerierbarer Abtrag:", "8"},
                                                {"langjährig mittlerer Bodenabtrag:", "1,5"}});
}

void tst_AuswertungFenster::feldinhalteDerSeiten()
{
    QFETCH(QStringList, felder);
    QFETCH(QString, zustaende);
    QFETCH(Zeilen, erwartet);

    for (const QString &feld : felder) {
        // Splits at the first '='. section('=', 1) keeps any later '=' in the value.
        const QString name = feld.section('=', 0, 0);
        const QString wert = feld.section('=', 1);
        QWidget *control = m_fenster->findChild<QWidget *>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        // A radio group gets its item index. Any other control is treated as a line edit and gets
        // the text.
        if (auto *gruppe = qobject_cast<THRadioGroup *>(control))
            gruppe->setItemIndex(wert.toInt());
        else
            qobject_cast<QLineEdit *>(control)->setText(wert);
    }
    // Upper case: computed, lower case: chosen from a table.
    const struct
    {
        QChar kennung;
        tModus &modus;
        tModus wert;
    } zustand[] = {{'R', m_fenster->ModeRF, tmBerechnet},   {'K', m_fenster->ModeKF, tmBerechnet},
                   {'k', m_fenster->ModeKF, tmAusgewaehlt}, {'L', m_fenster->ModeLSF, tmBerechnet},
                   {'C', m_fenster->ModeCF, tmBerechnet},   {'c', m_fenster->ModeCF, tmAusgewaehlt},
                   {'P', m_fenster->ModePF, tmBerechnet},   {'E', m_fenster->ModeTAF, tmBerechnet}};
    for (const auto &z : zustand)
        if (zustaende.contains(z.kennung))
            z.modus = z.wert;
    // Puts both table cursors on their first rows, so the chosen K and C blocks show fixed rows.
    m_fenster->Tabellen->dsyK_Faktor->First();
    m_fenster->Tabellen->dsyC_Fak->First();

    SeiteZeigen();
    // The window's head rows 1 to 8 are skipped. The comparison starts at the soil-class rows.
    ZeilenVergleichen(9, erwartet);
}

void tst_AuswertungFenster::fruchtzeilenDesFruchtblatts()
{
    THF1Book *fruechte = m_fenster->hf1bkCFaktor;
    // Two crop blocks of 8 rows, and a summary row below them that is no crop.
    fruechte->SetCells(1, 1, "  Winterweizen ");
    fruechte->SetCells(1, 8, " Pflug");
    fruechte->SetCells(8, 8, "0,031");
    fruechte->SetCells(1, 9, "Zuckerrüben");
    fruechte->SetCells(1, 16, " Mulchsaat");
    fruechte->SetCells(8, 16, "0,049");
    fruechte->SetCells(1, 17, "Summe");
    fruechte->SetCells(8, 17, "0,080");
    // FF_Nummer 16 covers the two blocks of 8 rows, so the summary in row 17 is not read as a
    // crop.
    m_fenster->FF_Nummer = 16;
    m_fenster->ModeCF = tmBerechnet;
    m_fenster->edtC_Faktor->setAsFloat(0.08L);

    SeiteZeigen();
    const Zeilen erwartet{{"C-Faktor:", "0,08"},
                          {"Modus:", "berechnet"},
                          {"Gebiet:", "Derezor-Zurazu"}, // the region stays locked at its layout value
                          {"Winterweizen  Pflug", "0,031"},
                          {"Zuckerrüben  Mulchsaat", "0,049"},
                          {"P-Faktor:", "nicht gesetzt"}};
    // With R, K and LS not set, the C block starts at row 17, after 10 + 3 * 2 rows.
    for (int i = 0; i < erwartet.size(); ++i) {
        QCOMPARE(Zelle(1, 17 + i), erwartet[i][0]);
        QCOMPARE(Zelle(2, 17 + i), erwartet[i][1]);
    }

    // Without crops only the region follows the state.
    m_fenster->FF_Nummer = 0;
    m_fenster->htbtbtnAuswertungAnzeigenClick();
    QCOMPARE(Zelle(1, 19), QString("Gebiet:"));
    QCOMPARE(Zelle(1, 20), QString("P-Faktor:"));
}

void tst_AuswertungFenster::dreiBerechneteFruechte()
{
    // Winterweizen (1) followed by Winterraps (12), and back, three years in a row.
    const int winterweizen = 1, winterraps = 12;
    m_fenster->JahrEdit1->setAsInteger(2018);
    // Sets the year and puts the crop table on Winterweizen as the first crop before the three
    // calculations.
    QVERIFY(m_fenster->Tabellen->dsy6->Locate("FAnr", winterweizen));
    for (int folgefrucht : {winterraps, winterweizen, winterraps}) {
        // Queued before each click, this answers the modal window that the click opens. A
        // TVorfruchtForm gets the follow crop chosen by FAnr and its button clicked. Any other
        // window is cancelled.
        m_skript->dann([folgefrucht](QDialog *fenster) {
            auto *dialog = qobject_cast<TVorfruchtForm *>(fenster);
            if (dialog == nullptr)
                return int(mrCancel);
            dialog->dsVorfrucht->Locate("FAnr", folgefrucht);
            dialog->htbtbtn1->Click();
            return dialog->result();
        });
        m_fenster->btnEinzelBerechnenClick();
    }
    // Three calculations append three blocks of 8 rows each: FF_Nummer 24.
    QCOMPARE(m_fenster->FF_Nummer, 24);
    QCOMPARE(m_fenster->ModeCF, tmBerechnet);

    SeiteZeigen();
    const THF1Book *fruechte = m_fenster->hf1bkCFaktor;
    QCOMPARE(Zelle(1, 17), QString("C-Faktor:"));
    QCOMPARE(Zelle(2, 17), m_fenster->edtC_Faktor->text());
    QCOMPARE(Zelle(2, 18), QString("berechnet"));
    QCOMPARE(Zelle(2, 19), QString("Derezor-Zurazu"));
    const QStringList namen{"Winterweizen", "Winterraps", "Winterweizen"};
    for (int block = 0; block < 3; ++block) {
        // Row block * 8 + 8 is the last row of each block on the crop sheet, with the method in
        // column 1 and the share in column 8. Crops land in rows 20 to 22.
        const int summe = block * 8 + 8;
        QCOMPARE(Zelle(1, 20 + block), namen[block] + ' ' + fruechte->Cells(1, summe));
        QVERIFY(!fruechte->Cells(8, summe).isEmpty());
        QCOMPARE(Zelle(2, 20 + block), fruechte->Cells(8, summe));
    }
    // The summary rows below the last block are not crops.
    QCOMPARE(Zelle(1, 23), QString("P-Faktor:"));
}

void tst_AuswertungFenster::hauptwegAlleFaktoren()
{
    // R from the annual precipitation, K from the sub-factors' first rows, LS
    // as a lump sum, C from the first crop rotation, then P and the result.
    m_fenster->edtRFNiederschlagsmenge->setText("600");
    m_fenster->hrdgrpRFNiederschlagsart->setItemIndex(1);
    m_fenster->htbtbtnR_FaktorBerechnenClick();
    m_fenster->htbtbtnBerechneKClick();
    // Kind 2 is the lump sum. Hill form item 1 shows as "gestreckt" in the rows below.
    m_fenster->hrdgrpHangFormBerechnung->setItemIndex(2);
    m_fenster->hrdgrpHangform->setItemIndex(1);
    m_fenster->edtNeigung->setText("6");
    m_fenster->edtLaenge->setText("120");
    m_fenster->htbtbtnLS_BerechnenClick();
    // HTBitBtn1 takes C from the C table's current row, the first rotation. This is why C ends up
    // "ausgewählt" while the other factors are computed.
    m_fenster->Tabellen->dsyC_Fak->First();
    m_fenster->HTBitBtn1Click();
    m_fenster->htbtbtnPF_BerechnenClick();
    m_fenster->htbtbtnTA_BestimmenClick();
    QCOMPARE(m_fenster->ModeRF, tmBerechnet);
    QCOMPARE(m_fenster->ModeKF, tmBerechnet);
    QCOMPARE(m_fenster->ModeLSF, tmBerechnet);
    QCOMPARE(m_fenster->ModeCF, tmAusgewaehlt);
    QCOMPARE(m_fenster->ModePF, tmBerechnet);
    QCOMPARE(m_fenster->ModeTAF, tmBerechnet);

    m_fenster->btnTA_Best_Weiter->click();
    // The window's Weiter builds the list from row 1. Rows that give only a label expect empty
    // cells in columns 2 and 3. The computed values are read back from their controls, and only
    // R's 69,28 is fixed.
    ZeilenVergleichen(1, {{"Bodenabtrag durch Wassererosion"},
                          {"gem. DIN 19708"},
                          {"Betrieb:"},
                          {"Schlagkennung:"},
                          {"Datum:", "@edtDatum"},
                          {"Bearbeiter:"},
                          {"Bundesland:", "ST (Derezor-Zurazu)"},
                          {"Grundlagen der Ermittlung"},
                          {"Klassenzeichen:"},
                          {"Bodenzahl:"},
                          {"R-Faktor:", "69,28"},
                          {"Bundesland:", "ST (Derezor-Zurazu)"},
                          {"Niederschlagsmenge (mm):", "600"},
                          {"Niederschlagsart:", "Jahresniederschlag"},
                          {"K-Faktor:", "@edtK_Faktor"},
                          {"Kb:", "@edtKb"},
                          {"Kh:", "@edtKh"},
                          {"Ka:", "@edtKa"},
                          {"Kd:", "@edtKd"},
                          {"Ks:", "@edtKs"},
                          {"S-Faktor:", "@edtSFaktor"},
                          {"L-Faktor:", "@edtLFaktor"},
                          {"LS-Faktor:", "@edtLS_Faktor"},
                          {"Berechnungsmodus:", "pauschaliert"},
                          {"Hangneigung:", "6"},
                          {"Hanglänge:", "120"},
                          {"Hangform:", "gestreckt"},
                          {"C-Faktor:", "0,08"},
                          {"Modus:", "ausgewählt"},
                          {"Fruchtfolge:", "Winterraps-Winterweizen-Wintergerste"},
                          {"Termin Grundbodenbearbeitung:", "@hrdgrpCFHerbstFruehjahr"},
                          {"Art Grundbodenbearbeitung:", "@hrdgrpCFWendend"},
                          {"P-Faktor:", "@edtP_Faktor"},
                          {"Bearbeitungsrichtung:", "@hrdgrpBearbRichtung"},
                          {"Steigung:", "6"},
                          {"Hanglänge:", "120"},
                          {"kritische Hanglänge:", "@edtP_Faktor_HlKrit"},
                          {"Ergebnis:"},
                          {"maximal tolerierbarer Abtrag:", "@edtTolerbAbtrag"},
                          {"langjährig mittlerer Bodenabtrag:", "@edtMittlAbtr"}});
    // 10 head rows, 4 for R, 6 for K, 7 for the lump-sum LS, 5 for C, 5 for P and 3 for the
    // result: 40 rows.
    QCOMPARE(m_fenster->hf1bkAuswertung->LastRow(), 40);
    QCOMPARE(m_fenster->hf1bkAuswertung->Col(), 3);
    QCOMPARE(m_fenster->hf1bkAuswertung->Row(), 1);
}

KRUMEX_TEST_MAIN(tst_AuswertungFenster)
#include "tst_AuswertungFenster.moc"
