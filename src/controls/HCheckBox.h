#pragma once

#include "controls/EigeneKonstanten.h"

#include <QCheckBox>

// Check box of the input set: passes its hint (tool tip) to the hint hook,
// is disabled by RO (without a colour of its own) and reads and writes its
// state as 0 or 1. A change of the state, by the user or by code, is Qt's toggled().
class THCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit THCheckBox(QWidget *parent = nullptr);
    explicit THCheckBox(const QString &text, QWidget *parent = nullptr);

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    // 1 when checked, else 0; writing any non-zero value checks the box.
    int AsInteger() const { return isChecked() ? 1 : 0; }
    void setAsInteger(int wert) { setChecked(wert != 0); }

    // Stored with the control, without behaviour.
    int ExcelSpalte() const { return FExcelSpalte; }
    void setExcelSpalte(int wert) { FExcelSpalte = wert; }
    int ExcelBlatt() const { return FExcelBlatt; }
    void setExcelBlatt(int wert) { FExcelBlatt = wert; }
    RueckSchreibenBeiExit IsRueckschreibenbeiExit() const { return FIsRueckschreibenbeiExit; }
    void setIsRueckschreibenbeiExit(RueckSchreibenBeiExit wert) { FIsRueckschreibenbeiExit = wert; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool FRO = false;
    bool TabMerk = false;
    int FExcelSpalte = 0;
    int FExcelBlatt = 0;
    RueckSchreibenBeiExit FIsRueckschreibenbeiExit = NichtRueckschreiben;
    bool m_drin = false;
};
