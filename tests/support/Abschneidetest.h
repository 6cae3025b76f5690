#pragma once

#include <QStringList>

class QWidget;

// Finds the texts that do not fit their widgets in a window as it is shown:
// labels, push buttons, radio buttons, check boxes, group titles, line edits
// (their whole text, from its start, blanks at its end left out) and the
// headings and cells of table views (a view that draws its cells itself, the
// sheet, only its headings). Each text is measured with its widget's font against the room the
// style gives it. Only widgets visible in the window are looked at.
// Fields with a frame (line edits, spin and combo boxes, table views) are
// checked to show whole: no part outside their parents, none under a sibling
// drawn after them.
// Returns one line per clipped text or frame: where, what, and the pixels
// needed and had.
QStringList AbgeschnitteneTexte(const QWidget *wurzel);
