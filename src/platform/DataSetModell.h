#pragma once

#include "platform/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

class TDataSource;

// A column of a data grid: the field it shows, its title, its width in pixels
// and the horizontal alignment of its cells.
struct TDBGridSpalte
{
    QString FeldName;
    QString Titel; // empty: the field's DisplayLabel
    int Breite = 64;
    Qt::Alignment Ausrichtung = {}; // none: numbers right, texts left
};

// Table model over the shown rows of a data source's dataset: one model row
// per record in the dataset's order, one column per chosen field (every
// field when none is chosen). Read-only; cells show the field's DisplayText,
// numbers right-aligned. Follows the dataset: rows are rebuilt when the
// dataset reorders, filters or posts, and the current record repaints while
// it is being edited.
class TDataSetModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDataSetModell(QObject *parent = nullptr);

    TDataSource *DataSource() const { return m_quelle; }
    void setDataSource(TDataSource *quelle);
    QList<TDBGridSpalte> Spalten() const { return m_spalten; }
    void setSpalten(const QList<TDBGridSpalte> &spalten);
    // Field of a model column; nullptr when the dataset lacks it or is closed.
    TField *Feld(int spalte) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TDataSet *dataSet() const;
    void neuVerbinden();
    void aktuelleZeileNeu();

    QPointer<TDataSource> m_quelle;
    QList<TDBGridSpalte> m_spalten;
    QList<QMetaObject::Connection> m_verbindungen;
};
