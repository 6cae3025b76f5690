#include "sheet/ConnecStringBuilder.h"

#include "platform/ADOConnection.h"
#include "platform/ADOQuery.h"
#include "platform/ADOTable.h"

QString ShapeVerbindung(const QString &datei)
{
    return "Provider=MSDataShape.1;Persist Security Info=True;Data Source=" + datei +
           ";Data Provider=Microsoft.Jet.OLEDB.4.0;";
}

void TConnecStringBuilder::setFileName(const QString &Value)
{
    FFileName = Value;
    const QString verbindung = ShapeVerbindung(Value);
    if (FADOTable)
        FADOTable->setConnectionString(verbindung);
    if (FADOQuery)
        FADOQuery->setConnectionString(verbindung);
    if (FADOConnection)
        FADOConnection->setConnectionString(verbindung);
}
