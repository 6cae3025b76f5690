// Excel 4 worksheets of the sheet panel. Not read or written yet: both
// directions answer with the notice on an unknown file type.

#include "sheet/HF1Book.h"

void THF1Book::ReadExcelDatei(const QString &Datname)
{
    DateitypUnzulaessig(Datname);
}

void THF1Book::WriteExcelDatei(const QString &Datname)
{
    DateitypUnzulaessig(Datname);
}
