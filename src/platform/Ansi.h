#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// 8-bit text of the program is Windows-1252. Writers write it, as the peer
// programs expect; readers of text files also accept UTF-8 so that a file
// written on Linux is never garbled.

// Windows-1252 bytes to text. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
QString AnsiZuText(const QByteArray &bytes);

// Text to Windows-1252; a character that has no byte there becomes '?'.
QByteArray TextZuAnsi(const QString &text);

// True when every character of the text has a Windows-1252 byte.
bool IstAnsiDarstellbar(const QString &text);

// The character of one Windows-1252 byte; the five undefined bytes give the
// C1 controls of the same value, as AnsiZuText reads them.
char16_t AnsiZeichen(unsigned char byte);

// The Windows-1252 byte of a character; -1 when it has none.
int AnsiByte(char32_t zeichen);

// Code pages that files from elsewhere may name for their texts: the 8-bit
// ones (code page 850 with the euro sign at 0xD5, as IBM 858; the parts of
// ISO 8859 with their bytes 0x80..0x9F as C1 controls) and UTF-8.
enum class Codeseite {
    Windows1252,
    Dos437,
    Dos850,
    MacRoman,
    Dos737,
    Dos852,
    Dos857,
    Dos860,
    Dos861,
    Dos863,
    Dos865,
    Dos866,
    Windows874,
    Windows1250,
    Windows1251,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Iso8859_2,
    Iso8859_3,
    Iso8859_4,
    Iso8859_5,
    Iso8859_6,
    Iso8859_7,
    Iso8859_8,
    Iso8859_9,
    Iso8859_10,
    Iso8859_11,
    Iso8859_13,
    Iso8859_14,
    Iso8859_15,
    Iso8859_16,
    Utf8,
};

// The code page of a number as Windows counts them (850, 1252, 10000 for
// Mac Roman, 65001 for UTF-8); false for a number without a table here.
bool CodeseiteAusNummer(int nummer, Codeseite &seite);

// The character of one byte of an 8-bit code page; 0 for a byte the code page
// leaves undefined, and for every byte above 0x7F of UTF-8.
char16_t CodeseiteZeichen(Codeseite seite, unsigned char byte);

// Bytes of the given code page to text. A byte that an 8-bit code page
// leaves undefined becomes the C1 control of its value (0x80..0x9F) or U+FFFD
// (0xA0 and above); invalid UTF-8 becomes U+FFFD.
QString CodeseiteZuText(QByteArrayView bytes, Codeseite seite);
