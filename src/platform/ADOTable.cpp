#include "platform/ADOTable.h"

#include "platform/ADOConnection.h"
#include "platform/ADODatenbank.h"
#include "platform/Fehler.h"

TADOTable::TADOTable(QObject *parent) : TDataSet(parent) {}

void TADOTable::setConnection(TADOConnection *verbindung)
{
    Close();
    disconnect(m_schliessen);
    m_verbindung = verbindung;
    if (verbindung)
        m_schliessen = connect(verbindung, &TADOConnection::wirdGeschlossen, this, &TADOTable::Close);
}

void TADOTable::setTableName(const QString &name)
{
    Close();
    m_tabelle = name;
}

bool TADOTable::CanModify() const
{
    return TDataSet::CanModify() && m_verbindung && m_verbindung->Schreibbar();
}

void TADOTable::OeffnenIntern()
{
    if (!m_verbindung)
        throw DatenbankFehler(QString("Die Tabelle '%1' hat keine Verbindung.").arg(m_tabelle));
    if (m_tabelle.trimmed().isEmpty())
        throw DatenbankFehler("Es ist kein Tabellenname angegeben.");
    ADOTabellenDaten daten = m_verbindung->Datenbank().TabelleLesen(m_tabelle);
    setFieldDefs(daten.Felder);
    Zeilen() = std::move(daten.Zeilen);
}

void TADOTable::SpeichernIntern(const QVariantList &werte, const QVariantList &alt, bool neu)
{
    if (!m_verbindung || !m_verbindung->Connected())
        throw DatenbankFehler(QString("Die Verbindung der Tabelle '%1' ist geschlossen.").arg(m_tabelle));
    if (neu)
        m_verbindung->Datenbank().Einfuegen(m_tabelle, FieldDefs(), werte);
    else
        m_verbindung->Datenbank().Aendern(m_tabelle, FieldDefs(), alt, werte);
}
