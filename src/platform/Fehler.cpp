#include "platform/Fehler.h"

#include <algorithm>

QString FehlerAuszug(const QString &text, int hoechstens)
{
    QString sauber;
    sauber.reserve(std::min<qsizetype>(text.size(), qsizetype(hoechstens) + 1));
    bool steuer = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0, DEL and C1 controls, and the line and paragraph separators.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029) {
            steuer = true;
            continue;
        }
        if (steuer && !sauber.isEmpty())
            sauber += ' ';
        steuer = false;
        sauber += c;
        if (sauber.size() > hoechstens)
            break;
    }
    if (sauber.size() > hoechstens) {
        sauber.truncate(hoechstens);
        // Never end in half a surrogate pair.
        if (!sauber.isEmpty() && sauber.back().isHighSurrogate())
            sauber.chop(1);
        sauber += QChar(0x2026);
    }
    return sauber;
}
