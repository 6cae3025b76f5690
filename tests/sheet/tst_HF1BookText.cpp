/*
 * Tests the sheet's exchange with files and the clipboard: import and export chosen by extension
 * or dialog filter, refusals that keep the sheet and its proposed name, replace questions, and
 * export targets that are no regular file. It also covers notices about cells that do not fit or
 * characters that cannot be written, round trips, and paste. Most tests queue the answers to the
 * windows they expect in a ModalSkript, using the helpers below for file dialogs and the Access
 * export form. They start the action by a button or a method, then compare the windows seen, the
 * sheet and the file on disk. init gives each row a fresh, shown book, its own temporary folder
 * and an empty clipboard; cleanup checks that no busy cursor is left.
 */
#include "controls/StringEdit.h"
#include "platform/ADOConnection.h"
#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "sheet/ConvertToMDBUnit.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/AlsBenutzer.h"
#include "support/DBaseBauer.h"
#include "support/Dateien.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"
#include "tools/EigeneTools.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Answers a file dialog with a file name and, when given, a filter entry;
// `vorschlag` receives the name the dialog proposed.
ModalSkript::Schritt dateiWaehlen(const QString &pfad, const QString &filter = QString(),
                                  QString *vorschlag = nullptr, QStringList *filterListe = nullptr)
{
    // Everything is captured by copy, the two output pointers too, so the variables they point to
    // must still exist when the script runs this step.
    return [=](QDialog *fenster) {
        auto *dialog = qobject_cast<QFileDialog *>(fenster);
        if (dialog == nullptr) {
            // Any other window is rejected with a warning naming it, so a wrong order of windows
            // shows in the log and in the later checks.
            qWarning("not a file dialog: %s", qPrintable(fenster->objectName()));
            return int(QDialog::Rejected);
        }
        // Read before selectFile, this is the name the dialog was opened with; exportNachEndung
        // compares it with PfadUndName.
        if (vorschlag != nullptr)
            *vorschlag = dialog->selectedFiles().value(0);
        if (filterListe != nullptr)
            *filterListe = dialog->nameFilters();
        // An empty filter keeps the dialog's own. The filter matters for names without an
        // extension, as in the rows "ohne Endung".
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        dialog->selectFile(pfad);
        return int(QDialog::Accepted);
    };
}

// Answers a save dialog the way a person does: the name typed, then the
// dialog's own accept, which is where a file dialog asks about an existing
// file. Such a question of the dialog itself runs past the modal seam; it is
// closed with No and its text added to `vorbei`.
ModalSkript::Schritt dateiEintippen(const QString &pfad, const QString &filter, QStringList *vorbei)
{
    return [=](QDialog *fenster) {
        auto *dialog = qobject_cast<QFileDialog *>(fenster);
        if (dialog == nullptr) {
            qWarning("not a file dialog: %s", qPrintable(fenster->objectName()));
            return int(QDialog::Rejected);
        }
        dialog->selectNameFilter(filter);
        dialog->selectFile(pfad);
        // Polls every 20 ms while accept() runs. A question the file dialog asks by itself runs
        // its own event loop, and within that loop only this timer still acts for the test.
        QTimer wache;
        QObject::connect(&wache, &QTimer::timeout, [vorbei] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *vorbei << box->text();
                box->reject();
            }
        });
        wache.start(20);
        // accept() is virtual, so calling it through QDialog still reaches the file dialog's
        // override, which checks the typed name before closing.
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own, protected there
        // A dialog that is still visible did not take the name, for example after a No to its own
        // question, and counts as rejected. The timer stops when it goes out of scope on return.
        return dialog->isVisible() ? int(QDialog::Rejected) : dialog->result();
    };
}

QByteArray inhalt(const QString &pfad)
{
    QFile datei(pfad);
    // A missing or unreadable file gives the marker text, which differs from every expected
    // content, the empty one included.
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

void anlegen(const QString &pfad, const QByteArray &bytes)
{
    QFile datei(pfad);
    // A failed QVERIFY returns only from this helper; the calling test goes on, already marked as
    // failed.
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(bytes);
}

// Sets the table name in the Access export's dialog and exports the sheet.
ModalSkript::Schritt tabelleExportieren(const QString &tabelle)
{
    return [tabelle](QDialog *fenster) {
        auto *dialog = qobject_cast<TConvertMDBForm *>(fenster);
        // Any other window is cancelled, so no export runs and the list of windows shows the
        // mistake.
        if (dialog == nullptr)
            return int(mrCancel);
        dialog->StringEditTabellenName->setText(tabelle);
        // The export runs inside this click. Afterwards the form is closed with mrCancel, so the
        // step's result is the same whether or not data were written.
        Modal::klicke(dialog, "Daten exportieren");
        return int(mrCancel);
    };
}

// The sheet as a writer of that format puts it into a file of its own.
QByteArray exportBytes(THF1Book &book, const QString &endung)
{
    // A separate folder, removed on return, so the reference export leaves nothing in the test's
    // own folder and the folder snapshots stay comparable.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("referenz." + endung);
    if (endung == "csv")
        book.WriteCSVDatei(pfad);
    else if (endung == "txt")
        book.WriteTXTDatei(pfad);
    else
        book.WriteExcelDatei(pfad);
    return DateiInhalt(pfad);
}

} // namespace

class tst_HF1BookText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importNachEndung_data();
    void importNachEndung();
    void abgelehnteDateiLaesstVorschlag_data();
    void abgelehnteDateiLaesstVorschlag();
    void importFragtUndAbbruch_data();
    void importFragtUndAbbruch();
    void exportNachEndung_data();
    void exportNachEndung();
    void exportAbbruch();
    void exportUeberVorhandeneDatei_data();
    void exportUeberVorhandeneDatei();
    void exportZiele_data();
    void exportZiele();
    void dateiLesenSetztKopfUndFuss();
    void leererName();
    void dateiFehltEndetImFehlerfenster_data();
    void dateiFehltEndetImFehlerfenster();
    void zuVieleZellenHinweis();
    void utf16Hinweis();
    void fragezeichenHinweis();
    void txtTrennerHinweis();
    void rundreiseUeberDatei_data();
    void rundreiseUeberDatei();
    void exportSuchtBereichNeu();
    void einfuegen_data();
    void einfuegen();
    void einfuegenOhneText();
    void einfuegenZuBreit();
    void knoepfe();

private:
    QToolButton *knopf(const QString &name) const { return m_book->findChild<QToolButton *>(name); }

    std::unique_ptr<THF1Book> m_book;
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void tst_HF1BookText::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    m_book = std::make_unique<THF1Book>();
    m_book->resize(700, 300);
    m_book->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_book.get()));
    // An empty clipboard to start with; einfuegenOhneText depends on there being no text.
    QGuiApplication::clipboard()->clear();
}

void tst_HF1BookText::cleanup()
{
    // The book goes before the folder that holds its files.
    m_book.reset();
    m_ordner.reset();
    DruckEinstellungenZuruecksetzen();
    // No action may leave the busy cursor set, whatever its outcome.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_HF1BookText::importNachEndung_data()
{
    QTest::addColumn<QString>("datei");   // file on disk
    QTest::addColumn<QString>("gewaehlt"); // name chosen in the dialog
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("bytes");
    // zelle11 is the expected cell (1, 1), left empty when a hinweis is expected. pfadUndName is
    // what PfadUndName must end as: the file name without extension, or "vorher" when nothing was
    // read.
    QTest::addColumn<QString>("zelle11");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("pfadUndName");

    const QString csvFilter = "CSV-Dateien (*.CSV)";
    const QString txtFilter = "Textdateien (*.TXT)";
    QTest::newRow("csv") << "a.csv" << "a.csv" << csvFilter << QByteArray("x;y") << "x" << "" << "a";
    // An extension in the name wins over the selected filter. The .TXT file is split at tabs only,
    // so "x;y" stays one cell.
    QTest::newRow("TXT in Großbuchstaben") << "b.TXT" << "b.TXT" << csvFilter << QByteArray("x;y\tz") << "x;y" << ""
                                           << "b";
    // A name without an extension takes one from the chosen filter, in upper case: here c.TXT.
    QTest::newRow("ohne Endung, Filter Text") << "c.TXT" << "c" << txtFilter << QByteArray("t\tu") << "t" << "" << "c";
    QTest::newRow("ohne Endung, Filter CSV") << "c.CSV" << "c" << csvFilter << QByteArray("s;u") << "s" << "" << "c";
    const QByteArray dbf = dbaseTabelle({{"FELD", 'C', 4}}, {{{"wert"}}});
    // A dBASE table brings its field names as row 1, so cell (1, 1) is FELD.
    QTest::newRow("dbf") << "e.dbf" << "e.dbf" << csvFilter << dbf << "FELD" << "" << "e";
    QTest::newRow("ohne Endung, Filter dBase") << "f.DBF" << "f" << "dBase-Tabellen (*.DBF)" << dbf << "FELD" << ""
                                               << "f";
    // The notice quotes "abc", three characters of "abcd", and both the sheet and PfadUndName stay
    // as set before.
    QTest::newRow("unbekannte Endung") << "d.abcd"
                                       << "d.abcd" << csvFilter << QByteArray("x") << ""
                                       << QString::fromUtf8("unzulässiger Dateityp : abc") << "vorher";
}

void tst_HF1BookText::importNachEndung()
{
    QFETCH(QString, datei);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, filter);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, zelle11);
    QFETCH(QString, hinweis);
    QFETCH(QString, pfadUndName);
    anlegen(m_ordner->filePath(datei), bytes);
    m_book->SetCells(3, 3, "alt");
    // Preset so that the check afterwards shows whether the import replaced it. On success it
    // becomes the path without extension, for example "a" for a.csv.
    m_book->PfadUndName = m_ordner->filePath("vorher");
    QStringList filterListe;
    ModalSkript skript;
    skript.dann(dateiWaehlen(m_ordner->filePath(gewaehlt), filter, nullptr, &filterListe));
    // Only a row with a notice expects the OK step.
    if (!hinweis.isEmpty())
        skript.klicke("OK");
    m_book->ImportierenOhneFrage();
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.offen(), 0);
    // The open dialog offers its filters in this order; the save dialog uses another order,
    // checked in exportNachEndung.
    QCOMPARE(filterListe, QStringList({"CSV-Dateien (*.CSV)", "dBase-Tabellen (*.DBF)", "Textdateien (*.TXT)",
                                       "MS-Access-Datenbanken (*.MDB *.ACCDB)", "Exceldateien (*.XLS)"}));
    QCOMPARE(skript.gesehen().first().objectName, QString("OpenDialog"));
    QCOMPARE(m_book->PfadUndName, m_ordner->filePath(pfadUndName));
    if (hinweis.isEmpty()) {
        QCOMPARE(m_book->Cells(1, 1), zelle11);
        // An empty (3, 3) shows the old sheet was cleared before the file was read.
        QCOMPARE(m_book->Cells(3, 3), QString());
    } else {
        QCOMPARE(skript.letzterText(), hinweis);
        QCOMPARE(m_book->Cells(3, 3), QString("alt")); // nothing was read
    }
}

void tst_HF1BookText::abgelehnteDateiLaesstVorschlag_data()
{
    // Files each import refuses, with a notice or an error, keeping the sheet.
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QByteArray>("bytes");
    // The same bytes stand under every extension below, so each reader has to refuse them by their
    // content.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000") +
                           QByteArray(200, '\0');
    QTest::newRow("picture named .csv") << "Luftbild.csv" << png;
    QTest::newRow("picture named .txt") << "Luftbild.txt" << png;
    // The length 8 is given because the bytes contain zeros.
    QTest::newRow("UTF-16 text") << "Luftbild.txt"
                                 << QByteArray("\xff\xfe"
                                               "1\0;\0"
                                               "2\0",
                                               8);
    QTest::newRow("picture named .xls") << "Luftbild.xls" << png;
    QTest::newRow("picture named .dbf") << "Luftbild.dbf" << png;
    QTest::newRow("picture named .mdb") << "Luftbild.mdb" << png;
    QTest::newRow("empty .mdb") << "Luftbild.mdb" << QByteArray();
}

void tst_HF1BookText::abgelehnteDateiLaesstVorschlag()
{
    // "Speichern" goes on proposing the file the sheet came from, not the
    // refused one.
    QFETCH(QString, datei);
    QFETCH(QByteArray, bytes);
    anlegen(m_ordner->filePath(datei), bytes);
    m_book->SetCells(3, 3, "alt");
    const QString vorher = m_ordner->filePath("Feldblock");
    m_book->PfadUndName = vorher;
    {
        ModalSkript skript;
        // The OK step covers a notice. When a Fehler is thrown instead, no notice opens and that
        // step stays unused, which is why offen() is not checked here.
        skript.dann(dateiWaehlen(m_ordner->filePath(datei))).klicke("OK");
        QString fehler;
        try {
            m_book->ImportierenOhneFrage();
        } catch (const Fehler &f) {
            fehler = f.text();
        }
        QCOMPARE(skript.unerwartet(), 0);
        // Either two windows (the file dialog and a notice) or a caught error must show the
        // refusal.
        QVERIFY2(skript.gesehen().size() == 2 || !fehler.isEmpty(), "neither a notice nor an error");
        QCOMPARE(m_book->Cells(3, 3), QString("alt"));
    }
    // The refused file must not have taken the place of the name the sheet came from.
    QCOMPARE(m_book->PfadUndName, vorher);
    QString vorschlag;
    ModalSkript skript;
    // This step only records the proposed name and rejects the dialog, so nothing is written.
    skript.dann([&vorschlag](QDialog *fenster) {
        if (auto *dialog = qobject_cast<QFileDialog *>(fenster))
            vorschlag = dialog->selectedFiles().value(0);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(knopf("SpeedButtonSpeichern"), Qt::LeftButton);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(vorschlag, vorher);
}

void tst_HF1BookText::importFragtUndAbbruch_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Nein") << false;
    QTest::newRow("Ja, dann Abbrechen") << true;
}

void tst_HF1BookText::importFragtUndAbbruch()
{
    QFETCH(bool, ja);
    m_book->SetCells(2, 2, "bleibt");
    ModalSkript skript;
    // "&Nein" ends at the question; "&Ja" leads to the file dialog, which is rejected.
    skript.klicke(ja ? "&Ja" : "&Nein");
    if (ja)
        skript.antworte(QDialog::Rejected);
    QTest::mouseClick(knopf("SpeedButtonOeffnen"), Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.gesehen().size(), ja ? 2 : 1);
    QCOMPARE(skript.gesehen().first().text,
             QString::fromUtf8("Wirklich das aktuelle Blatt verwerfen und durch einzulesende Daten ersetzen?"));
    QCOMPARE(m_book->Cells(2, 2), QString("bleibt"));
    // init never sets PfadUndName, so it must still be empty after either way out.
    QCOMPARE(m_book->PfadUndName, QString());
}

void tst_HF1BookText::exportNachEndung_data()
{
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("datei"); // file expected on disk, empty: none
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hinweis");

    // CSV puts the cell x;y in quotes because ";" separates its fields; the text format separates
    // with a tab and needs no quotes.
    QTest::newRow("csv") << "a.csv" << "CSV-Dateien (*.CSV)" << "a.csv" << QByteArray("1;\"x;y\"\r\n") << "";
    QTest::newRow("ohne Endung, Filter Text") << "b" << "Textdateien (*.TXT)" << "b.TXT" << QByteArray("1\tx;y\r\n")
                                              << "";
    QTest::newRow("ohne Endung, Filter CSV") << "b" << "CSV-Dateien (*.CSV)" << "b.CSV" << QByteArray("1;\"x;y\"\r\n")
                                             << "";
    // There is no dBASE writer. The notice names the extension and no file is made.
    QTest::newRow("dbf wird nicht geschrieben") << "c.dbf" << "CSV-Dateien (*.CSV)" << "" << QByteArray() << "dbf";
    // For c.text the notice shows "tex", three characters of the extension.
    QTest::newRow("unbekannt") << "c.text" << "CSV-Dateien (*.CSV)" << "" << QByteArray() << "tex";
}

void tst_HF1BookText::exportNachEndung()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, filter);
    QFETCH(QString, datei);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hinweis);
    // Cell (2, 1) holds the CSV separator, so each row also tests quoting.
    m_book->SetCells(1, 1, "1");
    m_book->SetCells(2, 1, "x;y");
    m_book->PfadUndName = m_ordner->filePath("vorschlag");
    QString vorschlag;
    QStringList filterListe;
    ModalSkript skript;
    skript.dann(dateiWaehlen(m_ordner->filePath(gewaehlt), filter, &vorschlag, &filterListe));
    if (!hinweis.isEmpty())
        skript.klicke("OK");
    QTest::mouseClick(knopf("SpeedButtonSpeichern"), Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.gesehen().first().objectName, QString("SaveDialog"));
    // The save dialog opens on the sheet's PfadUndName.
    QCOMPARE(vorschlag, m_ordner->filePath("vorschlag"));
    // Unlike the open dialog, save offers no dBase filter and only .MDB for Access.
    QCOMPARE(filterListe, QStringList({"Exceldateien (*.XLS)", "Textdateien (*.TXT)", "CSV-Dateien (*.CSV)",
                                       "MS-Access-Datenbanken (*.MDB)"}));
    if (hinweis.isEmpty()) {
        QCOMPARE(inhalt(m_ordner->filePath(datei)), bytes);
    } else {
        QCOMPARE(skript.letzterText(), QString::fromUtf8("unzulässiger Dateityp : ") + hinweis);
        // A refused type writes nothing into the folder.
        QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files), QStringList());
    }
}

void tst_HF1BookText::exportAbbruch()
{
    m_book->SetCells(1, 1, "1");
    ModalSkript skript;
    // The file dialog is rejected, so Exportieren ends after one window and writes nothing.
    skript.antworte(QDialog::Rejected);
    m_book->Exportieren();
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files), QStringList());
}

void tst_HF1BookText::exportUeberVorhandeneDatei_data()
{
    // The name typed and its filter, the file already there, the answer to
    // the question (empty: none is expected), and the file's bytes afterwards.
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("vorhanden");
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<QByteArray>("danach");

    QTest::newRow("csv, yes") << "a.csv" << "CSV-Dateien (*.CSV)" << "a.csv" << "&Ja" << QByteArray("1;2\r\n");
    QTest::newRow("csv, no") << "a.csv" << "CSV-Dateien (*.CSV)" << "a.csv" << "&Nein" << QByteArray("alt");
    QTest::newRow("extension from the filter")
        << "b" << "Textdateien (*.TXT)" << "b.TXT" << "&Ja" << QByteArray("1\t2\r\n");
    // The typed .xls wins over the CSV filter; after No the file keeps "alt".
    QTest::newRow("xls, no") << "c.xls" << "CSV-Dateien (*.CSV)" << "c.xls" << "&Nein" << QByteArray("alt");
    // The Access export adds a table to the database and keeps the others:
    // no question, its own window opens (and is closed here unused).
    QTest::newRow("mdb") << "d.mdb" << "MS-Access-Datenbanken (*.MDB)" << "d.mdb" << "" << QByteArray();
}

void tst_HF1BookText::exportUeberVorhandeneDatei()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, filter);
    QFETCH(QString, vorhanden);
    QFETCH(QString, antwort);
    QFETCH(QByteArray, danach);
    const QString pfad = m_ordner->filePath(vorhanden);
    if (vorhanden.endsWith(".mdb"))
        AccessDatenbankAnlegen(pfad);
    else
        anlegen(pfad, "alt");
    // Kept to compare against in the rows that expect no change, the Access row included.
    const QByteArray vorher = inhalt(pfad);
    m_book->SetCells(1, 1, "1");
    m_book->SetCells(2, 1, "2");

    QStringList vorbei;
    ModalSkript skript;
    skript.dann(dateiEintippen(m_ordner->filePath(gewaehlt), filter, &vorbei));
    QStringList erwartet{"SaveDialog"};
    if (antwort.isEmpty()) {
        // The Access form is closed unused, so the database stays as it was made.
        skript.antworte(mrCancel);
        erwartet << "ConvertMDBForm";
    } else {
        skript.klicke(antwort);
        erwartet << "MessageBox";
        // No: the dialog again, cancelled here.
        if (antwort == "&Nein") {
            skript.antworte(QDialog::Rejected);
            erwartet << "SaveDialog";
        }
    }
    m_book->Exportieren();
    // Every question must come through a window the script sees. A box caught by dateiEintippen's
    // timer means the file dialog asked on its own.
    QVERIFY2(vorbei.isEmpty(), qPrintable("asked past the modal seam: " + vorbei.join(" | ")));
    QCOMPARE(skript.unerwartet(), 0);
    QStringList gesehen;
    for (const ModalSkript::Fenster &f : skript.gesehen())
        gesehen << f.objectName;
    QCOMPARE(gesehen, erwartet);
    if (!antwort.isEmpty())
        QCOMPARE(skript.gesehen().at(1).text, pfad + " existiert bereits.\nSoll sie ersetzt werden?");
    // An empty danach means the file must be exactly as it was before.
    QCOMPARE(inhalt(pfad), danach.isEmpty() ? vorher : danach);
}

void tst_HF1BookText::exportZiele_data()
{
    QTest::addColumn<QString>("endung");
    QTest::addColumn<QString>("ziel");
    // Four formats times nine targets give 36 rows.
    for (const char *endung : {"csv", "txt", "xls", "mdb"}) {
        for (const char *ziel : {"folder", "fifo", "device", "socket", "circle of one", "circle of two",
                                 "dangling link", "existing file", "write-protected file"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(endung, ziel)))
                << QString(endung) << QString(ziel);
    }
}

void tst_HF1BookText::exportZiele()
{
    // What stands under the name chosen in "Speichern": whatever is no
    // regular file, or one that may not be written, is refused with the
    // shared reason before anything is asked, and stays as it was. A link to a missing file creates that
    // file; an existing file is replaced after the question, or gets its
    // new table without one (Access).
    QFETCH(QString, endung);
    QFETCH(QString, ziel);
    const bool access = endung == "mdb";
    const QString ordner = m_ordner->path();
    const QString pfad = m_ordner->filePath("blatt." + endung);
    const QByteArray lokal = QFile::encodeName(pfad);
    // %1 takes the kind of object found under the name.
    const QString keineDatei =
        "Der Name bezeichnet keine reguläre Datei, sondern %1; nur reguläre Dateien werden ersetzt.";
    const QString kreis = "Die Verknüpfungen verweisen im Kreis.";
    QString grund;       // why the name is refused; empty: it is written
    QString echt = pfad; // the file written

    int leser = -1;
    // The pipe's read end is closed on every exit, including early returns from QVERIFY or QSKIP.
    const auto leserZu = qScopeGuard([&leser] {
        if (leser >= 0)
            ::close(leser);
    });
    if (ziel == "folder") {
        QVERIFY(QDir(ordner).mkdir(pfad));
        grund = keineDatei.arg("einen Ordner");
    } else if (ziel == "fifo") {
        QVERIFY(::mkfifo(lokal.constData(), 0644) == 0);
        // A reader waits: opening the pipe for writing by mistake would not
        // hang the test, and what was written shows below.
        QVERIFY((leser = ::open(lokal.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0);
        grund = keineDatei.arg("eine benannte Pipe (FIFO)");
    } else if (ziel == "device") {
        grund = keineDatei.arg("ein Gerät");
        // A node of /dev/null's own in the test's folder, never /dev/null
        // itself; where no node can be made (not root), a link to it.
        if (::geteuid() != 0 || ::mknod(lokal.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QVERIFY(Verknuepfen("/dev/null", pfad));
            // With a link, the refusal also names the link's target.
            grund += " Die Verknüpfung verweist auf \"/dev/null\".";
        }
    } else if (ziel == "socket") {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        // The address is zero-filled, so a path shorter than sun_path keeps a terminating zero.
        QVERIFY(size_t(lokal.size()) < sizeof(adresse.sun_path));
        std::copy(lokal.begin(), lokal.end(), adresse.sun_path);
        const int steckdose = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(steckdose >= 0);
        // Binding creates the socket file under the name; closing the socket leaves that file in
        // place.
        const bool gebunden = ::bind(steckdose, reinterpret_cast<sockaddr *>(&adresse), sizeof(adresse)) == 0;
        ::close(steckdose);
        QVERIFY(gebunden);
        grund = keineDatei.arg("einen Socket");
    } else if (ziel == "circle of one") {
        // A relative link named blatt that points at itself.
        QVERIFY(Verknuepfen("blatt." + endung, pfad));
        grund = kreis;
    } else if (ziel == "circle of two") {
        // blatt points to zweites, and zweites points back to blatt.
        QVERIFY(Verknuepfen("zweites." + endung, pfad));
        QVERIFY(Verknuepfen("blatt." + endung, m_ordner->filePath("zweites." + endung)));
        grund = kreis;
    } else if (ziel == "dangling link") {
        QVERIFY(QDir(ordner).mkdir("daten"));
        // The target's folder exists but the file does not, so the export must create the file
        // through the link.
        QVERIFY(Verknuepfen("daten/echt." + endung, pfad));
        echt = m_ordner->filePath("daten/echt." + endung);
    } else if (access) {
        AccessDatenbankAnlegen(pfad);
    } else {
        anlegen(pfad, "alt");
    }
    // Root writes anyway: this export runs as an ordinary user who owns the
    // folder and the file but has taken the file's write permission away.
    const bool geschuetzt = ziel == "write-protected file";
    if (geschuetzt) {
        // The grund declared in this if is a separate variable; the outer one is set just below.
        if (const QString grund = AlsBenutzer::uebergeben(ordner); !grund.isEmpty())
            QSKIP(qPrintable(grund));
        // The owner loses write permission on the file, while the folder stays writable.
        QVERIFY(QFile::setPermissions(pfad, QFile::ReadOwner));
        grund = "Es fehlt die Berechtigung dazu.";
    }
    // Two views of the folder before the export: vorher is compared after a refusal, namen after a
    // write.
    const QStringList vorher = OrdnerBestand(ordner);
    const QStringList namen = OrdnerInhalt(ordner);
    m_book->SetCells(1, 1, "Wert");
    m_book->SetCells(1, 2, "7");
    // The reference bytes for the same two cells come from calling the writer directly. Access has
    // none and is checked by its tables instead.
    const QByteArray erwartet = access ? QByteArray() : exportBytes(*m_book, endung);

    // Every window in the order it opened: message boxes by their text, others by their name.
    QStringList fenster{"SaveDialog"};
    ModalSkript skript;
    skript.dann(dateiWaehlen(pfad));
    // A refusal comes before any question, so only the error box follows the file dialog.
    if (!grund.isEmpty()) {
        skript.klicke("OK");
        fenster << QString("Die Datei \"%1\" kann nicht angelegt werden. %2").arg(pfad, grund);
    } else if (access) {
        // Through a dangling link the database does not exist yet, so the program first asks to
        // create it.
        if (ziel == "dangling link") {
            skript.klicke("&Ja");
            fenster << "Datenbank " + pfad + " existiert noch nicht, erstellen?";
        }
        // The form exports a table named Neu, and the message after the transfer is answered with
        // OK.
        skript.dann(tabelleExportieren("Neu")).klicke("OK");
        fenster << "ConvertMDBForm"
                << "Daten übertragen";
    } else if (ziel == "existing file") {
        // Only an existing regular file gets the replace question; a dangling link in the text
        // formats gets none.
        skript.klicke("&Ja");
        fenster << pfad + " existiert bereits.\nSoll sie ersetzt werden?";
    }
    {
        std::optional<AlsBenutzer> benutzer;
        // The AlsBenutzer object lives only for this block, around the click.
        if (geschuetzt && !benutzer.emplace().bereit())
            QSKIP(qPrintable(benutzer->grund()));
        QTest::mouseClick(knopf("SpeedButtonSpeichern"), Qt::LeftButton);
    }

    QCOMPARE(skript.unerwartet(), 0);
    QStringList gesehen;
    for (const ModalSkript::Fenster &f : skript.gesehen())
        gesehen << (f.objectName == "MessageBox" ? f.text : f.objectName);
    QCOMPARE(gesehen, fenster);
    if (!grund.isEmpty()) {
        // The error box carries the program's title.
        QCOMPARE(skript.gesehen().last().titel, ProgrammTitel());
        QCOMPARE(OrdnerBestand(ordner), vorher);
        if (leser >= 0) {
            char byte = 0;
            // A read of 0 from the non-blocking end shows that no byte reached the pipe and that
            // no writer holds it open.
            QCOMPARE(::read(leser, &byte, 1), ssize_t(0)); // no writer ever opened the pipe
        }
        return;
    }
    if (ziel == "dangling link")
        QCOMPARE(QFileInfo(pfad).symLinkTarget(), echt);
    if (access) {
        TADOConnection verbindung;
        verbindung.setConnectionString(AccessVerbindung(echt));
        verbindung.Open();
        // The new database holds only the table the form exported.
        QCOMPARE(verbindung.TabellenNamen(), QStringList{"Neu"});
    } else {
        QCOMPARE(DateiInhalt(echt), erwartet);
    }
    // Nothing else beside the file: no hidden new file, no journal.
    QCOMPARE(OrdnerInhalt(ordner), namen);
    if (echt != pfad)
        QCOMPARE(OrdnerInhalt(QFileInfo(echt).path()), QStringList{QFileInfo(echt).fileName()});
}

void tst_HF1BookText::dateiLesenSetztKopfUndFuss()
{
    const QString pfad = m_ordner->filePath("k.csv");
    anlegen(pfad, "a;b\r\n;;Langer Text hier\r\n");
    m_book->setGenauigkeit(4);
    // The blanks around the name are trimmed, so the header is the bare path.
    m_book->ReadCSVDatei("  " + pfad + " ");
    QCOMPARE(m_book->PrintHeader(), pfad);
    QCOMPARE(m_book->PrintFooter(), QString("&D : &T Seiten &P von &N "));
    // Three columns come from the second line's ";;" before its text, and there are two rows.
    QCOMPARE(m_book->LastCol(), 3);
    QCOMPARE(m_book->LastRow(), 2);
    QVERIFY(m_book->Hf1Grid()->ColWidths(3) > 34); // sized from its content
    // After reading, the cursor is at (1, 1); the cell editor shows that cell but stays disabled.
    QCOMPARE(m_book->Col(), 1);
    QCOMPARE(m_book->Row(), 1);
    auto *zellText = m_book->findChild<TStringEdit *>("EditZellText");
    QCOMPARE(zellText->text(), QString("a"));
    QVERIFY(!zellText->isEnabled());
    QVERIFY(m_book->ProgressBar->isHidden());
}

void tst_HF1BookText::leererName()
{
    m_book->SetCells(1, 1, "x");
    // A name made only of blanks writes nothing.
    m_book->WriteCSVDatei("   ");
    QCOMPARE(QDir(m_ordner->path()).entryList(QDir::Files), QStringList());
    // No file is named, none is read: the sheet stays.
    m_book->ReadTXTDatei("  ");
    QCOMPARE(m_book->Cells(1, 1), QString("x"));
}

void tst_HF1BookText::dateiFehltEndetImFehlerfenster_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("csv") << "fehlt.csv";
    QTest::newRow("txt") << "fehlt.txt";
}

void tst_HF1BookText::dateiFehltEndetImFehlerfenster()
{
    // A file that cannot be opened reaches the application's error box, with
    // the cursor and the progress bar restored and the sheet as it was.
    QFETCH(QString, name);
    const QString pfad = m_ordner->filePath(name);
    m_book->SetCells(1, 1, "weg");
    ModalSkript skript;
    // Three windows open: the discard question, the file dialog with the missing file, and the
    // error box, whose text must contain the path.
    skript.klicke("&Ja").dann(dateiWaehlen(pfad)).klicke("OK");
    QTest::mouseClick(knopf("SpeedButtonOeffnen"), Qt::LeftButton);
    QCOMPARE(skript.unerwartet(), 0);
    QCOMPARE(skript.gesehen().size(), 3);
    QCOMPARE(skript.gesehen().last().titel, ProgrammTitel());
    QVERIFY2(skript.letzterText().contains(pfad), qPrintable(skript.letzterText()));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(m_book->ProgressBar->isHidden());
    QCOMPARE(m_book->Cells(1, 1), QString("weg"));
}

void tst_HF1BookText::zuVieleZellenHinweis()
{
    QByteArray zeile;
    // 260 numbers, each followed by a tab. The notice counts 260 columns, so the final tab does
    // not open a column 261.
    for (int c = 1; c <= 260; ++c)
        zeile += QByteArray::number(c) + "\t";
    const QString pfad = m_ordner->filePath("breit.txt");
    anlegen(pfad, zeile + "\r\nzweite\r\n");
    ModalSkript skript;
    skript.klicke("OK");
    m_book->ReadTXTDatei(pfad);
    // Row 1 loses columns 257 to 260, which is 4 cells; row 2 fits, so only those 4 are counted.
    QCOMPARE(skript.letzterText(),
             QString::fromUtf8("Die Datei reicht bis Spalte 260 und Zeile 2; das Blatt fasst 256 Spalten und 16384 "
                               "Zeilen. 4 Zellen außerhalb davon wurden nicht übernommen."));
    QCOMPARE(m_book->Cells(256, 1), QString("256"));
    QCOMPARE(m_book->LastCol(), 256);
    QCOMPARE(m_book->Cells(1, 2), QString("zweite"));
}

void tst_HF1BookText::utf16Hinweis()
{
    const QString pfad = m_ordner->filePath("u.csv");
    // UTF-16 is refused with a notice, and the sheet keeps "x".
    anlegen(pfad, QByteArray("\xff\xfe" "a\0;\0b\0", 8));
    m_book->SetCells(1, 1, "x");
    ModalSkript skript;
    skript.klicke("OK");
    m_book->ReadCSVDatei(pfad);
    QVERIFY2(skript.letzterText().contains("UTF-16"), qPrintable(skript.letzterText()));
    QCOMPARE(m_book->Cells(1, 1), QString("x"));
}

void tst_HF1BookText::fragezeichenHinweis()
{
    // Ł, ź and α have no byte in the Windows character set, while ó and ö do. The notice counts
    // cells, so Łódź counts once although two of its letters are replaced, and α makes the second.
    m_book->SetCells(1, 1, QString::fromUtf8("Łódź"));
    m_book->SetCells(2, 1, QString::fromUtf8("Köln"));
    m_book->SetCells(1, 2, QString::fromUtf8("α"));
    const QString pfad = m_ordner->filePath("f.csv");
    ModalSkript skript;
    skript.klicke("OK");
    m_book->WriteCSVDatei(pfad);
    QCOMPARE(skript.letzterText(), QString::fromUtf8("2 Zellen enthielten Zeichen, die der Windows-Zeichensatz nicht "
                                                     "kennt; sie wurden als '?' geschrieben."));
    // Each unknown character becomes one '?', and ó and ö one byte each. The empty cell (2, 2)
    // still gives its separator.
    QCOMPARE(inhalt(pfad), QByteArray("?\xf3" "d?;K\xf6ln\r\n?;\r\n"));
}

// A TAB, CR or LF inside a cell would make other cells and rows of the
// text file: written as blanks, counted in the same notice as the '?'.
void tst_HF1BookText::txtTrennerHinweis()
{
    m_book->SetCells(1, 1, "a\tb");
    m_book->SetCells(2, 1, "Zeile 1\r\nZeile 2");
    m_book->SetCells(1, 2, QString::fromUtf8("α"));
    const QString pfad = m_ordner->filePath("t.txt");
    ModalSkript skript;
    skript.klicke("OK");
    m_book->WriteTXTDatei(pfad);
    // Both kinds of notice come in one window.
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.letzterText(),
             QString::fromUtf8("1 Zelle enthielt Zeichen, die der Windows-Zeichensatz nicht kennt; sie wurden als '?' "
                               "geschrieben.\n\n2 Zellen enthielten Tabulatoren oder Zeilenumbrüche; sie wurden als "
                               "Leerzeichen geschrieben, damit die Spalten und Zeilen der Datei erhalten bleiben. "
                               "Eine CSV-Datei behält sie."));
    // The tab becomes one blank and CR LF two, so "Zeile 1" and "Zeile 2" end up two blanks apart.
    QCOMPARE(inhalt(pfad), QByteArray("a b\tZeile 1  Zeile 2\r\n?\t\r\n"));

    // The CSV file keeps them, in quotes, without a notice about them.
    m_book->SetCells(1, 2, "");
    ModalSkript csv;
    m_book->WriteCSVDatei(m_ordner->filePath("t.csv"));
    QCOMPARE(csv.gesehen().size(), 0);
    // Only the cell with CR LF is quoted; a tab is no CSV separator and stays as it is.
    QCOMPARE(inhalt(m_ordner->filePath("t.csv")), QByteArray("a\tb;\"Zeile 1\r\nZeile 2\"\r\n"));
}

void tst_HF1BookText::rundreiseUeberDatei_data()
{
    QTest::addColumn<bool>("csv");
    QTest::newRow("csv") << true;
    QTest::newRow("txt") << false;
}

void tst_HF1BookText::rundreiseUeberDatei()
{
    QFETCH(bool, csv);
    // The cells hold ß, a decimal comma, quotes, and gaps between them. LastCol 5 comes from (5,
    // 2) and LastRow 4 from (2, 4).
    const QList<QPair<QPoint, QString>> zellen = {
        {{1, 1}, QString::fromUtf8("Straße")}, {{3, 1}, "1,5"}, {{2, 4}, "x"}, {{5, 2}, "\"zitat\""}};
    for (const auto &[pos, text] : zellen)
        m_book->SetCells(pos.x(), pos.y(), text);
    const QString pfad = m_ordner->filePath(csv ? "r.csv" : "r.txt");
    csv ? m_book->WriteCSVDatei(pfad) : m_book->WriteTXTDatei(pfad);
    // The sheet is cleared first, so every expected cell must come from the file.
    m_book->ClearAll();
    csv ? m_book->ReadCSVDatei(pfad) : m_book->ReadTXTDatei(pfad);
    for (const auto &[pos, text] : zellen)
        QCOMPARE(m_book->Cells(pos.x(), pos.y()), text);
    QCOMPARE(m_book->LastCol(), 5);
    QCOMPARE(m_book->LastRow(), 4);
}

void tst_HF1BookText::exportSuchtBereichNeu()
{
    // Typing into (5, 5) and deleting it again leaves the used range at 5 by
    // 5: the clipboard copy covers it, a file export rescans first.
    m_book->SetCells(1, 1, "a");
    m_book->Hf1Grid()->SetEditText(5, 5, "x");
    m_book->Hf1Grid()->SetEditText(5, 5, "");
    QCOMPARE(m_book->LastCol(), 5);
    QTest::mouseClick(knopf("SpeedButtonKopieren"), Qt::LeftButton);
    // The copy covers the 5 by 5 range: row 1 is "a" and four tabs, then come four rows of four
    // tabs, each ending in CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\t\t\t\t\r\n") + QString("\t\t\t\t\r\n").repeated(4));
    const QString pfad = m_ordner->filePath("e.csv");
    m_book->WriteCSVDatei(pfad);
    // The export rescans and finds only (1, 1).
    QCOMPARE(inhalt(pfad), QByteArray("a\r\n"));
}

void tst_HF1BookText::einfuegen_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void tst_HF1BookText::einfuegen()
{
    QFETCH(bool, ja);
    m_book->SetCells(1, 1, "alt");
    m_book->PfadUndName = "/tmp/x";
    m_book->setPrintHeader("Kopf");
    // Three lines: "Käse", empty, "3"; then an empty line; then empty, "x". That gives LastCol 3
    // and LastRow 3.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Käse\t\t3\r\n\r\n\tx"));
    ModalSkript skript;
    skript.klicke(ja ? "&Ja" : "&Nein");
    QTest::mouseClick(knopf("SpeedButtonEinfuegen"), Qt::LeftButton);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.letzterText(),
             QString::fromUtf8("Wirklich das gesamte Blatt löschen und durch Daten aus der Zwischenablage ersetzen?"));
    // "&Nein" leaves the sheet untouched.
    if (!ja) {
        QCOMPARE(m_book->Cells(1, 1), QString("alt"));
        return;
    }
    QCOMPARE(m_book->Cells(1, 1), QString::fromUtf8("Käse"));
    QCOMPARE(m_book->Cells(3, 1), QString("3"));
    QCOMPARE(m_book->Cells(2, 3), QString("x"));
    QCOMPARE(m_book->LastCol(), 3);
    QCOMPARE(m_book->LastRow(), 3);
    // After pasting, PfadUndName, header and footer are all empty.
    QCOMPARE(m_book->PfadUndName, QString());
    QCOMPARE(m_book->PrintHeader(), QString());
    QCOMPARE(m_book->PrintFooter(), QString());
    QVERIFY(m_book->ProgressBar->isHidden());
}

void tst_HF1BookText::einfuegenOhneText()
{
    m_book->SetCells(1, 1, "alt");
    ModalSkript skript;
    // With an empty clipboard, not even the question is asked.
    m_book->ReadFromClipBoard();
    QCOMPARE(skript.gesehen().size(), 0);
    QCOMPARE(m_book->Cells(1, 1), QString("alt"));
}

void tst_HF1BookText::einfuegenZuBreit()
{
    // 300 fields: 1 to 256 are kept, and a notice says what was left out.
    QStringList felder;
    for (int c = 1; c <= 300; ++c)
        felder << QString::number(c);
    QGuiApplication::clipboard()->setText(felder.join('\t'));
    m_book->setNurAnzeige(true); // called from elsewhere, it still works
    ModalSkript skript;
    skript.klicke("&Ja").klicke("OK");
    m_book->ReadFromClipBoard();
    QCOMPARE(skript.unerwartet(), 0);
    // 300 - 256 = 44 fields are left out.
    QVERIFY2(skript.letzterText().contains("44 Zellen"), qPrintable(skript.letzterText()));
    QCOMPARE(m_book->Cells(256, 1), QString("256"));
    QCOMPARE(m_book->LastCol(), 256);
}

void tst_HF1BookText::knoepfe()
{
    // All four buttons are visible before display-only is set.
    for (const char *name : {"SpeedButtonOeffnen", "SpeedButtonSpeichern", "SpeedButtonKopieren", "SpeedButtonEinfuegen"})
        QVERIFY2(knopf(name)->isVisible(), name);
    // Display-only disables the two buttons that replace the sheet; saving and copying stay
    // available.
    m_book->setNurAnzeige(true);
    QVERIFY(!knopf("SpeedButtonOeffnen")->isEnabled());
    QVERIFY(!knopf("SpeedButtonEinfuegen")->isEnabled());
    QVERIFY(knopf("SpeedButtonSpeichern")->isEnabled());
    QVERIFY(knopf("SpeedButtonKopieren")->isEnabled());
}

KRUMEX_TEST_MAIN(tst_HF1BookText)
#include "tst_HF1BookText.moc"
