#include "sheet/AccessExport.h"

#include "platform/Fehler.h"
#include "platform/Format.h"
#include "sheet/BlattLogik.h"
#include "tools/EigeneTools.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>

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
    // toDouble refuses an overflow; such a text is no number of this kind either.
    return ok || std::isinf(wert);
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

bool istDatumZeit(const QString &text)
{
    try {
        StrToDateTime(text);
        return true;
    } catch (const KonvertierFehler &) {
        return false;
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

bool TypPasst(const QString &text, int typ)
{
    const QString s = OhneRandLeerzeichen(text);
    if (s.isEmpty())
        return true;
    switch (typ) {
    case etLeer:
        return false;
    case etZeichen:
        return s.size() <= 255;
    case etGleitkommaKurz: {
        // Seven digits are what a single holds; beyond its range the value
        // would be stored as infinity.
        const QString p = alsPunktZahl(s);
        double wert = 0;
        return punktZahl(p, wert) && ziffern(p) <= 7 && std::isfinite(wert) && std::fabs(wert) <= FLT_MAX;
    }
    case etGleitkommaLang: {
        double wert = 0;
        return punktZahl(alsPunktZahl(s), wert) && std::isfinite(wert);
    }
    case etWaehrung: {
        const QString lokal = DezimaltrennerLokal(OhneTausenderPunkt(s));
        long double wert = 0;
        if (!TryStrToFloat(lokal, wert))
            return false;
        const QString p = DezimalpunktText(lokal);
        const qsizetype punkt = p.indexOf('.');
        return punkt < 0 || p.size() - punkt - 1 <= 4;
    }
    case etGanzzahlKurz: {
        int wert = 0;
        return TryStrToInt(s, wert) && wert >= -32768 && wert <= 32767;
    }
    case etGanzzahlLang: {
        int wert = 0;
        return TryStrToInt(s, wert);
    }
    case etDatumZeit:
        return istDatumZeit(s);
    case etMemo:
        return true;
    case etLogisch: {
        bool wert = false;
        return alsBool(s, wert) || logischWoerter().contains(s.toLower());
    }
    default:
        return false;
    }
}

int SpaltenTypErmitteln(const QStringList &texte)
{
    int typ = etLeer;
    for (const QString &text : texte)
        while (!TypPasst(text, typ))
            typ = NaechsterTyp(typ);
    return typ;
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
    const QString s = OhneRandLeerzeichen(text);
    if (s.isEmpty())
        return QVariant();
    switch (typ) {
    // Numbers are read as the type test reads them, so that a text the test
    // accepted (also one with a decimal point) is never written as empty.
    case etGleitkommaKurz:
    case etGleitkommaLang: {
        double wert = 0;
        if (!punktZahl(alsPunktZahl(s), wert) || !std::isfinite(wert))
            return QVariant();
        return wert;
    }
    case etWaehrung: {
        long double wert = 0;
        if (!TryStrToFloat(DezimaltrennerLokal(OhneTausenderPunkt(s)), wert) || !std::isfinite(double(wert)))
            return QVariant();
        return double(wert);
    }
    case etGanzzahlKurz:
    case etGanzzahlLang: {
        int wert = 0;
        if (!TryStrToInt(s, wert))
            return QVariant();
        return QVariant::fromValue<qlonglong>(wert);
    }
    case etDatumZeit:
        try {
            return StrToDateTime(s);
        } catch (const KonvertierFehler &) {
            return QVariant();
        }
    case etLogisch: {
        bool wert = false;
        if (alsBool(s, wert))
            return wert;
        return wahrWoerter().contains(s.toLower());
    }
    default:
        return s;
    }
}
