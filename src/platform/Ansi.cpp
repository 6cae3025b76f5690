#include "platform/Ansi.h"

#include <QStringDecoder>

namespace {

// Windows-1252 0x80..0x9F; 0 marks the bytes the code page leaves undefined.
constexpr char16_t kBereich80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t zeichen(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t z = kBereich80[b - 0x80];
        return z != 0 ? z : char16_t(b);
    }
    return char16_t(b);
}

int byteVon(char16_t z)
{
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return z;
    for (int k = 0; k < 32; ++k) {
        const char16_t belegt = kBereich80[k];
        if ((belegt != 0 && belegt == z) || (belegt == 0 && z == char16_t(0x80 + k)))
            return 0x80 + k;
    }
    return -1;
}

} // namespace

QString AnsiZuText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += QChar(zeichen(static_cast<unsigned char>(b)));
    return text;
}

QByteArray TextZuAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int b = byteVon(c.unicode());
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

bool IstAnsiDarstellbar(const QString &text)
{
    for (const QChar c : text)
        if (byteVon(c.unicode()) < 0)
            return false;
    return true;
}

QString DateitextDekodieren(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(bytes.mid(3));
    }
    bool nichtAscii = false;
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            nichtAscii = true;
            break;
        }
    if (!nichtAscii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString versuch = utf8.decode(bytes);
    if (!utf8.hasError())
        return versuch;
    return AnsiZuText(bytes);
}
