#pragma once

#include <QColor>

class QWidget;

// What the class library's controls have and Qt widgets spell differently:
// the control's own colour, enabled state and tab stop.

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
