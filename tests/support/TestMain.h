#pragma once

#include "platform/Application.h"
#include "platform/Format.h"

#include <QtTest>

// Like QTEST_MAIN, but with the program's application object, so that an
// exception escaping a handler ends in the error box as in the program.
// German number and date formats unless a test sets others.
#define KRUMEX_TEST_MAIN(TestObject)                                                                       \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        KrumexApplication app(argc, argv);                                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                           \
        FormatDeutsch();                                                                                   \
        TestObject tc;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                              \
    }
