#include "platform/Ansi.h"

#include <utility>

namespace {

// The upper halves of the code pages; 0 marks the bytes a code page leaves undefined.
#include "platform/Codeseiten.inc"

} // namespace

char16_t AnsiZeichen(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t z = kWin1252[b - 0x80];
        return z != 0 ? z : char16_t(b);
    }
    return char16_t(b);
}

int AnsiByte(char32_t z)
{
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return int(z);
    for (int k = 0; k < 32; ++k) {
        const char16_t belegt = kWin1252[k];
        if ((belegt != 0 && belegt == z) || (belegt == 0 && z == char32_t(0x80 + k)))
            return 0x80 + k;
    }
    return -1;
}

QString AnsiZuText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += QChar(AnsiZeichen(static_cast<unsigned char>(b)));
    return text;
}

QByteArray TextZuAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int b = AnsiByte(c.unicode());
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

bool IstAnsiDarstellbar(const QString &text)
{
    for (const QChar c : text)
        if (AnsiByte(c.unicode()) < 0)
            return false;
    return true;
}

namespace {

// The upper half of an 8-bit code page; nullptr for UTF-8.
const char16_t *obereHaelfte(Codeseite seite)
{
    switch (seite) {
    case Codeseite::Windows1252: return kWin1252;
    case Codeseite::Dos437: return kDos437;
    case Codeseite::Dos850: return kDos850;
    case Codeseite::MacRoman: return kMacRoman;
    case Codeseite::Dos737: return kDos737;
    case Codeseite::Dos852: return kDos852;
    case Codeseite::Dos857: return kDos857;
    case Codeseite::Dos860: return kDos860;
    case Codeseite::Dos861: return kDos861;
    case Codeseite::Dos863: return kDos863;
    case Codeseite::Dos865: return kDos865;
    case Codeseite::Dos866: return kDos866;
    case Codeseite::Windows874: return kWin874;
    case Codeseite::Windows1250: return kWin1250;
    case Codeseite::Windows1251: return kWin1251;
    case Codeseite::Windows1253: return kWin1253;
    case Codeseite::Windows1254: return kWin1254;
    case Codeseite::Windows1255: return kWin1255;
    case Codeseite::Windows1256: return kWin1256;
    case Codeseite::Windows1257: return kWin1257;
    case Codeseite::Iso8859_2: return kIso8859_2;
    case Codeseite::Iso8859_3: return kIso8859_3;
    case Codeseite::Iso8859_4: return kIso8859_4;
    case Codeseite::Iso8859_5: return kIso8859_5;
    case Codeseite::Iso8859_6: return kIso8859_6;
    case Codeseite::Iso8859_7: return kIso8859_7;
    case Codeseite::Iso8859_8: return kIso8859_8;
    case Codeseite::Iso8859_9: return kIso8859_9;
    case Codeseite::Iso8859_10: return kIso8859_10;
    case Codeseite::Iso8859_11: return kIso8859_11;
    case Codeseite::Iso8859_13: return kIso8859_13;
    case Codeseite::Iso8859_14: return kIso8859_14;
    case Codeseite::Iso8859_15: return kIso8859_15;
    case Codeseite::Iso8859_16: return kIso8859_16;
    case Codeseite::Utf8: break;
    }
    return nullptr;
}

} // namespace

bool CodeseiteAusNummer(int nummer, Codeseite &seite)
{
    static const std::pair<int, Codeseite> nummern[] = {
        {437, Codeseite::Dos437},       {737, Codeseite::Dos737},       {850, Codeseite::Dos850},
        {858, Codeseite::Dos850},       {852, Codeseite::Dos852},       {857, Codeseite::Dos857},
        {860, Codeseite::Dos860},       {861, Codeseite::Dos861},       {863, Codeseite::Dos863},
        {865, Codeseite::Dos865},       {866, Codeseite::Dos866},       {874, Codeseite::Windows874},
        {1250, Codeseite::Windows1250}, {1251, Codeseite::Windows1251}, {1252, Codeseite::Windows1252},
        {1253, Codeseite::Windows1253}, {1254, Codeseite::Windows1254}, {1255, Codeseite::Windows1255},
        {1256, Codeseite::Windows1256}, {1257, Codeseite::Windows1257}, {10000, Codeseite::MacRoman},
        {65001, Codeseite::Utf8},
    };
    for (const auto &[n, s] : nummern)
        if (n == nummer) {
            seite = s;
            return true;
        }
    return false;
}

char16_t CodeseiteZeichen(Codeseite seite, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    const char16_t *oben = obereHaelfte(seite);
    return oben != nullptr ? oben[byte - 0x80] : 0;
}

QString CodeseiteZuText(QByteArrayView bytes, Codeseite seite)
{
    const char16_t *oben = obereHaelfte(seite);
    if (oben == nullptr)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *z = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        const char16_t c = u < 0x80 ? char16_t(u) : oben[u - 0x80];
        // An undefined byte: the C1 control of its value where there is one
        // (0x80..0x9F, as Windows-1252 round-trips them), else U+FFFD.
        *z++ = QChar(c != 0 ? c : u < 0xA0 ? char16_t(u) : char16_t(0xFFFD));
    }
    return text;
}
