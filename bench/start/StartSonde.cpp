/*
 * Installs an application-wide event filter at start-up that waits for the first exposed window
 * and, in main-window mode, skips dialogs and windows without a top-level widget. A qualifying
 * window queues a zero-delay timer that prints CLOCK_MONOTONIC nanoseconds, flushes and ends the
 * process; m_gemeldet keeps it to one report.
 */
#include "StartSonde.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class SichtbarMelder : public QObject
{
public:
    bool eventFilter(QObject *ziel, QEvent *ereignis) override
    {
        if (ereignis->type() != QEvent::Expose || m_gemeldet || !ziel->isWindowType())
            return false;
        auto *fenster = static_cast<QWindow *>(ziel);
        if (!fenster->isExposed())
            return false;
        if (SondeWartetAufHauptfenster()) {
            const QWidget *widget = nullptr;
            for (QWidget *oben : QApplication::topLevelWidgets())
                if (oben->windowHandle() == fenster)
                    widget = oben;
            // A dialog such as the splash, or a window no top-level widget owns, is passed over so
            // the probe keeps waiting.
            if (widget == nullptr || qobject_cast<const QDialog *>(widget) != nullptr)
                return false;
        }
        m_gemeldet = true;
        // The expose paints the window; the report follows once that is done.
        QTimer::singleShot(0, [] {
            timespec jetzt{};
            clock_gettime(CLOCK_MONOTONIC, &jetzt);
            std::printf("%lld\n", static_cast<long long>(jetzt.tv_sec) * 1000000000LL + jetzt.tv_nsec);
            std::fflush(stdout);
            // _exit skips destructors and application teardown, so none of it is timed.
            _exit(0);
        });
        // Returning false lets the expose reach the window, which paints before the queued report
        // runs.
        return false;
    }

private:
    bool m_gemeldet = false;
};

void SondeEinbauen()
{
    QCoreApplication::instance()->installEventFilter(new SichtbarMelder);
}

} // namespace

// Runs inside the application object's constructor, whichever program links this.
Q_COREAPP_STARTUP_FUNCTION(SondeEinbauen)
