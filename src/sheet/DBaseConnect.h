#pragma once

#include "platform/Ansi.h"
#include "platform/Codeseitenwahl.h"
#include "platform/Fehler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class QWidget;

// Reader of dBASE tables (.dbf), straight from the file without a database
// driver. It reads the 32-byte header, the field descriptors up to the 0x0D
// terminator (32 bytes each, 48 in dBASE 7 tables) and then the records, a
// block of them per read; every offset is checked against the file's size before it is read. Memo and index
// files are not used: a memo field shows the block number stored in the
// record. Texts are decoded by the code page the table names or its bytes
// show (TextCodeseite).

// A table that cannot be read: no header, a descriptor or record past the end
// of the file, a record length other than its fields', fields that overlap, a
// field of length 0.
// The text is German and names what is wrong.
class DBaseFehler : public Fehler
{
public:
    using Fehler::Fehler;
};

// The 32-byte header at offset 0, little-endian.
struct TDBKopf
{
    char Kennz = 0;      // version mark
    quint8 Jahr = 0;     // date of the last change
    quint8 Monat = 0;
    quint8 Tag = 0;
    quint32 Anzahl = 0;  // records, deleted ones included
    quint16 Lhaeder = 0; // header length: offset of record 1
    quint16 Laenge = 0;  // bytes per record, deletion flag included
    char fillo[20] = {};
};

// Where a table's field descriptors stand and how they are laid out
// (DBaseBeschreibungen in sheet/DBaseKopf.h).
struct DBaseEintragsform
{
    qsizetype erster = 0;     // offset of the first descriptor; 0: none fits
    qsizetype laenge = 0;     // bytes per descriptor
    qsizetype typ = 0;        // offset of the type letter in a descriptor
    qsizetype feldLaenge = 0; // offset of the field length byte
    qsizetype name = 0;       // bytes of the name at a descriptor's start
};
// 32-byte descriptors from offset 32; dBASE 7's 48-byte ones from offset 68,
// after the language driver's name.
constexpr DBaseEintragsform DBaseEintraege32{32, 32, 11, 16, 11};
constexpr DBaseEintragsform DBaseEintraege48{68, 48, 32, 33, 32};

// One column of the table. FeldString holds the value of the record read
// last as 8-bit text (the file's bytes, up to the first zero byte; the text
// of the value for the binary types of sheet/DBaseFelder.h). The typed
// views are answered by the subclass of the column's type; the base class
// answers every view with the empty text, 0 or false, and shows the raw text.
class TDBaseFeld
{
public:
    TDBaseFeld() = default;
    virtual ~TDBaseFeld() = default;
    TDBaseFeld(const TDBaseFeld &) = delete;
    TDBaseFeld &operator=(const TDBaseFeld &) = delete;

    QString FeldTyp() const { return FFeldTyp; }
    char TypBuchstabe() const { return FTypBuchstabe; } // the descriptor's type letter, as stored
    // The name bytes (11, in dBASE 7 tables 32), zero padding included.
    QByteArray FeldName() const { return FFeldName; }

    // 8-bit text (Windows-1252 bytes, or whatever code page the file uses).
    virtual QByteArray AsString() const { return FeldString; }
    virtual long double AsFloat() const { return 0; }
    virtual int AsInteger() const { return 0; }
    virtual QDate AsDate() const { return QDate(); }
    virtual int AsTag() const { return 0; }
    virtual int AsMonat() const { return 0; }
    virtual QString AsMonatString() const { return QString(); }
    virtual int AsJahr() const { return 0; }
    virtual bool AsBoolean() const { return false; }
    // True when a field that stores a number as its digits ('N', 'F') holds
    // bytes that are no number text in the record read last.
    virtual bool KeineZahl() const { return false; }

    void SetFeldLaenge(int Ofs, int Laen);
    void SetFeldName(const QByteArray &Name) { FFeldName = Name; }
    void SetTypBuchstabe(char Typ) { FTypBuchstabe = Typ; }
    int Offset() const { return FeldOffset; }
    int Laenge() const { return FeldLaenge; }

    // Reads the value from the open file with its own positioned read; Start
    // is the offset of the record. Text fields keep leading blanks and lose
    // trailing white space; every other field loses blanks and control
    // characters at both ends. A read past the end raises a DBaseFehler.
    void ReadFeld(QIODevice &DBFile, qint64 Start);
    void ReadCharFeld(QIODevice &DBFile, qint64 Start);
    // The same from a record already in memory (Satz points at its deletion flag).
    void WertAusSatz(const char *Satz);
    // The bytes that WertAusSatz gives a text field (TDBaseCharFeld) as its
    // FeldString, as a view into the record: up to the first zero byte,
    // without trailing white space.
    QByteArrayView TextAusSatz(const char *Satz) const;

    QByteArray FeldString;

protected:
    // FeldString from the field's bytes (`daten` points at the first of them).
    virtual void WertSetzen(const char *daten, bool nurRechts);

    QString FFeldTyp;

private:
    void lesen(QIODevice &DBFile, qint64 Start, bool nurRechts);

    QByteArray FFeldName;
    char FTypBuchstabe = 'C';
    int FeldOffset = 0;
    int FeldLaenge = 0;
};

class TDBaseCharFeld : public TDBaseFeld
{
public:
    TDBaseCharFeld() { FFeldTyp = "C"; }
};

// Numbers stored as digits with '.' as decimal mark; a blank field and the
// overflow mark '*' read as 0.
class TDBaseFloatFeld : public TDBaseFeld
{
public:
    TDBaseFloatFeld() { FFeldTyp = "N"; }

    // Whether the `laenge` bytes at `daten` are number text: blanks (and zero
    // bytes) around a sign, digits with at most one decimal mark ('.' or
    // ','), an exponent; or nothing but blanks or the overflow mark '*'.
    static bool ZahlText(const char *daten, int laenge);

    bool KeineZahl() const override { return m_keineZahl; }
    // Empty when blank, '*' or no number, else two decimals with a comma.
    QByteArray AsString() const override;
    long double AsFloat() const override; // raises a KonvertierFehler when the text is no number
    int AsInteger() const override;       // halves to the even neighbour
    // True when the field holds a number written out right ("1e309", "-1E400",
    // "1e-999") whose value lies beyond what a double holds.
    bool AusserhalbDesBereichs() const;
    // The sheet's text of the value, as FloatToStr gives it for the double,
    // made straight from the digits for the plain form of nearly every stored
    // number: a sign, digits with at most one '.' or ',', at most 15
    // significant digits, neither tiny nor huge. False for anything else.
    bool ZellText(std::string &utf8) const;
    // The same text written into `ziel` (room for ZellTextPlatz bytes) from
    // the value's text `s` as ZellText takes it, without blanks at its ends,
    // with `trenner` (DezimaltrennerUtf8) as decimal separator: its length,
    // or -1 where ZellText is false.
    static int ZellTextAus(std::string_view s, std::string_view trenner, char *ziel);
    // The cell text of this field's value in the record `Satz`, straight from
    // its bytes, for the plain form alone: blanks, a sign, digits with at
    // most one '.' or ',', blanks, where ZellText makes the text. Its length
    // in `ziel` (room for ZellTextPlatz bytes); -1 for every other value,
    // which WertAusSatz and the general way then read.
    int ZellTextAusSatz(const char *Satz, std::string_view trenner, char *ziel) const;
    // The system's decimal separator as UTF-8, for ZellTextAus.
    static std::string DezimaltrennerUtf8();
    static constexpr int ZellTextPlatz = 48;

protected:
    void WertSetzen(const char *daten, bool nurRechts) override;

private:
    bool m_keineZahl = false;
};

// Dates stored as YYYYMMDD.
class TDBaseDateFeld : public TDBaseFeld
{
public:
    TDBaseDateFeld() { FFeldTyp = "D"; }

    QByteArray AsString() const override; // short date format; empty when no date can be read
    // AsString into `puffer`, whose memory is kept where nobody shares it: for a reader of many values.
    void AsStringIn(QByteArray &puffer) const;
    QDate AsDate() const override; // raises a KonvertierFehler when no date can be read
    // Whether the system's short date is the German one (dd.MM.yyyy with '.'),
    // which ZellTextAusSatz writes.
    static bool DeutschesKurzdatum();
    // AsString of this field's value in the record `Satz` for a plain value of
    // eight digits in a field of eight bytes, where the short date is the
    // German one (DeutschesKurzdatum, which the caller asks): 10 bytes written
    // into `ziel` (room for 10), 0 when the value is no date; -1 for every
    // other value, which WertAusSatz and AsString then read.
    int ZellTextAusSatz(const char *Satz, char *ziel) const;
    int AsTag() const override;
    int AsMonat() const override;
    QString AsMonatString() const override; // "Januar" .. "Dezember", else empty
    int AsJahr() const override;

private:
    int teil(int von, int laenge) const; // a part of YYYYMMDD as a number; 0 when it is none
    // The German short date (dd.MM.yyyy with '.', a year of four digits)
    // written into `datum`, without the general date machinery: 1; 0 when
    // the value is no date; -1 where the short date is another or the year
    // shorter or longer (AsString tells then).
    int deutschesDatum(char (&datum)[10]) const;
};

// 'T', 't', 'Y' and 'y' are true; every other mark ('F', 'N', '?', blank) is false.
class TDBaseLogicalFeld : public TDBaseFeld
{
public:
    TDBaseLogicalFeld() { FFeldTyp = "L"; }

    QByteArray AsString() const override; // "True" or "False"
    bool AsBoolean() const override;
    // AsBoolean of this field's value in the record `Satz`, read straight from its bytes.
    bool AsBooleanAusSatz(const char *Satz) const;
};

class TDBaseTable
{
public:
    TDBaseTable();
    ~TDBaseTable();
    TDBaseTable(const TDBaseTable &) = delete;
    TDBaseTable &operator=(const TDBaseTable &) = delete;

    // Opens the file and reads header and descriptors. A file that cannot be
    // opened, is no regular file or has no dBASE header raises DBaseAbgelehnt
    // (sheet/DBaseKopf.h) before anything else is read; an unusable header
    // raises a DBaseFehler.
    void LoadDatei(const QString &DateiName);
    // The same for a table held in memory, with the text of its .cpg file, if any.
    void LoadDaten(const QByteArray &Daten, const QByteArray &CpgText = QByteArray());
    // Asks for a table ("Bitte Tabelle auswählen") and loads it; nothing on Cancel.
    void OpenDatei(QWidget *parent = nullptr);
    void CloseDatei();

    // Record Nr (1 to SatzAnzahl): its deletion flag and every field's value.
    // A record that does not lie wholly inside the file raises a DBaseFehler.
    void ReadSatz(qint64 Nr);
    // The same without the fields' values: the record's bytes (its deletion
    // flag first), valid up to the next read, for a reader that takes the
    // values it needs straight from them (TDBaseFeld::WertAusSatz, TextAusSatz).
    const char *SatzLesen(qint64 Nr);
    void ReadGeloescht(qint64 Nr);
    void ReadFeldWert(qint64 Nr, int n); // field n counted from 0

    int FeldAnzahl() const { return FFeldAnzahl; }
    // The records to read: the header's count (Kopf().Anzahl, read unsigned:
    // up to 4,294,967,295), or more where the file holds more whole records
    // before its end mark (0x1A) or its end.
    qint64 SatzAnzahl() const { return FSatzAnzahl; }
    bool Geloescht() const { return FGeloescht; }
    const TDBKopf &Kopf() const { return DBKopf; }

    QByteArray GetAsString(int Nr) const; // empty for a field number out of range
    TDBaseFeld *GetFeld(int Nr) const;    // nullptr below 0 or not below FeldAnzahl
    TDBaseFeld *FindFeld(const QString &Name) const;
    int FindFeldNummer(const QString &Name) const; // -1 when there is none

    // Records that lie wholly inside the file (the rest of SatzAnzahl is missing).
    qint64 SaetzeImDateiBereich() const;

    // The code page of the table's texts, as DBaseCodeseiteWaehlen chooses it
    // from the .cpg file beside the table, the language driver in header
    // byte 29 and the texts of the field names and records.
    // Decided on the first call, with at most one pass over the records.
    Codeseite TextCodeseite();
    // Bytes of a text or field name decoded by TextCodeseite, as a cell may
    // hold them: control characters other than tab, CR and LF become
    // blanks, undecodable bytes '?' (DatenbankText); in UTF-8 a byte in no
    // valid sequence, a C1 control or a lone character of a script that 8-bit
    // texts give by chance is read as Windows-1252 (Utf8MitAnsiErsatz), and a
    // sequence cut by the text's end is left out only where the text fills its
    // field (`voll`).
    QString Text(const QByteArray &Bytes, bool voll = false);
    // How many bytes Text has taken as Windows-1252 characters in UTF-8 texts so far.
    qint64 Utf8Ersetzt() const { return m_utf8Ersetzt; }
    // Called between the blocks of the pass over the records that decides the
    // code page, so that a window can repaint during a long pass.
    void setZwischendurch(std::function<void()> zwischendurch) { m_zwischendurch = std::move(zwischendurch); }

private:
    void Laden();
    qint64 SaetzeBisEndmarke() const;
    void ReadFeldeintrag(int Nr, int &Offs);
    qint64 SatzStart(qint64 Nr) const;
    // Raises "Versuch hinter dem Dateiende zu lesen (<was> <nr> von <von>)";
    // nr and von are left out when 0.
    void Lesen(qint64 offset, char *ziel, qint64 laenge, const char *was, qint64 nr = 0, qint64 von = 0) const;

    void TexteZaehlen(TextStatistik &statistik) const;
    // Record Nr in memory, of which the caller needs the first `bytes`.
    // Records are read from the file a block at a time.
    const char *Satz(qint64 Nr, qint64 bytes);

    std::unique_ptr<QIODevice> DBFile;
    qint64 m_dateiGroesse = 0;
    DBaseEintragsform m_form; // where the descriptors stand and how they are laid out
    TDBKopf DBKopf;
    std::vector<std::unique_ptr<TDBaseFeld>> Felds;
    int FFeldAnzahl = 0;
    qint64 FSatzAnzahl = 0;
    bool FGeloescht = false;
    QByteArray m_cpg;  // the text of the .cpg file beside the table, empty when there is none
    bool m_codeseiteBekannt = false;
    std::function<void()> m_zwischendurch;
    Codeseite m_codeseite = Codeseite::Dos850;
    qint64 m_utf8Ersetzt = 0;
    // Records m_blockErster .. m_blockErster + m_blockSaetze - 1, read in one go.
    QByteArray m_block;
    qint64 m_blockErster = 0;
    qint64 m_blockSaetze = 0;
};

// Bytes of records read from the file at a time.
constexpr qint64 SatzBlockBytes = qint64(256) << 10;
