#pragma once

#include "platform/DataSet.h"

#include <QObject>
#include <QPointer>

// Data source: the link between a dataset and the controls and detail
// datasets that show it. It passes the dataset's notices on:
// dataChange(nullptr) when the current record moved or was replaced,
// dataChange(field) when a field of the record being edited changed, and
// stateChange when the dataset opened, closed or changed between browsing,
// editing and inserting.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr);

    TDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(TDataSet *dataSet);
    // Controls start editing by themselves (through Edit) when this is true.
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool automatisch) { m_autoEdit = automatisch; }
    TDataSetState State() const;
    // Puts a browsing dataset into edit state when AutoEdit is true.
    void Edit();

signals:
    void dataChange(TField *feld);
    void stateChange(TDataSetState zustand);
    void dataSetChanged(); // a different dataset was linked

private:
    QPointer<TDataSet> m_dataSet;
    bool m_autoEdit = true;
    QList<QMetaObject::Connection> m_verbindungen;
};
