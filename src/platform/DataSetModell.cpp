#include "platform/DataSetModell.h"

#include "platform/DataSetQuelle.h"

TDataSetModell::TDataSetModell(QObject *parent) : QAbstractTableModel(parent) {}

void TDataSetModell::setDataSource(TDataSource *quelle)
{
    beginResetModel();
    if (m_quelle)
        disconnect(m_quelle, nullptr, this, nullptr);
    m_quelle = quelle;
    if (quelle)
        connect(quelle, &TDataSource::dataSetChanged, this, [this] {
            beginResetModel();
            neuVerbinden();
            endResetModel();
        });
    neuVerbinden();
    endResetModel();
}

void TDataSetModell::neuVerbinden()
{
    for (const auto &v : std::as_const(m_verbindungen))
        disconnect(v);
    m_verbindungen.clear();
    TDataSet *ds = dataSet();
    if (!ds)
        return;
    m_verbindungen << connect(ds, &TDataSet::zeilenGeaendert, this, [this] {
        beginResetModel();
        endResetModel();
    });
    m_verbindungen << connect(ds, &TDataSet::feldGeaendert, this, [this] { aktuelleZeileNeu(); });
    m_verbindungen << connect(ds, &TDataSet::datensatzGewechselt, this, [this] { aktuelleZeileNeu(); });
}

void TDataSetModell::aktuelleZeileNeu()
{
    TDataSet *ds = dataSet();
    if (!ds || ds->RecNo() == 0 || columnCount() == 0)
        return;
    const int zeile = ds->RecNo() - 1;
    if (zeile < rowCount())
        emit dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
}

void TDataSetModell::setSpalten(const QList<TDBGridSpalte> &spalten)
{
    beginResetModel();
    m_spalten = spalten;
    endResetModel();
}

TDataSet *TDataSetModell::dataSet() const
{
    return m_quelle ? m_quelle->DataSet() : nullptr;
}

TField *TDataSetModell::Feld(int spalte) const
{
    TDataSet *ds = dataSet();
    if (!ds || spalte < 0)
        return nullptr;
    if (m_spalten.isEmpty())
        return spalte < ds->FieldCount() ? ds->Fields(spalte) : nullptr;
    return spalte < m_spalten.size() ? ds->FindField(m_spalten.at(spalte).FeldName) : nullptr;
}

int TDataSetModell::rowCount(const QModelIndex &parent) const
{
    TDataSet *ds = dataSet();
    return parent.isValid() || !ds || !ds->Active() ? 0 : ds->RecordCount();
}

int TDataSetModell::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_spalten.isEmpty())
        return int(m_spalten.size());
    TDataSet *ds = dataSet();
    return ds ? ds->FieldCount() : 0;
}

QVariant TDataSetModell::data(const QModelIndex &index, int role) const
{
    TField *feld = Feld(index.column());
    if (!feld || !index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return feld->TextFuer(dataSet()->Wert(index.row(), feld->Index()));
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment ausrichtung = feld->IstGanzzahl() || feld->IstGleitkomma() ? Qt::AlignRight : Qt::AlignLeft;
        if (index.column() < m_spalten.size() && m_spalten.at(index.column()).Ausrichtung != Qt::Alignment())
            ausrichtung = m_spalten.at(index.column()).Ausrichtung & Qt::AlignHorizontal_Mask;
        return int(ausrichtung | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant TDataSetModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_spalten.size() && !m_spalten.at(section).Titel.isEmpty())
        return m_spalten.at(section).Titel;
    TField *feld = Feld(section);
    return feld ? feld->DisplayLabel() : QVariant();
}
