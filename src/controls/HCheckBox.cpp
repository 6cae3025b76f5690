#include "controls/HCheckBox.h"

#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Steuerelement.h"

#include <QFocusEvent>

THCheckBox::THCheckBox(QWidget *parent) : QCheckBox(parent)
{
}

THCheckBox::THCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
}

void THCheckBox::focusInEvent(QFocusEvent *event)
{
    QCheckBox::focusInEvent(event);
    if (m_drin)
        return; // back from a popup or another window
    m_drin = true;
    EingabeGeaendert = false;
    HinweisZeigen(toolTip());
}

void THCheckBox::focusOutEvent(QFocusEvent *event)
{
    QCheckBox::focusOutEvent(event);
    if (!m_drin || NurFensterwechsel(event))
        return;
    m_drin = false;
    HinweisZeigen(QString());
}

void THCheckBox::SetRO(bool wert)
{
    FRO = wert;
    if (EigenesEnabled(this) != wert)
        return;
    setEnabled(!wert);
    if (wert) {
        TabMerk = TabStop(this);
        TabStopSetzen(this, false);
    } else {
        TabStopSetzen(this, TabMerk);
    }
}
