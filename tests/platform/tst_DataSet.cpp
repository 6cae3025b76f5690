/*
 * Tests the dataset layer with QtTest: a client dataset's cursor, index order, Locate, the edit,
 * insert, post and cancel states, field conversion and master–detail links, and then data sources
 * and grids bound to these datasets. Two fixtures supply the data. kulturen builds a five-row
 * dataset that most tests open themselves, after setting an index where they need one.
 * Bodenklassen builds three datasets chained through data sources into a two-level master–detail.
 * The tests count AfterScroll calls or spy on signals to pin down exactly when a move or change is
 * reported.
 */
#include "platform/DataSetGrid.h"
#include "platform/DataSetQuelle.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QSignalSpy>

namespace {

// Three soil types, their condition levels and soil classes, shaped like the
// reference tables: type 0 has one level that is null, and its one class has
// a null level too, so the links must treat null as equal to null.
struct Bodenklassen
{
    // arten is the top master, stufen its detail linked on BA_NR, and klassen the detail of stufen
    // linked on both key fields.
    TClientDataSet arten, stufen, klassen;
    TDataSource quelleArten, quelleStufen;
    // Counters for the AfterScroll calls of the two details, so a test can check that one master
    // move scrolls each detail exactly once.
    int scrollsStufen = 0, scrollsKlassen = 0;

    Bodenklassen()
    {
        arten.setObjectName("dsyBA");
        arten.setFieldDefs({{"BA_NR", ftSmallint}, {"Bodenart", ftString, 5}});
        // Rows are given in field order and loaded before Open, which then shows them.
        arten.DatenLaden({{0, "-"}, {1, "S"}, {4, "lS"}});

        stufen.setObjectName("dsyZST");
        stufen.setFieldDefs({{"BA_NR", ftSmallint}, {"ZustStufe", ftSmallint}});
        // The rows are out of key order and the index on the next line sorts them, so BA_NR 4
        // lists level 1 before level 2, as the tests expect.
        stufen.DatenLaden({{4, 2}, {0, QVariant()}, {1, 2}, {1, 3}, {4, 1}});
        stufen.setIndexFieldNames("BA_NR;ZustStufe");

        klassen.setObjectName("dsyEntst");
        klassen.setFieldDefs({{"BA_NR", ftSmallint},
                              {"ZustStufe", ftSmallint},
                              {"Entstehung", ftString, 5},
                              {"Klassenzeichen", ftString, 11}});
        // Three classes share the key 4;1, so the detail for that level holds three rows, kept in
        // their load order D, Lö, Al.
        klassen.DatenLaden({{0, QVariant(), "-", QVariant()},
                            {1, 2, " D  ", "S 2 D "},
                            {1, 3, " D  ", "S 3 D "},
                            {4, 1, " D  ", "lS 1 D "},
                            {4, 1, " Lö  ", "lS 1 Lö "},
                            {4, 1, " Al  ", "lS 1 Al "},
                            {4, 2, " D  ", "lS 2 D "}});

        // Each data source is pointed at its dataset before a detail names it as master source.
        // Master fields list the detail's own fields that must match the master's current record.
        quelleArten.setDataSet(&arten);
        quelleStufen.setDataSet(&stufen);
        stufen.setMasterSource(&quelleArten);
        stufen.setMasterFields("BA_NR");
        klassen.setMasterSource(&quelleStufen);
        klassen.setMasterFields("BA_NR;ZustStufe");
        // The callbacks capture this, so the counters they raise belong to this fixture object.
        stufen.AfterScroll = [this](TDataSet *) { ++scrollsStufen; };
        klassen.AfterScroll = [this](TDataSet *) { ++scrollsKlassen; };
        // The fixture opens the details before their masters.
        klassen.Open();
        stufen.Open();
        arten.Open();
    }

    // Reads each row by index through Wert and TextFuer instead of moving the cursor, so the
    // scroll counts taken around it stay unchanged. A null value comes out as empty text.
    static QStringList spalte(TDataSet &ds, const QString &feld)
    {
        QStringList werte;
        for (int i = 0; i < ds.RecordCount(); ++i)
            werte << ds.FieldByName(feld)->TextFuer(ds.Wert(i, ds.FieldByName(feld)->Index()));
        return werte;
    }
};

// Builds the dataset unopened, so a caller can still set an index first. Tests pass no parent and
// hold the result in a QScopedPointer.
TClientDataSet *kulturen(QObject *eltern)
{
    auto *ds = new TClientDataSet(eltern);
    ds->setObjectName("dsy6");
    ds->setFieldDefs({{"FAnr", ftSmallint}, {"FL_LEG_NUTZUNG", ftString, 40}});
    ds->DatenLaden({{1, "Winterweizen"}, {2, "Zuckerrübe"}, {3, "Ackerbohne"}, {4, "Öllein"}, {5, "Hafer"}});
    return ds;
}

// Walks the cursor from First until Eof, so every step fires AfterScroll. Afterwards the cursor
// stays on the last record with Eof set.
QStringList alleWerte(TDataSet &ds, const QString &feld)
{
    QStringList werte;
    for (ds.First(); !ds.Eof(); ds.Next())
        werte << ds.FieldByName(feld)->AsString();
    return werte;
}

} // namespace

// QtTest runs the private slots in order, and each _data slot feeds rows to the test slot of the
// same name without that suffix.
class tst_DataSet : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from the formatting that the
    // decimal-comma and date expectations below rely on.
    void init() { FormatDeutsch(); }

    void cursorUndAfterScroll();
    void leereDatenmenge();
    void indexOrdnung();
    void masterDetailFolgtJederBewegung();
    void locate_data();
    void locate();
    void postUndCancel();
    void einfuegenUndAbbrechen();
    void bewegenBeimBearbeitenSpeichert();
    void bearbeitenNurWennErlaubt();
    void feldwerte_data();
    void feldwerte();
    void falscheWerteAendernNichts();
    void datenquelle();
    void gridFolgtDemCursor();
    void gridMitMasterDetail();
};

void tst_DataSet::cursorUndAfterScroll()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet *d) {
        QCOMPARE(d, ds.data());
        ++scrolls;
    };
    ds->Open();
    QCOMPARE(scrolls, 1); // opening puts the cursor on the first record
    QCOMPARE(ds->RecNo(), 1);
    QVERIFY(ds->Bof());
    QVERIFY(!ds->Eof());

    ds->Next();
    ds->Next();
    QCOMPARE(ds->RecNo(), 3);
    // Open plus two Next calls make three scrolls.
    QCOMPARE(scrolls, 3);
    ds->Last();
    QCOMPARE(ds->RecNo(), 5);
    QVERIFY(ds->Eof());
    ds->Next(); // already at the end: no move, no callback
    // Open, two Next calls and Last make four.
    QCOMPARE(scrolls, 4);
    ds->Prior();
    QCOMPARE(ds->RecNo(), 4);
    QVERIFY(!ds->Eof());

    // Next on the last record sets Eof and is a move; the record stays current.
    ds->setRecNo(5);
    // Taken after setRecNo, so only the following Next is counted.
    const int vorher = scrolls;
    ds->Next();
    QVERIFY(ds->Eof());
    QCOMPARE(ds->RecNo(), 5);
    QCOMPARE(ds->FieldByName("FAnr")->AsInteger(), 5);
    QCOMPARE(scrolls, vorher + 1);

    // The reading loop of the loaders visits each record once.
    QCOMPARE(alleWerte(*ds, "FAnr"), QStringList({"1", "2", "3", "4", "5"}));

    ds->First();
    ds->Prior(); // at the beginning: no move
    QVERIFY(ds->Bof());
    QCOMPARE(ds->RecNo(), 1);

    // Closed: the cursor refuses to move, the rows come back on Open.
    ds->Close();
    // A closed dataset throws on a cursor move instead of ignoring it.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->First());
    ds->Open();
    QCOMPARE(ds->RecordCount(), 5);
}

void tst_DataSet::leereDatenmenge()
{
    // CreateDataSet with no rows gives an open, empty dataset: RecNo 0, Bof and Eof both set, and
    // every field reads as null.
    TClientDataSet ds;
    ds.setFieldDefs({{"A", ftInteger}});
    ds.CreateDataSet();
    QVERIFY(ds.Eof());
    QVERIFY(ds.Bof());
    QCOMPARE(ds.RecNo(), 0);
    QVERIFY(ds.FieldByName("A")->IsNull());
    QCOMPARE(ds.FieldByName("A")->AsString(), QString());
    QVERIFY(!ds.Locate("A", 1));
    ds.Next();
    ds.Last();
    QVERIFY(ds.Eof());
    // Editing an empty dataset appends, as the data-aware edits expect.
    ds.Edit();
    // Edit on an empty dataset goes into dsInsert, not dsEdit.
    QCOMPARE(ds.State(), dsInsert);
    ds.FieldByName("A")->setAsInteger(7);
    ds.Post();
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.FieldByName("A")->AsInteger(), 7);
}

void tst_DataSet::indexOrdnung()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    // The index is set before Open, so the first read is already sorted.
    ds->setIndexFieldNames("FL_LEG_NUTZUNG");
    ds->Open();
    // German order: Ö sorts with O, not after Z.
    QCOMPARE(alleWerte(*ds, "FL_LEG_NUTZUNG"),
             QStringList({"Ackerbohne", "Hafer", "Öllein", "Winterweizen", "Zuckerrübe"}));

    // Changing the order keeps the current record.
    QVERIFY(ds->Locate("FAnr", 4));
    ds->setIndexFieldNames("FAnr");
    QCOMPARE(ds->FieldByName("FL_LEG_NUTZUNG")->AsString(), QString("Öllein"));
    // Öllein has FAnr 4, so in FAnr order it is the fourth record.
    QCOMPARE(ds->RecNo(), 4);

    // Several fields, null first, equal keys in stored order.
    TClientDataSet mehr;
    mehr.setFieldDefs({{"G", ftInteger}, {"N", ftString, 5}, {"Id", ftInteger}});
    mehr.DatenLaden({{2, "b", 1}, {1, "b", 2}, {2, "a", 3}, {QVariant(), "z", 4}, {2, "a", 5}, {1, "B", 6}});
    // Traced: a null G sorts first (Id 4). G 1 gives "b" before "B" (Ids 2, 6). G 2 gives "a",
    // "a", "b", where the two equal "a" keys keep their load order (Ids 3, 5), and then Id 1.
    mehr.setIndexFieldNames("G;N");
    mehr.Open();
    QCOMPARE(alleWerte(mehr, "Id"), QStringList({"4", "2", "6", "3", "5", "1"}));

    // An unknown field throws and leaves the previous index in force.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, mehr.setIndexFieldNames("Gibtsnicht"));
    QCOMPARE(mehr.IndexFieldNames(), QString("G;N"));
}

void tst_DataSet::masterDetailFolgtJederBewegung()
{
    // After construction the master stands on its first record, BA_NR 0.
    Bodenklassen b;
    // First soil type 0: one level (null) and the class row with a null level.
    QCOMPARE(Bodenklassen::spalte(b.stufen, "ZustStufe"), QStringList({""}));
    QCOMPARE(Bodenklassen::spalte(b.klassen, "Entstehung"), QStringList({"-"}));

    // Counts are taken after the fixture has opened, so only the Locate below is measured.
    int stufen = b.scrollsStufen, klassen = b.scrollsKlassen;
    QVERIFY(b.arten.Locate("Bodenart", "lS"));
    QCOMPARE(Bodenklassen::spalte(b.stufen, "ZustStufe"), QStringList({"1", "2"}));
    // After a master move the detail's cursor is on its first row, level 1.
    QCOMPARE(b.stufen.RecNo(), 1);
    // Level 1 of type 4 has three classes, in their load order.
    QCOMPARE(Bodenklassen::spalte(b.klassen, "Klassenzeichen"), QStringList({"lS 1 D ", "lS 1 Lö ", "lS 1 Al "}));
    // One master move: one scroll of the detail and one of its own detail.
    QCOMPARE(b.scrollsStufen, stufen + 1);
    QCOMPARE(b.scrollsKlassen, klassen + 1);

    // The AfterScroll of the master runs after its details followed.
    QString gesehen;
    // Captures b and gesehen by reference, reading the class row at the moment the master's
    // callback runs.
    b.arten.AfterScroll = [&](TDataSet *) { gesehen = b.klassen.FieldByName("Klassenzeichen")->AsString(); };
    // arten has no index, so its order is 0, 1, 4. Prior goes from lS to S, whose first level is
    // 2, so klassen stands on "S 2 D ".
    b.arten.Prior();
    QCOMPARE(b.arten.FieldByName("Bodenart")->AsString(), QString("S"));
    QCOMPARE(gesehen, QString("S 2 D "));

    // Moving the middle table moves only the last one.
    stufen = b.scrollsStufen;
    klassen = b.scrollsKlassen;
    // Within BA_NR 1 the levels are 2 and 3, so Next goes from 2 to 3.
    b.stufen.Next();
    QCOMPARE(b.stufen.FieldByName("ZustStufe")->AsInteger(), 3);
    QCOMPARE(Bodenklassen::spalte(b.klassen, "Klassenzeichen"), QStringList({"S 3 D "}));
    QCOMPARE(b.scrollsStufen, stufen + 1);
    QCOMPARE(b.scrollsKlassen, klassen + 1);

    // A new detail record belongs to the master's current record.
    b.klassen.Append();
    QCOMPARE(b.klassen.FieldByName("BA_NR")->AsInteger(), 1);
    QCOMPARE(b.klassen.FieldByName("ZustStufe")->AsInteger(), 3);
    b.klassen.FieldByName("Klassenzeichen")->setAsString("S 3 Al ");
    b.klassen.Post();
    // klassen has no index, so the posted row follows the existing one for 1;3.
    QCOMPARE(Bodenklassen::spalte(b.klassen, "Klassenzeichen"), QStringList({"S 3 D ", "S 3 Al "}));

    // A master source that gets another dataset: the detail follows it.
    TClientDataSet andereArten;
    andereArten.setFieldDefs({{"BA_NR", ftSmallint}});
    andereArten.DatenLaden({{4}});
    andereArten.Open();
    // andereArten holds only BA_NR 4, so stufen now shows the levels of type 4.
    b.quelleArten.setDataSet(&andereArten);
    QCOMPARE(Bodenklassen::spalte(b.stufen, "ZustStufe"), QStringList({"1", "2"}));
    // The original master is restored for the steps that follow.
    b.quelleArten.setDataSet(&b.arten);

    // A closed master leaves its detail empty.
    b.arten.Close();
    QCOMPARE(b.stufen.RecordCount(), 0);
    // The emptiness reaches the second level too.
    QCOMPARE(b.klassen.RecordCount(), 0);
    QVERIFY(b.klassen.Eof());
}

void tst_DataSet::locate_data()
{
    QTest::addColumn<QString>("felder");
    QTest::addColumn<QVariantList>("werte");
    QTest::addColumn<int>("optionen");
    // Every row starts from record 2, Zuckerrübe in load order.
    QTest::addColumn<int>("recNo"); // 0: not found, the cursor stays on record 2

    QTest::newRow("exact text") << "FL_LEG_NUTZUNG" << QVariantList{"Hafer"} << 0 << 5;
    QTest::newRow("exact text needs the whole text") << "FL_LEG_NUTZUNG" << QVariantList{"Haf"} << 0 << 0;
    // The match is the record the cursor already stands on, yet the test still expects one
    // AfterScroll call.
    QTest::newRow("partial key") << "FL_LEG_NUTZUNG" << QVariantList{"Zuck"} << int(loPartialKey) << 2;
    QTest::newRow("partial key is case-sensitive") << "FL_LEG_NUTZUNG" << QVariantList{"zuck"} << int(loPartialKey)
                                                   << 0;
    QTest::newRow("partial key, case-insensitive")
        << "FL_LEG_NUTZUNG" << QVariantList{"öL"} << int(loPartialKey | loCaseInsensitive) << 4;
    // An empty prefix matches every record, so the first in order, record 1, is found.
    QTest::newRow("partial key finds the first in order") << "FL_LEG_NUTZUNG" << QVariantList{""} << int(loPartialKey)
                                                          << 1;
    QTest::newRow("integer field, integer key") << "FAnr" << QVariantList{3} << 0 << 3;
    // The text key "4" matches the integer value 4.
    QTest::newRow("integer field, text key") << "FAnr" << QVariantList{"4"} << 0 << 4;
    QTest::newRow("two fields") << "FAnr;FL_LEG_NUTZUNG" << QVariantList{1, "Winterweizen"} << 0 << 1;
    // All the listed fields must match: FAnr 1 is not Hafer.
    QTest::newRow("two fields, one differs") << "FAnr;FL_LEG_NUTZUNG" << QVariantList{1, "Hafer"} << 0 << 0;
    QTest::newRow("null key matches no value") << "FAnr" << QVariantList{QVariant()} << 0 << 0;
}

void tst_DataSet::locate()
{
    QFETCH(QString, felder);
    QFETCH(QVariantList, werte);
    QFETCH(int, optionen);
    QFETCH(int, recNo);

    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    ds->Open();
    // Starting on record 2 tells a failed search apart from a move to record 1.
    ds->Next();
    int scrolls = 0;
    // Set after Open and Next, so only the move made by Locate is counted.
    ds->AfterScroll = [&](TDataSet *) { ++scrolls; };
    // The options are passed as combined int flags of loPartialKey and loCaseInsensitive.
    QCOMPARE(ds->Locate(felder, werte, optionen), recNo != 0);
    QCOMPARE(ds->RecNo(), recNo != 0 ? recNo : 2);
    QCOMPARE(scrolls, recNo != 0 ? 1 : 0);
}

void tst_DataSet::postUndCancel()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    // In name order Ackerbohne is first, so the edits below change it.
    ds->setIndexFieldNames("FL_LEG_NUTZUNG");
    ds->Open();
    QSignalSpy felder(ds.data(), &TDataSet::feldGeaendert);
    TField *name = ds->FieldByName("FL_LEG_NUTZUNG");

    ds->Edit();
    QCOMPARE(ds->State(), dsEdit);
    name->setAsString("Zwiebel");
    // One setAsString emits feldGeaendert once.
    QCOMPARE(felder.size(), 1);
    QCOMPARE(name->AsString(), QString("Zwiebel"));
    QVERIFY(ds->Modified());
    ds->Cancel();
    QCOMPARE(ds->State(), dsBrowse);
    // Cancel brings back the stored value and leaves the row count at 5.
    QCOMPARE(name->AsString(), QString("Ackerbohne"));
    QCOMPARE(ds->RecordCount(), 5);

    // Posting moves the record to its place in the order; the cursor goes along.
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet *) { ++scrolls; };
    ds->Edit();
    name->setAsString("Zwiebel");
    ds->Post();
    QCOMPARE(ds->State(), dsBrowse);
    // Zwiebel sorts after Zuckerrübe, so the edited record, still FAnr 3, becomes record 5.
    QCOMPARE(ds->RecNo(), 5);
    QCOMPARE(name->AsString(), QString("Zwiebel"));
    QCOMPARE(ds->FieldByName("FAnr")->AsInteger(), 3);
    QCOMPARE(scrolls, 0); // posting is no move of the cursor
    // alleWerte moves the cursor, so it runs after the scroll count has been checked.
    QCOMPARE(alleWerte(*ds, "FL_LEG_NUTZUNG"),
             QStringList({"Hafer", "Öllein", "Winterweizen", "Zuckerrübe", "Zwiebel"}));

    // Text longer than the field's size is cut, as a text field does.
    ds->First();
    ds->Edit();
    name->setAsString(QString(50, 'x'));
    // 40 is the size given for this field in kulturen.
    QCOMPARE(name->AsString().size(), 40);
    ds->Cancel();

    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->Post()); // not editing
}

void tst_DataSet::einfuegenUndAbbrechen()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    ds->Open();
    // Starting on record 3 shows where Cancel returns.
    ds->setRecNo(3);
    QSignalSpy zeilen(ds.data(), &TDataSet::zeilenGeaendert);
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet *) { ++scrolls; };

    ds->Append();
    QCOMPARE(ds->State(), dsInsert);
    // Append adds a sixth row and moves the cursor there, which is the first scroll.
    QCOMPARE(ds->RecordCount(), 6); // the new record is shown while it is typed
    QCOMPARE(ds->RecNo(), 6);
    QVERIFY(ds->FieldByName("FAnr")->IsNull());
    QCOMPARE(scrolls, 1);
    ds->FieldByName("FAnr")->setAsInteger(9);
    // Cancel drops the typed row and returns to record 3, which is the second scroll.
    ds->Cancel();
    QCOMPARE(ds->RecordCount(), 5);
    QCOMPARE(ds->RecNo(), 3); // back on the record the cursor left
    QCOMPARE(scrolls, 2);
    // zeilenGeaendert fires for both showing and dropping the row; only a lower bound is checked.
    QVERIFY(zeilen.size() >= 2);
    QVERIFY(!ds->Locate("FAnr", 9));

    // AppendRecord takes the values in field order and posts at once, so the state stays browse.
    ds->AppendRecord({9, "Senf"});
    QCOMPARE(ds->RecordCount(), 6);
    QCOMPARE(ds->State(), dsBrowse);
    QVERIFY(ds->Locate("FL_LEG_NUTZUNG", "Senf"));
    QCOMPARE(ds->FieldByName("FAnr")->AsInteger(), 9);
}

void tst_DataSet::bewegenBeimBearbeitenSpeichert()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    ds->Open();
    ds->Edit();
    ds->FieldByName("FL_LEG_NUTZUNG")->setAsString("Dinkel");
    ds->Next(); // a changed record is posted before the move
    QCOMPARE(ds->State(), dsBrowse);
    ds->First();
    QCOMPARE(ds->FieldByName("FL_LEG_NUTZUNG")->AsString(), QString("Dinkel"));

    ds->Append(); // an untouched new record is dropped before the move
    ds->First();
    // The first record was changed in place, so the count stays 5.
    QCOMPARE(ds->RecordCount(), 5);
}

void tst_DataSet::bearbeitenNurWennErlaubt()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    ds->Open();
    // Writing a field while browsing throws; the dataset does not go into edit by itself.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->FieldByName("FAnr")->setAsInteger(3)); // browsing
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->FieldByName("Gibtsnicht"));
    QCOMPARE(ds->FindField("fanr"), ds->FieldByName("FAnr")); // names ignore letter case
    // A read-only dataset refuses both Edit and Append and stays in browse.
    ds->setReadOnly(true);
    QVERIFY(!ds->CanModify());
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->Edit());
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds->Append());
    QCOMPARE(ds->State(), dsBrowse);
}

void tst_DataSet::feldwerte_data()
{
    // Columns: the field type, the value loaded, the expected AsString, the DisplayFormat to set,
    // and the expected DisplayText.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("eingabe");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anzeigeformat");
    QTest::addColumn<QString>("anzeige");

    QTest::newRow("smallint from text") << int(ftSmallint) << QVariant("-32768") << "-32768" << "" << "-32768";
    QTest::newRow("integer") << int(ftInteger) << QVariant(2147483647) << "2147483647" << "" << "2147483647";
    QTest::newRow("float from decimal comma") << int(ftFloat) << QVariant("1234,5") << "1234,5" << "" << "1234,5";
    // The format's point becomes a decimal comma in the output: 0.1 shows as 0,10.
    QTest::newRow("float with display format") << int(ftFloat) << QVariant(0.1) << "0,1" << "0.00" << "0,10";
    // Here the 0.00 format does not change the single's text: 0,15 stays 0,15.
    QTest::newRow("single shows its own digits") << int(ftSingle) << QVariant(0.15) << "0,15" << "0.00" << "0,15";
    // Currency keeps four decimals, so 3,14159 rounds to 3,1416.
    QTest::newRow("currency keeps four decimals") << int(ftCurrency) << QVariant("3,14159") << "3,1416" << ""
                                                  << "3,1416";
    // 0,00005 lies exactly halfway below the last kept digit, and half to even gives 0,0000, shown
    // as 0.
    QTest::newRow("currency, half to even") << int(ftCurrency) << QVariant("0,00005") << "0" << "" << "0";
    // Any non-zero number reads as True.
    QTest::newRow("boolean from number") << int(ftBoolean) << QVariant(7) << "True" << "" << "True";
    QTest::newRow("boolean from text") << int(ftBoolean) << QVariant("false") << "False" << "" << "False";
    QTest::newRow("date only") << int(ftDateTime) << QVariant("24.12.2026") << "24.12.2026" << "" << "24.12.2026";
    QTest::newRow("date and time") << int(ftDateTime) << QVariant(QDateTime(QDate(2000, 2, 29), QTime(13, 5, 9)))
                                   << "29.02.2000 13:05:09" << "" << "29.02.2000 13:05:09";
    // Empty text loads as null, so AsString is empty and IsNull holds.
    QTest::newRow("empty text is null") << int(ftInteger) << QVariant("") << "" << "" << "";
    QTest::newRow("text keeps blanks") << int(ftString) << QVariant(" Lö  ") << " Lö  " << "" << " Lö  ";
}

void tst_DataSet::feldwerte()
{
    QFETCH(int, typ);
    QFETCH(QVariant, eingabe);
    QFETCH(QString, text);
    QFETCH(QString, anzeigeformat);
    QFETCH(QString, anzeige);

    TClientDataSet ds;
    // Only the string type gets a size, 10; the others pass 0.
    ds.setFieldDefs({{"F", TFieldType(typ), typ == ftString ? 10 : 0}});
    ds.DatenLaden({{eingabe}});
    ds.Open();
    TField *f = ds.FieldByName("F");
    // An empty format leaves DisplayText equal to AsString.
    f->setDisplayFormat(anzeigeformat);
    QCOMPARE(f->AsString(), text);
    QCOMPARE(f->DisplayText(), anzeige);
    // In these rows a field is null exactly when its expected text is empty.
    QCOMPARE(f->IsNull(), text.isEmpty());

    // The text a field gives back is taken again unchanged.
    ds.Edit();
    // The field's own text is written back as a round trip and must read the same.
    f->setAsString(text);
    QCOMPARE(f->AsString(), text);
}

void tst_DataSet::falscheWerteAendernNichts()
{
    TClientDataSet ds;
    ds.setFieldDefs({{"K", ftSmallint}, {"D", ftDateTime}, {"B", ftBoolean}, {"G", ftCurrency}});
    ds.DatenLaden({{5, "01.01.2000", true, "2,5"}});
    ds.Open();
    // The text "2,5" loads as currency 2.5, compared as a long double.
    QCOMPARE(ds.FieldByName("G")->AsCurrency(), 2.5L);
    ds.Edit();
    // 32768 is one above the smallint maximum and throws DatenbankFehler. The text conversions
    // below throw KonvertierFehler instead.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds.FieldByName("K")->setAsInteger(32768));
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, ds.FieldByName("K")->setAsString("1,5"));
    // 31 February is not a valid date.
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, ds.FieldByName("D")->setAsString("31.02.2000"));
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, ds.FieldByName("B")->setAsString("vielleicht"));
    // None of the failed writes marked the record as changed.
    QVERIFY(!ds.Modified());
    QCOMPARE(ds.FieldByName("K")->AsInteger(), 5);
    QCOMPARE(ds.FieldByName("D")->AsDateTime().date(), QDate(2000, 1, 1));
    QVERIFY(ds.FieldByName("B")->AsBoolean());

    // A row with too many values is refused as a whole.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds.DatenLaden({{1, QVariant(), true, 1, 99}}));
}

void tst_DataSet::datenquelle()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    TDataSource quelle;
    // The spies exist before setDataSet, so they catch the state change on Open.
    QSignalSpy daten(&quelle, &TDataSource::dataChange);
    QSignalSpy zustand(&quelle, &TDataSource::stateChange);
    quelle.setDataSet(ds.data());
    ds->Open();
    QCOMPARE(quelle.State(), dsBrowse);

    // With AutoEdit off, Edit through the source leaves the dataset browsing.
    quelle.setAutoEdit(false);
    quelle.Edit();
    QCOMPARE(ds->State(), dsBrowse);
    quelle.setAutoEdit(true);
    quelle.Edit();
    QCOMPARE(ds->State(), dsEdit);
    // stateChange carries the new state as its first argument.
    QCOMPARE(zustand.last().at(0).value<TDataSetState>(), dsEdit);

    daten.clear();
    ds->FieldByName("FAnr")->setAsInteger(11);
    QCOMPARE(daten.size(), 1);
    // dataChange carries the changed field as its argument.
    QCOMPARE(daten.at(0).at(0).value<TField *>(), ds->FieldByName("FAnr"));
    ds->Cancel();
    QCOMPARE(daten.last().at(0).value<TField *>(), nullptr); // the record is shown anew

    // Destroying the dataset clears the source's DataSet, and the source reports dsInactive.
    ds.reset();
    QCOMPARE(quelle.DataSet(), nullptr);
    QCOMPARE(quelle.State(), dsInactive);
}

void tst_DataSet::gridFolgtDemCursor()
{
    QScopedPointer<TClientDataSet> ds(kulturen(nullptr));
    ds->setIndexFieldNames("FL_LEG_NUTZUNG");
    ds->FieldDefs(); // fields exist before opening
    ds->Open();
    int scrolls = 0;
    // Set after Open, so only the moves made through the grid are counted.
    ds->AfterScroll = [&](TDataSet *) { ++scrolls; };
    TDataSource quelle;
    quelle.setDataSet(ds.data());

    TDBGrid grid;
    grid.setObjectName("dbgrdKulturen");
    grid.setDataSource(&quelle);
    // Each column gives a field, a title and a width. An empty title falls back to the field name,
    // as the header check shows.
    grid.setSpalten({{"FL_LEG_NUTZUNG", "Kultur", 150}, {"FAnr", "", 40}});
    grid.resize(260, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QCOMPARE(grid.model()->columnCount(), 2);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QString("Kultur"));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("FAnr"));
    QCOMPARE(grid.columnWidth(0), 150);
    QCOMPARE(grid.columnWidth(1), 40);
    // Row 2 in name order is Öllein.
    QCOMPARE(grid.model()->index(2, 0).data().toString(), QString("Öllein"));
    // The integer column aligns right, and the text column aligns left.
    QCOMPARE(grid.model()->index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QCOMPARE(grid.model()->index(2, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, int(Qt::AlignLeft));
    // A column may set its own alignment.
    grid.setSpalten({{"FL_LEG_NUTZUNG", "Kultur", 150}, {"FAnr", "", 40, Qt::AlignHCenter}});
    // A column's own horizontal alignment is combined with vertical centring.
    QCOMPARE(grid.model()->index(2, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Restores the default alignment for the checks below.
    grid.setSpalten({{"FL_LEG_NUTZUNG", "Kultur", 150}, {"FAnr", "", 40}});

    // The cursor moves: the whole row of the record is selected.
    ds->Locate("FAnr", 1);
    // FAnr 1 is Winterweizen, the fourth name in order, so it is grid row 3 (rows count from 0).
    QCOMPARE(grid.currentIndex().row(), 3);
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedRows().at(0).row(), 3);

    // A click moves the cursor and runs AfterScroll once.
    scrolls = 0;
    // Row 1 is Hafer. Grid rows count from 0 and RecNo from 1, so the click gives RecNo 2.
    const QRect zelle = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, zelle.center());
    QCOMPARE(ds->RecNo(), 2);
    QCOMPARE(ds->FieldByName("FL_LEG_NUTZUNG")->AsString(), QString("Hafer"));
    QCOMPARE(scrolls, 1);
    QCOMPARE(grid.selectionModel()->selectedRows().at(0).row(), 1);

    // Keys move it as well.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(ds->FieldByName("FL_LEG_NUTZUNG")->AsString(), QString("Öllein"));

    // An edit shows in the grid at once; posting re-sorts and the selection follows.
    ds->Edit();
    ds->FieldByName("FL_LEG_NUTZUNG")->setAsString("Zwiebel");
    // The unposted edit is already visible in row 2.
    QCOMPARE(grid.model()->index(2, 0).data().toString(), QString("Zwiebel"));
    ds->Post();
    // Posting re-sorts Zwiebel to the last row, 4, and the current index follows it.
    QCOMPARE(grid.model()->index(4, 0).data().toString(), QString("Zwiebel"));
    QCOMPARE(grid.currentIndex().row(), 4);

    ds->Close();
    // Closing empties the grid's model.
    QCOMPARE(grid.model()->rowCount(), 0);
}

void tst_DataSet::gridMitMasterDetail()
{
    Bodenklassen b;
    TDataSource quelleKlassen;
    // A third source is made for klassen, the only fixture dataset without one.
    quelleKlassen.setDataSet(&b.klassen);
    TDBGrid gridArten, gridStufen, gridKlassen;
    gridArten.setDataSource(&b.quelleArten);
    gridStufen.setDataSource(&b.quelleStufen);
    gridKlassen.setDataSource(&quelleKlassen);
    gridKlassen.setSpalten({{"Klassenzeichen", "Klasse", 80}});
    // All three grids are shown, and the test waits only for the last to be exposed.
    for (TDBGrid *g : {&gridArten, &gridStufen, &gridKlassen}) {
        g->resize(300, 200);
        g->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&gridKlassen));
    QCOMPARE(gridArten.model()->columnCount(), 2); // no columns chosen: every field

    // Clicking soil type lS shows its levels; clicking level 1 its three classes.
    QTest::mouseClick(gridArten.viewport(), Qt::LeftButton, {},
                      gridArten.visualRect(gridArten.model()->index(2, 1)).center());
    QCOMPARE(gridStufen.model()->rowCount(), 2);
    // The detail grid follows its dataset's cursor onto the first level.
    QCOMPARE(gridStufen.currentIndex().row(), 0);
    QCOMPARE(gridKlassen.model()->rowCount(), 3);
    QCOMPARE(gridKlassen.model()->index(1, 0).data().toString(), QString("lS 1 Lö "));

    // Row 1 of the levels is level 2, which has the single class "lS 2 D ".
    QTest::mouseClick(gridStufen.viewport(), Qt::LeftButton, {},
                      gridStufen.visualRect(gridStufen.model()->index(1, 1)).center());
    QCOMPARE(gridKlassen.model()->rowCount(), 1);
    QCOMPARE(gridKlassen.model()->index(0, 0).data().toString(), QString("lS 2 D "));
    QCOMPARE(gridKlassen.currentIndex().row(), 0);
}

KRUMEX_TEST_MAIN(tst_DataSet)
#include "tst_DataSet.moc"
