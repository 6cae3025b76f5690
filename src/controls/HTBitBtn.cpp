#include "controls/HTBitBtn.h"

void THTBitBtn::Click()
{
    TBitBtn::Click();
    // The owner is a window: the button sits in one.
    if (FZielActivecontrol && window() != this)
        FZielActivecontrol->setFocus(Qt::OtherFocusReason);
}
