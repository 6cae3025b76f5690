#pragma once

#include <QChar>
#include <QString>

#include <functional>

class TCanvas;

// Where a line of text ends: how many characters of a text fit a width,
// keeping numbers (with their sign) and an ellipsis whole and, when asked,
// splitting a German word at its last allowed syllable boundary. Widths are
// measured in pixels by the caller's font; the module keeps no state.

// Width in pixels of a text in the font being used.
using TTextBreite = std::function<int(const QString &text)>;

// Number of characters of the text that go on a line of that width (the
// whole length when the text fits). When the result points between two
// letters, the caller ends the line one character earlier with a hyphen.
// 0 only when not even the first character fits.
int TrennPosition(const TTextBreite &breite, int breitePixel, const QString &text, bool silbentrennung);
int TrennPosition(const TCanvas &canvas, int breitePixel, const QString &text, bool silbentrennung);

// Takes the next line off the front of rest: the characters TrennPosition
// gives, or one fewer and a hyphen when the break falls between two letters;
// the line and the rest are trimmed of blanks. Every call takes at least one
// character, also when not even the first one fits the width.
QString ZeileAbtrennen(const TTextBreite &breite, int breitePixel, QString &rest, bool silbentrennung);

// Blanks and control characters off both ends.
QString Trimmen(const QString &text);

// Number of leading characters whose text is not wider than the width.
int PassendeZeichen(const TTextBreite &breite, int breitePixel, const QString &text);

// Letters of a word that must stay on the line before a hyphen, by its
// prefix (2 unless a listed prefix gives more).
int MindestTrennstelle(const QString &wort);

// Character classes of the hyphenation (German letters, digits, punctuation).
bool IstBuchstabe(QChar c);
bool IstWortBuchstabe(QChar c);
bool IstBuchstabeOderSatzzeichen(QChar c);
bool IstVokal(QChar c);
bool IstZiffer(QChar c);
bool IstZifferOderTrenner(QChar c);
bool IstZifferOderSatzzeichen(QChar c);
