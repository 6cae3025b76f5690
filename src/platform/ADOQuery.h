#pragma once

#include "platform/ADODataSet.h"

#include <QStringList>

// An SQL statement on an ADO connection: ExecSQL runs it (Jet CREATE TABLE
// is understood), Open reads its result as a read-only dataset.
class TADOQuery : public TADODataSet
{
    Q_OBJECT

public:
    explicit TADOQuery(QObject *parent = nullptr) : TADODataSet(parent) {}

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
    QStringList m_sql;
};
