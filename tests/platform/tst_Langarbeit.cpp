// Long work on the event thread: input that arrives meanwhile is dropped, a
// close request is held until the work is over. The input is queued the way
// the window system delivers it, so it is handled only when the work lets
// the event loop run.
#include "platform/Langarbeit.h"
#include "platform/Modal.h"
#include "support/Fenstersystem.h"
#include "support/TestMain.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace {

// A window that counts what the user's input did to it.
class Testfenster : public QWidget
{
public:
    Testfenster()
    {
        auto *layout = new QVBoxLayout(this);
        knopf = new QPushButton("Öffnen", this);
        feld = new QLineEdit(this);
        layout->addWidget(knopf);
        layout->addWidget(feld);
        QObject::connect(knopf, &QPushButton::clicked, [this] { ++klicks; });
        auto *kuerzel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
        QObject::connect(kuerzel, &QShortcut::activated, [this] { ++kuerzelLaeufe; });
        resize(200, 100);
    }

    // Shown, active, the text field focused.
    bool bereit()
    {
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this))
            return false;
        feld->setFocus();
        return QTest::qWaitFor([this] { return feld->hasFocus(); });
    }

    QPushButton *knopf;
    QLineEdit *feld;
    int klicks = 0;
    int kuerzelLaeufe = 0;
    int geschlossen = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++geschlossen;
        QWidget::closeEvent(event);
    }
};

// What one kind of input did: 0 or how often.
using Wirkung = std::function<int(Testfenster &)>;
using Senden = std::function<void(Testfenster &)>;

// The kinds of input, each with what it does to the window; with
// `zeitpunkte`, each once handled by a repaint of the work and once arriving
// after the last repaint, dropped when the work ends.
void eingabeSpalten(bool zeitpunkte)
{
    QTest::addColumn<Senden>("senden");
    QTest::addColumn<Wirkung>("wirkung");
    QTest::addColumn<bool>("nachDemNeuzeichnen");
    const QList<std::tuple<const char *, Senden, Wirkung>> arten = {
        {"click on a button", [](Testfenster &f) { FensterKlick(f.knopf); },
         [](Testfenster &f) { return f.klicks; }},
        {"typed key", [](Testfenster &f) { FensterTaste(&f, Qt::Key_X, "x"); },
         [](Testfenster &f) { return int(f.feld->text().size()); }},
        {"shortcut", [](Testfenster &f) { FensterTaste(&f, Qt::Key_K, QString(), Qt::ControlModifier); },
         [](Testfenster &f) { return f.kuerzelLaeufe; }},
    };
    for (const auto &[name, senden, wirkung] : arten) {
        if (!zeitpunkte) {
            QTest::newRow(name) << senden << wirkung << false;
            continue;
        }
        QTest::addRow("%s, during a repaint", name) << senden << wirkung << false;
        QTest::addRow("%s, after the last repaint", name) << senden << wirkung << true;
    }
}

} // namespace

Q_DECLARE_METATYPE(Senden)
Q_DECLARE_METATYPE(Wirkung)

class tst_Langarbeit : public QObject
{
    Q_OBJECT

private slots:
    void eingabeOhneArbeitWirkt_data() { eingabeSpalten(false); }
    void eingabeOhneArbeitWirkt();
    void eingabeWaehrendDerArbeitVerworfen_data() { eingabeSpalten(true); }
    void eingabeWaehrendDerArbeitVerworfen();
    void schliessenNachDerAeusserstenArbeit();
    void schliessenErstNachDemHandlerDerArbeit();
    void modalesFensterDerArbeitBekommtEingabe();
    void sanduhr();
};

void tst_Langarbeit::eingabeOhneArbeitWirkt()
{
    // The queued input reaches the window when the loop runs: what the
    // other cases drop would otherwise act.
    FENSTERSYSTEM_NOETIG();
    QFETCH(Senden, senden);
    QFETCH(Wirkung, wirkung);
    Testfenster f;
    QVERIFY(f.bereit());
    senden(f);
    QCOMPARE(wirkung(f), 0);
    QTRY_COMPARE(wirkung(f), 1);
}

void tst_Langarbeit::eingabeWaehrendDerArbeitVerworfen()
{
    FENSTERSYSTEM_NOETIG();
    QFETCH(Senden, senden);
    QFETCH(Wirkung, wirkung);
    QFETCH(bool, nachDemNeuzeichnen);
    Testfenster f;
    QVERIFY(f.bereit());
    {
        Langarbeit arbeit(0);
        if (!nachDemNeuzeichnen)
            senden(f);
        arbeit.NeuZeichnen();
        QCOMPARE(wirkung(f), 0);
        if (nachDemNeuzeichnen)
            senden(f);
    }
    // Nothing of it runs once the work is over.
    QTest::qWait(50);
    QCOMPARE(wirkung(f), 0);
    // Input made afterwards acts again.
    senden(f);
    QTRY_COMPARE(wirkung(f), 1);
}

void tst_Langarbeit::schliessenNachDerAeusserstenArbeit()
{
    // The window manager asks twice to close the window during nested work:
    // it stays open while any of the work runs, and closes once, afterwards.
    FENSTERSYSTEM_NOETIG();
    Testfenster f;
    QVERIFY(f.bereit());
    {
        Langarbeit aussen(0);
        {
            Langarbeit innen(0);
            FensterSchliessen(&f);
            innen.NeuZeichnen();
            QVERIFY(f.isVisible());
            FensterSchliessen(&f);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aussen.NeuZeichnen();
        QCOMPARE(f.geschlossen, 0);
        QVERIFY(f.isVisible());
    }
    QCOMPARE(f.geschlossen, 0);
    QTRY_VERIFY(!f.isVisible());
    QTest::qWait(20);
    QCOMPARE(f.geschlossen, 1);
}

void tst_Langarbeit::schliessenErstNachDemHandlerDerArbeit()
{
    // A handler runs the work and then shows its result in a modal window.
    // The close request made during the work waits for the handler's end:
    // the window is still open under the notice.
    FENSTERSYSTEM_NOETIG();
    Testfenster f;
    QVERIFY(f.bereit());
    bool fertig = false;
    bool offenUnterDemHinweis = false;
    QTimer::singleShot(0, &f, [&] {
        {
            Langarbeit arbeit(0);
            FensterSchliessen(&f);
            arbeit.NeuZeichnen();
        }
        QDialog hinweis;
        QTimer::singleShot(50, &hinweis, [&] {
            offenUnterDemHinweis = f.isVisible() && f.geschlossen == 0;
            hinweis.accept();
        });
        hinweis.exec();
        fertig = true;
    });
    QTRY_VERIFY(fertig);
    QVERIFY(offenUnterDemHinweis);
    QTRY_VERIFY(!f.isVisible());
    QCOMPARE(f.geschlossen, 1);
}

void tst_Langarbeit::modalesFensterDerArbeitBekommtEingabe()
{
    // A timer that fires while the work repaints opens a question; the
    // user's click on it is taken (a window that took no input would wait
    // for ever; here it gives up after three seconds).
    FENSTERSYSTEM_NOETIG();
    Testfenster f;
    QVERIFY(f.bereit());
    int antwort = -1;
    QTimer::singleShot(0, &f, [&] {
        QDialog frage(&f);
        auto *ja = new QPushButton("Ja", &frage);
        ja->resize(80, 30);
        connect(ja, &QPushButton::clicked, &frage, &QDialog::accept);
        QTimer::singleShot(3000, &frage, &QDialog::reject);
        QTimer::singleShot(50, &frage, [ja] { FensterKlick(ja); });
        antwort = frage.exec();
    });
    {
        Langarbeit arbeit(0);
        arbeit.NeuZeichnen();
        QCOMPARE(antwort, int(QDialog::Accepted));
        // Back in the work, the window's input is dropped again.
        FensterKlick(f.knopf);
    }
    QTest::qWait(50);
    QCOMPARE(f.klicks, 0);
}

void tst_Langarbeit::sanduhr()
{
    // The hourglass shows while any work runs, and only the work ends it:
    // switching it off meanwhile (SanduhrAus) leaves it. A modal window has
    // the normal cursor; work started from it shows the hourglass again.
    const auto sanduhrZeigt = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    };
    QVERIFY(!QGuiApplication::overrideCursor());
    bool sanduhrImFenster = true;
    bool sanduhrDerArbeitImFenster = false;
    {
        Langarbeit aussen;
        QVERIFY(sanduhrZeigt());
        {
            Langarbeit innen;
            QVERIFY(sanduhrZeigt());
        }
        QVERIFY(sanduhrZeigt());
        Sanduhr::Schalten(false);
        QVERIFY(sanduhrZeigt());

        QDialog frage;
        const Modal::Handler vorher = Modal::setHandler([&](QDialog *) {
            sanduhrImFenster = QGuiApplication::overrideCursor() != nullptr;
            Langarbeit darin;
            sanduhrDerArbeitImFenster = sanduhrZeigt();
            return 0;
        });
        Modal::exec(&frage);
        Modal::setHandler(vorher);
        QVERIFY(sanduhrZeigt());
    }
    QVERIFY(!sanduhrImFenster);
    QVERIFY(sanduhrDerArbeitImFenster);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Switched on outright, it outlasts work that ends meanwhile and goes
    // with one switch off, however often it was switched on.
    Sanduhr::Schalten(true);
    Sanduhr::Schalten(true);
    {
        Langarbeit arbeit;
        QVERIFY(sanduhrZeigt());
    }
    QVERIFY(sanduhrZeigt());
    Sanduhr::Schalten(false);
    QVERIFY(!QGuiApplication::overrideCursor());
}

KRUMEX_TEST_MAIN(tst_Langarbeit)
#include "tst_Langarbeit.moc"
