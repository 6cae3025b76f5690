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

// Decodes the content of a text file from elsewhere: a UTF-8 byte order mark,
// or valid UTF-8 with non-ASCII bytes, is read as UTF-8 (the mark removed);
// anything else as Windows-1252.
QString DateitextDekodieren(const QByteArray &bytes);

// 8-bit code pages that files from elsewhere may name for their texts.
enum class Codeseite { Windows1252, Dos437, Dos850, MacRoman };

// Bytes of the given code page to text.
QString CodeseiteZuText(QByteArrayView bytes, Codeseite seite);
