#pragma once

#include <QAbstractSpinBox>

// The class library's spin edit: a text field with up and down buttons whose
// value is its text read as a whole number. The text is kept as typed (no
// Qt validation or fixing up); a step writes the stepped value.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);

    // The text as a whole number; MinValue when it is none.
    int Value() const;
    // Writes the value, kept between MinValue and MaxValue when those differ.
    void setValue(int wert);

    int MinValue() const { return m_minValue; }
    void setMinValue(int wert) { m_minValue = wert; }
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int wert) { m_maxValue = wert; }
    int Increment() const { return m_increment; }
    void setIncrement(int schritt) { m_increment = schritt; }

    // Up button and Up key: Value + Increment; down: Value - Increment; a step
    // beyond the 32-bit range stops at its end.
    virtual void UpClick();
    virtual void DownClick();

    // The spin edit's own character check: digits, '+', '-', the decimal
    // separator and control characters.
    static bool IstGueltigesZeichen(QChar zeichen);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;
    // Up and Down step; a typed character that fails the check beeps.
    void keyPressEvent(QKeyEvent *event) override;
    // The wheel does not step (it scrolls the window instead).
    void wheelEvent(QWheelEvent *event) override;

    // Up/Down arrow: runs UpClick/DownClick and returns true.
    bool PfeilTaste(const QKeyEvent *event);

private:
    void Schritt(long long schritt);

    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
};
