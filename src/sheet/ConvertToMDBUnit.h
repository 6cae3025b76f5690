#pragma once

#include "sheet/AccessExport.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>

class QFrame;
class QLabel;
class QListWidget;
class QTableWidget;
class TADOConnection;
class TADOQuery;
class TADOTable;
class TConnecStringBuilder;
class TE4StringGrid;
class THF1Book;
class THRadioGroup;
class THTBitBtn;
class TIntEdit;
class TStringEdit;

// The export dialog: it borrows the grid of its owner panel and shows it
// below a panel of controls that propose one field per sheet column (name,
// type, text size). "Daten exportieren" creates the table, leaves the
// CREATE TABLE statement on the clipboard and appends one record per row.
//
// Before it is shown, the caller moves the panel's grid into it
// (GridUebernehmen), fills ListBoxTabellennamen and sets the connection
// string of ADOConnection. Destroying the dialog hands the grid back.
class TConvertMDBForm : public QDialog
{
    Q_OBJECT

public:
    explicit TConvertMDBForm(THF1Book *AOwner);
    ~TConvertMDBForm() override;

    // Makes the dialog the parent of the owner's grid, filling it below the panel.
    void GridUebernehmen();

    // The fields as the field list holds them, in order.
    QList<ExportFeld> Felder() const;
    int ErsteDatenzeile() const;

    QFrame *PanelKonvertieren = nullptr;
    QLabel *LabelTabellenName = nullptr;
    TStringEdit *StringEditTabellenName = nullptr;
    QLabel *LabelVorhandeneTabellen = nullptr;
    QListWidget *ListBoxTabellennamen = nullptr;
    QLabel *LabelAlleFeldname = nullptr;
    QTableWidget *StringGridFeldnamen = nullptr;
    THRadioGroup *RadioGroupFeldname = nullptr;
    QLabel *LabelFeldname = nullptr;
    TStringEdit *StringEditFeldName = nullptr;
    THTBitBtn *HTBitBtnLetztesFeldLoeschen = nullptr;
    THTBitBtn *HTBitBtnFelderAbFeldLoeschen = nullptr;
    THTBitBtn *HTBitBtnAlleFelderExportieren = nullptr;
    THRadioGroup *RadioGroupFeldTyp = nullptr;
    QLabel *LabelFeldGroesse = nullptr;
    TIntEdit *IntEditFeldGroesse = nullptr;
    THTBitBtn *HTBitBtnExportieren = nullptr;
    TE4StringGrid *Hf1BookTabelle = nullptr; // the panel's grid while the dialog is open
    TADOConnection *ADOConnection = nullptr;
    TADOQuery *ADOQuery = nullptr;
    TADOTable *ADOTable = nullptr;
    TConnecStringBuilder *ConnecStringBuilder = nullptr;

    // Handlers.
    void FormShow();
    void RadioGroupFeldnameClick();
    void RadioGroupFeldTypClick();
    void StringEditFeldNameExit();
    void StringEditTabellenNameExit();
    void IntEditFeldGroesseExit();
    void HTBitBtnLetztesFeldLoeschenClick();
    void HTBitBtnFelderAbFeldLoeschenClick();
    void HTBitBtnAlleFelderExportierenClick();
    void HTBitBtnExportierenClick();
    void StringGridFeldnamenClick();
    // The click and cell selection on the borrowed grid.
    void TabelleClick();
    void TabelleSelectCell(int ACol, int ARow, bool &CanSelect);

    // Takes the click and cell-selection handlers off the borrowed grid.
    void GridHandlerEntfernen();
    // Whether "Daten exportieren" wrote the table and its records.
    bool Exportiert() const { return m_exportiert; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FeldlisteFuellen();
    // Grows the two option groups where their items need more room than
    // their given size, and moves the controls beside and below them along.
    void LageAnpassen();
    void FeldAnzeigen();
    void GroesseZeigen();
    int AusgewaehltesFeld() const;
    ExportFeld Feld(int zeile) const;
    void FeldSetzen(int zeile, const ExportFeld &feld);
    // The first data cell of the field's column that does not fit the type; 0 when all fit.
    int ErsteUnpassendeZeile(const ExportFeld &feld, int typ) const;
    QStringList Spaltentexte(int spalte, int vonZeile) const;
    // Checks the table name as leaving its edit does; false after a notice.
    bool TabellennamePruefen();
    // Opens the transaction and creates the table in it; false after a notice.
    bool TabelleAnlegen();
    // Appends the records and commits; false after a notice naming a cell.
    bool DatenUebertragen();
    // Takes back the open transaction and closes the connection.
    void Zuruecknehmen();
    // Whether every data cell fits its field's type; false after a notice naming the first that does not.
    bool ZellenPruefen();
    void ZelleMelden(int spalte, int zeile, const QString &grund);

    THF1Book *m_panel;
    int m_letzteZeile = 1; // the sheet's last used row when the dialog opened
    bool m_gezeigt = false;
    bool m_typZuruecksetzen = false;
    bool m_intern = false;
    bool m_exportiert = false;
    QMetaObject::Connection m_klick;
};
