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

namespace {

int gerundet(long double wert)
{
    return int(RoundGerade(wert));
}

// Draws the cells of one page on the printer's canvas, cell by cell from a
// current position. Positions are printer pixels of the canvas, whose origin
// is the top-left corner of the printable area.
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
        m_canvas.TextOut(m_textLinks, m_textOben, text());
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
        m_canvas.TextRect(zelle(), x, m_textOben, x >= m_links ? zahl : ZellSterne);
        DuennerRahmen();
    }

    void SpaltenKopf()
    {
        const QString buchstaben = SpaltenName(m_spalte);
        const int x = std::max(m_links, (m_links + m_rechts) / 2 - m_canvas.TextWidth(buchstaben) / 2);
        m_canvas.TextRect(zelle(), x, m_textOben, buchstaben);
        DickerRahmen();
    }

    void ZeilenKopf()
    {
        const QString nummer = QString::number(m_zeile);
        const int x = std::max(
            m_links, m_rechts - gerundet(GroessenFaktor() * 2 * DruckerFaktorX + m_canvas.TextWidth(nummer)));
        m_canvas.TextRect(zelle(), x, m_textOben, nummer);
        DickerRahmen();
    }

private:
    static long double fx() { return static_cast<long double>(DruckerFaktorX) * GroessenFaktor(); }
    static long double fy() { return static_cast<long double>(DruckerFaktorY) * GroessenFaktor(); }

    QString text() const { return m_grid.Cells(m_spalte, m_zeile); }
    QRect zelle() const { return QRect(m_links, m_oben, m_rechts - m_links, m_unten - m_oben); }

    void rahmen()
    {
        m_canvas.MoveTo(m_links, m_oben);
        m_canvas.LineTo(m_rechts, m_oben);
        m_canvas.LineTo(m_rechts, m_unten);
        m_canvas.LineTo(m_links, m_unten);
        m_canvas.LineTo(m_links, m_oben);
    }

    TCanvas &m_canvas;
    const TE4StringGrid &m_grid;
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
    const QString kopf = grid->PrintHeader();
    int x = std::max(HalbeBlattBreite - (canvas.TextWidth(kopf) / 2 + PhysicalOffsetX), PhysicalOffsetX);
    int y = std::max(KopfAbstandPixel - PhysicalOffsetY, PhysicalOffsetY);
    canvas.TextOut(x, y, KopfFussTextErsetzen(kopf, DruckSeite, gesamt));
    const QString fuss = grid->PrintFooter();
    x = std::max(HalbeBlattBreite - (canvas.TextWidth(fuss) / 2 + PhysicalOffsetX), PhysicalOffsetX);
    y = (VertRes + PhysicalOffsetY) - (canvas.TextHeight(fuss) + FussAbstandPixel);
    y = std::min(y, VertRes - (canvas.TextHeight(fuss) + 1));
    canvas.TextOut(x, y, KopfFussTextErsetzen(fuss, DruckSeite, gesamt));

    // A page on which no column or no row falls (no page numbers) gets
    // header and footer only.
    if (ersteSpalte > 0 && ersteZeile > 0) {
        ZellZeichner z(canvas, *grid);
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
        }

        int x = x0;
        for (int i = ersteSpalte; i <= letzteSpalte; ++i) {
            int y = y0;
            for (int j = ersteZeile; j <= letzteZeile; ++j) {
                z.setzen(i, j, x, y);
                z.DatenZelle();
                y += z.h(j);
            }
            x += z.w(i);
        }
    }

    ++DruckSeite;
}
