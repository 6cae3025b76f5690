#pragma once

#include <QDialog>

class QFrame;
class QScrollArea;
class THRadioGroup;
class THTBitBtn;
class TImage;

// The print preview ("Druckvorschau"): the page picture in a scroll box, the
// zoom choice "Ganze Seite" / "Seitenbreite", and "Speichern", which writes
// the picture as a JPEG file. The print-output component creates the window,
// draws into its picture, binds the zoom choice to its zoom handler, shows it
// modally and frees it.
class TVorschauForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVorschauForm(QWidget *parent = nullptr);

    // How the scroll box sits in the area left of Panel1: filling it, or at
    // its left edge with a width of its own (the whole page in a wide window).
    enum class Ausrichtung
    {
        Client,
        Links
    };
    void ScrollBoxAusrichten(Ausrichtung ausrichtung, int breite = 0);

    void FormResize();
    void HTBitBtn1Click();

    QFrame *Panel1 = nullptr;
    THRadioGroup *RadioGroupAnzeigen = nullptr;
    THTBitBtn *HTBitBtn1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TImage *Image = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Anordnen();

    Ausrichtung m_ausrichtung = Ausrichtung::Client;
    int m_breite = 0;
};

// The window that TDruckausgabe::SetAnzeige created last.
extern TVorschauForm *VorschauForm;
