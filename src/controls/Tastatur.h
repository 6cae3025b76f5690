#pragma once

#include <QChar>

class QFocusEvent;
class QKeyEvent;
class QWidget;

// Keyboard and focus rules shared by the input controls and the calculator.
//
// Qt delivers a typed character and its key code in one QKeyEvent; the
// controls handle them in two steps, first the key code, then the typed
// character. TastenZeichen gives the typed character of a key event, or a
// null QChar when the key types none (arrows, Delete, F1 ...).

// Backspace #8, Tab #9, Enter #13, Esc #27, Ctrl+letter #1..#26, else the
// single character of the event's text.
QChar TastenZeichen(const QKeyEvent *event);

// Moves the focus to the next (vorwaerts) or previous control in tab order
// of the top-level window that holds the control.
void FokusWeiter(QWidget *control, bool vorwaerts);

// A focus change that only activates or deactivates the window (another
// window, a message box, a popup menu) is no entering or leaving of the
// control: the class library's enter and exit steps run only when the
// window's active control changes.
bool NurFensterwechsel(const QFocusEvent *event);
