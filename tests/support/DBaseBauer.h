#pragma once

#include <QByteArray>
#include <QList>

// Builds small dBASE III tables in memory for the reader's tests: header,
// descriptors, the 0x0D terminator, the records and the 0x1A end mark.
// Values are taken as raw bytes and padded with blanks to the field length.
struct DBaseSpalte
{
    QByteArray name; // up to 11 bytes
    char typ = 'C';
    int laenge = 10;
};

struct DBaseSatz
{
    QList<QByteArray> werte;
    bool geloescht = false;
};

inline void dbaseInt16(QByteArray &b, int pos, int wert)
{
    b[pos] = char(wert & 0xFF);
    b[pos + 1] = char((wert >> 8) & 0xFF);
}

inline void dbaseInt32(QByteArray &b, int pos, qint64 wert)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((wert >> (8 * i)) & 0xFF);
}

inline QByteArray dbaseTabelle(const QList<DBaseSpalte> &spalten, const QList<DBaseSatz> &saetze)
{
    int satzLaenge = 1;
    for (const DBaseSpalte &s : spalten)
        satzLaenge += s.laenge;
    const int kopfLaenge = 32 + 32 * int(spalten.size()) + 1;

    QByteArray b(32, '\0');
    b[0] = char(0x03);
    b[1] = char(126); // 2026-12-14
    b[2] = char(12);
    b[3] = char(14);
    dbaseInt32(b, 4, saetze.size());
    dbaseInt16(b, 8, kopfLaenge);
    dbaseInt16(b, 10, satzLaenge);
    for (const DBaseSpalte &s : spalten) {
        QByteArray eintrag(32, '\0');
        for (int i = 0; i < s.name.size() && i < 11; ++i)
            eintrag[i] = s.name[i];
        eintrag[11] = s.typ;
        eintrag[16] = char(s.laenge);
        b += eintrag;
    }
    b += char(0x0D);
    for (const DBaseSatz &satz : saetze) {
        b += satz.geloescht ? '*' : ' ';
        for (int i = 0; i < spalten.size(); ++i) {
            QByteArray wert = satz.werte.value(i).left(spalten[i].laenge);
            wert += QByteArray(spalten[i].laenge - wert.size(), ' ');
            b += wert;
        }
    }
    b += char(0x1A);
    return b;
}

// Offsets of the header fields, for tests that spoil them.
constexpr int DBaseAnzahlPos = 4;
constexpr int DBaseKopfLaengePos = 8;
constexpr int DBaseSatzLaengePos = 10;

// The same table in dBASE 7's layout: version byte 0x04 (0x8C with a memo
// file), the language driver's name in the 32 bytes after the header and 4
// reserved bytes, then 48-byte descriptors (name in 32 bytes, type at 32,
// length at 33, decimals at 34). Bytes between the 0x0D terminator and the
// records, and the records themselves, stay as they are.
inline QByteArray alsDbase7(const QByteArray &tabelle)
{
    const auto u8 = [&tabelle](int i) { return static_cast<unsigned char>(tabelle[i]); };
    const int kopfLaenge = u8(8) | u8(9) << 8;
    QByteArray b = tabelle.left(32);
    b[0] = char((u8(0) & 0x80) != 0 ? 0x8C : 0x04);
    QByteArray treiber(32 + 4, '\0');
    treiber.replace(0, 8, "DBWINUS0");
    b += treiber;
    int pos = 32;
    for (; pos + 32 <= kopfLaenge && tabelle[pos] != char(0x0D); pos += 32) {
        QByteArray eintrag(48, '\0');
        const QByteArray name = tabelle.mid(pos, 11);
        eintrag.replace(0, int(qstrnlen(name.constData(), 11)),
                        name.left(int(qstrnlen(name.constData(), 11))));
        eintrag[32] = tabelle[pos + 11];
        eintrag[33] = tabelle[pos + 16];
        eintrag[34] = tabelle[pos + 17];
        b += eintrag;
    }
    b += char(0x0D);
    b += tabelle.mid(pos + 1, kopfLaenge - pos - 1);
    dbaseInt16(b, 8, int(b.size()));
    return b + tabelle.mid(kopfLaenge);
}
