#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Cell store of the sheet: columns 0..256 and rows 0..16384 (column 0 and
// row 0 are the header cells). Only cells in use take memory: texts are kept
// as UTF-8 in blocks of 64 rows per column, a block exists only while one of
// its cells holds text. Counts of non-empty cells per column and per row
// make the used-range scan independent of the sheet's size.
class BlattZellen
{
public:
    static constexpr int SpaltenAnzahl = 257; // header column + 256
    static constexpr int ZeilenAnzahl = 16385; // header row + 16384

    BlattZellen();

    // Out-of-range positions read as empty and are not written.
    QString text(int spalte, int zeile) const;
    std::string_view roh(int spalte, int zeile) const;
    void setzeText(int spalte, int zeile, const QString &text);
    void setzeRoh(int spalte, int zeile, std::string_view utf8);

    // Calls f(zeile, text) for every non-empty cell of the column in rows
    // von..bis, in row order; blocks without text are skipped.
    template <typename F> void spalteDurchlaufen(int spalte, int von, int bis, F f) const
    {
        if (spalte < 0 || spalte >= SpaltenAnzahl)
            return;
        const Spalte &s = m_spalten[size_t(spalte)];
        if (s.empty())
            return;
        von = std::max(von, 0);
        bis = std::min(bis, ZeilenAnzahl - 1);
        for (int r = von; r <= bis;) {
            const Block *block = s[size_t(r / BlockZeilen)].get();
            const int blockEnde = std::min(bis, (r / BlockZeilen + 1) * BlockZeilen - 1);
            if (block != nullptr) {
                for (; r <= blockEnde; ++r) {
                    const std::string &text = block->texte[size_t(r % BlockZeilen)];
                    if (!text.empty())
                        f(r, std::string_view(text));
                }
            }
            r = blockEnde + 1;
        }
    }

    // The texts of the 64-row block of a column that holds the row (the
    // block's first row is zeile - zeile % BlockZeilen); nullptr when none of
    // them holds text. For reading a sheet row by row.
    const std::string *blockTexte(int spalte, int zeile) const
    {
        if (!gueltig(spalte, zeile) || m_spalten[size_t(spalte)].empty())
            return nullptr;
        const Block *block = m_spalten[size_t(spalte)][size_t(zeile / BlockZeilen)].get();
        return block == nullptr ? nullptr : block->texte.data();
    }

    bool spalteBelegt(int spalte) const;
    bool zeileBelegt(int zeile) const;
    // The highest column (row) from `ab` down to 1 with any non-empty cell,
    // header cells included; 0 when none.
    int letzteBelegteSpalte(int ab) const;
    int letzteBelegteZeile(int ab) const;

    // Deletes a column (row) 1..: the ones after it move up by one, the last becomes empty.
    void spalteEntfernen(int spalte);
    void zeileEntfernen(int zeile);

    // Every cell emptied and every block freed.
    void leeren();
    long long belegteZellen() const { return m_belegt; }

    static constexpr int BlockZeilen = 64;

private:
    static constexpr int BloeckeProSpalte = (ZeilenAnzahl + BlockZeilen - 1) / BlockZeilen;

    struct Block
    {
        std::array<std::string, BlockZeilen> texte;
        int belegt = 0;
    };
    using Spalte = std::vector<std::unique_ptr<Block>>;

    static bool gueltig(int spalte, int zeile)
    {
        return spalte >= 0 && spalte < SpaltenAnzahl && zeile >= 0 && zeile < ZeilenAnzahl;
    }

    std::vector<Spalte> m_spalten;       // SpaltenAnzahl entries, each empty until written
    std::vector<int> m_belegtProSpalte;  // SpaltenAnzahl
    std::vector<int> m_belegtProZeile;   // ZeilenAnzahl once anything was written
    long long m_belegt = 0;
};
