#include "platform/Ersatzdatei.h"
#include "platform/Fehler.h"
#include "support/Dateien.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t rechte(const QString &pfad)
{
    struct stat info {};
    return ::stat(QFile::encodeName(pfad).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Hides /proc from this process only (a mount namespace of its own, an empty
// tmpfs over /proc): the new file can then get no name later and must be a
// named one from the start. Needs root.
bool procVerbergen()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") == 0 && ::access("/proc/self/fd", F_OK) != 0;
}

constexpr int OhneProcNichtMoeglich = 77;

} // namespace

class tst_Ersatzdatei : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void stueckeInDerReihenfolge_data();
    void stueckeInDerReihenfolge();
    void ohneFertigBleibtDieAlte();
    void rechteDerAltenBleiben();
    void verknuepfungBleibt();
    void alsBenannteDatei();

private:
    std::unique_ptr<QTemporaryDir> m_ordner;
};

void tst_Ersatzdatei::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
}

void tst_Ersatzdatei::stueckeInDerReihenfolge_data()
{
    // Pieces around the size of the write buffer (1 MB): small ones gathered,
    // one that fills it exactly, one larger than it written straight through.
    QTest::addColumn<QList<int>>("groessen");
    QTest::newRow("nothing") << QList<int>{};
    QTest::newRow("small pieces") << QList<int>{1, 7, 0, 300};
    QTest::newRow("exactly one buffer") << QList<int>{(1 << 20) - 5, 5, 9};
    QTest::newRow("larger than the buffer after a small one") << QList<int>{10, (3 << 20) + 17, 4};
    QTest::newRow("many buffers of small pieces") << QList<int>(40000, 77);
}

void tst_Ersatzdatei::stueckeInDerReihenfolge()
{
    QFETCH(QList<int>, groessen);
    const QString pfad = m_ordner->filePath("neu.csv");
    QVERIFY(DateiAnlegen(pfad, "alt"));
    QByteArray erwartet;
    {
        Ersatzdatei datei(pfad);
        int n = 0;
        for (const int g : groessen) {
            QByteArray stueck(g, Qt::Uninitialized);
            for (char &c : stueck)
                c = char('a' + (n++ % 26));
            datei.schreiben(stueck);
            erwartet += stueck;
        }
        datei.fertig();
    }
    QCOMPARE(DateiInhalt(pfad).size(), erwartet.size());
    QVERIFY(DateiInhalt(pfad) == erwartet);
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList{"neu.csv"});
}

void tst_Ersatzdatei::ohneFertigBleibtDieAlte()
{
    // An export that ends in an error (the exception leaves before fertig)
    // drops what it wrote, more than a buffer's worth included.
    const QString pfad = m_ordner->filePath("blatt.txt");
    QVERIFY(DateiAnlegen(pfad, "alter Inhalt"));
    try {
        Ersatzdatei datei(pfad);
        datei.schreiben(QByteArray(3 << 20, 'x'));
        throw Fehler("Abbruch");
    } catch (const Fehler &) {
    }
    QCOMPARE(DateiInhalt(pfad), QByteArray("alter Inhalt"));
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList{"blatt.txt"});
    {
        Ersatzdatei neu(m_ordner->filePath("neu.txt"));
        neu.schreiben("x", 1);
    }
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList{"blatt.txt"});
}

void tst_Ersatzdatei::rechteDerAltenBleiben()
{
    // A replaced file keeps its permissions; a new one gets those of any new
    // file (0666 less the umask), not those of a temporary file (0600).
    const QString alt = m_ordner->filePath("alt.xls");
    QVERIFY(DateiAnlegen(alt, "a"));
    QVERIFY(::chmod(QFile::encodeName(alt).constData(), 0640) == 0);
    const mode_t vorher = ::umask(022);
    const auto zurueck = qScopeGuard([vorher] { ::umask(vorher); });
    for (const QString &pfad : {alt, m_ordner->filePath("neu.xls")}) {
        Ersatzdatei datei(pfad);
        datei.schreiben("b", 1);
        datei.fertig();
    }
    QCOMPARE(rechte(alt), mode_t(0640));
    QCOMPARE(rechte(m_ordner->filePath("neu.xls")), mode_t(0644));
}

void tst_Ersatzdatei::verknuepfungBleibt()
{
    // A name that is a symbolic link replaces the file it points to, in that
    // file's folder; the link itself stays.
    QVERIFY(QDir(m_ordner->path()).mkdir("daten"));
    const QString ziel = m_ordner->filePath("daten/blatt.csv");
    const QString link = m_ordner->filePath("blatt.csv");
    QVERIFY(DateiAnlegen(ziel, "alt"));
    QVERIFY(QFile::link(ziel, link));
    {
        Ersatzdatei datei(link);
        datei.schreiben("neu", 3);
        datei.fertig();
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(DateiInhalt(ziel), QByteArray("neu"));
    QCOMPARE(OrdnerInhalt(m_ordner->filePath("daten")), QStringList{"blatt.csv"});
}

void tst_Ersatzdatei::alsBenannteDatei()
{
    // The tests above once more in a process where the new file has a name
    // from the start (a hidden ".<name>.XXXXXX" beside the target), as on file
    // systems without unnamed files: the same results, and no hidden file
    // left behind by a finished or an abandoned write.
    if (::geteuid() != 0)
        QSKIP("needs root to hide /proc in a mount namespace of its own");
    QProcess kind;
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {"--ohne-proc", "stueckeInDerReihenfolge", "ohneFertigBleibtDieAlte", "rechteDerAltenBleiben",
                "verknuepfungBleibt"});
    QVERIFY(kind.waitForFinished(120000));
    const QByteArray ausgabe = kind.readAll();
    if (kind.exitCode() == OhneProcNichtMoeglich)
        QSKIP("no mount namespace of its own here: /proc cannot be hidden");
    QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0, ausgabe.constData());
}

int main(int argc, char **argv)
{
    const bool ohneProc = argc > 1 && qstrcmp(argv[1], "--ohne-proc") == 0;
    if (ohneProc) {
        if (!procVerbergen())
            return OhneProcNichtMoeglich;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    int ergebnis = 0;
    {
        KrumexApplication app(argc, argv);
        FormatDeutsch();
        tst_Ersatzdatei tc;
        QTEST_SET_MAIN_SOURCE_PATH
        ergebnis = QTest::qExec(&tc, argc, argv);
    }
    // /proc back for what runs at the exit (the leak check reads it).
    if (ohneProc)
        ::umount2("/proc", MNT_DETACH);
    return ergebnis;
}
#include "tst_Ersatzdatei.moc"
