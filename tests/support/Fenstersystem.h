#pragma once

#include <QString>
#include <QtTest>

class QWidget;

// Input as the window system delivers it: queued behind whatever waits, marked
// spontaneous, and handled only when the event loop next runs. (A QTest click
// on a widget is delivered at once, so long work never sees it.) Sending it
// needs Qt's private GUI headers; without them the tests that use it skip.
bool FenstersystemDa();

// Queues a left click (press and release) on the centre of `ziel`.
void FensterKlick(QWidget *ziel);
// Queues a key press and release for the window of `fenster`; its focus widget gets them.
void FensterTaste(QWidget *fenster, Qt::Key taste, const QString &text = QString(),
                  Qt::KeyboardModifiers umschalter = Qt::NoModifier);
// Queues the window manager's request to close the window of `fenster`.
void FensterSchliessen(QWidget *fenster);
// How many events of the window system wait to be handled.
int FensterWartend();

#define FENSTERSYSTEM_NOETIG()                                                                             \
    do {                                                                                                   \
        if (!FenstersystemDa())                                                                            \
            QSKIP("Qt's private GUI headers (qt6-base-private-dev) are missing: this test sends input "   \
                  "through the window system");                                                            \
    } while (false)
