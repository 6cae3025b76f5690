/*
 * Shows a spreadsheet-like grid on a QTableView whose cells live in m_zellen. Cells are addressed
 * 1-based, with column 0 and row 0 as the headers, while the model, delegate and headers use
 * 0-based indices and convert at every call. Writes go through schreiben or setzeRoh, may widen
 * the used range (FLastCol, FLastRow) and queue one coalesced repaint. The header row and column
 * hold printed page numbers, which ColWidthsChanged recomputes after width changes and DrawCell
 * colours by parity. Automatic column widths estimate each text with TextBreiten's cached
 * per-character advances and measure exactly only the widest few, while m_breitenSammeln batches
 * resizes so a burst ends in one page recount.
 */
#include "sheet/E4StringGrid.h"

#include "controls/StringEdit.h"
#include "platform/Format.h"
#include "platform/Langarbeit.h"
#include "sheet/BlattModell.h"
#include "sheet/DruckenUnit.h"
#include "tools/EigeneTools.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

const QColor farbeAktuellHinten(0, 0, 128);   // navy
const QColor farbeAktuellText(255, 255, 0);   // yellow
const QColor farbeKopf(225, 225, 225);        // light grey
const QColor farbeKopfGerade(74, 181, 181);   // teal: even page numbers
// Pen for the header's separating lines, drawn by KopfLeiste when the fixed-line options are set.
const QColor farbeKopfLinie(128, 128, 128);

// How many characters of a text can show in `breite` pixels: no glyph of the
// grid's font is narrower than a pixel; twice that leaves room for joining
// and combining characters.
qsizetype zeichenFuer(int breite)
{
    // Example: 100 pixels allow 2*100+16 = 216 characters; a negative width still allows 16.
    return 2 * qsizetype(std::max(breite, 0)) + 16;
}

// No column is wider than the header allows (`hoechstens`): a longer text
// is measured as far as that reaches, with room for the estimate's error.
float messBis(int hoechstens)
{
    // Example: a header limit of 300 pixels measures texts up to an estimated 315 pixels.
    return float(hoechstens) * 1.05f;
}

// Text of a cell at 2 pixels below its top edge, clipped to the cell.
void textZeichnen(QPainter *painter, const QRect &zelle, const QString &text, TextAusrichtung ausrichtung)
{
    if (text.isEmpty())
        return;
    const QFontMetrics fm = painter->fontMetrics();
    // ZellTextLage gets the cell's left and right edges and the text's advance; when it sets
    // lage.sterne, ZellSterne is drawn in place of the text.
    const TextLage lage =
        ZellTextLage(zelle.left(), zelle.left() + zelle.width(), fm.horizontalAdvance(text), ausrichtung);
    painter->save();
    // The clip is intersected with any clip already set, so a long text never paints into the
    // neighbouring cell; save and restore give the caller back its clip.
    painter->setClipRect(zelle, Qt::IntersectClip);
    painter->drawText(lage.x, zelle.top() + 2 + fm.ascent(), lage.sterne ? ZellSterne : text);
    painter->restore();
}

// Refuses a change of the current cell when the grid's selection test says so.
class ZellAuswahl : public QItemSelectionModel
{
public:
    ZellAuswahl(QAbstractItemModel *modell, TE4StringGrid *grid)
        : QItemSelectionModel(modell, grid), m_grid(grid)
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // Model indices are 0-based, SelectCell takes a 1-based column first; an invalid index,
        // which clears the current cell, is passed on without asking.
        if (index.isValid() && !m_grid->SelectCell(index.column() + 1, index.row() + 1))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TE4StringGrid *m_grid;
};

// The in-place editor: a text field whose Enter and arrow keys belong to the
// grid (Enter ends the input, up and down move to the next cell) instead of
// moving the focus to the window's next control.
class ZellEditor : public TStringEdit
{
public:
    explicit ZellEditor(QWidget *parent) : TStringEdit(parent) {}

protected:
    void KeyPress(QChar &Key) override
    {
        // Carriage return is swallowed by clearing Key, so TStringEdit never sees it.
        if (Key == QChar(13)) {
            Key = QChar(); // the delegate commits the text
            return;
        }
        TStringEdit::KeyPress(Key);
    }

    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override
    {
        if (Key == Qt::Key_Up || Key == Qt::Key_Down)
            return; // not taken here: the grid moves the current cell
        TStringEdit::KeyDown(Key, Shift);
    }
};

class ZellDelegate : public QStyledItemDelegate
{
public:
    explicit ZellDelegate(TE4StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Painting is left entirely to DrawCell, which also marks the current cell, so the grid
        // can run with NoSelection.
        m_grid->DrawCell(painter, index.column() + 1, index.row() + 1, option.rect);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new ZellEditor(parent);
        editor->setObjectName("InplaceEditor");
        editor->setFrame(false);
        // The editor takes the grid's font and has no frame, so the text keeps its size and
        // position when editing starts.
        editor->setFont(m_grid->font());
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The editor starts from the stored text of the cell, not from the formatted text that
        // DrawCell shows.
        static_cast<TStringEdit *>(editor)->setText(m_grid->Cells(index.column() + 1, index.row() + 1));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // Committing goes through SetEditText, which for a non-empty text also grows the used
        // range and widens the column if needed.
        m_grid->SetEditText(index.column() + 1, index.row() + 1, static_cast<TStringEdit *>(editor)->text());
    }

private:
    TE4StringGrid *m_grid;
};

// Header row or column: drawn by the grid's DrawCell like every other cell.
class KopfLeiste : public QHeaderView
{
public:
    KopfLeiste(Qt::Orientation richtung, TE4StringGrid *grid) : QHeaderView(richtung, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        painter->setFont(m_grid->font());
        // logicalIndex is 0-based; a horizontal section is header row cell (logicalIndex+1, 0), a
        // vertical one header column cell (0, logicalIndex+1).
        if (orientation() == Qt::Horizontal)
            m_grid->DrawCell(painter, logicalIndex + 1, 0, rect);
        else
            m_grid->DrawCell(painter, 0, logicalIndex + 1, rect);
        painter->setPen(farbeKopfLinie);
        // The separating lines go on top of what DrawCell painted, so its fill cannot cover them.
        if (m_grid->Options() & goFixedVertLine)
            painter->drawLine(rect.topRight(), rect.bottomRight());
        if (m_grid->Options() & goFixedHorzLine)
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TE4StringGrid *m_grid;
};

} // namespace

TextBreiten::TextBreiten(const QFont &schrift) : m_schaetzung(schrift), m_genau(schrift)
{
    // Starts true and stays true only if every one of the 128 ASCII advances is a whole number of
    // units in [0, 32768).
    m_ganzeEinheiten = true;
    for (int c = 0; c < 128; ++c) {
        m_ascii[size_t(c)] = float(m_schaetzung.horizontalAdvance(QChar(c)));
        const float einheiten = m_ascii[size_t(c)] * EinheitenProPixel;
        const bool ganz = einheiten >= 0 && einheiten < 32768 && einheiten == std::floor(einheiten);
        m_ganzeEinheiten = m_ganzeEinheiten && ganz;
        // A fractional advance stores 0 units here; m_ascii keeps the float for estimates either
        // way.
        m_einheiten[size_t(c)] = ganz ? static_cast<long long>(einheiten) : 0;
    }
    // Bytes from 128 on are never whole characters in UTF-8, so they get the NichtAscii mark
    // instead of a width.
    for (size_t b = 128; b < m_einheiten.size(); ++b)
        m_einheiten[b] = NichtAscii;
    // -1 marks a code point not measured yet, in both two-byte tables.
    m_zweiByte.fill(-1);
    m_zweiByteEinheiten.fill(-1);
}

long long TextBreiten::gemischteSumme(std::string_view utf8)
{
    // Sums whole units over ASCII and two-byte UTF-8 only; any longer or broken sequence, or a
    // two-byte character whose width is not whole units, makes the result -1.
    long long summe = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            summe += m_einheiten[b];
            ++i;
            continue;
        }
        // Only what weiteres keeps by code point: a lead byte and one continuation byte.
        if ((b & 0xE0) != 0xC0 || i + 1 >= utf8.size() ||
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) != 0x80)
            return -1;
        // Eleven bits of code point: the lead's low 5 bits shifted by 6, plus the continuation's
        // low 6. Example: C3 A9 gives (0x03<<6)|0x29 = 233.
        const size_t stelle = (size_t(b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        int &einheiten = m_zweiByteEinheiten[stelle];
        if (einheiten == -1) {
            const float e = weiteres(utf8.substr(i, 2)) * EinheitenProPixel;
            // -2 caches "not whole units", so the same character later returns -1 without being
            // measured again.
            einheiten = e >= 0 && e < 32768 && e == std::floor(e) ? int(e) : -2;
        }
        if (einheiten < 0)
            return -1;
        summe += einheiten;
        i += 2;
    }
    return summe;
}

std::string_view TextBreiten::anfangEinzeln(std::string_view utf8, float bis, float &schaetzung)
{
    // ASCII in a loop without calls: the sum stays in a register. From the
    // first other byte on, weiterMessen.
    float summe = 0;
    size_t i = 0;
    const size_t n = utf8.size();
    // The character that crosses `bis` is still added. Example: bis 100 and 6-pixel characters
    // give 96 after 16 characters, the 17th makes 102 and ends the loop, and the start is 17 bytes
    // with estimate 102.
    while (i < n && summe <= bis) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x80)
            return weiterMessen(utf8, i, summe, bis, schaetzung);
        summe += m_ascii[b];
        ++i;
    }
    schaetzung = summe;
    // Pure ASCII advances one byte at a time, so i never passes n here.
    return utf8.substr(0, std::min(i, n));
}

float TextBreiten::weiteres(std::string_view zeichen)
{
    // Two-byte characters (Latin letters with accents, Greek, Cyrillic)
    // fill most texts beyond ASCII: kept by code point, looked up without a key.
    size_t stelle = 0;
    // Only a well-formed lead plus continuation pair uses the table indexed by code point.
    const bool zweiByte = zeichen.size() == 2 && (static_cast<unsigned char>(zeichen[0]) & 0xE0) == 0xC0 &&
                          (static_cast<unsigned char>(zeichen[1]) & 0xC0) == 0x80;
    if (zweiByte) {
        stelle = (size_t(static_cast<unsigned char>(zeichen[0]) & 0x1F) << 6) |
                 (static_cast<unsigned char>(zeichen[1]) & 0x3F);
        if (m_zweiByte[stelle] >= 0)
            return m_zweiByte[stelle];
    } else {
        // Three- and four-byte characters, and pieces that are not a proper pair, are cached by
        // their bytes in m_weitere.
        const auto it = m_weitere.find(std::string(zeichen));
        if (it != m_weitere.end())
            return it->second;
    }
    const float breite =
        float(m_schaetzung.horizontalAdvance(QString::fromUtf8(zeichen.data(), qsizetype(zeichen.size()))));
    if (zweiByte)
        m_zweiByte[stelle] = breite;
    else
        m_weitere.emplace(std::string(zeichen), breite);
    return breite;
}

// anfang from byte i on, with the estimate `summe` of the bytes before it.
std::string_view TextBreiten::weiterMessen(std::string_view utf8, size_t i, float summe, float bis,
                                           float &schaetzung)
{
    // Summed in a local: a sum through the reference would go to memory
    // at every character.
    const size_t n = utf8.size();
    while (i < n && summe <= bis) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            summe += m_ascii[b];
            ++i;
            continue;
        }
        // A lead below 0xE0, including a stray continuation byte, is taken as two bytes; substr
        // shortens the last piece when the text ends early.
        const size_t laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        summe += weiteres(utf8.substr(i, laenge));
        i += laenge;
    }
    schaetzung = summe;
    // A multi-byte lead near the end can push i up to three bytes past n, so i is clamped before
    // substr.
    return utf8.substr(0, std::min(i, n));
}

TE4StringGrid::TE4StringGrid(QWidget *AOwner) : QTableView(AOwner)
{
    DruckenUnitStarten();
    QFont schrift = font();
    // The font is set to 8 points before the headers are made, and the same font is handed to both
    // headers below.
    schrift.setPointSize(8);
    setFont(schrift);

    // The model is handed m_zellen and reads cells from it; the grid is its parent.
    m_modell = new BlattModell(m_zellen, this);
    setModel(m_modell);
    setSelectionModel(new ZellAuswahl(m_modell, this));
    setItemDelegate(new ZellDelegate(this));
    // There is never an item selection, only a current index, which DrawCell colours itself.
    setSelectionMode(QAbstractItemView::NoSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);

    auto *oben = new KopfLeiste(Qt::Horizontal, this);
    auto *links = new KopfLeiste(Qt::Vertical, this);
    setHorizontalHeader(oben);
    setVerticalHeader(links);
    for (QHeaderView *kopf : {oben, links}) {
        kopf->setFont(schrift);
        kopf->setSectionsClickable(false);
        kopf->setHighlightSections(false);
        // A minimum of 1 lets a row or column be dragged down to a single pixel.
        kopf->setMinimumSectionSize(1);
    }
    oben->setDefaultSectionSize(StandardSpaltenBreite);
    oben->setFixedHeight(KopfZeilenHoehe);
    links->setDefaultSectionSize(StandardZeilenHoehe);
    links->setFixedWidth(KopfSpaltenBreite);
    // Each column resize either recounts pages at once or, while m_breitenSammeln is above zero,
    // only notes the change so that the batch can end in one recount.
    connect(oben, &QHeaderView::sectionResized, this, [this] {
        if (m_breitenSammeln > 0)
            m_breitenGeaendert = true;
        else
            ColWidthsChanged();
    });

    setOptions(TGridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected |
               goRowSizing | goColSizing | goEditing | goTabs);
    // Starts on cell (1,1); this passes through ZellAuswahl and so calls SelectCell.
    setCurrentIndex(m_modell->index(0, 0));
}

TE4StringGrid::~TE4StringGrid() = default;

void TE4StringGrid::setOptions(TGridOptions Value)
{
    FOptions = Value;
    // Either line option turns on QTableView's grid, which draws both directions.
    setShowGrid(Value & (goVertLine | goHorzLine));
    horizontalHeader()->setSectionResizeMode(Value & goColSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(Value & goRowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    setTabKeyNavigation(Value & goTabs);
    // With goEditing, typing a key, the edit key or a double click opens ZellDelegate's editor on
    // the current cell.
    if (Value & goEditing)
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    else
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->update();
}

// Used range -----------------------------------------------------------------

void TE4StringGrid::belegtBis(int ACol, int ARow)
{
    // The used range only grows here; only letzteSuchen can move it back.
    FLastCol = std::max(FLastCol, ACol);
    FLastRow = std::max(FLastRow, ARow);
}

void TE4StringGrid::neuZeichnenPlanen()
{
    // Many writes in a row repaint once, when the event loop comes back, and
    // only where they show: rows written below or above the visible ones
    // (most of an import's) repaint nothing.
    if (m_neuZeichnenGeplant)
        return;
    // The flag keeps at most one queued repaint pending, however many writes come before the event
    // loop runs.
    m_neuZeichnenGeplant = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_neuZeichnenGeplant = false;
            // The changed row range is taken and reset to empty (max, -1) in one step, so writes
            // made during the repaint collect a new range.
            const int von = std::exchange(m_geaendertVon, std::numeric_limits<int>::max());
            const int bis = std::exchange(m_geaendertBis, -1);
            // Example: rows 10 to 30 visible, rows 5 to 8 changed: 8 < 10 and 5 > 1, so nothing
            // repaints.
            if (!zeilenSichtbar(von, bis))
                return;
            viewport()->update();
            horizontalHeader()->viewport()->update();
            verticalHeader()->viewport()->update();
        },
        Qt::QueuedConnection);
}

void TE4StringGrid::allesNeuZeichnen()
{
    // The range 0..max includes row 1, so zeilenSichtbar always passes and everything repaints.
    zeilenGeaendert(0, std::numeric_limits<int>::max());
    neuZeichnenPlanen();
}

bool TE4StringGrid::zeilenSichtbar(int von, int bis) const
{
    // Rows 1.. as shown from the viewport's top edge to its bottom edge;
    // below the last row every row after the first visible one counts.
    const int erste = rowAt(0) + 1;
    // rowAt gives a 0-based row, or -1 when the point lies below the last row; erste is already
    // shifted to 1-based.
    const int letzte = rowAt(viewport()->height() - 1);
    if (erste < 1)
        return true; // nothing laid out yet
    // Row 1 shows in the header row too.
    return (von <= 1 && bis >= 1) || (bis >= erste && (letzte < 0 || von <= letzte + 1));
}

void TE4StringGrid::schreiben(int ACol, int ARow, const QString &Value)
{
    // Plain writes do not touch the used range; each public setter decides whether to call
    // belegtBis.
    m_zellen.setzeText(ACol, ARow, Value);
    zeilenGeaendert(ARow, ARow);
    neuZeichnenPlanen();
}

void TE4StringGrid::letzteSuchen(int abSpalte, int abZeile)
{
    // The hourglass while scanning; an hourglass shown before stays.
    const Sanduhr sanduhr;

    // Old page numbers are erased across the old used range before it changes, so none stays
    // behind beyond a smaller range.
    for (int c = 1; c <= FLastCol; ++c)
        m_zellen.setzeRoh(c, 0, {});
    for (int r = 1; r <= FLastRow; ++r)
        m_zellen.setzeRoh(0, r, {});
    // A start below 1 skips the search, and a search returning 0 or less keeps the old bound.
    if (abSpalte >= 1) {
        const int spalte = m_zellen.letzteBelegteSpalte(abSpalte);
        if (spalte > 0)
            FLastCol = spalte;
    }
    if (abZeile >= 1) {
        const int zeile = m_zellen.letzteBelegteZeile(abZeile);
        if (zeile > 0)
            FLastRow = zeile;
    }
    ColWidthsChanged();
}

void TE4StringGrid::GetLast()
{
    // Searches from the grid's full size, FMaxCol and FMaxRow.
    letzteSuchen(FMaxCol, FMaxRow);
}

void TE4StringGrid::GetLast_()
{
    // Searches only from the current used bounds.
    letzteSuchen(FLastCol, FLastRow);
}

void TE4StringGrid::ColWidthsChanged()
{
    SeitenParameter quer;
    quer.inhalt = GetInhaltBreite();
    quer.druckerFaktor = GetDruckerFaktorX();
    quer.groessenFaktor = GroessenFaktor();
    quer.mitUeberschriften = GetMitUeberschriften();
    // With no content width (0 or less) no column page numbers are written.
    if (quer.inhalt > 0) {
        // Index 0 holds the header column's width, so entry c of the result lines up with column
        // c; it is stored as text in row 0, where DrawCell reads its parity.
        std::vector<int> breiten(size_t(FLastCol) + 1);
        breiten[0] = KopfSpaltenBreite;
        for (int c = 1; c <= FLastCol; ++c)
            breiten[size_t(c)] = ColWidths(c);
        const std::vector<int> seiten = SeitenQuer(breiten, quer);
        for (int c = 1; c <= FLastCol; ++c)
            m_zellen.setzeRoh(c, 0, std::to_string(seiten[size_t(c)]));
    }
    SeitenParameter hoch;
    hoch.inhalt = GetInhaltHoehe();
    hoch.druckerFaktor = GetDruckerFaktorY();
    hoch.groessenFaktor = GroessenFaktor();
    hoch.mitUeberschriften = GetMitUeberschriften();
    hoch.mitWiederholungszeile = GetMitWiederholungszeile();
    // Rows use the same scheme as columns, with the header row's height at index 0, and also
    // depend on whether a repeated row is printed.
    if (hoch.inhalt > 0) {
        std::vector<int> hoehen(size_t(FLastRow) + 1);
        hoehen[0] = KopfZeilenHoehe;
        for (int r = 1; r <= FLastRow; ++r)
            hoehen[size_t(r)] = RowHeights(r);
        const std::vector<int> seiten = SeitenHoch(hoehen, hoch);
        for (int r = 1; r <= FLastRow; ++r)
            m_zellen.setzeRoh(0, r, std::to_string(seiten[size_t(r)]));
    }
    // Only the headers show page numbers, so only they repaint.
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// Column sizing ----------------------------------------------------------------

int TE4StringGrid::groessteBreite() const
{
    // The header's maximum section size caps every computed width.
    return horizontalHeader()->maximumSectionSize();
}

int TE4StringGrid::anzeigeBreite(int ACol, int ARow) const
{
    std::string anzeige;
    int art = ArtLeer;
    // Only as many characters as the widest possible column can show are converted for display.
    ZellAnzeigeUtf8(m_zellen.roh(ACol, ARow), FGenauigkeit, anzeige, art, zeichenFuer(groessteBreite()));
    if (anzeige.empty())
        return 0;
    TextBreiten breiten(font());
    float schaetzung = 0;
    const int hoechstens = groessteBreite();
    // 4 pixels of padding are added, and the result never exceeds the header's maximum.
    return std::min(breiten.genau(messAnfang(anzeige, hoechstens, breiten, schaetzung)) + 4, hoechstens);
}

std::string_view TE4StringGrid::messAnfang(std::string_view anzeige, int hoechstens, TextBreiten &breiten,
                                           float &schaetzung)
{
    return breiten.anfang(anzeige, messBis(hoechstens), schaetzung);
}

int TE4StringGrid::inhaltsBreite(int ACol, TextBreiten &breiten) const
{
    // Every cell is estimated; only the widest estimates are measured
    // exactly (an estimate differs from the exact width by kerning and
    // rounding, far less than the margin kept here).
    constexpr size_t GenauGemessen = 16;
    // Example: the widest estimate 200 gives a margin of 2+0.02*200 = 6, so estimates below 194
    // cannot win.
    const auto spielraum = [](float breite) { return 2.0f + 0.02f * breite; };
    struct Kandidat
    {
        float schaetzung;
        std::string anzeige;
    };
    // The list holds each text once. A text that comes again is only
    // counted (`eingereiht`), as if it stood in the list until the next
    // thinning, which it would leave again: the thinning comes after as many
    // cells, and finds the same list, as it would with the text kept twice.
    std::vector<Kandidat> kandidaten;
    // Counts cells taken since the last thinning as if each stood in the list, so thinning comes
    // every 64 accepted cells.
    size_t eingereiht = 0;
    bool neu = false; // a text got in since the last thinning
    float groesste = -1;
    float untergrenze = -1; // with the list full, nothing at or below its narrowest estimate gets in
    const auto ausduennen = [&] {
        eingereiht = kandidaten.size();
        // Without a new text the list is as the last thinning left it.
        if (!neu)
            return;
        neu = false;
        // Removes what fell below the margin of the widest estimate, then sorts widest first, with
        // ties ordered by text so the result does not depend on order.
        const float grenze = groesste - spielraum(groesste);
        std::erase_if(kandidaten, [&](const Kandidat &k) { return k.schaetzung < grenze; });
        std::sort(kandidaten.begin(), kandidaten.end(), [](const Kandidat &a, const Kandidat &b) {
            return a.schaetzung > b.schaetzung || (a.schaetzung == b.schaetzung && a.anzeige < b.anzeige);
        });
        // With 16 or more left, the list is cut to 16 and the narrowest kept estimate becomes the
        // bar a new text must pass.
        if (kandidaten.size() >= GenauGemessen) {
            kandidaten.resize(GenauGemessen);
            untergrenze = kandidaten.back().schaetzung;
        }
        eingereiht = kandidaten.size();
    };
    const auto schonDa = [&](float schaetzung, std::string_view anzeige) {
        // One text has one estimate: only those of the same estimate are compared.
        return std::any_of(kandidaten.begin(), kandidaten.end(), [&](const Kandidat &k) {
            return k.schaetzung == schaetzung && k.anzeige == anzeige;
        });
    };
    // A column is at most as wide as the header allows: of a longer text only
    // the start that reaches that far is looked at, and measured.
    const int hoechstens = groessteBreite();
    const float messGrenze = messBis(hoechstens);
    // The display texts are cut to what the widest possible column can show, as in anzeigeBreite.
    const ZellAnzeiger anzeiger(FGenauigkeit, zeichenFuer(hoechstens));
    std::string puffer;
    int art = ArtLeer;
    float grenze = groesste - spielraum(groesste); // below it no estimate gets in
    m_zellen.spalteDurchlaufen(ACol, 1, FLastRow, [&](int, std::string_view text) {
        const std::string_view anzeige = anzeiger.sicht(text, puffer, art);
        if (anzeige.empty())
            return;
        float schaetzung = 0;
        const std::string_view anfang = breiten.anfang(anzeige, messGrenze, schaetzung);
        // Both bars are checked before the duplicate scan, so most cells cost only an estimate.
        if (schaetzung < grenze || schaetzung <= untergrenze)
            return;
        if (schaetzung > groesste) {
            groesste = schaetzung;
            grenze = groesste - spielraum(groesste);
        }
        // Duplicates are compared by their measured start, which is the only part measured
        // exactly.
        if (!schonDa(schaetzung, anfang)) {
            kandidaten.push_back({schaetzung, std::string(anfang)});
            neu = true;
        }
        if (++eingereiht >= 4 * GenauGemessen)
            ausduennen();
    });
    if (kandidaten.empty())
        return 0;
    // A final thinning leaves at most 16 texts, all within the margin of the widest.
    ausduennen();
    int breite = 0;
    for (const Kandidat &k : kandidaten)
        breite = std::max(breite, breiten.genau(k.anzeige) + 4);
    return std::min(breite, hoechstens);
}

int TE4StringGrid::spaltenBreiteAusInhalt(int ACol, TextBreiten &breiten) const
{
    const int buchstaben = fontMetrics().horizontalAdvance(SpaltenName(ACol));
    // A column never gets narrower than the standard width or its own column name.
    return std::max({StandardSpaltenBreite, buchstaben, inhaltsBreite(ACol, breiten)});
}

void TE4StringGrid::spaltenBreiteSetzen(int ACol, int breite)
{
    // The counter makes the header signal only note the change, leaving the page recount to the
    // caller.
    ++m_breitenSammeln;
    setColWidths(ACol, breite);
    --m_breitenSammeln;
}

void TE4StringGrid::ColWidthSpalte(int ZielSpalte)
{
    // A target below 1 means every used column, 1 through FLastCol.
    const int von = ZielSpalte < 1 ? 1 : ZielSpalte;
    const int bis = ZielSpalte < 1 ? FLastCol : ZielSpalte;
    m_breitenGeaendert = false;
    TextBreiten breiten(font());
    for (int c = von; c <= bis; ++c) {
        int breite = spaltenBreiteAusInhalt(c, breiten);
        // FMaxWeite caps automatic widths only when it is positive.
        if (FMaxWeite > 0 && FMaxWeite < breite)
            breite = FMaxWeite;
        spaltenBreiteSetzen(c, breite);
    }
    // One recount for the whole batch, and only if some width actually changed.
    if (m_breitenGeaendert)
        ColWidthsChanged();
}

void TE4StringGrid::ColWidthAuto()
{
    // Rescans the used range from the grid's full size, fits every used column, and recounts pages
    // whether or not a width changed.
    GetLast();
    ColWidthSpalte(0);
    ColWidthsChanged();
}

void TE4StringGrid::ColWidthAuto_()
{
    // Rescans only within the current used bounds; pages are recounted only if a width changed.
    GetLast_();
    ColWidthSpalte(0);
}

void TE4StringGrid::ColWidthBelegt()
{
    m_breitenGeaendert = false;
    TextBreiten breiten(font());
    for (int c = 1; c <= FLastCol; ++c) {
        const int breite = inhaltsBreite(c, breiten);
        // Columns only grow here: a width already wide enough is kept.
        if (breite > ColWidths(c))
            spaltenBreiteSetzen(c, breite);
    }
    if (m_breitenGeaendert)
        ColWidthsChanged();
}

void TE4StringGrid::TestcollWidth(int ACol, int ARow)
{
    const int breite = anzeigeBreite(ACol, ARow);
    // Grows only; sets the width directly, so the header signal recounts pages at once.
    if (breite > ColWidths(ACol))
        setColWidths(ACol, breite);
}

// Cells ------------------------------------------------------------------------

QString TE4StringGrid::Cells(int ACol, int ARow) const
{
    return m_zellen.text(ACol, ARow);
}

void TE4StringGrid::SetCells(int ACol, int ARow, const QString &Value)
{
    schreiben(ACol, ARow, Value);
}

void TE4StringGrid::SetCellsRoh(int ACol, int ARow, std::string_view utf8, bool bereich)
{
    // Raw bytes go into storage unconverted; `bereich` decides whether a non-empty value extends
    // the used range.
    m_zellen.setzeRoh(ACol, ARow, utf8);
    zeilenGeaendert(ARow, ARow);
    neuZeichnenPlanen();
    if (bereich && !utf8.empty())
        belegtBis(ACol, ARow);
}

int TE4StringGrid::ZellTypVon(int ACol, int ARow) const
{
    return ZellTyp(m_zellen.roh(ACol, ARow));
}

QString TE4StringGrid::AnzeigeText(int ACol, int ARow) const
{
    return ZellAnzeigeText(m_zellen.roh(ACol, ARow), FGenauigkeit);
}

int TE4StringGrid::GetIntCells(int ACol, int ARow) const
{
    int wert = 0;
    // A cell that is not an integer reads as 0.
    return TryStrToInt(Cells(ACol, ARow), wert) ? wert : 0;
}

void TE4StringGrid::SetIntCells(int ACol, int ARow, int Value)
{
    schreiben(ACol, ARow, QString::number(Value));
    belegtBis(ACol, ARow);
}

double TE4StringGrid::GetFloatCells(int ACol, int ARow) const
{
    long double wert = 0;
    // The text's decimal separator is adjusted by DezimaltrennerLokal before parsing; a failure
    // reads as 0.
    return TryStrToFloat(DezimaltrennerLokal(Cells(ACol, ARow)), wert) ? double(wert) : 0.0;
}

void TE4StringGrid::SetFloatCells(int ACol, int ARow, double Value)
{
    // thread_local keeps one buffer per thread, reused across calls.
    thread_local std::string text;
    FloatToStrUtf8(Value, text);
    m_zellen.setzeRoh(ACol, ARow, text);
    zeilenGeaendert(ARow, ARow);
    neuZeichnenPlanen();
    belegtBis(ACol, ARow);
}

QString TE4StringGrid::GetStringCells(int ACol, int ARow) const
{
    return Cells(ACol, ARow);
}

void TE4StringGrid::SetStringCells(int ACol, int ARow, const QString &Value)
{
    // Unlike SetTextRC, this extends the used range even for an empty value.
    schreiben(ACol, ARow, Value);
    belegtBis(ACol, ARow);
}

QString TE4StringGrid::GetTextRC(int ARow, int ACol) const
{
    // Row comes first in the *RC accessors; Cells takes the column first.
    return Cells(ACol, ARow);
}

QString TE4StringGrid::GetEntryRC(int ARow, int ACol) const
{
    return Cells(ACol, ARow);
}

void TE4StringGrid::SetTextRC(int ARow, int ACol, const QString &Value)
{
    schreiben(ACol, ARow, Value);
    // Clearing a cell leaves the used range as it was.
    if (!Value.isEmpty())
        belegtBis(ACol, ARow);
}

void TE4StringGrid::SetEntryRC(int ARow, int ACol, const QString &Value)
{
    SetTextRC(ARow, ACol, Value);
}

void TE4StringGrid::SetEditText(int ACol, int ARow, const QString &Value)
{
    schreiben(ACol, ARow, Value);
    // An empty commit neither extends the range nor widens the column.
    if (Value.isEmpty())
        return;
    belegtBis(ACol, ARow);
    TestcollWidth(ACol, ARow);
}

void TE4StringGrid::ClearAll()
{
    m_zellen.leeren();
    // The model is told everything changed, since cells vanished at once.
    m_modell->allesGeaendert();
    allesNeuZeichnen();
}

void TE4StringGrid::DeleteColumn(int ACol)
{
    // Out-of-range columns are ignored, including the header column 0.
    if (ACol < 1 || ACol > FMaxCol)
        return;
    m_zellen.spalteEntfernen(ACol);
    ++m_breitenSammeln;
    // Each width moves one column left to follow its cells; the last column gets the standard
    // width, and the batch ends in one page recount.
    for (int c = ACol; c < FMaxCol; ++c)
        setColWidths(c, ColWidths(c + 1));
    setColWidths(FMaxCol, StandardSpaltenBreite);
    --m_breitenSammeln;
    ColWidthsChanged();
    m_modell->allesGeaendert();
}

void TE4StringGrid::DeleteRow(int ARow)
{
    if (ARow < 1 || ARow > FMaxRow)
        return;
    m_zellen.zeileEntfernen(ARow);
    QHeaderView *links = verticalHeader();
    for (int r = ARow; r < FMaxRow; ++r) {
        // Sections already the right size are skipped, so only rows that differ are resized.
        if (links->sectionSize(r - 1) != links->sectionSize(r))
            links->resizeSection(r - 1, links->sectionSize(r));
    }
    // The last row gets the standard height, like the column case.
    links->resizeSection(FMaxRow - 1, StandardZeilenHoehe);
    m_modell->allesGeaendert();
}

// Properties -------------------------------------------------------------------

void TE4StringGrid::setGenauigkeit(int Value)
{
    // Values below -1 are raised to -1.
    FGenauigkeit = std::max(Value, -1);
    ColWidthAuto_();
    viewport()->update();
}

void TE4StringGrid::setNumberFormat(const QString &Value)
{
    FNumberFormat = Value;
    // Only these five formats change the precision; any other string keeps the current one.
    if (Value == "0")
        FGenauigkeit = 0;
    else if (Value == "0.0")
        FGenauigkeit = 1;
    else if (Value == "0.00")
        FGenauigkeit = 2;
    else if (Value == "0.0000")
        FGenauigkeit = 4;
    else if (Value.isEmpty())
        FGenauigkeit = -1;
    // A new format can change every display text, so the used range is rescanned and all columns
    // are fitted again.
    ColWidthAuto();
    viewport()->update();
}

int TE4StringGrid::Col() const
{
    const QModelIndex aktuell = currentIndex();
    // With no current cell, both Col and Row report 1.
    return aktuell.isValid() ? aktuell.column() + 1 : 1;
}

void TE4StringGrid::setCol(int Value)
{
    // Keeps the current row, read from currentIndex.
    setCurrentIndex(m_modell->index(Row() - 1, Value - 1));
}

int TE4StringGrid::Row() const
{
    const QModelIndex aktuell = currentIndex();
    return aktuell.isValid() ? aktuell.row() + 1 : 1;
}

void TE4StringGrid::setRow(int Value)
{
    setCurrentIndex(m_modell->index(Value - 1, Col() - 1));
}

void TE4StringGrid::SetActiveCell(int nRow, int nCol)
{
    // setCol reads Row() after setRow, so if SelectCell refused the new row, the column change
    // happens in the old row.
    setRow(nRow);
    setCol(nCol);
}

int TE4StringGrid::ColWidths(int ACol) const
{
    // Column 0 is the header column with its fixed width; other columns map to header section
    // ACol-1.
    return ACol == 0 ? KopfSpaltenBreite : horizontalHeader()->sectionSize(ACol - 1);
}

void TE4StringGrid::setColWidths(int ACol, int Value)
{
    // Widths outside 1..FMaxCol are ignored.
    if (ACol >= 1 && ACol <= FMaxCol)
        horizontalHeader()->resizeSection(ACol - 1, Value);
}

int TE4StringGrid::RowHeights(int ARow) const
{
    return ARow == 0 ? KopfZeilenHoehe : verticalHeader()->sectionSize(ARow - 1);
}

void TE4StringGrid::setRowHeights(int ARow, int Value)
{
    if (ARow >= 1 && ARow <= FMaxRow)
        verticalHeader()->resizeSection(ARow - 1, Value);
}

// Selection, drawing, double click ------------------------------------------------

bool TE4StringGrid::SelectCell(int ACol, int ARow)
{
    bool CanSelect = true;
    // The handler can veto the move by clearing CanSelect.
    if (FOnSelectCell)
        FOnSelectCell(this, ACol, ARow, CanSelect);
    // The cell text and address fields are updated before the veto is returned, so they show the
    // asked-for cell even when the move is refused.
    if (ZellText != nullptr)
        ZellText->setText(Cells(ACol, ARow));
    if (ZellPos != nullptr)
        ZellPos->setText(ZellAdresse(ACol, ARow));
    return CanSelect;
}

void TE4StringGrid::DrawCell(QPainter *painter, int ACol, int ARow, const QRect &Rect) const
{
    painter->save();
    painter->setFont(font());
    const bool kopf = ACol == 0 || ARow == 0;
    const QModelIndex aktuell = currentIndex();
    // Header cells are never drawn as current.
    const bool istAktuell = !kopf && aktuell.isValid() && aktuell.column() + 1 == ACol && aktuell.row() + 1 == ARow;

    QColor hinten = Qt::white;
    if (istAktuell) {
        hinten = farbeAktuellHinten;
    } else if (kopf) {
        hinten = farbeKopf;
        const std::string_view seite = m_zellen.roh(ACol, ARow);
        // A header cell holding a page number is grey for odd pages and teal for even; text that
        // is not a number reads as 0 and so counts as even.
        if ((ACol >= 1 || ARow >= 1) && !seite.empty())
            hinten = GetIntCells(ACol, ARow) % 2 != 0 ? farbeKopf : farbeKopfGerade;
    }
    painter->fillRect(Rect, hinten);
    painter->setPen(istAktuell ? farbeAktuellText : QColor(Qt::black));

    // Of a long text only what can show is converted and drawn: the
    // characters that fill the cell up to the right edge of what is painted.
    const QPaintDevice *geraet = painter->device();
    // Text beyond the paint device's right edge cannot show, so fewer characters are converted for
    // a cell partly off-screen.
    const int rechts =
        geraet != nullptr ? std::min(Rect.left() + Rect.width(), geraet->width()) : Rect.left() + Rect.width();
    const qsizetype sichtbar = zeichenFuer(rechts - Rect.left());
    if (ACol == 0 && ARow >= 1) {
        // The row header shows the 1-based row number, right-aligned.
        textZeichnen(painter, Rect, QString::number(ARow), TextAusrichtung::Rechts);
    } else if (ARow == 0 && ACol >= 1) {
        const std::string_view ersteZeile = m_zellen.roh(ACol, 1);
        // The first row counts as filled only if some byte is above a space, so blanks or control
        // characters alone keep the column name.
        const bool belegt = std::any_of(ersteZeile.begin(), ersteZeile.end(),
                                        [](char c) { return static_cast<unsigned char>(c) > ' '; });
        if (FKopfZeileHalten == cnstHalten && belegt) {
            const std::string_view anfang = Utf8Anfang(ersteZeile, sichtbar);
            textZeichnen(painter, Rect, QString::fromUtf8(anfang.data(), qsizetype(anfang.size())),
                         TextAusrichtung::Rechts);
        } else {
            textZeichnen(painter, Rect, SpaltenName(ACol), TextAusrichtung::Mitte);
        }
    } else {
        const std::string_view text = m_zellen.roh(ACol, ARow);
        int art = ArtLeer;
        const QString anzeige = ZellAnzeigeText(text, FGenauigkeit, &art, sichtbar);
        // Cells whose display kind is ArtText align left; everything else aligns right.
        textZeichnen(painter, Rect, anzeige, art == ArtText ? TextAusrichtung::Links : TextAusrichtung::Rechts);
    }

    // The dotted frame uses the current cell's text colour and is inset by one pixel so it stays
    // inside Rect.
    if (istAktuell && (FOptions & goDrawFocusSelected)) {
        QPen stift(farbeAktuellText);
        stift.setStyle(Qt::DotLine);
        painter->setPen(stift);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(Rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void TE4StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, which may already open the editor when goEditing is set, and
    // only then is OnDblClick emitted.
    QTableView::mouseDoubleClickEvent(event);
    emit OnDblClick(this);
}
