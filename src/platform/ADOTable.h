#pragma once

#include "platform/DataSet.h"

#include <QPointer>

class TADOConnection;

// A table of an ADO connection as a dataset: Open reads the whole table
// (fields in table order with their types), posted records are written back
// at once (appended or changed). A table of a Jet/ACE file cannot be modified.
// The table closes when its connection closes.
class TADOTable : public TDataSet
{
    Q_OBJECT

public:
    explicit TADOTable(QObject *parent = nullptr);

    TADOConnection *Connection() const { return m_verbindung; }
    void setConnection(TADOConnection *verbindung);
    QString TableName() const { return m_tabelle; }
    void setTableName(const QString &name); // closes an open table first

    bool CanModify() const override;

protected:
    void OeffnenIntern() override;
    void SpeichernIntern(const QVariantList &werte, const QVariantList &alt, bool neu) override;

private:
    QPointer<TADOConnection> m_verbindung;
    QMetaObject::Connection m_schliessen;
    QString m_tabelle;
};
