// The report's preview in a real X server (xvfb-run): after the main road
// through the pages, "Auswertung Drucken" shows the preview, which saves its
// picture as a JPEG file under <build>/screenshots beside a screenshot of
// the window.
#include "app/Fenstertest.h"
#include "controls/HTBitBtn.h"
#include "print/DruckVorschauUnit.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QFileDialog>
#include <QImageReader>
#include <QScreen>

class tst_Vorschaufenster : public Fenstertest
{
    Q_OBJECT

private slots:
    void init() { fensterOeffnen(); }
    void cleanup() { fensterSchliessen(); }
    void berichtVorschauSpeichern();
};

void tst_Vorschaufenster::berichtVorschauSpeichern()
{
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs a real X server (xvfb-run with QT_QPA_PLATFORM=xcb); running on another platform");
    hauptwegGehen();
    if (QTest::currentTestFailed())
        return;

    const QString jpeg = BildschirmfotoOrdner() + "/vorschau.jpg";
    const QString fensterBild = BildschirmfotoOrdner() + "/vorschau-fenster.png";
    QFile::remove(jpeg);
    bool gezeigt = false;
    m_skript->klicke("&Ja")
        .dann([&](QDialog *fenster) {
            auto *vorschau = qobject_cast<TVorschauForm *>(fenster);
            if (vorschau == nullptr || !QTest::qWaitForWindowExposed(vorschau))
                return int(mrCancel);
            gezeigt = vorschau->isMaximized() && vorschau->windowTitle() == "Druckvorschau";
            QTest::qWait(300);
            vorschau->screen()->grabWindow(vorschau->winId()).save(fensterBild);
            QTest::mouseClick(vorschau->HTBitBtn1, Qt::LeftButton);
            return int(mrCancel);
        })
        .dann([&](QDialog *fenster) {
            if (auto *dialog = qobject_cast<QFileDialog *>(fenster))
                dialog->selectFile(jpeg);
            return int(QDialog::Accepted);
        })
        .klicke("&Nein"); // "Jetzt ausdrucken?"
    druecke("htbtbtn1");
    QVERIFY(gezeigt);
    QCOMPARE(m_skript->offen(), 0);
    QCOMPARE(m_skript->gesehen().last().text, QString("Jetzt ausdrucken?"));

    QImageReader leser(jpeg);
    QCOMPARE(leser.format(), QByteArray("jpeg"));
    const QImage bild = leser.read();
    QVERIFY2(!bild.isNull(), qPrintable(leser.errorString()));
    // One A4 page upright: 297 / 210.
    QVERIFY(qAbs(double(bild.height()) / bild.width() - 297.0 / 210.0) < 0.01);
    QVERIFY(bild.width() > 600);
    // Its stated resolution gives the sheet's size: it prints as large as the page.
    const double breiteMm = bild.width() / (bild.dotsPerMeterX() / 1000.0);
    QVERIFY2(qAbs(breiteMm - 210) < 2, qPrintable(QString::number(breiteMm)));
    qInfo("preview: %s, window: %s", qPrintable(jpeg), qPrintable(fensterBild));
}

KRUMEX_TEST_MAIN(tst_Vorschaufenster)
#include "tst_Vorschaufenster.moc"
