#pragma once

#include "sheet/HF1Book.h"

#include <QString>

// Fills a sheet panel with 10 columns of 100 pixels and 40 rows of 60, each
// cell named by its place ("Z3S7"): 2 pages across and 3 down with the
// default print settings.
inline void SechsSeitenFuellen(THF1Book &buch)
{
    for (int c = 1; c <= 10; ++c) {
        buch.Hf1Grid()->setColWidths(c, 100);
        for (int r = 1; r <= 40; ++r)
            buch.SetCells(c, r, QString("Z%1S%2").arg(r).arg(c));
    }
    for (int r = 1; r <= 40; ++r)
        buch.Hf1Grid()->setRowHeights(r, 60);
}
