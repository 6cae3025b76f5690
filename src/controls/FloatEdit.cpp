/*
 * Implements a decimal field that keeps its value only as text in fixed notation with FGenauigkeit
 * decimals. TextBereinigen turns any typed text into that form and is used by the getters,
 * entering and leaving; FestText formats numbers for the setters and the range messages. KeyPress
 * and KeyDown filter keys so the text keeps at most one separator, a minus only where MinusErlaubt
 * allows it, and a bounded count of decimals. Leaving normalises the text and then runs the shared
 * range test, unless an allowed empty field stays empty.
 */
#include "controls/FloatEdit.h"

#include "controls/Bereichstest.h"
#include "controls/IntEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/Format.h"
#include "tools/EigeneTools.h"

namespace {

QChar Trenner()
{
    return FormatSettings().DecimalSeparator;
}

} // namespace

TFloatEdit::TFloatEdit(QWidget *parent) : TStringEdit(parent)
{
    resize(40, height());
}

QString TFloatEdit::FestText(long double wert) const
{
    QString text = FloatToStrFixed(wert, FGenauigkeit);
    if (text.startsWith('-')) {
        // For example, "-0,00" has no digit 1 to 9, so its sign is removed.
        bool null = true;
        for (const QChar c : text)
            if (c >= '1' && c <= '9')
                null = false;
        if (null)
            text.remove(0, 1);
    }
    return text;
}

QString TFloatEdit::TextBereinigen(const QString &s) const
{
    const QChar sep = Trenner();
    if (s.isEmpty())
        return QStringLiteral("0") + sep + QStringLiteral("0");
    QString t;
    bool ziffer = false;
    bool marke = false;
    bool zifferNachMarke = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == ',' || c == '.') {
            if (!marke) {
                if (!ziffer)
                    t += '0';
                t += sep;
                marke = true;
            }
        } else if (c == '-') {
            // A minus counts only as the very first character, and never in an unsigned field; any
            // later one is dropped like other non-digits.
            if (i == 0 && !FIsUnsigned)
                t += c;
        } else if (c >= '0' && c <= '9') {
            t += c;
            ziffer = true;
            zifferNachMarke = zifferNachMarke || marke;
        }
    }
    // Example with ',' as separator: ".5" becomes "0,5", "7" becomes "7,0" and "-" becomes "-0,0",
    // before the result is parsed and reformatted.
    if (!ziffer && !marke)
        t += '0';
    if (!marke)
        t += sep;
    if (!zifferNachMarke)
        t += '0';
    return FestText(StrToFloat(DezimaltrennerLokal(t)));
}

QString TFloatEdit::GetAsString() const
{
    return TextBereinigen(text());
}

long double TFloatEdit::GetAsFloat() const
{
    return StrToFloat(DezimaltrennerLokal(TextBereinigen(text())));
}

long double TFloatEdit::GetAsProcent() const
{
    // Example: "12,50" reads as 0.125.
    return GetAsFloat() * 0.01L;
}

void TFloatEdit::SetAsFloat(long double wert)
{
    setText(FestText(wert));
}

void TFloatEdit::SetAsProcent(long double wert)
{
    SetAsFloat(wert * 100);
}

void TFloatEdit::SetAsString(const QString &text)
{
    setText(TextBereinigen(text));
}

int TFloatEdit::GetAsInteger() const
{
    return GanzzahlGerundet(GetAsFloat());
}

void TFloatEdit::SetAsInteger(int wert)
{
    setText(FestText(wert));
}

bool TFloatEdit::OhneDezimaltrenner() const
{
    return !text().contains(Trenner());
}

bool TFloatEdit::TestMinMax()
{
    BereichsFeld feld =
        BereichsFeldFuer(this, FIsGrossKleinTest, FMinWert, FMaxWert, FIsZuKleinString, FIsZuGrossString);
    // The range test reads, corrects and shows the limits through this field's own methods, so the
    // limits appear with FGenauigkeit decimals.
    feld.wertLesen = [this] { return GetAsFloat(); };
    feld.wertSetzen = [this](long double grenze) { SetAsFloat(grenze); };
    feld.grenzText = [this](long double grenze) { return FestText(grenze); };
    return BereichTesten(feld);
}

void TFloatEdit::DoEnter()
{
    try {
        if (!TextIstLeer(text()))
            setText(TextBereinigen(text()));
    } catch (...) {
        // The field is entered all the same, so that leaving it runs the
        // exit steps with their range test.
        IsIn = true;
        throw;
    }
    TStringEdit::DoEnter();
    if (AutoSelect())
        selectAll();
}

void TFloatEdit::DoExit()
{
    // The window's own exit handler (in the base step) sees the text as typed.
    const bool leerBleibt = text().isEmpty() && FLeerErlaubt == Erlaubt;
    TStringEdit::DoExit();
    // An allowed empty field stays empty and is not range-tested.
    if (leerBleibt)
        return;
    setText(TextBereinigen(text()));
    TestMinMax();
}

bool TFloatEdit::NachkommaPruefen()
{
    const QString t = text();
    const qsizetype stelle = t.indexOf(Trenner());
    const int caret = SelStart();
    // A digit is taken freely when there is no separator, when the caret is in front of it, or
    // while at most FGenauigkeit characters follow it.
    if (stelle < 0 || caret <= stelle || t.size() - (stelle + 1) < FGenauigkeit + 1)
        return true;
    // At the end of a full text there is nothing to push out, so the digit is refused.
    if (caret == t.size()) {
        Warnton();
        return false;
    }
    // Full: the last decimal makes room for the one typed at the caret.
    setText(t.left(t.size() - 1));
    setCursorPosition(caret);
    return true;
}

void TFloatEdit::KeyPress(QChar &Key)
{
    const QChar sep = Trenner();
    if (Key == '?') {
        Key = QChar();
        // A calculator result of 0 leaves the text as it was.
        const long double wert = RechnerWertHolen();
        if (wert != 0)
            SetAsFloat(wert);
    }
    TStringEdit::KeyPress(Key);
    if (Key.isNull())
        return;

    const QString t = text();
    const qsizetype stelle = t.indexOf(sep);
    const int caret = SelStart();
    if (Key == QChar(8)) {
        // Backspace directly behind the separator drops it with all decimals.
        if (stelle >= 0 && caret == stelle + 1) {
            // Example: "12,34" with the caret at 3 becomes "12" with the caret at the end.
            setText(t.left(stelle));
            setCursorPosition(int(text().size()));
            Key = QChar();
        }
        return;
    }
    if (Key == '-') {
        if (!MinusErlaubt()) {
            Warnton();
            Key = QChar();
        }
        return;
    }
    if (Key == ',' || Key == '.') {
        // A second separator is refused; the first, typed as ',' or '.', is inserted as the locale
        // separator.
        if (!OhneDezimaltrenner()) {
            Warnton();
            Key = QChar();
            return;
        }
        Key = sep;
        if (caret == 0) {
            setText(QStringLiteral("0") + sep + t);
            setCursorPosition(2);
            Key = QChar();
        } else if (caret == 1 && t.startsWith('-')) {
            setText(QStringLiteral("-0") + sep + t.mid(1));
            setCursorPosition(3);
            Key = QChar();
        }
        return;
    }
    if (Key >= '0' && Key <= '9') {
        if (!NachkommaPruefen())
            Key = QChar();
        return;
    }
    // Esc passes on; any other character, control characters included, is refused with a warning
    // tone.
    if (Key == QChar(27))
        return;
    Warnton();
    Key = QChar();
}

void TFloatEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TStringEdit::KeyDown(Key, Shift);
    if (Key != Qt::Key_Delete)
        return;
    if (hasSelectedText()) {
        clear(); // the whole text, not only the selection
        return;
    }
    const QString t = text();
    const qsizetype stelle = t.indexOf(Trenner());
    // Delete right in front of the separator drops it together with all decimals, as Backspace
    // behind it does.
    if (stelle >= 0 && cursorPosition() == stelle) {
        setText(t.left(stelle));
        setCursorPosition(int(text().size()));
        Key = 0;
    }
}
