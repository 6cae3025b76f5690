#pragma once

#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;
class TFloatEdit;
class THTBitBtn;
class TIntEdit;

// Small builders for the controls of the factor pages, placed by pixel
// geometry on their page. Each gives the control its objectName.

QLabel *SeitenLabel(QWidget *seite, const QString &text, int links, int oben, int breite = 120);
// Button with a caption; its click handlers connect to OnClick.
THTBitBtn *SeitenKnopf(QWidget *seite, const QString &name, const QString &text, int links, int oben,
                       int breite = 160);
// Whole-number field with its initial text.
TIntEdit *SeitenIntEdit(QWidget *seite, const QString &name, int links, int oben, int breite = 60,
                        const QString &text = QStringLiteral("0"));
// Decimal field with two decimals and its initial text.
TFloatEdit *SeitenFloatEdit(QWidget *seite, const QString &name, int links, int oben, int breite = 80,
                            const QString &text = QStringLiteral("0,00"));

// Tab order of the controls as listed.
void TabFolge(std::initializer_list<QWidget *> felder);

// The "setzen" sub-page of a factor: the value under the factor's label
// (no tab stop), the button "<faktor> setzen" that copies it into the
// summary strip, and the page's "Weiter" button below them.
struct SetzenSeite
{
    TFloatEdit *wert = nullptr;
    THTBitBtn *knopf = nullptr;
};
SetzenSeite SetzenSeiteAufbauen(QWidget *seite, const QString &faktor, const QString &wertName,
                                const QString &knopfName, QWidget *weiter);

// The main window's field of that name, where it exists (the P and result
// pages hold fields that other pages fill).
TIntEdit *FensterIntEdit(const QWidget *fenster, const char *name);
