#include "controls/HTBitBtn.h"

#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"

#include <QFocusEvent>

void THTBitBtn::focusInEvent(QFocusEvent *event)
{
    TBitBtn::focusInEvent(event);
    if (m_drin)
        return; // back from a popup or another window
    m_drin = true;
    EingabeGeaendert = false;
    HinweisZeigen(toolTip());
}

void THTBitBtn::focusOutEvent(QFocusEvent *event)
{
    TBitBtn::focusOutEvent(event);
    if (!m_drin || NurFensterwechsel(event))
        return;
    m_drin = false;
    HinweisZeigen(QString());
}

void THTBitBtn::Click()
{
    TBitBtn::Click();
    // The owner is a window: the button sits in one.
    if (FZielActivecontrol && window() != this)
        FZielActivecontrol->setFocus(Qt::OtherFocusReason);
}
