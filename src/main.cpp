#include "app/MainUnitZIRE.h"
#include "platform/Application.h"

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    TDOZA_MainForm hauptfenster;
    ZIRE_MainForm = &hauptfenster;
    hauptfenster.show();
    return app.exec();
}
