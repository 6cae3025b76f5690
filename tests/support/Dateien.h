#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Small file helpers of the tests that check what a writer left on disk.

// The file's bytes, or "<fehlt>" when it cannot be read.
inline QByteArray DateiInhalt(const QString &pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

inline bool DateiAnlegen(const QString &pfad, const QByteArray &bytes)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size();
}

// Every name in a folder, hidden files and subfolders included, sorted.
inline QStringList OrdnerInhalt(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A symbolic link `link` whose target is `ziel` as written (relative targets stay relative).
inline bool Verknuepfen(const QString &ziel, const QString &link)
{
    return ::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(link).constData()) == 0;
}

// Everything in a folder and its subfolders, links not followed, one line
// per name: "<name>: file <content>", "link -> <target as written>", "fifo",
// "socket", "device <major>,<minor>" or "folder". What a test compares to
// see that a refused writer changed nothing.
inline QStringList OrdnerBestand(const QString &ordner, const QString &vorne = QString())
{
    QStringList liste;
    for (const QString &name : OrdnerInhalt(ordner)) {
        const QString pfad = ordner + "/" + name;
        const QByteArray lokal = QFile::encodeName(pfad);
        struct stat info
        {
        };
        if (::lstat(lokal.constData(), &info) != 0)
            continue;
        QString was;
        if (S_ISLNK(info.st_mode)) {
            char ziel[4096];
            const ssize_t laenge = ::readlink(lokal.constData(), ziel, sizeof(ziel));
            was = "link -> " + QFile::decodeName(QByteArray(ziel, int(std::max<ssize_t>(laenge, 0))));
        } else if (S_ISFIFO(info.st_mode)) {
            was = "fifo";
        } else if (S_ISSOCK(info.st_mode)) {
            was = "socket";
        } else if (S_ISCHR(info.st_mode)) {
            was = QString("device %1,%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
        } else if (S_ISDIR(info.st_mode)) {
            was = "folder";
        } else {
            was = "file " + QString::fromUtf8(DateiInhalt(pfad));
        }
        liste << vorne + name + ": " + was;
        if (S_ISDIR(info.st_mode))
            liste << OrdnerBestand(pfad, vorne + name + "/");
    }
    return liste;
}

// A small PNG picture: a file that is no table, text or database.
inline QByteArray PngBytes()
{
    QImage bild(4, 4, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return b;
}
