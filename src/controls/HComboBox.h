#pragma once

#include "controls/EigeneKonstanten.h"

#include <QComboBox>

// Combo box of the input set: passes its hint (tool tip) to the hint hook,
// keeps EingabeGeaendert, restores its item on Esc after a change (and its
// text when it is a drop-down list, i.e. not editable), moves on with Enter,
// and with RO True is disabled and painted in the read-only colour.
// A selection by the user is Qt's activated().
class THComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit THComboBox(QWidget *parent = nullptr);

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    // Stored with the control, without behaviour.
    int ExcelSpalte() const { return FExcelSpalte; }
    void setExcelSpalte(int wert) { FExcelSpalte = wert; }
    int ExcelSpalteText() const { return FExcelSpalteText; }
    void setExcelSpalteText(int wert) { FExcelSpalteText = wert; }
    int ExcelBlatt() const { return FExcelBlatt; }
    void setExcelBlatt(int wert) { FExcelBlatt = wert; }
    RueckSchreibenBeiExit IsRueckschreibenbeiExit() const { return FIsRueckschreibenbeiExit; }
    void setIsRueckschreibenbeiExit(RueckSchreibenBeiExit wert) { FIsRueckschreibenbeiExit = wert; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Change();

    QString MerkString;
    int MerkIndex = -1;
    bool IsIn = false;
    bool TabMerk = false;
    bool FRO = false;
    int FExcelSpalte = 0;
    int FExcelSpalteText = 0;
    int FExcelBlatt = 0;
    RueckSchreibenBeiExit FIsRueckschreibenbeiExit = NichtRueckschreiben;
};
