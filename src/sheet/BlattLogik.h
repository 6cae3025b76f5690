#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Table logic of the sheet grid, without any widget: cell kinds, address
// texts, display texts and page breaks. Cell texts arrive either as QString
// or as the grid's stored UTF-8 bytes; both give the same answers.

// Kinds of a cell text.
enum ZellArt : int { ArtLeer = 0, ArtGanzzahl = 1, ArtDezimal = 2, ArtText = 3 };

// The letter of a column 1..26 (character code column + 64).
QString SpaltenBuchstabe(int Spalte);
// The letters of a data column 1..256: A..Z, then AA..IV.
QString SpaltenName(int Spalte);
// Address text of the position box: "   A1" for columns 1..26, "  AB12" beyond.
QString ZellAdresse(int Spalte, int Zeile);

// The text with '.' thousands separators removed; a text with any character
// besides digits, '.', ',', '+' and '-' comes back unchanged.
QString OhneTausenderPunkt(const QString &s);
// The same on a cell's UTF-8 text (blanks at the ends first removed where it
// holds only number characters): a view of utf8 or of puffer.
std::string_view OhneTausenderPunkt(std::string_view utf8, std::string &puffer);
// A cell's UTF-8 text as a 32-bit signed integer: an optional sign and
// digits only, blanks at the ends allowed (the class library's StrToInt).
bool GanzzahlLesen(std::string_view utf8, long long &wert);
// The kind of a cell text after OhneTausenderPunkt: 0 empty, 1 integer
// (also a 32-bit integer), 2 decimal number, 3 text.
int ZellTyp(const QString &s);
int ZellTyp(std::string_view utf8);

// Kind and value of a cell text at once; the value is that of the cleaned
// text (0 for empty and text cells).
struct ZellInhalt
{
    int art = ArtLeer;
    long long ganzzahl = 0;  // kind 1
    long double wert = 0;    // kinds 1 and 2
};
ZellInhalt ZellAuswerten(std::string_view utf8);
ZellInhalt ZellAuswerten(const QString &s);

// The double a number of the sheet stands for: the value itself where a
// double holds it. The sheet shows +-DBL_MAX with 15 digits as
// +-1,79769313486232e+308, which lies beyond the range of a double; a value
// beyond DBL_MAX by no more than that rounding is +-DBL_MAX. False for any
// other value beyond the range (1e309) and for one that a double would make
// 0 (1e-400).
bool BlattZahlAlsDouble(long double wert, double &zahl);

// Display text of a cell: integers in plain digits; decimals fixed with
// `genauigkeit` decimals (15 significant digits, the system's decimal
// separator, no thousands separators) or, with -1, in the general format;
// text trimmed; empty cells nothing.
// `art`, when given, receives the cell kind. A text longer than
// `hoechstensZeichen` characters (when not negative) gives only its start
// of that many characters: what a cell can show of a long text, without
// converting the rest.
QString ZellAnzeigeText(std::string_view utf8, int genauigkeit, int *art = nullptr,
                        qsizetype hoechstensZeichen = -1);
QString ZellAnzeigeText(const QString &s, int genauigkeit);
// The same as UTF-8 with the kind, quick for the plain integers and decimals
// that fill whole sheets (no number conversion for them).
void ZellAnzeigeUtf8(std::string_view utf8, int genauigkeit, std::string &anzeige, int &art,
                     qsizetype hoechstensZeichen = -1);
// The same without copying what needs no change: the display text as a view
// either into `utf8` or into `puffer`, valid while both are.
std::string_view ZellAnzeigeSicht(std::string_view utf8, int genauigkeit, std::string &puffer, int &art,
                                  qsizetype hoechstensZeichen = -1);
// ZellAnzeigeSicht for many cells in a row (a column being sized): the
// number of decimals, the character limit and the decimal separator are
// taken once, when it is made; a change of the separator afterwards is not
// seen.
class ZellAnzeiger
{
public:
    explicit ZellAnzeiger(int genauigkeit, qsizetype hoechstensZeichen = -1);

    std::string_view sicht(std::string_view utf8, std::string &puffer, int &art) const
    {
        // Here the blanks at the ends and the texts that tell by their first
        // character that they hold no number (nearly every text); the rest
        // in zahlSicht.
        size_t anfang = 0;
        size_t ende = utf8.size();
        while (anfang < ende && static_cast<unsigned char>(utf8[anfang]) <= ' ')
            ++anfang;
        while (ende > anfang && static_cast<unsigned char>(utf8[ende - 1]) <= ' ')
            --ende;
        if (anfang == ende) {
            art = ArtLeer;
            return {};
        }
        const std::string_view t = utf8.substr(anfang, ende - anfang);
        if (!kannZahlSein(t[0])) {
            art = ArtText;
            return textSicht(t);
        }
        return zahlSicht(utf8, t, puffer, art);
    }

private:
    // Digits, '+', ',', '-', '.', 'E' and 'e': the characters a number's text holds.
    static bool kannZahlSein(char c)
    {
        constexpr unsigned long long Zahlzeichen =
            (1ULL << '+') | (1ULL << ',') | (1ULL << '-') | (1ULL << '.') | (0x3FFULL << '0');
        const auto b = static_cast<unsigned char>(c);
        return b < 64 ? ((Zahlzeichen >> b) & 1) != 0 : (b == 'e' || b == 'E');
    }
    // A text trimmed, cut to the character limit.
    std::string_view textSicht(std::string_view t) const
    {
        return m_hoechstensZeichen < 0 || t.size() <= size_t(m_hoechstensZeichen) ? t : textAnfang(t);
    }
    std::string_view textAnfang(std::string_view t) const;
    // `t`: `utf8` trimmed, its first character one of a number.
    std::string_view zahlSicht(std::string_view utf8, std::string_view t, std::string &puffer,
                               int &art) const;
    // zahlSicht beyond the plain integers and decimals.
    [[gnu::noinline]] std::string_view andereSicht(std::string_view utf8, std::string_view t,
                                                   std::string &puffer, int &art) const;

    int m_genauigkeit;
    qsizetype m_hoechstensZeichen;
    bool m_dezimalKomma; // the decimal separator is ','
};
// The start of UTF-8 text of at most `zeichen` characters, cut between characters.
std::string_view Utf8Anfang(std::string_view utf8, qsizetype zeichen);
// A decimal value in fixed notation as the display shows it (rounded half
// away from zero at 15 significant digits or `stellen` decimals, whichever
// comes first).
QString FestkommaText(long double wert, int stellen);

// Where a cell's text starts. Left-aligned: 2 pixels right of the left
// edge; right-aligned: its end 2 pixels left of the right edge, and when that
// start lies left of the left edge the cell shows 35 asterisks from there;
// centred: the larger of centre minus half the width and left + 2.
// `rechts` is the first pixel right of the cell.
enum class TextAusrichtung { Links, Rechts, Mitte };
struct TextLage
{
    int x = 0;
    bool sterne = false;
};
TextLage ZellTextLage(int links, int rechts, int textBreite, TextAusrichtung ausrichtung);
inline const QString ZellSterne = QString(35, QChar('*'));

// Page numbering of the printed sheet. `groessen[0]` is the header column's
// width (header row's height), `groessen[i]` that of column (row) i, all in
// screen pixels. Returns the page number for each index 1..n (index 0
// unused); empty when the content size is 0 or less.
struct SeitenParameter
{
    int inhalt = 0;              // content width or height of a page, printer pixels
    double druckerFaktor = 0;    // printer pixels per screen pixel
    double groessenFaktor = 1;   // size factor of the print size step
    int mitUeberschriften = 0;   // 1: the header column (row) is printed
    int mitWiederholungszeile = 0; // 1: row 1 repeats on following pages (down only)
};
// Round(s * printer factor * size factor) in extended precision, halves to even.
int GedruckteGroesse(int bildschirmPixel, double druckerFaktor, double groessenFaktor);
std::vector<int> SeitenQuer(const std::vector<int> &breiten, const SeitenParameter &p);
std::vector<int> SeitenHoch(const std::vector<int> &hoehen, const SeitenParameter &p);

// Blanks and control characters (code 0..32) at both ends removed.
QString OhneRandLeerzeichen(const QString &s);
