/*
 * Binds a callback to a widget by creating a filter object that the widget owns and that is
 * installed on it, so the filter is deleted with the widget. Each bind call makes a new filter
 * that holds only one of the two callbacks; the other stays empty and its branch is skipped.
 */
#include "app/Ereignisfilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

TEreignisFilter::TEreignisFilter(QWidget *ziel) : QObject(ziel)
{
    ziel->installEventFilter(this);
}

void TEreignisFilter::KlickBinden(QWidget *ziel, std::function<void()> klick)
{
    auto *filter = new TEreignisFilter(ziel);
    filter->m_klick = std::move(klick);
}

void TEreignisFilter::TasteBinden(QWidget *ziel, std::function<void(QChar &)> taste)
{
    auto *filter = new TEreignisFilter(ziel);
    filter->m_taste = std::move(taste);
}

bool TEreignisFilter::eventFilter(QObject *objekt, QEvent *event)
{
    if (m_klick && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_klick();
        // Returning false lets the widget still receive the press, so its own click handling runs
        // after the callback.
        return false;
    }
    if (m_taste && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && text.at(0).isPrint()) {
            QChar zeichen = text.at(0);
            m_taste(zeichen);
            // Returning true consumes the key; non-printable keys and multi-character texts fall
            // through to the base filter.
            return true;
        }
    }
    return QObject::eventFilter(objekt, event);
}
