/*
 * Widens a two-digit year on leaving: 45 gives 1945.
 */
#include "controls/JahrEdit.h"

void TJahrEdit::DoExit()
{
    TIntEdit::DoExit();
    const int jahr = AsInteger();
    if (jahr < 100)
        setAsInteger(jahr > 30 ? jahr + 1900 : jahr + 2000);
}
