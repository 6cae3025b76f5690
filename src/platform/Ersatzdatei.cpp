#include "platform/Ersatzdatei.h"

#include "platform/Fehler.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they go to the file in one write.
constexpr qsizetype Blockgroesse = qsizetype(1) << 20;

QByteArray ordnerVon(const QByteArray &pfad)
{
    const qsizetype strich = pfad.lastIndexOf('/');
    if (strich < 0)
        return ".";
    return strich == 0 ? QByteArray("/") : pfad.left(strich);
}

QByteArray nameVon(const QByteArray &pfad)
{
    return pfad.mid(pfad.lastIndexOf('/') + 1);
}

// A name ".<name>.XXXXXX" beside the target that is not taken yet.
QByteArray versteckterName(const QByteArray &ordner, const QByteArray &name)
{
    static constexpr char Zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray endung(6, 'x');
    for (char &c : endung)
        c = Zeichen[QRandomGenerator::global()->bounded(int(sizeof(Zeichen) - 1))];
    return ordner + "/." + name + '.' + endung;
}

} // namespace

Ersatzdatei::Ersatzdatei(const QString &pfad) : m_name(pfad), m_ziel(QFile::encodeName(pfad))
{
    // A link is followed: the file it names is replaced, the link stays.
    struct stat info {};
    if (::lstat(m_ziel.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char *echt = ::realpath(m_ziel.constData(), nullptr)) {
            m_ziel = echt;
            std::free(echt);
        }
    }
    m_ordner = ordnerVon(m_ziel);

    bool vorhanden = false;
    if (::stat(m_ziel.constData(), &info) == 0) {
        vorhanden = true;
        if (S_ISDIR(info.st_mode))
            fehler("angelegt", EISDIR);
        // A write-protected file stays as it is, though its folder would allow replacing it.
        if (::access(m_ziel.constData(), W_OK) != 0)
            fehler("angelegt", errno);
    } else if (errno != ENOENT) {
        fehler("angelegt", errno);
    }

    m_fd = ::open(m_ordner.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int nummer = errno;
    // An unnamed file is given its name later through /proc.
    if (m_fd >= 0 && ::access("/proc/self/fd", X_OK) != 0) {
        ::close(m_fd);
        m_fd = -1;
        nummer = EOPNOTSUPP;
    }
    // A file system without unnamed files: a hidden named file.
    if (m_fd < 0 && (nummer == EOPNOTSUPP || nummer == EISDIR || nummer == EINVAL)) {
        for (int versuch = 0; versuch < 100 && m_fd < 0; ++versuch) {
            m_temp = versteckterName(m_ordner, nameVon(m_ziel));
            m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            nummer = errno;
            if (m_fd < 0 && nummer != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_temp.clear();
    }
    // The old file may be changed (see above), but no new one may stand beside it.
    if (m_fd < 0)
        fehler("angelegt", nummer, vorhanden && (nummer == EACCES || nummer == EPERM || nummer == EROFS));

    // A new file has the permissions of any new file (0666 less the umask);
    // a replaced one keeps its permissions and, where the writer may give it
    // away, its owner.
    if (vorhanden) {
        [[maybe_unused]] const int eigner = ::fchown(m_fd, info.st_uid, info.st_gid);
        ::fchmod(m_fd, info.st_mode & 07777);
    }
    m_puffer.reserve(Blockgroesse);
}

Ersatzdatei::~Ersatzdatei()
{
    verwerfen();
}

void Ersatzdatei::verwerfen()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

void Ersatzdatei::schreiben(const char *daten, qint64 laenge)
{
    if (m_fd < 0 || laenge <= 0)
        return;
    if (m_puffer.size() + laenge > Blockgroesse) {
        ausgeben(m_puffer.constData(), m_puffer.size());
        m_puffer.clear();
    }
    if (laenge >= Blockgroesse)
        ausgeben(daten, laenge);
    else
        m_puffer.append(daten, qsizetype(laenge));
}

void Ersatzdatei::ausgeben(const char *daten, qint64 laenge)
{
    while (laenge > 0) {
        const ssize_t geschrieben = ::write(m_fd, daten, size_t(std::min<qint64>(laenge, INT_MAX)));
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben <= 0)
            fehler("geschrieben", geschrieben < 0 ? errno : ENOSPC);
        daten += geschrieben;
        laenge -= geschrieben;
    }
}

void Ersatzdatei::fertig()
{
    if (m_fd < 0)
        return;
    ausgeben(m_puffer.constData(), m_puffer.size());
    m_puffer.clear();
    // Only bytes on the disk replace the old file: a failure that the file
    // system reports late (space, I/O) still keeps it.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        fehler("geschrieben", errno);

    if (m_temp.isEmpty()) {
        // The unnamed file gets a hidden name beside the target for the rename.
        const QByteArray eigen = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int versuch = 0; versuch < 100; ++versuch) {
            const QByteArray name = versteckterName(m_ordner, nameVon(m_ziel));
            if (::linkat(AT_FDCWD, eigen.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_temp = name;
                break;
            }
            if (errno != EEXIST)
                fehler("geschrieben", errno);
        }
        if (m_temp.isEmpty())
            fehler("geschrieben", EEXIST);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fehler("geschrieben", errno);
    if (::rename(m_temp.constData(), m_ziel.constData()) != 0)
        fehler("geschrieben", errno);
    m_temp.clear();

    // The new name itself on the disk; a failure here loses nothing written.
    const int ordner = ::open(m_ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner >= 0) {
        ::fsync(ordner);
        ::close(ordner);
    }
}

void Ersatzdatei::fehler(const char *was, int fehlerNummer, bool ordnerHinweis)
{
    verwerfen();
    QString text = QString("Die Datei \"%1\" kann nicht %2 werden. %3")
                       .arg(m_name, QString::fromUtf8(was), DateiFehlerGrund(m_name, fehlerNummer));
    if (ordnerHinweis)
        text += QStringLiteral(" Eine vorhandene Datei wird nur ersetzt, wenn in ihrem Ordner eine neue Datei "
                               "angelegt werden kann; sie bleibt unverändert.");
    throw Fehler(text);
}
