/*
 * Builds the connection's connection string from a database file name and a password. A set
 * password selects the password Access connection, a ".DBF" extension selects a dBase connection
 * on the file's folder, and any other name a plain Access connection. Connecten reopens the
 * connection on a file in the program folder. DirektSQL runs one statement and shows a Fehler as a
 * hint instead of passing it on.
 */
#include "sheet/ADOModTable.h"

#include "platform/ADOCommand.h"
#include "platform/Fehler.h"
#include "tools/EigeneTools.h"

namespace {

// The folder part of a file name, up to and including its last separator.
// Besides the backslash and the drive colon, '/' separates folders on this system.
QString ordnerVon(const QString &name)
{
    // Each lastIndexOf gives -1 when its separator is missing, so a bare name yields left(0), an
    // empty folder; "C:\daten\kunden.dbf" gives 8 and "C:\daten\".
    const qsizetype letzter =
        std::max({name.lastIndexOf('\\'), name.lastIndexOf(':'), name.lastIndexOf('/')});
    return name.left(letzter + 1);
}

QString endungVon(const QString &name)
{
    // The dot is looked for only after the folder, so "a.b\datei" has no extension and yields an
    // empty string.
    const QString datei = name.mid(ordnerVon(name).size());
    const qsizetype punkt = datei.lastIndexOf('.');
    return punkt < 0 ? QString() : datei.mid(punkt);
}

} // namespace

void TADOModConnection::SetDatenbankName(const QString &name)
{
    FDatenbankName = name;
    // The password is checked first, so a ".DBF" name with a password still gets the Access
    // string.
    if (!FPWD.isEmpty())
        setConnectionString(AccessVerbindungMitPasswort(name, FPWD));
    else if (endungVon(name).toUpper() == ".DBF")
        setConnectionString(DBaseVerbindung(ordnerVon(name)));
    else
        setConnectionString(AccessVerbindung(name));
}

void TADOModConnection::SetPWD(const QString &passwort)
{
    FPWD = passwort;
    // Without a name the password is only stored; the next SetDatenbankName uses it.
    if (FDatenbankName.isEmpty())
        return;
    if (!passwort.isEmpty())
        setConnectionString(AccessVerbindungMitPasswort(FDatenbankName, passwort));
    else
        setConnectionString(AccessVerbindung(FDatenbankName));
}

void TADOModConnection::Connecten(const QString &DateiName)
{
    setLoginPrompt(false);
    // Closed before the name changes and opened after, so a call switches an open connection to
    // the new file.
    Close();
    SetDatenbankName(ProgrammVerzeichnis() + DateiName);
    Open();
}

void TADOModConnection::DirektSQL(const QString &SQL_String)
{
    // Empty or blank statements never reach the database.
    if (SQL_String.trimmed().isEmpty())
        return;
    TADOCommand befehl(this);
    befehl.setConnection(this);
    befehl.setCommandText(SQL_String);
    try {
        befehl.Execute();
    } catch (const Fehler &f) {
        Hinweis(f.text());
    }
}
