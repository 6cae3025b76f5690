#include "platform/SpinEdit.h"

#include "platform/Beep.h"
#include "platform/Format.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setText("0");
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

int TSpinEdit::Value() const
{
    int wert = 0;
    return TryStrToInt(Text(), wert) ? wert : m_minValue;
}

void TSpinEdit::setValue(int wert)
{
    if (m_minValue != m_maxValue)
        wert = qBound(m_minValue, wert, m_maxValue);
    setText(IntToStr(wert));
}

void TSpinEdit::Schritt(long long schritt)
{
    // In 64 bits, so that no step overflows; the value stays a 32-bit integer.
    const long long wert = std::clamp<long long>(Value() + schritt, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max());
    setValue(static_cast<int>(wert));
}

void TSpinEdit::UpClick()
{
    Schritt(m_increment);
}

void TSpinEdit::DownClick()
{
    Schritt(-static_cast<long long>(m_increment));
}

bool TSpinEdit::IstGueltigesZeichen(QChar zeichen)
{
    return zeichen.isDigit() || zeichen == '+' || zeichen == '-' ||
           zeichen == FormatSettings().DecimalSeparator || zeichen.unicode() < 0x20;
}

void TSpinEdit::stepBy(int steps)
{
    // One step per call: a held button repeats the call.
    if (steps > 0)
        UpClick();
    else if (steps < 0)
        DownClick();
}

QValidator::State TSpinEdit::validate(QString &, int &) const
{
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString &) const
{
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    // Both buttons always react; whether a step is allowed is UpClick's and DownClick's decision.
    return StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::PfeilTaste(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        UpClick();
    else if (event->key() == Qt::Key_Down)
        DownClick();
    else
        return false;
    return true;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (PfeilTaste(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && !IstGueltigesZeichen(text.at(0))) {
        Signalton();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
