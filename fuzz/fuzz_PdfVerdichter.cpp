// PDF rewriting: any bytes, taken as a printed file, are either left alone or
// give a smaller file that can be rewritten again without harm.

#include "platform/PdfVerdichter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray pdf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray neu = PdfVerdichten(pdf);
    if (!neu.isEmpty() && neu.size() >= pdf.size())
        __builtin_trap();
    if (!neu.isEmpty())
        PdfVerdichten(neu);
    return 0;
}
