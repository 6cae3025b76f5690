#pragma once

#include "controls/StringEdit.h"

// The whole-number normaliser: the digits of s, a '-' only as its first
// character and only when not unsigned, "0" when no digit remains, through
// the integer conversion and back ("12a3" -> "123", "007" -> "7", "-" -> "0").
// A number beyond 32 bits raises "'...' ist kein gültiger Integerwert".
QString GanzzahlTextBereinigen(const QString &s, bool isUnsigned);

// The value rounded to a whole number, halves to the even neighbour. A result
// beyond 32 bits raises "'...' ist kein gültiger Integerwert" instead of
// wrapping round into a wrong number.
int GanzzahlGerundet(long double wert);

// Whole-number field: keeps its value as text, filters the keys typed into
// it, normalises its text on entering and leaving, and tests its limits on
// leaving. '?' opens the calculator and takes its value over.
class TIntEdit : public TStringEdit
{
    Q_OBJECT

public:
    explicit TIntEdit(QWidget *parent = nullptr);

    bool IsUnsigned() const { return FIsUnsigned; }
    void setIsUnsigned(bool wert) { FIsUnsigned = wert; }
    QString AsString() const { return GetAsString(); }
    void setAsString(const QString &text) { SetAsString(text); }
    int AsInteger() const { return GetAsInteger(); }
    void setAsInteger(int wert) { SetAsInteger(wert); }
    long double AsProcent() const { return GetAsProcent(); }
    void setAsProcent(long double wert) { SetAsProcent(wert); }
    // The limits are stored in the base edit's extended fields and read cut to an Integer.
    int Minwert() const { return static_cast<int>(FMinwert); }
    void setMinwert(int wert) { FMinwert = wert; }
    int MaxWert() const { return static_cast<int>(FMaxWert); }
    void setMaxWert(int wert) { FMaxWert = wert; }
    MinMaxTest IsGrossKleinTest() const { return FIsGrossKleinTest; }
    void setIsGrossKleinTest(MinMaxTest test) { FIsGrossKleinTest = test; }
    QString IsZuGrossString() const { return FIsZuGrossString; }
    void setIsZuGrossString(const QString &text) { FIsZuGrossString = text; }
    QString IsZuKleinString() const { return FIsZuKleinString; }
    void setIsZuKleinString(const QString &text) { FIsZuKleinString = text; }
    TLeerErlaubt LeerErlaubt() const { return FLeerErlaubt; }
    void setLeerErlaubt(TLeerErlaubt wert) { FLeerErlaubt = wert; }

    // GanzzahlTextBereinigen with this field's IsUnsigned.
    virtual QString TextBereinigen(const QString &s) const;
    virtual QString GetAsString() const;
    virtual int GetAsInteger() const;
    virtual long double GetAsProcent() const;
    virtual void SetAsString(const QString &text);
    virtual void SetAsInteger(int wert);
    virtual void SetAsProcent(long double wert); // AsInteger := value * 100, halves to even
    virtual bool TestMinMax();

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(QChar &Key) override;
    bool IstUnsigned() const override { return FIsUnsigned; }

    MinMaxTest FIsGrossKleinTest = Max_Free_Min_Free;
    TLeerErlaubt FLeerErlaubt = NichtErlaubt;
    QString FIsZuGrossString;
    QString FIsZuKleinString;
    bool FIsUnsigned = false;
};
