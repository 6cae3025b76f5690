#pragma once

#include "controls/StringEdit.h"
#include "platform/DataSetQuelle.h"

#include <QPointer>

// Error colouring of a data-aware edit.
enum TFehlerFaeben : quint8 {
    cnstNichtFaeben = 0,       // none
    cnstFaerbenWennNull = 1,   // error colour when the field is null
    cnstFaerbenWenn0orLeer = 2 // error colour when the field is null, zero or blank
};

// Data-aware edit: shows a field of its data source's current record and
// writes what is typed into it. Entering it puts the dataset into edit state
// (through the data source), Enter and the arrows move the focus as in the
// base text field, Esc loads the field's value back, RO gives the read-only
// look, and Fehler_Faerben paints the field in the error colour while its
// value is missing.
//
// The data link: typing, Backspace, Delete and pasting first ask the data
// source to edit and are refused when the dataset does not end up editing;
// the text goes into the field when the control is left (a text the field
// refuses keeps the focus here and ends in the error box).
class TDBStringEdit : public TStringEdit
{
    Q_OBJECT

public:
    explicit TDBStringEdit(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *quelle);
    QString DataField() const { return m_dataField; }
    void setDataField(const QString &name);
    // The linked field of the data source's dataset; nullptr when there is none.
    TField *Field() const;

    // Stored with the control, not consulted by it.
    bool SollAutoEdit() const { return FSollAutoEdit; }
    void setSollAutoEdit(bool wert) { FSollAutoEdit = wert; }

    QColor GrundFarbe() const { return FGrundFarbe; }
    void setGrundFarbe(const QColor &farbe) { FGrundFarbe = farbe; }

    TFehlerFaeben Fehler_Faerben() const { return FFehlerFaerben; }
    // Stores the mode only; the colour follows at the next change of the text.
    void setFehler_Faerben(TFehlerFaeben modus) { FFehlerFaerben = modus; }

    // Whether entering found the data changeable.
    bool KannAendernBeimBetreten() const { return KannAendern; }

    void Faerben();

protected:
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void KeyPress(QChar &Key) override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    void FeldLaden();
    bool DatenEditieren();
    void SelektionEinklappen();

    bool FSollAutoEdit = false;
    TFehlerFaeben FFehlerFaerben = cnstNichtFaeben;
    bool KannAendern = false;

    QPointer<TDataSource> m_dataSource;
    QString m_dataField;
    bool m_laedt = false;        // the text is being loaded from the field
    bool m_linkGeaendert = false; // typed text not yet written into the field
};
