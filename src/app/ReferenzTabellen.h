#pragma once

#include "app/Referenzdaten.h"
#include "platform/DataSetQuelle.h"
#include "platform/DataSetSpeicher.h"

#include <QObject>

// The main window's thirteen built-in reference tables as open in-memory
// datasets, each with its data source (objectNames as the components are
// named: dsy2/dsc2 ...). They are open and positioned on their first row as
// soon as this object exists, with their index orders and the master-detail
// links soil type (dsyBA) -> condition level (dsyZST) -> soil class
// (dsyEntst). The rows are read-only.
//
// The window that owns this object connects the after-scroll handlers:
//     m_tabellen->dsy6->AfterScroll = [this](TDataSet *) { dsy6AfterScroll(); };
// (likewise dsyEntst and dsyC_Fak), and its ReferenzdatenLaden calls Laden.
class TReferenzTabellen : public QObject
{
    Q_OBJECT

public:
    explicit TReferenzTabellen(QObject *parent = nullptr);
    // Drops the after-scroll handlers first: while the tables go, details
    // follow their vanishing masters, and the owner's handlers must not run then.
    ~TReferenzTabellen() override;

    // The loader's work on the tables, in its order: (re)open every table but
    // dsy6, copy the crop calendar into faDaten and the R shares into
    // rFakDaten, close dsy3, then open dsy6 and put it on its first row.
    void Laden(TFA_Daten &faDaten, TR_Fak_Daten &rFakDaten);

    // Every table, in the order of the members below.
    QList<TClientDataSet *> Tabellen() const;

    TClientDataSet *dsy2 = nullptr; // crop calendar, as stored
    TClientDataSet *dsy3 = nullptr; // daily R shares, as stored
    TClientDataSet *dsy6 = nullptr; // crop list, index FL_LEG_NUTZUNG
    TClientDataSet *dsyK_Faktor = nullptr;
    TClientDataSet *dsyKb_Faktor = nullptr;
    TClientDataSet *dsyKh_Faktor = nullptr;
    TClientDataSet *dsyKs_Faktor = nullptr;
    TClientDataSet *dsyKa_Faktor = nullptr;
    TClientDataSet *dsyKd_Faktor = nullptr;
    TClientDataSet *dsyBA = nullptr;    // soil types
    TClientDataSet *dsyZST = nullptr;   // index BA_NR;ZustStufe, detail of dscBA on BA_NR
    TClientDataSet *dsyEntst = nullptr; // index BA_NR;ZustStufe, detail of dscZST on BA_NR;ZustStufe
    TClientDataSet *dsyC_Fak = nullptr; // crop rotations, C factors shown "0.00"

    TDataSource *dsc2 = nullptr;
    TDataSource *dsc3 = nullptr;
    TDataSource *dsc6 = nullptr;
    TDataSource *dscK_Faktor = nullptr;
    TDataSource *dscKb_Faktor = nullptr;
    TDataSource *dscKh_Faktor = nullptr;
    TDataSource *dscKs_Faktor = nullptr;
    TDataSource *dscKa_Faktor = nullptr;
    TDataSource *dscKd_Faktor = nullptr;
    TDataSource *dscBA = nullptr;
    TDataSource *dscZST = nullptr;
    TDataSource *dscEntst = nullptr;
    TDataSource *dscC_Fak = nullptr;
};

// Gives a closed dataset the columns and rows of a built-in table (named
// after it) and makes it read-only; the caller sets order and links and opens it.
void TabelleEinrichten(TClientDataSet &dataSet, const TTabellenDaten &daten);

// The following-crop dialog's crop list dsVorfrucht (FAnr, FL_LEG_NUTZUNG),
// filled, ordered by name and open on its first row.
void VorfruchtTabelleEinrichten(TClientDataSet &dsVorfrucht);

// The loader's copies, walking the table from its first row to its end and
// going back to the first row: FA_Nr clamped to 1..127 and Tag_nr to 1..365;
// a later row with the same number overwrites an earlier one.
void FruchtkalenderLaden(TDataSet &dsy2, TFA_Daten &faDaten);
void RAnteileLaden(TDataSet &dsy3, TR_Fak_Daten &rFakDaten);
