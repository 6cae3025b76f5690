/*
 * Holds tables in memory and converts values between what callers hand in and the form each field
 * type stores. A `TDataSet` keeps every row in `m_zeilen` and builds `m_sicht`, the row indices
 * shown, filtered by a master source's current record and sorted by the index fields. `m_pos` is a
 * cursor into that view, with `m_eof` and `m_bof` beside it. A `TField` reads and writes only
 * through its dataset's current record. Edits land in the buffer `m_puffer` and need `Edit` or
 * `Append` first; `Post` hands them to `SpeichernIntern` and rebuilds the view, while moving or
 * re-filtering posts or cancels a pending edit first.
 */
#include "platform/DataSet.h"

#include "platform/DataSetQuelle.h"
#include "platform/Fehler.h"
#include "platform/Format.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Memo types count as text for collation and conversion; only their length is left uncut in
// `FeldwertUmwandeln`.
bool istTextTyp(TFieldType typ)
{
    switch (typ) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
        return true;
    default:
        return false;
    }
}

bool istGanzzahlTyp(TFieldType typ)
{
    return typ == ftSmallint || typ == ftInteger || typ == ftWord || typ == ftLargeint;
}

// Values of these types are stored as a qlonglong count of ten-thousandths (see `waehrungAus`),
// not as a double.
bool istWaehrungTyp(TFieldType typ)
{
    return typ == ftCurrency || typ == ftBCD;
}

bool istGleitkommaTyp(TFieldType typ)
{
    return typ == ftSingle || typ == ftFloat || istWaehrungTyp(typ);
}

bool istZeitTyp(TFieldType typ)
{
    return typ == ftDate || typ == ftTime || typ == ftDateTime;
}

// An invalid QVariant and a null one are treated alike everywhere in this file.
bool istNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Bool, Char and strings are not numbers here; callers test those types before this one.
bool istZahlVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool istGanzzahlVariant(const QVariant &v)
{
    return istZahlVariant(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Both bounds are inclusive; a value outside them throws with the allowed range in the message.
void bereichPruefen(long long wert, long long min, long long max, const TFieldDef &def)
{
    if (wert < min || wert > max)
        throw DatenbankFehler(QString("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4.")
                                  .arg(wert)
                                  .arg(def.Name)
                                  .arg(min)
                                  .arg(max));
}

// Turns a variant into a whole number for an integer field: strings are parsed, true and false
// give 1 and 0, and floating values are range-checked and rounded. Any other type throws.
long long ganzzahlAus(const QVariant &v, const TFieldDef &def)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Only Largeint strings are parsed here, accepting one leading '+'; the other integer
        // types go through `StrToInt`.
        if (def.DataType == ftLargeint) {
            bool ok = false;
            const long long wert = s.startsWith('+') ? s.mid(1).toLongLong(&ok) : s.toLongLong(&ok);
            if (!ok)
                throw KonvertierFehler(QString("'%1' ist kein gültiger Integerwert").arg(FehlerAuszug(v.toString())));
            return wert;
        }
        return StrToInt(s);
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (istGanzzahlVariant(v))
        return v.toLongLong();
    if (istZahlVariant(v)) {
        const double d = v.toDouble();
        // 9.2e18 stays below the long long maximum of about 9.22e18, so the rounded value always
        // fits; NaN and infinities are refused too.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw DatenbankFehler(QString("Der Wert passt nicht in das Feld '%1'.").arg(def.Name));
        return RoundGerade(d);
    }
    throw DatenbankFehler(QString("Der Wert passt nicht zum Typ des Feldes '%1'.").arg(def.Name));
}

// Same choice of source types as `ganzzahlAus`, but without any range check.
long double gleitkommaAus(const QVariant &v, const TFieldDef &def)
{
    if (v.typeId() == QMetaType::QString)
        return StrToFloat(v.toString());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (istGanzzahlVariant(v))
        return static_cast<long double>(v.toLongLong());
    if (istZahlVariant(v))
        return v.toDouble();
    throw DatenbankFehler(QString("Der Wert passt nicht zum Typ des Feldes '%1'.").arg(def.Name));
}

// Scales to ten-thousandths before rounding: 12.34567 gives 123456.7, rounded by `RundeGerade` and
// stored as 123457.
QVariant waehrungAus(long double wert, const TFieldDef &def)
{
    const long double zehntausendstel = RundeGerade(wert * 10000.0L);
    if (!std::isfinite(static_cast<double>(zehntausendstel)) || std::fabs(zehntausendstel) > 9.2e18L)
        throw DatenbankFehler(QString("Der Wert passt nicht in das Feld '%1'.").arg(def.Name));
    return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(zehntausendstel));
}

// Every digit of an amount in ten-thousandths, without trailing zeros.
QString waehrungAlsText(qlonglong zehntausendstel)
{
    // Works on the unsigned magnitude; `0ULL - value` also handles the most negative qlonglong
    // without signed overflow.
    const bool negativ = zehntausendstel < 0;
    const unsigned long long betrag =
        negativ ? 0ULL - static_cast<unsigned long long>(zehntausendstel) : static_cast<unsigned long long>(zehntausendstel);
    QString text = QString::number(betrag / 10000);
    // Example: -12340 gives magnitude 12340, whole part "1" and decimals "2340", trimmed to "234",
    // so the result is "-1" + separator + "234".
    QString nachkomma = QString::number(betrag % 10000).rightJustified(4, '0');
    while (nachkomma.endsWith('0'))
        nachkomma.chop(1);
    // A whole amount such as 50000 trims its decimals to nothing and shows as "5" with no
    // separator.
    if (!nachkomma.isEmpty())
        text += FormatSettings().DecimalSeparator + nachkomma;
    return negativ ? '-' + text : text;
}

// Printing with 7 significant digits first drops the extra digits that widening a float to double
// shows, as in 0.1f printed as 0.100000001.
QString einfachGenauAlsText(double wert)
{
    // A single holds about 7 significant digits; show no more than it has.
    return FloatToStr(std::strtold(QByteArray::number(wert, 'g', 7).constData(), nullptr));
}

// Three-way comparison for sorting and matching: a null is less than any value and equal only to
// another null.
int vergleicheWerte(const QVariant &a, const QVariant &b, TFieldType typ)
{
    const bool na = istNull(a), nb = istNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (istTextTyp(typ)) {
        // Built once on first use: a German collator that tells case apart.
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::German, QLocale::Germany));
            c.setCaseSensitivity(Qt::CaseSensitive);
            return c;
        }();
        const int r = collator.compare(a.toString(), b.toString());
        // Strings the collator ranks equal but that differ in code units are ordered by
        // `QString::compare`, so only identical texts compare as 0.
        return r != 0 ? r : QString::compare(a.toString(), b.toString());
    }
    if (istZeitTyp(typ)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Integers, currency (in ten-thousandths) and booleans compare exactly as long long; all
    // remaining types compare as double.
    if (istGanzzahlTyp(typ) || istWaehrungTyp(typ) || typ == ftBoolean) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Splits a ';' list of field names and drops blanks: " Art ; ;Menge" gives "Art" and "Menge".
QStringList namenListe(const QString &namen)
{
    QStringList liste;
    for (const QString &n : namen.split(';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            liste << t;
    }
    return liste;
}

// "0.00": zeros after the point are fixed decimals, '#' further optional ones.
QString mitAnzeigeformat(long double wert, const QString &format)
{
    // Only the characters after the first '.' count, and any that are neither '0' nor '#' are
    // ignored; a format without '.' shows no decimals.
    const qsizetype punkt = format.indexOf('.');
    int feste = 0, optionale = 0;
    if (punkt >= 0) {
        for (qsizetype i = punkt + 1; i < format.size(); ++i) {
            if (format.at(i) == '0')
                ++feste;
            else if (format.at(i) == '#')
                ++optionale;
        }
    }
    // Example: "0.0#" with 2.5 gives one fixed and one optional decimal, so the value is printed
    // with 2 decimals and one trailing zero is dropped, leaving 2 with separator and 5.
    QString text = FloatToStrFixed(wert, feste + optionale);
    const QChar trenner = FormatSettings().DecimalSeparator;
    for (int i = 0; i < optionale && text.endsWith('0'); ++i)
        text.chop(1);
    // With "0.##" and 3, both optional zeros are chopped and the separator left behind is removed,
    // giving "3".
    if (text.endsWith(trenner))
        text.chop(1);
    return text;
}

} // namespace

// ---------------------------------------------------------------- conversions

QVariant FeldwertUmwandeln(const QVariant &wert, const TFieldDef &def)
{
    // Brings a value into the stored form of the field's type; a null value stays null for every
    // type. Throws when the value does not fit the type or its range.
    if (istNull(wert))
        return QVariant();
    const TFieldType typ = def.DataType;
    if (istTextTyp(typ)) {
        QString text;
        if (wert.typeId() == QMetaType::QString)
            text = wert.toString();
        else if (wert.typeId() == QMetaType::Bool)
            text = wert.toBool() ? "True" : "False";
        else if (wert.typeId() == QMetaType::QDateTime)
            text = DateTimeToStr(wert.toDateTime());
        else if (wert.typeId() == QMetaType::QDate)
            text = DateToStr(wert.toDate());
        else if (istGanzzahlVariant(wert))
            text = IntToStr(wert.toLongLong());
        else if (istZahlVariant(wert))
            text = FloatToStr(wert.toDouble());
        else
            text = wert.toString();
        // A size of 0 or below means no limit; memo types are never cut.
        if (def.Size > 0 && typ != ftMemo && typ != ftFmtMemo && text.size() > def.Size)
            text.truncate(def.Size);
        return text;
    }
    // A blank string for a non-text field clears it rather than failing to parse.
    if (wert.typeId() == QMetaType::QString && wert.toString().trimmed().isEmpty())
        return QVariant();
    switch (typ) {
    case ftSmallint: {
        const long long v = ganzzahlAus(wert, def);
        bereichPruefen(v, -32768, 32767, def);
        return int(v);
    }
    case ftInteger: {
        const long long v = ganzzahlAus(wert, def);
        bereichPruefen(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), def);
        return int(v);
    }
    case ftWord: {
        const long long v = ganzzahlAus(wert, def);
        // Word holds 0 to 65535 and is stored as int like the other small integer types.
        bereichPruefen(v, 0, 65535, def);
        return int(v);
    }
    case ftLargeint:
        return QVariant::fromValue<qlonglong>(ganzzahlAus(wert, def));
    case ftSingle:
        // Passing through float rounds the value to single precision before storing it as a
        // double.
        return double(float(gleitkommaAus(wert, def)));
    case ftFloat:
        return double(gleitkommaAus(wert, def));
    case ftCurrency:
    case ftBCD:
        // Strings go through `StrToCurr` rather than through `StrToFloat` in `gleitkommaAus`.
        if (wert.typeId() == QMetaType::QString)
            return waehrungAus(StrToCurr(wert.toString()), def);
        return waehrungAus(gleitkommaAus(wert, def), def);
    case ftBoolean:
        if (wert.typeId() == QMetaType::Bool)
            return wert.toBool();
        if (wert.typeId() == QMetaType::QString)
            return StrToBool(wert.toString());
        if (istZahlVariant(wert))
            return wert.toDouble() != 0;
        break;
    // Bool and other variant types break out of the switch and reach the throw below.
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (wert.typeId() == QMetaType::QDateTime)
            return wert.toDateTime();
        if (wert.typeId() == QMetaType::QDate)
            return QDateTime(wert.toDate(), QTime(0, 0));
        // A bare time is placed on 30.12.1899, day 0 of the day count in `AsFloat`.
        if (wert.typeId() == QMetaType::QTime)
            return QDateTime(QDate(1899, 12, 30), wert.toTime());
        if (wert.typeId() == QMetaType::QString)
            return StrToDateTime(wert.toString());
        break;
    // Types without a rule here are stored unchanged.
    default:
        return wert;
    }
    throw DatenbankFehler(QString("Der Wert passt nicht zum Typ des Feldes '%1'.").arg(def.Name));
}

// Text of a stored value as shown to users: integers whole, currency from ten-thousandths with its
// decimals trimmed, singles at 7 significant digits, and times as HH:mm:ss.
QString FeldwertAlsText(const QVariant &wert, TFieldType typ)
{
    if (istNull(wert))
        return QString();
    // A value that a database could not read as its field's type is held as its text.
    if (wert.typeId() == QMetaType::QString)
        return wert.toString();
    if (istGanzzahlTyp(typ))
        return IntToStr(wert.toLongLong());
    if (istWaehrungTyp(typ))
        return waehrungAlsText(wert.toLongLong());
    if (typ == ftSingle)
        return einfachGenauAlsText(wert.toDouble());
    if (typ == ftFloat)
        return FloatToStr(wert.toDouble());
    if (typ == ftBoolean)
        return wert.toBool() ? "True" : "False";
    if (typ == ftDate)
        return DateToStr(wert.toDateTime().date());
    if (typ == ftTime)
        return wert.toDateTime().time().toString("HH:mm:ss");
    if (typ == ftDateTime)
        return DateTimeToStr(wert.toDateTime());
    return wert.toString();
}

// ---------------------------------------------------------------- TField

bool TField::IsNull() const
{
    // While a record is edited or inserted this reads the buffer, not the stored row.
    return istNull(m_dataSet->aktuellerWert(m_index));
}

QVariant TField::Value() const
{
    const QVariant v = m_dataSet->aktuellerWert(m_index);
    // Currency is handed out as a double in whole units: stored 123450 gives 12.345.
    if (!istNull(v) && istWaehrungTyp(DataType()) && v.typeId() != QMetaType::QString)
        return double(static_cast<long double>(v.toLongLong()) / 10000.0L);
    return v;
}

QString TField::AsString() const
{
    return FeldwertAlsText(m_dataSet->aktuellerWert(m_index), DataType());
}

QString TField::DisplayText() const
{
    return TextFuer(m_dataSet->aktuellerWert(m_index));
}

// A display format applies only to a numeric value of a numeric field; strings, nulls and other
// types fall back to `FeldwertAlsText`.
QString TField::TextFuer(const QVariant &gespeichert) const
{
    if (!m_displayFormat.isEmpty() && !istNull(gespeichert) && gespeichert.typeId() != QMetaType::QString &&
        (IstGleitkomma() || IstGanzzahl())) {
        const long double wert = istWaehrungTyp(DataType())
                                     ? static_cast<long double>(gespeichert.toLongLong()) / 10000.0L
                                     : static_cast<long double>(gespeichert.toDouble());
        return mitAnzeigeformat(wert, m_displayFormat);
    }
    return FeldwertAlsText(gespeichert, DataType());
}

// A null reads as 0; floating and currency values are rounded by `RoundGerade`, date and time
// types give their day number.
int TField::AsInteger() const
{
    const QVariant v = m_dataSet->aktuellerWert(m_index);
    if (istNull(v))
        return 0;
    if (IstText())
        return StrToInt(v.toString());
    if (IstGleitkomma())
        return int(RoundGerade(AsFloat()));
    // Floor rather than truncation, so a time before day 0 still gives the earlier day.
    if (istZeitTyp(DataType()))
        return int(std::floor(static_cast<double>(AsFloat())));
    return int(v.toLongLong());
}

long double TField::AsFloat() const
{
    const QVariant v = m_dataSet->aktuellerWert(m_index);
    if (istNull(v))
        return 0;
    if (IstText())
        return StrToFloat(v.toString());
    if (istWaehrungTyp(DataType()))
        return static_cast<long double>(v.toLongLong()) / 10000.0L;
    if (istZeitTyp(DataType())) {
        // Days since 30.12.1899 with the time of day as the fraction.
        const QDateTime z = v.toDateTime();
        // Example: 31.12.1899 18:00 gives 1 day plus 0.75, so 1.75; 29.12.1899 06:00 gives -1 day,
        // and the fraction takes the day's sign, so -1.25.
        const long double tage = QDate(1899, 12, 30).daysTo(z.date());
        const long double anteil = z.time().msecsSinceStartOfDay() / 86400000.0L;
        return tage + (tage < 0 ? -anteil : anteil);
    }
    if (DataType() == ftBoolean)
        return v.toBool() ? 1 : 0;
    if (IstGanzzahl())
        return static_cast<long double>(v.toLongLong());
    return v.toDouble();
}

// Rounds to four decimals, the precision that currency fields store.
long double TField::AsCurrency() const
{
    return RundeGerade(AsFloat() * 10000.0L) / 10000.0L;
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = m_dataSet->aktuellerWert(m_index);
    if (istNull(v))
        return QDateTime();
    // Text is parsed; date types are returned as stored; every other type throws.
    if (IstText())
        return StrToDateTime(v.toString());
    if (istZeitTyp(DataType()))
        return v.toDateTime();
    throw DatenbankFehler(QString("Das Feld '%1' enthält kein Datum.").arg(FieldName()));
}

bool TField::AsBoolean() const
{
    const QVariant v = m_dataSet->aktuellerWert(m_index);
    if (istNull(v))
        return false;
    if (IstText())
        return StrToBool(v.toString());
    if (DataType() == ftBoolean)
        return v.toBool();
    // Numbers and currency read as true when they are not 0.
    return AsFloat() != 0;
}

void TField::setAsString(const QString &text)
{
    // The setters pass through `wertSetzen`, which converts with `FeldwertUmwandeln` and throws
    // unless the dataset is in edit or insert mode.
    m_dataSet->wertSetzen(m_index, text);
}

void TField::setAsInteger(long long wert)
{
    m_dataSet->wertSetzen(m_index, QVariant::fromValue<qlonglong>(wert));
}

void TField::setAsFloat(long double wert)
{
    // Currency goes straight to ten-thousandths from the long double, keeping precision that the
    // double passed below would drop.
    if (istWaehrungTyp(DataType())) {
        m_dataSet->wertSetzenRoh(m_index, waehrungAus(wert, m_def));
        return;
    }
    m_dataSet->wertSetzen(m_index, double(wert));
}

void TField::setAsCurrency(long double wert)
{
    setAsFloat(RundeGerade(wert * 10000.0L) / 10000.0L);
}

void TField::setAsDateTime(const QDateTime &wert)
{
    // An invalid date-time clears the field.
    m_dataSet->wertSetzen(m_index, wert.isValid() ? QVariant(wert) : QVariant());
}

void TField::setAsBoolean(bool wert)
{
    m_dataSet->wertSetzen(m_index, wert);
}

void TField::setValue(const QVariant &wert)
{
    m_dataSet->wertSetzen(m_index, wert);
}

void TField::Clear()
{
    m_dataSet->wertSetzen(m_index, QVariant());
}

bool TField::IstText() const
{
    return istTextTyp(DataType());
}

bool TField::IstGanzzahl() const
{
    return istGanzzahlTyp(DataType());
}

bool TField::IstGleitkomma() const
{
    return istGleitkommaTyp(DataType());
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(QObject *parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

// Refused while open. Each field gets a fresh `TField` holding its position, and the held rows are
// dropped because their columns follow the old definitions.
void TDataSet::setFieldDefs(const QList<TFieldDef> &defs)
{
    if (Active())
        throw DatenbankFehler(
            QString("Die Felder der geöffneten Datenmenge '%1' können nicht geändert werden.").arg(objectName()));
    m_defs = defs;
    m_felder.clear();
    for (int i = 0; i < defs.size(); ++i)
        m_felder.emplace_back(new TField(this, defs.at(i), i));
    m_zeilen.clear();
}

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DatenbankFehler(QString("%1: Feldindex %2 außerhalb des gültigen Bereichs").arg(objectName()).arg(index));
    return m_felder.at(size_t(index)).get();
}

// Compares case-insensitively with the name trimmed of blanks; the first match wins, and null
// means none was found.
TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &f : m_felder)
        if (f->FieldName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw DatenbankFehler(QString("%1: Feld '%2' nicht gefunden").arg(objectName(), name));
    return f;
}

QStringList TDataSet::FieldNames() const
{
    QStringList namen;
    for (const auto &f : m_felder)
        namen << f->FieldName();
    return namen;
}

// `OeffnenIntern` fills `m_zeilen`; rows shorter than the field list are padded with nulls so that
// every column index is valid. Then the view is built with the cursor on the first row.
void TDataSet::Open()
{
    if (Active())
        return;
    OeffnenIntern();
    for (QVariantList &zeile : m_zeilen)
        while (zeile.size() < FieldCount())
            zeile.append(QVariant());
    m_state = dsBrowse;
    emit zustandGeaendert(m_state);
    SichtNeuAufbauen();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // A pending edit is dropped, not posted.
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    m_state = dsInactive;
    // Unless `ZeilenBeimSchliessenBehalten` asks to keep them, closing discards the rows.
    if (!ZeilenBeimSchliessenBehalten())
        m_zeilen.clear();
    m_sicht.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    emit zustandGeaendert(m_state);
    emit zeilenGeaendert();
    emit datensatzGewechselt();
}

void TDataSet::setActive(bool aktiv)
{
    if (aktiv)
        Open();
    else
        Close();
}

void TDataSet::pruefeAktiv() const
{
    if (!Active())
        throw DatenbankFehler(QString("Operation bei geschlossener Datenmenge '%1' nicht möglich").arg(objectName()));
}

// Every cursor move ends here: the signal goes out first, then the `AfterScroll` callback if one
// is set.
void TDataSet::nachScroll()
{
    emit datensatzGewechselt();
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::bewegtZu(int pos, bool eof, bool bof)
{
    m_pos = pos;
    m_eof = eof;
    m_bof = bof;
    nachScroll();
}

void TDataSet::First()
{
    pruefeAktiv();
    // Moving first posts a changed record or cancels an unchanged one (`CheckBrowseMode`).
    CheckBrowseMode();
    const bool leer = m_sicht.isEmpty();
    // On an empty view the cursor is -1 with both flags set.
    bewegtZu(leer ? -1 : 0, leer, true);
}

void TDataSet::Next()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (m_eof)
        return;
    if (m_pos + 1 < m_sicht.size())
        bewegtZu(m_pos + 1, false, false);
    else
        bewegtZu(m_pos, true, false);
}

void TDataSet::Prior()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (m_bof)
        return;
    if (m_pos > 0)
        bewegtZu(m_pos - 1, false, false);
    else
        bewegtZu(m_pos, false, true);
}

void TDataSet::Last()
{
    pruefeAktiv();
    CheckBrowseMode();
    const bool leer = m_sicht.isEmpty();
    // Eof is set even when rows exist; bof only when the view is empty, where the cursor becomes
    // -1.
    bewegtZu(int(m_sicht.size()) - 1, true, leer);
}

void TDataSet::setRecNo(int nummer)
{
    pruefeAktiv();
    if (m_sicht.isEmpty())
        return;
    // Record numbers count from 1 and are clamped: 0 goes to the first row, too large a number to
    // the last.
    const int pos = std::clamp(nummer, 1, int(m_sicht.size())) - 1;
    // Already there with neither flag set: no move, so no scroll notification.
    if (pos == m_pos && !m_eof && !m_bof)
        return;
    CheckBrowseMode();
    // Posting may have re-sorted the rows; the wanted position stands.
    bewegtZu(std::min(pos, int(m_sicht.size()) - 1), false, false);
}

QList<int> TDataSet::feldIndizes(const QString &namen) const
{
    QList<int> indizes;
    for (const QString &n : namenListe(namen))
        indizes << FieldByName(n)->Index();
    return indizes;
}

// Searches the view from its first row and moves the cursor to the first row that matches every
// field; false leaves the cursor where it was. Unknown names or a count mismatch throw before any
// pending edit is posted.
bool TDataSet::Locate(const QString &feldNamen, const QVariantList &werte, TLocateOptions optionen)
{
    pruefeAktiv();
    const QList<int> felder = feldIndizes(feldNamen);
    if (felder.isEmpty() || felder.size() != werte.size())
        throw DatenbankFehler(
            QString("%1: Locate braucht so viele Werte wie Felder ('%2')").arg(objectName(), feldNamen));
    CheckBrowseMode();

    // Keys in the fields' types; a text key stays as typed (no cut to the field's size).
    QVariantList schluessel;
    for (int i = 0; i < felder.size(); ++i) {
        const TFieldDef &def = m_defs.at(felder.at(i));
        const QVariant &w = werte.at(i);
        // Non-text keys are converted to the field's type, so a key that does not fit throws here.
        schluessel << (istTextTyp(def.DataType) ? (istNull(w) ? QVariant() : QVariant(w.toString()))
                                                : FeldwertUmwandeln(w, def));
    }
    const Qt::CaseSensitivity gross =
        (optionen & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;

    for (int pos = 0; pos < m_sicht.size(); ++pos) {
        const QVariantList &zeile = m_zeilen.at(m_sicht.at(pos));
        bool passt = true;
        for (int i = 0; i < felder.size() && passt; ++i) {
            const TFieldDef &def = m_defs.at(felder.at(i));
            const QVariant &wert = zeile.at(felder.at(i));
            const QVariant &key = schluessel.at(i);
            // A null key matches only a null value and the other way round.
            if (istNull(key) || istNull(wert))
                passt = istNull(key) && istNull(wert);
            else if (istTextTyp(def.DataType))
                passt = (optionen & loPartialKey) ? wert.toString().startsWith(key.toString(), gross)
                                                  : wert.toString().compare(key.toString(), gross) == 0;
            else
                passt = vergleicheWerte(wert, key, def.DataType) == 0;
        }
        if (passt) {
            bewegtZu(pos, false, false);
            return true;
        }
    }
    return false;
}

bool TDataSet::Locate(const QString &feldName, const QVariant &wert, TLocateOptions optionen)
{
    return Locate(feldName, QVariantList{wert}, optionen);
}

void TDataSet::Edit()
{
    pruefeAktiv();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (!CanModify())
        throw DatenbankFehler(
            QString("Die Datenmenge '%1' ist schreibgeschützt und kann nicht bearbeitet werden.").arg(objectName()));
    // An empty view has no record to edit, so a new one is appended instead.
    if (m_sicht.isEmpty()) {
        Append();
        return;
    }
    if (m_pos < 0)
        m_pos = 0;
    // The buffer is a copy of the row; the row itself changes only in `Post`.
    m_puffer = m_zeilen.at(m_sicht.at(m_pos));
    m_geaendert = false;
    m_state = dsEdit;
    emit zustandGeaendert(m_state);
}

void TDataSet::Append()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (!CanModify())
        throw DatenbankFehler(
            QString("Die Datenmenge '%1' ist schreibgeschützt und kann nicht bearbeitet werden.").arg(objectName()));
    // The new row has one null per field, then takes the master's key values when a master is set.
    QVariantList zeile(FieldCount());
    // A detail record belongs to the master's current record.
    if (m_master && m_master->DataSet()) {
        // Without detail field names the master field names are used for the detail side too;
        // extra names on either side are ignored.
        const QList<int> detail = feldIndizes(m_detailFelder.isEmpty() ? m_masterFelder : m_detailFelder);
        const QVariantList master = masterWerte();
        for (int i = 0; i < detail.size() && i < master.size(); ++i)
            zeile[detail.at(i)] = master.at(i);
    }
    // Remembered so that `Cancel` can return the cursor to where it was before inserting.
    m_posVorEinfuegen = m_pos;
    // The row is added to `m_zeilen` at once and taken out again by `Cancel`; the buffer carries
    // the values until `Post`.
    m_zeilen.append(zeile);
    m_sicht.append(int(m_zeilen.size()) - 1);
    m_puffer = zeile;
    m_geaendert = false;
    m_state = dsInsert;
    m_pos = int(m_sicht.size()) - 1;
    m_eof = m_bof = false;
    emit zustandGeaendert(m_state);
    emit zeilenGeaendert();
    nachScroll();
}

void TDataSet::Post()
{
    pruefeAktiv();
    if (m_state != dsEdit && m_state != dsInsert)
        throw DatenbankFehler(
            QString("Die Datenmenge '%1' ist nicht im Bearbeitungs- oder Einfügemodus.").arg(objectName()));
    const int zeilenIndex = m_sicht.at(m_pos);
    const bool neu = m_state == dsInsert;
    // `SpeichernIntern` gets the new values, the old row (empty when inserting) and whether the
    // row is new; an edit that changed nothing is not passed to it.
    if (neu || m_geaendert)
        SpeichernIntern(m_puffer, neu ? QVariantList() : m_zeilen.at(zeilenIndex), neu);
    m_zeilen[zeilenIndex] = m_puffer;
    m_puffer.clear();
    m_geaendert = false;
    m_state = dsBrowse;

    // The record takes its place in the order; the cursor stays on it.
    sichtErstellen();
    const int pos = int(m_sicht.indexOf(zeilenIndex));
    // When the row left the view, the cursor stays at its old position, limited to the last row,
    // or -1 when the view is empty.
    m_pos = pos >= 0 ? pos : std::min(m_pos, int(m_sicht.size()) - 1);
    m_eof = m_bof = m_sicht.isEmpty();
    emit zustandGeaendert(m_state);
    emit zeilenGeaendert();
    emit datensatzGewechselt();
}

void TDataSet::Cancel()
{
    if (m_state == dsEdit) {
        m_puffer.clear();
        m_geaendert = false;
        m_state = dsBrowse;
        emit zustandGeaendert(m_state);
        emit datensatzGewechselt();
        return;
    }
    if (m_state != dsInsert)
        return;
    // An insert removes its row from both lists; row indices above the removed one shift down by 1
    // to keep the view consistent with `m_zeilen`.
    const int zeilenIndex = m_sicht.takeAt(m_pos);
    m_zeilen.removeAt(zeilenIndex);
    for (int &z : m_sicht)
        if (z > zeilenIndex)
            --z;
    m_puffer.clear();
    m_geaendert = false;
    m_state = dsBrowse;
    const bool leer = m_sicht.isEmpty();
    // Goes back to the position before `Append`, clamped into the shrunken view.
    m_pos = leer ? -1 : std::clamp(m_posVorEinfuegen, 0, int(m_sicht.size()) - 1);
    m_eof = m_bof = leer;
    emit zustandGeaendert(m_state);
    emit zeilenGeaendert();
    nachScroll();
}

void TDataSet::CheckBrowseMode()
{
    pruefeAktiv();
    // A changed record is posted; an untouched one is cancelled, which removes an unchanged
    // appended row.
    if (m_state == dsEdit || m_state == dsInsert) {
        if (m_geaendert)
            Post();
        else
            Cancel();
    }
}

void TDataSet::setIndexFieldNames(const QString &namen)
{
    // Unknown names are refused before anything changes; a dataset whose
    // fields come with opening checks them then.
    if (Active() || FieldCount() > 0)
        feldIndizes(namen);
    m_indexFelder = namen;
    if (!Active())
        return;
    CheckBrowseMode();
    // The cursor follows the same row into the new order; a row no longer shown sends it to the
    // first row.
    const int zeilenIndex = m_pos >= 0 ? m_sicht.at(m_pos) : -1;
    sichtErstellen();
    const int pos = int(m_sicht.indexOf(zeilenIndex));
    m_pos = pos >= 0 ? pos : (m_sicht.isEmpty() ? -1 : 0);
    emit zeilenGeaendert();
    emit datensatzGewechselt();
}

void TDataSet::setMasterSource(TDataSource *quelle)
{
    // Connections to a previous master are dropped first so that it no longer triggers this
    // dataset.
    disconnect(m_masterVerbindung);
    disconnect(m_masterZeilenVerbindung);
    disconnect(m_masterZustandVerbindung);
    disconnect(m_masterDataSetVerbindung);
    m_master = quelle;
    if (quelle) {
        // A data change without a field means the master moved to another record, not an edit of
        // one field.
        m_masterVerbindung = connect(quelle, &TDataSource::dataChange, this, [this](TField *feld) {
            if (!feld)
                masterBewegt();
        });
        m_masterZustandVerbindung = connect(quelle, &TDataSource::stateChange, this, [this](TDataSetState z) {
            if (z == dsInactive)
                masterBewegt();
        });
        m_masterDataSetVerbindung = connect(quelle, &TDataSource::dataSetChanged, this, &TDataSet::masterBewegt);
        // A destroyed master is forgotten so that no dangling pointer is used in the next rebuild.
        m_masterZeilenVerbindung = connect(quelle, &QObject::destroyed, this, [this] {
            m_master = nullptr;
            masterBewegt();
        });
    }
    // Called in every case; `masterBewegt` does nothing while this dataset is closed.
    masterBewegt();
}

void TDataSet::setMasterFields(const QString &namen)
{
    m_masterFelder = namen;
    masterBewegt();
}

void TDataSet::setDetailFields(const QString &namen)
{
    m_detailFelder = namen;
    masterBewegt();
}

// Whenever the master moves, closes or is replaced, the detail view is rebuilt and the cursor set
// to its first row, after a pending edit is posted or cancelled.
void TDataSet::masterBewegt()
{
    if (!Active())
        return;
    CheckBrowseMode();
    SichtNeuAufbauen();
}

// Values of the master's current record for each master field name; they come from the master's
// buffer while it is being edited. Unknown names throw.
QVariantList TDataSet::masterWerte() const
{
    QVariantList werte;
    TDataSet *master = m_master ? m_master->DataSet() : nullptr;
    if (!master)
        return werte;
    for (const QString &n : namenListe(m_masterFelder))
        werte << master->aktuellerWert(master->FieldByName(n)->Index());
    return werte;
}

// Fills `m_sicht` with the indices of the rows to show, then sorts them by the index fields.
void TDataSet::sichtErstellen()
{
    m_sicht.clear();
    const bool mitMaster = m_master && !namenListe(m_masterFelder).isEmpty();
    if (mitMaster) {
        TDataSet *master = m_master->DataSet();
        // A master without a current record shows no detail.
        if (!master || !master->Active() || master->RecNo() == 0)
            return;
        const QList<int> detail = feldIndizes(m_detailFelder.isEmpty() ? m_masterFelder : m_detailFelder);
        const QVariantList werte = masterWerte();
        if (detail.size() != werte.size())
            throw DatenbankFehler(
                QString("%1: die Felder der Master-Verknüpfung passen nicht zusammen").arg(objectName()));
        for (int z = 0; z < m_zeilen.size(); ++z) {
            bool passt = true;
            for (int i = 0; i < detail.size() && passt; ++i) {
                const int f = detail.at(i);
                // Matching uses `vergleicheWerte`, so a null detail value matches a null master
                // value.
                passt = vergleicheWerte(m_zeilen.at(z).at(f), werte.at(i), m_defs.at(f).DataType) == 0;
            }
            if (passt)
                m_sicht << z;
        }
    } else {
        m_sicht.reserve(m_zeilen.size());
        for (int z = 0; z < m_zeilen.size(); ++z)
            m_sicht << z;
    }
    const QList<int> index = feldIndizes(m_indexFelder);
    if (!index.isEmpty())
        std::stable_sort(m_sicht.begin(), m_sicht.end(),
                         [&](int a, int b) { return vergleiche(m_zeilen.at(a), m_zeilen.at(b), index) < 0; });
}

// Compares field by field in the listed order; the first difference decides.
int TDataSet::vergleiche(const QVariantList &a, const QVariantList &b, const QList<int> &felder) const
{
    for (int f : felder) {
        const int r = vergleicheWerte(a.at(f), b.at(f), m_defs.at(f).DataType);
        if (r != 0)
            return r;
    }
    return 0;
}

void TDataSet::SichtNeuAufbauen()
{
    sichtErstellen();
    const bool leer = m_sicht.isEmpty();
    // After a rebuild the cursor sits on the first row with bof set, or at -1 on an empty view.
    m_pos = leer ? -1 : 0;
    m_eof = leer;
    m_bof = true;
    emit zeilenGeaendert();
    nachScroll();
}

QVariant TDataSet::aktuellerWert(int feld) const
{
    // Any field index outside the row gives a null variant through `value()`.
    if (m_state == dsEdit || m_state == dsInsert)
        return m_puffer.value(feld);
    if (m_pos < 0 || m_pos >= m_sicht.size())
        return QVariant();
    return m_zeilen.at(m_sicht.at(m_pos)).value(feld);
}

// Reads by view position rather than by the cursor; only the row under the cursor shows the edit
// buffer.
QVariant TDataSet::Wert(int zeile, int feld) const
{
    if (zeile == m_pos && (m_state == dsEdit || m_state == dsInsert))
        return m_puffer.value(feld);
    if (zeile < 0 || zeile >= m_sicht.size())
        return QVariant();
    return m_zeilen.at(m_sicht.at(zeile)).value(feld);
}

void TDataSet::wertSetzen(int feld, const QVariant &wert)
{
    wertSetzenRoh(feld, FeldwertUmwandeln(wert, m_defs.at(feld)));
}

// Stores a value that is already in stored form, skipping `FeldwertUmwandeln`. Marking the record
// changed lets `CheckBrowseMode` post it instead of cancelling.
void TDataSet::wertSetzenRoh(int feld, const QVariant &gespeichert)
{
    if (m_state != dsEdit && m_state != dsInsert)
        throw DatenbankFehler(
            QString("Die Datenmenge '%1' ist nicht im Bearbeitungs- oder Einfügemodus.").arg(objectName()));
    m_puffer[feld] = gespeichert;
    m_geaendert = true;
    emit feldGeaendert(m_felder.at(size_t(feld)).get());
}
