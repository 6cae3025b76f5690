#include "sheet/AccessExport.h"

#include "platform/ADOSqlite.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "sheet/BlattLogik.h"
#include "tools/EigeneTools.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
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

int SpaltenTypErmitteln(const QStringList &texte)
{
    // Moving on for a later cell may leave an earlier one behind ("0049"
    // fits an integer, not the date that "31.12.2024" leads to): the column
    // is tested again until a whole pass fits the type.
    int typ = etLeer;
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const QString &text : texte) {
            while (!TypPasst(text, typ)) {
                typ = NaechsterTyp(typ);
                weiter = true;
            }
        }
    }
    return typ;
}

int SpaltenGroesse(const QStringList &texte)
{
    int laengste = 1;
    for (const QString &t : texte)
        laengste = std::max(laengste, int(OhneRandLeerzeichen(t).size()));
    return laengste;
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
