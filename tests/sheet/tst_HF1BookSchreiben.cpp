#include "platform/Fehler.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/AlsBenutzer.h"
#include "support/Dateien.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The old file each export is to replace: small, with bytes of every kind.
const QByteArray AlteDatei = [] {
    QByteArray b;
    for (int i = 0; i < 143; ++i)
        b += char((i * 37) & 0xff);
    return b;
}();

void schreiben(THF1Book &book, const QString &format, const QString &pfad)
{
    if (format == "csv")
        book.WriteCSVDatei(pfad);
    else if (format == "txt")
        book.WriteTXTDatei(pfad);
    else
        book.WriteExcelDatei(pfad);
}

// A sheet whose export is several megabytes in every format, so the writer
// has put part of it on the disk long before it ends.
void grossesBlattFuellen(THF1Book &book)
{
    for (int c = 1; c <= 60; ++c)
        for (int r = 1; r <= 6000; ++r)
            book.SetCells(c, r, QString("Zelle %1 in Zeile %2").arg(c).arg(r));
}

// Whether the folder's file system can hold files without a name (then a
// killed writer leaves nothing behind).
bool unbenannteDateien(const QString &ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A small tmpfs of its own, mounted over a temporary folder: a full disk or
// a read-only medium without touching anything else. Needs root.
class KleinePlatte
{
public:
    explicit KleinePlatte(const char *groesse)
    {
        if (::geteuid() != 0) {
            m_grund = "needs root to mount a small tmpfs";
            return;
        }
        const QByteArray ordner = QFile::encodeName(m_basis.path());
        if (::mount("tmpfs", ordner.constData(), "tmpfs", 0, groesse) != 0) {
            m_grund = QString("mount -t tmpfs -o %1 failed (no right to mount here?)").arg(groesse);
            return;
        }
        m_optionen = groesse;
        m_eingehaengt = true;
    }
    ~KleinePlatte()
    {
        for (auto e = m_weitere.crbegin(); e != m_weitere.crend(); ++e)
            ::umount2(e->constData(), MNT_DETACH);
        if (m_eingehaengt)
            ::umount2(QFile::encodeName(m_basis.path()).constData(), MNT_DETACH);
    }
    KleinePlatte(const KleinePlatte &) = delete;
    KleinePlatte &operator=(const KleinePlatte &) = delete;

    bool bereit() const { return m_eingehaengt; }
    QString grund() const { return m_grund; }
    QString pfad(const QString &name) const { return m_basis.filePath(name); }
    QString ordner() const { return m_basis.path(); }
    bool nurLesen()
    {
        return ::mount(nullptr, QFile::encodeName(m_basis.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       m_optionen.constData()) == 0;
    }

    // A folder "ordner" in which root, too, may change the file `name` but
    // create no other: the folder is mounted read-only, the file over it
    // read-write. Returns the file's path, empty when mounting fails.
    QString ordnerOhneNeueDateien(const QString &name, const QByteArray &bytes)
    {
        const QString ordner = pfad("ordner");
        const QString datei = ordner + '/' + name;
        if (!QDir(m_basis.path()).mkdir("ordner") || !DateiAnlegen(datei, {}) || !DateiAnlegen(pfad("echt"), bytes))
            return {};
        const QByteArray o = QFile::encodeName(ordner);
        const QByteArray d = QFile::encodeName(datei);
        if (::mount(o.constData(), o.constData(), nullptr, MS_BIND, nullptr) != 0)
            return {};
        m_weitere << o;
        if (::mount(nullptr, o.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0
            || ::mount(QFile::encodeName(pfad("echt")).constData(), d.constData(), nullptr, MS_BIND, nullptr) != 0)
            return {};
        m_weitere << d;
        return datei;
    }

private:
    QTemporaryDir m_basis;
    QList<QByteArray> m_weitere;
    QByteArray m_optionen;
    QString m_grund;
    bool m_eingehaengt = false;
};

// Bytes of the file that a process holds open in a folder (its unfinished export).
qint64 offeneDateiIn(qint64 pid, const QString &ordner)
{
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().startsWith(ordner + '/'))
            return fd.size();
    }
    return -1;
}

// The child process of the kill test: fills a large sheet, exports it and
// stops for good once more than a megabyte of the new file is on the disk,
// after saying so on its output. Until then each repaint of the progress bar
// waits a little, so that the writer repaints it at every step it may.
int exportBisZurMitte(const QString &format, const QString &pfad)
{
    THF1Book book;
    grossesBlattFuellen(book);
    const QString ordner = QFileInfo(QFileInfo(pfad).absolutePath()).canonicalFilePath();
    QObject::connect(book.ProgressBar, &QProgressBar::valueChanged, [ordner] {
        if (offeneDateiIn(QCoreApplication::applicationPid(), ordner) <= (1 << 20)) {
            QThread::msleep(60);
            return;
        }
        std::fputs("mitten\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    schreiben(book, format, pfad);
    return 3; // never halfway: the parent sees no "mitten"
}

} // namespace

class tst_HF1BookSchreiben : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schreibFehler_data();
    void schreibFehler();
    void abbruchBeimSchreiben_data();
    void abbruchBeimSchreiben();

private:
    std::unique_ptr<THF1Book> m_book;
};

void tst_HF1BookSchreiben::init()
{
    m_book = std::make_unique<THF1Book>();
}

void tst_HF1BookSchreiben::cleanup()
{
    m_book.reset();
    DruckEinstellungenZuruecksetzen();
}

void tst_HF1BookSchreiben::schreibFehler_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("erwartet");

    const QStringList formate{"csv", "txt", "xls"};
    for (const QString &format : formate) {
        const auto zeile = [&](const char *fall, const QString &text) {
            QTest::newRow(qPrintable(format + ": " + fall)) << format << QString(fall) << text;
        };
        zeile("disk full", "kann nicht geschrieben werden. Der Datenträger ist voll.");
        zeile("read-only medium", "kann nicht angelegt werden. Der Datenträger ist schreibgeschützt.");
        zeile("folder missing", "kann nicht angelegt werden. Der Ordner ist nicht vorhanden.");
        zeile("name is a folder", "kann nicht angelegt werden. Der Name bezeichnet keine reguläre Datei, sondern "
                                  "einen Ordner; nur reguläre Dateien werden ersetzt.");
        zeile("write-protected file", "kann nicht angelegt werden. Es fehlt die Berechtigung dazu.");
        const QString ordnerHinweis = " Eine vorhandene Datei wird nur ersetzt, wenn in ihrem Ordner eine neue "
                                      "Datei angelegt werden kann; sie bleibt unverändert.";
        zeile("folder refuses new files",
              "kann nicht angelegt werden. Es fehlt die Berechtigung dazu." + ordnerHinweis);
        zeile("read-only folder, writable file",
              "kann nicht angelegt werden. Der Datenträger ist schreibgeschützt." + ordnerHinweis);
    }
}

void tst_HF1BookSchreiben::schreibFehler()
{
    // Every failure names the file and says why in German; the old file stays
    // byte for byte and nothing else is left in its folder.
    QFETCH(QString, format);
    QFETCH(QString, fall);
    QFETCH(QString, erwartet);

    const bool gebunden = fall == "read-only folder, writable file";
    const bool platte = fall == "disk full" || fall == "read-only medium" || gebunden;
    const bool rechte = fall == "write-protected file" || fall == "folder refuses new files";
    std::optional<KleinePlatte> klein;
    QTemporaryDir temp;
    if (platte) {
        klein.emplace("size=64k");
        if (!klein->bereit())
            QSKIP(qPrintable(klein->grund()));
    }
    QString pfad = (platte ? klein->ordner() : temp.path()) + "/blatt." + format;
    if (gebunden)
        QVERIFY2(!(pfad = klein->ordnerOhneNeueDateien("blatt." + format, AlteDatei)).isEmpty(),
                 "bind mounts of a folder and a file failed");
    else
        QVERIFY(DateiAnlegen(pfad, AlteDatei));
    const QString ordner = QFileInfo(pfad).absolutePath();
    const auto rechteZurueck = qScopeGuard([&] {
        QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QString ziel = pfad;
    if (fall == "disk full") {
        grossesBlattFuellen(*m_book); // megabytes into 64 KB
    } else {
        m_book->SetCells(1, 1, "1,5");
        m_book->SetCells(2, 3, "Text");
    }
    if (fall == "read-only medium")
        QVERIFY(klein->nurLesen());
    else if (fall == "folder missing")
        ziel = ordner + "/fehlt/blatt." + format;
    else if (fall == "name is a folder")
        QVERIFY(QDir(ordner).mkdir(ziel = ordner + "/ordner." + format));
    // Root writes anyway: the permission cases write as an ordinary user
    // who owns the folder and the file.
    if (const QString grund = rechte ? AlsBenutzer::uebergeben(ordner) : QString(); !grund.isEmpty())
        QSKIP(qPrintable(grund));
    if (fall == "write-protected file")
        QVERIFY(QFile::setPermissions(pfad, QFile::ReadOwner));
    else if (fall == "folder refuses new files")
        QVERIFY(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList vorher = OrdnerInhalt(ordner);

    QString text;
    {
        std::optional<AlsBenutzer> benutzer;
        if (rechte && !benutzer.emplace().bereit())
            QSKIP(qPrintable(benutzer->grund()));
        try {
            schreiben(*m_book, format, ziel);
        } catch (const Fehler &f) {
            text = f.text();
        }
    }
    QCOMPARE(text, QString("Die Datei \"%1\" %2").arg(ziel, erwartet));
    QCOMPARE(DateiInhalt(pfad), AlteDatei);
    QCOMPARE(OrdnerInhalt(ordner), vorher);
    QVERIFY(m_book->ProgressBar->isHidden());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_HF1BookSchreiben::abbruchBeimSchreiben_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << "csv";
    QTest::newRow("txt") << "txt";
    QTest::newRow("xls") << "xls";
}

void tst_HF1BookSchreiben::abbruchBeimSchreiben()
{
    // A program killed in the middle of an export leaves the old file as it
    // was. On a file system with unnamed files nothing else remains; on one
    // without, the hidden ".blatt.<format>.XXXXXX" beside it is all that is left.
    QFETCH(QString, format);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("blatt." + format);
    QVERIFY(DateiAnlegen(pfad, AlteDatei));

    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(QCoreApplication::applicationFilePath(), {"--export-bis-zur-mitte", format, pfad});
    QVERIFY(kind.waitForStarted());
    const auto aufraeumen = qScopeGuard([&] {
        kind.kill();
        kind.waitForFinished();
    });
    QByteArray ausgabe;
    while (!ausgabe.contains("mitten\n") && kind.state() == QProcess::Running && kind.waitForReadyRead(120000))
        ausgabe += kind.readAllStandardOutput();
    QVERIFY2(ausgabe.contains("mitten\n"), "the export in the child process never reached its middle");
    // The unfinished export is on the disk already, not only in memory.
    QVERIFY(offeneDateiIn(kind.processId(), QFileInfo(ordner.path()).canonicalFilePath()) > (1 << 20));

    kind.kill(); // SIGKILL: no clean-up of any kind
    QVERIFY(kind.waitForFinished());
    QCOMPARE(kind.exitStatus(), QProcess::CrashExit);

    QCOMPARE(DateiInhalt(pfad), AlteDatei);
    QStringList rest = OrdnerInhalt(ordner.path());
    rest.removeOne("blatt." + format);
    if (!unbenannteDateien(ordner.path()) && rest.size() == 1 && rest.first().startsWith(".blatt." + format + '.')) {
        qInfo("left behind by the killed export (no unnamed files here): %s", qPrintable(rest.first()));
        rest.clear();
    }
    QCOMPARE(rest, QStringList());
}

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    FormatDeutsch();
    if (argc == 4 && qstrcmp(argv[1], "--export-bis-zur-mitte") == 0)
        return exportBisZurMitte(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_HF1BookSchreiben tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_HF1BookSchreiben.moc"
