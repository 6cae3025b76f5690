#include "sheet/Excel4.h"

#include "platform/Ansi.h"
#include "platform/Utf8.h"
#include "sheet/BlattLogik.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Every cell record carries XF index 15, the first cell XF after the 15 style XFs.
constexpr uint16_t ZellXf = 15;
constexpr int MaxTextBytes = 255;
constexpr int SheetSpalten = 256;
constexpr int SheetZeilen = 16384;

// Largest bodies the reader takes over: LABEL 8 + 256, HEADER and FOOTER
// 2 + 256, anything else the largest record BIFF4 allows.
constexpr size_t LabelMax = 264;
constexpr size_t KopfMax = 258;
constexpr size_t BiffMax = 2080;

void u16(QByteArray &z, uint16_t w)
{
    const char b[2] = {char(w & 0xFF), char(w >> 8)};
    z.append(b, 2);
}

void satzKopf(QByteArray &z, uint16_t kennung, uint16_t laenge)
{
    u16(z, kennung);
    u16(z, laenge);
}

} // namespace

// Writer --------------------------------------------------------------------------

void Excel4Schreiber::Anfang()
{
    // BOF of a worksheet; CODEPAGE 1252, so that readers take the texts as
    // Windows-1252 and not as ASCII; the one font (Arial 10 pt) that the XF
    // records name; XF 0 to 14 as style XFs and XF 15, the index every cell
    // record carries, as a cell XF with XF 0 as its parent.
    static const char anfang[] = {
        0x09, 0x04, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, // BOF: worksheet
        0x42, 0x00, 0x02, 0x00, char(0xE4), 0x04,                   // CODEPAGE: 1252
        0x31, 0x02, 0x0C, 0x00, char(0xC8), 0x00, 0x00, 0x00, char(0xFF), 0x7F, // FONT: 200 twips,
        0x05, 'A', 'r', 'i', 'a', 'l',                                          // window text colour
    };
    static const char stilXf[] = {
        0x43, 0x04, 0x0C, 0x00, 0x00, 0x00, char(0xF5), char(0xFF), 0x20, char(0xC4),
        0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, // XF: style XF, general alignment
    };
    static const char zellXf[] = {
        0x43, 0x04, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00,
        0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, // XF: cell XF, locked, everything from XF 0
    };
    m_ziel.append(anfang, sizeof anfang);
    for (int i = 0; i < ZellXf; ++i)
        m_ziel.append(stilXf, sizeof stilXf);
    m_ziel.append(zellXf, sizeof zellXf);
}

void Excel4Schreiber::Zelle(int spalte, int zeile, std::string_view utf8)
{
    if (utf8.empty())
        return;
    const ZellInhalt inhalt = ZellAuswerten(utf8);
    if (inhalt.art == ArtLeer)
        return;
    // A number beyond what a double holds ("1e309", "1e-400") stays the text
    // it is; the sheet's own text of +-DBL_MAX is that number.
    double wert = 0;
    const bool zahl =
        (inhalt.art == ArtGanzzahl || inhalt.art == ArtDezimal) && BlattZahlAlsDouble(inhalt.wert, wert);
    // Each record assembled whole and appended at once.
    const auto kopf = [&](char *b, uint16_t kennung, uint16_t laenge) {
        const uint16_t felder[5] = {kennung, laenge, uint16_t(zeile - 1), uint16_t(spalte - 1), ZellXf};
        std::memcpy(b, felder, sizeof felder); // x86-64 and the file are both little-endian
    };
    if (zahl) {
        char b[18];
        kopf(b, Biff::Number, 14);
        std::memcpy(b + 10, &wert, 8);
        m_ziel.append(b, sizeof b);
        return;
    }
    QByteArray umgewandelt;
    std::string_view ansi = utf8;
    if (!NurAscii(utf8)) {
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (!IstAnsiDarstellbar(text))
            ++m_ersetzt;
        umgewandelt = TextZuAnsi(text);
        ansi = std::string_view(umgewandelt.constData(), size_t(umgewandelt.size()));
    }
    const auto n = uint16_t(std::min<size_t>(ansi.size(), MaxTextBytes));
    char b[12 + MaxTextBytes];
    kopf(b, Biff::Label, uint16_t(8 + n));
    std::memcpy(b + 10, &n, 2);
    std::memcpy(b + 12, ansi.data(), n);
    m_ziel.append(b, 12 + n);
}

void Excel4Schreiber::kopfSatz(uint16_t kennung, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray ansi = TextZuAnsi(text);
    const auto n = uint8_t(std::min<qsizetype>(ansi.size(), MaxTextBytes));
    // A one-byte length, as BIFF4 defines it and every other program reads it.
    satzKopf(m_ziel, kennung, uint16_t(1 + n));
    m_ziel.append(char(n));
    m_ziel.append(ansi.constData(), n);
}

void Excel4Schreiber::Ende(const QString &kopf, const QString &fuss)
{
    kopfSatz(Biff::Footer, fuss);
    kopfSatz(Biff::Header, kopf);
    satzKopf(m_ziel, Biff::Eof, 0);
}

// Reader --------------------------------------------------------------------------

namespace {

class Leser
{
public:
    Leser(QByteArrayView daten, const Excel4Empfaenger &ziel, Excel4Ergebnis &e)
        : m_p(reinterpret_cast<const unsigned char *>(daten.data())), m_n(size_t(daten.size())), m_ziel(ziel), m_e(e)
    {
    }

    void lesen();

private:
    uint16_t w(const unsigned char *b, size_t at) const { return uint16_t(b[at] | (b[at + 1] << 8)); }
    static double dbl(const unsigned char *b)
    {
        double v;
        std::memcpy(&v, b, 8);
        return v;
    }
    void spurZeile(uint16_t kennung);
    QString text(const unsigned char *b, size_t n) const
    {
        return CodeseiteZuText(QByteArrayView(reinterpret_cast<const char *>(b), qsizetype(n)), m_codeseite);
    }
    // Sheet position of a cell record; false (and counted) outside the sheet.
    bool lage(const unsigned char *b, int &spalte, int &zeile);
    void zahl(const unsigned char *b, double wert);
    void zellText(const unsigned char *b, const QString &t);
    bool kopfText(const unsigned char *b, size_t laenge, QString &t);
    void satz(uint16_t kennung, const unsigned char *b, size_t laenge);
    void formel(const unsigned char *b, size_t laenge);

    const unsigned char *m_p;
    size_t m_n;
    const Excel4Empfaenger &m_ziel;
    Excel4Ergebnis &m_e;
    Codeseite m_codeseite = Codeseite::Windows1252;
    // Cell of a text formula whose STRING record is still to come (0: none).
    int m_offenSpalte = 0;
    int m_offenZeile = 0;
};

void Leser::spurZeile(uint16_t kennung)
{
    static const char hex[] = "0123456789ABCDEF";
    char b[16];
    int n = 0;
    char ziffern[5];
    int k = 0;
    unsigned v = kennung;
    do {
        ziffern[k++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (k > 0)
        b[n++] = ziffern[--k];
    b[n++] = '\t';
    const int stellen = kennung > 0xFFF ? 4 : kennung > 0xFF ? 3 : 2;
    for (int s = stellen - 1; s >= 0; --s)
        b[n++] = hex[(kennung >> (4 * s)) & 0xF];
    b[n++] = '\r';
    b[n++] = '\n';
    m_e.spur.append(b, n);
}

bool Leser::lage(const unsigned char *b, int &spalte, int &zeile)
{
    zeile = w(b, 0) + 1;
    spalte = w(b, 2) + 1;
    if (zeile > SheetZeilen || spalte > SheetSpalten) {
        ++m_e.verworfen;
        return false;
    }
    return true;
}

void Leser::zahl(const unsigned char *b, double wert)
{
    int spalte = 0;
    int zeile = 0;
    if (!std::isfinite(wert)) {
        ++m_e.verworfen;
        return;
    }
    if (lage(b, spalte, zeile) && m_ziel.zahl)
        m_ziel.zahl(spalte, zeile, wert);
}

void Leser::zellText(const unsigned char *b, const QString &t)
{
    int spalte = 0;
    int zeile = 0;
    if (lage(b, spalte, zeile) && m_ziel.text)
        m_ziel.text(spalte, zeile, t);
}

bool Leser::kopfText(const unsigned char *b, size_t laenge, QString &t)
{
    if (laenge == 0) {
        t.clear();
        return true;
    }
    if (laenge > KopfMax)
        return false;
    if (laenge == size_t(1) + b[0]) { // one-byte length, as other programs write it
        t = text(b + 1, laenge - 1);
        return true;
    }
    if (laenge < 2)
        return false;
    t = text(b + 2, laenge - 2);
    return true;
}

// BIFF4 FORMULA: row, column, XF, cached result (8 bytes), flags, token
// length, tokens. A result whose top word is 0xFFFF is no number: its first
// byte says string (a STRING record follows), Boolean, error or empty text.
void Leser::formel(const unsigned char *b, size_t laenge)
{
    if (laenge < 18 || laenge > BiffMax) {
        ++m_e.verworfen;
        return;
    }
    if (w(b, 12) != 0xFFFF) {
        zahl(b, dbl(b + 6));
        return;
    }
    switch (b[6]) {
    case 0: {
        int spalte = 0;
        int zeile = 0;
        if (lage(b, spalte, zeile)) {
            m_offenSpalte = spalte;
            m_offenZeile = zeile;
        }
        break;
    }
    case 1:
        zellText(b, b[8] != 0 ? QStringLiteral("WAHR") : QStringLiteral("FALSCH"));
        break;
    case 2: {
        const char *fehler = nullptr;
        switch (b[8]) {
        case 0x00: fehler = "#NULL!"; break;
        case 0x07: fehler = "#DIV/0!"; break;
        case 0x0F: fehler = "#WERT!"; break;
        case 0x17: fehler = "#BEZUG!"; break;
        case 0x1D: fehler = "#NAME?"; break;
        case 0x24: fehler = "#ZAHL!"; break;
        case 0x2A: fehler = "#NV"; break;
        }
        if (fehler != nullptr)
            zellText(b, QString::fromLatin1(fehler));
        else
            ++m_e.verworfen;
        break;
    }
    default: // 3: empty text; nothing to show
        break;
    }
}

void Leser::satz(uint16_t kennung, const unsigned char *b, size_t laenge)
{
    switch (kennung) {
    case Biff::Number: // row, column, XF, value
        if (laenge != 14)
            ++m_e.verworfen;
        else
            zahl(b, dbl(b + 6));
        break;
    case Biff::Number2: // row, column, 3 attribute bytes, value
        if (laenge != 15)
            ++m_e.verworfen;
        else
            zahl(b, dbl(b + 7));
        break;
    case Biff::Label:
    case Biff::Label2: // row, column, XF (or attributes and length), the text's bytes from 8 on
        if (laenge < 8 || laenge > LabelMax)
            ++m_e.verworfen;
        else
            zellText(b, text(b + 8, laenge - 8));
        break;
    case Biff::Rk: { // row, column, XF, RK value
        if (laenge != 10) {
            ++m_e.verworfen;
            break;
        }
        const uint32_t rk = uint32_t(w(b, 6)) | (uint32_t(w(b, 8)) << 16);
        double wert = 0;
        if (rk & 2) {
            wert = double(int32_t(rk) >> 2);
        } else {
            const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
            std::memcpy(&wert, &bits, 8);
        }
        if (rk & 1)
            wert /= 100;
        zahl(b, wert);
        break;
    }
    case Biff::Formula:
        formel(b, laenge);
        break;
    case Biff::String: { // length word, text
        if (m_offenSpalte == 0)
            break;
        const int spalte = m_offenSpalte;
        const int zeile = m_offenZeile;
        m_offenSpalte = m_offenZeile = 0;
        if (laenge < 2 || laenge > BiffMax || size_t(2) + w(b, 0) > laenge) {
            ++m_e.verworfen;
            break;
        }
        const QString t = text(b + 2, w(b, 0));
        if (!t.isEmpty() && m_ziel.text)
            m_ziel.text(spalte, zeile, t);
        break;
    }
    case Biff::BoolErr: { // row, column, XF, value, error flag
        if (laenge != 8) {
            ++m_e.verworfen;
            break;
        }
        // Same shape as a formula's non-numeric result: 1 Boolean, 2 error.
        unsigned char ergebnis[18] = {};
        std::memcpy(ergebnis, b, 6);
        ergebnis[6] = b[7] != 0 ? 2 : 1;
        ergebnis[8] = b[6];
        ergebnis[12] = ergebnis[13] = 0xFF;
        formel(ergebnis, sizeof ergebnis);
        break;
    }
    case Biff::Codepage:
        if (laenge != 2) {
            ++m_e.verworfen;
            break;
        }
        switch (w(b, 0)) {
        case 437: m_codeseite = Codeseite::Dos437; break;
        case 850: m_codeseite = Codeseite::Dos850; break;
        case 0x8000: m_codeseite = Codeseite::MacRoman; break;
        default: m_codeseite = Codeseite::Windows1252; break;
        }
        break;
    case Biff::Header:
    case Biff::Footer: {
        QString t;
        if (!kopfText(b, laenge, t))
            ++m_e.verworfen;
        else
            (kennung == Biff::Header ? m_e.kopf : m_e.fuss) = t;
        break;
    }
    default:
        if (!BiffSatzart(kennung))
            ++m_e.unbekannt;
        break;
    }
}

void Leser::lesen()
{
    if (m_n < 4)
        return;
    const uint16_t bof = w(m_p, 0);
    spurZeile(bof);
    if (bof != Biff::Bof)
        return;
    m_e.excel4 = true;
    size_t pos = size_t(4) + w(m_p, 2);
    if (pos > m_n) { // the BOF itself is cut off: nothing of the sheet is there
        m_e.abgeschnitten = true;
        return;
    }
    bool ende = false;
    while (pos < m_n) {
        if (m_n - pos < 4) { // a record header cut off by the end of the file
            m_e.abgeschnitten = true;
            break;
        }
        const uint16_t kennung = w(m_p, pos);
        const size_t laenge = w(m_p, pos + 2);
        spurZeile(kennung);
        pos += 4;
        if (kennung == Biff::Eof) {
            ende = true;
            break;
        }
        // A text formula's STRING may follow it directly or after its ARRAY record.
        if (m_offenSpalte != 0 && kennung != Biff::String && kennung != 0x0221) {
            m_offenSpalte = m_offenZeile = 0;
            ++m_e.verworfen;
        }
        if (laenge > m_n - pos) { // the body runs past the end: the rest of the file is missing
            m_e.abgeschnitten = true;
            break;
        }
        satz(kennung, m_p + pos, laenge);
        pos += laenge;
    }
    // Ended between two records before the EOF: the rest of the file is missing too.
    if (!ende && !m_e.abgeschnitten) {
        m_e.abgeschnitten = true;
        m_e.ohneEof = true;
    }
    if (m_offenSpalte != 0)
        ++m_e.verworfen;
}

} // namespace

namespace {

// The record types of a BIFF4 stream, as ranges of identifiers, after the
// OpenOffice.org documentation of the Excel file format (the record lists
// of BIFF2, BIFF3 and BIFF4). Left out are the BIFF2 records that BIFF3
// numbered anew and BIFF4 no longer reads by their old number (FORMULA
// 0x0006, ROW 0x0008, FONT 0x0031, XF 0x0043 ...), and DIMENSION's BIFF2
// number 0x0000, which BIFF3 and BIFF4 write as 0x0200: a stretch of zero
// bytes in a damaged file reads as a run of such records.
struct Satzarten
{
    uint16_t von;
    uint16_t bis;
};
constexpr Satzarten BiffSatzarten[] = {
    // BIFF2 records kept: BLANK ... BOOLERR and STRING in their old numbers,
    // EOF, the calculation, protection, page and window settings, CODEPAGE.
    {0x0001, 0x0005},
    {0x0007, 0x0007},
    {0x000A, 0x000A},
    {0x000C, 0x0017},
    {0x0019, 0x001D},
    {0x001F, 0x001F},
    {0x0022, 0x0022},
    {0x0026, 0x002B},
    {0x002F, 0x002F},
    {0x0032, 0x0033},
    {0x0035, 0x0035},
    {0x0038, 0x0038},
    {0x003A, 0x003D},
    {0x0040, 0x0042},
    {0x0046, 0x0052},
    {0x0055, 0x0056},
    {0x0058, 0x0061},
    {0x0063, 0x0063},
    // BIFF3 and BIFF4: COLINFO, IMDATA, GUTS ... SOUND, SYNC, LPR ... PAGESETUP ... GCW.
    {0x007D, 0x007D},
    {0x007F, 0x0092},
    {0x0094, 0x0096},
    {0x0098, 0x009A},
    {0x009C, 0x009C},
    {0x00A0, 0x00A3},
    {0x00A8, 0x00A9},
    {0x00AB, 0x00AB},
    // Cell and sheet records in their BIFF3 and BIFF4 numbers.
    {0x0200, 0x0201},
    {0x0203, 0x0205},
    {0x0207, 0x0208},
    {0x020B, 0x020B},
    {0x0218, 0x0218},
    {0x0221, 0x0221},
    {0x0223, 0x0223},
    {0x0225, 0x0225},
    {0x0231, 0x0231},
    {0x0236, 0x0236},
    {0x023E, 0x023E},
    {0x027E, 0x027E},
    {0x0293, 0x0293},
    {0x0406, 0x0406},
    {0x0409, 0x0409},
    {0x041E, 0x041E},
    {0x0443, 0x0443},
    {0x0809, 0x0809},
    // Chart records.
    {0x1001, 0x1004},
    {0x1006, 0x1007},
    {0x1009, 0x100D},
    {0x1014, 0x1022},
    {0x1024, 0x1027},
    {0x102D, 0x102D},
    {0x102F, 0x102F},
    {0x1032, 0x1038},
    {0x103A, 0x103F},
};

} // namespace

bool BiffSatzart(uint16_t kennung)
{
    const auto *ende = std::end(BiffSatzarten);
    const auto *it = std::upper_bound(std::begin(BiffSatzarten), ende, kennung,
                                      [](uint16_t k, const Satzarten &a) { return k < a.von; });
    return it != std::begin(BiffSatzarten) && kennung <= (it - 1)->bis;
}

bool Excel4Erkannt(QByteArrayView daten)
{
    if (daten.size() < 4 || (uint8_t(daten[0]) | uint8_t(daten[1]) << 8) != Biff::Bof)
        return false;
    const qsizetype laenge = uint8_t(daten[2]) | uint8_t(daten[3]) << 8;
    return daten.size() >= 4 + laenge;
}

Excel4Ergebnis Excel4Lesen(QByteArrayView daten, const Excel4Empfaenger &ziel)
{
    Excel4Ergebnis e;
    Leser(daten, ziel, e).lesen();
    return e;
}

QString Excel4Hinweis(const Excel4Ergebnis &ergebnis, const QString &datei)
{
    if (!ergebnis.excel4)
        return QString("%1\n\nDatei: %2").arg(Excel4FalscheVersion, datei);
    QStringList teile;
    if (ergebnis.abgeschnitten)
        teile << QString("Die Datei \"%1\" endet %2: der Rest der Datei fehlt. "
                         "Eingelesen wurde, was davor steht.")
                     .arg(datei, ergebnis.ohneEof ? QStringLiteral("ohne ihren Schlusseintrag")
                                                  : QStringLiteral("mitten in einem Eintrag"));
    if (ergebnis.verworfen == 1)
        teile << QString("Beim Einlesen der Datei \"%1\" wurde 1 Eintrag übergangen (fehlerhafte Satzlänge "
                         "oder Zelle außerhalb des Blattes).")
                     .arg(datei);
    else if (ergebnis.verworfen > 1)
        teile << QString("Beim Einlesen der Datei \"%1\" wurden %2 Einträge übergangen (fehlerhafte "
                         "Satzlängen oder Zellen außerhalb des Blattes).")
                     .arg(datei)
                     .arg(ergebnis.verworfen);
    if (ergebnis.unbekannt > 0)
        teile
            << QString(
                   ergebnis.unbekannt == 1
                       ? "Die Datei \"%1\" ist beschädigt: %2 Eintrag darin ist von einer Art, die es in "
                         "Excel-Dateien bis Version 4 nicht gibt, und wurde übergangen. Zellen können fehlen."
                       : "Die Datei \"%1\" ist beschädigt: %2 Einträge darin sind von einer Art, die es in "
                         "Excel-Dateien bis Version 4 nicht gibt, und wurden übergangen. Zellen können "
                         "fehlen.")
                   .arg(datei)
                   .arg(ergebnis.unbekannt);
    return teile.join("\n\n");
}
