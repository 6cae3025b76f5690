// dBASE tables of the sheet panel. Not read yet: the import answers with the
// notice on an unknown file type.

#include "sheet/HF1Book.h"

void THF1Book::ReadDbaseDatei(const QString &Datname)
{
    DateitypUnzulaessig(Datname);
}
