#include "platform/Image.h"

#include <QPainter>

#include <algorithm>
#include <limits>
#include <vector>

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
    neu.setDotsPerMeterX(m_bild.isNull() ? neu.dotsPerMeterX() : m_bild.dotsPerMeterX());
    neu.setDotsPerMeterY(m_bild.isNull() ? neu.dotsPerMeterY() : m_bild.dotsPerMeterY());
    if (!m_bild.isNull()) {
        QPainter maler(&neu);
        maler.drawImage(0, 0, m_bild);
    }
    m_bild = neu;
    update();
    return true;
}

void TImage::AufloesungSetzen(int pixelProZollX, int pixelProZollY)
{
    // Dots per metre, as QImage keeps them and the JPEG writer stores them.
    if (pixelProZollX > 0)
        m_bild.setDotsPerMeterX(qRound(pixelProZollX / 0.0254));
    if (pixelProZollY > 0)
        m_bild.setDotsPerMeterY(qRound(pixelProZollY / 0.0254));
}

QImage BildVerkleinern(const QImage &bild, const QSize &ziel)
{
    if (bild.isNull() || ziel.isEmpty())
        return {};
    const QImage quelle = bild.convertToFormat(QImage::Format_RGB32);
    const int qb = quelle.width();
    const int qh = quelle.height();
    QImage aus(ziel, QImage::Format_RGB32);
    // Source rows and columns of each target pixel: [anfang[i], anfang[i + 1]), never empty.
    const auto grenzen = [](int quellMass, int zielMass) {
        std::vector<int> anfang(size_t(zielMass) + 1);
        for (int i = 0; i <= zielMass; ++i)
            anfang[size_t(i)] = int(qint64(i) * quellMass / zielMass);
        for (int i = 0; i < zielMass; ++i)
            anfang[size_t(i) + 1] = std::max(anfang[size_t(i) + 1], std::min(anfang[size_t(i)] + 1, quellMass));
        return anfang;
    };
    const std::vector<int> spalten = grenzen(qb, ziel.width());
    const std::vector<int> zeilen = grenzen(qh, ziel.height());
    for (int y = 0; y < ziel.height(); ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(aus.scanLine(y));
        const int y0 = zeilen[size_t(y)];
        const int y1 = std::max(zeilen[size_t(y) + 1], y0 + 1);
        for (int x = 0; x < ziel.width(); ++x) {
            const int x0 = spalten[size_t(x)];
            const int x1 = std::max(spalten[size_t(x) + 1], x0 + 1);
            int summe[3] = {0, 0, 0};
            int dunkel[3] = {255, 255, 255};
            for (int sy = y0; sy < y1 && sy < qh; ++sy) {
                const auto *q = reinterpret_cast<const QRgb *>(quelle.constScanLine(sy));
                for (int sx = x0; sx < x1 && sx < qb; ++sx) {
                    const int kanal[3] = {qRed(q[sx]), qGreen(q[sx]), qBlue(q[sx])};
                    for (int k = 0; k < 3; ++k) {
                        summe[k] += kanal[k];
                        dunkel[k] = std::min(dunkel[k], kanal[k]);
                    }
                }
            }
            const int anzahl = std::max(1, (std::min(y1, qh) - y0) * (std::min(x1, qb) - x0));
            int wert[3];
            for (int k = 0; k < 3; ++k)
                wert[k] = (summe[k] / anzahl + dunkel[k]) / 2;
            zeile[x] = qRgb(wert[0], wert[1], wert[2]);
        }
    }
    return aus;
}

void TImage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_bild.isNull())
        return;
    QPainter maler(this);
    const QSize ziel = m_bild.size().scaled(size(), Qt::KeepAspectRatio);
    if (ziel.width() >= m_bild.width()) {
        maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
        maler.drawImage(QRect(QPoint(0, 0), ziel), m_bild);
        return;
    }
    // Made smaller once per picture and size: the picture changes (its cache
    // key with it) whenever it is drawn into.
    if (m_verkleinert.size() != ziel || m_verkleinertVon != m_bild.cacheKey()) {
        m_verkleinert = BildVerkleinern(m_bild, ziel);
        m_verkleinertVon = m_bild.cacheKey();
    }
    maler.drawImage(QPoint(0, 0), m_verkleinert);
}
