#include "platform/NeueDatei.h"
#include "platform/Printer.h"
#include "support/Dateien.h"
#include "support/OhneProc.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>

// A new file filled by another writer through its name, as Qt's PDF writer
// fills a printout: it appears only when named, never in another file's
// place, and leaves nothing when dropped. Once more without /proc, where it
// is a hidden named file and the writer writes into it itself.
class tst_NeueDatei : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void benennenErsetztNichts_data();
    void benennenErsetztNichts();
    void verworfenBleibtNichts();
    void ersetzenNimmtDenNeuenInhalt();
    void ordnerFehlt();
    void schreibfehlerBehaeltSeinenGrund();
    void alsBenannteDatei();

private:
    // Writes inhalt as a writer does that knows nothing but the name.
    static bool schreiben(NeueDatei &neu, const QByteArray &inhalt);

    std::unique_ptr<QTemporaryDir> m_ordner;
};

void tst_NeueDatei::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

bool tst_NeueDatei::schreiben(NeueDatei &neu, const QByteArray &inhalt)
{
    QFile datei(neu.schreibName());
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    neu.geoeffnet();
    // In pieces, more than a pipe holds at once.
    for (qsizetype ab = 0; ab < inhalt.size(); ab += 50000)
        if (datei.write(inhalt.mid(ab, 50000)) < 0)
            return false;
    datei.close();
    return true;
}

void tst_NeueDatei::benennenErsetztNichts_data()
{
    QTest::addColumn<QStringList>("vorhanden");  // files there before
    QTest::addColumn<QStringList>("kandidaten"); // the names offered, in turn
    QTest::addColumn<QString>("name");           // the one taken
    QTest::newRow("free") << QStringList() << QStringList{"a.pdf"} << "a.pdf";
    QTest::newRow("taken before: the next free name")
        << QStringList{"a.pdf"} << QStringList{"a (2).pdf"} << "a (2).pdf";
    QTest::newRow("taken meanwhile: not replaced, the next offered")
        << QStringList{"a.pdf", "a (2).pdf"} << QStringList{"a.pdf", "a (2).pdf", "a (3).pdf"} << "a (3).pdf";
}

void tst_NeueDatei::benennenErsetztNichts()
{
    QFETCH(QStringList, vorhanden);
    QFETCH(QStringList, kandidaten);
    QFETCH(QString, name);
    for (const QString &alt : vorhanden)
        QVERIFY(DateiAnlegen(m_ordner->filePath(alt), "alt " + alt.toUtf8()));
    vorhanden.sort();
    const QByteArray inhalt = QByteArray("%PDF-1.4 ").repeated(30000); // 270 KB
    NeueDatei neu(m_ordner->filePath("a.pdf"));
    QVERIFY(neu.offen());
    QVERIFY(schreiben(neu, inhalt));
    QCOMPARE(neu.abschliessen(), 0);
    // Nothing under a name before it is named (without /proc a hidden one).
    QStringList sichtbar = OrdnerInhalt(m_ordner->path());
    sichtbar.removeIf([](const QString &name) { return name.startsWith('.'); });
    QCOMPARE(sichtbar, vorhanden);

    QByteArray gelesen;
    int fehlerNummer = 0;
    QVERIFY(neu.lesen(gelesen, fehlerNummer));
    QCOMPARE(gelesen, inhalt);
    QVERIFY(neu.lesen(gelesen, fehlerNummer, 5));
    QCOMPARE(gelesen, inhalt.right(5));

    int angeboten = 0;
    const QString genommen =
        neu.benennen([&] { return m_ordner->filePath(kandidaten.value(angeboten++)); }, fehlerNummer);
    QCOMPARE(genommen, m_ordner->filePath(name));
    QCOMPARE(angeboten, kandidaten.size());
    QStringList nachher = vorhanden;
    nachher << name;
    nachher.sort();
    QCOMPARE(OrdnerInhalt(m_ordner->path()), nachher);
    QCOMPARE(DateiInhalt(genommen), inhalt);
    for (const QString &alt : vorhanden)
        QCOMPARE(DateiInhalt(m_ordner->filePath(alt)), "alt " + alt.toUtf8());
}

void tst_NeueDatei::verworfenBleibtNichts()
{
    {
        NeueDatei neu(m_ordner->filePath("a.pdf"));
        QVERIFY(schreiben(neu, "halb"));
    }
    {
        // Dropped before the writer opened its name.
        NeueDatei neu(m_ordner->filePath("a.pdf"));
        QVERIFY(neu.offen());
    }
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList());
}

void tst_NeueDatei::ersetzenNimmtDenNeuenInhalt()
{
    NeueDatei neu(m_ordner->filePath("a.pdf"));
    QVERIFY(schreiben(neu, "der erste Inhalt"));
    QCOMPARE(neu.abschliessen(), 0);
    QCOMPARE(neu.ersetzen("der zweite"), 0);
    QByteArray gelesen;
    int fehlerNummer = 0;
    QVERIFY(neu.lesen(gelesen, fehlerNummer));
    QCOMPARE(gelesen, QByteArray("der zweite"));
    QCOMPARE(neu.benennen([&] { return m_ordner->filePath("a.pdf"); }, fehlerNummer),
             m_ordner->filePath("a.pdf"));
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList{"a.pdf"});
    QCOMPARE(DateiInhalt(m_ordner->filePath("a.pdf")), QByteArray("der zweite"));
}

void tst_NeueDatei::ordnerFehlt()
{
    NeueDatei neu(m_ordner->filePath("fehlt/a.pdf"));
    QVERIFY(!neu.offen());
    QCOMPARE(neu.fehlerNummer(), ENOENT);
    QVERIFY(!QFileInfo::exists(m_ordner->filePath("fehlt")));
}

void tst_NeueDatei::schreibfehlerBehaeltSeinenGrund()
{
    // A limit on the size of files: the write beyond it fails with EFBIG,
    // which the writer is never told of. (Without /proc the writer writes
    // into the file itself and is told instead.)
    struct rlimit vorher
    {
    };
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &vorher) == 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit eng = vorher;
    eng.rlim_cur = 64 * 1024;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &eng) == 0);
    int fehlerNummer = 0;
    {
        NeueDatei neu(m_ordner->filePath("a.pdf"));
        const bool geschrieben = schreiben(neu, QByteArray(200 * 1024, 'x'));
        fehlerNummer = neu.abschliessen();
        ::setrlimit(RLIMIT_FSIZE, &vorher);
        std::signal(SIGXFSZ, signal);
        QVERIFY(geschrieben);
        QCOMPARE(neu.fehlerNummer(), EFBIG);
    }
    QCOMPARE(fehlerNummer, EFBIG);
    QCOMPARE(OrdnerInhalt(m_ordner->path()), QStringList());
}

void tst_NeueDatei::alsBenannteDatei()
{
    KRUMEX_OHNE_PROC_AUSFUEHREN("benennenErsetztNichts", "verworfenBleibtNichts",
                                "ersetzenNimmtDenNeuenInhalt", "ordnerFehlt");
}

KRUMEX_TEST_MAIN_OHNE_PROC(tst_NeueDatei)
#include "tst_NeueDatei.moc"
