#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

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
