#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Format.h"

#include <exception>

KrumexApplication::KrumexApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    FormatAusLocale();
}

void AusnahmeZeigen()
{
    try {
        throw;
    } catch (const Fehler &fehler) {
        FehlerboxZeigen(fehler.text());
    } catch (const std::exception &fehler) {
        FehlerboxZeigen(QString::fromLocal8Bit(fehler.what()));
    } catch (...) {
        FehlerboxZeigen(QStringLiteral("Unbekannter Fehler"));
    }
}

bool KrumexApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AusnahmeZeigen();
        return true;
    }
}
