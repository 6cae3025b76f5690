// Clipboard text reader: any text (as the clipboard hands it over, UTF-8)
// is split into cells within the sheet's limits and stored.

#include "sheet/BlattText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The clipboard gives a QString: any bytes reach the reader as valid UTF-8.
    const QByteArray text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).toUtf8();
    // Inputs of odd length meet small limits, so that cutting off is exercised too.
    const int maxSpalte = size % 2 == 0 ? 256 : 3;
    const int maxZeile = size % 2 == 0 ? 16384 : 4;
    std::vector<std::string> zellen; // what reached the store
    ZwischenablageLesen(std::string_view(text.constData(), size_t(text.size())), maxSpalte, maxZeile,
                        [&](int c, int r, std::string_view t) {
                            if (c < 1 || c > maxSpalte || r < 1 || r > maxZeile || t.empty() ||
                                t.find_first_of("\t\r\n") != std::string_view::npos)
                                __builtin_trap();
                            zellen.emplace_back(t);
                        });
    return 0;
}
