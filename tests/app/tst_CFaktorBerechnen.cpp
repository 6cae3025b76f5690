/*
 * Drives the main window's C-factor sub-page: choosing a crop fills its seven stage dates, the
 * compute button asks for the following crop in a dialog, and each computed crop appends an
 * eight-row block to the hf1bkCFaktor sheet, followed by total and average rows from the second
 * block on. Dialogs are answered by callbacks queued on ModalSkript before the action that opens
 * them, taken in queue order, and the log of seen dialogs is checked afterwards. init opens a
 * fresh window on that sub-page for each test, and cleanup fails the test if any queued answer
 * went unused. The helpers set crop and year, queue the dialog answer, and read back the stage
 * dates and day numbers.
 */
#include "app/Fruchtfolge.h"
#include "app/MainUnitZIRE.h"
#include "Hauptfenster.h"
#include "app/ReferenzTabellen.h"
#include "app/VorfruchtUnit.h"
#include "controls/DBStringEdit.h"
#include "controls/FloatEdit.h"
#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "controls/StringEdit.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Fehler.h"
#include "sheet/HF1Book.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QRadioButton>

// The sub-page "C-Faktor berechnen" driven through the main window, the
// following-crop dialog answered through the modal seam.
class tst_CFaktorBerechnen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startZustand();
    void fruchtWaehlenFuelltKalendertermine();
    void ersterBlockWieBeispiel_data();
    void ersterBlockWieBeispiel();
    void blockZellenNachgerechnet();
    void weitereBloeckeMitSummenzeilen();
    void abbruchRechnetNichts();
    void abbruchNachErstemBlockRueckt();
    void folgefruchtBestimmtBodenbearbeitung_data();
    void folgefruchtBestimmtBodenbearbeitung();
    void dialogVorgabe();
    void unlesbaresDatumSchreibtNichts();
    void expertenFrageEntscheidet_data();
    void expertenFrageEntscheidet();
    void doppelklick();
    void leerenSetztZurueck_data();
    void leerenSetztZurueck();
    void grundbodenbearbeitungWaehlen();
    void buchstabenSprungImRaster();
    void datumTastenfilter();
    void ungueltigesDatumBehaeltFokus();
    void mindestAnteil_data();
    void mindestAnteil();
    void beschriftungenLeeren();

private:
    // Puts the crop list on a crop and the year into JahrEdit1 (dates refilled).
    void fruchtWaehlen(int faNr, int jahr = 2018);
    // Queues choosing the following crop (and its season) in the dialog.
    void folgefruchtAntwort(int faNr, int gbb = -1);
    QStringList datumTexte() const;
    QList<int> tage() const;

    // Main window under test, rebuilt for every test by init.
    TDOZA_MainForm *m = nullptr;
    // Queue of dialog answers; its gesehen() log records the title and text of each dialog shown.
    ModalSkript *m_skript = nullptr;
};

namespace {

// FAnr keys of the crops used, as located in dsy6 and in the dialog's crop list.
constexpr int Winterweizen = 1;
constexpr int Wintergerste = 2;
constexpr int Hafer = 7;
constexpr int Winterraps = 12;
constexpr int AckergrasFolgejahre = 23;

} // namespace

// Page 4 of the main tabs and page 1 inside it are the C-factor computation the tests drive.
void tst_CFaktorBerechnen::init()
{
    HauptfensterOeffnen(m, m_skript);
    m->pgcMain->setCurrentIndex(4);
    m->pgcC_FAK->setCurrentIndex(1);
}

void tst_CFaktorBerechnen::cleanup()
{
    // Counted before the window and script are closed; a non-zero count means an answer was queued
    // for a dialog that never appeared.
    const int offen = m_skript->offen();
    HauptfensterSchliessen(m, m_skript);
    QCOMPARE(offen, 0);
}

void tst_CFaktorBerechnen::fruchtWaehlen(int faNr, int jahr)
{
    m->JahrEdit1->setAsInteger(jahr);
    QVERIFY(m->Tabellen->dsy6->Locate("FAnr", faNr));
}

void tst_CFaktorBerechnen::folgefruchtAntwort(int faNr, int gbb)
{
    // gbb -1 leaves the dialog's tillage-season group as preset; a dialog of another type gets
    // mrCancel.
    m_skript->dann([faNr, gbb](QDialog *fenster) {
        auto *dialog = qobject_cast<TVorfruchtForm *>(fenster);
        if (dialog == nullptr)
            return int(mrCancel);
        dialog->dsVorfrucht->Locate("FAnr", faNr);
        if (gbb >= 0)
            dialog->hrdgrpGrundbodenbearb->setItemIndex(gbb);
        dialog->htbtbtn1->Click();
        return dialog->result();
    });
}

QStringList tst_CFaktorBerechnen::datumTexte() const
{
    QStringList texte;
    // One text per stage; the expected lists show seven: tillage, sowing, 10 %, 50 %, 75 % cover,
    // harvest, tillage after harvest.
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        texte << m->StufenDatum(stufe)->text();
    return texte;
}

QList<int> tst_CFaktorBerechnen::tage() const
{
    QList<int> liste;
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        liste << m->StufenTag(stufe)->AsInteger();
    return liste;
}

void tst_CFaktorBerechnen::startZustand()
{
    // The year defaults to the current year and stays editable until a block is computed.
    QCOMPARE(m->JahrEdit1->AsInteger(), QDate::currentDate().year());
    QVERIFY(!m->JahrEdit1->RO());
    QVERIFY(m->hf1bkCFaktor->NurAnzeige());
    QVERIFY(!m->hrdgrpEinzelGebiet->isEnabled());
    QCOMPARE(m->hrdgrpEinzelGebiet->ItemIndex(), 4);
    QVERIFY(!m->chkExpertMode->isEnabled());
    QVERIFY(!m->chkExpertMode->isChecked());
    QCOMPARE(m->hrdgrpEinzelVerfahren->ItemIndex(), 0);
    QVERIFY(m->LabelFolgefrucht->isHidden());
    QVERIFY(m->edtFolgefrucht->isHidden());
    QVERIFY(m->edtDBBnachErnte->text().isEmpty());
    QCOMPARE(m->FF_Nummer, 0);
    // The first crop in name order is selected and dated.
    QCOMPARE(m->Tabellen->dsy6->RecNo(), 1);
    QCOMPARE(m->FA_Nummer, m->Tabellen->dsy6->FieldByName("FAnr")->AsInteger());
    QVERIFY(!m->edtDAussaat->text().isEmpty());
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe) {
        QVERIFY(m->StufenTag(stufe)->isHidden());
        QVERIFY(m->StufenDatum(stufe)->RO());
    }
    // Each listed control must be a child of the sub-page; the name is the failure message.
    for (const char *name : {"btnEinzelBerechnen", "btnAllesLeeren", "btnCF_Berech_Weiter", "dbgrdFruchtart",
                             "edtFruchtart", "hrdgrpGrundbodenbearb"})
        QVERIFY2(m->pgcC_FAK->widget(1)->findChild<QWidget *>(name) != nullptr, name);
}

void tst_CFaktorBerechnen::fruchtWaehlenFuelltKalendertermine()
{
    fruchtWaehlen(Winterweizen);
    // The following crop's date is still empty, so the normalisation stops at once.
    QCOMPARE(datumTexte(), (QStringList{"02.10.2017", "07.10.2018", "14.11.2018", "08.04.2019", "19.04.2019",
                                        "04.08.2018", ""}));
    QCOMPARE(m->FA_Nummer, Winterweizen);
    QVERIFY(m->hrdgrpGrundbodenbearb->isHidden()); // sown on day 280
    // 275 is five days before sowing on day 280.
    QCOMPARE(m->edtBodenbearb->AsInteger(), 275);
}

void tst_CFaktorBerechnen::ersterBlockWieBeispiel_data()
{
    QTest::addColumn<int>("verfahren");
    QTest::addColumn<double>("anteil");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("methode");
    // verfahren is the tillage-method item; anteil is the summed share in cell (8, 8), shown
    // rounded to two places with a comma, so 0.05799 gives "0,06".
    QTest::newRow("wendend") << 0 << 0.05799 << "0,06"
                             << "Verfahren: wendend";
    QTest::newRow("geringe BB") << 1 << 0.02690 << "0,03"
                                << "Verfahren: nichtwendend (geringe BB)";
    QTest::newRow("hohe BB") << 2 << 0.01793 << "0,02"
                             << "Verfahren: nichtwendend (hohe BB)";
}

void tst_CFaktorBerechnen::ersterBlockWieBeispiel()
{
    QFETCH(int, verfahren);
    QFETCH(double, anteil);
    QFETCH(QString, c);
    QFETCH(QString, methode);
    fruchtWaehlen(Winterweizen);
    m->hrdgrpEinzelVerfahren->setItemIndex(verfahren);
    folgefruchtAntwort(Winterraps);
    QTest::mouseClick(m->btnEinzelBerechnen, Qt::LeftButton);

    // Two dialogs were logged, the following-crop dialog being the last.
    QCOMPARE(m_skript->gesehen().size(), 2);
    QCOMPARE(m_skript->gesehen().last().titel, QString("Folgefrucht"));
    QCOMPARE(datumTexte(), (QStringList{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018", "19.04.2018",
                                        "04.08.2018", "05.09.2018"}));
    // Day-of-year numbers of the dates above: 2 October 2017 is 273 + 2 = 275, 8 April 2018 is 90
    // + 8 = 98, 5 September 2018 is 243 + 5 = 248.
    QCOMPARE(tage(), (QList<int>{275, 280, 318, 98, 109, 216, 248}));
    THF1Book *blatt = m->hf1bkCFaktor;
    // Cells are addressed (column, row); a block uses rows 1 to 8 (name and headings, six periods,
    // sum), and FF_Nummer is its last row.
    QCOMPARE(m->FF_Nummer, 8);
    QCOMPARE(blatt->Cells(1, 1).trimmed(), QString("Winterweizen"));
    QCOMPARE(blatt->Cells(1, 8), methode);
    QCOMPARE(blatt->Cells(7, 8), QString("Summe"));
    QVERIFY2(qAbs(blatt->FloatCells(8, 8) - anteil) < 0.00001, qPrintable(blatt->Cells(8, 8)));
    QCOMPARE(m->edtC_Faktor->text(), c);
    QCOMPARE(m->ModeCF, tmBerechnet);
    QVERIFY(!m->dbgrdFruchtart->isEnabled());
    QVERIFY(!m->edtFolgefrucht->isHidden());
    QVERIFY(!m->LabelFolgefrucht->isHidden());
    QCOMPARE(m->edtFolgefrucht->text(), QString("Winterraps"));
    QVERIFY(m->hrdgrpGrundbodenbearb->isHidden());
    QVERIFY(m->JahrEdit1->RO());
    QCOMPARE(m->FolgefruchtNummer, Winterraps);
    // Total and average rows appear only from the second block on.
    QVERIFY(blatt->Cells(7, 9).isEmpty()); // a single crop has no summary rows
}

void tst_CFaktorBerechnen::blockZellenNachgerechnet()
{
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Winterraps);
    m->btnEinzelBerechnenClick();

    // Recomputed from the reference arrays: shares of region 5, turning tillage.
    const int tage[] = {275, 280, 318, 98, 109, 216, 248};
    const RFA_Daten &weizen = m->FA_Daten[Winterweizen];
    const qint16 konv[] = {weizen.Per_1_BB_SB_konv,         weizen.Per_2_SB_10_deck_konv,
                           weizen.Per_3_10__50_deck_konv,   weizen.Per_4_50__75_deck_konv,
                           weizen.Per_5_75_deck_Ernte_konv, weizen.Per_6_Ernte_BB_konv};
    const QStringList daten{"02.10.2017", "07.10.2017", "14.11.2017", "08.04.2018",
                            "19.04.2018", "04.08.2018", "05.09.2018"};
    THF1Book *blatt = m->hf1bkCFaktor;
    QCOMPARE(blatt->Cells(2, 1), QString("Datum Beginn"));
    QCOMPARE(blatt->Cells(8, 1), QString("C-Faktor-Anteil"));
    double summe = 0;
    for (int k = 1; k <= 6; ++k) {
        const int zeile = 1 + k;
        const double b = m->R_Fak_Daten(tage[k - 1], 5);
        const double e = m->R_Fak_Daten(tage[k], 5);
        // An end value not above the begin wraps past the year's end: b = 95, e = 5 gives (100 -
        // 95 + 5) / 100 = 0.10; e equal to b counts as a whole year, 1.0.
        const double diff = e > b ? (e - b) / 100 : (100 - b + e) / 100;
        const double rba = konv[k - 1] / 100.0;
        QCOMPARE(blatt->Cells(2, zeile), daten[k - 1]);
        QCOMPARE(blatt->Cells(3, zeile), daten[k]);
        QVERIFY(qAbs(blatt->FloatCells(4, zeile) - b) < 1e-9);
        QVERIFY(qAbs(blatt->FloatCells(5, zeile) - e) < 1e-9);
        QVERIFY2(qAbs(blatt->FloatCells(6, zeile) - diff) < 1e-6, qPrintable(blatt->Cells(6, zeile)));
        QVERIFY(qAbs(blatt->FloatCells(7, zeile) - rba) < 1e-6);
        QVERIFY(qAbs(blatt->FloatCells(8, zeile) - diff * rba) < 1e-6);
        summe += diff * rba;
    }
    QCOMPARE(blatt->Cells(1, 2), QString("Grundbodenbearbeitung bis Aussaat"));
    QCOMPARE(blatt->Cells(1, 7), QString("Ernte bis Grundbodenbearbeitung"));
    QVERIFY(qAbs(blatt->FloatCells(8, 8) - summe) < 1e-6);
    // Numbers are written with a comma, so FloatCells parses the German form.
    QVERIFY(blatt->Cells(4, 2).contains(',')); // German decimal separator in the cells
}

void tst_CFaktorBerechnen::weitereBloeckeMitSummenzeilen()
{
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Winterraps);
    m->btnEinzelBerechnenClick();
    const double erster = m->hf1bkCFaktor->FloatCells(8, 8);

    // Second crop: Winterraps in 2019, followed by Winterweizen.
    folgefruchtAntwort(Winterweizen);
    m->btnEinzelBerechnenClick();
    THF1Book *blatt = m->hf1bkCFaktor;
    // Computing moved the year on to 2019 with the following crop as the current crop; its block
    // fills rows 9 to 16.
    QCOMPARE(m->JahrEdit1->AsInteger(), 2019);
    QCOMPARE(m->FF_Nummer, 16);
    QCOMPARE(blatt->Cells(1, 9).trimmed(), QString("Winterraps"));
    // Its tillage before sowing is the first crop's tillage after harvest.
    QCOMPARE(blatt->Cells(2, 10), QString("05.09.2018"));
    QCOMPARE(blatt->Cells(7, 16), QString("Summe"));
    const double zweiter = blatt->FloatCells(8, 16);
    QCOMPARE(blatt->Cells(7, 17), QString("Gesamtsumme"));
    QCOMPARE(blatt->Cells(7, 18), QString("Durchschnitt"));
    // Gesamtsumme adds the block sums and Durchschnitt divides by the number of blocks; the result
    // field shows that average with two decimals.
    QVERIFY(qAbs(blatt->FloatCells(8, 17) - (erster + zweiter)) < 1e-12);
    QVERIFY(qAbs(blatt->FloatCells(8, 18) - (erster + zweiter) / 2) < 1e-12);
    QCOMPARE(m->edtC_Faktor->text(), FloatToStrFixed((erster + zweiter) / 2, 2));

    // Third crop overwrites the summary rows and puts them at 25 and 26.
    folgefruchtAntwort(Winterraps);
    m->btnEinzelBerechnenClick();
    QCOMPARE(m->JahrEdit1->AsInteger(), 2020);
    QCOMPARE(blatt->Cells(1, 17).trimmed(), QString("Winterweizen"));
    // Row 17 is now the third block's heading row, so its column 7 holds a heading, not the old
    // total.
    QCOMPARE(blatt->Cells(7, 17), QString("RBA / 100"));
    QCOMPARE(blatt->Cells(7, 25), QString("Gesamtsumme"));
    QCOMPARE(blatt->Cells(7, 26), QString("Durchschnitt"));
    // Row 24 is the third block's sum row.
    const double dritter = blatt->FloatCells(8, 24);
    QVERIFY(qAbs(blatt->FloatCells(8, 26) - (erster + zweiter + dritter) / 3) < 1e-12);
    QCOMPARE(m->ModeCF, tmBerechnet);
}

void tst_CFaktorBerechnen::abbruchRechnetNichts()
{
    fruchtWaehlen(Winterweizen);
    // The caption is matched exactly, trailing spaces included.
    m_skript->klicke("Abbruch" + QString(17, ' '));
    m->btnEinzelBerechnenClick();
    QCOMPARE(m->FF_Nummer, 0);
    QVERIFY(m->hf1bkCFaktor->Cells(1, 1).isEmpty());
    QCOMPARE(m->ModeCF, tmNichtGesetzt);
    QCOMPARE(m->FolgefruchtNummer, 0);
    // What the dialog preset for the first crop in its list stays.
    QVERIFY(!m->edtFolgefrucht->text().isEmpty());
    QVERIFY(!m->edtDBBnachErnte->text().isEmpty());
    QVERIFY(m->dbgrdFruchtart->isEnabled());
}

void tst_CFaktorBerechnen::abbruchNachErstemBlockRueckt()
{
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Winterraps);
    m->btnEinzelBerechnenClick();
    // Cancelling the second dialog still moves year and current crop on, but adds no block, so
    // FF_Nummer stays 8.
    m_skript->antworte(mrCancel);
    m->btnEinzelBerechnenClick();
    QCOMPARE(m->JahrEdit1->AsInteger(), 2019);
    QCOMPARE(m->FA_Nummer, Winterraps);
    QCOMPARE(m->FF_Nummer, 8);
    // Two years after the first crop, its tillage after harvest now lies more than a year before
    // this harvest: the normalisation says so on the move and again before computing.
    m_skript->klicke("OK");
    folgefruchtAntwort(Winterweizen);
    m_skript->klicke("OK");
    m->btnEinzelBerechnenClick();
    QCOMPARE(m->JahrEdit1->AsInteger(), 2020);
    const auto &gesehen = m_skript->gesehen();
    QCOMPARE(gesehen.at(gesehen.size() - 3).text, QString::fromUtf8(VorAussaatHinweis));
    QCOMPARE(gesehen.at(gesehen.size() - 2).titel, QString("Folgefrucht"));
    QCOMPARE(gesehen.last().text, QString::fromUtf8(VorAussaatHinweis));
    QCOMPARE(m->hf1bkCFaktor->Cells(1, 9).trimmed(), QString("Winterraps"));
}

void tst_CFaktorBerechnen::folgefruchtBestimmtBodenbearbeitung_data()
{
    QTest::addColumn<int>("folgefrucht");
    QTest::addColumn<int>("gbb");
    QTest::addColumn<QString>("datum"); // tillage after harvest of a Winterweizen harvested in 2018
    // Day numbers trace as: 304 in 2018 is 31 October (273 + 31), 86 in 2019 is 27 March (59 +
    // 27), and -3 counted back from 1 January 2019 lands on 28 December 2018.
    QTest::newRow("sown 91, autumn: day 304") << Hafer << 0 << "31.10.2018";
    QTest::newRow("sown 91, spring: day 86") << Hafer << 1 << "27.03.2019";
    QTest::newRow("Winterraps: day 248 whatever the group") << Winterraps << 0 << "05.09.2018";
    QTest::newRow("sown on day 2: day -3 moved behind harvest") << AckergrasFolgejahre << 1 << "28.12.2018";
}

void tst_CFaktorBerechnen::folgefruchtBestimmtBodenbearbeitung()
{
    QFETCH(int, folgefrucht);
    QFETCH(int, gbb);
    QFETCH(QString, datum);
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(folgefrucht, gbb);
    m->btnEinzelBerechnenClick();
    // Cell (3, 7) is the end date of the last period, harvest to tillage.
    QCOMPARE(m->FolgefruchtGBB, gbb);
    QCOMPARE(m->edtDBBnachErnte->text(), datum);
    QCOMPARE(m->hf1bkCFaktor->Cells(3, 7), datum);
}

// Each case gives a crop, whether the season group is visible, its item, and the tillage day and
// date the main window shows while that crop is highlighted in the dialog.
void tst_CFaktorBerechnen::dialogVorgabe()
{
    fruchtWaehlen(Winterweizen);
    struct Fall
    {
        int faNr;
        bool gruppe;
        int item;
        int tag;
        QString datum;
    };
    const QList<Fall> faelle{{Hafer, true, 0, 305, "01.11.2018"},
                             {Winterraps, false, 1, 248, "05.09.2018"},
                             {AckergrasFolgejahre, false, 1, 1, "01.01.2018"}};
    // One callback moves through all three crops while the dialog is open; passes are counted in a
    // dynamic property and reported through the return value, mrAbort when every case matched and
    // mrRetry otherwise.
    m_skript->dann([&](QDialog *fenster) {
        auto *dialog = qobject_cast<TVorfruchtForm *>(fenster);
        for (const Fall &f : faelle) {
            dialog->dsVorfrucht->Locate("FAnr", f.faNr);
            if (dialog->hrdgrpGrundbodenbearb->isVisibleTo(dialog) != f.gruppe ||
                dialog->hrdgrpGrundbodenbearb->ItemIndex() != f.item ||
                m->edtBBnachErnte->AsInteger() != f.tag || m->edtDBBnachErnte->text() != f.datum)
                qWarning() << "preset differs for" << f.faNr;
            else
                dialog->setProperty("geprueft", dialog->property("geprueft").toInt() + 1);
        }
        const int geprueft = dialog->property("geprueft").toInt();
        return geprueft == faelle.size() ? int(mrAbort) : int(mrRetry);
    });
    // The dialog's modal result is what FolgefruchtDialogZeigen returns.
    QCOMPARE(m->FolgefruchtDialogZeigen(), int(mrAbort));
    QCOMPARE(m_skript->gesehen().last().titel, QString("Folgefrucht"));
    // Moving the dialog's list changed the main window's text to the last crop located, even
    // without confirming.
    QCOMPARE(m->edtFolgefrucht->text(), QString("Ackergras Folgejahre"));
    QCOMPARE(m->FolgefruchtNummer, 0); // only confirming sets it
}

void tst_CFaktorBerechnen::unlesbaresDatumSchreibtNichts()
{
    fruchtWaehlen(Winterweizen);
    // 31 February cannot be converted; the exception escapes the click and no block, mode or
    // C-factor is written.
    m->edtDBB50->setText("31.02.2019");
    folgefruchtAntwort(Winterraps);
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, m->btnEinzelBerechnenClick());
    QCOMPARE(m->FF_Nummer, 0);
    QVERIFY(m->hf1bkCFaktor->Cells(1, 1).isEmpty());
    QCOMPARE(m->ModeCF, tmNichtGesetzt);
    QCOMPARE(m->edtC_Faktor->text(), QString("0,00"));
}

void tst_CFaktorBerechnen::expertenFrageEntscheidet_data()
{
    // antwort is the button caption clicked on the confirmation; ffNummer the row count
    // afterwards, 0 when nothing was written.
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<int>("ffNummer");
    QTest::newRow("no writes nothing") << "&Nein" << 0;
    QTest::newRow("yes computes") << "&Ja" << 8;
}

void tst_CFaktorBerechnen::expertenFrageEntscheidet()
{
    QFETCH(QString, antwort);
    QFETCH(int, ffNummer);
    fruchtWaehlen(Winterweizen);
    // Expert mode starts disabled, so it is enabled by hand; while checked the date fields are
    // editable and left unnormalised.
    m->chkExpertMode->setEnabled(true);
    m->chkExpertMode->setChecked(true);
    QVERIFY(!m->edtDAussaat->RO());
    // The calendar dates, not normalised: 50 % cover lies after the harvest.
    folgefruchtAntwort(Winterraps);
    m_skript->klicke(antwort);
    // Out-of-order dates raise a confirmation whose answer decides whether the block is computed.
    m->btnEinzelBerechnenClick();
    QCOMPARE(m_skript->gesehen().last().titel, QString("Bestätigen"));
    QVERIFY(m_skript->gesehen().last().text.startsWith("Fehler in der Abfolge der einzelnen Datumsangaben"));
    QCOMPARE(m->FF_Nummer, ffNummer);
    m->chkExpertMode->setChecked(false);
    QVERIFY(m->edtDAussaat->RO());
}

void tst_CFaktorBerechnen::doppelklick()
{
    // Before any block and without a tillage date only the dialog is shown.
    fruchtWaehlen(Winterweizen);
    m->edtDBodenbearb->clear();
    folgefruchtAntwort(Winterraps);
    m->dbgrdFruchtartDblClick();
    QCOMPARE(m->FF_Nummer, 0);
    QCOMPARE(m->FolgefruchtNummer, Winterraps);

    // With the date, as normal, it sets the crop.
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Winterraps);
    // The second case goes through the grid's signal, so the connection to the handler is
    // exercised, not just the handler.
    emit m->dbgrdFruchtart->doubleClicked(m->dbgrdFruchtart->currentIndex());
    QCOMPARE(m->FF_Nummer, 8);
    QCOMPARE(m->hf1bkCFaktor->Cells(1, 1).trimmed(), QString("Winterweizen"));
}

void tst_CFaktorBerechnen::leerenSetztZurueck_data()
{
    QTest::addColumn<QString>("ausloeser");
    QTest::newRow("Leeren") << "Leeren";
    QTest::newRow("farm name typed") << "Betrieb";
}

void tst_CFaktorBerechnen::leerenSetztZurueck()
{
    QFETCH(QString, ausloeser);
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Winterraps);
    m->btnEinzelBerechnenClick();
    folgefruchtAntwort(Winterweizen);
    m->btnEinzelBerechnenClick();
    QCOMPARE(m->FF_Nummer, 16);

    // Both the button and a keystroke in the farm name on page 0 must clear the computation.
    if (ausloeser == "Leeren") {
        QTest::mouseClick(m->btnAllesLeeren, Qt::LeftButton);
    } else {
        m->pgcMain->setCurrentIndex(0);
        m->edtBetrieb->setFocus();
        QTest::keyClick(m->edtBetrieb, Qt::Key_H);
    }
    QCOMPARE(m->FF_Nummer, 0);
    QCOMPARE(m->FolgefruchtNummer, 0);
    QCOMPARE(m->FolgefruchtGBB, 0);
    QVERIFY(m->hf1bkCFaktor->Cells(1, 1).isEmpty());
    QVERIFY(m->hf1bkCFaktor->Cells(7, 17).isEmpty());
    QCOMPARE(m->edtC_Faktor->text(), QString("0,00"));
    QCOMPARE(m->ModeCF, tmNichtGesetzt);
    QCOMPARE(m->JahrEdit1->AsInteger(), QDate::currentDate().year());
    QVERIFY(!m->JahrEdit1->RO());
    QVERIFY(m->dbgrdFruchtart->isEnabled());
    QVERIFY(m->edtFolgefrucht->isHidden());
    QVERIFY(m->LabelFolgefrucht->isHidden());
    // The current crop (the second one, Winterraps) dated again as a first crop, without a following crop.
    const int jahr = QDate::currentDate().year();
    QCOMPARE(m->FA_Nummer, Winterraps);
    // Winterraps is sown on day 253 and tilled on day 248, five days earlier, in the current year.
    QCOMPARE(m->edtDAussaat->text(), TagnummerText(stAussaat, 253, jahr));
    QCOMPARE(m->edtDBodenbearb->text(), TagnummerText(stBodenbearb, 248, jahr));
    QVERIFY(m->edtDBBnachErnte->text().isEmpty());
}

void tst_CFaktorBerechnen::grundbodenbearbeitungWaehlen()
{
    fruchtWaehlen(Hafer); // sown on day 91: the season choice is offered
    QVERIFY(!m->hrdgrpGrundbodenbearb->isHidden());
    // 2017 has 273 days up to 30 September, so day 305 is 1 November.
    QCOMPARE(m->edtDBodenbearb->text(), QString("01.11.2017")); // day 305 of the year before
    m->hrdgrpGrundbodenbearb->Button(1)->click();
    // 86 is 91 - 5, giving 27 March in 2018.
    QCOMPARE(m->edtDBodenbearb->text(), QString("27.03.2018")); // five days before sowing
    QCOMPARE(m->edtBodenbearb->AsInteger(), 86);
}

void tst_CFaktorBerechnen::buchstabenSprungImRaster()
{
    m->dbgrdFruchtart->setFocus();
    // A letter jumps to the next crop whose name starts with it; "w" lands on Wintergerste, and a
    // digit leaves the selection where it is.
    QTest::keyClicks(m->dbgrdFruchtart, "w");
    QCOMPARE(m->FA_Nummer, Wintergerste);
    QCOMPARE(m->edtFruchtart->text().trimmed(), QString("Wintergerste, Winterhafer"));
    QTest::keyClicks(m->dbgrdFruchtart, "1");
    QCOMPARE(m->FA_Nummer, Wintergerste);
}

void tst_CFaktorBerechnen::datumTastenfilter()
{
    struct Fall
    {
        QChar ein;
        QChar aus;
    };
    // Digits, '.', backspace and return pass; ',', ':' and ';' become '.'; any other key is
    // replaced by a null QChar and so dropped.
    const QList<Fall> faelle{{'7', '7'},   {'.', '.'},   {',', '.'},     {':', '.'},     {';', '.'},
                             {'\b', '\b'}, {'\r', '\r'}, {'a', QChar()}, {' ', QChar()}, {'-', QChar()}};
    for (const Fall &f : faelle) {
        QChar taste = f.ein;
        m->edtDatumKeyPress(taste);
        QCOMPARE(taste, f.aus);
    }
}

void tst_CFaktorBerechnen::ungueltigesDatumBehaeltFokus()
{
    fruchtWaehlen(Winterweizen);
    // Focus checks need an active window, and QTRY_COMPARE waits because focus changes are
    // delivered later.
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
    m->chkExpertMode->setEnabled(true);
    m->chkExpertMode->setChecked(true);
    m->edtDBB50->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->edtDBB50));
    m->edtDBB50->selectAll();
    // Commas are turned into dots and 'x' is dropped by the key filter.
    QTest::keyClicks(m->edtDBB50, "31,02,2018x");
    QCOMPARE(m->edtDBB50->text(), QString("31.02.2018"));
    m_skript->klicke("OK");
    m->edtDBB75->setFocus(); // leaving the date text
    // Leaving the field raised one message naming the bad date; the OK queued above answered it.
    QCOMPARE(m_skript->gesehen().size(), 2);
    QVERIFY(m_skript->gesehen().last().text.contains("31.02.2018"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->edtDBB50));
    QCOMPARE(m->edtBB50->AsInteger(), 463); // the day number keeps its value

    // A valid date sets the day number of its day of the year.
    m->edtDBB50->setText("10.04.2019");
    m->edtDBB50Exit();
    // A valid date stores its day of the year: 31 + 28 + 31 + 10 = 100.
    QCOMPARE(m->edtBB50->AsInteger(), 100);
}

void tst_CFaktorBerechnen::beschriftungenLeeren()
{
    // The heading of the LS page's segment table and the result page's
    // "Bodenzahl" (made here while that page lacks it).
    delete m;
    m_skript->klicke("OK");
    m = new TDOZA_MainForm;
    // The global ZIRE_MainForm is pointed at the new window.
    ZIRE_MainForm = m;
    const auto ergebnisBodenzahl = [this]() -> QLabel * {
        for (QLabel *l : m->ts4->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Bodenzahl"))
                return l;
        return nullptr;
    };
    // Only created when no label with that text exists on ts4.
    if (ergebnisBodenzahl() == nullptr)
        (new QLabel(QStringLiteral("Bodenzahl"), m->ts4))->setGeometry(0, 0, 80, 16);
    m->show();
    // For each label, one block is computed and a click on the label must reset the computation.
    for (QLabel *label : {m->findChild<QLabel *>("lblNeigungTeilbereiche"), ergebnisBodenzahl()}) {
        QVERIFY(label != nullptr);
        fruchtWaehlen(Winterweizen);
        folgefruchtAntwort(Winterraps);
        m->btnEinzelBerechnenClick();
        QCOMPARE(m->FF_Nummer, 8);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(m->FF_Nummer, 0);
        QCOMPARE(m->edtC_Faktor->text(), QString("0,00"));
        QCOMPARE(m->ModeCF, tmNichtGesetzt);
    }
}

void tst_CFaktorBerechnen::mindestAnteil_data()
{
    QTest::addColumn<bool>("marke"); // 75 % cover on day 1 marks a crop whose share is the minimum
    QTest::newRow("share below 0.01") << false;
    QTest::newRow("marked crop") << true;
}

void tst_CFaktorBerechnen::mindestAnteil()
{
    QFETCH(bool, marke);
    // Winterweizen first with its real share, then a following crop whose
    // calendar gives (almost) nothing.
    fruchtWaehlen(Winterweizen);
    folgefruchtAntwort(Hafer, 0);
    m->btnEinzelBerechnenClick();
    const double erster = m->hf1bkCFaktor->FloatCells(8, 8);
    RFA_Daten &hafer = m->FA_Daten[Hafer];
    if (marke) {
        // With the marker set, the crop's 75 % cover falls on day 1; otherwise every period factor
        // is zeroed except the last, set to 1, so the computed share stays tiny.
        hafer.BGRAD75_VTAGE = 1;
    } else {
        hafer.Per_1_BB_SB_konv = hafer.Per_2_SB_10_deck_konv = hafer.Per_3_10__50_deck_konv = 0;
        hafer.Per_4_50__75_deck_konv = hafer.Per_5_75_deck_Ernte_konv = 0;
        hafer.Per_6_Ernte_BB_konv = 1;
    }
    // The marker's 75 % date on 1 January pulls the earlier dates back by a
    // year, so the normalisation warns on the move and again before computing.
    if (marke)
        m_skript->klicke("OK");
    folgefruchtAntwort(Winterweizen);
    if (marke)
        m_skript->klicke("OK");
    m->btnEinzelBerechnenClick();
    THF1Book *blatt = m->hf1bkCFaktor;
    QCOMPARE(m->FF_Nummer, 16);
    // Both cases end with the second block's sum at exactly 0.01, the smallest share written.
    QCOMPARE(blatt->FloatCells(8, 16), 0.01);
    // Row 12 is the second block's 75 %-to-harvest period; with the marker its share and factor
    // cells stay empty.
    QCOMPARE(blatt->Cells(7, 12).isEmpty(), marke);
    QCOMPARE(blatt->Cells(8, 12).isEmpty(), marke);
    // The average uses 0.01 for the second crop.
    QVERIFY(qAbs(blatt->FloatCells(8, 18) - (erster + 0.01) / 2) < 1e-12);
}

KRUMEX_TEST_MAIN(tst_CFaktorBerechnen)
#include "tst_CFaktorBerechnen.moc"
