#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ADODatenbank;

enum TConnectMode {
    cmUnknown,
    cmRead,
    cmWrite,
    cmReadWrite,
    cmShareDenyRead,
    cmShareDenyWrite,
    cmShareExclusive,
    cmShareDenyNone,
};

// ADO connection: opens the database file that its connection string names
// (ADOVerbindungsString.h) by the file's content (ADODatenbank.h). A Jet or
// ACE file is read-only; an SQLite file is read and written.
//
// The connection string may hold a password: no error text, log or
// property of this class ever shows it.
class TADOConnection : public QObject
{
    Q_OBJECT

public:
    explicit TADOConnection(QObject *parent = nullptr);
    ~TADOConnection() override;

    QString ConnectionString() const { return m_verbindung; }
    // Closes an open connection first.
    void setConnectionString(const QString &verbindung);
    bool LoginPrompt() const { return m_loginPrompt; } // kept; no login window is ever shown
    void setLoginPrompt(bool abfragen) { m_loginPrompt = abfragen; }
    TConnectMode Mode() const { return m_mode; }
    void setMode(TConnectMode modus) { m_mode = modus; }

    // DatenbankFehler when the file is missing, unreadable or no database.
    void Open();
    void Close();
    bool Connected() const { return m_db != nullptr; }
    void setConnected(bool verbunden);
    // The database file of the connection string.
    QString DatenbankDatei() const;
    bool Schreibbar() const;

    // Table names (alphabetical), system tables only when asked for. Opens the connection.
    void GetTableNames(QStringList &liste, bool systemTabellen = false);
    QStringList TabellenNamen(bool systemTabellen = false);
    // Runs one statement (Jet CREATE TABLE is understood); opens the
    // connection. Returns the number of rows changed.
    int Execute(const QString &sql);

    // The open database; opens the connection when needed.
    ADODatenbank &Datenbank();

signals:
    // Before the connection closes: its tables and queries close.
    void wirdGeschlossen();

private:
    QString m_verbindung;
    bool m_loginPrompt = true;
    TConnectMode m_mode = cmUnknown;
    std::unique_ptr<ADODatenbank> m_db;
};
