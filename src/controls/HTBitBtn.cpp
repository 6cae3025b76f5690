#include "controls/HTBitBtn.h"

#include "controls/Taschen_rechner.h"
#include "platform/Steuerelement.h"

#include <QFocusEvent>

void THTBitBtn::focusInEvent(QFocusEvent *event)
{
    TBitBtn::focusInEvent(event);
    if (!Betritt(m_drin))
        return;
    EingabeGeaendert = false;
    HinweisZeigen(toolTip());
}

void THTBitBtn::focusOutEvent(QFocusEvent *event)
{
    TBitBtn::focusOutEvent(event);
    if (Verlaesst(m_drin, event))
        HinweisZeigen(QString());
}

void THTBitBtn::Click()
{
    TBitBtn::Click();
    // The owner is a window: the button sits in one.
    if (FZielActivecontrol && window() != this)
        FZielActivecontrol->setFocus(Qt::OtherFocusReason);
}
