/*
 * Presents the store's data cells as a flat Qt table model: each read and edit adds one to the
 * model's row and column before calling the store, so model cell (0, 0) is sheet cell A1. Only
 * EditRole writes, and each write reports just its own index as changed; allesGeaendert covers
 * every cell and both headers after changes made directly in the store.
 */
#include "sheet/BlattModell.h"

#include "sheet/BlattLogik.h"
#include "sheet/BlattZellen.h"

BlattModell::BlattModell(BlattZellen &zellen, QObject *parent)
    : QAbstractTableModel(parent), m_zellen(zellen)
{
}

int BlattModell::rowCount(const QModelIndex &parent) const
{
    // One fewer than the store's row count, since the store's row 0 holds the header cells; a
    // valid parent gets no rows, which keeps the model flat.
    return parent.isValid() ? 0 : BlattZellen::ZeilenAnzahl - 1;
}

int BlattModell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : BlattZellen::SpaltenAnzahl - 1;
}

QVariant BlattModell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_zellen.text(index.column() + 1, index.row() + 1);
}

bool BlattModell::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_zellen.setzeText(index.column() + 1, index.row() + 1, value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant BlattModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return SpaltenName(section + 1);
    return section + 1;
}

Qt::ItemFlags BlattModell::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void BlattModell::allesGeaendert()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}
