#pragma once

#include "sheet/E4StringGrid.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QList>
#include <QString>

class QProgressBar;
class QToolButton;
class TDataSet;
class TStringEdit;

// The sheet panel: a toolbar at the top, the typed string grid filling the
// rest and a progress bar at the bottom for long imports and exports. Other
// windows use it through typed cell access (1-based, column first), the used
// range, column sizing and the current cell. Every import replaces the grid
// (ClearAll): reach the present one through Hf1Grid and keep no reference.
class THF1Book : public QFrame
{
    Q_OBJECT

public:
    explicit THF1Book(QWidget *AOwner = nullptr);
    ~THF1Book() override;

    // Cell access; writing Cells goes through SetTextRC, so an empty text
    // does not extend the used range.
    QString Cells(int ACol, int ARow) const { return FHf1Grid->GetTextRC(ARow, ACol); }
    void SetCells(int ACol, int ARow, const QString &Value) { FHf1Grid->SetTextRC(ARow, ACol, Value); }
    int IntCells(int ACol, int ARow) const { return FHf1Grid->GetIntCells(ACol, ARow); }
    void SetIntCells(int ACol, int ARow, int Value) { FHf1Grid->SetIntCells(ACol, ARow, Value); }
    double FloatCells(int ACol, int ARow) const { return FHf1Grid->GetFloatCells(ACol, ARow); }
    void SetFloatCells(int ACol, int ARow, double Value) { FHf1Grid->SetFloatCells(ACol, ARow, Value); }
    QString EntryRC(int ARow, int ACol) const { return FHf1Grid->GetEntryRC(ARow, ACol); }
    void SetEntryRC(int ARow, int ACol, const QString &Value) { FHf1Grid->SetEntryRC(ARow, ACol, Value); }
    QString TextRC(int ARow, int ACol) const { return FHf1Grid->GetTextRC(ARow, ACol); }
    void SetTextRC(int ARow, int ACol, const QString &Value) { FHf1Grid->SetTextRC(ARow, ACol, Value); }

    int LastCol() const { return FHf1Grid->LastCol(); }
    int LastRow() const { return FHf1Grid->LastRow(); }
    int MaxRow() const { return FHf1Grid->MaxRow(); }
    int MaxCol() const { return FHf1Grid->MaxCol(); }
    int MinCol() const { return FHf1Grid->MinCol(); }
    int MinRow() const { return FHf1Grid->MinRow(); }
    int Col() const { return FHf1Grid->Col(); }
    void setCol(int Value) { FHf1Grid->setCol(Value); }
    int Row() const { return FHf1Grid->Row(); }
    void setRow(int Value) { FHf1Grid->setRow(Value); }

    QString PrintHeader() const { return FHf1Grid->PrintHeader(); }
    void setPrintHeader(const QString &Value) { FHf1Grid->setPrintHeader(Value); }
    QString PrintFooter() const { return FHf1Grid->PrintFooter(); }
    void setPrintFooter(const QString &Value) { FHf1Grid->setPrintFooter(Value); }
    QString NumberFormat() const { return FHf1Grid->NumberFormat(); }
    void setNumberFormat(const QString &Value) { FHf1Grid->setNumberFormat(Value); }
    int MaxWeite() const { return FHf1Grid->MaxWeite(); }
    void setMaxWeite(int Value) { FHf1Grid->setMaxWeite(Value); }
    // The panel's own decimals; the setter passes them to the grid.
    int Genauigkeit() const { return FGenauigkeit; }
    void setGenauigkeit(int Value);
    TE4StringGrid *Hf1Grid() const { return FHf1Grid; }

    TGridOptions Options() const { return FHf1Grid->Options(); }
    void setOptions(TGridOptions Value) { FHf1Grid->setOptions(Value); }
    bool ToolbarEnabled() const;
    void setToolbarEnabled(bool Value);
    bool NurAnzeige() const { return FNurAnzeige; }
    void setNurAnzeige(bool Value);
    const TSelectCellEvent &OnSelectCell() const { return FOnSelectCell; }
    void setOnSelectCell(const TSelectCellEvent &Value);
    TKopfzeileHalten KopfZeileHalten() const { return FHf1Grid->KopfZeileHalten(); }
    void setKopfZeileHalten(TKopfzeileHalten Value) { FHf1Grid->setKopfZeileHalten(Value); }

    // Replaces the grid by a new, empty one with the options and header row
    // mode of the old one.
    void ClearAll();
    void ColWidthAuto() { FHf1Grid->ColWidthAuto(); }
    // Every used column widened to its widest cell: never narrowed, no cap.
    void ColWidthAutoBelegt();
    void SetSelection(int nR1, int nC1, int nR2, int nC2) { FHf1Grid->SetSelection(nR1, nC1, nR2, nC2); }
    void ShowActiveCell() { FHf1Grid->ShowActiveCell(); }
    void LaunchDesigner(const QString &DatName) { FHf1Grid->LaunchDesigner(DatName); }

    // File and clipboard exchange. Import and export ask for a file and pass
    // it by its extension to the reader or writer of that format; the readers
    // replace the whole sheet, the writers write the used range.
    void Importieren();
    void ImportierenOhneFrage();
    void Exportieren();
    void WriteCSVDatei(const QString &Datname);
    void ReadCSVDatei(const QString &Datname);
    void WriteTXTDatei(const QString &Datname);
    void ReadTXTDatei(const QString &Datname);
    void WriteToClipBoard();
    void ReadFromClipBoard();
    void ReadExcelDatei(const QString &Datname);
    void WriteExcelDatei(const QString &Datname);
    void ReadDbaseDatei(const QString &Datname);
    void ReadMDBDatei(const QString &Datname);
    void WriteMDBDatei(const QString &Datname);
    // The notice on a file type that no format serves: "unzulässiger
    // Dateityp : " and up to three letters of the name's extension.
    static void DateitypUnzulaessig(const QString &Datname);

    // The one click handler of the 14 toolbar buttons.
    void SpeedButtonClick(QToolButton *Sender);

    // Access and dataset exchange (HF1Book_Access.cpp).
    // The chooser list's double click: closes the chooser with OK.
    void TableBoxDblClick(QObject *Sender);
    // The records of an open dataset replace the sheet: field names in row 1,
    // one record per row (ReadFromDataset) or per column (ReadInversFromDataset).
    void ReadFromDataset(TDataSet *Tabelle);
    void ReadInversFromDataset(TDataSet *Tabelle);

    // Path and name without extension of the last file an import took.
    QString PfadUndName;

    QFrame *ToolBar = nullptr;
    QProgressBar *ProgressBar = nullptr;
    TStringEdit *EditPosition = nullptr;
    TStringEdit *EditZellText = nullptr;
    QToolButton *SpeedButtonNeuesBlatt = nullptr;
    QToolButton *SpeedButtonOeffnen = nullptr;
    QToolButton *SpeedButtonSpeichern = nullptr;
    QToolButton *SpeedButtonKopieren = nullptr;
    QToolButton *SpeedButtonEinfuegen = nullptr;
    QToolButton *SpeedButtonDrucken = nullptr;
    QToolButton *SpeedButtonDruckEinstellung = nullptr;
    QToolButton *SpeedButtonKopftext = nullptr;
    QToolButton *SpeedButtonFusstext = nullptr;
    QToolButton *SpeedButtonHilfe = nullptr;
    QToolButton *SpeedButtonGanzzahl = nullptr;
    QToolButton *SpeedButtonZweistellig = nullptr;
    QToolButton *SpeedButtonVierstellig = nullptr;
    QToolButton *SpeedButtonExakt = nullptr;

signals:
    // The grid's double click, with the grid as sender.
    void OnDblClick(QObject *Sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Fits the cell-text box to the panel's right edge.
    void Resize();
    // Focus entered the panel from outside.
    void DoEnter();

private:
    void gridAnlegen();
    // Shared frames of the text formats (HF1Book_Text.cpp).
    void textDateiSchreiben(const QString &Datname, bool csv);
    void textDateiLesen(const QString &Datname, bool csv);
    // The whole file; one over 256 MB, a folder, a FIFO or a device is
    // refused with an error naming it.
    static QByteArray dateiEinlesen(const QString &name);
    void fortschrittZeigen(long long bis);
    void fortschrittSetzen(long long stand);
    void fortschrittVerbergen();
    long long m_fortschrittNaechster = 0;
    int m_leerungen = 0; // how often ClearAll emptied the sheet
    QElapsedTimer m_fortschrittUhr;
    QList<QToolButton *> knoepfe() const;

    TE4StringGrid *FHf1Grid = nullptr;
    int FGenauigkeit = 2;
    bool FNurAnzeige = false;
    TSelectCellEvent FOnSelectCell;
};

// Text of a modal input box (caption, prompt with '&' shown as written,
// default text); false when cancelled. Runs through the modal seam; the
// window is "InputQuery", its field "Eingabe".
bool EingabeAbfragen(QWidget *parent, const QString &titel, const QString &frage, QString &wert);
