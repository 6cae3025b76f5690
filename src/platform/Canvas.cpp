/*
 * Draws text, lines, fills and pictures either through the job's painter set by MalerSetzen or
 * through a painter of its own opened on the picture for one operation; Maler makes that choice
 * for each drawing call. A Stapel saves the job painter's state once for a run of drawings. Inside
 * it, plain one-line texts are gathered as glyphs in m_glyphen and drawn in one batch when the
 * font or colour changes, when another drawing opens a Maler, or when the Stapel ends. The font,
 * its metrics and the sizes measured for each text are cached, and SchriftVergessen drops them all
 * when the font, the device or the resolution changes.
 */
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>

#include <cmath>

// The painter of one operation: the open one of the job, or one of its own
// on the picture for the length of the operation. The job's painter keeps its
// state across the operation, unless a Stapel has saved it for many.
class TCanvas::Maler
{
public:
    // Three cases. Inside a Stapel it uses the job's painter without saving and first draws the
    // gathered glyphs, so they lie below this drawing. Without a Stapel it saves the painter's
    // state for the destructor to restore. Otherwise it opens m_eigener on the picture; if begin
    // fails, m_maler stays null and the operation does nothing.
    explicit Maler(const TCanvas &canvas)
    {
        if (canvas.m_maler != nullptr && canvas.m_stapel) {
            m_maler = canvas.m_maler;
            m_stapel = true;
            canvas.GlyphenZeichnen(); // texts gathered before go first
        } else if (canvas.m_maler != nullptr) {
            m_maler = canvas.m_maler;
            m_maler->save();
        } else if (canvas.m_bild != nullptr && !canvas.m_bild->isNull() && m_eigener.begin(canvas.m_bild)) {
            m_maler = &m_eigener;
        }
    }
    // Only a painter of its own is ended, and only state saved in the constructor is restored, so
    // the job's painter stays open.
    ~Maler()
    {
        if (m_maler == &m_eigener)
            m_eigener.end();
        else if (m_maler != nullptr && !m_stapel)
            m_maler->restore();
    }
    Maler(const Maler &) = delete;
    Maler &operator=(const Maler &) = delete;

    QPainter *operator->() const { return m_maler; }
    QPainter &operator*() const { return *m_maler; }
    explicit operator bool() const { return m_maler != nullptr; }
    bool imStapel() const { return m_stapel; }

private:
    QPainter m_eigener;
    QPainter *m_maler = nullptr;
    bool m_stapel = false;
};

// A nested Stapel or one without an open painter stays inactive, so only the outermost one saves
// and restores. m_stapelSchrift is cleared so that the first text sets the font once again.
TCanvas::Stapel::Stapel(TCanvas &canvas) : m_canvas(canvas)
{
    if (canvas.m_maler == nullptr || canvas.m_stapel)
        return;
    canvas.m_maler->save();
    canvas.m_stapel = true;
    canvas.m_stapelSchrift = false;
    m_aktiv = true;
}

TCanvas::Stapel::~Stapel()
{
    if (!m_aktiv)
        return;
    // Gathered glyphs are drawn while the Stapel's painter state is still in place; the restore
    // then undoes the pen they set.
    m_canvas.GlyphenZeichnen();
    m_canvas.m_stapel = false;
    if (m_canvas.m_maler != nullptr)
        m_canvas.m_maler->restore();
}

TCanvas::TCanvas(int pixelsProZoll) : m_pixelsProZoll(pixelsProZoll)
{
}

void TCanvas::BildSetzen(QImage *bild)
{
    m_bild = bild;
    m_geraet = bild;
    SchriftVergessen();
}

void TCanvas::GeraetSetzen(QPaintDevice *geraet)
{
    m_geraet = geraet;
    SchriftVergessen();
}

// The font's pixel height depends on the resolution, so cached fonts and sizes go only when it
// really changes.
void TCanvas::setPixelsProZoll(int pixelsProZoll)
{
    if (pixelsProZoll != m_pixelsProZoll)
        SchriftVergessen();
    m_pixelsProZoll = pixelsProZoll;
}

void TCanvas::SchriftVergessen()
{
    m_schrift.reset();
    m_masse.reset();
    m_textMasse.clear();
    m_stapelSchrift = false;
}

// operator[] adds an unmeasured entry (width -1, nothing else) for a new text. Once 20000 texts
// are held, everything is dropped and measuring starts over.
TCanvas::TextMass &TCanvas::Gemessen(const QString &text) const
{
    // Sheets repeat their texts; a sheet of only different ones is not
    // kept whole.
    if (m_textMasse.size() >= 20000)
        m_textMasse.clear();
    return m_textMasse[text];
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
    SchriftVergessen();
}

// Example: 8 pt at 96 pixels per inch gives 8 * 96 / 72 = 10.67, rounded to 11 pixels; at 300
// pixels per inch 33.3 gives 33.
int TCanvas::FontHoehePixel() const
{
    // Points to pixels as MulDiv does it: rounded half away from zero.
    return int(std::lround(double(m_fontGroesse) * m_pixelsProZoll / 72.0));
}

QFont TCanvas::Schrift() const
{
    QFont schrift(m_fontName);
    // A size of 0 points would give 0 pixels; the font gets at least 1.
    schrift.setPixelSize(std::max(1, FontHoehePixel()));
    schrift.setBold(m_fett);
    schrift.setItalic(m_kursiv);
    schrift.setUnderline(m_unterstrichen);
    schrift.setStrikeOut(false);
    schrift.setKerning(false);
    return schrift;
}

const QFont &TCanvas::SchriftGemerkt() const
{
    if (!m_schrift)
        m_schrift = Schrift();
    return *m_schrift;
}

// The metrics are made for the device so they use its resolution. A change of resolution also
// clears the sizes of single texts, which were measured with the old metrics.
const QFontMetrics &TCanvas::Masse() const
{
    // A picture replaced by one of another resolution measures anew.
    const int dpi = m_geraet != nullptr ? m_geraet->logicalDpiY() : 0;
    if (!m_masse || dpi != m_masseDpi) {
        m_masse.emplace(SchriftGemerkt(), m_geraet);
        m_masseDpi = dpi;
        m_textMasse.clear();
    }
    return *m_masse;
}

void TCanvas::TextStiftSetzen(QPainter &maler) const
{
    // QPainter hands a pen equal to its current one on to no one.
    maler.setPen(m_fontFarbe);
}

void TCanvas::LinienStiftSetzen(QPainter &maler) const
{
    // A width of 0 still draws one pixel. Without antialiasing, lines keep whole device pixels;
    // the hint also stays set on the painter within a Stapel.
    maler.setPen(QPen(m_stiftFarbe, std::max(1, m_stiftBreite), m_stiftStil, Qt::SquareCap, Qt::MiterJoin));
    maler.setRenderHint(QPainter::Antialiasing, false);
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

// The width is measured once per text and font and is then read from the cache; -1 means not yet
// measured.
int TCanvas::TextWidth(const QString &text) const
{
    if (m_geraet == nullptr)
        return 0;
    const QFontMetrics &masse = Masse();
    TextMass &m = Gemessen(text);
    if (m.breite < 0)
        m.breite = masse.horizontalAdvance(text);
    return m.breite;
}

int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    if (m_geraet == nullptr)
        return 0;
    return Masse().height();
}

QRect TCanvas::TextTinte(const QString &text) const
{
    if (m_geraet == nullptr)
        return {};
    const QFontMetrics &masse = Masse();
    TextMass &m = Gemessen(text);
    if (!m.tinte)
        m.tinte = masse.boundingRect(text).translated(0, masse.ascent());
    return *m.tinte;
}

// A text of one line in a plain font, whose glyphs may join those of other
// texts and be drawn with them.
bool TCanvas::Sammelbar(const QString &text) const
{
    // Glyph runs carry no underline, so underlined texts are drawn with drawText. Only code points
    // from space up to below U+0590 qualify.
    if (!m_stapel || m_unterstrichen)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x590; });
}

// The text is laid out once and its glyph runs are cached from (0, 0). Each call adds them to the
// pending batch, shifted by (x, y). A run whose raw font or colour differs from the batch first
// draws the batch, so one batch holds a single font and colour.
void TCanvas::GlyphenSammeln(int x, int y, const QString &text) const
{
    const QFontMetrics &masse = Masse();
    TextMass &m = Gemessen(text);
    if (!m.glyphen) {
        QTextLayout satz(text, SchriftGemerkt(), m_geraet);
        satz.beginLayout();
        QTextLine zeile = satz.createLine();
        satz.endLayout();
        m.glyphen.emplace();
        if (zeile.isValid()) {
            // The baseline where drawText puts it: the font's ascent below the top.
            const QPointF verschiebung(0, masse.ascent() - zeile.ascent());
            for (QGlyphRun lauf : satz.glyphRuns()) {
                QList<QPointF> lagen = lauf.positions();
                for (QPointF &lage : lagen)
                    lage += verschiebung;
                lauf.setPositions(lagen);
                m.glyphen->append(lauf);
            }
        }
    }
    const QPointF ursprung(x, y);
    for (const QGlyphRun &lauf : *m.glyphen) {
        if (m_glyphen.has_value() && (m_glyphen->schrift != lauf.rawFont() || m_glyphen->farbe != m_fontFarbe))
            GlyphenZeichnen();
        if (!m_glyphen.has_value())
            m_glyphen = Glyphen{lauf.rawFont(), m_fontFarbe, {}, {}};
        m_glyphen->indizes.append(lauf.glyphIndexes());
        for (const QPointF &lage : lauf.positions())
            m_glyphen->lagen.append(lage + ursprung);
    }
}

// The batch's positions are already absolute, so it is drawn at (0, 0). Without an open painter
// the pending glyphs are dropped.
void TCanvas::GlyphenZeichnen() const
{
    if (!m_glyphen.has_value())
        return;
    if (m_maler != nullptr && !m_glyphen->indizes.isEmpty()) {
        QGlyphRun lauf;
        lauf.setRawFont(m_glyphen->schrift);
        lauf.setGlyphIndexes(m_glyphen->indizes);
        lauf.setPositions(m_glyphen->lagen);
        m_maler->setPen(m_glyphen->farbe);
        m_maler->drawGlyphRun(QPointF(0, 0), lauf);
    }
    m_glyphen.reset();
}

// Quick path: without a solid brush, a gatherable text inside a Stapel opens no Maler, so earlier
// glyphs are not drawn yet and keep growing the batch.
void TCanvas::TextOut(int x, int y, const QString &text)
{
    if (m_pinselStil != Qt::SolidPattern && m_maler != nullptr && Sammelbar(text)) {
        GlyphenSammeln(x, y, text);
        return;
    }
    Maler maler(*this);
    if (!maler)
        return;
    const QFontMetrics &masse = Masse();
    // The filled cell is as wide as the text's advance and as high as the font; gathered text is
    // drawn later, above it.
    if (m_pinselStil == Qt::SolidPattern)
        maler->fillRect(QRect(x, y, masse.horizontalAdvance(text), masse.height()), m_pinselFarbe);
    if (Sammelbar(text)) {
        GlyphenSammeln(x, y, text);
        return;
    }
    // Within a Stapel the font is handed over once; outside one, the Maler's restore undoes it, so
    // it is set every time.
    if (!maler.imStapel() || !m_stapelSchrift) {
        maler->setFont(SchriftGemerkt());
        m_stapelSchrift = maler.imStapel();
    }
    TextStiftSetzen(*maler);
    maler->drawText(QPoint(x, y + masse.ascent()), text);
}

// Never gathered, because the clip must apply to the drawing itself.
void TCanvas::TextRect(const QRect &begrenzung, int x, int y, const QString &text)
{
    Maler maler(*this);
    if (!maler)
        return;
    if (!maler.imStapel() || !m_stapelSchrift) {
        maler->setFont(SchriftGemerkt());
        m_stapelSchrift = maler.imStapel();
    }
    TextStiftSetzen(*maler);
    // The clip goes again with the state saved for it; font and pen stay.
    const bool sichern = maler.imStapel();
    if (sichern)
        maler->save();
    maler->setClipRect(begrenzung, Qt::IntersectClip);
    const QFontMetrics &masse = Masse();
    if (m_pinselStil == Qt::SolidPattern)
        maler->fillRect(begrenzung, m_pinselFarbe);
    maler->drawText(QPoint(x, y + masse.ascent()), text);
    if (sichern)
        maler->restore();
}

void TCanvas::MoveTo(int x, int y)
{
    m_stiftX = x;
    m_stiftY = y;
}

// The inner scope ends the Maler before MoveTo. The pen position moves even when nothing is drawn
// (no painter, or pen style NoPen).
void TCanvas::LineTo(int x, int y)
{
    {
        Maler maler(*this);
        if (maler && m_stiftStil != Qt::NoPen) {
            LinienStiftSetzen(*maler);
            maler->drawLine(QPoint(m_stiftX, m_stiftY), QPoint(x, y));
        }
    }
    MoveTo(x, y);
}

void TCanvas::Linien(const std::vector<QLine> &linien)
{
    Maler maler(*this);
    if (!maler || m_stiftStil == Qt::NoPen || linien.empty())
        return;
    LinienStiftSetzen(*maler);
    maler->drawLines(linien.data(), int(linien.size()));
}

// Example: (10, 10, 20, 15) fills 10 by 5 pixels, columns 10 to 19 and rows 10 to 14; an empty or
// reversed rectangle draws nothing.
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
    // Smooth scaling for stretched pictures; outside a Stapel the Maler's restore undoes the hint
    // afterwards.
    maler->setRenderHint(QPainter::SmoothPixmapTransform, true);
    maler->drawImage(rechteck, bild);
}
