#include "platform/ADOConnection.h"

#include "platform/ADODatenbank.h"
#include "platform/ADOVerbindungsString.h"
#include "platform/Fehler.h"

TADOConnection::TADOConnection(QObject *parent) : QObject(parent) {}

TADOConnection::~TADOConnection()
{
    Close();
}

void TADOConnection::setConnectionString(const QString &verbindung)
{
    if (verbindung == m_verbindung)
        return;
    Close();
    m_verbindung = verbindung;
}

QString TADOConnection::DatenbankDatei() const
{
    return VerbindungsStringLesen(m_verbindung).Datei();
}

void TADOConnection::Open()
{
    if (m_db)
        return;
    const ADOVerbindungsDaten daten = VerbindungsStringLesen(m_verbindung);
    if (daten.IstDBase())
        throw DatenbankFehler(
            QString("dBASE-Verzeichnisse ('%1') werden über eine Datenbankverbindung nicht gelesen.").arg(daten.Datei()));
    m_db = ADODatenbank::Oeffnen(daten.Datei());
}

void TADOConnection::Close()
{
    if (!m_db)
        return;
    emit wirdGeschlossen();
    m_db.reset();
}

void TADOConnection::setConnected(bool verbunden)
{
    if (verbunden)
        Open();
    else
        Close();
}

bool TADOConnection::Schreibbar() const
{
    return m_db && m_db->Schreibbar();
}

ADODatenbank &TADOConnection::Datenbank()
{
    Open();
    return *m_db;
}

void TADOConnection::GetTableNames(QStringList &liste, bool systemTabellen)
{
    liste = Datenbank().Tabellennamen(systemTabellen);
}

QStringList TADOConnection::TabellenNamen(bool systemTabellen)
{
    return Datenbank().Tabellennamen(systemTabellen);
}

int TADOConnection::Execute(const QString &sql)
{
    return Datenbank().Ausfuehren(sql);
}
