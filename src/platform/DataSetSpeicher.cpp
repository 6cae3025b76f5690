#include "platform/DataSetSpeicher.h"

#include "platform/Fehler.h"

void TClientDataSet::DatenLaden(const QList<QVariantList> &zeilen)
{
    if (Active())
        CheckBrowseMode();
    const QList<TFieldDef> defs = FieldDefs();
    QList<QVariantList> neu;
    neu.reserve(zeilen.size());
    for (const QVariantList &werte : zeilen) {
        if (werte.size() > defs.size())
            throw DatenbankFehler(QString("%1: %2 Werte für %3 Felder").arg(objectName()).arg(werte.size()).arg(defs.size()));
        QVariantList zeile(defs.size());
        for (int i = 0; i < werte.size(); ++i)
            zeile[i] = FeldwertUmwandeln(werte.at(i), defs.at(i));
        neu << zeile;
    }
    Zeilen() = neu;
    if (Active())
        SichtNeuAufbauen();
}

void TClientDataSet::AppendRecord(const QVariantList &werte)
{
    if (werte.size() > FieldCount())
        throw DatenbankFehler(QString("%1: %2 Werte für %3 Felder").arg(objectName()).arg(werte.size()).arg(FieldCount()));
    Append();
    try {
        for (int i = 0; i < werte.size(); ++i)
            Fields(i)->setValue(werte.at(i));
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}
