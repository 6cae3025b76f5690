#include "controls/Taschen_rechner.h"

#include "platform/Format.h"

bool EingabeGeaendert = false;
THinweisZeigen HinweisZeigen = KeinHinweis;
TRechnerWert RechnerWertHolen = RechnerOeffnen;
TRechnerWert RechnerWertKopieren = RechnerKopieren;
TMeldungFormatieren MeldungFormatieren = TextInMeldungEinsetzen;
TMeldungAuswaehlen MeldungAuswaehlen = EigeneOderStandardMeldung;
TCalkForm *CalkForm = nullptr;

void KeinHinweis(const QString &)
{
}

long double RechnerOeffnen()
{
    return 0; // the calculator dialog is not there yet
}

long double RechnerKopieren()
{
    return 0;
}

QString TextInMeldungEinsetzen(const QString &vorlage, const QString &wert)
{
    return FormatText(vorlage, wert);
}

namespace {

bool nurLeer(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

} // namespace

QString EigeneOderStandardMeldung(const QString &standard, const QString &eigene)
{
    return nurLeer(eigene) ? standard : eigene;
}

void EingabeHooksZuruecksetzen()
{
    EingabeGeaendert = false;
    HinweisZeigen = KeinHinweis;
    RechnerWertHolen = RechnerOeffnen;
    RechnerWertKopieren = RechnerKopieren;
    MeldungFormatieren = TextInMeldungEinsetzen;
    MeldungAuswaehlen = EigeneOderStandardMeldung;
}
