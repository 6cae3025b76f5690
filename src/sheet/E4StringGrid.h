#pragma once

#include "sheet/BlattLogik.h"
#include "sheet/BlattZellen.h"

#include <QFlags>
#include <QFontMetrics>
#include <QTableView>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

class BlattModell;
class TStringEdit;

// Widths of display texts in a font. Estimates sum the advance of each
// character, taken once from the font; exact widths measure the whole text
// (kerning and rounding included).
class TextBreiten
{
public:
    explicit TextBreiten(const QFont &schrift);

    // The start of a text whose estimated width reaches `bis` (the whole text
    // when it stays below), and that start's estimate.
    std::string_view anfang(std::string_view utf8, float bis, float &schaetzung)
    {
        // A short ASCII text, which fills nearly every cell, summed without a
        // test per character where the font's advances are whole 64ths of a
        // pixel (one with two-byte characters such as umlauts with a test for
        // them): every partial sum is then exact in a float, so the total is
        // the estimate the sum character by character gives, and when it
        // stays within `bis` (advances are never negative), so did every
        // partial sum.
        if (m_ganzeEinheiten && utf8.size() <= KurzerText) {
            long long summe = einheitenSumme(utf8);
            if (summe >= NichtAscii)
                summe = gemischteSumme(utf8);
            if (summe >= 0) {
                const float gesamt = float(summe) * (1.0f / EinheitenProPixel);
                if (gesamt <= bis) {
                    schaetzung = gesamt;
                    return utf8;
                }
            }
        }
        return anfangEinzeln(utf8, bis, schaetzung);
    }
    // The same character by character, for every text.
    std::string_view anfangEinzeln(std::string_view utf8, float bis, float &schaetzung);

    int genau(std::string_view utf8) const
    {
        return m_genau.horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }

private:
    static constexpr size_t KurzerText = 256;          // bytes: sums stay below 2^24 64ths
    static constexpr int EinheitenProPixel = 64;       // advances in 26.6 fixed point
    static constexpr long long NichtAscii = 1LL << 40; // counted per byte beyond ASCII

    // The sum of m_einheiten over the bytes, eight at a time and the rest
    // without a loop.
    long long einheitenSumme(std::string_view utf8) const
    {
        const auto e = [this, p = utf8.data()](size_t i) {
            return m_einheiten[static_cast<unsigned char>(p[i])];
        };
        long long summe = 0;
        size_t i = 0;
        for (; i + 8 <= utf8.size(); i += 8)
            summe += e(i) + e(i + 1) + e(i + 2) + e(i + 3) + e(i + 4) + e(i + 5) + e(i + 6) + e(i + 7);
        switch (utf8.size() - i) {
        case 7:
            summe += e(i + 6);
            [[fallthrough]];
        case 6:
            summe += e(i + 5);
            [[fallthrough]];
        case 5:
            summe += e(i + 4);
            [[fallthrough]];
        case 4:
            summe += e(i + 3);
            [[fallthrough]];
        case 3:
            summe += e(i + 2);
            [[fallthrough]];
        case 2:
            summe += e(i + 1);
            [[fallthrough]];
        case 1:
            summe += e(i);
            [[fallthrough]];
        default:
            break;
        }
        return summe;
    }
    // The same for a text with two-byte characters, whose advances are kept
    // in 64ths too; -1 for a text with other characters beyond ASCII, broken
    // UTF-8, or an advance of no whole number of 64ths.
    long long gemischteSumme(std::string_view utf8);
    std::string_view weiterMessen(std::string_view utf8, size_t i, float summe, float bis, float &schaetzung);
    float weiteres(std::string_view zeichen);

    QFontMetricsF m_schaetzung;
    QFontMetrics m_genau;
    std::array<float, 128> m_ascii{};
    bool m_ganzeEinheiten = false;            // every ASCII advance a whole number of 64ths, 0 to 512 pixels
    std::array<long long, 256> m_einheiten{}; // ASCII advances in 64ths; NichtAscii for the other bytes
    std::array<float, 2048> m_zweiByte{};     // by the two bytes' 11 bits; -1 until measured
    std::array<int, 2048> m_zweiByteEinheiten{}; // the same in 64ths; -2: no whole number of 64ths
    std::unordered_map<std::string, float> m_weitere;
};

// Header row mode: letters, or the text of data row 1 where it is not blank.
enum TKopfzeileHalten { cnstNichtHalten, cnstHalten };

enum TGridOption {
    goFixedVertLine = 0x0001,
    goFixedHorzLine = 0x0002,
    goVertLine = 0x0004,
    goHorzLine = 0x0008,
    goRangeSelect = 0x0010,
    goDrawFocusSelected = 0x0020,
    goRowSizing = 0x0040,
    goColSizing = 0x0080,
    goRowMoving = 0x0100,
    goColMoving = 0x0200,
    goEditing = 0x0400,
    goTabs = 0x0800,
    goRowSelect = 0x1000,
    goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// Selection test of a cell (1-based, column first); clearing CanSelect refuses it.
using TSelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;

// The typed string grid: 256 data columns by 16384 data rows of text beside
// a header row and column, which carry the printed page numbers. Cells are
// addressed 1-based, column first (row first in EntryRC, TextRC and
// SetActiveCell). The cells live in a BlattZellen store that keeps only the
// cells in use; the view draws every cell itself.
class TE4StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TE4StringGrid(QWidget *AOwner = nullptr);
    ~TE4StringGrid() override;

    // Used range and page numbers.
    void GetLast();  // scans from column 256 and row 16384 down
    void GetLast_(); // scans from LastCol and LastRow down: the range can only shrink
    void ColWidthsChanged();

    // Column sizing from content.
    void ColWidthAuto();  // GetLast, every column sized (may shrink, capped by MaxWeite), pages
    void ColWidthAuto_(); // GetLast_, every column sized
    void ColWidthSpalte(int ZielSpalte); // below 1: every column 1..LastCol
    void TestcollWidth(int ACol, int ARow); // widens the column to that cell, never narrows
    void ColWidthBelegt(); // every used column widened to its widest cell: never narrowed, no cap

    void SetActiveCell(int nRow, int nCol);
    void ClearAll(); // empties every cell, header cells included; the used range stays
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    void SetSelection(int nR1, int nC1, int nR2, int nC2) {}
    void ShowActiveCell() {}
    void LaunchDesigner(const QString &DatName) {}

    // Typed cell access.
    int GetIntCells(int ACol, int ARow) const;   // 0 when the text is no integer
    void SetIntCells(int ACol, int ARow, int Value);
    double GetFloatCells(int ACol, int ARow) const; // 0 when the text is no number
    void SetFloatCells(int ACol, int ARow, double Value);
    QString GetStringCells(int ACol, int ARow) const;
    void SetStringCells(int ACol, int ARow, const QString &Value); // extends the range even when empty
    QString GetTextRC(int ARow, int ACol) const;
    QString GetEntryRC(int ARow, int ACol) const;
    void SetTextRC(int ARow, int ACol, const QString &Value);  // extends only for a non-empty text
    void SetEntryRC(int ARow, int ACol, const QString &Value);
    // The plain cell text; writing it leaves the used range alone.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Value);
    // The same with the stored UTF-8 bytes, for readers that fill a whole
    // sheet; `bereich` extends the used range as SetTextRC does.
    void SetCellsRoh(int ACol, int ARow, std::string_view utf8, bool bereich);
    int ZellTypVon(int ACol, int ARow) const; // ZellTyp of the stored text
    QString AnzeigeText(int ACol, int ARow) const;

    // What typing into a cell does once the editor closes.
    void SetEditText(int ACol, int ARow, const QString &Value);
    // Selection test and the position and cell-text boxes; true when the cell may be selected.
    bool SelectCell(int ACol, int ARow);
    // Draws one cell, data or header, into its rectangle.
    void DrawCell(QPainter *painter, int ACol, int ARow, const QRect &Rect) const;

    int Genauigkeit() const { return FGenauigkeit; }
    void setGenauigkeit(int Value);
    QString NumberFormat() const { return FNumberFormat; }
    void setNumberFormat(const QString &Value);
    QString PrintHeader() const { return FPrintHeader; }
    void setPrintHeader(const QString &Value) { FPrintHeader = Value; }
    QString PrintFooter() const { return FPrintFooter; }
    void setPrintFooter(const QString &Value) { FPrintFooter = Value; }
    int MaxWeite() const { return FMaxWeite; }
    void setMaxWeite(int Value) { FMaxWeite = Value; }
    TKopfzeileHalten KopfZeileHalten() const { return FKopfZeileHalten; }
    void setKopfZeileHalten(TKopfzeileHalten Value) { FKopfZeileHalten = Value; }
    TGridOptions Options() const { return FOptions; }
    void setOptions(TGridOptions Value);
    const TSelectCellEvent &OnSelectCell() const { return FOnSelectCell; }
    void setOnSelectCell(const TSelectCellEvent &Value) { FOnSelectCell = Value; }

    int MaxRow() const { return FMaxRow; }
    int MaxCol() const { return FMaxCol; }
    int MinCol() const { return FMinCol; }
    int MinRow() const { return FMinRow; }
    int LastCol() const { return FLastCol; }
    int LastRow() const { return FLastRow; }

    // Current cell, 1-based.
    int Col() const;
    void setCol(int Value);
    int Row() const;
    void setRow(int Value);

    // Widths and heights in screen pixels; column 0 and row 0 are the headers.
    int ColWidths(int ACol) const;
    void setColWidths(int ACol, int Value);
    int RowHeights(int ARow) const;
    void setRowHeights(int ARow, int Value);

    // Position box and cell-text box, attached by the owner, not owned.
    TStringEdit *ZellPos = nullptr;
    TStringEdit *ZellText = nullptr;

    const BlattZellen &Zellen() const { return m_zellen; }

signals:
    // The grid's own double click; the panel passes it on as its own.
    void OnDblClick(QObject *Sender);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void belegtBis(int ACol, int ARow); // extends the used range
    void schreiben(int ACol, int ARow, const QString &Value);
    void neuZeichnenPlanen(); // the rows changed since the last repaint, where they show
    void allesNeuZeichnen();
    void zeilenGeaendert(int von, int bis)
    {
        m_geaendertVon = std::min(m_geaendertVon, von);
        m_geaendertBis = std::max(m_geaendertBis, bis);
    }
    bool zeilenSichtbar(int von, int bis) const;
    void letzteSuchen(int abSpalte, int abZeile);
    int groessteBreite() const; // the widest a column can be
    int anzeigeBreite(int ACol, int ARow) const;
    static std::string_view messAnfang(std::string_view anzeige, int hoechstens, TextBreiten &breiten,
                                       float &schaetzung);
    int spaltenBreiteAusInhalt(int ACol, TextBreiten &breiten) const;
    int inhaltsBreite(int ACol, TextBreiten &breiten) const;
    void spaltenBreiteSetzen(int ACol, int breite);

    BlattZellen m_zellen;
    BlattModell *m_modell = nullptr;
    int m_breitenSammeln = 0; // > 0 while many widths change: pages once at the end
    bool m_breitenGeaendert = false;
    bool m_neuZeichnenGeplant = false;
    int m_geaendertVon = std::numeric_limits<int>::max(); // rows written since the last repaint
    int m_geaendertBis = -1;

    int FGenauigkeit = 2;
    int FMinRow = 1;
    QString FNumberFormat;
    QString FPrintHeader;
    QString FPrintFooter;
    int FMaxCol = 256;
    int FLastCol = 1;
    int FMaxRow = 16384;
    int FLastRow = 1;
    int FMinCol = 1;
    int FMaxWeite = 0;
    TKopfzeileHalten FKopfZeileHalten = cnstNichtHalten;
    TGridOptions FOptions;
    TSelectCellEvent FOnSelectCell;
};

// Widths of the header column and height of the header row, screen pixels.
constexpr int KopfSpaltenBreite = 34;
constexpr int KopfZeilenHoehe = 17;
constexpr int StandardSpaltenBreite = 34;
constexpr int StandardZeilenHoehe = 17;
