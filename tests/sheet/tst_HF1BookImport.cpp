/*
 * Drives the sheet's import from the "Öffnen" button the way a user does, and checks both
 * outcomes. Each data row makes one file of a given kind with anlegen. oeffnen then queues the
 * answers to the windows the import opens: the discard question, the file dialog, a database's
 * table chooser when a table is named, and the closing message. After that it clicks the button. A
 * refused file must leave every part of the sheet set in init unchanged. A file cut off later must
 * show what was read before the break, under the file's path as print header.
 */
#include "platform/Fehler.h"
#include "sheet/DruckenUnit.h"
#include "sheet/Excel4.h"
#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/Dateien.h"
#include "support/FifoWaechter.h"
#include "support/Fixtures.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <optional>

// Every import through the panel's "Öffnen" button, as the user starts it:
// a file refused at its start leaves the sheet as it was, with a message
// naming the file; a file that breaks off later keeps what was read, with
// its notice.
class tst_HF1BookImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void abgelehntLaesstBlatt_data();
    void abgelehntLaesstBlatt();
    void spaeterAbgebrochenBehaeltGelesenes_data();
    void spaeterAbgebrochenBehaeltGelesenes();

private:
    // Makes the file of a case; empty when the case cannot be made here
    // (the reason in m_grund).
    QString anlegen(const QString &name, const QString &art, const QByteArray &bytes);
    // Clicks "Öffnen", agrees, chooses the file, in a database the table
    // `tabelle` (none: no table chooser expected), and answers the message
    // with OK; gives that message.
    ModalSkript::Fenster oeffnen(const QString &pfad, const QString &tabelle);

    std::unique_ptr<THF1Book> m_book;
    std::unique_ptr<QTemporaryDir> m_ordner;
    std::unique_ptr<FifoWaechter> m_fifo;
    QString m_grund;
};

namespace {

// Builds an Excel 4 worksheet in memory whose cells are all in column 1, one text per listed row.
// The same bytes serve as a wrong-format file and, cut short, as a broken worksheet.
QByteArray excel4(const QList<std::pair<int, QString>> &zellen)
{
    QByteArray b;
    Excel4Schreiber schreiber(b);
    schreiber.Anfang();
    for (const auto &[zeile, text] : zellen)
        schreiber.Zelle(1, zeile, text.toStdString());
    schreiber.Ende(QString(), QString());
    return b;
}

// Text of more than one read block, with one zero byte near its end.
QByteArray spaeteNull()
{
    QByteArray b;
    // Each line is 18 bytes, so the loop stops at 58255 lines (1048590 bytes), the first size not
    // below 1 << 20. The zero then lands at offset 1048585, past the first megabyte of plain text.
    while (b.size() < (1 << 20))
        b += "Acker\t12,5\tWiese\r\n";
    b.insert(b.size() - 5, '\0');
    return b;
}

// Two dBASE fields: T, character, 5 wide, and N, numeric, 4 wide. With the deletion flag, a record
// is 1 + 5 + 4 = 10 bytes.
const QList<DBaseSpalte> Spalten = {{"T", 'C', 5}, {"N", 'N', 4}};

} // namespace

void tst_HF1BookImport::init()
{
    // A fresh folder and a fresh, shown book for every data row, so no file or sheet state carries
    // over from one row to the next.
    m_ordner = std::make_unique<QTemporaryDir>();
    m_book = std::make_unique<THF1Book>();
    m_book->resize(700, 300);
    m_book->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_book.get()));
    // The sheet the user agrees to replace.
    m_book->SetCells(1, 1, "alt");
    m_book->SetCells(3, 5, "12,5");
    m_book->setPrintHeader("Kopf");
    m_book->setPrintFooter("Fuß");
    // Column width, cursor column and cursor row get values a new sheet would not have, so the
    // checks after a refusal can tell that none of them was reset.
    m_book->Hf1Grid()->setColWidths(2, 123);
    m_book->setCol(4);
    m_book->setRow(6);
}

void tst_HF1BookImport::cleanup()
{
    // Torn down in this order: the FIFO watcher and the book go before the temporary folder
    // holding their files is removed.
    m_fifo.reset();
    m_book.reset();
    m_ordner.reset();
    DruckEinstellungenZuruecksetzen();
    // Every import path, refused or broken off, must have taken back any busy cursor it set.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QString tst_HF1BookImport::anlegen(const QString &name, const QString &art, const QByteArray &bytes)
{
    // Every case's file lives in the row's temporary folder. An empty return makes the test skip,
    // with m_grund when a branch gave one.
    const QString pfad = m_ordner->filePath(name);
    if (art == "Datei") {
        return DateiAnlegen(pfad, bytes) ? pfad : QString();
    } else if (art == "FIFO") {
        // Should the reader open it, it gets a CSV text and the sheet changes.
        m_fifo = std::make_unique<FifoWaechter>(pfad);
        // m_grund is set before the check, so it is already there when angelegt() reports failure
        // and the empty path leads to a skip.
        m_grund = "no FIFO can be made in the temporary folder";
        return m_fifo->angelegt() ? pfad : QString();
    } else if (art == "Ordner") {
        return QDir(m_ordner->path()).mkdir(name) ? pfad : QString();
    } else if (art == "Gerät") {
        // A symbolic link to /dev/null stands for a device, since creating a device node needs
        // privileges.
        return QFile::link("/dev/null", pfad) ? pfad : QString();
    } else if (art == "fehlt") {
        // Nothing is made: this is the path of a file that does not exist.
        return pfad;
    } else if (art == "SQLite") {
        AccessDatenbankAnlegen(pfad);
        return pfad;
    } else if (art == "Jet halb") {
        m_grund = "../shared/fixtures/access is missing: this case needs it (CI always has it)";
        const QByteArray jet = DateiInhalt(FixturesOrdner() + "/access/nwind.mdb");
        // This is DateiInhalt's marker for an unreadable file; without the fixture the case is
        // skipped with the reason above.
        if (jet == "<fehlt>")
            return QString();
        // 360 pages of 4 KB: the catalogue whole, the table "Umsätze" not.
        return DateiAnlegen(pfad, jet.left(360 * 4096)) ? pfad : QString();
    }
    // An unknown kind gives an empty path, and the row is skipped.
    return QString();
}

ModalSkript::Fenster tst_HF1BookImport::oeffnen(const QString &pfad, const QString &tabelle)
{
    ModalSkript skript;
    // "&Ja" agrees to replace the current sheet. The next step answers the file dialog with the
    // case's path; any other window in its place is rejected.
    skript.klicke("&Ja").dann([pfad](QDialog *fenster) {
        auto *dialog = qobject_cast<QFileDialog *>(fenster);
        if (dialog == nullptr)
            return int(QDialog::Rejected);
        dialog->selectFile(pfad);
        return int(QDialog::Accepted);
    });
    // Only database rows name a table. For the others no chooser is expected, and one that appears
    // would make the checks below fail.
    if (!tabelle.isEmpty())
        skript.dann([tabelle](QDialog *fenster) {
            auto *liste = fenster->findChild<QListWidget *>("TableBox");
            const QList<QListWidgetItem *> treffer =
                liste == nullptr ? QList<QListWidgetItem *>() : liste->findItems(tabelle, Qt::MatchExactly);
            if (treffer.isEmpty())
                return int(QDialog::Rejected);
            liste->setCurrentItem(treffer.first());
            return int(QDialog::Accepted);
        });
    // OK closes the final message, whose text the caller then checks.
    skript.klicke("OK");
    QTest::mouseClick(m_book->findChild<QToolButton *>("SpeedButtonOeffnen"), Qt::LeftButton);
    // QCOMPARE returns from the function it fails in, and this function returns a value. The
    // checks therefore run inside a lambda that returns void.
    [&] {
        QCOMPARE(skript.unerwartet(), 0);
        QCOMPARE(skript.offen(), 0);
    }();
    // QList::value gives a default Fenster for index -1 when nothing was seen, so a missing
    // message fails on its text instead of crashing.
    return skript.gesehen().value(skript.gesehen().size() - 1);
}

// Rows per file kind and extension: something that is no regular file, a file that is missing, or
// one whose bytes do not match its extension. meldung is a part of the expected message.
void tst_HF1BookImport::abgelehntLaesstBlatt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tabelle"); // chosen in the database's table chooser
    QTest::addColumn<QString>("meldung");

    const QString keineDatei = "ist keine Datei.";
    // FIFO rows for all five extensions: the refusal must come before any reader opens the pipe.
    for (const char *endung : {"csv", "txt", "xls", "dbf", "mdb"})
        QTest::addRow("FIFO .%s", endung)
            << QString("rohr.%1").arg(endung) << "FIFO" << QByteArray() << QString() << keineDatei;
    for (const char *endung : {"csv", "dbf", "accdb"})
        QTest::addRow("folder .%s", endung)
            << QString("ordner.%1").arg(endung) << "Ordner" << QByteArray() << QString() << keineDatei;
    for (const char *endung : {"txt", "xls", "mdb"})
        QTest::addRow("device .%s", endung)
            << QString("geraet.%1").arg(endung) << "Gerät" << QByteArray() << QString() << keineDatei;

    const QByteArray arbeitsblatt = excel4({{1, "Acker"}, {2, "Wiese"}});
    QTest::newRow("csv missing") << "fehlt.csv"
                                 << "fehlt" << QByteArray() << QString() << "kann nicht geöffnet werden";
    QTest::newRow("csv: Excel 4 worksheet renamed")
        << "blatt.csv"
        << "Datei" << arbeitsblatt << QString() << "ist keine Textdatei.";
    // The zero byte lies beyond the first megabyte, and the file must still be refused as not
    // text.
    QTest::newRow("txt: a zero byte after 1 MB of text")
        << "lang.txt"
        << "Datei" << spaeteNull() << QString() << "ist keine Textdatei.";
    // The length 8 is given explicitly because the bytes hold zeros that would end a C string
    // early.
    QTest::newRow("csv: UTF-16") << "u16.csv"
                                 << "Datei"
                                 << QByteArray("\xff\xfe"
                                               "a\0;\0b\0",
                                               8)
                                 << QString() << "UTF-16";

    QTest::newRow("xls: PNG picture") << "bild.xls"
                                      << "Datei" << PngBytes() << QString() << "ungültige Excelversion";
    QTest::newRow("xls: empty file") << "leer.xls"
                                     << "Datei" << QByteArray() << QString() << "ungültige Excelversion";
    // Six bytes end inside the worksheet's first record.
    QTest::newRow("xls: cut inside its start record")
        << "anfang.xls"
        << "Datei" << arbeitsblatt.left(6) << QString() << "mitten in einem Eintrag";

    QTest::newRow("dbf: SQLite database")
        << "db.dbf"
        << "SQLite" << QByteArray() << QString() << "ist keine dBASE-Tabelle.";
    QTest::newRow("dbf: Excel 4 worksheet")
        << "blatt.dbf"
        << "Datei" << arbeitsblatt << QString() << "ist keine dBASE-Tabelle.";
    // The header is 32 bytes, followed by 32-byte field descriptors that keep the length at offset
    // 16. This sets the first field, T, to length 0.
    QByteArray dbf = dbaseTabelle(Spalten, {{{"Acker", "1"}}});
    dbf[32 + 16] = 0;
    QTest::newRow("dbf: field of length 0") << "null.dbf"
                                            << "Datei" << dbf << QString() << "hat die Länge 0";

    QTest::newRow("mdb: PNG picture")
        << "bild.mdb"
        << "Datei" << PngBytes() << QString() << "ist keine Access- oder SQLite-Datenbank.";
    QTest::newRow("mdb: empty file") << "leer.mdb"
                                     << "Datei" << QByteArray() << QString() << "ist leer";
    QTest::newRow("mdb: database without tables")
        << "ohne.mdb"
        << "SQLite" << QByteArray() << QString() << "Keine Tabellen in Datenbank enthalten";
    // The Jet file, cut after 360 pages, keeps its table list, so "Umsätze" can be chosen, but
    // reading that table fails.
    QTest::newRow("mdb: cut Jet file, chosen table unreadable") << "halb.mdb"
                                                                << "Jet halb" << QByteArray() << "Umsätze"
                                                                << "Die Tabelle 'Umsätze' der Datei";
}

void tst_HF1BookImport::abgelehntLaesstBlatt()
{
    QFETCH(QString, name);
    QFETCH(QString, art);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tabelle);
    QFETCH(QString, meldung);
    // A row whose file cannot be made on this system is skipped, not failed.
    const QString pfad = anlegen(name, art, bytes);
    if (pfad.isEmpty())
        QSKIP(qPrintable(m_grund.isEmpty() ? "the file of this case cannot be made here" : m_grund));
    TE4StringGrid *grid = m_book->Hf1Grid();

    const ModalSkript::Fenster nachricht = oeffnen(pfad, tabelle);
    QVERIFY2(nachricht.text.contains(meldung), qPrintable(nachricht.text));
    // The message about a database without tables does not name the file, so only the other
    // messages must contain the path.
    if (!meldung.startsWith("Keine Tabellen"))
        QVERIFY2(nachricht.text.contains(pfad), qPrintable(nachricht.text));

    // The same grid object shows that the import did not build a new sheet before refusing.
    QCOMPARE(m_book->Hf1Grid(), grid); // the grid was not replaced
    QCOMPARE(m_book->Cells(1, 1), QString("alt"));
    QCOMPARE(m_book->Cells(3, 5), QString("12,5"));
    // 3 and 5 come from the cell set at (3, 5) in init; column 4 and row 6 come from setCol and
    // setRow there.
    QCOMPARE(m_book->LastCol(), 3);
    QCOMPARE(m_book->LastRow(), 5);
    QCOMPARE(m_book->PrintHeader(), QString("Kopf"));
    QCOMPARE(m_book->PrintFooter(), QString("Fuß"));
    QCOMPARE(m_book->Hf1Grid()->ColWidths(2), 123);
    QCOMPARE(m_book->Col(), 4);
    QCOMPARE(m_book->Row(), 6);
    // Only FIFO rows have a watcher, and cleanup resets it. It must not have been opened for
    // reading.
    if (m_fifo)
        QVERIFY2(!m_fifo->eingegriffen(), "the FIFO was opened for reading");
}

// Rows whose start is valid but whose data end in the middle of a record. spalte1 lists column 1
// from row 1 down.
void tst_HF1BookImport::spaeterAbgebrochenBehaeltGelesenes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("spalte1"); // column 1 from row 1 down
    QTest::addColumn<QString>("meldung");

    QByteArray xls = excel4({{1, "Acker"}, {2, "Wiese"}});
    // The last 4 bytes are the empty EOF record. Cutting 3 more shortens the second LABEL, so only
    // "Acker" is read and row 2 stays empty.
    xls.chop(4 + 3); // EOF and the end of the second LABEL
    QTest::newRow("xls cut inside a record")
        << "halb.xls" << xls << QStringList{"Acker", ""} << "der Rest der Datei fehlt";

    QByteArray dbf = dbaseTabelle(Spalten, {{{"Acker", "1"}}, {{"Wiese", "2"}}, {{"Feld", "3"}}});
    // One end byte and 6 of record 3's 10 bytes are removed. Column 1 then holds the field name T,
    // then Acker and Wiese, and row 4 stays empty, matching "2 Datensätze".
    dbf.chop(1 + 6); // record 3 cut
    QTest::newRow("dbf cut inside a record") << "halb.dbf" << dbf << QStringList{"T", "Acker", "Wiese", ""}
                                             << "Bis dahin eingelesen: 2 Datensätze.";
}

void tst_HF1BookImport::spaeterAbgebrochenBehaeltGelesenes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, spalte1);
    QFETCH(QString, meldung);
    const QString pfad = anlegen(name, "Datei", bytes);
    // These files are plain bytes in the temporary folder, so making them must not fail.
    QVERIFY(!pfad.isEmpty());

    const ModalSkript::Fenster nachricht = oeffnen(pfad, QString());
    QVERIFY2(nachricht.text.contains(meldung), qPrintable(nachricht.text));
    QVERIFY2(nachricht.text.contains(name), qPrintable(nachricht.text));
    for (int r = 0; r < spalte1.size(); ++r)
        QCOMPARE(m_book->Cells(1, r + 1), spalte1[r]);
    // An empty (3, 5) shows the old sheet was replaced even though reading broke off.
    QCOMPARE(m_book->Cells(3, 5), QString()); // the old sheet is gone
    // The broken-off read still sets the file's path as print header, as
    // dateiLesenSetztKopfUndFuss checks for a complete CSV read.
    QCOMPARE(m_book->PrintHeader(), pfad);
}

KRUMEX_TEST_MAIN(tst_HF1BookImport)
#include "tst_HF1BookImport.moc"
