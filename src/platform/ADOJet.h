#pragma once

#include "platform/ADODatenbank.h"

// A Jet or ACE file (Access 97 to 365) read through mdbtools, read-only.
//
// mdbtools trusts the file it reads. So the file's header is checked first
// (signature, version, page size, a whole number of pages), and every read
// runs in a child process: a file that makes the library crash, loop or eat
// memory gives a DatenbankFehler after at most the time limit (or when the
// child outgrows the memory limit), never a crash or a hang of the program or
// the machine. A read that ran into a limit is remembered for that file (same
// device, inode, size and modification time): reading it again in the same
// session is refused at once with the same message. While a read takes
// longer than a moment, the program's windows keep repainting, the hourglass
// shows, and input to them is dropped (not replayed afterwards). A table
// whose rows do not add up to the count its definition holds (a cut-off or
// damaged file) is refused as well.
//
// Values are taken from the stored bytes where mdbtools would round them:
// integers, single and double numbers, currency (eight-byte ten-thousandths)
// and dates (days since 30.12.1899, also before 1900). Text and memo come
// decoded by mdbtools as UTF-8, their control characters made blanks
// (DatenbankText). OLE, binary and unknown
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
    QVariant Einfuegen(const QString &tabelle, const QList<TFieldDef> &felder, const QVariantList &werte) override;
    void Aendern(const QString &tabelle, const QList<TFieldDef> &felder, const QVariant &schluessel,
                 const QVariantList &alt, const QVariantList &neu) override;

    // Time limit of one read in the child process, in milliseconds (60 s).
    static void setZeitgrenzeMs(int ms);
    static int zeitgrenzeMs();
    // Memory limit of the child process: how far its address space may grow
    // beyond the program's, and how much of it may be in memory (1 GB).
    static void setSpeichergrenze(qint64 bytes);

private:
    [[noreturn]] void nurLesen() const;
};
