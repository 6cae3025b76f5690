#pragma once

#include <QString>
#include <QtGlobal>

// Values of database tables as the sheet shows them. A cell never receives a
// control character (below U+0020 other than tab, CR and LF, U+007F, U+0080
// to U+009F), nor the replacement character U+FFFD; binary values are shown
// by their size only.

// The text with every control character below U+0020 other than tab, CR and
// LF, DEL (U+007F) and every C1 control (U+0080 to U+009F) made a blank, and
// every U+FFFD (bytes that could not be decoded) made a '?'. The length
// stays; a clean text is returned as it is, without a copy.
QString DatenbankText(const QString &text);
// "(BLOB, n Bytes)" ("(BLOB, 1 Byte)") for a binary value of n bytes.
QString BlobText(qint64 bytes);
