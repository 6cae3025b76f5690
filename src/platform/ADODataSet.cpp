#include "platform/ADODataSet.h"

#include "platform/ADOConnection.h"
#include "platform/ADODatenbank.h"
#include "platform/Fehler.h"

void TADODataSet::setConnection(TADOConnection *verbindung)
{
    Close();
    disconnect(m_schliessen);
    m_verbindung = verbindung;
    if (verbindung)
        m_schliessen = connect(verbindung, &TADOConnection::wirdGeschlossen, this, &TDataSet::Close);
}

void TADODataSet::setConnectionString(const QString &verbindung)
{
    if (!m_eigene)
        m_eigene = new TADOConnection(this);
    setConnection(m_eigene);
    m_eigene->setConnectionString(verbindung);
}

ADODatenbank &TADODataSet::Datenbank(const QString &wer) const
{
    if (!m_verbindung)
        throw DatenbankFehler(QString("%1 hat keine Verbindung.").arg(wer));
    return m_verbindung->Datenbank();
}

void TADODataSet::Uebernehmen(ADOTabellenDaten &&daten)
{
    setFieldDefs(daten.Felder);
    Zeilen() = std::move(daten.Zeilen);
}
