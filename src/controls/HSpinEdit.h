#pragma once

#include "controls/EigeneKonstanten.h"
#include "platform/SpinEdit.h"

// Whole-number field with up and down buttons. It keeps the integer field's
// rules (normalised text, '-' only where allowed, '?' takes a value from the
// calculator, the range test when it is left) and the base edit's
// conventions (hint, remembered text, EingabeGeaendert, Esc restores, Enter
// and the arrows move the focus, RO). The buttons and the Up and Down keys
// refuse to step beyond an active limit or while read-only, with a beep; the
// Up and Down keys then move the focus as well. The text is normalised on
// entering and leaving, so an empty field becomes "0".
//
// The window's handlers: OnClick after every step of a button or arrow key,
// OnChange on every change of the text.
class THSpinEdit : public TSpinEdit, public ExcelAngaben
{
    Q_OBJECT

public:
    explicit THSpinEdit(QWidget *parent = nullptr);

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    // Set IsUnsigned before Minwert: the Minwert setter reads it.
    bool IsUnsigned() const { return FIsUnsigned; }
    void setIsUnsigned(bool wert) { FIsUnsigned = wert; }
    QString AsString() const { return GetAsString(); }
    void setAsString(const QString &text) { SetAsString(text); }
    int AsInteger() const { return GetAsInteger(); }
    void setAsInteger(int wert) { SetAsInteger(wert); }
    long double AsProcent() const { return GetAsProcent(); }
    void setAsProcent(long double wert) { SetAsProcent(wert); }
    int Minwert() const { return static_cast<int>(FMinwert); }
    void setMinwert(int wert); // 0 for a negative limit when unsigned
    int MaxWert() const { return static_cast<int>(FMaxWert); }
    void setMaxWert(int wert) { FMaxWert = wert; }
    MinMaxTest IsGrossKleinTest() const { return FIsGrossKleinTest; }
    void setIsGrossKleinTest(MinMaxTest test) { FIsGrossKleinTest = test; }
    QString IsZuGrossString() const { return FIsZuGrossString; }
    void setIsZuGrossString(const QString &text) { FIsZuGrossString = text; }
    QString IsZuKleinString() const { return FIsZuKleinString; }
    void setIsZuKleinString(const QString &text) { FIsZuKleinString = text; }

    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool wert) { m_autoSelect = wert; }
    QString Hint() const { return toolTip(); }
    void setHint(const QString &hinweis) { setToolTip(hinweis); }

    void UpClick() override;
    void DownClick() override;

    // The range test, run when the field is left.
    virtual void TestMinMax();
    // The integer normaliser with this field's IsUnsigned.
    virtual QString TextBereinigen(const QString &s) const;
    virtual QString GetAsString() const;
    virtual int GetAsInteger() const;
    virtual long double GetAsProcent() const;
    virtual void SetAsString(const QString &text);
    virtual void SetAsInteger(int wert);
    virtual void SetAsProcent(long double wert); // AsInteger := value * 100, halves to even

    // No '-' in the text, the selection (or caret) at position 0, not unsigned.
    bool MinusErlaubt() const;

signals:
    void OnClick();
    void OnChange();

protected:
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Change();
    // Key set to a null QChar consumes the typed character.
    virtual void KeyPress(QChar &Key);
    // Key set to 0 consumes the key.
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString MerkString;
    bool FRO = false;
    bool TabMerk = false;
    bool FIsUnsigned = false;
    QString FIsZuGrossString;
    QString FIsZuKleinString;
    long double FMinwert = 0;
    long double FMaxWert = 0;
    MinMaxTest FIsGrossKleinTest = Max_Free_Min_Free;
    bool IsIn = false;
    bool m_autoSelect = true;
};
