/*
 * Implements the whole-number text field on top of TStringEdit, together with two free helpers
 * that the spin edit also uses. GanzzahlTextBereinigen and GanzzahlGerundet turn typed text and
 * calculator values into a 32-bit whole number. The getters read through TextBereinigen. DoEnter
 * and DoExit extend the base steps with normalising and the range test. KeyPress filters the typed
 * characters after the base has handled Esc and Enter.
 */
#include "controls/IntEdit.h"

#include "controls/Bereichstest.h"
#include "controls/Taschen_rechner.h"
#include "platform/Format.h"
#include "tools/EigeneTools.h"

TIntEdit::TIntEdit(QWidget *parent) : TStringEdit(parent)
{
    resize(40, height());
}

QString GanzzahlTextBereinigen(const QString &s, bool isUnsigned)
{
    if (s.isEmpty())
        return QStringLiteral("0");
    QString ziffern;
    bool zifferGenommen = false;
    // A '-' later in the text is dropped, not moved, so "1-2" gives "12".
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= '0' && c <= '9') {
            ziffern += c;
            zifferGenommen = true;
        } else if (c == '-' && i == 0 && !isUnsigned) {
            ziffern += c;
        }
    }
    if (!zifferGenommen)
        ziffern += '0';
    return IntToStr(StrToInt(ziffern));
}

int GanzzahlGerundet(long double wert)
{
    int ergebnis = 0;
    const long double gerundet = RundeGerade(wert);
    // Only values inside the int range are cast directly; a value outside it goes through the text
    // conversion, which reports the failure.
    if (gerundet >= -2147483648.0L && gerundet <= 2147483647.0L)
        ergebnis = static_cast<int>(gerundet);
    else
        ergebnis = StrToInt(FloatToStrFixed(gerundet, 0)); // raises the conversion error
    return ergebnis;
}

QString TIntEdit::TextBereinigen(const QString &s) const
{
    return GanzzahlTextBereinigen(s, FIsUnsigned);
}

QString TIntEdit::GetAsString() const
{
    return TextBereinigen(text());
}

int TIntEdit::GetAsInteger() const
{
    return StrToInt(TextBereinigen(text()));
}

long double TIntEdit::GetAsProcent() const
{
    return GetAsInteger() * 0.01L;
}

void TIntEdit::SetAsString(const QString &text)
{
    setText(TextBereinigen(text));
}

void TIntEdit::SetAsInteger(int wert)
{
    setText(IntToStr(wert));
}

void TIntEdit::SetAsProcent(long double wert)
{
    SetAsInteger(GanzzahlGerundet(wert * 100));
}

bool TIntEdit::TestMinMax()
{
    return GanzzahlBereichTesten(
        this, FIsGrossKleinTest, Minwert(), MaxWert(), FIsZuKleinString, FIsZuGrossString,
        [this] { return GetAsInteger(); }, [this](int grenze) { SetAsInteger(grenze); });
}

void TIntEdit::DoEnter()
{
    // The remembered text is the text before normalising, so a normalisation
    // that changes the text counts as a change.
    TStringEdit::DoEnter();
    // A blank text is left unchanged on entering, so an empty field does not turn into "0" just by
    // being entered.
    if (!TextIstLeer(text()))
        setText(TextBereinigen(text()));
    if (AutoSelect())
        selectAll();
}

void TIntEdit::DoExit()
{
    // The window's own exit handler (in the base step) sees the text as typed.
    const bool leerBleibt = text().isEmpty() && FLeerErlaubt == Erlaubt;
    // The empty test is made before the base step, whose OnExit handlers may change the text. An
    // allowed empty field skips both normalising and the range test.
    TStringEdit::DoExit();
    if (leerBleibt)
        return;
    setText(TextBereinigen(text()));
    TestMinMax();
}

void TIntEdit::KeyPress(QChar &Key)
{
    if (Key == '?') {
        Key = QChar();
        const long double wert = RechnerWertHolen();
        if (wert != 0)
            SetAsInteger(GanzzahlGerundet(wert));
    }
    // After '?', Key is already null, so the base only emits OnKeyPress with it and the check
    // below returns.
    TStringEdit::KeyPress(Key);
    if (Key.isNull())
        return;
    if (Key == QChar(8) || Key == QChar(27) || (Key >= '0' && Key <= '9'))
        return;
    if (Key == '-' && MinusErlaubt())
        return;
    // Separators, letters and the control characters of Ctrl+C, Ctrl+V, Ctrl+X.
    Warnton();
    Key = QChar();
}
