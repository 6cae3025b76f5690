#pragma once

#include "platform/ADOConnection.h"
#include "platform/ADOQuery.h"
#include "platform/ADOTable.h"

#include <QObject>
#include <QPointer>
#include <QString>

// Sets the shape-provider connection string for a database file on up to
// three linked ADO components at once, whenever FileName is written.
class TConnecStringBuilder : public QObject
{
    Q_OBJECT

public:
    explicit TConnecStringBuilder(QObject *AOwner = nullptr) : QObject(AOwner) {}

    QString FileName() const { return FFileName; }
    // Stores the name and sets the connection string of the table, the
    // query and the connection, in this order, where one is linked.
    void setFileName(const QString &Value);

    TADOTable *ADOTable() const { return FADOTable; }
    void setADOTable(TADOTable *Value) { FADOTable = Value; }
    TADOQuery *ADOQuery() const { return FADOQuery; }
    void setADOQuery(TADOQuery *Value) { FADOQuery = Value; }
    TADOConnection *ADOConnection() const { return FADOConnection; }
    void setADOConnection(TADOConnection *Value) { FADOConnection = Value; }

private:
    QString FFileName;
    // Guarded, so that a linked component freed first is skipped instead of
    // being written through a dangling pointer.
    QPointer<TADOTable> FADOTable;
    QPointer<TADOQuery> FADOQuery;
    QPointer<TADOConnection> FADOConnection;
};

// The connection string of the shape provider for a database file.
QString ShapeVerbindung(const QString &datei);
