#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

// The class library's picture control: shows its picture, here always
// scaled proportionally into its bounds and anchored at the top-left
// corner (thin lines kept visible when made smaller), and offers the
// picture's canvas for drawing into it.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    const QImage &Bild() const { return m_bild; }
    // Sizes the picture; new pixels are white. False when no picture of that
    // size can be made (too large); the picture then keeps its old size.
    bool BildGroesseSetzen(int breite, int hoehe);
    // The resolution the picture is drawn at, kept with it (a saved JPEG
    // file states it) and through later changes of its size.
    void AufloesungSetzen(int pixelProZollX, int pixelProZollY);
    // Draws into the picture; the control repaints at the next paint.
    TCanvas &Canvas() { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_bild;
    TCanvas m_canvas;
    QImage m_verkleinert; // m_bild as last shown smaller
    qint64 m_verkleinertVon = 0;
};

// The picture made smaller to the size given: each pixel is the mean of the
// pixels it covers, darkened halfway towards the darkest of them, so a line
// one pixel wide stays visible at any reduction.
QImage BildVerkleinern(const QImage &bild, const QSize &ziel);
