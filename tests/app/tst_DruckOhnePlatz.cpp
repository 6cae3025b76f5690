// Printing into a PDF file on a disk that runs full: a small tmpfs mounted
// for each case (root only; the test skips otherwise). Whatever runs out of
// room (the files the disk may hold, Qt's first page, a page in the middle,
// Qt's last bytes, the rewrite of Qt's file) the job ends with a complete
// file under its name and the notice, or with no file and an error naming
// the reason; the next job, with room to spare, writes a complete file.
#include "Fenstertest.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/PrintBitBtn.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/Dateien.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include <sys/mount.h>
#include <unistd.h>

namespace {

enum class Art { Blatt, Bericht, Bildschirm };

// How much room the disk has for the job, from the size of Qt's own file.
enum class Stand
{
    KeineDatei, // room, but no file more: the job's file cannot be made
    Voll,       // none: Qt's first page fails
    Haelfte,    // half of Qt's file: a page in the middle fails
    QtLetzte,   // all of Qt's file but its last bytes
    Umschreiben // Qt's file fits, its rewritten form beside it does not
};

const qint64 kSeite = 4096; // tmpfs counts whole pages
const qint64 kReichlich = 64 * 1024 * 1024;

qint64 Platz(Stand stand, qint64 qtGroesse)
{
    const qint64 seiten = (qtGroesse + kSeite - 1) / kSeite;
    switch (stand) {
    case Stand::KeineDatei:
        return kReichlich;
    case Stand::Voll:
        return 0;
    case Stand::Haelfte:
        return seiten / 2 * kSeite;
    case Stand::QtLetzte:
        return (seiten - 1) * kSeite;
    case Stand::Umschreiben:
        return seiten * kSeite;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Art)
Q_DECLARE_METATYPE(Stand)

class tst_DruckOhnePlatz : public Fenstertest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void druckAufVollePlatte_data();
    void druckAufVollePlatte();

private:
    // Mounts a fresh tmpfs with that much room (a page more, taken by a filler
    // file) and room for that many files more than the folder and the filler
    // (-1: as many as tmpfs likes).
    bool einhaengen(qint64 platz, int dateien = -1);
    bool aushaengen();
    // One job of that kind into the printer's file through the user's steps;
    // the text of the notice or error box that ends it.
    QString drucke(Art art);
    // The size of Qt's own file for that kind: a job whose rewrite finds no
    // room for a second file keeps Qt's file as it is. -1 when that job did not
    // end with a complete file and the notice.
    qint64 qtGroesse(Art art);

    QTemporaryDir m_ordner;
    QString m_platte;
    QString m_pdf;
    bool m_eingehaengt = false;
    std::unique_ptr<THF1Book> m_buch;
    QMap<Art, qint64> m_qtGroessen;
};

void tst_DruckOhnePlatz::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    m_platte = m_ordner.filePath("platte");
    QVERIFY(QDir().mkpath(m_platte));
    if (!einhaengen(kReichlich))
        QSKIP("mounting a tmpfs was refused");
    QVERIFY(aushaengen());
    m_pdf = m_platte + "/druck.pdf";
    fensterOeffnen();
}

void tst_DruckOhnePlatz::cleanupTestCase()
{
    if (m_fenster != nullptr)
        fensterSchliessen();
}

void tst_DruckOhnePlatz::init()
{
    DruckEinstellungenZuruecksetzen();
    DruckerAufPdf(m_pdf, 5);
    DruckerMasseHolen();
    DruckPixelBerechnen();
    // 10 columns and 600 rows: a dozen pages of text, more than Qt keeps before it writes.
    m_buch = std::make_unique<THF1Book>();
    m_buch->resize(700, 300);
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 600; ++r)
            m_buch->SetCells(c, r, QString("Z%1S%2").arg(r).arg(c));
    m_buch->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_buch.get()));
}

void tst_DruckOhnePlatz::cleanup()
{
    AbortDoc();
    m_buch.reset();
    // Unmounted whatever a check said.
    QVERIFY(aushaengen());
    Printer().setPageOrientation(QPageLayout::Portrait);
}

bool tst_DruckOhnePlatz::einhaengen(qint64 platz, int dateien)
{
    if (m_eingehaengt && !aushaengen())
        return false;
    QByteArray optionen = "size=" + QByteArray::number(platz + kSeite);
    if (dateien >= 0)
        optionen += ",nr_inodes=" + QByteArray::number(dateien + 2); // the folder and the filler too
    if (::mount("tmpfs", QFile::encodeName(m_platte).constData(), "tmpfs", 0, optionen.constData()) != 0)
        return false;
    m_eingehaengt = true;
    return DateiAnlegen(m_platte + "/fueller", QByteArray(kSeite, 'x'));
}

bool tst_DruckOhnePlatz::aushaengen()
{
    if (!m_eingehaengt)
        return true;
    if (::umount2(QFile::encodeName(m_platte).constData(), MNT_DETACH) != 0)
        return false;
    m_eingehaengt = false;
    return true;
}

QString tst_DruckOhnePlatz::drucke(Art art)
{
    ModalSkript skript;
    QString meldung;
    const auto merken = [&meldung](QDialog *fenster) {
        meldung = Modal::text(fenster);
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    };
    switch (art) {
    case Art::Blatt:
        // "alle Blätter drucken"; after an error the dialog stays open and is cancelled.
        skript.dann([](QDialog *fenster) {
            auto *dialog = qobject_cast<TBlattDruckenForm *>(fenster);
            if (dialog == nullptr)
                return int(mrCancel);
            dialog->RadioGroupSeitenAuswahl->setItemIndex(4);
            QTest::mouseClick(dialog->HTBitBtnDrucken, Qt::LeftButton);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->HTBitBtnAbbruch, Qt::LeftButton);
            return dialog->result();
        });
        skript.dann(merken);
        QTest::mouseClick(m_buch->SpeedButtonDrucken, Qt::LeftButton);
        break;
    case Art::Bericht:
        m_fenster->pgcMain->setCurrentIndex(7);
        skript.klicke("&Nein").antworte(QDialog::Accepted).dann(merken);
        druecke("htbtbtn1");
        break;
    case Art::Bildschirm:
        skript.antworte(QDialog::Accepted).dann(merken);
        druecke("prntbtbtn1");
        break;
    }
    if (skript.unerwartet() != 0 || skript.offen() != 0)
        qWarning("windows not as expected: %s", qPrintable(skript.letzterText()));
    return meldung;
}

qint64 tst_DruckOhnePlatz::qtGroesse(Art art)
{
    if (!m_qtGroessen.contains(art)) {
        if (!einhaengen(kReichlich, 1))
            return -1;
        const QString meldung = drucke(art);
        QString maengel;
        if (!meldung.endsWith("als PDF-Datei gespeichert:\n" + m_pdf) || !QpdfPrueft(m_pdf, &maengel)) {
            qWarning("Qt's own file not kept: %s %s", qPrintable(meldung), qPrintable(maengel));
            return -1;
        }
        m_qtGroessen[art] = QFileInfo(m_pdf).size();
        QFile::remove(m_pdf);
    }
    return m_qtGroessen[art];
}

void tst_DruckOhnePlatz::druckAufVollePlatte_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<QString>("was");
    QTest::addColumn<Stand>("stand");
    QTest::addColumn<bool>("gelingt");
    QTest::addColumn<QString>("fehler"); // the error's text before the reason
    const QList<std::tuple<const char *, Art, QString>> arten = {
        {"sheet", Art::Blatt, "Das Arbeitsblatt"},
        {"report", Art::Bericht, "Der Bericht"},
        {"screen", Art::Bildschirm, "Das Fenster"},
    };
    const QString schreiben = "Die Datei %1 konnte nicht geschrieben werden.";
    for (const auto &[name, art, was] : arten) {
        QTest::addRow("%s, no file more", name) << art << was << Stand::KeineDatei << false
                                                << "Der Druck in die Datei %1 konnte nicht begonnen werden.";
        QTest::addRow("%s, no room: Qt's first page fails", name)
            << art << was << Stand::Voll << false << schreiben;
        QTest::addRow("%s, room for half of it", name) << art << was << Stand::Haelfte << false << schreiben;
        QTest::addRow("%s, Qt's last bytes fail", name)
            << art << was << Stand::QtLetzte << false << schreiben;
        // Qt's complete file stays as it is.
        QTest::addRow("%s, rewrite fails", name) << art << was << Stand::Umschreiben << true << QString();
    }
}

void tst_DruckOhnePlatz::druckAufVollePlatte()
{
    QFETCH(Art, art);
    QFETCH(QString, was);
    QFETCH(Stand, stand);
    QFETCH(bool, gelingt);
    QFETCH(QString, fehler);

    const qint64 qt = qtGroesse(art);
    QVERIFY2(qt > kSeite, qPrintable(QString::number(qt)));
    QVERIFY(einhaengen(Platz(stand, qt), stand == Stand::KeineDatei ? 0 : -1));
    const QString meldung = drucke(art);
    if (gelingt) {
        QCOMPARE(meldung, was + " wurde als PDF-Datei gespeichert:\n" + m_pdf);
        QCOMPARE(OrdnerInhalt(m_platte), QStringList({"druck.pdf", "fueller"}));
        QCOMPARE(QFileInfo(m_pdf).size(), qt);
        QString maengel;
        QVERIFY2(QpdfPrueft(m_pdf, &maengel), qPrintable(maengel));
    } else {
        QCOMPARE(meldung, fehler.arg(m_pdf) + " Der Datenträger ist voll.");
        QCOMPARE(OrdnerInhalt(m_platte), QStringList({"fueller"}));
    }
    QVERIFY(!Printing());

    // The same session, now with room to spare: a complete, rewritten file.
    QFile::remove(m_pdf);
    QVERIFY(::mount("tmpfs", QFile::encodeName(m_platte).constData(), "tmpfs", MS_REMOUNT,
                    ("size=" + QByteArray::number(kReichlich) + ",nr_inodes=1024").constData()) == 0);
    QCOMPARE(drucke(art), was + " wurde als PDF-Datei gespeichert:\n" + m_pdf);
    QCOMPARE(OrdnerInhalt(m_platte), QStringList({"druck.pdf", "fueller"}));
    QString maengel;
    QVERIFY2(QpdfPrueft(m_pdf, &maengel), qPrintable(maengel));
    QVERIFY(QFileInfo(m_pdf).size() < qt);
}

KRUMEX_TEST_MAIN(tst_DruckOhnePlatz)
#include "tst_DruckOhnePlatz.moc"
