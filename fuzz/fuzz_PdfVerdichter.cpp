// PDF rewriting: any bytes, taken as a printed file, are either left as they
// were, byte for byte, or replaced by a smaller file that reads whole again,
// in Qt's form, with the same pages, and that a second rewrite reads too.

#include "platform/PdfDatei.h"
#include "platform/PdfVerdichter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray inhalt(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        __builtin_trap();
    return datei.readAll();
}

Pdf::Lesart lesen(const QByteArray &pdf, Pdf::Datei &d)
{
    return Pdf::dateiLesen(Pdf::Text(pdf.constData(), size_t(pdf.size())), d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir ordner;
    if (!ordner.isValid())
        __builtin_trap();
    const QString pfad = ordner.filePath("druck.pdf");
    const QByteArray pdf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(pdf) != pdf.size())
            __builtin_trap();
    }
    const PdfVerdichtung ergebnis = PdfDateiVerdichten(pfad);
    const QByteArray danach = inhalt(pfad);
    if (ergebnis != PdfVerdichtung::Ersetzt) {
        if (danach != pdf)
            __builtin_trap();
        return 0;
    }
    Pdf::Datei alt, neu;
    if (danach.size() >= pdf.size() || lesen(pdf, alt) != Pdf::Lesart::Qt || lesen(danach, neu) != Pdf::Lesart::Qt
        || neu.seiten() != alt.seiten())
        __builtin_trap();
    if (PdfDateiVerdichten(pfad) == PdfVerdichtung::Unlesbar)
        __builtin_trap();
    return 0;
}
