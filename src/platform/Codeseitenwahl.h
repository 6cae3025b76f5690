#pragma once

#include "platform/Ansi.h"
#include "platform/Utf8.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which code page the texts of a file from elsewhere are in: the one the file
// names (the text of a .cpg file beside a table, a dBASE language-driver
// byte), else what the bytes themselves show. No window, no file access: the
// caller gathers the bytes into a TextStatistik.

// The code page a .cpg file names by its exact name, case and blanks at both
// ends aside: "UTF-8", "UTF8", "1252", "ANSI 1252", "CP1250", "WINDOWS-1250",
// "850", "OEM 850", "IBM850", "ISO-8859-13", "ISO 8859-13", "ISO8859_13",
// "8859-13", "LATIN1". ISO-8859-1 reads as Windows-1252, which gives the same
// characters for every printable byte of it. False for any other text.
bool CodeseiteAusCpg(QByteArrayView text, Codeseite &seite);

// The code page of a dBASE language driver (header byte 29); false for 0 and
// for drivers without a table here.
bool CodeseiteAusSprachtreiber(unsigned char treiber, Codeseite &seite);

// What the texts of a file hold, gathered text by text: how often each byte
// above 0x7F stands in them, the words that hold such bytes, and how they
// read as UTF-8.
class TextStatistik
{
public:
    // One text: its bytes; trailing blanks and controls are left out.
    // `voll` when the text fills its field, so that a UTF-8 sequence cut by
    // the field's end does not count as invalid.
    void zaehlen(QByteArrayView text, bool voll = false);

    // The texts are UTF-8, perhaps but for a few bytes (Utf8Befund).
    bool utf8() const { return m_utf8.lesart() != Utf8Lesart::Keine; }
    const Utf8Befund &utf8Befund() const { return m_utf8; }
    // How many bytes above 0x7F the texts hold: all, or those among `bytes`.
    qint64 anzahl(std::string_view bytes = {}) const;
    // Some text holds the byte (above 0x7F).
    bool enthaelt(unsigned char byte) const;
    // Some text holds a byte that the 8-bit code page leaves undefined.
    bool hatUndefinierte(Codeseite seite) const;
    // How well an 8-bit code page reads the texts: the sum over the words
    // holding bytes above 0x7F of how well each reads there in the language
    // that fits it best (Sprachlesart), as often as it stands. Higher is better.
    qint64 punkte(Codeseite seite) const;

private:
    struct Streuung
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // The words of a text that hold a byte above 0x7F: runs of ASCII letters
    // and such bytes. The counts they raised are added to `gezaehlt`.
    void woerterZaehlen(QByteArrayView text, std::vector<qint64 *> &gezaehlt);

    // A text counted before and what counting it added: the counts of its
    // words (the map's entries stay where they are), its UTF-8 findings.
    // Texts recur (a column of crop names or soil types): one found here
    // adds the same again without being looked at word by word.
    struct Gezaehlt
    {
        std::string text;
        bool voll = false;
        std::vector<qint64 *> woerter;
        Utf8Befund utf8;
    };
    // Direct-mapped by the text's bytes. A copy of the statistic starts
    // without it: its entries point into this one's maps.
    struct Gedaechtnis
    {
        Gedaechtnis() = default;
        Gedaechtnis(const Gedaechtnis &) {}
        Gedaechtnis &operator=(const Gedaechtnis &) { return *this = Gedaechtnis(); }
        Gedaechtnis &operator=(Gedaechtnis &&) = default;
        std::array<Gezaehlt, 64> eintraege;
    };

    // Occurrences of byte 0x80 + b.
    std::array<qint64, 128> m_anzahl{};
    // Each distinct word and how often it stands: [1] those beside a number,
    // [0] the others. Up to WoerterHoechstens words in all: a table tells
    // its code page long before.
    std::array<std::unordered_map<std::string, qint64, Streuung, std::equal_to<>>, 2> m_woerter;
    Utf8Befund m_utf8;
    Gedaechtnis m_gedaechtnis;
};

// The code page of texts whose file names none: UTF-8 when the texts are
// UTF-8 (TextStatistik::utf8); else code page 850 or Windows-1252, whichever
// reads the texts better (on a tie 850 where at least half the bytes are its
// German letters and signs ü ä Ä ö Ö Ü ß ´ § ° ³ ², else 1252); Windows-1250
// or code page 852 only when they read the texts better by a clear margin
// (1250 before 852 on a tie).
Codeseite CodeseiteDerTexte(const TextStatistik &statistik);

// The code page of a dBASE table's texts: the one its .cpg text names; else
// UTF-8, when the texts are UTF-8 (perhaps but for a few bytes) and the
// language driver names a Windows code page or none; else the language
// driver's, when the texts hold no byte undefined there; else
// CodeseiteDerTexte. `texteZaehlen` fills the statistic; it is called only
// when the decision needs the texts.
Codeseite DBaseCodeseiteWaehlen(QByteArrayView cpgText, unsigned char sprachtreiber,
                                const std::function<void(TextStatistik &)> &texteZaehlen);

// How many bytes at the end of a text begin a UTF-8 sequence that the text
// does not complete (a text cut by the end of its field); 0 when none.
qsizetype Utf8Angefangen(QByteArrayView bytes);

// Bytes of one text in the code page chosen for them; in UTF-8 the places
// that Utf8MitAnsiErsatz reads as Windows-1252 give their characters there,
// counted in `ersetzt`. A sequence cut by the text's end is left out only
// where the text fills its field (`voll`): there the field's end cut it.
QString TextInCodeseite(QByteArrayView bytes, Codeseite seite, qint64 *ersetzt = nullptr, bool voll = false);
