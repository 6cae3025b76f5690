#pragma once

#include "controls/Betreten.h"
#include "controls/EigeneKonstanten.h"

#include <QCheckBox>

// Check box of the input set: passes its hint (tool tip) to the hint hook,
// is disabled by RO (without a colour of its own) and reads and writes its
// state as 0 or 1. A change of the state, by the user or by code, is Qt's toggled().
class THCheckBox : public TMitHinweis<QCheckBox>, public ExcelAngaben
{
    Q_OBJECT

public:
    using TMitHinweis::TMitHinweis;

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    // 1 when checked, else 0; writing any non-zero value checks the box.
    int AsInteger() const { return isChecked() ? 1 : 0; }
    void setAsInteger(int wert) { setChecked(wert != 0); }

private:
    bool FRO = false;
    bool TabMerk = false;
};
