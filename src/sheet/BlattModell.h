#pragma once

#include <QAbstractTableModel>

class BlattZellen;

// The grid's data cells (256 columns by 16384 rows) as an item model over
// the cell store. Model row r and column c are sheet row r + 1 and column
// c + 1; the header cells of the store are shown by the grid's header views.
class BlattModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    BlattModell(BlattZellen &zellen, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // After many cells changed at once (clearing, deleting rows or columns).
    void allesGeaendert();

private:
    BlattZellen &m_zellen;
};
