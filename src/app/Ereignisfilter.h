#pragma once

#include <QChar>
#include <QObject>

#include <functional>

class QWidget;

// Gives a widget the handlers the platform controls have and Qt's lack:
// a click on a label, and the typed character of a key in a grid.
class TEreignisFilter : public QObject
{
    Q_OBJECT

public:
    // Runs klick on every left mouse press on the widget.
    static void KlickBinden(QWidget *ziel, std::function<void()> klick);
    // Runs taste with the typed character of every key that types a
    // printable one; the grid's own type-ahead search never sees those keys.
    static void TasteBinden(QWidget *ziel, std::function<void(QChar &)> taste);

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    explicit TEreignisFilter(QWidget *ziel);

    std::function<void()> m_klick;
    std::function<void(QChar &)> m_taste;
};
