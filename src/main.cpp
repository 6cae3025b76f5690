#include "app/MainUnitZIRE.h"
#include "platform/Application.h"

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    // The sheet's print settings with the printer metrics start with the first
    // sheet, which reads them first (the input hooks are set statically).
    TDOZA_MainForm hauptfenster;
    ZIRE_MainForm = &hauptfenster;
    hauptfenster.show();
    return app.exec();
}
