// Tab-separated text reader: any bytes, taken as a file, are split into
// cells within the sheet's limits and stored.

#include "platform/Utf8.h"
#include "sheet/BlattText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text;
    DateiAlsUtf8(std::string_view(reinterpret_cast<const char *>(data), size), text);
    // Inputs of odd length meet small limits, so that cutting off is exercised too.
    const int maxSpalte = size % 2 == 0 ? 256 : 3;
    const int maxZeile = size % 2 == 0 ? 16384 : 4;
    std::vector<std::string> zellen; // what reached the store
    TxtLesen(text, maxSpalte, maxZeile, [&](int c, int r, std::string_view t) {
        if (c < 1 || c > maxSpalte || r < 1 || r > maxZeile || t.empty() ||
            t.find_first_of("\t\r\n") != std::string_view::npos ||
            ErstesUngueltigesUtf8(t) != std::string_view::npos)
            __builtin_trap();
        zellen.emplace_back(t);
    });
    return 0;
}
