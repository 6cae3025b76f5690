#pragma once

#include <QChar>
#include <Qt>

#include <functional>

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

// While a control runs its exit steps, a window change (a range message box
// opening and closing) enters no other control; the control that the exit
// steps give the focus back is entered by that focus change.
class AustrittSperre
{
public:
    AustrittSperre();
    ~AustrittSperre();
    AustrittSperre(const AustrittSperre &) = delete;
    AustrittSperre &operator=(const AustrittSperre &) = delete;
};
bool AustrittLaeuft();

// Whether a focus-in event enters the control: always when the focus moved
// inside the window; on a window change only when the control was not
// entered before and no exit steps are running.
bool TrittEin(const QFocusEvent *event, bool schonEingetreten);

// The event steps of an edit control, shared by the base text field and the
// spin edit. A focus-in that enters the control runs doEnter; a focus-out
// that leaves it runs doExit (under an AustrittSperre); both as handlers, so
// an escaping error ends in the error box.
void EintrittVerarbeiten(const QFocusEvent *event, bool isIn, const std::function<void()> &doEnter);
void AustrittVerarbeiten(const QFocusEvent *event, bool isIn, const std::function<void()> &doExit);
// A key event in two steps: keyDown with the key code (0 consumes the key),
// then, for a key that types a character, keyPress with it (a null character
// consumes it, another one replaces it). What passes goes to basis.
void TasteVerarbeiten(QKeyEvent *event, const std::function<void(int &, Qt::KeyboardModifiers)> &keyDown,
                      const std::function<void(QChar &)> &keyPress, const std::function<void(QKeyEvent *)> &basis);
