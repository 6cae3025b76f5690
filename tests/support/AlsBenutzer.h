#pragma once

#include <QString>

#include <sys/types.h>

#include <vector>

// Tests of a missing permission as root. Root reads and writes every file,
// so the step under test runs as an ordinary user: while an object lives,
// the process's effective user and group are those of `nobody` (65534),
// without supplementary groups; the destructor takes root's rights back
// (glibc changes the credentials of every thread of the process). A test
// that does not run as root keeps its own user, whose files are its own
// already, and nothing changes.
//
// Everything the step needs must be within that user's reach: build the
// test's files as root, hand their folder over (uebergeben), take away the
// permission the test is about, and only then give up root.
class AlsBenutzer
{
public:
    static constexpr uid_t Benutzer = 65534;
    static constexpr gid_t Gruppe = 65534;

    AlsBenutzer();
    ~AlsBenutzer();
    AlsBenutzer(const AlsBenutzer &) = delete;
    AlsBenutzer &operator=(const AlsBenutzer &) = delete;

    // False when root's rights could not be given up here (a user namespace
    // without that user, a missing capability); the test then skips with grund().
    bool bereit() const { return m_bereit; }
    QString grund() const { return m_grund; }

    // Makes pfad, and all in it when it is a folder, the ordinary user's own
    // (links themselves, not what they point to). Only as root; otherwise
    // the files are the test's own and nothing is done. Empty when done,
    // else why not (a user namespace without that user): the test skips.
    static QString uebergeben(const QString &pfad);

private:
    void zurueck();

    bool m_bereit = false;
    bool m_abgegeben = false;
    gid_t m_gruppe = 0;
    std::vector<gid_t> m_gruppen;
    QString m_grund;
};
