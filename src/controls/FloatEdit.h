#pragma once

#include "controls/StringEdit.h"

// Decimal field: keeps its value as text with a fixed number of decimals
// (Genauigkeit), filters keys, normalises on entering and leaving, and tests
// its limits on leaving. '?' opens the calculator and takes its value over.
class TFloatEdit : public TStringEdit
{
    Q_OBJECT

public:
    explicit TFloatEdit(QWidget *parent = nullptr);

    bool IsUnsigned() const { return FIsUnsigned; }
    void setIsUnsigned(bool wert) { FIsUnsigned = wert; }
    QString AsString() const { return GetAsString(); }
    void setAsString(const QString &text) { SetAsString(text); }
    int AsInteger() const { return GetAsInteger(); }
    void setAsInteger(int wert) { SetAsInteger(wert); }
    long double AsFloat() const { return GetAsFloat(); }
    void setAsFloat(long double wert) { SetAsFloat(wert); }
    long double AsProcent() const { return GetAsProcent(); }
    void setAsProcent(long double wert) { SetAsProcent(wert); }
    long double Minwert() const { return FMinWert; }
    void setMinwert(long double wert) { FMinWert = wert; }
    long double MaxWert() const { return FMaxWert; }
    void setMaxWert(long double wert) { FMaxWert = wert; }
    MinMaxTest IsGrossKleinTest() const { return FIsGrossKleinTest; }
    void setIsGrossKleinTest(MinMaxTest test) { FIsGrossKleinTest = test; }
    int Genauigkeit() const { return FGenauigkeit; }
    void setGenauigkeit(int stellen) { FGenauigkeit = stellen; } // no reformat until the next normalisation
    QString IsZuGrossString() const { return FIsZuGrossString; }
    void setIsZuGrossString(const QString &text) { FIsZuGrossString = text; }
    QString IsZuKleinString() const { return FIsZuKleinString; }
    void setIsZuKleinString(const QString &text) { FIsZuKleinString = text; }
    TLeerErlaubt LeerErlaubt() const { return FLeerErlaubt; }
    void setLeerErlaubt(TLeerErlaubt wert) { FLeerErlaubt = wert; }

    virtual QString GetAsString() const;
    virtual long double GetAsFloat() const;
    virtual long double GetAsProcent() const;
    virtual void SetAsFloat(long double wert);
    virtual void SetAsProcent(long double wert); // AsFloat := value * 100
    virtual bool TestMinMax();

    // The first ',' or '.' is the decimal mark, later ones are dropped:
    // "1.234,5" -> 1,2345, shown with Genauigkeit decimals.
    QString TextBereinigen(const QString &s) const;
    void SetAsString(const QString &text);
    int GetAsInteger() const; // AsFloat rounded, halves to even
    void SetAsInteger(int wert);
    bool OhneDezimaltrenner() const;

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(QChar &Key) override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool IstUnsigned() const override { return FIsUnsigned; }

    // The digit limit of the key filter: true when the digit may be typed.
    bool NachkommaPruefen();

    int FGenauigkeit = 2;
    MinMaxTest FIsGrossKleinTest = Max_Free_Min_Free;
    long double FMinWert = 0;
    TLeerErlaubt FLeerErlaubt = NichtErlaubt;
    QString FIsZuGrossString;
    QString FIsZuKleinString;
    long double FMaxWert = 0;
    bool FIsUnsigned = false;

private:
    // Fixed notation with Genauigkeit decimals; a value that rounds to zero has no sign.
    QString FestText(long double wert) const;
};
