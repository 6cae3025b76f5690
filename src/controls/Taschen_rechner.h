#pragma once

#include <QString>

class TCalkForm;

// Input hooks and the changed flag shared by every input control. Controls
// reach the hint display, the calculator and the texts of their range
// messages only through these hooks; the defaults are installed before any
// window exists (static initialisation of this module).

// The focused control's value differs from the value it had when it was entered.
extern bool EingabeGeaendert;

using THinweisZeigen = void (*)(const QString &hinweis);
using TRechnerWert = long double (*)();
using TMeldungFormatieren = QString (*)(const QString &vorlage, const QString &wert);
using TMeldungAuswaehlen = QString (*)(const QString &standard, const QString &eigene);

extern THinweisZeigen HinweisZeigen;          // default KeinHinweis
extern TRechnerWert RechnerWertHolen;         // default RechnerOeffnen; 0: nothing taken over
extern TRechnerWert RechnerWertKopieren;      // default RechnerKopieren
extern TMeldungFormatieren MeldungFormatieren; // default TextInMeldungEinsetzen
extern TMeldungAuswaehlen MeldungAuswaehlen;   // default EigeneOderStandardMeldung

// The calculator window while a default calculator hook shows it.
extern TCalkForm *CalkForm;

void KeinHinweis(const QString &hinweis);
long double RechnerOeffnen();
long double RechnerKopieren();
// The class library's formatting of the template with the value as its one
// text argument; a template that does not fit raises a FormatFehler.
QString TextInMeldungEinsetzen(const QString &vorlage, const QString &wert);
// The own text unchanged unless it is empty after trimming blanks and control characters.
QString EigeneOderStandardMeldung(const QString &standard, const QString &eigene);

// Restores the defaults (program start; tests).
void EingabeHooksZuruecksetzen();
