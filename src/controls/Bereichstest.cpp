/*
 * Checks a numeric field's value against a lower and an upper limit and reacts as the field's
 * MinMaxTest requires. BereichsFeldFuer fills in the limits, texts, message window and focus
 * return. The caller must supply wertLesen, wertSetzen and grenzText before BereichTesten calls
 * them. GanzzahlBereichTesten does this for whole numbers. Reagieren carries out one reaction: it
 * may pass the value, set it to the limit, or show a message that corrects the value, refuses it
 * or asks the user.
 */
#include "controls/Bereichstest.h"

#include "controls/Taschen_rechner.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QWidget>

QString BereichsVorlage(bool unterMinimum, GrenzReaktion reaktion)
{
    // Frag asks whether the value really should lie beyond the limit; MKor and Grenz state the
    // limit the value must meet.
    if (reaktion == GrenzReaktion::Frag)
        return unterMinimum ? QStringLiteral("Soll der eingegebene Wert wirklich kleiner als %s sein")
                            : QStringLiteral("Soll der eingegebene Wert wirklich größer als %s sein");
    return unterMinimum ? QStringLiteral("Der eingegebene Wert muß größer oder gleich %s sein")
                        : QStringLiteral("Der eingegebene Wert muß kleiner oder gleich %s sein");
}

BereichsFeld BereichsFeldFuer(QWidget *control, MinMaxTest test, long double minWert, long double maxWert,
                              const QString &zuKleinText, const QString &zuGrossText)
{
    BereichsFeld feld;
    feld.test = test;
    feld.minWert = minWert;
    feld.maxWert = maxWert;
    feld.zuKleinText = zuKleinText;
    feld.zuGrossText = zuGrossText;
    // The control pointer is captured, so the control must outlive the BereichsFeld.
    feld.fokusZurueck = [control] { control->setFocus(Qt::OtherFocusReason); };
    feld.fenster = control->window();
    return feld;
}

namespace {

// Applies one reaction; false for Grenz and Frag.
bool Reagieren(const BereichsFeld &feld, bool unterMinimum, GrenzReaktion reaktion)
{
    const long double grenze = unterMinimum ? feld.minWert : feld.maxWert;
    // Free accepts the value without a message; Korr sets it to the limit without a message.
    if (reaktion == GrenzReaktion::Free)
        return true;
    if (reaktion == GrenzReaktion::Korr) {
        feld.wertSetzen(grenze);
        return true;
    }
    const QString vorlage =
        MeldungAuswaehlen(BereichsVorlage(unterMinimum, reaktion), unterMinimum ? feld.zuKleinText : feld.zuGrossText);
    const QString meldung = MeldungFormatieren(vorlage, feld.grenzText(grenze));
    switch (reaktion) {
    case GrenzReaktion::MKor:
        MessageDlg(meldung, MeldungsArt::Warnung, MeldungsKnoepfe::Ok, feld.fenster);
        feld.wertSetzen(grenze);
        return true;
    case GrenzReaktion::Grenz:
        MessageDlg(meldung, MeldungsArt::Warnung, MeldungsKnoepfe::Ok, feld.fenster);
        feld.fokusZurueck();
        return false;
    default: // Frag
        // Focus goes back to the control only when the answer is not Yes.
        if (MessageDlg(meldung, MeldungsArt::Warnung, MeldungsKnoepfe::JaNein, feld.fenster) != mrYes)
            feld.fokusZurueck();
        return false;
    }
}

} // namespace

bool BereichTesten(const BereichsFeld &feld)
{
    bool ergebnis = true;
    // Reagieren is evaluated before ergebnis, so both checks always run. The value is read again
    // for the upper check, so a correction to the minimum is what gets compared. Example: value 5,
    // limits 10 to 100, Korr: the value becomes 10, which is not above 100, and the result is
    // true.
    if (feld.wertLesen() < feld.minWert)
        ergebnis = Reagieren(feld, true, ReaktionUnterMin(feld.test)) && ergebnis;
    if (feld.wertLesen() > feld.maxWert)
        ergebnis = Reagieren(feld, false, ReaktionUeberMax(feld.test)) && ergebnis;
    return ergebnis;
}

bool GanzzahlBereichTesten(QWidget *feld, MinMaxTest test, int minWert, int maxWert, const QString &zuKleinText,
                           const QString &zuGrossText, const std::function<int()> &lesen,
                           const std::function<void(int)> &setzen)
{
    BereichsFeld bereich = BereichsFeldFuer(feld, test, minWert, maxWert, zuKleinText, zuGrossText);
    // The lambdas capture lesen and setzen by reference; this holds because bereich lives only for
    // this call.
    bereich.wertLesen = [&lesen] { return static_cast<long double>(lesen()); };
    // The limit goes back to int by truncation; whole-number limits stay exact.
    bereich.wertSetzen = [&setzen](long double grenze) { setzen(static_cast<int>(grenze)); };
    // The limit prints as a whole number, for example "10".
    bereich.grenzText = [](long double grenze) { return IntToStr(static_cast<long long>(grenze)); };
    return BereichTesten(bereich);
}
