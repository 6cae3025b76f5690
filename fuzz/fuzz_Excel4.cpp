// Excel 4 reader on arbitrary bytes: every record walked, every cell bounded.

#include "sheet/Excel4.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Excel4Empfaenger ziel;
    ziel.zahl = [](int spalte, int zeile, double) {
        if (spalte < 1 || spalte > 256 || zeile < 1 || zeile > 16384)
            std::abort();
    };
    ziel.text = [](int spalte, int zeile, const QString &text) {
        if (spalte < 1 || spalte > 256 || zeile < 1 || zeile > 16384 || text.size() > 2080)
            std::abort();
    };
    const Excel4Ergebnis e = Excel4Lesen(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), ziel);
    (void)Excel4Hinweis(e, QStringLiteral("fuzz.xls"));
    return 0;
}
