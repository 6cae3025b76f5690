#include "platform/ADOTable.h"

#include "platform/ADOConnection.h"
#include "platform/ADODatenbank.h"
#include "platform/Fehler.h"

void TADOTable::setTableName(const QString &name)
{
    Close();
    m_tabelle = name;
}

bool TADOTable::CanModify() const
{
    return TDataSet::CanModify() && Connection() && Connection()->Schreibbar();
}

void TADOTable::OeffnenIntern()
{
    if (m_tabelle.trimmed().isEmpty())
        throw DatenbankFehler("Es ist kein Tabellenname angegeben.");
    Uebernehmen(Datenbank(QString("Die Tabelle '%1'").arg(m_tabelle)).TabelleLesen(m_tabelle));
}

void TADOTable::SpeichernIntern(const QVariantList &werte, const QVariantList &alt, bool neu)
{
    if (!Connection() || !Connection()->Connected())
        throw DatenbankFehler(QString("Die Verbindung der Tabelle '%1' ist geschlossen.").arg(m_tabelle));
    if (neu)
        Connection()->Datenbank().Einfuegen(m_tabelle, FieldDefs(), werte);
    else
        Connection()->Datenbank().Aendern(m_tabelle, FieldDefs(), alt, werte);
}
