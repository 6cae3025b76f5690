#include "platform/Steuerelement.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QWidget>

namespace {

// focusNextPrevChild is protected in QWidget; a member pointer taken in a
// derived class reaches it for any widget, with its virtual overrides.
struct Navigation : QWidget
{
    static bool weiter(QWidget *fenster, bool vorwaerts)
    {
        return (fenster->*&Navigation::focusNextPrevChild)(vorwaerts);
    }
};

} // namespace

void FokusWeiter(QWidget *steuerelement, bool vorwaerts)
{
    if (!steuerelement)
        return;
    Navigation::weiter(steuerelement->window(), vorwaerts);
}

bool IstFokusWechsel(const QFocusEvent *event)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    // While a focus-out is delivered the new focus widget is already set; a
    // popup's list takes the focus from its combo box with an ordinary reason.
    const QWidget *neu = QApplication::focusWidget();
    return !(neu && neu->window()->windowType() == Qt::Popup);
}

bool Betritt(bool &isIn)
{
    if (isIn)
        return false; // back from a popup or another window
    isIn = true;
    return true;
}

bool Verlaesst(bool &isIn, const QFocusEvent *event)
{
    if (!isIn || !IstFokusWechsel(event))
        return false;
    isIn = false;
    return true;
}

QColor clWindow()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor Farbe(const QWidget *steuerelement)
{
    return steuerelement->palette().color(QPalette::Active, QPalette::Base);
}

void FarbeSetzen(QWidget *steuerelement, const QColor &farbe)
{
    QPalette palette = steuerelement->palette();
    palette.setColor(QPalette::Base, farbe);
    // A drop-down list without an edit paints its face with the button colour.
    palette.setColor(QPalette::Button, farbe);
    steuerelement->setPalette(palette);
}

bool EigenesEnabled(const QWidget *steuerelement)
{
    return !steuerelement->testAttribute(Qt::WA_ForceDisabled);
}

bool TabStop(const QWidget *steuerelement)
{
    return (steuerelement->focusPolicy() & Qt::TabFocus) != 0;
}

void TabStopSetzen(QWidget *steuerelement, bool tabStop)
{
    int politik = steuerelement->focusPolicy();
    if (tabStop)
        politik |= Qt::TabFocus;
    else
        politik &= ~Qt::TabFocus;
    steuerelement->setFocusPolicy(static_cast<Qt::FocusPolicy>(politik));
}
