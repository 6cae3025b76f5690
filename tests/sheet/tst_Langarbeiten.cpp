// The sheet panel's long jobs (Access read, dBASE import, printout, PDF
// rewriting) while the user clicks, types and closes the window. The input is
// queued as the window system delivers it, during the job; afterwards none
// of it has acted, and the window closes only once the job is over.
#include "platform/ADOJet.h"
#include "platform/Fehler.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "controls/HRadioGroup.h"
#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/Druckblatt.h"
#include "support/Fenstersystem.h"
#include "support/Fixtures.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

class tst_Langarbeiten : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dbaseImport();
    void accessLesen();
    void druck_data();
    void druck();

private:
    // The user clicks `knopf` (a button that starts a job of its own), presses
    // the down key in the grid and asks the window manager to close the panel.
    void eingreifen(QToolButton *knopf);
    // Right after the job: nothing closed yet. Once the event loop runs: the
    // click and the key did nothing, and the panel closed once.
    void nachDerArbeit();

    std::unique_ptr<THF1Book> m_buch;
    QTemporaryDir m_ordner;
    bool m_imJob = false;
    int m_geschlossen = 0;
    int m_geschlossenImJob = 0;
    bool m_eingegriffen = false;
    int m_zeile = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

bool tst_Langarbeiten::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buch.get() && event->type() == QEvent::Close) {
        ++m_geschlossen;
        m_geschlossenImJob += m_imJob ? 1 : 0;
    }
    return false;
}

void tst_Langarbeiten::init()
{
    if (!FenstersystemDa())
        return;
    m_buch = std::make_unique<THF1Book>();
    m_buch->resize(700, 300);
    m_buch->installEventFilter(this);
    m_buch->show();
    m_buch->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_buch.get()));
    m_buch->Hf1Grid()->setFocus();
    QTRY_VERIFY(m_buch->Hf1Grid()->hasFocus());
    m_imJob = false;
    m_geschlossen = m_geschlossenImJob = 0;
    m_eingegriffen = false;
}

void tst_Langarbeiten::cleanup()
{
    m_buch.reset();
    DruckEinstellungenZuruecksetzen();
}

void tst_Langarbeiten::eingreifen(QToolButton *knopf)
{
    if (m_eingegriffen)
        return;
    m_eingegriffen = true;
    m_zeile = m_buch->Hf1Grid()->Row();
    QVERIFY(knopf->isVisible() && knopf->isEnabled());
    FensterKlick(knopf);
    FensterTaste(m_buch.get(), Qt::Key_Down);
    FensterSchliessen(m_buch.get());
}

void tst_Langarbeiten::nachDerArbeit()
{
    QVERIFY(m_eingegriffen);
    QCOMPARE(m_geschlossen, 0);
    QVERIFY(m_buch->isVisible());
    QTRY_VERIFY(!m_buch->isVisible());
    QTest::qWait(50);
    QCOMPARE(m_geschlossenImJob, 0);
    QCOMPARE(m_geschlossen, 1);
    QCOMPARE(m_buch->Hf1Grid()->Row(), m_zeile);
}

void tst_Langarbeiten::dbaseImport()
{
    FENSTERSYSTEM_NOETIG();
    QList<DBaseSatz> saetze;
    for (int i = 0; i < 9000; ++i)
        saetze.append(DBaseSatz{{QByteArray::number(i), "Acker"}});
    const QByteArray tabelle = dbaseTabelle({{"NR", 'N', 6}, {"NAME", 'C', 10}}, saetze);
    const QString pfad = m_ordner.filePath("gross.dbf");
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(tabelle) == tabelle.size());
    datei.close();

    // The progress bar moves while the records are read: the user acts then.
    connect(m_buch->ProgressBar, &QProgressBar::valueChanged, this,
            [this] { eingreifen(m_buch->SpeedButtonOeffnen); });
    ModalSkript skript;
    m_imJob = true;
    m_buch->ReadDbaseDatei(pfad);
    m_imJob = false;
    QCOMPARE(m_buch->LastRow(), 9001);
    nachDerArbeit();
    // "Öffnen" asked nothing: no second import started.
    QCOMPARE(skript.gesehen().size(), 0);
}

void tst_Langarbeiten::accessLesen()
{
    // A damaged file on which the library loops reading the list of tables:
    // the read waits until its time limit, repainting; the user acts while
    // it waits.
    FENSTERSYSTEM_NOETIG();
    FIXTURES_NOETIG("access");
    QFile quelle(FixturesOrdner() + "/access/testV1997.mdb");
    QVERIFY(quelle.open(QIODevice::ReadOnly));
    QByteArray inhalt = quelle.readAll();
    const int seite = 2048;
    inhalt.replace(46 * seite, seite, inhalt.left(seite));
    const QString pfad = m_ordner.filePath("haengt.mdb");
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size());
    datei.close();
    const int zeitgrenze = ADOJetDatenbank::zeitgrenzeMs();
    ADOJetDatenbank::setZeitgrenzeMs(1500);
    const auto zurueck = qScopeGuard([zeitgrenze] { ADOJetDatenbank::setZeitgrenzeMs(zeitgrenze); });

    QTimer uhr;
    uhr.setInterval(20);
    int takte = 0;
    connect(&uhr, &QTimer::timeout, this, [&] {
        if (++takte == 1)
            eingreifen(m_buch->SpeedButtonOeffnen);
    });
    ModalSkript skript;
    uhr.start();
    QString fehler;
    m_imJob = true;
    try {
        m_buch->ReadMDBDatei(pfad);
    } catch (const Fehler &f) {
        fehler = f.text();
    }
    m_imJob = false;
    uhr.stop();
    QVERIFY2(fehler.contains("abgebrochen"), qPrintable(fehler));
    nachDerArbeit();
    // No window opened: "Öffnen" started nothing.
    QCOMPARE(skript.gesehen().size(), 0);
}

void tst_Langarbeiten::druck_data()
{
    // While the pages are printed, or while the finished file is rewritten
    // (the pages' job is over once the progress bar hides).
    QTest::addColumn<bool>("beimUmschreiben");
    QTest::newRow("printing the pages") << false;
    QTest::newRow("rewriting the PDF file") << true;
}

void tst_Langarbeiten::druck()
{
    FENSTERSYSTEM_NOETIG();
    QFETCH(bool, beimUmschreiben);
    SechsSeitenFuellen(*m_buch);
    Printer().setPageOrientation(QPageLayout::Portrait);
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    Printer().setOutputFileName(m_ordner.filePath("blatt.pdf"));
    DruckerMasseHolen();
    DruckPixelBerechnen();

    QProgressBar *balken = m_buch->ProgressBar;
    struct Ende : QObject
    {
        std::function<void()> beimVerbergen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                beimVerbergen();
            return false;
        }
    } ende;
    int wartendNachDenSeiten = -1;
    ende.beimVerbergen = [&] {
        wartendNachDenSeiten = FensterWartend();
        if (beimUmschreiben)
            eingreifen(m_buch->SpeedButtonDrucken);
    };
    balken->installEventFilter(&ende);
    connect(balken, &QProgressBar::valueChanged, this, [&](int seite) {
        if (!beimUmschreiben && seite == 1)
            eingreifen(m_buch->SpeedButtonDrucken);
    });

    ModalSkript skript;
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        if (d == nullptr)
            return int(mrCancel);
        QWidget *alle = d->RadioGroupSeitenAuswahl->Button(4);
        QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
        if (d->RadioGroupSeitenAuswahl->ItemIndex() != 4)
            return int(mrCancel);
        m_imJob = true;
        Modal::klicke(d, "Drucken");
        m_imJob = false;
        return d->result();
    });
    skript.klicke("OK"); // the notice naming the file
    QTest::mouseClick(m_buch->SpeedButtonDrucken, Qt::LeftButton);
    balken->removeEventFilter(&ende);
    QCOMPARE(skript.gesehen().size(), 2);
    QVERIFY2(skript.gesehen().last().text.startsWith("Das Arbeitsblatt wurde als PDF-Datei gespeichert"),
             qPrintable(skript.gesehen().last().text));
    // The pages' own job dropped what came while it ran.
    if (!beimUmschreiben)
        QCOMPARE(wartendNachDenSeiten, 0);
    nachDerArbeit();
    // The click on "Drucken" opened no second print dialog.
    QCOMPARE(skript.gesehen().size(), 2);
    QCOMPARE(skript.unerwartet(), 0);
}

KRUMEX_TEST_MAIN(tst_Langarbeiten)
#include "tst_Langarbeiten.moc"
