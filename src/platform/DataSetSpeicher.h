#pragma once

#include "platform/DataSet.h"

// In-memory dataset filled from C++ data. Its rows survive Close; a later
// Open shows them again.
//
//     TClientDataSet dsyBA;
//     dsyBA.setFieldDefs({{"BA_NR", ftSmallint}, {"Bodenart", ftString, 5}});
//     dsyBA.DatenLaden({{0, "-"}, {1, "S"}});
//     dsyBA.Open();
//
// Values are given in field order, QVariant() for null, and converted to the
// field's type as a field setter would (text in the system's formats).
class TClientDataSet : public TDataSet
{
    Q_OBJECT

public:
    using TDataSet::TDataSet;

    // Opens the dataset with the rows it holds (none after setFieldDefs).
    void CreateDataSet() { Open(); }
    // Replaces every row; an open dataset shows them from the first on.
    void DatenLaden(const QList<QVariantList> &zeilen);
    // Appends and posts one record of an open dataset.
    void AppendRecord(const QVariantList &werte);

protected:
    bool ZeilenBeimSchliessenBehalten() const override { return true; }
};
