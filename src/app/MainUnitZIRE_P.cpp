#include "app/MainUnitZIRE.h"

void TDOZA_MainForm::PSeiteAufbauen()
{
}

void TDOZA_MainForm::ErgebnisSeiteAufbauen()
{
}
