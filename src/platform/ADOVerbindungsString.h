#pragma once

#include <QMap>
#include <QString>

// The parts of an ADO connection string that our database layer uses.
// Keys are matched without regard to letter case and blanks around them;
// values may be quoted with " or ' (a doubled quote inside stands for one).
// The password is a secret: nothing here puts it into a text that is shown.
struct ADOVerbindungsDaten
{
    QString Provider;
    QString DataSource;
    QString InitialCatalog;
    QString DataProvider;
    QString ExtendedProperties;
    QString Passwort; // "Jet OLEDB:Database Password", "Password" or "PWD"

    // The database file the string names: the catalog for the ODBC provider
    // (whose data source is a DSN), else the data source.
    QString Datei() const;
    // A dBASE folder ("Extended Properties=dBASE ...") rather than a database file.
    bool IstDBase() const;
};

ADOVerbindungsDaten VerbindungsStringLesen(const QString &verbindung);
