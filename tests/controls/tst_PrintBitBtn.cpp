#include "controls/PrintBitBtn.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

// The screen print button: printer setup through the modal seam, then one
// landscape page with the window's image, here printed into a PDF file.
class tst_PrintBitBtn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drucktEineQuerseite();
    void abgebrochenDrucktNichts();
    void druckfehlerLandetInFehlerbox();
    void vorhandeneDateiBleibt();
    void bildInFensterpixeln();

private:
    static QString pdfInfo(const QString &datei);
    bool eventFilter(QObject *objekt, QEvent *event) override;

    QTemporaryDir m_ordner;
    QString m_pdf;
    QDialog *m_fenster = nullptr;
    TPrintBitBtn *m_knopf = nullptr;
    int m_gemaltOhneKnopf = 0;
};

void tst_PrintBitBtn::init()
{
    QVERIFY(m_ordner.isValid());
    m_pdf = m_ordner.filePath("bildschirm.pdf");
    QFile::remove(m_pdf);
    QPrinter &drucker = Printer();
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(m_pdf);
    drucker.setPageOrientation(QPageLayout::Portrait);

    m_fenster = new QDialog;
    m_fenster->setObjectName("Fenster");
    m_fenster->resize(500, 300);
    auto *layout = new QVBoxLayout(m_fenster);
    auto *beschriftung = new QLabel("Bodenabtrag", m_fenster);
    beschriftung->setObjectName("beschriftung");
    layout->addWidget(beschriftung);
    layout->addWidget(new QLineEdit(m_fenster));
    m_knopf = new TPrintBitBtn(m_fenster);
    m_knopf->setObjectName("btnDrucken");
    m_knopf->setText("Bildschirmdruck");
    layout->addWidget(m_knopf);
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowActive(m_fenster));
    beschriftung->installEventFilter(this);
    m_gemaltOhneKnopf = 0;
}

void tst_PrintBitBtn::cleanup()
{
    delete m_fenster;
    m_fenster = nullptr;
}

QString tst_PrintBitBtn::pdfInfo(const QString &datei)
{
    QProcess p;
    p.start("pdfinfo", {datei});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool tst_PrintBitBtn::eventFilter(QObject *objekt, QEvent *event)
{
    // Screen paints happen only with the button shown.
    if (event->type() == QEvent::Paint && objekt->objectName() == "beschriftung" && !m_knopf->isVisible())
        ++m_gemaltOhneKnopf;
    return QObject::eventFilter(objekt, event);
}

void tst_PrintBitBtn::drucktEineQuerseite()
{
    ModalSkript skript;
    skript.antworte(QDialog::Accepted);
    bool knopfDabei = false;
    skript.dann([&](QDialog *fenster) {
        knopfDabei = m_knopf->isVisible();
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    });
    QSignalSpy geklickt(m_knopf, &TBitBtn::OnClick);
    m_knopf->setFocus();
    QTest::mouseClick(m_knopf, Qt::LeftButton);

    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.gesehen().size(), 2);
    QCOMPARE(skript.gesehen().at(0).objectName, QString("PrinterSetupDialog"));
    // The printer choice confirms with "OK": it prints nothing itself.
    QVERIFY(skript.gesehen().at(0).knoepfe.contains("OK"));
    QVERIFY(!skript.gesehen().at(0).knoepfe.contains("Drucken"));
    // The notice names the file, with the button back in the window.
    QCOMPARE(skript.gesehen().at(1).text, "Das Fenster wurde als PDF-Datei gespeichert:\n" + m_pdf);
    QVERIFY(knopfDabei);
    QCOMPARE(geklickt.count(), 1);

    QVERIFY(QFile::exists(m_pdf));
    const QString info = pdfInfo(m_pdf);
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    // A4 landscape: 841.89 x 595.276 pt.
    const QRegularExpressionMatch groesse = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    QVERIFY2(groesse.hasMatch(), qPrintable(info));
    QVERIFY(groesse.captured(1).toDouble() > groesse.captured(2).toDouble());

    // The window was painted for the page while the button was hidden.
    QVERIFY(m_gemaltOhneKnopf > 0);
    QVERIFY(QFileInfo(m_pdf).size() > 1000);

    QVERIFY(m_knopf->isVisible());
    // The window's focus is the button's again. (The printout lets the
    // windows repaint, so the offscreen platform has already taken the
    // activation from the window when the printer dialog closed; a window
    // manager gives it back.)
    QCOMPARE(m_fenster->focusWidget(), m_knopf);
    QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

void tst_PrintBitBtn::abgebrochenDrucktNichts()
{
    ModalSkript skript;
    skript.antworte(QDialog::Rejected);
    QTest::mouseClick(m_knopf, Qt::LeftButton);
    QCOMPARE(skript.gesehen().size(), 1);
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(m_knopf->isVisible());
    QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

void tst_PrintBitBtn::druckfehlerLandetInFehlerbox()
{
    // A file that cannot be written: the error box says so, and the button comes back.
    const QString unmoeglich = m_ordner.filePath("fehlt/bildschirm.pdf");
    Printer().setOutputFileName(unmoeglich);
    ModalSkript skript;
    skript.antworte(QDialog::Accepted).klicke("OK");
    QTest::mouseClick(m_knopf, Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.gesehen().size(), 2);
    QCOMPARE(skript.gesehen().at(1).titel, QString("DOZA-Krumex"));
    const QString text = skript.gesehen().at(1).text;
    QVERIFY2(text.contains(unmoeglich) && text.contains("Der Ordner ist nicht vorhanden."), qPrintable(text));
    QVERIFY(m_knopf->isVisible());
}

void tst_PrintBitBtn::vorhandeneDateiBleibt()
{
    // An earlier printout under the printer's file name is not replaced.
    QFile alt(m_pdf);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    ModalSkript skript;
    skript.antworte(QDialog::Accepted).klicke("OK");
    QTest::mouseClick(m_knopf, Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    const QString neu = m_ordner.filePath("bildschirm (2).pdf");
    QCOMPARE(skript.gesehen().at(1).text, "Das Fenster wurde als PDF-Datei gespeichert:\n" + neu);
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("alt"));
    QVERIFY(pdfInfo(neu).contains(QRegularExpression("Pages:\\s+1\\n")));
    QFile::remove(neu);
}

void tst_PrintBitBtn::bildInFensterpixeln()
{
    // The file holds one picture at the window's own pixels, not one resampled
    // to the printer's resolution, and the page scales it to the window's size
    // on screen.
    if (QStandardPaths::findExecutable("pdfimages").isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed");
    ModalSkript skript;
    skript.antworte(QDialog::Accepted).klicke("OK");
    QTest::mouseClick(m_knopf, Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    QVERIFY(QFile::exists(m_pdf));

    QProcess p;
    p.start("pdfimages", {"-list", m_pdf});
    QVERIFY(p.waitForFinished(60000));
    const QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), 3); // two heading lines, one picture
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList bild = zeilen.at(2).simplified().split(' ');
    QVERIFY2(bild.size() >= 14, qPrintable(zeilen.at(2)));
    const qreal verhaeltnis = m_fenster->devicePixelRatioF();
    const QSize pixel = m_fenster->size() * verhaeltnis;
    QCOMPARE(bild.at(3).toInt(), pixel.width());
    QCOMPARE(bild.at(4).toInt(), pixel.height());
    QCOMPARE(bild.at(12).toInt(), qRound(m_fenster->logicalDpiX() * verhaeltnis));
    QCOMPARE(bild.at(13).toInt(), qRound(m_fenster->logicalDpiY() * verhaeltnis));

    // The picture is the window as on screen, apart from the button, which
    // leaves the picture while it prints.
    QCOMPARE(QProcess::execute("pdfimages", {"-png", m_pdf, m_ordner.filePath("bild")}), 0);
    const QImage gedruckt = QImage(m_ordner.filePath("bild-000.png")).convertToFormat(QImage::Format_RGB32);
    const QImage fenster = m_fenster->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(gedruckt.size(), fenster.size());
    const QRect knopf(m_knopf->mapTo(m_fenster, QPoint()) * verhaeltnis, m_knopf->size() * verhaeltnis);
    int abweichend = 0;
    for (int y = 0; y < fenster.height(); ++y)
        for (int x = 0; x < fenster.width(); ++x)
            abweichend += !knopf.contains(x, y) && gedruckt.pixel(x, y) != fenster.pixel(x, y);
    QCOMPARE(abweichend, 0);
}

KRUMEX_TEST_MAIN(tst_PrintBitBtn)
#include "tst_PrintBitBtn.moc"
