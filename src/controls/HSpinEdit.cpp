/*
 * Implements a spin edit that holds a whole number and uses the integer field's normaliser and
 * range test. Focus events run DoEnter and DoExit, which set IsIn, MerkString and the hint.
 * textChanged runs Change, which compares the text with MerkString to keep EingabeGeaendert. Keys
 * are handled in two steps: KeyDown steps and moves the focus on the arrow keys, and KeyPress
 * handles the calculator, Enter, Esc and the character filter. Steps by button or key go through
 * UpClick and DownClick, which refuse at an active limit.
 */
#include "controls/HSpinEdit.h"

#include "controls/Bereichstest.h"
#include "controls/Betreten.h"
#include "controls/IntEdit.h"
#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/Format.h"
#include "platform/Steuerelement.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

THSpinEdit::THSpinEdit(QWidget *parent) : TSpinEdit(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { WieHandler([this] { Change(); }); });
    // Normalises whatever text the base spin edit starts with, so an empty field already shows "0"
    // after construction.
    setText(AsString());
    resize(50, sizeHint().height());
}

void THSpinEdit::setMinwert(int wert)
{
    FMinwert = wert;
    // A limit of -5 becomes 0 only if IsUnsigned is already set; a later setIsUnsigned(true) does
    // not change FMinwert.
    if (FIsUnsigned && FMinwert < 0)
        FMinwert = 0;
}

QString THSpinEdit::TextBereinigen(const QString &s) const
{
    return GanzzahlTextBereinigen(s, FIsUnsigned);
}

QString THSpinEdit::GetAsString() const
{
    return TextBereinigen(Text());
}

int THSpinEdit::GetAsInteger() const
{
    return StrToInt(GetAsString());
}

long double THSpinEdit::GetAsProcent() const
{
    // Reads the whole number as hundredths: the text "125" gives 1.25.
    return GetAsInteger() * 0.01L;
}

void THSpinEdit::SetAsString(const QString &text)
{
    setText(TextBereinigen(text));
}

void THSpinEdit::SetAsInteger(int wert)
{
    setText(IntToStr(wert));
}

void THSpinEdit::SetAsProcent(long double wert)
{
    SetAsInteger(GanzzahlGerundet(wert * 100)); // beyond 32 bits: the conversion error
}

bool THSpinEdit::MinusErlaubt() const
{
    const QLineEdit *edit = lineEdit();
    // With a selection, its start counts instead of the caret, so selecting all of "12" gives
    // position 0 and lets '-' replace it.
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return !Text().contains('-') && selStart == 0 && !FIsUnsigned;
}

void THSpinEdit::SetRO(bool wert)
{
    FRO = wert;
    // Colour and tab stop switch only on a real change, so a repeated SetRO(true) does not save
    // the already cleared tab stop into TabMerk.
    if (isReadOnly() == wert)
        return;
    setReadOnly(wert);
    if (wert) {
        FarbeSetzen(this, ReadOnlyFarbe);
        TabMerk = TabStop(this);
        TabStopSetzen(this, false);
    } else {
        FarbeSetzen(this, clWindow());
        TabStopSetzen(this, TabMerk);
    }
}

void THSpinEdit::UpClick()
{
    if (isReadOnly() ||
        (ReaktionUeberMax(FIsGrossKleinTest) != GrenzReaktion::Free && GetAsInteger() >= MaxWert())) {
        Signalton();
        return;
    }
    TSpinEdit::UpClick();
    // Emitted only for a step that was actually taken.
    emit OnClick();
}

void THSpinEdit::DownClick()
{
    if (isReadOnly() ||
        (ReaktionUnterMin(FIsGrossKleinTest) != GrenzReaktion::Free && GetAsInteger() <= Minwert())) {
        Signalton();
        return;
    }
    TSpinEdit::DownClick();
    emit OnClick();
}

void THSpinEdit::TestMinMax()
{
    GanzzahlBereichTesten(
        this, FIsGrossKleinTest, Minwert(), MaxWert(), FIsZuKleinString, FIsZuGrossString,
        [this] { return GetAsInteger(); }, [this](int grenze) { SetAsInteger(grenze); });
}

void THSpinEdit::DoEnter()
{
    IsIn = true;
    HinweisZeigen(HinweisAlsAnsi(this));
    MerkString = Text();
    EingabeGeaendert = false;
    // A text that normalising changes counts as a change (Esc brings it back).
    setText(TextBereinigen(Text()));
    if (m_autoSelect)
        selectAll();
}

void THSpinEdit::DoExit()
{
    HinweisZeigen(QString());
    IsIn = false;
    MerkString.clear();
    // Normalising before the range test means the test always reads text that StrToInt accepts; an
    // empty field is tested as 0.
    setText(TextBereinigen(Text()));
    EingabeGeaendert = false;
    TestMinMax();
}

void THSpinEdit::Change()
{
    // Emitted before the flag is updated, so an OnChange handler still sees EingabeGeaendert as it
    // was for the previous text.
    emit OnChange();
    EingabeGeaendert = IsIn && Text() != MerkString;
}

void THSpinEdit::KeyDown(int &Key, Qt::KeyboardModifiers)
{
    // The spin edit steps first; then the key leaves the field.
    if (Key == Qt::Key_Up) {
        UpClick();
        // Key 0 keeps the base spin edit from handling the key as well.
        Key = 0;
        FokusWeiter(this, false);
    } else if (Key == Qt::Key_Down) {
        DownClick();
        Key = 0;
        FokusWeiter(this, true);
    }
}

void THSpinEdit::KeyPress(QChar &Key)
{
    if (Key == '?') {
        Key = QChar();
        const long double ergebnis = RechnerWertHolen();
        // A result of exactly 0 cannot be told apart from no result, so it is never taken over.
        if (ergebnis == 0)
            return; // nothing taken over
        // Halves round to even, for example 2.5 gives 2. The range check comes before the cast so
        // that the conversion to int cannot overflow.
        const long double wert = RundeGerade(ergebnis);
        if (wert < std::numeric_limits<int>::min() || wert > std::numeric_limits<int>::max())
            Signalton(); // no whole number of this field
        else
            SetAsInteger(static_cast<int>(wert));
        return;
    }
    if (Key == QChar(13)) {
        Key = QChar();
        FokusWeiter(this, true);
        return;
    }
    if (!IstGueltigesZeichen(Key)) {
        Signalton();
        Key = QChar();
        return;
    }
    // Esc restores only when the text changed since the field was entered; otherwise it falls
    // through to the keys accepted below.
    if (Key == QChar(27) && EingabeGeaendert) {
        setText(MerkString);
        lineEdit()->setModified(false);
        EingabeGeaendert = false;
        Key = QChar();
        return;
    }
    if (Key == QChar(8) || Key == QChar(27) || (Key >= '0' && Key <= '9'))
        return;
    if (Key == '-' && MinusErlaubt())
        return;
    // '+', the decimal separator and control characters such as Ctrl+C, Ctrl+V, Ctrl+X.
    Signalton();
    Key = QChar();
}

void THSpinEdit::focusInEvent(QFocusEvent *event)
{
    TSpinEdit::focusInEvent(event);
    EintrittVerarbeiten(event, IsIn, [this] { DoEnter(); });
}

void THSpinEdit::focusOutEvent(QFocusEvent *event)
{
    TSpinEdit::focusOutEvent(event);
    AustrittVerarbeiten(event, IsIn, [this] { DoExit(); });
}

void THSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // What passes the filters are digits, '-', Backspace, Esc and keys without
    // a character (Left, Home ...), which the platform spin edit takes as they are.
    TasteVerarbeiten(
        event, [this](int &key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); },
        [this](QChar &key) { KeyPress(key); }, [this](QKeyEvent *e) { TSpinEdit::keyPressEvent(e); });
}
