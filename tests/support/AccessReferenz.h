#pragma once

#include <QList>
#include <QString>

// The mdbtools exports of the Access fixtures (../shared/fixtures/_reference/access):
// comma-separated, texts quoted, numbers with a point, dates as yyyy-MM-dd HH:mm:ss.

// One cell of a reference CSV: its text, and whether it was quoted (an
// unquoted empty cell is null). The text is the one a cell receives: its
// control characters made blanks (DatenbankText).
struct ReferenzZelle
{
    QString text;
    bool inAnfuehrung = false;
};

// The rows of a reference file, the field names first; empty when it cannot be read.
QList<QList<ReferenzZelle>> ReferenzCsvLesen(const QString &pfad);
