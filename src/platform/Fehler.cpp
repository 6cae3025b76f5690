#include "platform/Fehler.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

QString FehlerAuszug(const QString &text, int hoechstens)
{
    QString sauber;
    sauber.reserve(std::min<qsizetype>(text.size(), qsizetype(hoechstens) + 1));
    bool steuer = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0, DEL and C1 controls, and the line and paragraph separators.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029) {
            steuer = true;
            continue;
        }
        if (steuer && !sauber.isEmpty())
            sauber += ' ';
        steuer = false;
        sauber += c;
        if (sauber.size() > hoechstens)
            break;
    }
    if (sauber.size() > hoechstens) {
        sauber.truncate(hoechstens);
        // Never end in half a surrogate pair.
        if (!sauber.isEmpty() && sauber.back().isHighSurrogate())
            sauber.chop(1);
        sauber += QChar(0x2026);
    }
    return sauber;
}

namespace {

QString GrundAusNummer(int fehlerNummer)
{
    switch (fehlerNummer) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung dazu.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner ist nicht vorhanden.");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei ist in Benutzung.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    case ELOOP:
        return QStringLiteral("Die Verknüpfungen verweisen im Kreis.");
    default:
        return {};
    }
}

} // namespace

QString DateiFehlerGrund(const QString &pfad, int fehlerNummer)
{
    const QString bekannt = GrundAusNummer(fehlerNummer);
    if (!bekannt.isEmpty())
        return bekannt;

    const QFileInfo datei(pfad);
    const QString ordner = datei.absolutePath();
    if (!QFileInfo(ordner).isDir())
        return GrundAusNummer(ENOENT);
    if (datei.isDir())
        return GrundAusNummer(EISDIR);
    const QByteArray ordnerLokal = QFile::encodeName(ordner);
    struct statvfs platte {};
    if (::statvfs(ordnerLokal.constData(), &platte) == 0) {
        if (platte.f_flag & ST_RDONLY)
            return GrundAusNummer(EROFS);
        if (platte.f_bavail == 0)
            return GrundAusNummer(ENOSPC);
    }
    // Asked for the user the program writes as (its effective user), as the
    // writing itself is.
    const auto schreibbar = [](const QByteArray &name) {
        return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
    };
    if (!schreibbar(ordnerLokal) ||
        (datei.exists() && !schreibbar(QFile::encodeName(datei.absoluteFilePath()))))
        return GrundAusNummer(EACCES);
    if (fehlerNummer != 0)
        return QStringLiteral("Das System meldet den Fehler Nr. %1.").arg(fehlerNummer);
    return QStringLiteral("Die Ursache ist unbekannt.");
}
