#include "platform/Steuerelement.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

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
