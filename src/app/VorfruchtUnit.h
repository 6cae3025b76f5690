#pragma once

#include <QDialog>

class QLabel;
class TClientDataSet;
class TDataSource;
class TDBGrid;
class TDBStringEdit;
class THRadioGroup;
class THTBitBtn;

// "Folgefrucht": the user picks the crop that follows the current one and the
// season of its primary tillage. Every move in the list presets the main
// window's tillage after harvest and the following crop's name; the chosen
// crop and season go into the main window on "Folgefrucht auswählen" or a
// double-click, which close the dialog with result 1. Run it through
// Modal::exec.
class TVorfruchtForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVorfruchtForm(QWidget *AOwner = nullptr);

    void htbtbtn1Click();
    void dbgrd1KeyPress(QChar &Key);
    void dsVorfruchtAfterScroll();

    QLabel *Label1 = nullptr;
    TDBStringEdit *edtFruchtart = nullptr;
    THRadioGroup *hrdgrpGrundbodenbearb = nullptr;
    THTBitBtn *htbtbtn1 = nullptr;
    THTBitBtn *htbtbtnAbort = nullptr;
    TDBGrid *dbgrd1 = nullptr;
    TClientDataSet *dsVorfrucht = nullptr;
    TDataSource *dscVorfrucht = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
