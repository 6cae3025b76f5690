// Database layer on damaged files, as a user's disk produces them: the input
// is a recipe of damages (a page copied over another, a page zeroed, the file
// cut at a page, bytes overwritten) applied to one of a few whole database
// files, the Access files of the fixtures and an SQLite file the program
// writes itself. The damaged copy is opened through a connection, its tables
// listed and read. Every step either succeeds or raises a DatenbankFehler
// naming the file; a table of a file that was only cut or had pages zeroed
// (no other damage) is never read "complete" with fewer rows than the whole
// file holds (that traps). Jet/ACE files are read in a child process each: its crashes, time
// and memory limits are counted and printed every 500 inputs and at the end.

#include "platform/ADOConnection.h"
#include "platform/ADOJet.h"
#include "platform/ADOTable.h"
#include "platform/Fehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Basis
{
    QString name;
    QByteArray inhalt;
    qsizetype seite = 4096;
    QHash<QString, int> zeilen; // table -> rows of the whole file
};

struct Zaehler
{
    long eingaben = 0, geoeffnet = 0, tabellenGelesen = 0, tabellenFehler = 0, zeitUm = 0, speicherVoll = 0,
         prozessAbsturz = 0, abgeschnittenVollstaendig = 0;
} zaehler;

void ausgeben()
{
    std::fprintf(
        stderr,
        "ADODatei: %ld inputs, %ld opened, %ld tables read, %ld table errors, %ld time limits, %ld memory "
        "limits, %ld crashed read processes, %ld complete reads of cut files\n",
        zaehler.eingaben, zaehler.geoeffnet, zaehler.tabellenGelesen, zaehler.tabellenFehler, zaehler.zeitUm,
        zaehler.speicherVoll, zaehler.prozessAbsturz, zaehler.abgeschnittenVollstaendig);
}

// The shared fixtures: KRUMEX_FIXTURES, else the folder the build names
// (../shared/fixtures beside the source tree, as an absolute path).
QString fixtures()
{
    if (const char *ort = std::getenv("KRUMEX_FIXTURES"))
        return QString::fromLocal8Bit(ort);
    return QStringLiteral(KRUMEX_FIXTURES_DIR);
}

QString tempDatei(const char *art)
{
    return QDir::temp().filePath(
        QString("krumex-fuzz-%1-%2").arg(art).arg(QCoreApplication::applicationPid()));
}

QString verbindung(const QString &datei)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + datei + ";";
}

QHash<QString, int> zeilenZaehlen(const QString &datei)
{
    QHash<QString, int> zeilen;
    TADOConnection con;
    con.setConnectionString(verbindung(datei));
    try {
        for (const QString &name : con.TabellenNamen()) {
            TADOTable t;
            t.setConnection(&con);
            t.setTableName(name);
            try {
                t.Open();
                zeilen.insert(name, t.RecordCount());
            } catch (const Fehler &) {
                // A table the whole file cannot give (unreadable columns) takes no part in the check.
            }
        }
    } catch (const Fehler &) {
    }
    return zeilen;
}

QList<Basis> &basen()
{
    static QList<Basis> liste = [] {
        static int argc = 1;
        static char name[] = "fuzz_ADODatei";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        std::atexit(ausgeben);
        ADOJetDatenbank::setZeitgrenzeMs(60000); // the whole files, once
        const auto zeitgrenze = [] {
            ADOJetDatenbank::setZeitgrenzeMs(std::getenv("KRUMEX_FUZZ_ZEITGRENZE_MS")
                                                 ? std::atoi(std::getenv("KRUMEX_FUZZ_ZEITGRENZE_MS"))
                                                 : 2000);
        };
        QList<Basis> l;
        const QDir ordner(fixtures() + "/access");
        const QStringList dateien = ordner.entryList({"*.mdb", "*.accdb"}, QDir::Files, QDir::Name);
        if (dateien.isEmpty()) {
            // Without the Access files the target would fuzz the SQLite file alone and
            // look like a full run: refuse instead.
            std::fprintf(stderr,
                         "fuzz_ADODatei: no Access files in %s; set KRUMEX_FIXTURES to the shared fixtures folder\n",
                         qPrintable(ordner.path()));
            std::exit(1);
        }
        for (const QString &datei : dateien) {
            QFile f(ordner.filePath(datei));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz_ADODatei: %s cannot be read\n", qPrintable(f.fileName()));
                std::exit(1);
            }
            Basis b{datei, f.readAll(), 0, {}};
            b.seite = uchar(b.inhalt.at(0x14)) == 0 ? 2048 : 4096;
            const QString kopie = tempDatei("basis");
            QFile k(kopie);
            k.open(QIODevice::WriteOnly);
            k.write(b.inhalt);
            k.close();
            b.zeilen = zeilenZaehlen(kopie);
            QFile::remove(kopie);
            l << b;
        }
        // An SQLite file as the program writes it: two tables over many pages.
        const QString sqlite = tempDatei("basis.db");
        QFile::remove(sqlite);
        QFile(sqlite).open(QIODevice::WriteOnly);
        {
            TADOConnection con;
            con.setConnectionString(verbindung(sqlite));
            con.Execute("CREATE TABLE Schlag ( Nr INTEGER, Name CHARACTER(40), K FLOAT, Notiz TEXT )");
            con.Execute("CREATE TABLE Boden ( Art CHARACTER(5), Wert MONEY, Datum DATETIME, Ja BIT )");
            TADOTable t;
            t.setConnection(&con);
            t.setTableName("Schlag");
            t.Open();
            for (int i = 0; i < 600; ++i) {
                t.Append();
                t.Fields(0)->setAsInteger(i);
                t.Fields(1)->setAsString(QString("Schlag %1").arg(i));
                t.Fields(2)->setAsFloat(i / 7.0L);
                t.Fields(3)->setAsString(QString(i % 50 == 0 ? 3000 : 10, QChar('a' + i % 26)));
                t.Post();
            }
            TADOTable b;
            b.setConnection(&con);
            b.setTableName("Boden");
            b.Open();
            for (int i = 0; i < 200; ++i) {
                b.Append();
                b.Fields(0)->setAsString(QString("B%1").arg(i));
                b.Fields(1)->setAsInteger(i * 3);
                b.Fields(2)->setAsDateTime(QDateTime(QDate(2000, 1, 1).addDays(i), QTime(12, 0)));
                b.Fields(3)->setAsBoolean(i % 2);
                b.Post();
            }
        }
        {
            QFile f(sqlite);
            f.open(QIODevice::ReadOnly);
            Basis b{"program.db", f.readAll(), 4096, {}};
            b.zeilen = zeilenZaehlen(sqlite);
            l << b;
        }
        QFile::remove(sqlite);
        zeitgrenze();
        return l;
    }();
    return liste;
}

quint32 zahl(const uint8_t *&p, const uint8_t *ende, int bytes)
{
    quint32 z = 0;
    for (int i = 0; i < bytes && p < ende; ++i)
        z = z << 8 | *p++;
    return z;
}

} // namespace

// The base files are loaded before the first input, so that missing
// fixtures end the run at its start with a message, not as a "crash".
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    basen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<Basis> &liste = basen();
    if (liste.isEmpty() || size < 1)
        return 0;
    ++zaehler.eingaben;
    const uint8_t *p = data, *ende = data + size;
    const Basis &basis = liste.at(*p++ % liste.size());
    QByteArray inhalt = basis.inhalt;
    const qsizetype seiten = inhalt.size() / basis.seite;
    // The check below holds for files that were only cut or had pages zeroed:
    // rows were lost, and nothing else changed that could make a shorter
    // table what the file now says. A page copied over another or bytes
    // overwritten may do just that, so any of those turns the check off.
    bool verloren = false, anderes = false;
    for (int schritt = 0; schritt < 4 && p < ende; ++schritt) {
        const int art = *p++ % 5;
        // Pages of the copy as it stands: a cut may have made it shorter.
        const qsizetype jetzt = std::max<qsizetype>(1, std::min(seiten, inhalt.size() / basis.seite));
        const qsizetype a = zahl(p, ende, 2) % jetzt, b = zahl(p, ende, 2) % jetzt;
        switch (art) {
        case 0: // a page copied over another
            std::memcpy(inhalt.data() + b * basis.seite, basis.inhalt.constData() + a * basis.seite,
                        basis.seite);
            anderes = anderes || a != b;
            break;
        case 1: // a page zeroed
            std::memset(inhalt.data() + a * basis.seite, 0, basis.seite);
            verloren = true;
            break;
        case 2: // cut at a page
            if (a > 0 && a * basis.seite < inhalt.size()) {
                inhalt.truncate(a * basis.seite);
                verloren = true;
            }
            break;
        default: { // bytes overwritten inside a page
            const qsizetype stelle = a * basis.seite + zahl(p, ende, 2) % basis.seite;
            const int laenge = int(zahl(p, ende, 1) % 9);
            for (int i = 0; i < laenge && p < ende && stelle + i < inhalt.size(); ++i) {
                anderes = anderes || inhalt.at(stelle + i) != char(*p);
                inhalt[stelle + i] = char(*p++);
            }
            break;
        }
        }
    }
    const bool pruefen = verloren && !anderes;
    const QString datei = tempDatei(basis.name.endsWith(".db") ? "datei.db" : "datei.mdb");
    for (const char *rest : {"", "-journal", "-wal", "-shm"})
        QFile::remove(datei + rest);
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(inhalt);
    }
    const auto fehler = [&](const Fehler &f) {
        const QString text = f.text();
        if (!text.contains(datei))
            __builtin_trap();
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                __builtin_trap();
        if (text.contains("Sekunden abgebrochen"))
            ++zaehler.zeitUm;
        else if (text.contains("Arbeitsspeicher"))
            ++zaehler.speicherVoll;
        else if (text.contains("ist beschädigt und kann nicht gelesen werden"))
            ++zaehler.prozessAbsturz;
    };
    TADOConnection con;
    con.setConnectionString(verbindung(datei));
    try {
        const QStringList namen = con.TabellenNamen();
        ++zaehler.geoeffnet;
        int gelesen = 0;
        for (const QString &name : namen) {
            if (!basis.zeilen.contains(name) && gelesen >= 1)
                continue; // a name the damage made up: one of them is enough
            if (++gelesen > 3)
                break;
            try {
                TADOTable t;
                t.setConnection(&con);
                t.setTableName(name);
                t.Open();
                ++zaehler.tabellenGelesen;
                if (pruefen && basis.zeilen.contains(name) && t.RecordCount() < basis.zeilen.value(name)) {
                    ++zaehler.abgeschnittenVollstaendig;
                    std::fprintf(stderr, "ADODatei: %s, table %s read complete with %d of %d rows\n",
                                 qPrintable(basis.name), qPrintable(name), t.RecordCount(),
                                 basis.zeilen.value(name));
                    if (!std::getenv("KRUMEX_FUZZ_NUR_ZAEHLEN"))
                        __builtin_trap();
                }
            } catch (const Fehler &f) {
                ++zaehler.tabellenFehler;
                fehler(f);
            }
        }
    } catch (const Fehler &f) {
        fehler(f);
    }
    con.Close();
    for (const char *rest : {"", "-journal", "-wal", "-shm"})
        QFile::remove(datei + rest);
    if (zaehler.eingaben % 500 == 0)
        ausgeben();
    return 0;
}
