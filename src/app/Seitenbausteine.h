#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QFont;
class QLabel;
class QWidget;
class TFloatEdit;
class THRadioGroup;
class THTBitBtn;
class TIntEdit;

// Building blocks of the factor pages, placed in pixels on their page.

// The font of the program's windows: Tahoma, 8 point (11 pixels; the windows
// are not scaled with the screen's resolution).
QFont FensterSchrift();

QLabel *SeitenBeschriftung(const QString &text, QWidget *eltern, int links, int oben, int breite = 130);

// A compute or set button (160 x 28).
THTBitBtn *SeitenKnopf(QWidget *eltern, const char *name, const QString &text, int links, int oben);

// A radio group with its items, the given item selected.
THRadioGroup *SeitenGruppe(QWidget *eltern, const char *name, const QString &titel, const QStringList &items,
                           const QRect &lage, int item = 0);

// The field of a "setzen" sub-page: its label and a decimal field (two decimals, "0,00",
// no tab stop) at the top left of the page.
TFloatEdit *SetzenFeld(QWidget *seite, const char *name, const QString &beschriftung);

// A whole-number field ("0") with its label in front and, when given, its unit behind;
// the label is handed out through labelAusgabe.
TIntEdit *SeitenZahlFeld(QWidget *eltern, const char *name, const QString &beschriftung, const QString &einheit,
                         int oben, int labelBreite = 150, QLabel **labelAusgabe = nullptr);

// A whole-number field with its initial text, without a label.
TIntEdit *SeitenIntEdit(QWidget *eltern, const char *name, int links, int oben, int breite = 60,
                        const QString &text = QStringLiteral("0"));
// A decimal field with two decimals and the text "0,00", without a label.
TFloatEdit *SeitenFloatEdit(QWidget *eltern, const char *name, int links, int oben);

// Tab order of the controls as listed.
void TabFolge(std::initializer_list<QWidget *> felder);
