#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

// The class library's picture control: shows its picture, here always
// scaled proportionally into its bounds and anchored at the top-left
// corner, and offers the picture's canvas for drawing into it.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    const QImage &Bild() const { return m_bild; }
    // Sizes the picture; new pixels are white. False when no picture of that
    // size can be made (too large); the picture then keeps its old size.
    bool BildGroesseSetzen(int breite, int hoehe);
    // Draws into the picture; the control repaints at the next paint.
    TCanvas &Canvas() { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_bild;
    TCanvas m_canvas;
};
