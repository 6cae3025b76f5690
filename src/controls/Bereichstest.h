#pragma once

#include "controls/EigeneKonstanten.h"

#include <QString>

#include <functional>

class QWidget;

// The range test shared by the number fields (integer, decimal, spin edit).
// A field describes itself in a BereichsFeld and calls BereichTesten when it
// is left. The test reads the value, compares it with the minimum, applies
// the minimum's reaction, reads the value again (a correction may have
// changed it), compares it with the maximum and applies the maximum's
// reaction:
//   Free  nothing
//   Korr  value := limit, silently
//   MKor  warning box with "OK", then value := limit
//   Grenz warning box with "OK"; the value stays, the focus goes back; fails
//   Frag  warning box with "&Ja"/"&Nein"; the value stays; unless the answer
//         is Yes the focus goes back; fails whatever the answer
// The message is the field's own text when it is not blank, else the
// standard template (MeldungAuswaehlen), with the limit's text in place of
// its "%s" (MeldungFormatieren). A template that does not fit raises the
// FormatFehler of MeldungFormatieren, which ends the test.
struct BereichsFeld
{
    MinMaxTest test = Max_Free_Min_Free;
    long double minWert = 0;
    long double maxWert = 0;
    QString zuKleinText; // the field's IsZuKleinString
    QString zuGrossText; // the field's IsZuGrossString

    std::function<long double()> wertLesen;                // AsInteger or AsFloat, read each time
    std::function<void(long double grenze)> wertSetzen;    // Korr and MKor
    std::function<QString(long double grenze)> grenzText;  // the limit as the message shows it
    std::function<void()> fokusZurueck;                    // Grenz, and Frag not answered Yes
    QWidget *fenster = nullptr;                            // parent of the message boxes
};

// A BereichsFeld for a control: the focus goes back to it, the boxes belong
// to its window; the caller adds wertLesen, wertSetzen and grenzText.
BereichsFeld BereichsFeldFuer(QWidget *control, MinMaxTest test, long double minWert, long double maxWert,
                              const QString &zuKleinText, const QString &zuGrossText);

// Returns true unless a Grenz or Frag reaction took place.
bool BereichTesten(const BereichsFeld &feld);

// The test of a whole-number field (integer field, spin edit): the value is
// read with lesen and corrected with setzen, the limits are shown as decimal
// digits, the focus goes back to the field and the boxes open over its window.
bool GanzzahlBereichTesten(QWidget *feld, MinMaxTest test, int minWert, int maxWert, const QString &zuKleinText,
                           const QString &zuGrossText, const std::function<int()> &lesen,
                           const std::function<void(int)> &setzen);

// The standard template: below the minimum or above the maximum, for the
// warning (MKor, Grenz) or the question (Frag).
QString BereichsVorlage(bool unterMinimum, GrenzReaktion reaktion);
