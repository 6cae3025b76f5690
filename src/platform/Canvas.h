#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QLine>
#include <QRect>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <optional>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;
class QRect;

// The class library's canvas: drawing in device pixels with a current font,
// pen and brush. A canvas paints either through a painter that someone else
// keeps open for a whole job (the printer's canvas, between BeginDoc and
// EndDoc) or onto a picture, opening a painter for each operation (so the
// picture may change its size between drawings). Without a device or with
// a painter that cannot start, drawing does nothing and measuring gives 0.
class TCanvas
{
public:
    // pixelsProZoll turns font sizes in points into pixels (the device's LOGPIXELSY).
    explicit TCanvas(int pixelsProZoll = 96);

    void BildSetzen(QImage *bild); // draws onto the picture and measures on it
    // Measures on the device; draws through the painter while one is open on it (nullptr: none).
    void GeraetSetzen(QPaintDevice *geraet);
    void MalerSetzen(QPainter *maler);
    bool MalerOffen() const { return m_maler != nullptr; }
    int PixelsProZoll() const { return m_pixelsProZoll; }
    void setPixelsProZoll(int pixelsProZoll);

    // Many drawings in a row on the open painter of a job: the painter's
    // state is saved once for all of them instead of once per drawing, and
    // font and pen are handed to it only when they change. Without an open
    // painter it does nothing.
    class Stapel
    {
    public:
        explicit Stapel(TCanvas &canvas);
        ~Stapel();
        Stapel(const Stapel &) = delete;
        Stapel &operator=(const Stapel &) = delete;

    private:
        TCanvas &m_canvas;
        bool m_aktiv = false;
    };

    // Font: size in points, face name, style, colour. The height in pixels is
    // Round(size * pixels per inch / 72), like the platform's font height.
    void FontSetzen(int groessePunkte, bool fett, bool kursiv, bool unterstrichen, const QString &name,
                    const QColor &farbe);
    int FontGroesse() const { return m_fontGroesse; }
    int FontHoehePixel() const;
    QString FontName() const { return m_fontName; }
    bool FontFett() const { return m_fett; }

    // Pen: width in pixels (0 draws one pixel), colour, style.
    void StiftSetzen(int breitePixel, const QColor &farbe, Qt::PenStyle stil);
    int StiftBreite() const { return m_stiftBreite; }
    QColor StiftFarbe() const { return m_stiftFarbe; }
    Qt::PenStyle StiftStil() const { return m_stiftStil; }

    void PinselSetzen(const QColor &farbe, Qt::BrushStyle stil);
    QColor PinselFarbe() const { return m_pinselFarbe; }
    Qt::BrushStyle PinselStil() const { return m_pinselStil; }

    // Text with the top-left corner of its cell at (x, y); with a solid
    // brush the cell is filled first, as the platform draws opaque text.
    void TextOut(int x, int y, const QString &text);
    // The same, clipped to the rectangle.
    void TextRect(const QRect &begrenzung, int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // The pixels the text covers when drawn with its top-left corner at (0, 0)
    // (at least those; glyphs may reach beyond its advance).
    QRect TextTinte(const QString &text) const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Each line drawn as LineTo draws it, all in one go with the current pen;
    // the pen position stays.
    void Linien(const std::vector<QLine> &linien);
    // Fills from the corner (links, oben) to (rechts, unten) with the brush;
    // the right and bottom edge stay out.
    void FillRect(int links, int oben, int rechts, int unten);
    void StretchDraw(const QRect &rechteck, const QImage &bild);

private:
    class Maler;
    QFont Schrift() const;
    // Font and its metrics on the device, made again only when either changes.
    const QFont &SchriftGemerkt() const;
    const QFontMetrics &Masse() const;
    void SchriftVergessen();
    void TextStiftSetzen(QPainter &maler) const;
    // Within a Stapel, texts without a box are gathered as glyphs and drawn
    // together before the next drawing of another kind.
    bool Sammelbar(const QString &text) const;
    void GlyphenSammeln(int x, int y, const QString &text) const;
    void GlyphenZeichnen() const;
    void LinienStiftSetzen(QPainter &maler) const;

    QImage *m_bild = nullptr;
    QPaintDevice *m_geraet = nullptr;
    QPainter *m_maler = nullptr;
    int m_pixelsProZoll = 96;

    int m_fontGroesse = 8;
    bool m_fett = false;
    bool m_kursiv = false;
    bool m_unterstrichen = false;
    QString m_fontName = QStringLiteral("Arial");
    QColor m_fontFarbe = Qt::black;

    int m_stiftBreite = 1;
    QColor m_stiftFarbe = Qt::black;
    Qt::PenStyle m_stiftStil = Qt::SolidLine;

    QColor m_pinselFarbe = Qt::white;
    Qt::BrushStyle m_pinselStil = Qt::SolidPattern;

    int m_stiftX = 0;
    int m_stiftY = 0;

    mutable std::optional<QFont> m_schrift;
    mutable std::optional<QFontMetrics> m_masse;
    mutable int m_masseDpi = 0;
    struct Glyphen
    {
        QRawFont schrift;
        QColor farbe;
        QList<quint32> indizes;
        QList<QPointF> lagen;
    };
    mutable std::optional<Glyphen> m_glyphen;
    // What the font makes of a text, measured once per text while the font
    // stays: width, the pixels it covers, its glyphs from (0, 0).
    struct TextMass
    {
        int breite = -1;
        std::optional<QRect> tinte;
        std::optional<QList<QGlyphRun>> glyphen;
    };
    TextMass &Gemessen(const QString &text) const;
    mutable QHash<QString, TextMass> m_textMasse;
    bool m_stapel = false;            // a Stapel is open on the job's painter
    bool m_stapelSchrift = false;     // the painter has the canvas's font since the Stapel began
};
