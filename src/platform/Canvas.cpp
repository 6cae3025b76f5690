#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>

// The painter of one operation: the open one of the job, or one of its own
// on the picture for the length of the operation.
class TCanvas::Maler
{
public:
    explicit Maler(const TCanvas &canvas)
    {
        if (canvas.m_maler != nullptr) {
            m_maler = canvas.m_maler;
            m_maler->save();
        } else if (canvas.m_bild != nullptr && !canvas.m_bild->isNull() && m_eigener.begin(canvas.m_bild)) {
            m_maler = &m_eigener;
        }
    }
    ~Maler()
    {
        if (m_maler == &m_eigener)
            m_eigener.end();
        else if (m_maler != nullptr)
            m_maler->restore();
    }
    Maler(const Maler &) = delete;
    Maler &operator=(const Maler &) = delete;

    QPainter *operator->() const { return m_maler; }
    explicit operator bool() const { return m_maler != nullptr; }

private:
    QPainter m_eigener;
    QPainter *m_maler = nullptr;
};

TCanvas::TCanvas(int pixelsProZoll) : m_pixelsProZoll(pixelsProZoll)
{
}

void TCanvas::BildSetzen(QImage *bild)
{
    m_bild = bild;
    m_geraet = bild;
}

void TCanvas::GeraetSetzen(QPaintDevice *geraet)
{
    m_geraet = geraet;
}

void TCanvas::MalerSetzen(QPainter *maler)
{
    m_maler = maler;
}

void TCanvas::FontSetzen(int groessePunkte, bool fett, bool kursiv, bool unterstrichen, const QString &name,
                         const QColor &farbe)
{
    m_fontGroesse = groessePunkte;
    m_fett = fett;
    m_kursiv = kursiv;
    m_unterstrichen = unterstrichen;
    m_fontName = name;
    m_fontFarbe = farbe;
}

int TCanvas::FontHoehePixel() const
{
    // Points to pixels as MulDiv does it: rounded half away from zero.
    return int(std::lround(double(m_fontGroesse) * m_pixelsProZoll / 72.0));
}

QFont TCanvas::Schrift() const
{
    QFont schrift(m_fontName);
    schrift.setPixelSize(std::max(1, FontHoehePixel()));
    schrift.setBold(m_fett);
    schrift.setItalic(m_kursiv);
    schrift.setUnderline(m_unterstrichen);
    schrift.setStrikeOut(false);
    schrift.setKerning(false);
    return schrift;
}

void TCanvas::StiftSetzen(int breitePixel, const QColor &farbe, Qt::PenStyle stil)
{
    m_stiftBreite = breitePixel;
    m_stiftFarbe = farbe;
    m_stiftStil = stil;
}

void TCanvas::PinselSetzen(const QColor &farbe, Qt::BrushStyle stil)
{
    m_pinselFarbe = farbe;
    m_pinselStil = stil;
}

int TCanvas::TextWidth(const QString &text) const
{
    if (m_geraet == nullptr)
        return 0;
    return QFontMetrics(Schrift(), m_geraet).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    if (m_geraet == nullptr)
        return 0;
    return QFontMetrics(Schrift(), m_geraet).height();
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    Maler maler(*this);
    if (!maler)
        return;
    const QFont schrift = Schrift();
    const QFontMetrics masse(schrift, m_geraet);
    if (m_pinselStil == Qt::SolidPattern)
        maler->fillRect(QRect(x, y, masse.horizontalAdvance(text), masse.height()), m_pinselFarbe);
    maler->setFont(schrift);
    maler->setPen(m_fontFarbe);
    maler->drawText(QPoint(x, y + masse.ascent()), text);
}

void TCanvas::TextRect(const QRect &begrenzung, int x, int y, const QString &text)
{
    Maler maler(*this);
    if (!maler)
        return;
    maler->setClipRect(begrenzung, Qt::IntersectClip);
    const QFont schrift = Schrift();
    const QFontMetrics masse(schrift, m_geraet);
    if (m_pinselStil == Qt::SolidPattern)
        maler->fillRect(begrenzung, m_pinselFarbe);
    maler->setFont(schrift);
    maler->setPen(m_fontFarbe);
    maler->drawText(QPoint(x, y + masse.ascent()), text);
}

void TCanvas::MoveTo(int x, int y)
{
    m_stiftX = x;
    m_stiftY = y;
}

void TCanvas::LineTo(int x, int y)
{
    {
        Maler maler(*this);
        if (maler && m_stiftStil != Qt::NoPen) {
            QPen stift(m_stiftFarbe, std::max(1, m_stiftBreite), m_stiftStil, Qt::SquareCap, Qt::MiterJoin);
            maler->setPen(stift);
            maler->setRenderHint(QPainter::Antialiasing, false);
            maler->drawLine(QPoint(m_stiftX, m_stiftY), QPoint(x, y));
        }
    }
    MoveTo(x, y);
}

void TCanvas::FillRect(int links, int oben, int rechts, int unten)
{
    Maler maler(*this);
    if (!maler || m_pinselStil == Qt::NoBrush || rechts <= links || unten <= oben)
        return;
    maler->fillRect(QRect(links, oben, rechts - links, unten - oben), QBrush(m_pinselFarbe, m_pinselStil));
}

void TCanvas::StretchDraw(const QRect &rechteck, const QImage &bild)
{
    Maler maler(*this);
    if (!maler || bild.isNull())
        return;
    maler->setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler->drawImage(rechteck, bild);
}
