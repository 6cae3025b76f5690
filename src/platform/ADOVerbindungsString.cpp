#include "platform/ADOVerbindungsString.h"

#include <QStringList>

namespace {

QString schluesselNorm(const QString &schluessel)
{
    return schluessel.simplified().toLower();
}

QString wertOhneAnfuehrung(QString wert)
{
    wert = wert.trimmed();
    if (wert.size() >= 2) {
        const QChar q = wert.front();
        if ((q == '"' || q == '\'') && wert.back() == q) {
            wert = wert.mid(1, wert.size() - 2);
            wert.replace(QString(2, q), QString(q));
        }
    }
    return wert;
}

// Splits at ';' outside quotes.
QStringList teile(const QString &verbindung)
{
    QStringList liste;
    QString aktuell;
    QChar quote;
    bool nachGleich = false;
    for (const QChar c : verbindung) {
        if (!quote.isNull()) {
            aktuell += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == ';') {
            liste << aktuell;
            aktuell.clear();
            nachGleich = false;
            continue;
        }
        if (c == '=')
            nachGleich = true;
        else if (nachGleich && (c == '"' || c == '\'') && aktuell.section('=', 1).trimmed().isEmpty())
            quote = c;
        aktuell += c;
    }
    liste << aktuell;
    return liste;
}

} // namespace

ADOVerbindungsDaten VerbindungsStringLesen(const QString &verbindung)
{
    ADOVerbindungsDaten daten;
    for (const QString &teil : teile(verbindung)) {
        const qsizetype gleich = teil.indexOf('=');
        if (gleich < 0)
            continue;
        const QString schluessel = schluesselNorm(teil.left(gleich));
        const QString wert = wertOhneAnfuehrung(teil.mid(gleich + 1));
        if (schluessel == "provider")
            daten.Provider = wert;
        else if (schluessel == "data source")
            daten.DataSource = wert;
        else if (schluessel == "initial catalog")
            daten.InitialCatalog = wert;
        else if (schluessel == "data provider")
            daten.DataProvider = wert;
        else if (schluessel == "extended properties")
            daten.ExtendedProperties = wert;
        else if (schluessel == "jet oledb:database password" || schluessel == "password" || schluessel == "pwd")
            daten.Passwort = wert;
    }
    return daten;
}

QString ADOVerbindungsDaten::Datei() const
{
    if (Provider.trimmed().startsWith("MSDASQL", Qt::CaseInsensitive) && !InitialCatalog.isEmpty())
        return InitialCatalog;
    return DataSource;
}

bool ADOVerbindungsDaten::IstDBase() const
{
    return ExtendedProperties.contains("dBASE", Qt::CaseInsensitive);
}
