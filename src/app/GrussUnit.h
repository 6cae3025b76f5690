#pragma once

#include <QDialog>

class QLabel;
class THTBitBtn;

// Splash window shown once at the main window's first show: a photograph,
// the institution and the program's name, and "OK".
class TGrussForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGrussForm(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    THTBitBtn *BitBtn1 = nullptr;

protected:
    // Esc answers like "OK", the window's default and cancel button.
    void reject() override { done(1); }
};

extern TGrussForm *GrussForm;
