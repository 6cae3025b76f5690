/*
 * Gives up root's effective user and group for the lifetime of an object and takes them back in
 * the destructor. The constructor records the effective group and the supplementary groups, then
 * calls setgroups, setegid and seteuid in that order. If a step fails, it stores a reason and
 * restores at once. m_abgegeben makes zurueck act at most once. uebergeben hands a file tree to
 * the same fixed user and group.
 */
#include "support/AlsBenutzer.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <grp.h>
#include <unistd.h>

AlsBenutzer::AlsBenutzer()
{
    // A process that is not root has nothing to give up and is ready at once.
    if (::geteuid() != 0) {
        m_bereit = true;
        return;
    }
    m_gruppe = ::getegid();
    const int anzahl = ::getgroups(0, nullptr);
    // getgroups(0, nullptr) returns the count; a negative result is treated as zero.
    m_gruppen.resize(size_t(std::max(anzahl, 0)));
    // If the second call returns a different count, the list is emptied, and restoring then sets
    // no supplementary groups.
    if (anzahl > 0 && ::getgroups(anzahl, m_gruppen.data()) != anzahl)
        m_gruppen.clear();
    // Groups first: once the user is no longer root, they cannot be changed.
    m_abgegeben = true;
    const gid_t gruppe = Gruppe;
    const char *schritt = nullptr;
    if (::setgroups(1, &gruppe) != 0)
        schritt = "setgroups";
    else if (::setegid(Gruppe) != 0)
        schritt = "setegid";
    else if (::seteuid(Benutzer) != 0)
        schritt = "seteuid";
    // errno is saved straight after the failing call, before any other call can change it.
    const int nummer = errno;
    if (schritt == nullptr) {
        m_bereit = true;
        return;
    }
    m_grund = QString("running as root, and root's rights cannot be given up here (%1 to %2: %3)")
                  .arg(QString::fromLatin1(schritt))
                  .arg(Benutzer)
                  .arg(QString::fromLocal8Bit(std::strerror(nummer)));
    zurueck();
}

AlsBenutzer::~AlsBenutzer()
{
    zurueck();
}

void AlsBenutzer::zurueck()
{
    if (!m_abgegeben)
        return;
    m_abgegeben = false;
    // The saved user is still root, so the way back is always open.
    if (::seteuid(0) != 0 || ::setegid(m_gruppe) != 0 || ::setgroups(m_gruppen.size(), m_gruppen.data()) != 0)
        qFatal("root's rights could not be taken back: %s", std::strerror(errno));
}

QString AlsBenutzer::uebergeben(const QString &pfad)
{
    // When the process is not root, nothing is changed and the empty result means success.
    if (::geteuid() != 0)
        return {};
    QString fehler;
    const auto eigen = [&fehler](const QString &name) {
        if (::lchown(QFile::encodeName(name).constData(), Benutzer, Gruppe) == 0)
            return true;
        fehler = QString("running as root, and %1 cannot be given to user %2 here (lchown: %3)")
                     .arg(name)
                     .arg(Benutzer)
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (!eigen(pfad))
        return fehler;
    QDirIterator alle(pfad, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    // Hidden and system entries in all subfolders are included; the first failure stops the walk,
    // and entries already changed stay changed.
    while (alle.hasNext()) {
        if (!eigen(alle.next()))
            return fehler;
    }
    return {};
}
