#pragma once

#include "platform/ADOConnection.h"
#include "platform/DataSet.h"

#include <QPointer>

class ADODatenbank;
struct ADOTabellenDaten;

// A dataset on an ADO connection (the common part of table and query): it
// closes when its connection closes.
class TADODataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TADODataSet(QObject *parent = nullptr) : TDataSet(parent) {}

    TADOConnection *Connection() const { return m_verbindung; }
    void setConnection(TADOConnection *verbindung);
    // The dataset's own connection string: it then uses a connection of its
    // own with that string instead of a shared one.
    QString ConnectionString() const { return m_verbindung ? m_verbindung->ConnectionString() : QString(); }
    void setConnectionString(const QString &verbindung);

protected:
    // The connection's database, opened when needed; DatenbankFehler without a connection.
    ADODatenbank &Datenbank(const QString &wer) const;
    // Takes over the fields and rows read from the database.
    void Uebernehmen(ADOTabellenDaten &&daten);

private:
    QPointer<TADOConnection> m_verbindung;
    QMetaObject::Connection m_schliessen;
    TADOConnection *m_eigene = nullptr;
};
