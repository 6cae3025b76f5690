// The program's own start (src/main.cpp) with the probe; in the main-window
// mode the splash window is answered with "OK" as soon as it shows.
#include "StartSonde.h"

#include "platform/Modal.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

void SplashBeantworten()
{
    if (SondeWartetAufHauptfenster())
        Modal::setHandler([](QDialog *) { return int(mrOk); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(SplashBeantworten)
