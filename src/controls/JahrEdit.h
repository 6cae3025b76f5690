#pragma once

#include "controls/IntEdit.h"

// Year field: on leaving, a year below 100 is widened, 0 to 30 to 2000 to
// 2030, 31 to 99 to 1931 to 1999 (negative values to 2000 + y), after the
// integer field's range test.
class TJahrEdit : public TIntEdit
{
    Q_OBJECT

public:
    using TIntEdit::TIntEdit;

protected:
    void DoExit() override;
};
