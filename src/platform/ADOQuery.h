#pragma once

#include "platform/DataSet.h"

#include <QPointer>
#include <QStringList>

class TADOConnection;

// An SQL statement on an ADO connection: ExecSQL runs it (Jet CREATE TABLE
// is understood), Open reads its result as a read-only dataset.
class TADOQuery : public TDataSet
{
    Q_OBJECT

public:
    explicit TADOQuery(QObject *parent = nullptr);

    TADOConnection *Connection() const { return m_verbindung; }
    void setConnection(TADOConnection *verbindung);
    // The statement, one line per entry.
    QStringList SQL() const { return m_sql; }
    void setSQL(const QStringList &zeilen);
    void setSQL(const QString &text) { setSQL(QStringList{text}); }
    // Returns the number of rows changed.
    int ExecSQL();

    bool CanModify() const override { return false; }

protected:
    void OeffnenIntern() override;

private:
    QString text() const { return m_sql.join('\n'); }

    QPointer<TADOConnection> m_verbindung;
    QMetaObject::Connection m_schliessen;
    QStringList m_sql;
};
