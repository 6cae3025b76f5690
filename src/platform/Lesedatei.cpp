#include "platform/Lesedatei.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString KeineDateiText(const QString &pfad)
{
    return QString("'%1' ist keine Datei.").arg(pfad);
}

Leseoeffnung LesedateiOeffnen(QFile &datei, const QString &pfad, int *fehlerNummer)
{
    // The usual case is told without opening anything: opening a device may
    // already act on it (a tape rewinds, a terminal becomes ours).
    const QFileInfo info(pfad);
    if (!info.exists())
        return Leseoeffnung::Fehlt;
    if (!info.isFile())
        return Leseoeffnung::KeineDatei;

    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Leseoeffnung::Fehlt;
        if (fehlerNummer != nullptr)
            *fehlerNummer = errno;
        return Leseoeffnung::Verweigert;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Leseoeffnung::KeineDatei;
    }
    // Regular files ignore O_NONBLOCK; it is cleared all the same, so that
    // the reader sees an ordinary descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Leseoeffnung::Verweigert;
    }
    return Leseoeffnung::Offen;
}
