// The main window's two sheets printed through their panels' print buttons:
// the crop-by-crop period sheet and the evaluation sheet. One printed page of
// each is left as a picture in <build>/screenshots.
#include "Hauptfenster.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "app/VorfruchtUnit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/JahrEdit.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QPrinter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

// Test class driving the main window's print path; init opens a fresh window and script for each
// data row and cleanup closes them, while the temporary folder lives for the whole run and holds
// each sheet's PDF.
class tst_BlattDrucken : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blaetterDrucken_data();
    void blaetterDrucken();

private:
    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
    QTemporaryDir m_ordner;
};

// Both tools are looked up on PATH; if either is missing the whole class is skipped, not failed.
void tst_BlattDrucken::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are not installed");
}

void tst_BlattDrucken::init()
{
    HauptfensterOeffnen(m_fenster, m_skript);
}

// Closes the window, then puts the shared printer settings back, so the output file name and
// orientation a row set do not carry over into the next row or test.
void tst_BlattDrucken::cleanup()
{
    HauptfensterSchliessen(m_fenster, m_skript);
    DruckEinstellungenZuruecksetzen();
    Printer().setPageOrientation(QPageLayout::Portrait);
}

// blatt is the object name of the sheet to print, wort a word page 1 must contain, and bild the
// PNG file name in the screenshot folder.
void tst_BlattDrucken::blaetterDrucken_data()
{
    QTest::addColumn<QString>("blatt");
    QTest::addColumn<QString>("wort"); // a word the first page must show
    QTest::addColumn<QString>("bild");
    QTest::newRow("crop-by-crop periods") << "hf1bkCFaktor"
                                          << "Winterraps"
                                          << "blatt-cfaktor.png";
    QTest::newRow("evaluation") << "hf1bkAuswertung"
                                << "Bodenabtrag"
                                << "blatt-auswertung.png";
}

void tst_BlattDrucken::blaetterDrucken()
{
    QFETCH(QString, blatt);
    QFETCH(QString, wort);
    QFETCH(QString, bild);

    // Winterweizen followed by Winterraps and back, three years in a row,
    // then the evaluation page lists them.
    m_fenster->edtBetrieb->setText("Gut Ostfeld");
    // Year 2018 and crop FAnr 1 are the start of the rotation that the three computations below
    // extend.
    m_fenster->JahrEdit1->setAsInteger(2018);
    QVERIFY(m_fenster->Tabellen->dsy6->Locate("FAnr", 1));
    // Each pass queues the following-crop answer before the click that opens the dialog; 12, 1, 12
    // give three crop blocks. The callback answers mrCancel if a different dialog shows up.
    for (int folgefrucht : {12, 1, 12}) {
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
    QTabBar *reiter = m_fenster->pgcMain->tabBar();
    // Clicks the centre of tab 7 through the tab bar's mouse handling; the compare confirms the
    // click switched pages.
    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(7).center());
    QCOMPARE(m_fenster->pgcMain->currentIndex(), 7);

    auto *buch = m_fenster->findChild<THF1Book *>(blatt);
    QVERIFY(buch != nullptr);
    // More than one row means the sheet holds computed content beyond its first row.
    QVERIFY(buch->LastRow() > 1);
    // The header text is looked for again in the PDF words below.
    buch->setPrintHeader("DOZA-Krumex &D");
    const QString pdf = m_ordner.filePath(blatt + ".pdf");
    // Removes a PDF left from an earlier run so the reads below see only this print.
    QFile::remove(pdf);
    Printer().setOutputFileName(pdf);

    int ergebnis = -1;
    // Two answers queued in the order the dialogs appear: first the print dialog (page choice item
    // 4, then Drucken, result kept), then the message naming the saved file, whose text is
    // captured before OK.
    m_skript->dann([&](QDialog *fenster) {
        auto *dialog = qobject_cast<TBlattDruckenForm *>(fenster);
        if (dialog == nullptr)
            return int(mrCancel);
        dialog->RadioGroupSeitenAuswahl->setItemIndex(4);
        dialog->HTBitBtnDrucken->Click();
        ergebnis = dialog->result();
        return ergebnis;
    });
    QString hinweis;
    m_skript->dann([&](QDialog *fenster) {
        hinweis = Modal::text(fenster);
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    });
    // Both queued dialogs are answered during this click, so hinweis and ergebnis are set when it
    // returns.
    buch->SpeedButtonDrucken->click();
    QCOMPARE(hinweis, "Das Arbeitsblatt wurde als PDF-Datei gespeichert:\n" + pdf);
    QCOMPARE(ergebnis, int(mrOk));

    const PdfSeiten seiten = PdfSeitenLesen(pdf);
    QVERIFY(seiten.anzahl >= 1);
    const QList<PdfWort> woerter = PdfWoerterLesen(pdf);
    const PdfWort *gefunden = PdfWortSuchen(woerter, wort);
    // The word must exist and sit on page 1; the word is printed as the failure message.
    QVERIFY2(gefunden != nullptr && gefunden->seite == 1, qPrintable(wort));
    QVERIFY(PdfWortSuchen(woerter, "DOZA-Krumex") != nullptr);

    const QString png = BildschirmfotoOrdner() + "/" + bild;
    // Renders a page of the PDF into the screenshot folder, passing 100 to PdfSeiteAlsPng; the
    // path is logged for finding the picture.
    QVERIFY(PdfSeiteAlsPng(pdf, png, 100));
    qInfo("printed page: %s", qPrintable(png));
}

KRUMEX_TEST_MAIN(tst_BlattDrucken)
#include "tst_BlattDrucken.moc"
