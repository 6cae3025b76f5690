#include "sheet/DBaseKopf.h"

#include <algorithm>
#include <iterator>

namespace {

// Version bytes: dBASE III to 7 with and without memo, dBASE IV SQL tables,
// FoxBase, FoxPro 2, Visual FoxPro (plain, autoincrement, varchar),
// Visual Objects and HiPer-Six.
constexpr unsigned char Kennungen[] = {0x02, 0x03, 0x04, 0x05, 0x07, 0x30, 0x31, 0x32, 0x43, 0x63, 0x7B,
                                       0x83, 0x87, 0x8B, 0x8C, 0x8E, 0xB3, 0xCB, 0xE5, 0xF5, 0xFB};

constexpr unsigned char EintragEnde = 0x0D;

// The type letters of the dBASE and FoxPro families are ASCII letters, digits
// ('0' for the null flags of Visual FoxPro), '@' and '+'.
bool typZeichen(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '+';
}

// Whether the descriptors, `eintrag` bytes each from `erster` on with the
// type letter at `typ`, end in 0x0D inside a header of `kopfLaenge` bytes.
bool beschreibungenPassen(QByteArrayView anfang, qsizetype kopfLaenge, qsizetype erster, qsizetype eintrag,
                          qsizetype typ)
{
    const auto b = [&anfang](qsizetype i) { return static_cast<unsigned char>(anfang[i]); };
    if (kopfLaenge < erster + 1)
        return false;
    for (qsizetype pos = erster; pos < kopfLaenge; pos += eintrag) {
        if (pos >= anfang.size())
            return true; // cut off inside the header
        if (b(pos) == EintragEnde)
            return true;
        // A descriptor, and after it at least the terminator.
        if (pos + eintrag >= kopfLaenge)
            return false;
        if (pos + typ >= anfang.size())
            return true;
        if (!typZeichen(b(pos + typ)))
            return false;
    }
    return false;
}

} // namespace

bool KannDBaseTabelleSein(QByteArrayView anfang)
{
    constexpr qsizetype KopfLaenge = 32;
    if (anfang.size() < KopfLaenge)
        return false;
    const auto b = [&anfang](qsizetype i) { return static_cast<unsigned char>(anfang[i]); };
    const unsigned char kennung = b(0);
    if (std::find(std::begin(Kennungen), std::end(Kennungen), kennung) == std::end(Kennungen))
        return false;

    // Date of the last change: year byte (any), month, day; some writers leave it zero.
    const int monat = b(2);
    const int tag = b(3);
    if (!(monat == 0 && tag == 0) && (monat < 1 || monat > 12 || tag < 1 || tag > 31))
        return false;

    const qsizetype satzLaenge = b(10) | b(11) << 8;
    if (satzLaenge < 1)
        return false;
    return DBaseBeschreibungen(anfang).erster != 0;
}

DBaseEintragsform DBaseBeschreibungen(QByteArrayView anfang)
{
    const DBaseEintragsform &klassisch = DBaseEintraege32;
    const DBaseEintragsform &stufe7 = DBaseEintraege48;
    if (anfang.size() < 32)
        return {};
    const auto b = [&anfang](qsizetype i) { return static_cast<unsigned char>(anfang[i]); };
    const qsizetype kopfLaenge = b(8) | b(9) << 8;
    if (beschreibungenPassen(anfang, kopfLaenge, klassisch.erster, klassisch.laenge, klassisch.typ))
        return klassisch;
    // dBASE 7 writes 48-byte descriptors from offset 68; other writers put
    // 32-byte ones behind the same version byte, as the older tables have.
    const bool mitStufe7 = b(0) == 0x04 || b(0) == 0x8C;
    if (mitStufe7 && beschreibungenPassen(anfang, kopfLaenge, stufe7.erster, stufe7.laenge, stufe7.typ))
        return stufe7;
    return {};
}

QString KeineDBaseTabelleText(const QString &pfad)
{
    return QString("Die Datei '%1' ist keine dBASE-Tabelle.").arg(pfad);
}
