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

// A disabled container (a panel, a plain group box, a page) blocks input to
// the controls inside it but does not grey them: they keep their own colours,
// as the original platform draws them. A control disabled itself is drawn
// disabled, and so are the controls of a container that passes its state on
// to them (a radio group's items).
//
// SperrFarbenAnpassen gives the control the colours that go with its state;
// the application object calls it for every control whose enabled state
// changes and before a disabled control paints.
void SperrFarbenAnpassen(QWidget *steuerelement);
// Marks a container whose disabled state its controls show (radio group).
void SperreWeitergeben(QWidget *behaelter);

// Places a window in the middle of its screen's available area (the primary
// screen before it is shown), its top-left corner kept on that area.
void BildschirmMitte(QWidget *fenster);
