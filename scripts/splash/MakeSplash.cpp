// Renders the splash photograph: a field landscape with contour strips,
// 512 x 384 pixels, saved as JPEG. Run once by scripts/splash/make-splash;
// the result is checked in as src/app/resources/gruss.jpg.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImage bild(512, 384, QImage::Format_RGB32);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient himmel(0, 0, 0, 170);
    himmel.setColorAt(0, QColor(92, 148, 214));
    himmel.setColorAt(1, QColor(206, 226, 242));
    p.fillRect(0, 0, 512, 170, himmel);

    // Clouds
    QRandomGenerator zufall(19708);
    p.setPen(Qt::NoPen);
    for (int w = 0; w < 5; ++w) {
        const double cx = 40 + w * 105 + zufall.bounded(30), cy = 30 + zufall.bounded(50);
        for (int k = 0; k < 9; ++k) {
            p.setBrush(QColor(255, 255, 255, 60 + zufall.bounded(60)));
            p.drawEllipse(QPointF(cx + zufall.bounded(70) - 35, cy + zufall.bounded(16) - 8),
                          18 + zufall.bounded(16), 9 + zufall.bounded(7));
        }
    }

    // Distant hills
    QPainterPath huegel;
    huegel.moveTo(0, 170);
    for (int x = 0; x <= 512; x += 4)
        huegel.lineTo(x, 140 - 18 * std::sin(x / 70.0) - 9 * std::sin(x / 23.0 + 1));
    huegel.lineTo(512, 384);
    huegel.lineTo(0, 384);
    p.setBrush(QColor(88, 122, 78));
    p.drawPath(huegel);

    // Fields as sloped bands: green crop strips and brown tilled soil.
    const QColor farben[] = {QColor(122, 160, 60), QColor(150, 112, 70), QColor(170, 176, 70),
                             QColor(104, 146, 58), QColor(132, 96, 62), QColor(186, 170, 92)};
    for (int band = 0; band < 9; ++band) {
        QPainterPath feld;
        const double oben = 150 + band * 26, unten = oben + 34;
        feld.moveTo(0, oben + 20);
        for (int x = 0; x <= 512; x += 4)
            feld.lineTo(x, oben + 20 - x * 0.06 + 6 * std::sin(x / 60.0 + band));
        for (int x = 512; x >= 0; x -= 4)
            feld.lineTo(x, unten + 20 - x * 0.06 + 6 * std::sin(x / 60.0 + band + 0.4));
        feld.closeSubpath();
        p.setBrush(farben[band % 6]);
        p.drawPath(feld);
        // Furrows
        p.setPen(QPen(farben[band % 6].darker(118), 1));
        for (int r = 0; r < 6; ++r) {
            QPainterPath furche;
            const double y0 = oben + 24 + r * 5;
            furche.moveTo(0, y0);
            for (int x = 0; x <= 512; x += 8)
                furche.lineTo(x, y0 - x * 0.06 + 6 * std::sin(x / 60.0 + band + 0.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(furche);
        }
        p.setPen(Qt::NoPen);
    }

    // A hedge line and a few trees
    for (int t = 0; t < 14; ++t) {
        const double x = 20 + t * 36 + zufall.bounded(12), y = 146 - 18 * std::sin(x / 70.0) - 9 * std::sin(x / 23.0 + 1);
        p.setBrush(QColor(52, 84, 44));
        p.drawEllipse(QPointF(x, y - 6), 9 + zufall.bounded(5), 11 + zufall.bounded(5));
    }

    // Photographic grain
    p.end();
    for (int y = 0; y < bild.height(); ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const int n = int(zufall.bounded(13)) - 6;
            const QRgb c = zeile[x];
            zeile[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return bild.save(QString::fromLocal8Bit(argv[1]), "JPEG", 88) ? 0 : 1;
}
