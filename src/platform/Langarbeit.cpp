#include "platform/Langarbeit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What the user does to the program's windows. Qt marks what the window
// system delivers as spontaneous; shortcuts and input-method text it sends
// on from keys without the mark, so those go whatever their mark.
bool istEingabe(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::FileOpen:
    case QEvent::Close:
        return event->spontaneous();
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

bool aufEreignisThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QGuiApplication *>(app) != nullptr && QThread::currentThread() == app->thread();
}

// The hourglass's state: one level outside any modal window and one more for
// each modal window open. Only the innermost level shows.
struct SanduhrEbene
{
    int sanduhren = 0; // Sanduhren made on this level and alive
    bool eingeschaltet = false;
};
std::vector<SanduhrEbene> g_ebenen(1);
bool g_sanduhrGezeigt = false;

// The one place that sets and takes back the override cursor.
void sanduhrAnwenden()
{
    const SanduhrEbene &ebene = g_ebenen.back();
    const bool zeigen = ebene.sanduhren > 0 || ebene.eingeschaltet;
    if (zeigen == g_sanduhrGezeigt)
        return;
    g_sanduhrGezeigt = zeigen;
    if (zeigen)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

int g_tiefe = 0;         // Langarbeiten alive
int g_imNeuZeichnen = 0; // their repaints running, nested
QWindow *g_modalBeimNeuZeichnen = nullptr;
QList<QPointer<QWindow>> g_schliessen; // close requests held

// Eats input while a Langarbeit repaints. A modal window opened meanwhile
// (by a timer's handler, say) takes its input as usual.
class Eingabeschlucker : public QObject
{
public:
    bool eventFilter(QObject *empfaenger, QEvent *event) override
    {
        if (g_imNeuZeichnen == 0 || QGuiApplication::modalWindow() != g_modalBeimNeuZeichnen ||
            !istEingabe(event))
            return false;
        if (event->type() == QEvent::Close) {
            // Held for later; the window stays open.
            QWindow *fenster = qobject_cast<QWindow *>(empfaenger);
            if (auto *widget = qobject_cast<QWidget *>(empfaenger))
                fenster = widget->window()->windowHandle();
            if (fenster != nullptr && !g_schliessen.contains(fenster))
                g_schliessen << fenster;
            event->ignore();
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Taken, so that no shortcut is looked for.
            event->accept();
        }
        return true;
    }
};

Eingabeschlucker &schlucker()
{
    static Eingabeschlucker filter;
    return filter;
}

// Carries out a held close request once control is back in the event loop
// the work was started from: that is when Qt delivers a deferred deletion
// (a modal window opened meanwhile runs a loop of its own, which does not).
class SpaeterSchliessen : public QObject
{
public:
    explicit SpaeterSchliessen(QWindow *fenster) : m_fenster(fenster) {}

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete && m_fenster && m_fenster->isVisible())
            m_fenster->close(); // as the window manager asked: through the platform window
        return QObject::event(event);
    }

private:
    QPointer<QWindow> m_fenster;
};

} // namespace

Sanduhr::Sanduhr() : m_ebene(aufEreignisThread() ? int(g_ebenen.size()) - 1 : -1)
{
    if (m_ebene < 0)
        return;
    ++g_ebenen[size_t(m_ebene)].sanduhren;
    sanduhrAnwenden();
}

Sanduhr::~Sanduhr()
{
    // A level is gone when its modal window closed before this Sanduhr ended.
    if (m_ebene < 0 || m_ebene >= int(g_ebenen.size()))
        return;
    int &sanduhren = g_ebenen[size_t(m_ebene)].sanduhren;
    sanduhren = std::max(0, sanduhren - 1);
    sanduhrAnwenden();
}

void Sanduhr::Schalten(bool an)
{
    if (!aufEreignisThread())
        return;
    g_ebenen.back().eingeschaltet = an;
    sanduhrAnwenden();
}

Sanduhr::Pause::Pause() : m_aktiv(aufEreignisThread())
{
    if (!m_aktiv)
        return;
    g_ebenen.emplace_back();
    sanduhrAnwenden();
}

Sanduhr::Pause::~Pause()
{
    if (!m_aktiv || g_ebenen.size() < 2)
        return;
    g_ebenen.pop_back();
    sanduhrAnwenden();
}

Langarbeit::Langarbeit(int abstandMs) : m_aktiv(aufEreignisThread()), m_abstandMs(abstandMs)
{
    m_uhr.start();
    if (!m_aktiv)
        return;
    if (g_tiefe++ == 0)
        QCoreApplication::instance()->installEventFilter(&schlucker());
}

Langarbeit::~Langarbeit()
{
    if (!m_aktiv)
        return;
    // What arrived since the last repaint is dropped too.
    Ereignisse();
    if (--g_tiefe > 0)
        return;
    QCoreApplication::instance()->removeEventFilter(&schlucker());
    const QList<QPointer<QWindow>> schliessen = std::exchange(g_schliessen, {});
    for (const QPointer<QWindow> &fenster : schliessen)
        if (fenster)
            (new SpaeterSchliessen(fenster))->deleteLater();
}

void Langarbeit::NeuZeichnen()
{
    if (!m_aktiv || m_uhr.elapsed() < m_abstandMs)
        return;
    Ereignisse();
    m_uhr.restart();
}

std::function<void()> Langarbeit::Zwischendurch()
{
    return [this] { NeuZeichnen(); };
}

void Langarbeit::Ereignisse()
{
    // A modal window that closed during the work leaves the one before it.
    QWindow *modal = QGuiApplication::modalWindow();
    QWindow *vorher = std::exchange(g_modalBeimNeuZeichnen, modal);
    ++g_imNeuZeichnen;
    const auto zurueck = qScopeGuard([vorher] {
        --g_imNeuZeichnen;
        g_modalBeimNeuZeichnen = vorher;
    });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
