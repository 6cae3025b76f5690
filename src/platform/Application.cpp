#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Format.h"

#include <clocale>
#include <exception>

KrumexApplication::KrumexApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // QApplication takes the C locale from the environment; number texts of
    // the C library (strtold, printf) must keep '.', whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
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
