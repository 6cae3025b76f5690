#pragma once

#include <QColor>

class QFocusEvent;
class QWidget;

// What the class library's controls have and Qt widgets spell differently:
// dialog navigation in tab order, the control's own colour, enabled state and
// tab stop.

// Moves the focus to the next (vorwaerts) or previous control in tab order of
// the control's top-level window, as the dialog message for the next or
// previous control does. Controls without a tab stop are passed over.
void FokusWeiter(QWidget *steuerelement, bool vorwaerts = true);

// Whether a focus-out leaves the control for another control of a window.
// Deactivating the window (a modal box opens over it) and opening a popup (a
// combo box's list) move the focus only for a while: the control stays entered.
bool IstFokusWechsel(const QFocusEvent *event);

// Enter and leave as the controls see them, on their entered flag: a focus-in
// enters once (IsIn becomes true), a focus-out that IstFokusWechsel leaves
// (IsIn becomes false). True when the control's own enter or leave steps run.
bool Betritt(bool &isIn);
bool Verlaesst(bool &isIn, const QFocusEvent *event);

// The system window colour (clWindow); clWhite.
QColor clWindow();
inline const QColor clWhite = QColor(255, 255, 255);

// The control's background colour (its palette base, for every colour group,
// so a disabled control shows it too).
QColor Farbe(const QWidget *steuerelement);
void FarbeSetzen(QWidget *steuerelement, const QColor &farbe);

// The control's own enabled flag, whatever its parents say.
bool EigenesEnabled(const QWidget *steuerelement);

// Tab stop: whether Tab and the dialog navigation reach the control. Turning
// it off keeps the control focusable by a click.
bool TabStop(const QWidget *steuerelement);
void TabStopSetzen(QWidget *steuerelement, bool tabStop);
