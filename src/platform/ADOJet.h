#pragma once

#include "platform/ADODatenbank.h"

// A Jet or ACE file (Access 97 to 365) read through mdbtools, read-only.
//
// mdbtools trusts the file it reads. So the file's header is checked first
// (signature, version, page size, a whole number of pages), and every read
// runs in a child process: a file that makes the library crash or loop gives
// a DatenbankFehler after at most the time limit, never a crash or a hang of
// the program. A table whose rows do not add up to the count its definition
// holds (a cut-off file) is refused as well.
//
// Values are taken from the stored bytes where mdbtools would round them:
// integers, single and double numbers, currency (eight-byte ten-thousandths)
// and dates (days since 30.12.1899, also before 1900). Text and memo come
// decoded by mdbtools as UTF-8. OLE, binary and unknown
// column types (the extended date and time of Access 2019) have the field
// type ftUnknown and read as null, and so does a column holding values whose
// stored length does not fit its type (the calculated columns of ACE files).
class ADOJetDatenbank : public ADODatenbank
{
public:
    // Checks the header; DatenbankFehler when the file is no readable Jet/ACE file.
    explicit ADOJetDatenbank(const QString &datei);

    bool Schreibbar() const override { return false; }
    QStringList Tabellennamen(bool systemTabellen) override;
    ADOTabellenDaten TabelleLesen(const QString &name) override;
    // Only "SELECT * FROM table" is understood.
    ADOTabellenDaten AbfrageLesen(const QString &sql) override;
    int Ausfuehren(const QString &sql) override;
    void Einfuegen(const QString &tabelle, const QList<TFieldDef> &felder, const QVariantList &werte) override;
    void Aendern(const QString &tabelle, const QList<TFieldDef> &felder, const QVariantList &alt,
                 const QVariantList &neu) override;

    // Time limit of one read in the child process, in milliseconds.
    static void setZeitgrenzeMs(int ms);

private:
    [[noreturn]] void nurLesen() const;
};
