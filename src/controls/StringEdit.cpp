/*
 * Implements the base text field. Qt's focus, key and text signals are routed into the virtual
 * steps DoEnter, DoExit, Change, KeyDown and KeyPress, which the number fields override. The steps
 * share IsIn (true from entering to leaving), MerkString (the text on entering) and m_getippt (set
 * by textEdited and read by the next Change). Change recomputes EingabeGeaendert on every text
 * change, and KeyPress uses it to let Esc restore MerkString.
 */
#include "controls/StringEdit.h"

#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/Steuerelement.h"

#include <QFocusEvent>
#include <QKeyEvent>

const QColor TStringEdit::ReadOnlyFarbe = ::ReadOnlyFarbe;

TStringEdit::TStringEdit(QWidget *parent) : QLineEdit(parent)
{
    // Qt announces an edit by the user (typing, pasting, undo) before the change itself.
    connect(this, &QLineEdit::textEdited, this, [this] { m_getippt = true; });
    connect(this, &QLineEdit::textChanged, this, [this] { WieHandler([this] { Change(); }); });
}

void TStringEdit::SetRO(bool wert)
{
    FRO = wert;
    if (isReadOnly() == wert)
        return;
    setReadOnly(wert);
    if (wert) {
        FGrundFarbe = Color();
        setColor(ReadOnlyFarbe);
        // TabMerk and FGrundFarbe keep the look from before read-only so that turning RO off
        // restores it. The early return above keeps a second SetRO(true) from overwriting them.
        TabMerk = TabStop();
        setTabStop(false);
    } else {
        setColor(FGrundFarbe);
        setTabStop(TabMerk);
    }
}

QColor TStringEdit::Color() const
{
    return Farbe(this);
}

void TStringEdit::setColor(const QColor &farbe)
{
    FarbeSetzen(this, farbe);
}

bool TStringEdit::TabStop() const
{
    return ::TabStop(this);
}

void TStringEdit::setTabStop(bool wert)
{
    TabStopSetzen(this, wert);
}

int TStringEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TStringEdit::MinusErlaubt() const
{
    return !text().contains('-') && SelStart() == 0 && !IstUnsigned();
}

bool TStringEdit::TextIstLeer(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

void TStringEdit::DoEnter()
{
    emit OnEnter();
    IsIn = true;
    HinweisZeigen(AnsiZuText(TextZuAnsi(Hint())));
    MerkString = text();
    EingabeGeaendert = false;
    if (m_autoSelect)
        selectAll();
}

void TStringEdit::DoExit()
{
    emit OnExit();
    HinweisZeigen(QString());
    IsIn = false;
    MerkString.clear();
    EingabeGeaendert = false;
}

void TStringEdit::Change()
{
    // A text written by code shows its start, as the platform edit does;
    // typed text keeps the caret behind it, whether the window is active or not.
    if (!m_getippt)
        setCursorPosition(0);
    // Reset on every change, so the next text set by code scrolls back to the start again.
    m_getippt = false;
    emit OnChange();
    // Typing the text back to MerkString clears the flag again.
    EingabeGeaendert = IsIn && text() != MerkString;
}

void TStringEdit::KeyPress(QChar &Key)
{
    emit OnKeyPress(Key);
    if (Key == QChar(27) && EingabeGeaendert) {
        setText(MerkString);
        setModified(false);
        EingabeGeaendert = false;
        // Esc is consumed only when it restored something; in an unchanged field it passes on.
        Key = QChar();
    }
    if (Key == QChar(13)) {
        Key = QChar();
        FokusWeiter(this, true);
    }
}

void TStringEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    emit OnKeyDown(Key, Shift);
    if (Key == Qt::Key_Up) {
        Key = 0;
        FokusWeiter(this, false);
    } else if (Key == Qt::Key_Down) {
        Key = 0;
        FokusWeiter(this, true);
    }
}

void TStringEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    EintrittVerarbeiten(event, IsIn, [this] { DoEnter(); });
}

void TStringEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    AustrittVerarbeiten(event, IsIn, [this] { DoExit(); });
}

void TStringEdit::keyPressEvent(QKeyEvent *event)
{
    TasteVerarbeiten(
        event, [this](int &key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); },
        [this](QChar &key) { KeyPress(key); }, [this](QKeyEvent *e) { QLineEdit::keyPressEvent(e); });
}
