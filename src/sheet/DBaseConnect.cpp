#include "sheet/DBaseConnect.h"

#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "tools/EigeneTools.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int KopfLaenge = 32;
constexpr int EintragLaenge = 32;
constexpr char EintragEnde = 0x0D;

// Blanks and control characters, as the 8-bit trimming of the class library sees them.
bool leerzeichen(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

qint16 leseInt16(const char *p)
{
    return qint16(quint16(static_cast<unsigned char>(p[0])) | quint16(static_cast<unsigned char>(p[1])) << 8);
}

qint32 leseInt32(const char *p)
{
    quint32 wert = 0;
    for (int i = 3; i >= 0; --i)
        wert = wert << 8 | static_cast<unsigned char>(p[i]);
    return qint32(wert);
}

// Positioned read of exactly `laenge` bytes; false when the file ends first.
bool positioniertLesen(QIODevice &datei, qint64 offset, char *ziel, qint64 laenge)
{
    if (offset < 0 || laenge < 0 || offset > datei.size() || laenge > datei.size() - offset)
        return false;
    if (laenge == 0)
        return true;
    return datei.seek(offset) && datei.read(ziel, laenge) == laenge;
}

// A descriptor's name up to its zero padding, for messages.
QString nameText(const QByteArray &name)
{
    const qsizetype ende = name.indexOf('\0');
    return QString::fromLatin1(ende < 0 ? name : name.left(ende));
}

} // namespace

// ---------------------------------------------------------------- fields

void TDBaseFeld::SetFeldLaenge(int Ofs, int Laen)
{
    FeldOffset = Ofs;
    FeldLaenge = Laen;
}

void TDBaseFeld::WertSetzen(const char *daten, bool nurRechts)
{
    const char *ende = static_cast<const char *>(std::memchr(daten, 0, size_t(FeldLaenge)));
    qsizetype n = ende != nullptr ? ende - daten : FeldLaenge;
    while (n > 0 && leerzeichen(daten[n - 1]))
        --n;
    qsizetype anfang = 0;
    if (!nurRechts)
        while (anfang < n && leerzeichen(daten[anfang]))
            ++anfang;
    // resize() keeps the buffer when nobody else shares it: no allocation per value.
    FeldString.resize(n - anfang);
    if (n > anfang)
        std::memcpy(FeldString.data(), daten + anfang, size_t(n - anfang));
}

void TDBaseFeld::WertAusSatz(const char *Satz)
{
    WertSetzen(Satz + FeldOffset, FFeldTyp == QLatin1String("C"));
}

void TDBaseFeld::lesen(QIODevice &DBFile, qint64 Start, bool nurRechts)
{
    char puffer[256];
    if (!positioniertLesen(DBFile, Start + FeldOffset, puffer, FeldLaenge))
        throw DBaseFehler(QString("Versuch hinter dem Dateiende zu lesen (Feld %1)")
                              .arg(nameText(FFeldName)));
    WertSetzen(puffer, nurRechts);
}

void TDBaseFeld::ReadFeld(QIODevice &DBFile, qint64 Start)
{
    lesen(DBFile, Start, false);
}

void TDBaseFeld::ReadCharFeld(QIODevice &DBFile, qint64 Start)
{
    lesen(DBFile, Start, true);
}

namespace {

// The value as the number reader sees it: blanks at both ends removed.
QByteArray zahlText(const QByteArray &feldString)
{
    return feldString.trimmed();
}

bool keineZahl(const QByteArray &s)
{
    return s.isEmpty() || s.startsWith('*');
}

// The plain form of nearly every stored number: a sign, digits and at most
// one decimal mark ('.' or ','). It reads as the general way through the
// system's decimal separator would read it, without building texts.
bool einfacheZahl(const QByteArray &s, long double &wert)
{
    char puffer[64];
    if (s.size() >= qsizetype(sizeof puffer))
        return false;
    qsizetype i = 0;
    int n = 0;
    if (s[0] == '+' || s[0] == '-')
        puffer[n++] = s[i++];
    bool ziffern = false;
    bool marke = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            puffer[n++] = c;
            ziffern = true;
        } else if ((c == '.' || c == ',') && !marke) {
            puffer[n++] = '.';
            marke = true;
        } else {
            return false;
        }
    }
    if (!ziffern)
        return false;
    puffer[n] = '\0';
    static const locale_t cFormat = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    wert = strtold_l(puffer, nullptr, cFormat);
    return std::isfinite(wert);
}

} // namespace

long double TDBaseFloatFeld::AsFloat() const
{
    const QByteArray s = zahlText(FeldString);
    if (keineZahl(s))
        return 0;
    long double wert = 0;
    if (einfacheZahl(s, wert))
        return wert;
    return StrToFloat(DezimaltrennerLokal(QString::fromLatin1(s)));
}

QByteArray TDBaseFloatFeld::AsString() const
{
    if (keineZahl(zahlText(FeldString)))
        return QByteArray();
    return ZahlAlsText2(AsFloat()).toLatin1();
}

int TDBaseFloatFeld::AsInteger() const
{
    // Clamped before the conversion: a 19-digit field holds more than an Integer.
    const long double wert = RundeGerade(AsFloat());
    if (wert <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (wert >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(wert);
}

int TDBaseDateFeld::teil(int von, int laenge) const
{
    const QByteArray s = FeldString.trimmed();
    if (von + laenge <= s.size()) {
        int wert = 0;
        bool ziffern = true;
        for (int i = von; i < von + laenge && ziffern; ++i) {
            ziffern = s[i] >= '0' && s[i] <= '9';
            wert = wert * 10 + (s[i] - '0');
        }
        if (ziffern)
            return wert;
    }
    bool ok = false;
    const int wert = s.mid(von, laenge).toInt(&ok);
    return ok ? wert : 0;
}

int TDBaseDateFeld::AsJahr() const
{
    return teil(0, 4);
}

int TDBaseDateFeld::AsMonat() const
{
    return teil(4, 2);
}

int TDBaseDateFeld::AsTag() const
{
    return teil(6, 2);
}

QDate TDBaseDateFeld::AsDate() const
{
    return StrToDate(QString("%1.%2.%3").arg(AsTag()).arg(AsMonat()).arg(AsJahr()));
}

QByteArray TDBaseDateFeld::AsString() const
{
    const int jahr = AsJahr();
    const int monat = AsMonat();
    const int tag = AsTag();
    const FormatEinstellungen &format = FormatSettings();
    if (format.ShortDateFormat == QLatin1String("dd.MM.yyyy") && format.DateSeparator == '.' && jahr >= 100) {
        // The German short date, written without the general date machinery.
        if (!QDate::isValid(jahr, monat, tag))
            return QByteArray();
        char puffer[40];
        const int n = std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", tag, monat, jahr);
        return QByteArray(puffer, n);
    }
    QDate datum;
    if (!TryStrToDate(QString("%1.%2.%3").arg(tag).arg(monat).arg(jahr), datum))
        return QByteArray();
    return DateToStr(datum).toLatin1();
}

QString TDBaseDateFeld::AsMonatString() const
{
    static const char *const namen[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const int monat = AsMonat();
    return monat >= 1 && monat <= 12 ? QString::fromUtf8(namen[monat - 1]) : QString();
}

bool TDBaseLogicalFeld::AsBoolean() const
{
    // dBASE writes T or Y for true (either case); reading a Y as false would
    // turn every "yes" of such a table into False.
    if (FeldString.isEmpty())
        return false;
    const char c = FeldString[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

QByteArray TDBaseLogicalFeld::AsString() const
{
    return AsBoolean() ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

// ---------------------------------------------------------------- table

TDBaseTable::TDBaseTable() = default;

TDBaseTable::~TDBaseTable()
{
    CloseDatei();
}

void TDBaseTable::LoadDatei(const QString &DateiName)
{
    CloseDatei();
    auto datei = std::make_unique<QFile>(DateiName);
    if (!datei->open(QIODevice::ReadOnly))
        throw DBaseFehler(QString("Die Datei %1 kann nicht geöffnet werden: %2")
                              .arg(QFileInfo(DateiName).fileName(), datei->errorString()));
    DBFile = std::move(datei);
    Laden();
}

void TDBaseTable::LoadDaten(const QByteArray &Daten)
{
    CloseDatei();
    auto puffer = std::make_unique<QBuffer>();
    puffer->setData(Daten);
    puffer->open(QIODevice::ReadOnly);
    DBFile = std::move(puffer);
    Laden();
}

void TDBaseTable::OpenDatei(QWidget *parent)
{
    const QString datei = DateinameOeffnen(parent, "Bitte Tabelle auswählen", QString(), "dBase-Tabellen (*.dbf)");
    if (!datei.isEmpty())
        LoadDatei(datei);
}

void TDBaseTable::CloseDatei()
{
    if (DBFile)
        DBFile->close();
    DBFile.reset();
    m_dateiGroesse = 0;
}

void TDBaseTable::Lesen(qint64 offset, char *ziel, qint64 laenge, const char *was, qint64 nr, qint64 von) const
{
    if (DBFile && positioniertLesen(*DBFile, offset, ziel, laenge))
        return;
    // The message is built only here: reading runs once per record.
    QString text = QString::fromUtf8(was);
    if (nr > 0)
        text += ' ' + QString::number(nr);
    if (von > 0)
        text += " von " + QString::number(von);
    throw DBaseFehler(QString("Versuch hinter dem Dateiende zu lesen (%1)").arg(text));
}

void TDBaseTable::Laden()
{
    Felds.clear();
    FFeldAnzahl = 0;
    FSatzAnzahl = 0;
    FGeloescht = false;
    m_dateiGroesse = DBFile->size();

    char kopf[KopfLaenge];
    if (m_dateiGroesse < KopfLaenge)
        throw DBaseFehler(QString("Die Datei ist mit %1 Byte zu kurz für eine dBASE-Tabelle.").arg(m_dateiGroesse));
    Lesen(0, kopf, KopfLaenge, "Tabellenkopf");
    DBKopf.Kennz = kopf[0];
    DBKopf.Jahr = quint8(kopf[1]);
    DBKopf.Monat = quint8(kopf[2]);
    DBKopf.Tag = quint8(kopf[3]);
    DBKopf.Anzahl = leseInt32(kopf + 4);
    DBKopf.Lhaeder = leseInt16(kopf + 8);
    DBKopf.Laenge = leseInt16(kopf + 10);
    std::memcpy(DBKopf.fillo, kopf + 12, sizeof DBKopf.fillo);

    if (DBKopf.Anzahl < 0)
        throw DBaseFehler(QString("Der Tabellenkopf nennt eine ungültige Satzanzahl (%1).").arg(DBKopf.Anzahl));
    if (DBKopf.Lhaeder < KopfLaenge + 1)
        throw DBaseFehler(QString("Der Tabellenkopf nennt eine ungültige Kopflänge (%1 Byte).").arg(DBKopf.Lhaeder));
    FSatzAnzahl = DBKopf.Anzahl;

    // Cut towards zero; the list may end earlier at the 0x0D terminator.
    const int hoechstens = (DBKopf.Lhaeder - 33) / EintragLaenge;
    Felds.reserve(size_t(hoechstens));
    int offs = 1;
    for (int i = 0; i < hoechstens; ++i) {
        char erstes = 0;
        Lesen(KopfLaenge + qint64(EintragLaenge) * i, &erstes, 1, "Feldbeschreibung", i + 1);
        if (erstes == EintragEnde)
            break;
        ReadFeldeintrag(i, offs);
    }
    FFeldAnzahl = int(Felds.size());

    // Fields that reach beyond the record would be read from the next record.
    if (offs > DBKopf.Laenge)
        throw DBaseFehler(QString("Die Satzlänge im Tabellenkopf (%1 Byte) ist kürzer als die Felder eines Satzes (%2 Byte).")
                              .arg(DBKopf.Laenge)
                              .arg(offs));
    m_satz.resize(DBKopf.Laenge);
}

void TDBaseTable::ReadFeldeintrag(int Nr, int &Offs)
{
    char eintrag[EintragLaenge];
    Lesen(KopfLaenge + qint64(EintragLaenge) * Nr, eintrag, EintragLaenge, "Feldbeschreibung", Nr + 1);
    std::unique_ptr<TDBaseFeld> feld;
    switch (eintrag[11]) {
    case 'D': feld = std::make_unique<TDBaseDateFeld>(); break;
    case 'L': feld = std::make_unique<TDBaseLogicalFeld>(); break;
    case 'N': feld = std::make_unique<TDBaseFloatFeld>(); break;
    default: feld = std::make_unique<TDBaseCharFeld>(); break;
    }
    feld->SetFeldName(QByteArray(eintrag, 11));
    const int laenge = static_cast<unsigned char>(eintrag[16]);
    if (laenge == 0)
        throw DBaseFehler(QString("Das Feld %1 (Nr. %2) hat die Länge 0.")
                              .arg(nameText(QByteArray(eintrag, 11)))
                              .arg(Nr + 1));
    feld->SetFeldLaenge(Offs, laenge);
    Offs += laenge;
    Felds.push_back(std::move(feld));
}

qint64 TDBaseTable::SatzStart(int Nr) const
{
    return qint64(DBKopf.Lhaeder) + qint64(Nr - 1) * DBKopf.Laenge;
}

qint64 TDBaseTable::SaetzeImDateiBereich() const
{
    if (DBKopf.Laenge <= 0 || m_dateiGroesse < DBKopf.Lhaeder)
        return 0;
    return qMin<qint64>(FSatzAnzahl, (m_dateiGroesse - DBKopf.Lhaeder) / DBKopf.Laenge);
}

void TDBaseTable::ReadSatz(int Nr)
{
    if (Nr < 1 || Nr > FSatzAnzahl)
        throw DBaseFehler(QString("Satz %1 gibt es nicht (die Tabelle hat %2 Sätze).").arg(Nr).arg(FSatzAnzahl));
    Lesen(SatzStart(Nr), m_satz.data(), DBKopf.Laenge, "Satz", Nr, FSatzAnzahl);
    FGeloescht = m_satz[0] == '*';
    for (const auto &feld : Felds)
        feld->WertAusSatz(m_satz.constData());
}

void TDBaseTable::ReadGeloescht(int Nr)
{
    if (Nr < 1 || Nr > FSatzAnzahl)
        throw DBaseFehler(QString("Satz %1 gibt es nicht (die Tabelle hat %2 Sätze).").arg(Nr).arg(FSatzAnzahl));
    char flagge = 0;
    Lesen(SatzStart(Nr), &flagge, 1, "Satz", Nr, FSatzAnzahl);
    FGeloescht = flagge == '*';
}

void TDBaseTable::ReadFeldWert(int Nr, int n)
{
    TDBaseFeld *feld = GetFeld(n);
    if (feld == nullptr || Nr < 1 || Nr > FSatzAnzahl || !DBFile)
        return;
    if (feld->FeldTyp() == QLatin1String("C"))
        feld->ReadCharFeld(*DBFile, SatzStart(Nr));
    else
        feld->ReadFeld(*DBFile, SatzStart(Nr));
}

QByteArray TDBaseTable::GetAsString(int Nr) const
{
    const TDBaseFeld *feld = GetFeld(Nr);
    return feld != nullptr ? feld->AsString() : QByteArray();
}

TDBaseFeld *TDBaseTable::GetFeld(int Nr) const
{
    if (Nr < 0 || Nr >= FFeldAnzahl)
        return nullptr;
    return Felds[size_t(Nr)].get();
}

int TDBaseTable::FindFeldNummer(const QString &Name) const
{
    const QString gesucht = Name.trimmed().toUpper();
    for (int i = 0; i < FFeldAnzahl; ++i) {
        if (nameText(Felds[size_t(i)]->FeldName()) == gesucht)
            return i;
    }
    return -1;
}

TDBaseFeld *TDBaseTable::FindFeld(const QString &Name) const
{
    return GetFeld(FindFeldNummer(Name));
}
