#pragma once

#include <string>
#include <string_view>

// UTF-8 in texts from elsewhere: the one decoder of sequences and the one
// test whether texts are UTF-8, used by every reader that has to tell UTF-8
// from an 8-bit code page (text files, dBASE tables).

// The valid UTF-8 sequence at the start of `bytes` (not empty): its length,
// 1 to 4, with its character in `zeichen`; 0 when the bytes begin no valid
// sequence (a continuation byte, an overlong form, a surrogate, a character
// above U+10FFFF, a sequence cut off).
int Utf8Folge(std::string_view bytes, char32_t &zeichen);

// Appends the UTF-8 bytes of a character.
void Utf8Anhaengen(std::string &aus, char32_t zeichen);

// Whether no byte lies above 0x7F (the text is the same in UTF-8 and in
// every 8-bit code page); looked at eight bytes at a time.
bool NurAscii(std::string_view bytes);

// How texts read as UTF-8.
enum class Utf8Lesart
{
    Keine,   // no multi-byte sequence of a plausible character, or too many
             // places read as Windows-1252: an 8-bit code page
    Gueltig, // valid, with multi-byte sequences of plausible characters
    Ersetzt  // as Gueltig but for a few places read as Windows-1252
};

// Reading a text as UTF-8 keeps every valid sequence as it is, but for the
// places read as Windows-1252 instead (Utf8MitAnsiErsatz):
// - a byte in no valid sequence: its Windows-1252 character;
// - a C1 control (U+0080 to U+009F): the Windows-1252 character of its code,
//   as a conversion from Latin-1 leaves a Windows dash ("\xC2\x96" is "–");
// - a character of the scripts from Armenian to N'Ko (U+0530 to U+07FF), CJK
//   (U+3400 to U+9FFF) or private use (U+E000 to U+F8FF) that stands alone
//   amid letters of another script: neither the nearest letter before it nor
//   the nearest after it in the text (blanks, digits and signs between them
//   aside) is of its own script. Each of its bytes becomes its Windows-1252
//   character. An 8-bit text gives those characters by chance ("ß–" in
//   Windows-1252 is the bytes of U+07D6), whereas a name in one of those
//   scripts has its letters side by side, and a lone letter in a text of its
//   script has some of them near. Kana, Hangul and CJK signs count as the
//   script of CJK characters; a byte in no valid sequence as a letter of
//   another script, which it most likely is in the 8-bit text it came from.
// Toward the share below, a place counts as the characters it gives: one for
// each byte, one for a C1 control.

// What the bytes above 0x7F of one or more texts are as UTF-8, gathered
// text by text.
//
// "A few" places: at most one character read as Windows-1252 for every four
// bytes above 0x7F. Below that share the texts are UTF-8 that a writer or a
// damaged byte spoiled in places; above it they are an 8-bit text in which a
// few letters happen to form valid sequences.
class Utf8Befund
{
public:
    void pruefen(std::string_view bytes);
    Utf8Lesart lesart() const;
    // Characters that the places read as Windows-1252 give.
    long long ansiZeichen() const { return m_ansi; }
    // Adds what another has found.
    void dazu(const Utf8Befund &andere)
    {
        m_zeichen += andere.m_zeichen;
        m_hoch += andere.m_hoch;
        m_ansi += andere.m_ansi;
    }

private:
    long long m_zeichen = 0; // valid multi-byte sequences of plausible characters
    long long m_hoch = 0;    // bytes above 0x7F
    long long m_ansi = 0;
};

// Appends bytes read as UTF-8 to `aus`: valid sequences as they are, every
// place as its Windows-1252 characters (see above). Returns how many bytes
// those places hold; `erste` (when given) gets the offset of the first place,
// npos when there is none.
long long Utf8MitAnsiErsatz(std::string_view bytes, std::string &aus, size_t *erste = nullptr);

// Offset of the first place read as Windows-1252; npos when there is none.
size_t ErsteAnsiStelle(std::string_view bytes);

// Offset of the first byte that stands in no valid sequence; npos when the
// bytes are valid UTF-8.
size_t ErstesUngueltigesUtf8(std::string_view bytes);
