/*
 * Tests the printed report in two ways. The window path presses the print button on the evaluation
 * page and scripts every modal dialog that follows. The data path draws a TBerichtDaten directly
 * with DruckInhalt between BeginDoc and EndDoc. In both, init points the printer at a PDF in a
 * temporary folder, and the PDF's words are read back with their positions in millimetres. Each
 * word is found by its text and line, with lines counted in multiples of kZeile and matched within
 * half a millimetre.
 */
#include "Fenstertest.h"
#include "app/Bericht.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "print/DruckVorschauUnit.h"
#include "print/Druckausgabe.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>

// The printed report: driven from the evaluation page into a PDF file (no
// printer here) and read back with pdftotext; the blocks' forms by state
// drawn straight from their data.
class tst_Bericht : public Fenstertest
{
    Q_OBJECT

private slots:
    // Checks once that the temporary folder exists and sets the image allocation limit used when
    // page renders are loaded.
    void initTestCase();
    // Resets the PDF path and printer before each test, and opens the main window only for the
    // window-driven tests.
    void init();
    void cleanup();

    // Window-driven tests: each goes through berichtDrucken or scripts its own dialogs, so each
    // needs the main window opened in init.
    void hauptwegGedruckt();
    void nichtsGesetzt();
    void vorschauUndFragen();
    void druckfehlerOhneHalbeDatei();
    void vorhandenerBerichtBleibt();

    // Data-driven tests: each builds a TBerichtDaten and prints it through drucke, without a
    // window.
    void gesetztOhneDetails();
    void fruchtZeilen_data();
    void fruchtZeilen();
    void ortUndDatum_data();
    void ortUndDatum();
    void lsFormen();
    void grobboden_data();
    void grobboden();

private:
    // Presses "Auswertung Drucken", answers "Druckvorschau anzeigen?" with No,
    // confirms the printer setup and the notice; the words of the PDF.
    QList<PdfWort> berichtDrucken();
    // The report of the data drawn into the PDF file; its words.
    QList<PdfWort> drucke(const TBerichtDaten &daten);
    // The word with that text on the line at Y (mm); one with an empty text when none.
    static PdfWort aufZeile(const QList<PdfWort> &woerter, const QString &text, double yMm);
    // Tolerance of half a millimetre either way: for a target of 100, a value of 99.6 passes and
    // 100.6 fails.
    static bool nahe(double ist, double soll) { return qAbs(ist - soll) <= 0.5; }
    void signaturLiniePruefen(const QString &png);

    // QTemporaryDir removes the folder and its files when the test object is destroyed.
    QTemporaryDir m_ordner;
    // Set afresh in each init, so every test prints to the same file name.
    QString m_pdf;
};

// Line spacing of Arial 11: 1.2 x its pixel height, 4.66 mm.
static const double kZeile = 4.6567;

void tst_Bericht::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    // Qt's limit on memory for a single image read, given in megabytes; it also covers the
    // rendered report page.
    QImageReader::setAllocationLimit(512);
}

void tst_Bericht::init()
{
    m_pdf = m_ordner.filePath("bericht.pdf");
    // Landscape: the report turns it to portrait.
    DruckerAufPdf(m_pdf, 5, 0, QPageLayout::Landscape);
    // Only these five tests press buttons in the main window; the data-driven tests print through
    // drucke and need no window.
    if (QTest::currentTestFunction() == QByteArray("hauptwegGedruckt") ||
        QTest::currentTestFunction() == QByteArray("nichtsGesetzt") ||
        QTest::currentTestFunction() == QByteArray("vorschauUndFragen") ||
        QTest::currentTestFunction() == QByteArray("druckfehlerOhneHalbeDatei") ||
        QTest::currentTestFunction() == QByteArray("vorhandenerBerichtBleibt"))
        fensterOeffnen();
}

void tst_Bericht::cleanup()
{
    // Runs after every test, window or not; only a window that init opened is closed.
    AbortDoc();
    if (m_fenster != nullptr)
        fensterSchliessen();
}

QList<PdfWort> tst_Bericht::berichtDrucken()
{
    // The page at index 7 holds the button "htbtbtn1" pressed below.
    m_fenster->pgcMain->setCurrentIndex(7);
    QString hinweis;
    // The script declines the preview question and accepts the printer setup. For the closing
    // notice, it records the notice's text, clicks OK and reports mrOk.
    m_skript->klicke("&Nein").antworte(QDialog::Accepted).dann([&hinweis](QDialog *fenster) {
        hinweis = Modal::text(fenster);
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    });
    druecke("htbtbtn1");
    // Windows are listed in the order they appeared. The second must be the preview question and
    // the third the printer setup, and the notice must name the PDF path.
    const QList<ModalSkript::Fenster> &gesehen = m_skript->gesehen();
    if (gesehen.size() < 4 || gesehen.at(1).text != "Druckvorschau anzeigen?" ||
        gesehen.at(2).objectName != "PrinterSetupDialog" || !hinweis.contains(m_pdf)) {
        qWarning("unexpected windows, notice: %s", qPrintable(hinweis));
        // An empty list makes each caller's isEmpty check fail, with this warning explaining why.
        return {};
    }
    return PdfWoerterLesen(m_pdf);
}

QList<PdfWort> tst_Bericht::drucke(const TBerichtDaten &daten)
{
    // Without the window path nothing turns the landscape page from init to portrait, so it is set
    // directly here.
    Printer().setPageOrientation(QPageLayout::Portrait);
    QFile::remove(m_pdf); // a job never replaces a file
    TDruckausgabe ausgabe;
    // The printer is taken up before BeginDoc opens the job. The content is drawn, then EndDoc
    // closes the file so pdftotext can read it.
    ausgabe.SetDrucker();
    BeginDoc();
    DruckInhalt(ausgabe, daten);
    EndDoc();
    return PdfWoerterLesen(m_pdf);
}

PdfWort tst_Bericht::aufZeile(const QList<PdfWort> &woerter, const QString &text, double yMm)
{
    // Returns the first match in list order, so a text that appears twice on one line always
    // yields its leftmost-listed word.
    for (const PdfWort &w : woerter)
        if (w.text == text && nahe(w.obenMm, yMm))
            return w;
    qWarning("no word '%s' at Y %.2f mm", qPrintable(text), yMm);
    // Callers test the returned text for emptiness to tell a miss from a hit.
    return {};
}

void tst_Bericht::signaturLiniePruefen(const QString &png)
{
    // Renders at 254 dpi, which is 10 pixels per millimetre (254 / 25.4).
    QVERIFY(PdfSeiteAlsPng(m_pdf, png, 254));
    const QImage bild(png);
    QVERIFY(!bild.isNull());
    QCOMPARE(bild.width(), 2100); // portrait A4 at 10 pixels a millimetre
    // The line at Y 284 from X 114 to 198, nothing beside it.
    int dunkel = 0;
    // Columns 1142 to 1977 span 114.2 to 197.8 mm. Each column must have a dark pixel somewhere in
    // rows 2836 to 2844, that is 283.6 to 284.4 mm.
    for (int x = 1142; x < 1978; ++x) {
        bool strich = false;
        for (int y = 2836; y <= 2844 && !strich; ++y)
            strich = qGray(bild.pixel(x, y)) < 128;
        dunkel += strich ? 1 : 0;
    }
    // All 836 columns must be dark, so the line has no gaps.
    QCOMPARE(dunkel, 1978 - 1142);
    // At 113 and 199 mm, every row from 283 to 285 mm must be light, so the line ends within its
    // span.
    for (int y = 2830; y <= 2850; ++y) {
        QVERIFY(qGray(bild.pixel(1130, y)) > 200);
        QVERIFY(qGray(bild.pixel(1990, y)) > 200);
    }
}

void tst_Bericht::hauptwegGedruckt()
{
    // hauptwegGehen fills in the window. After a failure the data for the report is incomplete, so
    // the test stops.
    hauptwegGehen();
    if (QTest::currentTestFailed())
        return;
    // With a place set, the closing line begins with "Halle," before the date.
    m_fenster->edtOrt->setText("Halle");
    const QList<PdfWort> woerter = berichtDrucken();
    QVERIFY(!woerter.isEmpty());
    // No window appeared that the script did not expect.
    QCOMPARE(m_skript->unerwartet(), 0);
    const PdfSeiten seiten = PdfSeitenLesen(m_pdf);
    QCOMPARE(seiten.anzahl, 1);
    QVERIFY(nahe(seiten.breiteMm, 210) && nahe(seiten.hoeheMm, 297)); // portrait

    // Labels in the head and in each block start at 24 mm, and their values start at 90 mm.
    const PdfWort betrieb = aufZeile(woerter, "Betrieb:", 22);
    QVERIFY(!betrieb.text.isEmpty());
    QVERIFY(nahe(betrieb.linksMm, 24));
    QVERIFY(nahe(aufZeile(woerter, "Hof", 22).linksMm, 90));
    QVERIFY(!aufZeile(woerter, "Bodenabtrag", 8).text.isEmpty());
    const PdfWort r = aufZeile(woerter, "R-Faktor:", 65);
    QVERIFY(!r.text.isEmpty() && nahe(r.linksMm, 24));
    // Numeric values are right-aligned to end at 100 mm; the state word sits one line lower at 90
    // mm.
    QVERIFY(nahe(aufZeile(woerter, "69,28", 65).rechtsMm, 100));
    QVERIFY(nahe(aufZeile(woerter, "berechnet", 65 + kZeile).linksMm, 90));
    QVERIFY(nahe(aufZeile(woerter, "600", 65 + 2 * kZeile).rechtsMm, 100));
    // K chosen by soil class: its three detail lines.
    QVERIFY(!aufZeile(woerter, "ausgewählt", 90 + kZeile).text.isEmpty());
    QVERIFY(!aufZeile(woerter, "Bodenart:", 90 + 2 * kZeile).text.isEmpty());
    // Soil origin sits four lines below the block's first line.
    QVERIFY(!aufZeile(woerter, "Entstehung:", 90 + 4 * kZeile).text.isEmpty());
    // LS lump sum: "S-Faktor:" opens the block, "LS-Faktor:" two lines lower.
    QVERIFY(!aufZeile(woerter, "S-Faktor:", 125).text.isEmpty());
    QVERIFY(!aufZeile(woerter, "LS-Faktor:", 125 + 2 * kZeile).text.isEmpty());
    QVERIFY(nahe(aufZeile(woerter, "0,95", 125 + 2 * kZeile).rechtsMm, 100));
    QVERIFY(!aufZeile(woerter, "C-Faktor:", 165).text.isEmpty());
    QVERIFY(!aufZeile(woerter, "Fruchtfolge:", 165 + 2 * kZeile).text.isEmpty());
    QVERIFY(!aufZeile(woerter, "P-Faktor:", 216).text.isEmpty());
    QVERIFY(nahe(aufZeile(woerter, "89", 216 + 5 * kZeile).rechtsMm, 100));
    const PdfWort ergebnis = aufZeile(woerter, "Ergebnis", 248);
    QVERIFY(!ergebnis.text.isEmpty() && nahe(ergebnis.linksMm, 24));
    // The result value stands three lines below "Ergebnis", right-aligned at 100 mm like the
    // factors.
    QVERIFY(nahe(aufZeile(woerter, "2,4", 248 + 3 * kZeile).rechtsMm, 100));
    const QString datum = m_fenster->edtDatum->text();
    const PdfWort datumWort = aufZeile(woerter, datum, 280);
    // The date is right-aligned at 110 mm, and the place with its comma goes before it on the same
    // line.
    QVERIFY(!datumWort.text.isEmpty() && nahe(datumWort.rechtsMm, 110));
    QVERIFY(!aufZeile(woerter, "Halle,", 280).text.isEmpty());

    const QString png = BildschirmfotoOrdner() + "/bericht-hauptweg.png";
    signaturLiniePruefen(png);
    qInfo("report page: %s", qPrintable(png));
}

void tst_Bericht::nichtsGesetzt()
{
    // A fresh window without the main path: no factor is set.
    const QList<PdfWort> woerter = berichtDrucken();
    QVERIFY(!woerter.isEmpty());
    QVERIFY(nahe(aufZeile(woerter, "Betrieb:", 22).linksMm, 24));
    // Each factor: "nicht gesetzt" as its value and as its state; no details.
    const double bloecke[] = {65, 90, 125, 165, 216};
    for (double y : bloecke) {
        // "nicht gesetzt" is two words to pdftotext, so the value is found by its right-aligned
        // second word.
        const PdfWort wert = aufZeile(woerter, "gesetzt", y);
        QVERIFY2(!wert.text.isEmpty() && nahe(wert.rechtsMm, 100), qPrintable(QString::number(y)));
        QVERIFY(!aufZeile(woerter, "nicht", y + kZeile).text.isEmpty());
        QVERIFY(nahe(aufZeile(woerter, "nicht", y + kZeile).linksMm, 90));
    }
    QVERIFY(!aufZeile(woerter, "Ergebnis", 248).text.isEmpty());
    QVERIFY(!aufZeile(woerter, "nicht", 248 + kZeile).text.isEmpty());
    // Detail labels never appear when nothing is set.
    QVERIFY(PdfWortSuchen(woerter, "Niederschlagsart:") == nullptr);
    QVERIFY(PdfWortSuchen(woerter, "Teilstück") == nullptr);
    signaturLiniePruefen(BildschirmfotoOrdner() + "/bericht-leer.png");
}

void tst_Bericht::vorschauUndFragen()
{
    m_fenster->pgcMain->setCurrentIndex(7);
    // Preview, then No to printing: nothing printed.
    bool vorschauGesehen = false;
    // Yes to the preview, which is closed with mrCancel, then No to "Jetzt ausdrucken?".
    m_skript->klicke("&Ja")
        .dann([&vorschauGesehen](QDialog *fenster) {
            vorschauGesehen = qobject_cast<TVorschauForm *>(fenster) != nullptr;
            return int(mrCancel);
        })
        .klicke("&Nein");
    druecke("htbtbtn1");
    QVERIFY(vorschauGesehen);
    // The print question is the fourth window seen.
    QCOMPARE(m_skript->gesehen().at(3).text, QString("Jetzt ausdrucken?"));
    QVERIFY(!QFile::exists(m_pdf));
    // Closing the preview leaves no preview form behind.
    QVERIFY(VorschauForm == nullptr);
    // Even without printing, the landscape page set in init is left in portrait.
    QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Portrait);

    // Preview, Yes, then the printer setup cancelled: nothing printed.
    m_skript->klicke("&Ja").antworte(mrCancel).klicke("&Ja").antworte(QDialog::Rejected);
    druecke("htbtbtn1");
    QCOMPARE(m_skript->gesehen().last().objectName, QString("PrinterSetupDialog"));
    QVERIFY(!QFile::exists(m_pdf));

    // No to the preview: straight to the printer setup.
    m_skript->klicke("&Nein").antworte(QDialog::Rejected);
    druecke("htbtbtn1");
    QCOMPARE(m_skript->gesehen().last().objectName, QString("PrinterSetupDialog"));
    // No scripted dialog is still open after the third press.
    QCOMPARE(m_skript->offen(), 0);
    QVERIFY(!QFile::exists(m_pdf));
}

void tst_Bericht::druckfehlerOhneHalbeDatei()
{
    // The folder "fehlt" is never created, so this output path cannot be written.
    const QString unmoeglich = m_ordner.filePath("fehlt/bericht.pdf");
    Printer().setOutputFileName(unmoeglich);
    m_fenster->pgcMain->setCurrentIndex(7);
    m_skript->klicke("&Nein").antworte(QDialog::Accepted).klicke("OK");
    druecke("htbtbtn1");
    QCOMPARE(m_skript->unerwartet(), 0);
    // The last window is the error message; its text must name the path.
    QCOMPARE(m_skript->gesehen().last().titel, QString("DOZA-Krumex"));
    QVERIFY2(m_skript->gesehen().last().text.contains(unmoeglich),
             qPrintable(m_skript->gesehen().last().text));
    // Printing does not create the missing folder, and no print job is still running afterwards.
    QVERIFY(!QFileInfo::exists(m_ordner.filePath("fehlt")));
    QVERIFY(!Printing());
    QVERIFY2(m_skript->gesehen().last().text.contains("Der Ordner ist nicht vorhanden."),
             qPrintable(m_skript->gesehen().last().text));
}

void tst_Bericht::vorhandenerBerichtBleibt()
{
    // An older file already sits at the target path.
    QFile alt(m_pdf);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("alter Bericht");
    alt.close();
    m_fenster->pgcMain->setCurrentIndex(7);
    m_skript->klicke("&Nein").antworte(QDialog::Accepted).klicke("OK");
    druecke("htbtbtn1");
    QCOMPARE(m_skript->unerwartet(), 0);
    // With the name taken, the output goes to "bericht (2).pdf" beside the old file, which keeps
    // its bytes.
    const QString neu = m_ordner.filePath("bericht (2).pdf");
    QCOMPARE(m_skript->gesehen().last().text, "Der Bericht wurde als PDF-Datei gespeichert:\n" + neu);
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("alter Bericht"));
    const PdfSeiten seiten = PdfSeitenLesen(neu);
    QCOMPARE(seiten.anzahl, 1);
    QVERIFY(nahe(seiten.breiteMm, 210) && nahe(seiten.hoeheMm, 297));
    // Removed so later tests do not find a second report in the folder.
    QFile::remove(neu);
}

// ---- the blocks by their data ----

void tst_Bericht::gesetztOhneDetails()
{
    TBerichtDaten d;
    TAuswertungDaten &a = d.Auswertung;
    // All six modes, including the result's, are set by hand; each block prints only its value and
    // "gesetzt".
    a.ModeRF = a.ModeKF = a.ModeLSF = a.ModeCF = a.ModePF = a.ModeTAF = tmGesetzt;
    a.RFaktor = "55,00";
    a.KFaktor = "0,30";
    a.LSFaktor = "1,20";
    a.CFaktor = "0,10";
    a.PFaktor = "0,80";
    // Details that a factor set by hand must not print.
    a.RFNiederschlagsmenge = "700";
    a.Kb = "0,11";
    a.HangFormBerechnung = 2;
    a.SFaktor = "9,99";
    a.Fruechte = {{"Mais", "Pflug", "0,2"}};
    a.BearbRichtung = "quer";
    a.TolerbAbtrag = "7";
    const QList<PdfWort> woerter = drucke(d);
    const QStringList werte{"55,00", "0,30", "1,20", "0,10", "0,80"};
    const double bloecke[] = {65, 90, 125, 165, 216};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(nahe(aufZeile(woerter, werte[i], bloecke[i]).rechtsMm, 100), qPrintable(werte[i]));
        QVERIFY(!aufZeile(woerter, "gesetzt", bloecke[i] + kZeile).text.isEmpty());
    }
    QVERIFY(!aufZeile(woerter, "gesetzt", 248 + kZeile).text.isEmpty());
    // None of these details may appear anywhere in the PDF, not even as a single word such as "7".
    for (const QString &detail : QStringList{"700", "0,11", "9,99", "S-Faktor:", "Mais", "quer", "7"})
        QVERIFY2(PdfWortSuchen(woerter, detail) == nullptr, qPrintable(detail));
}

void tst_Bericht::fruchtZeilen_data()
{
    QTest::addColumn<int>("fruechte");
    QTest::newRow("8 crops: no ellipsis") << 8;
    QTest::newRow("9 crops: 8 lines and the ellipsis") << 9;
    QTest::newRow("12 crops") << 12;
}

void tst_Bericht::fruchtZeilen()
{
    QFETCH(int, fruechte);
    TBerichtDaten d;
    d.Auswertung.ModeCF = tmBerechnet;
    d.Auswertung.CFaktor = "0,12";
    // With EinzelGebiet 4, the line under the C value carries "Derezor-Zurazu" at 115 mm.
    d.Auswertung.EinzelGebiet = 4;
    for (int i = 1; i <= fruechte; ++i) {
        // Names are padded with blanks, yet each must still start at 28 mm.
        d.Auswertung.Fruechte.append({QString("  Frucht%1 ").arg(i), "Pflug", QString()});
        // Shares are i/100 + 0.005. For example, i = 8 gives 0.085, shown as "0,08".
        d.CAnteile.append(i / 100.0L + 0.005L);
    }
    const QList<PdfWort> woerter = drucke(d);
    QVERIFY(nahe(aufZeile(woerter, "Derezor-Zurazu", 165 + kZeile).linksMm, 115));
    for (int i = 1; i <= 8; ++i) {
        // Crop lines begin two lines below the block's first line at 165 mm; crop i sits on line i
        // + 1.
        const double y = 165 + (i + 1) * kZeile;
        const PdfWort frucht = aufZeile(woerter, QString("Frucht%1").arg(i), y);
        QVERIFY2(!frucht.text.isEmpty() && nahe(frucht.linksMm, 28), qPrintable(QString::number(i)));
        QVERIFY(!aufZeile(woerter, "Pflug", y).text.isEmpty());
        // The share with two decimals, cut: 0.015 -> "0,01".
        const PdfWort anteil = aufZeile(woerter, ZahlAlsText2(i / 100.0L + 0.005L), y);
        QVERIFY(!anteil.text.isEmpty() && nahe(anteil.rechtsMm, 180));
    }
    // At most eight crops are printed. A ninth or later crop appears only as "..." at 120 mm on
    // line nine.
    QVERIFY(PdfWortSuchen(woerter, "Frucht9") == nullptr);
    const PdfWort *mehr = PdfWortSuchen(woerter, "...");
    if (fruechte > 8) {
        QVERIFY(mehr != nullptr);
        QVERIFY(nahe(mehr->linksMm, 120) && nahe(mehr->obenMm, 165 + 9 * kZeile));
    } else {
        QVERIFY(mehr == nullptr);
    }
}

void tst_Bericht::ortUndDatum_data()
{
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("erstesWort");
    // An empty or blank place leaves the date as the first word of the closing line.
    QTest::newRow("empty place: the date alone") << QString() << "14.12.2026";
    QTest::newRow("blanks: the date alone") << "   "
                                            << "14.12.2026";
    QTest::newRow("place, date") << "Halle"
                                 << "Halle,";
}

void tst_Bericht::ortUndDatum()
{
    QFETCH(QString, ort);
    QFETCH(QString, erstesWort);
    TBerichtDaten d;
    d.Auswertung.Datum = "14.12.2026";
    d.Ort = ort;
    const QList<PdfWort> woerter = drucke(d);
    const PdfWort datum = aufZeile(woerter, "14.12.2026", 280);
    QVERIFY(!datum.text.isEmpty() && nahe(datum.rechtsMm, 110));
    const PdfWort erstes = aufZeile(woerter, erstesWort, 280);
    QVERIFY(!erstes.text.isEmpty());
    // Whatever comes first on the closing line stays right of 78 mm.
    QVERIFY(erstes.linksMm > 78);
    // The date of the head stands at 90 as well.
    QVERIFY(nahe(aufZeile(woerter, "14.12.2026", 28 + kZeile).linksMm, 90));
}

void tst_Bericht::lsFormen()
{
    TBerichtDaten d;
    TAuswertungDaten &a = d.Auswertung;
    a.ModeLSF = tmBerechnet;
    a.LSFaktor = "0,95";
    // Form 2 prints S, L and LS factors, the state line, then slope and length on lines four and
    // five, and the form text on line six.
    a.HangFormBerechnung = 2;
    a.HangFormBerechnungText = "pauschaliert";
    a.Hangform = "gestreckt";
    a.SFaktor = "0,57";
    a.LFaktor = "1,67";
    a.NeigungPauschal = "5";
    a.LaengePauschal = "80";
    QList<PdfWort> woerter = drucke(d);
    QVERIFY(nahe(aufZeile(woerter, "S-Faktor:", 125).linksMm, 24));
    QVERIFY(nahe(aufZeile(woerter, "0,57", 125).rechtsMm, 100));
    QVERIFY(nahe(aufZeile(woerter, "L-Faktor:", 125 + kZeile).linksMm, 24));
    QVERIFY(nahe(aufZeile(woerter, "LS-Faktor:", 125 + 2 * kZeile).linksMm, 24));
    QVERIFY(!aufZeile(woerter, "berechnet", 125 + 3 * kZeile).text.isEmpty());
    // Lump-sum slope and length are right-aligned at 100 mm like the factors.
    QVERIFY(nahe(aufZeile(woerter, "5", 125 + 4 * kZeile).rechtsMm, 100));
    QVERIFY(nahe(aufZeile(woerter, "80", 125 + 5 * kZeile).rechtsMm, 100));
    QVERIFY(nahe(aufZeile(woerter, "pauschaliert,", 125 + 6 * kZeile).linksMm, 90));
    QVERIFY(!aufZeile(woerter, "gestreckt", 125 + 6 * kZeile).text.isEmpty());

    // Five segments: "LS-Faktor:" at 125, the column headings, one line a segment.
    a.HangFormBerechnung = 1;
    for (int i = 0; i < 5; ++i) {
        a.Neigung[i] = QString::number(11 + i);
        a.Laenge[i] = QString::number(121 + i);
    }
    QFile::remove(m_pdf);
    woerter = drucke(d);
    QVERIFY(!aufZeile(woerter, "LS-Faktor:", 125).text.isEmpty());
    QVERIFY(PdfWortSuchen(woerter, "S-Faktor:") == nullptr);
    QVERIFY(nahe(aufZeile(woerter, "Hangneigung", 125 + 2 * kZeile).linksMm, 68));
    QVERIFY(nahe(aufZeile(woerter, "Hanglänge", 125 + 2 * kZeile).linksMm, 104));
    for (int i = 0; i < 5; ++i) {
        const double y = 125 + (3 + i) * kZeile;
        QVERIFY(!aufZeile(woerter, QString("%1:").arg(i + 1), y).text.isEmpty());
        // Segment slopes end at 78 mm and lengths end at 114 mm.
        QVERIFY(nahe(aufZeile(woerter, QString::number(11 + i), y).rechtsMm, 78));
        QVERIFY(nahe(aufZeile(woerter, QString::number(121 + i), y).rechtsMm, 114));
    }
}

void tst_Bericht::grobboden_data()
{
    QTest::addColumn<int>("anteil");
    QTest::addColumn<QString>("text");
    // A share of 0 prints KsKurzzeichen in its place; any other share prints as a number followed
    // by "%".
    QTest::newRow("0 %: the table's symbol") << 0 << "X3";
    QTest::newRow("12 %: the share") << 12 << "12%";
}

void tst_Bericht::grobboden()
{
    QFETCH(int, anteil);
    QFETCH(QString, text);
    TBerichtDaten d;
    d.Auswertung.ModeKF = tmBerechnet;
    d.Auswertung.Ks = "0,87";
    d.KsKurzzeichen = "X3";
    d.Grobbodenanteil = anteil;
    d.GrobbodenanteilText = QString::number(anteil);
    const QList<PdfWort> woerter = drucke(d);
    const double y = 90 + 5 * kZeile; // the fourth of the five lines
    // The Ks label is indented to 28 mm, and the Ks value is right-aligned at 140 mm.
    QVERIFY(nahe(aufZeile(woerter, "Ks-Grobbodenanteil:", y).linksMm, 28));
    QVERIFY(nahe(aufZeile(woerter, text, y).linksMm, 90));
    QVERIFY(nahe(aufZeile(woerter, "0,87", y).rechtsMm, 140));
}

KRUMEX_TEST_MAIN(tst_Bericht)
#include "tst_Bericht.moc"
