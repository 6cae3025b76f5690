#pragma once

#include "controls/EigeneKonstanten.h"

#include <QComboBox>

// Combo box of the input set: passes its hint (tool tip) to the hint hook,
// keeps EingabeGeaendert, restores its item on Esc after a change (and its
// text when it is a drop-down list, i.e. not editable), moves on with Enter,
// and with RO True is disabled and painted in the read-only colour.
// A selection by the user is Qt's activated().
class THComboBox : public QComboBox, public ExcelAngaben
{
    Q_OBJECT

public:
    explicit THComboBox(QWidget *parent = nullptr);

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    // Stored with the control, without behaviour (as ExcelSpalte and ExcelBlatt).
    int ExcelSpalteText() const { return FExcelSpalteText; }
    void setExcelSpalteText(int wert) { FExcelSpalteText = wert; }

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
    int FExcelSpalteText = 0;
};
