#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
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

// The pocket calculator: a modal dialog with one memory that executes every
// operator at once, left to right, in extended precision, and keeps its
// display as text with '.' as the decimal point. The value of the display
// (Sign followed by Number) is what each command reads, so an intermediate
// result enters the next step exactly as shown, rounded to ten places.

enum TCalcState : unsigned char {
    csFirst = 0, // the next digit starts a new entry
    csValid = 1, // an entry is being typed, or a recalled value stands as the entry
    csError = 2, // "Error" is shown; only the clear command is accepted
};

// x in fixed notation with '.' and exactly ten places: first taken to 18
// significant digits, then rounded half up at the tenth place; places beyond
// the 18 digits are '0'. A value that is 0 at ten places has no sign. Empty
// for infinities and NaN.
QString RechnerFestkomma(long double x);

class TCalkForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCalkForm(QWidget *parent = nullptr);

    // The command dispatcher: every button and key goes through it.
    void RechnerTaste(unsigned char c);
    void RechnerLoeschen();

    // Layout handlers; each button only sends its command character.
    void Button3Click() { RechnerTaste('L'); }
    void Button24Click() { RechnerTaste('R'); }
    void Button1Click() { RechnerTaste('X'); }
    void Button5Click() { RechnerTaste('S'); }
    void Button25Click() { RechnerTaste('A'); }
    void Button20Click() { RechnerTaste('Z'); }
    void Button17Click() { RechnerTaste('N'); }
    void Button21Click() { RechnerTaste('W'); }
    void Button22Click() { RechnerTaste('Q'); }
    void Button23Click() { RechnerTaste('K'); }
    void Button2Click() { RechnerTaste('%'); }
    void Button_7Click() { RechnerTaste('7'); }
    void Button9Click() { RechnerTaste('8'); }
    void Button16Click() { RechnerTaste('9'); }
    void Button15Click() { RechnerTaste('-'); }
    void Button18Click() { RechnerTaste('P'); }
    void Button_4Click() { RechnerTaste('4'); }
    void Button4Click() { RechnerTaste('5'); }
    void Button11Click() { RechnerTaste('6'); }
    void Button12Click() { RechnerTaste('/'); }
    void Button19Click() { RechnerTaste('_'); }
    void Button_1Click() { RechnerTaste('1'); }
    void Button6Click() { RechnerTaste('2'); }
    void Button10Click() { RechnerTaste('3'); }
    void Button13Click() { RechnerTaste('*'); }
    void Button7Click() { RechnerTaste('C'); }
    void Button_0Click() { RechnerTaste('0'); }
    void ButtonEqualClick() { RechnerTaste('='); }
    void Button8Click() { RechnerTaste('.'); }
    void Button14Click() { RechnerTaste('+'); }
    void FormShow();
    void FormKeyPress(QChar &Key);
    void FormKeyDown(int &Key);
    void BitBtn1Click();
    void BitBtn2Click();

    QLineEdit *ZahlEdit = nullptr;
    QPushButton *Button3 = nullptr, *Button24 = nullptr, *Button1 = nullptr, *Button5 = nullptr,
                *Button25 = nullptr;
    QPushButton *Button20 = nullptr, *Button17 = nullptr, *Button21 = nullptr, *Button22 = nullptr,
                *Button23 = nullptr;
    QPushButton *Button2 = nullptr, *Button_7 = nullptr, *Button9 = nullptr, *Button16 = nullptr,
                *Button15 = nullptr;
    QPushButton *Button18 = nullptr, *Button_4 = nullptr, *Button4 = nullptr, *Button11 = nullptr,
                *Button12 = nullptr;
    QPushButton *Button19 = nullptr, *Button_1 = nullptr, *Button6 = nullptr, *Button10 = nullptr,
                *Button13 = nullptr;
    QPushButton *Button7 = nullptr, *Button_0 = nullptr, *ButtonEqual = nullptr, *Button8 = nullptr,
                *Button14 = nullptr;
    QPushButton *BitBtn1 = nullptr; // take-over button, hidden unless an opener shows it
    QPushButton *BitBtn2 = nullptr;

    TCalcState Status = csFirst;
    QString Number = "0"; // the shown number without its sign, or "Error"
    char Sign = ' ';      // ' ' or '-'
    unsigned char Operator = '=';
    long double Operand = 0;
    long double MemReg = 0;
    long double Resultat = 0; // the value handed back to the opener

protected:
    void showEvent(QShowEvent *event) override;
    // Key preview: keys reach the form before the focused button.
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    void RechnerFehler();
    void RechnerZeigeWert(long double x);
    long double RechnerLeseAnzeige() const;
    void RechnerNeueZahl();
    void RechnerOperator(unsigned char o);
    void AnzeigeAuffrischen();
};
