/*
 * Tests of the dBase table reader: each test builds a table in memory with dbaseTabelle, or writes
 * one to a temporary file, loads it into a TDBaseTable and checks what the reader gives back. The
 * order of calls in every test is LoadDaten or LoadDatei first, then ReadSatz, ReadGeloescht or
 * ReadFeldWert with a record number counted from 1, then the field accessors, which return the
 * values of the record read last. The cases cover header and descriptor parsing, typed
 * conversions, the DBaseFehler texts for broken headers and for reads past the end of the data,
 * block-wise reading, and the code page decision with its callback. The format settings are global
 * and shared, so cleanup restores them after each test.
 */
#include "platform/Format.h"
#include "sheet/DBaseConnect.h"
#include "support/DBaseBauer.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <limits>

// Each private slot is run by QtTest as its own test, and each data slot feeds the slot of the
// same name without the suffix.
class tst_DBaseConnect : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test function; FormatDeutsch undoes
    // datumOhnePunktFormatBleibtLeer's change to the global date format, and the German decimal
    // comma expected elsewhere depends on it.
    void cleanup();

    void kopfFelderUndSaetze();
    void typisierteWerte_data();
    void typisierteWerte();
    void zahlOhneZahl();
    void datumOhnePunktFormatBleibtLeer();
    void feldlisteEndetAmTerminator();
    void einzelneWerteLesen();
    void feldSuchen();
    void kaputteTabellen_data();
    void kaputteTabellen();
    void saetzeHinterDemDateiendeMeldenSich();
    void saetzeUeberBlockgrenzen();
    void codeseitenDurchgangLaesstZwischendurchZu();
    void dateiOeffnen();
};

namespace {

// A table of the three kinds of column that the edge cases of the import need.
QByteArray dreiFelder()
{
    // The record length is 1 + 12 + 8 + 8 = 29 and the header length is 32 + 3 * 32 + 1 = 129;
    // record 2 is marked deleted, and record 3 has leading blanks, an empty number and an empty
    // date.
    return dbaseTabelle({{"NAME", 'C', 12}, {"MENGE", 'N', 8}, {"DATUM", 'D', 8}},
                        {{{"Acker", "  12.50", "20180305"}},
                         {{"weg", "1", "20000101"}, true},
                         {{"  Wiese", "", ""}}});
}

} // namespace

void tst_DBaseConnect::cleanup()
{
    FormatDeutsch();
}

void tst_DBaseConnect::kopfFelderUndSaetze()
{
    TDBaseTable t;
    t.LoadDaten(dreiFelder());
    QCOMPARE(t.FeldAnzahl(), 3);
    QCOMPARE(t.SatzAnzahl(), 3);
    // The header length is the 32-byte table header, 32 bytes per field descriptor and the one
    // terminator byte: 32 + 96 + 1 = 129.
    QCOMPARE(t.Kopf().Lhaeder, quint16(32 + 3 * 32 + 1));
    // One deletion flag byte plus the field widths: 1 + 12 + 8 + 8 = 29.
    QCOMPARE(t.Kopf().Laenge, qint16(29));

    const QStringList typen = {"C", "N", "D"};
    // Offsets count the flag byte: NAME starts at 1, MENGE at 1 + 12 = 13 and DATUM at 13 + 8 =
    // 21.
    const int offsets[] = {1, 13, 21};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(t.GetFeld(i)->FeldTyp(), typen[i]);
        QCOMPARE(t.GetFeld(i)->Offset(), offsets[i]);
        QCOMPARE(t.GetFeld(i)->FeldName().size(), 11); // the zero padding stays
    }
    QCOMPARE(t.GetFeld(1)->FeldName(), QByteArray("MENGE\0\0\0\0\0\0", 11));
    // Indices outside 0..FeldAnzahl()-1 give nullptr rather than throwing, and GetAsString of such
    // an index gives an empty array.
    QVERIFY(t.GetFeld(-1) == nullptr);
    QVERIFY(t.GetFeld(3) == nullptr);
    QCOMPARE(t.GetAsString(3), QByteArray());

    // Record numbers start at 1, not 0.
    t.ReadSatz(1);
    QVERIFY(!t.Geloescht());
    QCOMPARE(t.GetAsString(0), QByteArray("Acker"));
    // The stored "  12.50" loses its blanks and is shown with the decimal comma and two decimals
    // that FormatDeutsch sets.
    QCOMPARE(t.GetAsString(1), QByteArray("12,50"));
    QCOMPARE(t.GetAsString(2), QByteArray("05.03.2018"));
    t.ReadSatz(2);
    QVERIFY(t.Geloescht());
    QCOMPARE(t.GetAsString(0), QByteArray("weg"));
    t.ReadSatz(3);
    QVERIFY(!t.Geloescht());
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese"));
    QCOMPARE(t.GetAsString(1), QByteArray());
    QCOMPARE(t.GetAsString(2), QByteArray());

    // ReadGeloescht reads record 2's flag alone, so the field values still hold those of record 3.
    t.ReadGeloescht(2);
    QVERIFY(t.Geloescht());
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese")); // only the flag was read
}

// Each row gives a field type and its raw bytes with the expected result of every accessor;
// keinDatum, all zeros, stands for the date parts of fields that are no date.
void tst_DBaseConnect::typisierteWerte_data()
{
    QTest::addColumn<char>("typ");
    QTest::addColumn<QByteArray>("roh");
    QTest::addColumn<QByteArray>("alsText");
    QTest::addColumn<double>("alsZahl");
    QTest::addColumn<int>("alsGanzzahl");
    QTest::addColumn<QList<int>>("tagMonatJahr");
    QTest::addColumn<QString>("monat");
    QTest::addColumn<bool>("alsBool");

    const QList<int> keinDatum = {0, 0, 0};
    QTest::newRow("text keeps leading blanks, loses trailing ones")
        << 'C' << QByteArray("  Acker  ") << QByteArray("  Acker") << 0.0 << 0 << keinDatum << QString() << false;
    QTest::newRow("text ends at the first zero byte")
        << 'C' << QByteArray("AB\0CD", 5) << QByteArray("AB") << 0.0 << 0 << keinDatum << QString() << false;
    QTest::newRow("text drops a trailing tab") << 'C' << QByteArray("x\t") << QByteArray("x") << 0.0 << 0
                                               << keinDatum << QString() << false;
    QTest::newRow("code page 850 bytes stay raw in the reader")
        << 'C' << QByteArray("M\x81ller") << QByteArray("M\x81ller") << 0.0 << 0 << keinDatum << QString() << false;
    QTest::newRow("number with leading blanks") << 'N' << QByteArray("  12.50") << QByteArray("12,50") << 12.5 << 12
                                                << keinDatum << QString() << false;
    // AsString cuts to two decimals instead of rounding, so -2.999 shows as -2,99, while AsInteger
    // rounds to -3.
    QTest::newRow("negative number, cut to two decimals")
        << 'N' << QByteArray("-2.999") << QByteArray("-2,99") << -2.999 << -3 << keinDatum << QString() << false;
    // AsInteger rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("number 2.5 rounds to even 2") << 'N' << QByteArray("2.5") << QByteArray("2,50") << 2.5 << 2
                                                 << keinDatum << QString() << false;
    QTest::newRow("number 3.5 rounds to even 4") << 'N' << QByteArray("3.5") << QByteArray("3,50") << 3.5 << 4
                                                 << keinDatum << QString() << false;
    // A comma in the stored number is read as the decimal point too, and 1.5 rounds up to 2.
    QTest::newRow("number with a decimal comma") << 'N' << QByteArray("1,5") << QByteArray("1,50") << 1.5 << 2
                                                 << keinDatum << QString() << false;
    QTest::newRow("number with an exponent") << 'N' << QByteArray("1.5E2") << QByteArray("150,00") << 150.0 << 150
                                             << keinDatum << QString() << false;
    // A value below the int range makes AsInteger return the smallest int rather than wrapping.
    QTest::newRow("number beyond an Integer") << 'N' << QByteArray("-99999999999") << QByteArray("-99999999999,00")
                                              << -99999999999.0 << std::numeric_limits<int>::min() << keinDatum
                                              << QString() << false;
    QTest::newRow("blank number is 0") << 'N' << QByteArray("") << QByteArray() << 0.0 << 0 << keinDatum
                                       << QString() << false;
    // Both the empty field and one of asterisks read as 0 with an empty text, not as a conversion
    // error.
    QTest::newRow("overflow mark is 0") << 'N' << QByteArray("********") << QByteArray() << 0.0 << 0 << keinDatum
                                        << QString() << false;
    QTest::newRow("date") << 'D' << QByteArray("20180305") << QByteArray("05.03.2018") << 0.0 << 0
                          << QList<int>{5, 3, 2018} << QString("März") << false;
    QTest::newRow("December date") << 'D' << QByteArray("19991231") << QByteArray("31.12.1999") << 0.0 << 0
                                   << QList<int>{31, 12, 1999} << QString("Dezember") << false;
    QTest::newRow("blank date") << 'D' << QByteArray("") << QByteArray() << 0.0 << 0 << keinDatum << QString()
                                << false;
    // 31 February gives no text, but the day, month and year parts are still read one by one;
    // typisierteWerte expects AsDate to throw here.
    QTest::newRow("impossible date keeps its parts") << 'D' << QByteArray("20180231") << QByteArray() << 0.0 << 0
                                                     << QList<int>{31, 2, 2018} << QString("Februar") << false;
    // Here month 0 is no month, so the month name is empty.
    QTest::newRow("date with letters: parts that are no number are 0")
        << 'D' << QByteArray("2018xx05") << QByteArray() << 0.0 << 0 << QList<int>{5, 0, 2018} << QString() << false;
    QTest::newRow("logical t") << 'L' << QByteArray("t") << QByteArray("True") << 0.0 << 0 << keinDatum << QString()
                               << true;
    QTest::newRow("logical T") << 'L' << QByteArray("T") << QByteArray("True") << 0.0 << 0 << keinDatum << QString()
                               << true;
    // Only t, T, y and Y count as true; any other byte, blank included, gives False.
    QTest::newRow("logical ?") << 'L' << QByteArray("?") << QByteArray("False") << 0.0 << 0 << keinDatum
                               << QString() << false;
    QTest::newRow("logical Y") << 'L' << QByteArray("Y") << QByteArray("True") << 0.0 << 0 << keinDatum << QString()
                               << true;
    QTest::newRow("logical y") << 'L' << QByteArray("y") << QByteArray("True") << 0.0 << 0 << keinDatum << QString()
                               << true;
    QTest::newRow("logical N") << 'L' << QByteArray("N") << QByteArray("False") << 0.0 << 0 << keinDatum
                               << QString() << false;
    QTest::newRow("logical blank") << 'L' << QByteArray("") << QByteArray("False") << 0.0 << 0 << keinDatum
                                   << QString() << false;
    QTest::newRow("memo shows its block number") << 'M' << QByteArray("        12") << QByteArray("        12")
                                                 << 0.0 << 0 << keinDatum << QString() << false;
    QTest::newRow("F field is text") << 'F' << QByteArray("   1.25") << QByteArray("   1.25") << 0.0 << 0
                                     << keinDatum << QString() << false;
}

void tst_DBaseConnect::typisierteWerte()
{
    QFETCH(char, typ);
    QFETCH(QByteArray, roh);
    QFETCH(QByteArray, alsText);
    QFETCH(double, alsZahl);
    QFETCH(int, alsGanzzahl);
    QFETCH(QList<int>, tagMonatJahr);
    QFETCH(QString, monat);
    QFETCH(bool, alsBool);

    // Dates take their 8 digits and logicals one byte; 16 bytes hold every other raw value in the
    // rows, the longest being the 12 of "-99999999999".
    const int laenge = typ == 'D' ? 8 : typ == 'L' ? 1 : 16;
    TDBaseTable t;
    t.LoadDaten(dbaseTabelle({{"F", typ, laenge}}, {{{roh}}}));
    t.ReadSatz(1);
    const TDBaseFeld *f = t.GetFeld(0);
    QCOMPARE(f->AsString(), alsText);
    // The cast makes QCOMPARE compare doubles whatever type AsFloat returns.
    QCOMPARE(double(f->AsFloat()), alsZahl);
    QCOMPARE(f->AsInteger(), alsGanzzahl);
    QCOMPARE(f->AsTag(), tagMonatJahr[0]);
    QCOMPARE(f->AsMonat(), tagMonatJahr[1]);
    QCOMPARE(f->AsJahr(), tagMonatJahr[2]);
    QCOMPARE(f->AsMonatString(), monat);
    QCOMPARE(f->AsBoolean(), alsBool);
    // AsDate is checked only for dates whose text is not empty; for an empty or impossible date it
    // must throw KonvertierFehler instead.
    if (typ == 'D' && !alsText.isEmpty())
        QCOMPARE(f->AsDate(), QDate(tagMonatJahr[2], tagMonatJahr[1], tagMonatJahr[0]));
    if (typ == 'D' && alsText.isEmpty())
        QVERIFY_THROWS_EXCEPTION(KonvertierFehler, f->AsDate());
}

void tst_DBaseConnect::zahlOhneZahl()
{
    // Every text here fails as a number, so AsFloat must throw; the expected message shows the
    // text with each '.' turned into ',', e.g. "1.2.3" as '1,2,3'.
    const QByteArray texte[] = {"1.2.3", "12-3", "-", "1 2", "1e"};
    for (const QByteArray &text : texte) {
        TDBaseTable t;
        t.LoadDaten(dbaseTabelle({{"N", 'N', 8}}, {{{text}}}));
        t.ReadSatz(1);
        try {
            (void)t.GetFeld(0)->AsFloat();
            // Reached only when AsFloat did not throw; the failing text names the case.
            QFAIL(text.constData());
        } catch (const KonvertierFehler &f) {
            QCOMPARE(f.text(), QString("'%1' ist kein gültiger Gleitkommawert").arg(QString(text).replace('.', ',')));
        }
    }
}

void tst_DBaseConnect::datumOhnePunktFormatBleibtLeer()
{
    // A system whose short date does not read day.month.year with '.' shows no date.
    FormatSettings().DateSeparator = '/';
    // These writes change the global settings for later tests too, which is why cleanup resets
    // them.
    FormatSettings().ShortDateFormat = "MM/dd/yyyy";
    TDBaseTable t;
    t.LoadDaten(dbaseTabelle({{"D", 'D', 8}}, {{{"20180305"}}}));
    t.ReadSatz(1);
    QCOMPARE(t.GetAsString(0), QByteArray());
    // The date text is empty, but the parts are still read, so the day is 5.
    QCOMPARE(t.GetFeld(0)->AsTag(), 5);
}

void tst_DBaseConnect::feldlisteEndetAmTerminator()
{
    // Extra header bytes after the terminator: the header length promises
    // four descriptors, the terminator ends the list after two.
    QByteArray b = dbaseTabelle({{"A", 'C', 2}, {"B", 'C', 3}}, {{{"aa", "bbb"}}});
    // Record data starts right after the terminator at 32 + 64 + 1 = 97; 64 filler bytes go in
    // there and the header length becomes 161, room for four descriptors.
    const int satzStart = 32 + 2 * 32 + 1;
    b.insert(satzStart, QByteArray(2 * 32, 'x'));
    dbaseInt16(b, DBaseKopfLaengePos, satzStart + 2 * 32);
    TDBaseTable t;
    t.LoadDaten(b);
    // The descriptor list stops at the terminator, not where the header length ends; the record is
    // still read at the header length, so field B reads "bbb".
    QCOMPARE(t.FeldAnzahl(), 2);
    t.ReadSatz(1);
    QCOMPARE(t.GetAsString(1), QByteArray("bbb"));
}

void tst_DBaseConnect::einzelneWerteLesen()
{
    TDBaseTable t;
    t.LoadDaten(dreiFelder());
    // ReadFeldWert(record, field) reads one field of one record and leaves the other fields as
    // they were.
    t.ReadFeldWert(3, 0); // text: leading blanks stay
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese"));
    t.ReadFeldWert(1, 1);
    QCOMPARE(double(t.GetFeld(1)->AsFloat()), 12.5);
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese")); // the other fields keep their values
    // A field or record number that does not exist is ignored without an exception, and the values
    // read earlier stay.
    t.ReadFeldWert(1, 7); // no such field: nothing happens
    t.ReadFeldWert(9, 0); // no such record
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese"));
}

void tst_DBaseConnect::feldSuchen()
{
    TDBaseTable t;
    t.LoadDaten(dbaseTabelle({{"NAME", 'C', 4}, {"MENGE", 'N', 4}, {"Klein", 'C', 2}}, {}));
    // The search text is trimmed and made upper case before an exact compare, so "  menge " finds
    // MENGE while "MENG" finds nothing.
    QCOMPARE(t.FindFeldNummer("  menge "), 1);
    QCOMPARE(t.FindFeld("name"), t.GetFeld(0));
    QCOMPARE(t.FindFeldNummer("MENG"), -1);
    QVERIFY(t.FindFeld("x") == nullptr);
    // The search text is made upper case, the names are not.
    QCOMPARE(t.FindFeldNummer("Klein"), -1);
}

// Each row breaks one part of a copy of the good table; meldung is a part of the DBaseFehler text
// that LoadDaten must throw.
void tst_DBaseConnect::kaputteTabellen_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("meldung");

    const QByteArray gut = dreiFelder();
    QByteArray b;

    QTest::newRow("empty file") << QByteArray() << "zu kurz";
    // 20 bytes cannot even hold the 32-byte table header.
    QTest::newRow("header cut short") << gut.left(20) << "zu kurz";
    b = gut;
    dbaseInt16(b, DBaseKopfLaengePos, 20);
    // The smallest header length taken is 33, the table header plus the terminator with no
    // descriptor.
    QTest::newRow("header length below 33") << b << "ungültige Kopflänge (20 Byte)";
    b = gut;
    dbaseInt16(b, DBaseKopfLaengePos, 30000);
    QTest::newRow("header length past the end")
        << b << QString("ungültige Kopflänge (30000 Byte): die Datei ist nur %1 Byte lang").arg(b.size());
    b = gut;
    dbaseInt16(b, DBaseKopfLaengePos, 65531);
    // 65531 does not fit a signed 16-bit value; the message shows it as 65531, so the length is
    // read unsigned and not as a negative number.
    QTest::newRow("header length past the end, read unsigned")
        << b << QString("ungültige Kopflänge (65531 Byte): die Datei ist nur %1 Byte lang").arg(b.size());
    // The first descriptor is whole and the second ends after 10 of its 32 bytes, so the error
    // names descriptor 2.
    b = gut.left(32 + 32 + 10);
    QTest::newRow("descriptors cut short") << b << "Feldbeschreibung 2";
    b = gut.left(32 + 3 * 32);
    // The data ends after three descriptors without a terminator while the header length promises
    // more, so the fourth is reported.
    dbaseInt16(b, DBaseKopfLaengePos, 32000);
    QTest::newRow("header length promises descriptors past the end") << b << "Feldbeschreibung 4";
    b = gut;
    // Byte 16 of the second descriptor, at 32 + 32 + 16, holds MENGE's width; 0 there must fail,
    // naming the field and its number from 1.
    b[32 + 32 + 16] = 0;
    QTest::newRow("field of length 0") << b << "Das Feld MENGE (Nr. 2) hat die Länge 0";
    b = gut;
    // 28 is one byte less than the 1 + 12 + 8 + 8 = 29 that the fields need.
    dbaseInt16(b, DBaseSatzLaengePos, 28);
    QTest::newRow("record length one byte short")
        << b << "Satzlänge im Tabellenkopf (28 Byte) ist kürzer als die Felder eines Satzes (29 Byte)";
}

void tst_DBaseConnect::kaputteTabellen()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, meldung);
    TDBaseTable t;
    try {
        t.LoadDaten(daten);
        QFAIL("no error");
    } catch (const DBaseFehler &f) {
        QVERIFY2(f.text().contains(meldung), qPrintable(f.text()));
    }
}

// SaetzeImDateiBereich counts the records that lie whole in the data, which can be fewer than the
// header count; each of those reads, and the next one throws.
void tst_DBaseConnect::saetzeHinterDemDateiendeMeldenSich()
{
    struct Fall
    {
        const char *name;
        QByteArray daten;
        int lesbar;
    };
    QByteArray kurz = dreiFelder();
    // Record 3's 29 bytes lose their last 10, so only records 1 and 2 are whole.
    kurz.chop(1 + 10); // end mark and part of record 3
    QByteArray riesig = dreiFelder();
    // The header claims 2^31 - 1 records, but only 3 fit in the data, so the readable count must
    // not come from the header.
    dbaseInt32(riesig, DBaseAnzahlPos, 0x7FFFFFFF);
    const Fall faelle[] = {{"truncated record", kurz, 2}, {"record count 2^31 - 1", riesig, 3}};
    for (const Fall &fall : faelle) {
        TDBaseTable t;
        t.LoadDaten(fall.daten);
        QCOMPARE(t.SaetzeImDateiBereich(), qint64(fall.lesbar));
        for (int r = 1; r <= fall.lesbar; ++r)
            t.ReadSatz(r);
        try {
            t.ReadSatz(fall.lesbar + 1);
            QFAIL(fall.name);
        } catch (const DBaseFehler &f) {
            QVERIFY2(f.text().startsWith("Versuch hinter dem Dateiende zu lesen"), fall.name);
        }
    }
    TDBaseTable t;
    t.LoadDaten(riesig);
    // ReadGeloescht checks only that the flag byte lies in the data: record 4's flag position
    // holds the end mark and reads, though ReadSatz(4) threw above.
    QVERIFY_THROWS_EXCEPTION(DBaseFehler, t.ReadGeloescht(0x7FFFFFFF));
    t.ReadGeloescht(4); // the end mark stands where record 4's flag would be
    QVERIFY(!t.Geloescht());
}

// Records are read from the file in blocks: every record, in order, out of
// order and across the ends of blocks, reads as itself, and a table cut in
// the middle of a later block reads up to its last whole record.
void tst_DBaseConnect::saetzeUeberBlockgrenzen()
{
    const QList<DBaseSpalte> spalten = {{"NR", 'N', 7}, {"TEXT", 'C', 30}};
    const int laenge = 1 + 7 + 30;
    // proBlock is the number of whole 38-byte records that fit in one block of SatzBlockBytes, and
    // anzahl reaches 500 records into a third block.
    const int proBlock = int(SatzBlockBytes / laenge);
    const int anzahl = 2 * proBlock + 500;
    QList<DBaseSatz> saetze;
    for (int r = 1; r <= anzahl; ++r)
        saetze.append({{QByteArray::number(r), "Satz " + QByteArray::number(r)}, r % 7 == 0});
    QByteArray daten = dbaseTabelle(spalten, saetze);
    const int ganz = 2 * proBlock + 100;
    // 97 header bytes, ganz whole records and 20 bytes of the next; the header still claims anzahl
    // records.
    daten.truncate(32 + 2 * 32 + 1 + qsizetype(ganz) * laenge + 20); // record ganz + 1 cut

    QTemporaryDir dir;
    const QString pfad = dir.filePath("bloecke.dbf");
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(daten);
    f.close();

    TDBaseTable t;
    t.LoadDatei(pfad);
    QCOMPARE(t.SaetzeImDateiBereich(), qint64(ganz));
    const auto pruefen = [&](int r) {
        t.ReadSatz(r);
        QCOMPARE(t.Geloescht(), r % 7 == 0);
        QCOMPARE(t.GetFeld(0)->AsInteger(), r);
        QCOMPARE(t.GetAsString(1), "Satz " + QByteArray::number(r));
    };
    for (int r = 1; r <= ganz; ++r)
        pruefen(r);
    // The numbers jump backwards and forwards and include pairs on each side of proBlock and 2 *
    // proBlock, so records must read right when the wanted block is not the one read last.
    for (const int r : {ganz, proBlock + 1, proBlock, 1, 2 * proBlock + 1, 2 * proBlock, 3})
        pruefen(r);
    t.ReadGeloescht(proBlock * 2 - 1);
    QCOMPARE(t.Geloescht(), (proBlock * 2 - 1) % 7 == 0);
    try {
        t.ReadSatz(ganz + 1);
        QFAIL("no error");
    } catch (const DBaseFehler &f) {
        // The message names the wanted record and the record count from the header, anzahl, not
        // the number that can be read.
        QCOMPARE(f.text(), QString("Versuch hinter dem Dateiende zu lesen (Satz %1 von %2)").arg(ganz + 1).arg(anzahl));
    }
    // After the exception the table still reads records.
    pruefen(ganz - 1);
}

// The pass over a large table that decides its code page hands control out
// between its blocks, so the window can repaint; the decision is the same.
void tst_DBaseConnect::codeseitenDurchgangLaesstZwischendurchZu()
{
    QList<DBaseSatz> saetze;
    // 32000 records of 100 bytes alternate two byte strings, and no language driver is set, so the
    // reader must decide the code page by scanning the records.
    for (int r = 0; r < 32000; ++r)
        saetze.append({{r % 2 ? QByteArray("M\x81ller") : QByteArray("Stra\xE1" "e")}});
    const QByteArray daten = dbaseTabelle({{"NAME", 'C', 100}}, saetze); // about 3.2 MB, no language driver
    TDBaseTable t;
    t.LoadDaten(daten);
    int zwischendurch = 0;
    // The callback must be set before the first Text call, since that call makes the decision.
    t.setZwischendurch([&zwischendurch] { ++zwischendurch; });
    QCOMPARE(t.Text("M\x81ller"), QString("Müller"));
    // A table this large must hand out control at least three times during the scan.
    QVERIFY2(zwischendurch >= 3, qPrintable(QString::number(zwischendurch)));
    const int nachEntscheidung = zwischendurch;
    QCOMPARE(t.Text("Stra\xE1" "e"), QString("Straße"));
    QCOMPARE(zwischendurch, nachEntscheidung); // decided once
}

// A table written to a file reads like one given in memory; after CloseDatei any read throws
// DBaseFehler.
void tst_DBaseConnect::dateiOeffnen()
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath("t.dbf");
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dreiFelder());
    f.close();

    TDBaseTable t;
    t.LoadDatei(pfad);
    QCOMPARE(t.SatzAnzahl(), 3);
    t.ReadSatz(3);
    QCOMPARE(t.GetAsString(0), QByteArray("  Wiese"));
    t.CloseDatei();
    QVERIFY_THROWS_EXCEPTION(DBaseFehler, t.ReadSatz(1));

    try {
        t.LoadDatei(dir.filePath("fehlt.dbf"));
        QFAIL("no error");
    } catch (const DBaseFehler &e) {
        // The message names the file by its name without the directory and ends with the reason it
        // could not be opened.
        QVERIFY2(e.text().startsWith("Die Datei fehlt.dbf kann nicht geöffnet werden"), qPrintable(e.text()));
        QVERIFY2(e.text().endsWith("Die Datei ist nicht vorhanden."), qPrintable(e.text()));
    }
}

KRUMEX_TEST_MAIN(tst_DBaseConnect)
#include "tst_DBaseConnect.moc"
