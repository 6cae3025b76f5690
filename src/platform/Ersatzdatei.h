#pragma once

#include <QByteArray>
#include <QString>

// A file that replaces another only once it is complete. The bytes go to a
// new file in the folder of the target; fertig() puts it in the target's
// place in one step (rename). A failure at any point, a full disk, a refused
// folder or a killed program leave the old file byte for byte as it was.
//
// The new file has no name until it is complete (O_TMPFILE), so a program
// killed while writing leaves nothing behind. Where the file system cannot do
// that, it is a hidden file ".<name>.XXXXXX" beside the target, removed on
// every failure; only a killed program leaves it there.
//
// Every failure throws Fehler in German: "Die Datei "<name>" kann nicht
// angelegt werden." or "… kann nicht geschrieben werden.", followed by the
// reason (DateiFehlerGrund). A target that cannot be replaced this way (a
// folder in which no file may be created, a write-protected file) is refused
// before anything is written; the file is never written in place.
class Ersatzdatei
{
public:
    explicit Ersatzdatei(const QString &pfad);
    // Without fertig() the new file is dropped and the old one stays.
    ~Ersatzdatei();
    Ersatzdatei(const Ersatzdatei &) = delete;
    Ersatzdatei &operator=(const Ersatzdatei &) = delete;

    void schreiben(const char *daten, qint64 laenge);
    void schreiben(const QByteArray &daten) { schreiben(daten.constData(), daten.size()); }
    // Writes what is buffered, makes it durable and replaces the target.
    void fertig();

private:
    void ausgeben(const char *daten, qint64 laenge);
    void verwerfen();
    [[noreturn]] void fehler(const char *was, int fehlerNummer, bool ordnerHinweis = false);

    QString m_name;     // as the caller named it, for the messages
    QByteArray m_ziel;  // the file replaced, links resolved
    QByteArray m_ordner;
    QByteArray m_temp;  // the new file's name while it has one
    QByteArray m_puffer;
    int m_fd = -1;
};
