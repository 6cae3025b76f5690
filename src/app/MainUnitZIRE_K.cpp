#include "app/MainUnitZIRE.h"

void TDOZA_MainForm::KSeiteAufbauen()
{
}
