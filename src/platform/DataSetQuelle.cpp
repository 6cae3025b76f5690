#include "platform/DataSetQuelle.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent) {}

void TDataSource::setDataSet(TDataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    for (const auto &v : std::as_const(m_verbindungen))
        disconnect(v);
    m_verbindungen.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_verbindungen << connect(dataSet, &TDataSet::datensatzGewechselt, this, [this] { emit dataChange(nullptr); })
                       << connect(dataSet, &TDataSet::feldGeaendert, this, &TDataSource::dataChange)
                       << connect(dataSet, &TDataSet::zustandGeaendert, this, &TDataSource::stateChange)
                       << connect(dataSet, &QObject::destroyed, this, [this] {
                              m_verbindungen.clear();
                              emit dataSetChanged();
                          });
    }
    emit dataSetChanged();
    emit dataChange(nullptr);
}

TDataSetState TDataSource::State() const
{
    return m_dataSet ? m_dataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->State() == dsBrowse)
        m_dataSet->Edit();
}
