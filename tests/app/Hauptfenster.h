#pragma once

#include "app/MainUnitZIRE.h"
#include "support/ModalSkript.h"

#include <QtTest>

// The main window as the program opens it, for the tests that drive its
// pages: the splash window is answered with "OK", the window is shown and
// active. Call from init() and cleanup(); a failed check ends the test function.
inline void HauptfensterOeffnen(TDOZA_MainForm *&fenster, ModalSkript *&skript)
{
    skript = new ModalSkript;
    skript->klicke("OK"); // the splash window
    fenster = new TDOZA_MainForm;
    ZIRE_MainForm = fenster;
    fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenster));
    fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    QCOMPARE(skript->offen(), 0);
}

// No window may have opened that the test did not answer.
inline void HauptfensterSchliessen(TDOZA_MainForm *&fenster, ModalSkript *&skript)
{
    const int unerwartet = skript->unerwartet();
    delete fenster;
    fenster = nullptr;
    delete skript;
    skript = nullptr;
    QCOMPARE(unerwartet, 0);
}
