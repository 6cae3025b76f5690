#include "controls/StringEdit.h"
#include "platform/Ansi.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

class tst_HF1Book_DBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void einlesen();
    void tabelleOhneSaetze();
    void kaputteTabellenBehaltenGeleseneZeilen_data();
    void kaputteTabellenBehaltenGeleseneZeilen();
    void zuGrossFuersBlatt_data();
    void zuGrossFuersBlatt();
    void echteTabellenWieDbfread_data();
    void echteTabellenWieDbfread();
    void echteKaputteTabellen_data();
    void echteKaputteTabellen();

private:
    QString schreiben(const QByteArray &daten, const QString &name = "t.dbf");
    QString zeile(int r) const; // the cells of a sheet row joined by '|', up to LastCol

    std::unique_ptr<THF1Book> m_book;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const QString fixtures = QStringLiteral(KRUMEX_FIXTURES_DIR);

// Code page 850, bytes 0x80 to 0xFF: what the reference reader decoded.
const char16_t cp850Oben[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐ"
                               u"ÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00ad±‗¾¶§÷¸°¨·¹³²■\u00a0";

QByteArray alsCp850(const QString &text)
{
    QByteArray b;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            b += char(c.unicode());
            continue;
        }
        int i = 0;
        while (i < 128 && cp850Oben[i] != c.unicode())
            ++i;
        b += i < 128 ? char(0x80 + i) : '?';
    }
    return b;
}

} // namespace

void tst_HF1Book_DBase::init()
{
    m_book = std::make_unique<THF1Book>();
    m_book->resize(700, 300);
    m_book->show();
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_HF1Book_DBase::cleanup()
{
    m_book.reset();
    m_dir.reset();
    DruckEinstellungenZuruecksetzen();
}

QString tst_HF1Book_DBase::schreiben(const QByteArray &daten, const QString &name)
{
    const QString pfad = m_dir->filePath(name);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(daten);
    return pfad;
}

QString tst_HF1Book_DBase::zeile(int r) const
{
    QStringList zellen;
    for (int c = 1; c <= m_book->LastCol(); ++c)
        zellen << m_book->Hf1Grid()->Cells(c, r);
    return zellen.join('|');
}

void tst_HF1Book_DBase::einlesen()
{
    // Five records, the second deleted: rows 2 to 5 without a gap.
    const QByteArray daten = dbaseTabelle(
        {{"NAME", 'C', 10}, {"MENGE", 'N', 8}, {"DATUM", 'D', 8}, {"OK", 'L', 1}, {"NOTIZ", 'M', 10}},
        {{{"  Acker", "  12.50", "20180305", "t", "        12"}},
         {{"weg", "1", "", "T", ""}, true},
         {{"M\x81ller", "", "", "?", ""}},
         {{"Stra\xE1" "e", "****", "20000229", "F", ""}},
         {{"\x94l", "-3", "", "", ""}}});
    const QString pfad = schreiben(daten);
    m_book->PfadUndName = "bleibt";
    m_book->setPrintFooter("alt");
    m_book->SetCells(9, 30, "alt");
    {
        ModalSkript skript;
        m_book->ReadDbaseDatei(pfad);
        QCOMPARE(skript.gesehen().size(), 0);
    }
    QCOMPARE(m_book->LastCol(), 5);
    QCOMPARE(m_book->LastRow(), 5);
    QCOMPARE(zeile(1), QString("NAME|MENGE|DATUM|OK|NOTIZ"));
    QCOMPARE(zeile(2), QString("  Acker|12,5|05.03.2018|True|        12"));
    QCOMPARE(zeile(3), QString("Müller|0||False|"));
    QCOMPARE(zeile(4), QString("Straße|0|29.02.2000|False|"));
    QCOMPARE(zeile(5), QString("öl|-3||False|"));
    QCOMPARE(m_book->PrintHeader(), pfad);
    QCOMPARE(m_book->PrintFooter(), QString("&D : &T Seiten &P von &N "));
    QCOMPARE(m_book->PfadUndName, QString("bleibt"));
    QCOMPARE(m_book->Col(), 1);
    QCOMPARE(m_book->Row(), 1);
    auto *zellText = m_book->findChild<TStringEdit *>("EditZellText");
    QCOMPARE(zellText->text(), QString("NAME"));
    QVERIFY(!zellText->isEnabled());
    QVERIFY(m_book->findChild<QProgressBar *>("ProgressBar")->isHidden());
    // Sized from content: the date column is wider than the default.
    QVERIFY(m_book->Hf1Grid()->ColWidths(3) > StandardSpaltenBreite);
}

void tst_HF1Book_DBase::tabelleOhneSaetze()
{
    ModalSkript skript;
    m_book->ReadDbaseDatei(schreiben(dbaseTabelle({{"A", 'C', 3}, {"B", 'N', 3}}, {})));
    QCOMPARE(skript.gesehen().size(), 0);
    QCOMPARE(m_book->LastRow(), 1);
    QCOMPARE(zeile(1), QString("A|B"));
}

void tst_HF1Book_DBase::kaputteTabellenBehaltenGeleseneZeilen_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("meldung");

    const QList<DBaseSpalte> spalten = {{"T", 'C', 3}, {"N", 'N', 4}};
    const QByteArray gut = dbaseTabelle(spalten, {{{"a", "1"}}, {{"b", "2"}}, {{"c", "x1"}}, {{"d", "4"}}});
    const QStringList kopf = {"T|N"};

    QByteArray b = dbaseTabelle(spalten, {{{"a", "1"}}, {{"b", "2"}}, {{"c", "3"}, true}, {{"d", "4"}}});
    b.chop(1 + 5); // record 4 cut
    QTest::newRow("truncated file") << b << QStringList{"T|N", "a|1", "b|2"}
                                    << QStringList{"Versuch hinter dem Dateiende zu lesen (Satz 4 von 4)",
                                                   "Bis dahin eingelesen: 2 Datensätze."};
    b = dbaseTabelle(spalten, {{{"a", "1"}}});
    dbaseInt32(b, DBaseAnzahlPos, 0x7FFFFFFF);
    QTest::newRow("record count 2^31 - 1")
        << b << QStringList{"T|N", "a|1"}
        << QStringList{"(Satz 2 von 2147483647)", "Bis dahin eingelesen: 1 Datensatz."};
    // A value that is no number stops the import before its row is written.
    QTest::newRow("number field holding letters")
        << gut << QStringList{"T|N", "a|1", "b|2"}
        << QStringList{"'x1' ist kein gültiger Gleitkommawert", "Bis dahin eingelesen: 2 Datensätze."};
    b = gut;
    dbaseInt16(b, DBaseKopfLaengePos, 30000);
    QTest::newRow("header length past the end")
        << b << kopf << QStringList{"(Satz 1 von 4)", "Bis dahin eingelesen: 0 Datensätze."};
    b = gut;
    b[32 + 16] = 0;
    QTest::newRow("field of length 0") << b << QStringList{""} << QStringList{"Das Feld T (Nr. 1) hat die Länge 0"};
    b = gut;
    dbaseInt16(b, DBaseSatzLaengePos, 7);
    QTest::newRow("record length shorter than the fields")
        << b << QStringList{""} << QStringList{"Satzlänge im Tabellenkopf (7 Byte)"};
    QTest::newRow("not a table at all") << QByteArray("hallo") << QStringList{""}
                                        << QStringList{"Die dBASE-Tabelle t.dbf konnte nicht vollständig", "zu kurz"};
}

void tst_HF1Book_DBase::kaputteTabellenBehaltenGeleseneZeilen()
{
    QFETCH(QByteArray, daten);
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, meldung);

    const QString pfad = schreiben(daten);
    ModalSkript skript;
    skript.klicke("OK");
    m_book->ReadDbaseDatei(pfad);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen()[0].titel, QString("Informationen"));
    for (const QString &teil : meldung)
        QVERIFY2(skript.letzterText().contains(teil), qPrintable(skript.letzterText()));
    QCOMPARE(m_book->LastRow(), int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r)
        QCOMPARE(zeile(r + 1), zeilen[r]);
    QVERIFY(m_book->findChild<QProgressBar *>("ProgressBar")->isHidden());
    QCOMPARE(m_book->PrintHeader(), pfad);
}

void tst_HF1Book_DBase::zuGrossFuersBlatt_data()
{
    QTest::addColumn<int>("felder");
    QTest::addColumn<int>("saetze");
    QTest::addColumn<int>("geloeschtAb"); // every 3rd record from this one on is deleted; 0: none
    QTest::addColumn<bool>("abgeschnitten");
    QTest::addColumn<int>("letzteZeile");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("300 fields") << 300 << 2 << 0 << false << 3 << "nicht eingelesen: 44 Felder.";
    QTest::newRow("257 fields") << 257 << 1 << 0 << false << 2 << "nicht eingelesen: 1 Feld.";
    QTest::newRow("256 fields fit") << 256 << 1 << 0 << false << 2 << QString();
    QTest::newRow("16383 records fit") << 1 << 16383 << 0 << false << 16384 << QString();
    QTest::newRow("16386 records") << 1 << 16386 << 0 << false << 16384 << "nicht eingelesen: 3 Datensätze.";
    // Deleted records do not count, neither in the sheet nor among those left out.
    QTest::newRow("16390 records, deleted among them")
        << 1 << 16390 << 16380 << false << 16384 << "nicht eingelesen: 3 Datensätze.";
    QTest::newRow("too many records, file cut short")
        << 1 << 16390 << 0 << true << 16384 << "nicht eingelesen: 5 Datensätze.";
}

void tst_HF1Book_DBase::zuGrossFuersBlatt()
{
    QFETCH(int, felder);
    QFETCH(int, saetze);
    QFETCH(int, geloeschtAb);
    QFETCH(bool, abgeschnitten);
    QFETCH(int, letzteZeile);
    QFETCH(QString, meldung);

    QList<DBaseSpalte> spalten;
    for (int i = 0; i < felder; ++i)
        spalten.append({"F" + QByteArray::number(i + 1), 'C', 1});
    QList<DBaseSatz> liste;
    QList<QByteArray> werte;
    for (int i = 0; i < felder; ++i)
        werte << QByteArray(1, char('a' + i % 26));
    for (int r = 1; r <= saetze; ++r)
        liste.append({werte, geloeschtAb > 0 && r >= geloeschtAb && (r - geloeschtAb) % 3 == 0});
    QByteArray daten = dbaseTabelle(spalten, liste);
    if (abgeschnitten)
        daten.chop(1 + 2 * 2); // the last two records gone
    const int imBlatt = qMin(felder, 256);

    ModalSkript skript;
    skript.klicke("OK");
    m_book->ReadDbaseDatei(schreiben(daten));
    QCOMPARE(m_book->LastCol(), imBlatt);
    QCOMPARE(m_book->LastRow(), letzteZeile);
    QCOMPARE(m_book->Hf1Grid()->Cells(imBlatt, 1), "F" + QString::number(imBlatt));
    QCOMPARE(m_book->Hf1Grid()->Cells(imBlatt, letzteZeile), QString(QChar('a' + (imBlatt - 1) % 26)));
    if (meldung.isEmpty()) {
        QCOMPARE(skript.gesehen().size(), 0);
        return;
    }
    QCOMPARE(skript.gesehen().size(), 1);
    QVERIFY2(skript.letzterText().contains("ist größer als das Blatt (256 Spalten, 16384 Zeilen); "),
             qPrintable(skript.letzterText()));
    QVERIFY2(skript.letzterText().contains(meldung), qPrintable(skript.letzterText()));
    QCOMPARE(skript.letzterText().contains("Versuch hinter dem Dateiende zu lesen (Satz 16389 von 16390)"),
             abgeschnitten);
}

void tst_HF1Book_DBase::echteTabellenWieDbfread_data()
{
    QTest::addColumn<QString>("datei");
    const QDir referenz(fixtures + "/_reference/dbf");
    for (const QString &json : referenz.entryList({"*.json"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(json)) << json.chopped(5);
}

void tst_HF1Book_DBase::echteTabellenWieDbfread()
{
    if (!QDir(fixtures + "/dbf").exists())
        QSKIP("../shared/fixtures/dbf is not there: the real tables cannot be compared");
    QFETCH(QString, datei);
    QFile json(fixtures + "/_reference/dbf/" + datei + ".json");
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject ref = QJsonDocument::fromJson(json.readAll()).object();
    const bool cp850 = ref["encoding_used"].toString() == "cp850";
    // What the reference decoded, in the file's own bytes, then as the import converts them.
    auto erwarteterText = [&](const QString &text) {
        return AnsiZuText(OemZuAnsi(cp850 ? alsCp850(text) : TextZuAnsi(text)));
    };

    ModalSkript skript;
    m_book->ReadDbaseDatei(fixtures + "/dbf/" + datei);
    QCOMPARE(skript.gesehen().size(), 0);

    const QJsonArray felder = ref["fields"].toArray();
    const QJsonArray saetze = ref["records"].toArray();
    QCOMPARE(m_book->LastCol(), int(felder.size()));
    QCOMPARE(m_book->LastRow(), 1 + int(saetze.size())); // deleted records are skipped
    TE4StringGrid *g = m_book->Hf1Grid();
    for (int i = 0; i < felder.size(); ++i) {
        const QString name = felder[i][0].toString();
        const QString typ = felder[i][1].toString();
        QCOMPARE(g->Cells(i + 1, 1), name);
        // A name given twice: the reference's records hold only the last field's value.
        bool spaeterNochmal = false;
        for (int k = i + 1; k < felder.size(); ++k)
            spaeterNochmal = spaeterNochmal || felder[k][0].toString() == name;
        if (spaeterNochmal)
            continue;
        for (int r = 0; r < saetze.size(); ++r) {
            const QJsonValue wert = saetze[r].toObject()[name];
            const QString zelle = g->Cells(i + 1, r + 2);
            const QString wo = QString("%1, record %2, field %3: cell '%4'").arg(datei).arg(r + 1).arg(name, zelle);
            if (typ == "C") {
                QVERIFY2(zelle == erwarteterText(wert.toString()), qPrintable(wo));
            } else if (typ == "N") {
                QVERIFY2(zelle == FloatToStr(wert.isNull() ? 0.0 : wert.toDouble()), qPrintable(wo));
            } else if (typ == "F") {
                // Digits as a text cell, leading blanks kept.
                long double zahl = 0;
                QVERIFY2(zelle.isEmpty() == wert.isNull(), qPrintable(wo));
                if (!wert.isNull()) {
                    QVERIFY2(zelle.startsWith(' ') || zelle.size() == felder[i][2].toInt(), qPrintable(wo));
                    QVERIFY2(TryStrToFloat(DezimaltrennerLokal(zelle), zahl), qPrintable(wo));
                    QVERIFY2(qFuzzyCompare(double(zahl) + 1, wert.toDouble() + 1), qPrintable(wo));
                }
            } else if (typ == "D") {
                const QDate datum = QDate::fromString(wert.toString(), Qt::ISODate);
                QVERIFY2(zelle == (wert.isNull() ? QString() : datum.toString("dd.MM.yyyy")), qPrintable(wo));
            } else if (typ == "L") {
                QVERIFY2(zelle == (wert.toBool() ? "True" : "False"), qPrintable(wo));
            } else if (typ == "M") {
                // The block number in place of the memo text.
                bool zahl = false;
                zelle.trimmed().toInt(&zahl);
                QVERIFY2(zelle.trimmed().isEmpty() || zahl, qPrintable(wo));
            } else {
                QFAIL(qPrintable("no comparison for type " + typ));
            }
        }
    }
}

void tst_HF1Book_DBase::echteKaputteTabellen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("letzteZeile");
    QTest::addColumn<int>("letzteSpalte");

    // The header's record length is one byte short of its four 254-byte fields.
    QTest::newRow("stations_with_deleted.dbf")
        << "stations_with_deleted.dbf" << "Satzlänge im Tabellenkopf (1016 Byte) ist kürzer als die Felder eines Satzes (1017 Byte)"
        << 1 << 1;
    // Descriptors of 48 bytes read as 32: a field of length 0 turns up.
    QTest::newRow("test_delete.dbf") << "test_delete.dbf" << "hat die Länge 0" << 1 << 1;
    // Tables the reference reader cannot read, but this reader can.
    QTest::newRow("wrong-exented-character-field.dbf") << "wrong-exented-character-field.dbf" << QString() << 17 << 10;
    QTest::newRow("dbase_31.dbf") << "dbase_31.dbf" << QString() << 78 << 11;
}

void tst_HF1Book_DBase::echteKaputteTabellen()
{
    if (!QDir(fixtures + "/dbf").exists())
        QSKIP("../shared/fixtures/dbf is not there: the real tables cannot be read");
    QFETCH(QString, datei);
    QFETCH(QString, meldung);
    QFETCH(int, letzteZeile);
    QFETCH(int, letzteSpalte);

    ModalSkript skript;
    if (!meldung.isEmpty())
        skript.klicke("OK");
    m_book->ReadDbaseDatei(fixtures + "/dbf/" + datei);
    QCOMPARE(skript.gesehen().size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty())
        QVERIFY2(skript.letzterText().contains(meldung), qPrintable(skript.letzterText()));
    QCOMPARE(m_book->LastRow(), letzteZeile);
    QCOMPARE(m_book->LastCol(), letzteSpalte);
}

KRUMEX_TEST_MAIN(tst_HF1Book_DBase)
#include "tst_HF1Book_DBase.moc"
