#include "support/Fenstersystem.h"

#include <QWidget>
#include <QWindow>

#ifdef KRUMEX_FENSTERSYSTEM
#include <qpa/qwindowsysteminterface.h>
#endif

namespace {

QWindow *fensterVon(QWidget *w)
{
    QWindow *fenster = w->window()->windowHandle();
    if (fenster == nullptr)
        qFatal("Fenstersystem: the widget has no window of its own yet (show it first)");
    return fenster;
}

} // namespace

bool FenstersystemDa()
{
#ifdef KRUMEX_FENSTERSYSTEM
    return true;
#else
    return false;
#endif
}

#ifdef KRUMEX_FENSTERSYSTEM

using Warteschlange = QWindowSystemInterface::AsynchronousDelivery;

void FensterKlick(QWidget *ziel)
{
    QWindow *fenster = fensterVon(ziel);
    const QPoint mitte = ziel->rect().center();
    const QPointF lokal = ziel->mapTo(ziel->window(), mitte);
    const QPointF global = ziel->mapToGlobal(mitte);
    QWindowSystemInterface::handleMouseEvent<Warteschlange>(fenster, lokal, global, Qt::LeftButton, Qt::LeftButton,
                                                            QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Warteschlange>(fenster, lokal, global, Qt::NoButton, Qt::LeftButton,
                                                            QEvent::MouseButtonRelease);
}

void FensterTaste(QWidget *fenster, Qt::Key taste, const QString &text, Qt::KeyboardModifiers umschalter)
{
    QWindow *w = fensterVon(fenster);
    QWindowSystemInterface::handleKeyEvent<Warteschlange>(w, QEvent::KeyPress, taste, umschalter, text);
    QWindowSystemInterface::handleKeyEvent<Warteschlange>(w, QEvent::KeyRelease, taste, umschalter, text);
}

void FensterSchliessen(QWidget *fenster)
{
    QWindowSystemInterface::handleCloseEvent<Warteschlange>(fensterVon(fenster));
}

int FensterWartend()
{
    return QWindowSystemInterface::windowSystemEventsQueued();
}

#else

void FensterKlick(QWidget *)
{
    qFatal("Fenstersystem: Qt's private GUI headers are missing");
}

void FensterTaste(QWidget *, Qt::Key, const QString &, Qt::KeyboardModifiers)
{
    qFatal("Fenstersystem: Qt's private GUI headers are missing");
}

void FensterSchliessen(QWidget *)
{
    qFatal("Fenstersystem: Qt's private GUI headers are missing");
}

int FensterWartend()
{
    qFatal("Fenstersystem: Qt's private GUI headers are missing");
}

#endif
