#include "platform/Datenbanktext.h"

#include <algorithm>

namespace {

// Control characters: C0 (but tab, CR and LF), DEL and C1.
bool unerwuenscht(char16_t z)
{
    return (z < 0x20 && z != u'\t' && z != u'\r' && z != u'\n') || (z >= 0x7F && z <= 0x9F) || z == 0xFFFD;
}

} // namespace

QString DatenbankText(const QString &text)
{
    const auto *anfang = reinterpret_cast<const char16_t *>(text.constData());
    const auto *ende = anfang + text.size();
    const auto *erstes = std::find_if(anfang, ende, unerwuenscht);
    if (erstes == ende)
        return text;
    QString sauber = text;
    for (qsizetype i = erstes - anfang; i < sauber.size(); ++i) {
        const char16_t z = sauber.at(i).unicode();
        if (unerwuenscht(z))
            sauber[i] = z == 0xFFFD ? QChar('?') : QChar(' ');
    }
    return sauber;
}

QString BlobText(qint64 bytes)
{
    return QString("(BLOB, %1 %2)").arg(bytes).arg(bytes == 1 ? "Byte" : "Bytes");
}
