#pragma once

#include "platform/ADOConnection.h"

#include <QString>

// ADO connection whose connection string follows from a database file name
// and a database password. The password is a secret: it goes into the
// connection string only and is never shown, logged or written anywhere.
class TADOModConnection : public TADOConnection
{
    Q_OBJECT

public:
    explicit TADOModConnection(QObject *parent = nullptr) : TADOConnection(parent) {}

    QString DatenbankName() const { return FDatenbankName; }
    // Stores the name and rebuilds the connection string: with a password the
    // Access string with password; else a ".dbf" name gives the dBASE string
    // of its folder, any other name the Access string.
    void SetDatenbankName(const QString &name);
    void setDatenbankName(const QString &name) { SetDatenbankName(name); }
    // Stores the password and, when a name is set, rebuilds the Access
    // string with or without password (no dBASE case here).
    void SetPWD(const QString &passwort);
    void setPWD(const QString &passwort) { SetPWD(passwort); }
    bool HatPWD() const { return !FPWD.isEmpty(); }

    // Connects to DateiName in the folder of the running program.
    void Connecten(const QString &DateiName);
    // Runs one SQL command; a failure is shown as a notice with the
    // database's own error text. A blank text does nothing.
    void DirektSQL(const QString &SQL_String);

private:
    QString FDatenbankName;
    QString FPWD;
};
