#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TADOConnection;

// One SQL command on an ADO connection.
class TADOCommand : public QObject
{
    Q_OBJECT

public:
    explicit TADOCommand(QObject *parent = nullptr) : QObject(parent) {}

    TADOConnection *Connection() const { return m_verbindung; }
    void setConnection(TADOConnection *verbindung) { m_verbindung = verbindung; }
    QString CommandText() const { return m_text; }
    void setCommandText(const QString &text) { m_text = text; }
    // Runs the command (opening the connection when needed); DatenbankFehler
    // with the database's own error text when it fails. Returns the rows changed.
    int Execute();

private:
    QPointer<TADOConnection> m_verbindung;
    QString m_text;
};
