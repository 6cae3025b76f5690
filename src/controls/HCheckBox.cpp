/*
 * Switches a check box between read-only (disabled, out of the tab order) and editable, restoring
 * its remembered tab stop.
 */
#include "controls/HCheckBox.h"

#include "platform/Steuerelement.h"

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
