#pragma once

#include <QString>

class QFile;

// Files named by the user or found beside another file are read only when
// they are regular files. A FIFO would block the reader until someone writes
// into it, a device may never end, a folder has no bytes: all three are
// refused before anything reads from them, by every reader alike.

enum class Leseoeffnung
{
    Offen,      // a regular file (or a link to one), open for reading
    Fehlt,      // nothing of that name (a dangling link included)
    KeineDatei, // a folder, FIFO, device or socket
    Verweigert, // exists, but cannot be opened (permission, I/O error)
};

// "'<pfad>' ist keine Datei." — the notice for a name that is no regular file.
QString KeineDateiText(const QString &pfad);

// Opens `pfad` read-only in `datei` when it is a regular file. The kind is
// looked at before opening, and again on the opened descriptor, which is
// opened without waiting: a FIFO put in its place meanwhile is refused
// instead of blocking. `datei` must not be open; it is left closed on every
// result but Offen, and then carries no file name (opened by descriptor).
// For Verweigert, `fehlerNummer` (when given) receives the system's error number.
Leseoeffnung LesedateiOeffnen(QFile &datei, const QString &pfad, int *fehlerNummer = nullptr);
