/*
 * Keeps a table view and a dataset's cursor in step both ways. Model resets and whole-record
 * changes of the source move the selection to the cursor's row (cursorZeigen). A row the user
 * picks moves the cursor (zeileGewaehlt). The m_folgtCursor flag keeps the first direction from
 * feeding back into the second.
 */
#include "platform/DataSetGrid.h"

#include "platform/DataSetQuelle.h"

#include <QHeaderView>

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_modell(new TDataSetModell(this))
{
    setModel(m_modell);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) { zeileGewaehlt(aktuell); });
    // A reset (new order, master move, post) loses the selection: show the cursor again.
    connect(m_modell, &QAbstractItemModel::modelReset, this, [this] { cursorZeigen(); });
}

void TDBGrid::setDataSource(TDataSource *quelle)
{
    // Drops this grid's connections to the previous source so its dataChange no longer reaches
    // this grid.
    if (DataSource())
        disconnect(DataSource(), nullptr, this, nullptr);
    m_modell->setDataSource(quelle);
    if (quelle)
        connect(quelle, &TDataSource::dataChange, this, [this](TField *feld) {
            // Only a null field, a change of the whole record, re-syncs the selection; a single
            // field edit leaves it.
            if (!feld)
                cursorZeigen();
        });
    breitenSetzen();
    cursorZeigen();
}

void TDBGrid::setSpalten(const QList<TDBGridSpalte> &spalten)
{
    m_modell->setSpalten(spalten);
    breitenSetzen();
    cursorZeigen();
}

void TDBGrid::breitenSetzen()
{
    const QList<TDBGridSpalte> spalten = m_modell->Spalten();
    for (int i = 0; i < spalten.size(); ++i)
        setColumnWidth(i, spalten.at(i).Breite);
}

void TDBGrid::cursorZeigen()
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // RecNo is 1-based, so RecNo 3 gives row 2; RecNo 0 (no record) gives -1 and clears the
    // selection.
    const int zeile = ds && ds->Active() ? ds->RecNo() - 1 : -1;
    m_folgtCursor = true;
    if (zeile < 0 || zeile >= m_modell->rowCount()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        // Keeps the current column; with no current index, -1 becomes column 0.
        const int spalte = std::max(0, currentIndex().column());
        const QModelIndex ziel = m_modell->index(zeile, spalte);
        selectionModel()->setCurrentIndex(ziel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(ziel);
    }
    m_folgtCursor = false;
}

void TDBGrid::zeileGewaehlt(const QModelIndex &aktuell)
{
    if (m_folgtCursor || !aktuell.isValid())
        return;
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // Skips setRecNo, and so the AfterScroll it runs, when the chosen row is already the current
    // record.
    if (ds && ds->Active() && ds->RecNo() != aktuell.row() + 1)
        ds->setRecNo(aktuell.row() + 1);
}
