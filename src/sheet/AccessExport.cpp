#include "sheet/AccessExport.h"

#include "platform/ADOSqlite.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "sheet/BlattLogik.h"
#include "sheet/BlattZellen.h"
#include "tools/EigeneTools.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include <locale.h>
#include <stdlib.h>

namespace {

// Optional sign, digits with at most one decimal point, optional exponent;
// the number with '.' as its decimal point.
bool punktZahl(const QString &text, double &wert)
{
    static const QRegularExpression muster("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$");
    if (!muster.match(text).hasMatch())
        return false;
    bool ok = false;
    wert = text.toDouble(&ok);
    if (!ok && std::isinf(wert)) {
        // Beyond a double: the sheet's own text of +-DBL_MAX stands for it;
        // any other overflow stays infinite, which no float type takes.
        static const locale_t cFormat = newlocale(LC_NUMERIC_MASK, "C", nullptr);
        double zahl = 0;
        if (BlattZahlAlsDouble(strtold_l(text.toLatin1().constData(), nullptr, cFormat), zahl))
            wert = zahl;
        return true;
    }
    return ok;
}

// The cell text after the thousands points are taken out and every decimal
// mark became a point, as the two float types test it.
QString alsPunktZahl(const QString &text)
{
    return DezimalpunktText(OhneTausenderPunkt(text));
}

int ziffern(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += c >= '0' && c <= '9';
    return n;
}

// The class library's text-to-Boolean conversion: True and False in any
// letter case, or any number in the system's format (not zero is true).
bool alsBool(const QString &text, bool &wert)
{
    const QString s = text.trimmed();
    if (s.compare("true", Qt::CaseInsensitive) == 0) {
        wert = true;
        return true;
    }
    if (s.compare("false", Qt::CaseInsensitive) == 0) {
        wert = false;
        return true;
    }
    long double zahl = 0;
    if (TryStrToFloat(s, zahl)) {
        wert = zahl != 0;
        return true;
    }
    return false;
}

const QStringList &wahrWoerter()
{
    static const QStringList w = {"j", "ja", "w", "wahr", "t", "true"};
    return w;
}

const QStringList &logischWoerter()
{
    static const QStringList w = {"j", "ja", "n", "nein", "w", "wahr", "f", "falsch", "t", "true", "false"};
    return w;
}

// ---------------------------------------------------------------- cell bytes
//
// The sheet holds its texts as UTF-8. Integers, decimals without exponent
// and texts, which fill whole sheets, are read from the bytes; a text that
// these rules do not decide (beyond ASCII, an exponent, more digits than a
// double holds exactly, a date) goes through the QString conversions above,
// so that both give the same answer and value.

// Blanks and control characters (0..32) at both ends removed, as OhneRandLeerzeichen.
std::string_view randlos(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// Characters as QString counts them (UTF-16 units).
qsizetype utf16Laenge(std::string_view s)
{
    qsizetype n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        n += (b & 0xC0) != 0x80; // a character's first byte
        n += b >= 0xF0;          // beyond the 16-bit range: two units
    }
    return n;
}

bool istZiffer(char c)
{
    return c >= '0' && c <= '9';
}

// The test of the two float types on ASCII: after OhneTausenderPunkt and
// DezimalpunktText an optional sign and digits with at most one point.
// 1 with the digits counted and the number with a point in `punktText`
// (no '+'), 0 when it is none; -1 for an exponent or more than 15 digits.
constexpr int HoechstensZiffern = 15;
int gleitkomma(std::string_view s, int &ziffern, char (&punktText)[HoechstensZiffern + 4], size_t &laenge)
{
    std::string puffer;
    const std::string_view t = OhneTausenderPunkt(s, puffer);
    if (t.empty())
        return -1; // points only: DezimalpunktText makes "0.0" of nothing
    size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
    int punkte = 0;
    ziffern = 0;
    laenge = 0;
    if (t[0] == '-')
        punktText[laenge++] = '-';
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (istZiffer(c))
            ++ziffern;
        else if (c == '.' || c == ',')
            ++punkte;
        else
            return c == 'e' || c == 'E' ? -1 : 0;
        if (laenge < sizeof punktText)
            punktText[laenge++] = c == ',' ? '.' : c;
    }
    if (ziffern == 0 || punkte > 1)
        return 0;
    return ziffern > HoechstensZiffern ? -1 : 1;
}

// Logisch on ASCII: alsBool's words and numbers, and the words of the list.
int logisch(std::string_view s)
{
    if (s.size() <= 6) {
        char klein[8] = {};
        for (size_t i = 0; i < s.size(); ++i)
            klein[i] = char(std::tolower(static_cast<unsigned char>(s[i])));
        for (const char *wort : {"j", "ja", "n", "nein", "w", "wahr", "f", "falsch", "t", "true", "false"})
            if (std::string_view(klein) == wort)
                return 1;
    }
    // TryStrToFloat: sign, digits, the system's decimal separator, digits.
    const char16_t dezimal = FormatSettings().DecimalSeparator.unicode();
    if (dezimal >= 0x80)
        return -1;
    size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    size_t ziffern = 0;
    for (; i < s.size() && istZiffer(s[i]); ++i)
        ++ziffern;
    if (i < s.size() && s[i] == char(dezimal))
        for (++i; i < s.size() && istZiffer(s[i]); ++i)
            ++ziffern;
    if (ziffern == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
        return -1;
    // Without exponent every number of this length is finite in extended precision.
    return i < s.size() ? 0 : ziffern <= 4000 ? 1 : -1;
}

// Whether an ASCII text fits the type: 1 or 0; -1 when the bytes do not decide.
int schnellPasst(std::string_view s, int typ)
{
    switch (typ) {
    case etGanzzahlKurz:
    case etGanzzahlLang: {
        long long zahl = 0;
        return GanzzahlLesen(s, zahl) && (typ == etGanzzahlLang || (zahl >= -32768 && zahl <= 32767));
    }
    case etGleitkommaKurz:
    case etGleitkommaLang: {
        int ziffern = 0;
        char punktText[HoechstensZiffern + 4];
        size_t laenge = 0;
        const int zahl = gleitkomma(s, ziffern, punktText, laenge);
        if (zahl <= 0)
            return zahl;
        return typ == etGleitkommaLang || ziffern <= 7;
    }
    case etLogisch:
        return logisch(s);
    case etDatumZeit: {
        // A date needs its separator.
        const char16_t trenner = FormatSettings().DateSeparator.unicode();
        if (trenner >= 0x80)
            return -1;
        return s.find(char(trenner)) == std::string_view::npos ? 0 : -1;
    }
    default:
        return -1;
    }
}

// Whether every text that fits `alt` also fits `neu`, the type after it:
// then the cells before the move need not be tried again.
bool erweitert(int alt, int neu)
{
    return alt == etLeer || (alt == etGanzzahlKurz && neu == etGanzzahlLang) ||
           (alt == etGleitkommaKurz && neu == etGleitkommaLang) || (alt == etZeichen && neu == etMemo);
}

// The type of the texts of rows von..bis, which durchlaufen(von, bis, f)
// hands to f(zeile, text) in order: the first type of the detection order
// that every text fits. A move to a type that an earlier text may not fit
// has those texts tried again: after a whole pass the ones before the last
// such move, after that the whole column.
template <typename Durchlaufen> int typErmitteln(int von, int bis, Durchlaufen durchlaufen)
{
    int typ = etLeer;
    bool ganz = true;
    for (int ende = bis;;) {
        int unsicher = -1;
        durchlaufen(von, ende, [&](int zeile, const auto &text) {
            while (!TypPasst(text, typ)) {
                const int neu = NaechsterTyp(typ);
                if (!erweitert(typ, neu))
                    unsicher = zeile;
                typ = neu;
            }
        });
        if (unsicher < 0)
            return typ;
        ende = ganz ? unsicher - 1 : bis;
        ganz = !ganz;
    }
}

} // namespace

QStringList ExportTypNamen()
{
    return {"Leer (1 Zeichen)",  "Zeichen",         "Gleitkomma (kurz)", "Gleitkomma (lang)", "Währung (BCD)",
            "Ganzzahl (kurz)",   "Ganzzahl (lang)", "Datum/Zeit",        "Memo",              "Logisch"};
}

int NaechsterTyp(int typ)
{
    switch (typ) {
    case etLeer:
        return etGanzzahlKurz;
    case etGanzzahlKurz:
        return etGanzzahlLang;
    case etGanzzahlLang:
        return etGleitkommaKurz;
    case etGleitkommaKurz:
        return etGleitkommaLang;
    case etGleitkommaLang:
        return etLogisch;
    case etLogisch:
        return etDatumZeit;
    case etDatumZeit:
        return etZeichen;
    case etZeichen:
        return etMemo;
    case etWaehrung:
        return etGleitkommaLang;
    default:
        return etMemo;
    }
}

bool ExportWertLesen(const QString &text, int typ, QVariant &wert)
{
    const QString s = OhneRandLeerzeichen(text);
    wert = QVariant();
    if (s.isEmpty())
        return true;
    switch (typ) {
    case etLeer:
        return false;
    case etZeichen:
        if (s.size() > 255)
            return false;
        wert = s;
        return true;
    case etGleitkommaKurz: {
        // Seven digits are what a single holds; beyond its range the value
        // would be stored as infinity.
        const QString p = alsPunktZahl(s);
        double zahl = 0;
        if (!punktZahl(p, zahl) || ziffern(p) > 7 || !std::isfinite(zahl) || std::fabs(zahl) > FLT_MAX)
            return false;
        wert = EinfachGenau(zahl);
        return true;
    }
    case etGleitkommaLang: {
        double zahl = 0;
        if (!punktZahl(alsPunktZahl(s), zahl) || !std::isfinite(zahl))
            return false;
        wert = zahl;
        return true;
    }
    case etWaehrung: {
        const QString lokal = DezimaltrennerLokal(OhneTausenderPunkt(s));
        long double zahl = 0;
        if (!TryStrToFloat(lokal, zahl))
            return false;
        const QString p = DezimalpunktText(lokal);
        const qsizetype punkt = p.indexOf('.');
        // Four decimals, and within the range of a currency amount.
        if ((punkt >= 0 && p.size() - punkt - 1 > 4) || !(std::fabs(zahl) < 922337203685477.0L))
            return false;
        wert = double(zahl);
        return true;
    }
    case etGanzzahlKurz:
    case etGanzzahlLang: {
        int zahl = 0;
        if (!TryStrToInt(s, zahl) || (typ == etGanzzahlKurz && (zahl < -32768 || zahl > 32767)))
            return false;
        wert = QVariant::fromValue<qlonglong>(zahl);
        return true;
    }
    case etDatumZeit: {
        QDateTime zeit;
        try {
            zeit = StrToDateTime(s);
        } catch (const KonvertierFehler &) {
            return false;
        }
        // The years a database date holds.
        if (!zeit.isValid() || zeit.date().year() < 100 || zeit.date().year() > 9999)
            return false;
        wert = zeit;
        return true;
    }
    case etMemo:
        wert = s;
        return true;
    case etLogisch: {
        bool ja = false;
        if (alsBool(s, ja)) {
            wert = ja;
            return true;
        }
        if (!logischWoerter().contains(s.toLower()))
            return false;
        wert = wahrWoerter().contains(s.toLower());
        return true;
    }
    default:
        return false;
    }
}

bool TypPasst(const QString &text, int typ)
{
    QVariant wert;
    return ExportWertLesen(text, typ, wert);
}

bool ExportWertLesen(std::string_view utf8, int typ, QVariant &wert)
{
    const std::string_view s = randlos(utf8);
    wert = QVariant();
    if (s.empty())
        return true;
    switch (typ) {
    case etLeer:
        return false;
    case etZeichen:
    case etMemo:
        if (typ == etZeichen && s.size() > 255 && utf16Laenge(s) > 255)
            return false;
        wert = QString::fromUtf8(s.data(), qsizetype(s.size()));
        return true;
    case etGanzzahlKurz:
    case etGanzzahlLang: {
        long long zahl = 0;
        if (!NurAscii(s))
            break;
        if (!GanzzahlLesen(s, zahl) || (typ == etGanzzahlKurz && (zahl < -32768 || zahl > 32767)))
            return false;
        wert = QVariant::fromValue<qlonglong>(zahl);
        return true;
    }
    case etGleitkommaKurz:
    case etGleitkommaLang: {
        int ziffern = 0;
        char punktText[HoechstensZiffern + 4];
        size_t laenge = 0;
        const int passt = NurAscii(s) ? gleitkomma(s, ziffern, punktText, laenge) : -1;
        if (passt < 0)
            break;
        if (passt == 0 || (typ == etGleitkommaKurz && ziffern > 7))
            return false;
        double zahl = 0;
        if (std::from_chars(punktText, punktText + laenge, zahl).ptr != punktText + laenge)
            break;
        wert = typ == etGleitkommaKurz ? EinfachGenau(zahl) : zahl;
        return true;
    }
    default:
        break;
    }
    return ExportWertLesen(QString::fromUtf8(s.data(), qsizetype(s.size())), typ, wert);
}

bool TypPasst(std::string_view utf8, int typ)
{
    const std::string_view s = randlos(utf8);
    if (s.empty())
        return true;
    switch (typ) {
    case etLeer:
        return false;
    case etZeichen:
        return s.size() <= 255 || utf16Laenge(s) <= 255;
    case etMemo:
        return true;
    default:
        break;
    }
    if (NurAscii(s))
        if (const int passt = schnellPasst(s, typ); passt >= 0)
            return passt == 1;
    return TypPasst(QString::fromUtf8(s.data(), qsizetype(s.size())), typ);
}

int SpaltenTypErmitteln(const QStringList &texte)
{
    return typErmitteln(0, int(texte.size()) - 1, [&texte](int von, int bis, const auto &f) {
        for (int i = von; i <= bis; ++i)
            f(i, texte.at(i));
    });
}

int SpaltenTypErmitteln(const BlattZellen &zellen, int spalte, int von, int bis)
{
    // Empty cells fit every type: only the others are visited.
    return typErmitteln(von, bis, [&zellen, spalte](int ab, int ende, const auto &f) {
        zellen.spalteDurchlaufen(spalte, ab, ende, f);
    });
}

int SpaltenGroesse(const QStringList &texte)
{
    int laengste = 1;
    for (const QString &t : texte)
        laengste = std::max(laengste, int(OhneRandLeerzeichen(t).size()));
    return laengste;
}

int SpaltenGroesse(const BlattZellen &zellen, int spalte, int von, int bis)
{
    qsizetype laengste = 1;
    zellen.spalteDurchlaufen(spalte, von, bis, [&laengste](int, std::string_view text) {
        laengste = std::max(laengste, utf16Laenge(randlos(text)));
    });
    return int(laengste);
}

QString FeldnameBereinigen(const QString &name)
{
    QString s = OhneRandLeerzeichen(name);
    if (s.isEmpty())
        s = "_";
    if (s.at(0) >= '0' && s.at(0) <= '9')
        s.prepend('_');
    QString ergebnis;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case u'ä':
            ergebnis += "ae";
            continue;
        case u'ö':
            ergebnis += "oe";
            continue;
        case u'ü':
            ergebnis += "ue";
            continue;
        case u'Ä':
            ergebnis += "Ae";
            continue;
        case u'Ö':
            ergebnis += "Oe";
            continue;
        case u'Ü':
            ergebnis += "Ue";
            continue;
        case u'ß':
            ergebnis += "ss";
            continue;
        default:
            break;
        }
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
        ergebnis += ascii ? c : QChar('_');
        // A character beyond the 16-bit range is one character, one "_".
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    }
    return ergebnis.left(64);
}

QString SpaltenDefinition(const ExportFeld &feld)
{
    switch (feld.Typ) {
    case etLeer:
    case etZeichen:
        return feld.Name + " CHARACTER(" + QString::number(feld.Groesse) + ") WITH COMPRESSION";
    case etGleitkommaKurz:
        return feld.Name + " REAL";
    case etGleitkommaLang:
        return feld.Name + " FLOAT";
    case etWaehrung:
        return feld.Name + " MONEY";
    case etGanzzahlKurz:
        return feld.Name + " SMALLINT";
    case etGanzzahlLang:
        return feld.Name + " INTEGER";
    case etDatumZeit:
        return feld.Name + " DATETIME";
    case etLogisch:
        return feld.Name + " BIT";
    default:
        return feld.Name + " TEXT WITH COMPRESSION";
    }
}

QString CreateTableText(const QString &tabelle, const QList<ExportFeld> &felder)
{
    QStringList definitionen;
    for (const ExportFeld &f : felder)
        definitionen << SpaltenDefinition(f);
    return "CREATE TABLE " + tabelle + " ( " + definitionen.join(", ") + " );";
}

QPair<int, int> GleicheFeldnamen(const QList<ExportFeld> &felder)
{
    const auto norm = [](const QString &s) {
        QString t = s.trimmed();
        for (QChar &c : t)
            if (c >= 'a' && c <= 'z')
                c = QChar(c.unicode() - 32);
        return t;
    };
    for (int i = 1; i < felder.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (norm(felder.at(i).Name) == norm(felder.at(j).Name))
                return {j, i};
    return {-1, -1};
}

QVariant ExportWert(const QString &text, int typ)
{
    QVariant wert;
    ExportWertLesen(text, typ, wert);
    return wert;
}
