// Access tables of the sheet panel. Not read or written yet: both directions
// answer with the notice on an unknown file type.

#include "sheet/HF1Book.h"

void THF1Book::ReadMDBDatei(const QString &Datname)
{
    DateitypUnzulaessig(Datname);
}

void THF1Book::WriteMDBDatei(const QString &Datname)
{
    DateitypUnzulaessig(Datname);
}
