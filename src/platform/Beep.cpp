#include "platform/Beep.h"

#include <QApplication>

namespace {
int g_anzahl = 0;
}

void Signalton()
{
    ++g_anzahl;
    QApplication::beep();
}

// Tests count the beeps of refused keys.
int SignaltonAnzahl()
{
    return g_anzahl;
}
