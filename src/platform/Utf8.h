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

// How texts read as UTF-8.
enum class Utf8Lesart
{
    Keine,   // no multi-byte sequence, characters no table of ours holds, or
             // too many bytes in no valid sequence: an 8-bit code page
    Gueltig, // valid, with multi-byte sequences of plausible characters
    Ersetzt  // as Gueltig but for a few bytes in no valid sequence
};

// What the bytes above 0x7F of one or more texts are as UTF-8, gathered
// text by text.
//
// A valid sequence is plausible unless it decodes to a C1 control (U+0080 to
// U+009F) or to the scripts from Armenian to N'Ko (U+0530 to U+07FF), CJK
// (U+3400 to U+9FFF) or private use (U+E000 to U+F8FF): an 8-bit text gives
// those by chance ("ß–" in Windows-1252 is the bytes of U+07D6). Those
// scripts count as plausible when their characters are most of the letters
// (ASCII letters and multi-byte characters) of the texts and some of them
// stand side by side, as in a word; C1 controls never.
//
// "A few" invalid bytes: at most one in four of the bytes above 0x7F. Below
// that share the texts are UTF-8 that a writer or a damaged byte spoiled in
// places; above it they are an 8-bit text in which a few letters happen to
// form valid sequences.
class Utf8Befund
{
public:
    void pruefen(std::string_view bytes);
    Utf8Lesart lesart() const;
    // Bytes above 0x7F that stand in no valid sequence.
    long long ungueltige() const { return m_ungueltig; }

private:
    long long m_folgen = 0;       // valid multi-byte sequences
    long long m_folgenBytes = 0;  // their bytes
    long long m_schrift = 0;      // of them: Armenian to N'Ko, CJK, private use
    long long m_schriftPaare = 0; // of those: directly after another one
    long long m_steuer = 0;       // of them: C1 controls
    long long m_buchstaben = 0;   // ASCII letters
    long long m_ungueltig = 0;
};

// Appends bytes read as UTF-8 to `aus`: valid sequences as they are, every
// byte in no valid sequence as its Windows-1252 character (AnsiZeichen).
// Returns the number of such bytes.
long long Utf8MitAnsiErsatz(std::string_view bytes, std::string &aus);

// Offset of the first byte that stands in no valid sequence; npos when the
// bytes are valid UTF-8.
size_t ErstesUngueltigesUtf8(std::string_view bytes);
