// The page printer of the print dialog: one printed page of the sheet with
// header and footer, optional column letters and row numbers, the repeated
// first row and the page's cells. Which columns and rows form a page comes
// from the page numbers the grid wrote into its header row and column.
#include "sheet/DruckenUnit.h"

#include "controls/HCheckBox.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/Printer.h"
#include "sheet/BlattLogik.h"
#include "sheet/E4StringGrid.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace {

int gerundet(long double wert)
{
    return int(RoundGerade(wert));
}

// The frame lines of part of a page, gathered by pen width and drawn in one
// pass: collinear lines that overlap or touch become one line. With square
// caps a joined line covers exactly what its pieces covered.
class Linienzug
{
public:
    void hinzu(int breite, int x1, int y1, int x2, int y2)
    {
        Stift &s = stift(breite);
        if (y1 == y2)
            s.quer.push_back({y1, std::min(x1, x2), std::max(x1, x2)});
        else if (x1 == x2)
            s.hoch.push_back({x1, std::min(y1, y2), std::max(y1, y2)});
        else
            s.schraeg.emplace_back(x1, y1, x2, y2);
    }

    // Draws the gathered lines, thinner pens first, and forgets them. Each
    // line drawn goes to `gezeichnet` as the rectangle its stroke covers.
    void zeichnen(TCanvas &canvas, std::vector<QRect> *gezeichnet = nullptr)
    {
        if (m_stifte.empty())
            return;
        const int breiteVorher = canvas.StiftBreite();
        const QColor farbe = canvas.StiftFarbe();
        const Qt::PenStyle stil = canvas.StiftStil();
        std::sort(m_stifte.begin(), m_stifte.end(),
                  [](const Stift &a, const Stift &b) { return a.breite < b.breite; });
        std::vector<QLine> linien;
        for (Stift &s : m_stifte) {
            linien.clear();
            for (const Strecke &q : zusammenfassen(s.quer))
                linien.emplace_back(q.von, q.fest, q.bis, q.fest);
            for (const Strecke &h : zusammenfassen(s.hoch))
                linien.emplace_back(h.fest, h.von, h.fest, h.bis);
            linien.insert(linien.end(), s.schraeg.begin(), s.schraeg.end());
            canvas.StiftSetzen(s.breite, farbe, stil);
            canvas.Linien(linien);
            if (gezeichnet != nullptr) {
                // Half the width on every side, square caps at the ends.
                const int rand = std::max(1, s.breite) / 2 + 1;
                for (const QLine &l : linien)
                    gezeichnet->push_back(QRect(l.p1(), l.p2()).normalized().adjusted(-rand, -rand, rand, rand));
            }
        }
        canvas.StiftSetzen(breiteVorher, farbe, stil);
        m_stifte.clear();
    }

private:
    struct Strecke
    {
        int fest; // y of a horizontal line, x of a vertical one
        int von;
        int bis;
    };
    struct Stift
    {
        int breite;
        std::vector<Strecke> quer;
        std::vector<Strecke> hoch;
        std::vector<QLine> schraeg;
    };

    Stift &stift(int breite)
    {
        for (Stift &s : m_stifte)
            if (s.breite == breite)
                return s;
        m_stifte.push_back({breite, {}, {}, {}});
        return m_stifte.back();
    }

    static const std::vector<Strecke> &zusammenfassen(std::vector<Strecke> &strecken)
    {
        std::sort(strecken.begin(), strecken.end(), [](const Strecke &a, const Strecke &b) {
            return a.fest != b.fest ? a.fest < b.fest : a.von < b.von;
        });
        size_t n = 0;
        for (const Strecke &s : strecken) {
            if (n > 0 && strecken[n - 1].fest == s.fest && s.von <= strecken[n - 1].bis)
                strecken[n - 1].bis = std::max(strecken[n - 1].bis, s.bis);
            else
                strecken[n++] = s;
        }
        strecken.resize(n);
        return strecken;
    }

    std::vector<Stift> m_stifte;
};

// Draws the cells of one page on the printer's canvas, cell by cell from a
// current position. Positions are printer pixels of the canvas, whose origin
// is the top-left corner of the printable area.
//
// The page is drawn in parts: header and footer, the headings, the repeated
// first row, the data cells. The frames of a part are drawn in one pass when
// the part is done (`TeilAbschliessen`); white boxes of the same part are
// drawn before them, as each cell's frame comes after its box, and whatever a
// box covered of a neighbour's frame the frames drawn later cover again. A
// white box is drawn only where something already drawn lies under it (kept
// in `m_tinte`): on blank paper it would change nothing.
class ZellZeichner
{
public:
    ZellZeichner(TCanvas &canvas, const TE4StringGrid &grid) : m_canvas(canvas), m_grid(grid) {}

    // Printed width of column i and height of row j (0: the headers).
    int w(int spalte) const { return gerundet(m_grid.ColWidths(spalte) * fx()); }
    int h(int zeile) const { return gerundet(m_grid.RowHeights(zeile) * fy()); }

    // The current cell and its top-left corner.
    void setzen(int spalte, int zeile, int x, int y)
    {
        m_spalte = spalte;
        m_zeile = zeile;
        m_x = x;
        m_y = y;
        ZellMasse();
    }

    void ZellMasse()
    {
        m_links = m_x;
        m_oben = m_y;
        m_rechts = gerundet(m_grid.ColWidths(m_spalte) * fx() + m_x);
        m_unten = gerundet(m_grid.RowHeights(m_zeile) * fy() + m_y);
        // An inset of two screen pixels, scaled.
        m_textLinks = gerundet(GroessenFaktor() * 2 * DruckerFaktorX + m_x);
        m_textOben = gerundet(GroessenFaktor() * 2 * DruckerFaktorY + m_y);
    }

    // A text drawn outside the cells (header, footer), opaque like a cell text.
    void FreierText(int x, int y, const QString &text)
    {
        const QRect kasten(x, y, m_canvas.TextWidth(text), m_canvas.TextHeight(text));
        undurchsichtig(kasten, [&] { m_canvas.TextOut(x, y, text); });
        m_tinte.push_back(m_canvas.TextTinte(text).translated(x, y));
    }

    // Solid black in the width the job set (2 pixels).
    void DuennerRahmen()
    {
        m_canvas.StiftSetzen(m_canvas.StiftBreite(), Qt::black, Qt::SolidLine);
        rahmen();
    }

    void DickerRahmen()
    {
        m_canvas.StiftSetzen(4, Qt::black, Qt::SolidLine);
        rahmen();
        m_canvas.StiftSetzen(2, Qt::black, Qt::SolidLine);
    }

    void LeereZelle() { DuennerRahmen(); }
    void LeereKopfZelle() { DickerRahmen(); }

    // A data cell by the kind of its trimmed text.
    void DatenZelle()
    {
        switch (ZellTyp(OhneRandLeerzeichen(text()))) {
        case ArtLeer:
            LeereZelle();
            break;
        case ArtGanzzahl:
            GanzzahlZelle();
            break;
        case ArtDezimal:
            DezimalZelle();
            break;
        default:
            TextZelle();
            break;
        }
    }

    void TextZelle()
    {
        // Opaque on the white brush and not clipped: a long text runs on into
        // the cells to the right.
        const QString t = text();
        const QRect kasten(m_textLinks, m_textOben, m_canvas.TextWidth(t), m_canvas.TextHeight(t));
        undurchsichtig(kasten, [&] { m_canvas.TextOut(m_textLinks, m_textOben, t); });
        // Only cells to the right and below are drawn later: a text that
        // stays inside its cell lies under none of them.
        const QRect glyphen = m_canvas.TextTinte(t).translated(m_textLinks, m_textOben);
        if (glyphen.right() >= m_rechts || glyphen.bottom() >= m_unten)
            m_tinte.push_back(glyphen);
        DuennerRahmen();
    }

    void GanzzahlZelle()
    {
        ZahlRechtsbuendig(OhneRandLeerzeichen(text()));
        DuennerRahmen();
    }

    void DezimalZelle()
    {
        // Thousands points removed, read with the local separator and shown
        // with the sheet's decimals: what the grid's display text does.
        ZahlRechtsbuendig(ZellAnzeigeText(OhneRandLeerzeichen(text()), m_grid.Genauigkeit()));
        DuennerRahmen();
    }

    void ZahlRechtsbuendig(const QString &zahl)
    {
        const int x = m_rechts - gerundet(GroessenFaktor() * 2 * DruckerFaktorX + m_canvas.TextWidth(zahl));
        imKasten(x, x >= m_links ? zahl : ZellSterne);
        DuennerRahmen();
    }

    void SpaltenKopf()
    {
        const QString buchstaben = SpaltenName(m_spalte);
        const int x = std::max(m_links, (m_links + m_rechts) / 2 - m_canvas.TextWidth(buchstaben) / 2);
        imKasten(x, buchstaben);
        DickerRahmen();
    }

    void ZeilenKopf()
    {
        const QString nummer = QString::number(m_zeile);
        const int x = std::max(
            m_links, m_rechts - gerundet(GroessenFaktor() * 2 * DruckerFaktorX + m_canvas.TextWidth(nummer)));
        imKasten(x, nummer);
        DickerRahmen();
    }

    // Draws the frames gathered since the last call. Frames of a part that
    // more parts follow may lie under their white boxes.
    void TeilAbschliessen(bool folgtNoch)
    {
        m_linien.zeichnen(m_canvas, folgtNoch ? &m_tinte : nullptr);
    }

    // Columns are drawn left to right: what lies wholly left of the column
    // that begins at x is under no cell still to come.
    void SpalteBeginnt(int x)
    {
        std::erase_if(m_tinte, [x](const QRect &r) { return r.right() < x; });
    }

private:
    static long double fx() { return static_cast<long double>(DruckerFaktorX) * GroessenFaktor(); }
    static long double fy() { return static_cast<long double>(DruckerFaktorY) * GroessenFaktor(); }

    QString text() const { return m_grid.Cells(m_spalte, m_zeile); }
    QRect zelle() const { return QRect(m_links, m_oben, m_rechts - m_links, m_unten - m_oben); }

    bool liegtAufTinte(const QRect &r) const
    {
        return std::any_of(m_tinte.begin(), m_tinte.end(), [&](const QRect &t) { return t.intersects(r); });
    }

    // Draws with the job's brush where the box covers something, else without.
    template<class Zeichnen>
    void undurchsichtig(const QRect &kasten, Zeichnen zeichnen)
    {
        if (m_canvas.PinselStil() != Qt::SolidPattern || liegtAufTinte(kasten)) {
            zeichnen();
            return;
        }
        const QColor farbe = m_canvas.PinselFarbe();
        m_canvas.PinselSetzen(farbe, Qt::NoBrush);
        zeichnen();
        m_canvas.PinselSetzen(farbe, Qt::SolidPattern);
    }

    // A text at (x, text top) clipped to the cell, which is filled with the
    // brush first. The clip is left out where the glyphs stay inside the
    // cell anyway, and the fill where nothing lies under the cell.
    void imKasten(int x, const QString &t)
    {
        const QRect z = zelle();
        const bool innen = z.contains(m_canvas.TextTinte(t).translated(x, m_textOben));
        undurchsichtig(z, [&] {
            if (innen && m_canvas.PinselStil() != Qt::SolidPattern)
                m_canvas.TextOut(x, m_textOben, t);
            else
                m_canvas.TextRect(z, x, m_textOben, t);
        });
    }

    void rahmen()
    {
        const int b = m_canvas.StiftBreite();
        m_linien.hinzu(b, m_links, m_oben, m_rechts, m_oben);
        m_linien.hinzu(b, m_rechts, m_oben, m_rechts, m_unten);
        m_linien.hinzu(b, m_rechts, m_unten, m_links, m_unten);
        m_linien.hinzu(b, m_links, m_unten, m_links, m_oben);
    }

    TCanvas &m_canvas;
    const TE4StringGrid &m_grid;
    Linienzug m_linien;
    std::vector<QRect> m_tinte; // what may lie under a white box still to come
    int m_spalte = 0;
    int m_zeile = 0;
    int m_x = 0;
    int m_y = 0;
    int m_links = 0;
    int m_oben = 0;
    int m_rechts = 0;
    int m_unten = 0;
    int m_textLinks = 0;
    int m_textOben = 0;
};

// First and last index 1..letzte whose page number (in the header row or
// column) equals `seite`; 0 and 0 when none does. The scan stops at the
// first empty header cell or a later page.
std::pair<int, int> seitenBereich(const TE4StringGrid &grid, bool spalten, int seite)
{
    int erste = 0;
    int letzte = 0;
    const int ende = spalten ? grid.LastCol() : grid.LastRow();
    for (int i = 1; i <= ende; ++i) {
        const int c = spalten ? i : 0;
        const int r = spalten ? 0 : i;
        if (OhneRandLeerzeichen(grid.Cells(c, r)).isEmpty() || grid.GetIntCells(c, r) > seite)
            break;
        if (grid.GetIntCells(c, r) == seite) {
            if (erste == 0)
                erste = i;
            letzte = i;
        }
    }
    return {erste, letzte};
}

} // namespace

void TBlattDruckenForm::DruckeBlattSeite(int quer, int hoch)
{
    const TE4StringGrid *grid = Grid();
    if (grid == nullptr || !Printing())
        return;
    TCanvas &canvas = PrinterCanvas();
    if (DruckSeite > 1)
        NewPage();

    const auto [ersteSpalte, letzteSpalte] = seitenBereich(*grid, true, quer);
    const auto [ersteZeile, letzteZeile] = seitenBereich(*grid, false, hoch);
    const int gesamt = SeitenGesamt();

    // Header and footer, centred by the width of the text before its macros
    // are replaced, and kept on the paper.
    const TCanvas::Stapel stapel(canvas);
    ZellZeichner z(canvas, *grid);
    const QString kopf = grid->PrintHeader();
    int x = std::max(HalbeBlattBreite - (canvas.TextWidth(kopf) / 2 + PhysicalOffsetX), PhysicalOffsetX);
    int y = std::max(KopfAbstandPixel - PhysicalOffsetY, PhysicalOffsetY);
    z.FreierText(x, y, KopfFussTextErsetzen(kopf, DruckSeite, gesamt));
    const QString fuss = grid->PrintFooter();
    x = std::max(HalbeBlattBreite - (canvas.TextWidth(fuss) / 2 + PhysicalOffsetX), PhysicalOffsetX);
    y = (VertRes + PhysicalOffsetY) - (canvas.TextHeight(fuss) + FussAbstandPixel);
    y = std::min(y, VertRes - (canvas.TextHeight(fuss) + 1));
    z.FreierText(x, y, KopfFussTextErsetzen(fuss, DruckSeite, gesamt));

    // A page on which no column or no row falls (no page numbers) gets
    // header and footer only.
    if (ersteSpalte > 0 && ersteZeile > 0) {
        int x0 = RandLinksPixel - PhysicalOffsetX;
        int y0 = RandObenPixel - PhysicalOffsetY;
        const bool wiederholen = ersteZeile > 1 && HCheckBoxWiederholungszeile->isChecked();

        if (HCheckBoxUeberschriften->isChecked()) {
            z.setzen(0, 0, x0, y0);
            z.LeereKopfZelle();
            int x = x0 + z.w(0);
            for (int i = ersteSpalte; i <= letzteSpalte; ++i) {
                z.setzen(i, 0, x, y0);
                z.SpaltenKopf();
                x += z.w(i);
            }
            int y = y0 + z.h(0);
            if (wiederholen) {
                z.setzen(0, 1, x0, y);
                z.ZeilenKopf();
                y += z.h(1);
            }
            for (int j = ersteZeile; j <= letzteZeile; ++j) {
                z.setzen(0, j, x0, y);
                z.ZeilenKopf();
                y += z.h(j);
            }
            x0 += z.w(0);
            y0 += z.h(0);
            z.TeilAbschliessen(true);
        }

        if (wiederholen) {
            int x = x0;
            for (int i = ersteSpalte; i <= letzteSpalte; ++i) {
                z.setzen(i, 1, x, y0);
                if (OhneRandLeerzeichen(grid->Cells(i, 1)).isEmpty()) {
                    z.LeereKopfZelle();
                } else {
                    z.DatenZelle();
                    z.DickerRahmen();
                }
                x += z.w(i);
            }
            y0 += z.h(1);
            z.TeilAbschliessen(true);
        }

        int x = x0;
        for (int i = ersteSpalte; i <= letzteSpalte; ++i) {
            z.SpalteBeginnt(x);
            int y = y0;
            for (int j = ersteZeile; j <= letzteZeile; ++j) {
                z.setzen(i, j, x, y);
                z.DatenZelle();
                y += z.h(j);
            }
            x += z.w(i);
        }
        z.TeilAbschliessen(false);
    }

    ++DruckSeite;
}
