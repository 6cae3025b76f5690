#include "app/MainUnitZIRE.h"
#include "platform/Application.h"
#include "sheet/DruckenUnit.h"

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    // Module start-up that precedes every window: the sheet's print settings
    // with the printer metrics (the input hooks are set statically).
    DruckenUnitStarten();
    TDOZA_MainForm hauptfenster;
    ZIRE_MainForm = &hauptfenster;
    hauptfenster.show();
    return app.exec();
}
