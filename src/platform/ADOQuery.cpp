#include "platform/ADOQuery.h"

#include "platform/ADOConnection.h"
#include "platform/ADODatenbank.h"
#include "platform/Fehler.h"

TADOQuery::TADOQuery(QObject *parent) : TDataSet(parent) {}

void TADOQuery::setConnection(TADOConnection *verbindung)
{
    Close();
    disconnect(m_schliessen);
    m_verbindung = verbindung;
    if (verbindung)
        m_schliessen = connect(verbindung, &TADOConnection::wirdGeschlossen, this, &TADOQuery::Close);
}

void TADOQuery::setSQL(const QStringList &zeilen)
{
    Close();
    m_sql = zeilen;
}

int TADOQuery::ExecSQL()
{
    if (!m_verbindung)
        throw DatenbankFehler("Die Abfrage hat keine Verbindung.");
    return m_verbindung->Execute(text());
}

void TADOQuery::OeffnenIntern()
{
    if (!m_verbindung)
        throw DatenbankFehler("Die Abfrage hat keine Verbindung.");
    ADOTabellenDaten daten = m_verbindung->Datenbank().AbfrageLesen(text());
    setFieldDefs(daten.Felder);
    Zeilen() = std::move(daten.Zeilen);
}
