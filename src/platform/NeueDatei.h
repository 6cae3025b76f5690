#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// A new file that another writer fills through a name (Qt's PDF writer takes
// nothing but a file name) and that appears under a name of its own only once
// it is whole. It never replaces a file, and two of them in one folder never
// meet, whichever process writes them.
//
// While it is written the file has no name (O_TMPFILE in the target's
// folder), so a killed program leaves nothing behind. Where the file system
// cannot do that, or /proc is missing, it is a hidden file ".<name>.XXXXXX"
// of its own beside the target, removed on every failure.
//
// The writer writes into a pipe (schreibName()); a thread of this object
// copies its bytes into the file and keeps the error number of the first
// write that fails (the writer is not told and ends as usual). Where no pipe
// or thread is to be had, the writer writes into the file itself; the reason
// of a failure is then read off the folder (DateiFehlerGrund).
class NeueDatei
{
public:
    // Creates the file in the folder of ziel; on failure not offen(), with
    // the error number in fehlerNummer().
    explicit NeueDatei(const QString &ziel);
    // The file goes unless it was named. The writer must have closed its
    // name by then.
    ~NeueDatei();
    NeueDatei(const NeueDatei &) = delete;
    NeueDatei &operator=(const NeueDatei &) = delete;

    bool offen() const { return m_fd >= 0; }
    // The name the writer opens for writing.
    QString schreibName() const;
    // After the writer has opened schreibName(): from now on the copy ends
    // when the writer closes it.
    void geoeffnet();
    // The error number of the first failure so far; 0 while none.
    int fehlerNummer() const { return m_fehler.load(); }

    // After the writer has closed: waits until every byte is in the file and
    // on the medium. 0, or the error number of the first failure.
    int abschliessen();
    // The file's bytes, or its last `letzte` ones (after abschliessen);
    // false with the error number.
    bool lesen(QByteArray &inhalt, int &fehlerNummer, qint64 letzte = -1) const;
    // The file's content becomes inhalt: a second new file takes it, and only
    // when it is whole on the medium it takes the first one's place. 0, or
    // the error number; the first file is then kept as it was.
    int ersetzen(const QByteArray &inhalt);
    // Names the file without replacing anything: it takes the name
    // kandidat() gives, and the next one while another file took it
    // meanwhile. The name taken; empty with the error number.
    QString benennen(const std::function<QString()> &kandidat, int &fehlerNummer);

private:
    void kopieren();
    void verwerfen();
    void fehler(int nummer);

    QByteArray m_ordner;
    QByteArray m_name;      // the target's name, for hidden names
    QByteArray m_versteckt; // the hidden name where the file has one
    int m_fd = -1;
    int m_lesen = -1; // the pipe's ends while the writer writes through it
    int m_schreiben = -1;
    std::thread m_faden;
    std::atomic<int> m_fehler{0};
};
