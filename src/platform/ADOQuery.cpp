#include "platform/ADOQuery.h"

#include "platform/ADODatenbank.h"

void TADOQuery::setSQL(const QStringList &zeilen)
{
    Close();
    m_sql = zeilen;
}

int TADOQuery::ExecSQL()
{
    return Datenbank("Die Abfrage").Ausfuehren(m_sql.join('\n'));
}

void TADOQuery::OeffnenIntern()
{
    Uebernehmen(Datenbank("Die Abfrage").AbfrageLesen(m_sql.join('\n')));
}
