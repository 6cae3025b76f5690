#pragma once

#include <QString>

#include <exception>

// Errors that leave a handler and end in the application's error box
// (KrumexApplication::notify). The text is German and shown as it stands.
class Fehler : public std::exception
{
public:
    explicit Fehler(const QString &text) : m_text(text), m_utf8(text.toUtf8()) {}

    QString text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A text for an error message: control characters become blanks (a run of
// them one blank), and a text longer than hoechstens characters is cut and
// ends in "…". For inputs and values that a message repeats.
QString FehlerAuszug(const QString &text, int hoechstens = 40);

// The German reason why a file could not be created, written or read, as a
// sentence for the end of a message ("Der Datenträger ist voll."). With the
// system's error number (errno) when the caller has it; with 0 the reason is
// found by looking at the file and its folder (missing folder, read-only
// medium, no space left, no permission). Never the system's English.
QString DateiFehlerGrund(const QString &pfad, int fehlerNummer = 0);

// A text that is no valid number, date or Boolean for the current formats.
class KonvertierFehler : public Fehler
{
public:
    using Fehler::Fehler;
};

// A message template that does not fit its arguments ("%d", a second "%s").
class FormatFehler : public Fehler
{
public:
    using Fehler::Fehler;
};

// A database or file error of the data layers.
class DatenbankFehler : public Fehler
{
public:
    using Fehler::Fehler;
};
