#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class TDataSet;
class TDataSource;

// Data types of a field, named as the data-aware code knows them.
enum TFieldType {
    ftUnknown,
    ftString,     // text of at most Size characters
    ftFixedChar,  // text padded to Size characters
    ftWideString, // text of at most Size characters
    ftMemo,       // text of any length
    ftFmtMemo,
    ftSmallint,   // 16-bit signed
    ftInteger,    // 32-bit signed
    ftWord,       // 16-bit unsigned
    ftLargeint,   // 64-bit signed
    ftSingle,     // single precision
    ftFloat,      // double precision
    ftCurrency,   // fixed point, four decimals
    ftBCD,        // fixed point, four decimals
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Options of TDataSet::Locate.
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

struct TFieldDef
{
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0; // characters of a text field; 0 for the other types
};

// One column of an open dataset. The value is the current record's (or the
// record being edited). Text goes in and out in the system's number and date
// formats; a null value reads as the empty text and as 0.
class TField
{
public:
    QString FieldName() const { return m_def.Name; }
    TFieldType DataType() const { return m_def.DataType; }
    int Size() const { return m_def.Size; }
    int Index() const { return m_index; }
    TDataSet *DataSet() const { return m_dataSet; }

    bool IsNull() const;
    // The stored value: QString, int, qlonglong (also currency, in ten-thousandths),
    // double, bool or QDateTime; an invalid QVariant for null.
    QVariant Value() const;

    QString AsString() const;
    int AsInteger() const;
    long double AsFloat() const;
    long double AsCurrency() const; // rounded to 4 decimals
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    // AsString through the display format, as grids show it.
    QString DisplayText() const;
    // The same for a stored value of this field (a row other than the current one).
    QString TextFuer(const QVariant &gespeichert) const;

    // Setters need the dataset in edit or insert state. They convert to the
    // field's type and raise a KonvertierFehler or DatenbankFehler when the
    // value does not fit. The empty text makes a non-text field null.
    void setAsString(const QString &text);
    void setAsInteger(long long wert);
    void setAsFloat(long double wert);
    void setAsCurrency(long double wert);
    void setAsDateTime(const QDateTime &wert);
    void setAsBoolean(bool wert);
    void setValue(const QVariant &wert);
    void Clear();

    // "0.00" style: zeros are fixed decimals, '#' optional ones. Numbers only.
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_def.Name : m_displayLabel; }
    void setDisplayLabel(const QString &titel) { m_displayLabel = titel; }

    bool IstText() const;
    bool IstGanzzahl() const;
    bool IstGleitkomma() const; // float, single, currency, BCD

private:
    friend class TDataSet;
    TField(TDataSet *dataSet, const TFieldDef &def, int index) : m_dataSet(dataSet), m_def(def), m_index(index) {}

    TDataSet *m_dataSet;
    TFieldDef m_def;
    int m_index;
    QString m_displayFormat;
    QString m_displayLabel;
};

// A table of records with a cursor. Rows of the open dataset are held in
// memory; an index order (IndexFieldNames) sorts them and a master link
// (MasterSource with MasterFields) shows only the rows whose link fields
// equal the master's current row. Subclasses fill the rows (OeffnenIntern)
// and write posted records (SpeichernIntern).
//
// Cursor: First/Next/Prior/Last with Eof and Bof as the class library has
// them: Next on the last record sets Eof and stays there; a loop
// "First(); while (!Eof()) { ...; Next(); }" visits every record once.
// Every move of the cursor (also a Next that sets Eof, a successful Locate,
// opening, appending, cancelling an insert, a detail following its master)
// first tells the data links (signal datensatzGewechselt) and then runs the
// AfterScroll callback.
class TDataSet : public QObject
{
    Q_OBJECT

public:
    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    // Fields; FieldDefs may only change while closed.
    QList<TFieldDef> FieldDefs() const { return m_defs; }
    void setFieldDefs(const QList<TFieldDef> &defs);
    int FieldCount() const { return int(m_felder.size()); }
    TField *Fields(int index) const;
    TField *FindField(const QString &name) const; // ignores letter case; nullptr when absent
    TField *FieldByName(const QString &name) const; // DatenbankFehler when absent
    QStringList FieldNames() const;

    void Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void setActive(bool aktiv);
    TDataSetState State() const { return m_state; }
    virtual bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool nurLesen) { m_readOnly = nurLesen; }

    // Cursor. RecNo counts from 1 in the shown order; 0 when there is no record.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecNo() const { return m_pos < 0 ? 0 : m_pos + 1; }
    void setRecNo(int nummer);
    int RecordCount() const { return int(m_sicht.size()); }
    bool IsEmpty() const { return m_sicht.isEmpty(); }

    // Finds the first record, in the shown order, whose fields (names separated
    // by ';') equal the values; loPartialKey lets a text field start with its
    // value. Moves there and returns true, or leaves the cursor and returns false.
    bool Locate(const QString &feldNamen, const QVariantList &werte, TLocateOptions optionen = 0);
    bool Locate(const QString &feldName, const QVariant &wert, TLocateOptions optionen = 0);

    // Editing. Edit on an empty dataset appends. Moving the cursor while
    // editing posts a changed record and cancels an unchanged one.
    void Edit();
    void Append();
    void Insert() { Append(); }
    void Post();
    void Cancel();
    void CheckBrowseMode();
    bool Modified() const { return m_geaendert; }

    // Sort order: field names separated by ';'. Text sorts by German collation,
    // letter case counts; null comes first. Equal keys keep their stored order.
    QString IndexFieldNames() const { return m_indexFelder; }
    void setIndexFieldNames(const QString &namen);

    // Master link: this dataset shows only rows whose DetailFields equal the
    // MasterFields of the master source's current record (names separated by
    // ';'; DetailFields defaults to the same names). Null equals null.
    void setMasterSource(TDataSource *quelle);
    TDataSource *MasterSource() const { return m_master; }
    void setMasterFields(const QString &namen);
    QString MasterFields() const { return m_masterFelder; }
    void setDetailFields(const QString &namen);

    // Runs after every move of the cursor, after the data links were told.
    std::function<void(TDataSet *dataSet)> AfterScroll;

    // Value of a field in a shown row (0-based), without moving the cursor.
    QVariant Wert(int zeile, int feld) const;

signals:
    // The cursor moved or the current record was replaced (refresh of links).
    void datensatzGewechselt();
    // The shown rows changed as a whole (open, close, sort, master move, post).
    void zeilenGeaendert();
    // A field of the current record changed while editing.
    void feldGeaendert(TField *feld);
    void zustandGeaendert(TDataSetState zustand);

protected:
    // Fill the stored rows (one QVariantList per record in field order, values
    // as TField::Value holds them). Called by Open; may set FieldDefs first.
    virtual void OeffnenIntern() {}
    // Called by Close before the rows are dropped; subclasses may keep them.
    virtual bool ZeilenBeimSchliessenBehalten() const { return false; }
    // Writes a posted record before the dataset takes it over; raises a
    // Fehler to refuse. neu is true for an appended record; alt is the
    // record's previous values (empty for a new one).
    virtual void SpeichernIntern(const QVariantList &werte, const QVariantList &alt, bool neu) {}

    // Stored rows: subclasses fill them in OeffnenIntern or while closed.
    QList<QVariantList> &Zeilen() { return m_zeilen; }
    // Index into Zeilen() of the current record (also while SpeichernIntern
    // writes it); -1 when there is none.
    int AktuelleZeile() const { return m_pos >= 0 && m_pos < m_sicht.size() ? m_sicht.at(m_pos) : -1; }
    // Rebuilds the shown rows and puts the cursor on the first one.
    void SichtNeuAufbauen();

private:
    friend class TField;

    QVariant aktuellerWert(int feld) const;
    void wertSetzen(int feld, const QVariant &wert);
    void wertSetzenRoh(int feld, const QVariant &gespeichert);
    void pruefeAktiv() const;
    void bewegtZu(int pos, bool eof, bool bof);
    void nachScroll();
    void masterBewegt();
    void sichtErstellen();
    QList<int> feldIndizes(const QString &namen) const;
    int vergleiche(const QVariantList &a, const QVariantList &b, const QList<int> &felder) const;
    QVariantList masterWerte() const;

    QList<TFieldDef> m_defs;
    std::vector<std::unique_ptr<TField>> m_felder;
    QList<QVariantList> m_zeilen; // stored order
    QList<int> m_sicht;           // shown rows: indexes into m_zeilen
    int m_pos = -1;               // index into m_sicht
    bool m_eof = true;
    bool m_bof = true;
    TDataSetState m_state = dsInactive;
    bool m_readOnly = false;
    QVariantList m_puffer; // record being edited
    bool m_geaendert = false;
    int m_posVorEinfuegen = -1;
    QString m_indexFelder;
    TDataSource *m_master = nullptr;
    QString m_masterFelder;
    QString m_detailFelder;
    QMetaObject::Connection m_masterVerbindung;
    QMetaObject::Connection m_masterZeilenVerbindung;
    QMetaObject::Connection m_masterZustandVerbindung;
    QMetaObject::Connection m_masterDataSetVerbindung;
};

// Canonical stored value of v for a field of that type; raises a
// KonvertierFehler (text in the system's formats) or DatenbankFehler.
QVariant FeldwertUmwandeln(const QVariant &wert, const TFieldDef &def);
// A stored value as text in the system's formats; null gives the empty text.
QString FeldwertAlsText(const QVariant &wert, TFieldType typ);
