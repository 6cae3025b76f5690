/*
 * Turns the built-in table descriptions into open, read-only in-memory datasets and copies two of
 * them into the calculation's arrays. TabelleEinrichten maps each column to a field definition and
 * loads the rows. The TReferenzTabellen constructor does this for thirteen tables, gives each one
 * a data source, sets the index orders and the master-detail chain, and then opens the tables in
 * member order, so masters open before their details. Laden reopens the tables and fills the crop
 * calendar and the R shares through FruchtkalenderLaden and RAnteileLaden.
 */
#include "app/ReferenzTabellen.h"

#include <algorithm>

namespace {

// Text columns become fixed-width char fields when Fest is set and plain string fields otherwise,
// both sized by Laenge. The numeric kinds carry no size, and a kind outside the switch ends as
// ftUnknown.
TFieldDef FeldDefinition(const TSpalte &spalte)
{
    switch (spalte.Art) {
    case TFeldArt::Text:
        return {spalte.Name, spalte.Fest ? ftFixedChar : ftString, spalte.Laenge};
    case TFeldArt::Int16:
        return {spalte.Name, ftSmallint};
    case TFeldArt::Int32:
        return {spalte.Name, ftInteger};
    case TFeldArt::Float:
        return {spalte.Name, ftFloat};
    }
    return {spalte.Name, ftUnknown};
}

} // namespace

// Field definitions follow the order of daten.Spalten, which is also the order of the values in
// each row of daten.Zeilen.
void TabelleEinrichten(TClientDataSet &dataSet, const TTabellenDaten &daten)
{
    dataSet.setObjectName(daten.Name);
    QList<TFieldDef> felder;
    for (const TSpalte &spalte : daten.Spalten)
        felder.append(FeldDefinition(spalte));
    dataSet.setFieldDefs(felder);
    dataSet.DatenLaden(daten.Zeilen);
    dataSet.setReadOnly(true);
}

void VorfruchtTabelleEinrichten(TClientDataSet &dsVorfrucht)
{
    TabelleEinrichten(dsVorfrucht, dsVorfruchtDaten());
    // The name index is set before Open, so the list opens sorted by crop name.
    dsVorfrucht.setIndexFieldNames(QStringLiteral("FL_LEG_NUTZUNG"));
    dsVorfrucht.Open();
}

void FruchtkalenderLaden(TDataSet &dsy2, TFA_Daten &faDaten)
{
    dsy2.First();
    while (!dsy2.Eof()) {
        // Numbers outside TFA_Daten's range are pulled onto its first or last slot, so the
        // indexing below does not throw for them. Such a row then overwrites whatever that slot
        // already holds.
        const int faNr = std::clamp(dsy2.FieldByName(QStringLiteral("FA_Nr"))->AsInteger(), TFA_Daten::Erste,
                                    TFA_Daten::Letzte);
        // Each column is read by name. Text fields come back as strings and every other field as
        // an integer.
        faDaten[faNr] = FruchtkalenderEintrag([&](const QString &spalte) {
            const TField *feld = dsy2.FieldByName(spalte);
            return feld->IstText() ? QVariant(feld->AsString()) : QVariant(feld->AsInteger());
        });
        dsy2.Next();
    }
    dsy2.First();
}

void RAnteileLaden(TDataSet &dsy3, TR_Fak_Daten &rFakDaten)
{
    // Region column names are listed in the order of the 1-based region numbers, so region n reads
    // column gebiete[n - 1].
    static const char *const gebiete[TR_Fak_Daten::Gebiete] = {"Sueddt_1", "Mittelgeb_2", "NW_tiefl_3",
                                                               "NO_tiefl_4", "DerezorZurazu"};
    dsy3.First();
    while (!dsy3.Eof()) {
        const int tag =
            std::clamp(dsy3.FieldByName(QStringLiteral("Tag_nr"))->AsInteger(), 1, TR_Fak_Daten::Tage);
        for (int gebiet = 1; gebiet <= TR_Fak_Daten::Gebiete; ++gebiet)
            rFakDaten(tag, gebiet) =
                static_cast<float>(dsy3.FieldByName(QString::fromLatin1(gebiete[gebiet - 1]))->AsFloat());
        dsy3.Next();
    }
    dsy3.First();
}

TReferenzTabellen::TReferenzTabellen(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ReferenzTabellen"));

    // Every dataset and data source gets this object as its parent and is deleted with it. The
    // members are filled through the pointer references.
    const auto tabelle = [this](TClientDataSet *&dataSet, TDataSource *&quelle, const TTabellenDaten &daten,
                                const char *quellenName) {
        dataSet = new TClientDataSet(this);
        TabelleEinrichten(*dataSet, daten);
        quelle = new TDataSource(this);
        quelle->setObjectName(QString::fromLatin1(quellenName));
        quelle->setDataSet(dataSet);
    };
    tabelle(dsy2, dsc2, dsy2Daten(), "dsc2");
    tabelle(dsy3, dsc3, dsy3Daten(), "dsc3");
    tabelle(dsy6, dsc6, dsy6Daten(), "dsc6");
    tabelle(dsyK_Faktor, dscK_Faktor, dsyK_FaktorDaten(), "dscK_Faktor");
    tabelle(dsyKb_Faktor, dscKb_Faktor, dsyKb_FaktorDaten(), "dscKb_Faktor");
    tabelle(dsyKh_Faktor, dscKh_Faktor, dsyKh_FaktorDaten(), "dscKh_Faktor");
    tabelle(dsyKs_Faktor, dscKs_Faktor, dsyKs_FaktorDaten(), "dscKs_Faktor");
    tabelle(dsyKa_Faktor, dscKa_Faktor, dsyKa_FaktorDaten(), "dscKa_Faktor");
    tabelle(dsyKd_Faktor, dscKd_Faktor, dsyKd_FaktorDaten(), "dscKd_Faktor");
    tabelle(dsyBA, dscBA, dsyBADaten(), "dscBA");
    tabelle(dsyZST, dscZST, dsyZSTDaten(), "dscZST");
    tabelle(dsyEntst, dscEntst, dsyEntstDaten(), "dscEntst");
    tabelle(dsyC_Fak, dscC_Fak, dsyC_FakDaten(), "dscC_Fak");

    // Index orders and master-detail links are set after the rows are loaded and before any table
    // opens. dsyZST follows dscBA on BA_NR, and dsyEntst follows dscZST on both key fields.
    dsy6->setIndexFieldNames(QStringLiteral("FL_LEG_NUTZUNG"));
    dsyZST->setIndexFieldNames(QStringLiteral("BA_NR;ZustStufe"));
    dsyZST->setMasterSource(dscBA);
    dsyZST->setMasterFields(QStringLiteral("BA_NR"));
    dsyEntst->setIndexFieldNames(QStringLiteral("BA_NR;ZustStufe"));
    dsyEntst->setMasterSource(dscZST);
    dsyEntst->setMasterFields(QStringLiteral("BA_NR;ZustStufe"));

    dsyKd_Faktor->FieldByName(QStringLiteral("Wasserdurchlass_cm_d"))
        ->setDisplayLabel(QStringLiteral("Wasserdurchlass cm/d"));
    // Columns from index 2 on are shown with two decimals; these are the factor columns after Nr
    // and Fruchtfolge.
    for (int i = 2; i < dsyC_Fak->FieldCount(); ++i)
        dsyC_Fak->Fields(i)->setDisplayFormat(QStringLiteral("0.00"));

    // Masters open before their details.
    for (TClientDataSet *dataSet : Tabellen())
        dataSet->Open();
}

TReferenzTabellen::~TReferenzTabellen()
{
    for (TClientDataSet *dataSet : Tabellen())
        dataSet->AfterScroll = nullptr;
}

QList<TClientDataSet *> TReferenzTabellen::Tabellen() const
{
    return {dsy2,         dsy3,         dsy6,  dsyK_Faktor, dsyKb_Faktor, dsyKh_Faktor, dsyKs_Faktor,
            dsyKa_Faktor, dsyKd_Faktor, dsyBA, dsyZST,      dsyEntst,     dsyC_Fak};
}

// dsy2 and dsy3 must be open while the copies walk them; dsy6 is skipped here so that it opens
// only after the copies.
void TReferenzTabellen::Laden(TFA_Daten &faDaten, TR_Fak_Daten &rFakDaten)
{
    for (TClientDataSet *dataSet : Tabellen()) {
        if (dataSet != dsy6)
            dataSet->Open();
    }
    FruchtkalenderLaden(*dsy2, faDaten);
    RAnteileLaden(*dsy3, rFakDaten);
    dsy3->Close();
    dsy6->Open();
    dsy6->First();
}
