#include "platform/Image.h"

#include <QPainter>

#include <limits>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    m_canvas.setPixelsProZoll(logicalDpiY());
    m_canvas.BildSetzen(&m_bild);
}

bool TImage::BildGroesseSetzen(int breite, int hoehe)
{
    if (breite <= 0 || hoehe <= 0) {
        m_bild = QImage();
        return true;
    }
    // 4 bytes a pixel; anything beyond what QImage can address fails here, not on allocation.
    if (qint64(breite) * hoehe > std::numeric_limits<int>::max() / 4)
        return false;
    QImage neu(breite, hoehe, QImage::Format_RGB32);
    if (neu.isNull())
        return false;
    neu.fill(Qt::white);
    if (!m_bild.isNull()) {
        QPainter maler(&neu);
        maler.drawImage(0, 0, m_bild);
    }
    m_bild = neu;
    update();
    return true;
}

void TImage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_bild.isNull())
        return;
    QPainter maler(this);
    maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSize ziel = m_bild.size().scaled(size(), Qt::KeepAspectRatio);
    maler.drawImage(QRect(QPoint(0, 0), ziel), m_bild);
}
