#pragma once

#include "platform/Modal.h"

#include <QString>

class QWidget;

// Message boxes with the German captions and buttons of the platform.
enum class MeldungsArt
{
    Warnung,     // "Warnung", warning icon
    Fehler,      // the program's title, error icon
    Information, // "Informationen", information icon
    Bestaetigung // "Bestätigen", question icon
};

enum class MeldungsKnoepfe
{
    Ok,    // "OK"
    JaNein // "&Ja", "&Nein"
};

// Shows the box through the modal seam; returns mrOk, mrYes or mrNo. Closing
// the box in any other way gives mrNo for a Yes/No box and mrOk otherwise.
int MessageDlg(const QString &text, MeldungsArt art, MeldungsKnoepfe knoepfe, QWidget *parent = nullptr);

// The application's error box: error icon, the program's title, the text, "OK".
void FehlerboxZeigen(const QString &text);

// The program's title: caption of the error box.
QString ProgrammTitel();

// File-name dialogs through the modal seam. The dialogs are Qt's own widgets
// (objectName "OpenDialog" / "SaveDialog"), so tests can fill them. An empty
// result means cancelled.
QString DateinameOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                         const QString &filter, QString *gewaehlterFilter = nullptr);
// The save dialog asks no question about an existing file: its caller knows
// the name it writes (an extension added after the dialog) and whether that
// replaces the file; it asks with ErsetzenBestaetigt.
QString DateinameSpeichern(QWidget *parent, const QString &titel, const QString &verzeichnis,
                           const QString &filter, const QString &standardEndung = QString(),
                           QString *gewaehlterFilter = nullptr);

// True when the file does not exist, or when the question "<datei> existiert
// bereits. Soll sie ersetzt werden?" (through the modal seam) is answered Yes.
// A name that no file can replace (ExportzielPruefen: a folder, pipe, device,
// socket, links in a circle, a write-protected file) throws Fehler first,
// without a question.
bool ErsetzenBestaetigt(QWidget *parent, const QString &datei);

// As DateinameSpeichern, but an existing file is only taken after the
// question "... existiert bereits. Soll sie ersetzt werden?" (through the
// modal seam); No opens the file dialog again. A name that no file can
// replace throws as in ErsetzenBestaetigt.
QString DateinameSpeichernUeberschreibenFragen(QWidget *parent, const QString &titel,
                                               const QString &verzeichnis, const QString &filter,
                                               const QString &standardEndung = QString());
