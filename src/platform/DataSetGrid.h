#pragma once

#include "platform/DataSetModell.h"

#include <QTableView>

// Data grid: a read-only table view of a data source's dataset with chosen
// columns. The whole row of the current record is selected and follows the
// dataset's cursor; clicking a row or moving with the keys moves the cursor
// (which runs the dataset's AfterScroll).
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_modell->DataSource(); }
    void setDataSource(TDataSource *quelle);
    // Columns with titles and widths; an empty list shows every field.
    void setSpalten(const QList<TDBGridSpalte> &spalten);
    TDataSetModell *Modell() const { return m_modell; }

private:
    void cursorZeigen();
    void zeileGewaehlt(const QModelIndex &aktuell);
    void breitenSetzen();

    TDataSetModell *m_modell;
    bool m_folgtCursor = false;
};
