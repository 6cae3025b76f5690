/*
 * Tests that LesedateiOeffnen sorts each kind of path (regular, empty, linked, missing, dangling
 * link, folder, device, FIFO, unreadable) into one Leseoeffnung result, and that the passed QFile
 * is left open only for Offen. Each case builds its path in a fresh temporary folder; the
 * permission case performs the open inside an AlsBenutzer scope and checks the reported errno
 * afterwards.
 */
#include "platform/Lesedatei.h"
#include "support/AlsBenutzer.h"
#include "support/Dateien.h"
#include "support/FifoWaechter.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

// Lets QFETCH carry the enum as a data column.
Q_DECLARE_METATYPE(Leseoeffnung)

class tst_Lesedatei : public QObject
{
    Q_OBJECT

private slots:
    void art_data();
    void art();
    void fifoWirdNichtGeoeffnet();
    void ohneLeserecht();
};

// Each row names a kind by a keyword that art() turns into a path; a keyword starting with '/' is
// used as the path itself.
void tst_Lesedatei::art_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<Leseoeffnung>("erwartet");

    QTest::newRow("regular file") << "datei" << Leseoeffnung::Offen;
    QTest::newRow("empty regular file") << "leer" << Leseoeffnung::Offen;
    QTest::newRow("link to a regular file") << "verweis" << Leseoeffnung::Offen;
    QTest::newRow("missing") << "fehlt" << Leseoeffnung::Fehlt;
    QTest::newRow("dangling link") << "toter Verweis" << Leseoeffnung::Fehlt;
    QTest::newRow("folder") << "ordner" << Leseoeffnung::KeineDatei;
    QTest::newRow("character device") << "/dev/null" << Leseoeffnung::KeineDatei;
    QTest::newRow("link to a device") << "geraeteverweis" << Leseoeffnung::KeineDatei;
}

void tst_Lesedatei::art()
{
    QFETCH(QString, art);
    QFETCH(Leseoeffnung, erwartet);
    QTemporaryDir ordner;
    // Nothing is created at "ziel" unless a branch makes it, so "fehlt" needs no setup.
    QString pfad = ordner.filePath("ziel");
    if (art == "datei" || art == "verweis") {
        QVERIFY(DateiAnlegen(ordner.filePath("ziel.txt"), "Inhalt"));
        pfad = ordner.filePath("ziel.txt");
        // The link is made after the real file, so the path finally names the link, which must
        // still open to the same content.
        if (art == "verweis") {
            QVERIFY(QFile::link(pfad, ordner.filePath("verweis.txt")));
            pfad = ordner.filePath("verweis.txt");
        }
    } else if (art == "leer") {
        QVERIFY(DateiAnlegen(pfad, QByteArray()));
    } else if (art == "toter Verweis") {
        QVERIFY(QFile::link(ordner.filePath("nirgends"), pfad));
    } else if (art == "ordner") {
        QVERIFY(QDir(ordner.path()).mkdir("ziel"));
    } else if (art == "geraeteverweis") {
        QVERIFY(QFile::link("/dev/null", pfad));
    } else if (art.startsWith('/')) {
        pfad = art;
    }

    QFile datei;
    QCOMPARE(LesedateiOeffnen(datei, pfad), erwartet);
    // Every result but Offen must leave the file closed.
    QCOMPARE(datei.isOpen(), erwartet == Leseoeffnung::Offen);
    // Reading back "Inhalt" shows that the open reached the target file, not just something by
    // that name.
    if (art == "datei" || art == "verweis")
        QCOMPARE(datei.readAll(), QByteArray("Inhalt"));
}

// Opening a FIFO for reading waits for a writer; it must be refused before.
void tst_Lesedatei::fifoWirdNichtGeoeffnet()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("rohr.csv");
    FifoWaechter fifo(pfad);
    if (!fifo.angelegt())
        QSKIP("no FIFO can be made in the temporary folder");
    QFile datei;
    QCOMPARE(LesedateiOeffnen(datei, pfad), Leseoeffnung::KeineDatei);
    QVERIFY(!datei.isOpen());
    QVERIFY(!fifo.eingegriffen());
    QCOMPARE(KeineDateiText(pfad), QString("'%1' ist keine Datei.").arg(pfad));
}

void tst_Lesedatei::ohneLeserecht()
{
    // A file its reader may not read: as root, the open runs as an ordinary
    // user who owns the file but has taken its read permission away.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("geheim.txt");
    QVERIFY(DateiAnlegen(pfad, "x"));
    // A non-empty reason means the run cannot switch users, so the case is skipped rather than
    // failed.
    if (const QString grund = AlsBenutzer::uebergeben(ordner.path()); !grund.isEmpty())
        QSKIP(qPrintable(grund));
    // Only the owner's write bit stays, so even the owning user is refused a read.
    QVERIFY(QFile::setPermissions(pfad, QFile::WriteOwner));
    QFile datei;
    int fehlerNummer = 0;
    {
        AlsBenutzer benutzer;
        if (!benutzer.bereit())
            QSKIP(qPrintable(benutzer.grund()));
        // The errno comes back through the pointer and is checked once the user scope has ended.
        QCOMPARE(LesedateiOeffnen(datei, pfad, &fehlerNummer), Leseoeffnung::Verweigert);
    }
    QCOMPARE(fehlerNummer, EACCES);
    QVERIFY(!datei.isOpen());
}

KRUMEX_TEST_MAIN(tst_Lesedatei)
#include "tst_Lesedatei.moc"
