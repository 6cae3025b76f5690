#include "platform/ADOJet.h"

#include "platform/Datenbanktext.h"
#include "platform/Fehler.h"
#include "platform/Langarbeit.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <mdbtools.h>
}

#if defined(__SANITIZE_ADDRESS__)
#define KRUMEX_MIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KRUMEX_MIT_ASAN 1
#endif
#endif

namespace {

int zeitgrenze = 60000; // ms
qint64 speichergrenze = qint64(1) << 30;

// How long a read may run before the window is repainted and the hourglass shows.
constexpr int wartenSichtbarMs = 100;

// What the child sends back: ok flag, then the payload or an error text.
struct Antwort
{
    bool ok = false;
    QString fehler;
    QByteArray nutzlast;
};

QString zuVielSpeicher(const QString &datei)
{
    return QString(
               "Das Lesen der Access-Datei '%1' wurde abgebrochen, weil es mehr als %2 MB Arbeitsspeicher "
               "brauchte; die Datei ist vermutlich beschädigt.")
        .arg(datei)
        .arg(speichergrenze >> 20);
}

bool allesSchreiben(int fd, const char *daten, qsizetype laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, size_t(laenge));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        daten += n;
        laenge -= n;
    }
    return true;
}

// Pages of the address space (first) and of it in memory (second) of a
// process; 0 when unknown.
QPair<qint64, qint64> speicherSeiten(pid_t prozess)
{
    const int fd =
        ::open(QByteArray("/proc/" + QByteArray::number(prozess) + "/statm").constData(), O_RDONLY);
    if (fd < 0)
        return {0, 0};
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return {0, 0};
    const QList<QByteArray> felder = QByteArray(text, n).split(' ');
    return {felder.value(0).toLongLong(), felder.value(1).toLongLong()};
}

// The child's own limit: its address space may grow by the memory limit
// beyond what the fork gave it. Address sanitizer reserves far more address
// space than that for itself; there the parent's watch of the resident
// memory is the limit.
void speicherBegrenzen()
{
#ifndef KRUMEX_MIT_ASAN
    const qint64 seite = ::sysconf(_SC_PAGESIZE);
    const qint64 jetzt = speicherSeiten(::getpid()).first * seite;
    rlimit grenze{};
    grenze.rlim_cur = grenze.rlim_max = rlim_t(jetzt + speichergrenze);
    ::setrlimit(RLIMIT_AS, &grenze);
#endif
}

// A read that runs longer than a moment is long work: the window keeps
// repainting under the hourglass, and input is dropped.
class Warten
{
public:
    void weiter(qint64 vergangenMs)
    {
        if (vergangenMs < wartenSichtbarMs)
            return;
        if (!m_arbeit)
            m_arbeit.emplace(0);
        m_arbeit->NeuZeichnen();
    }

private:
    std::optional<Langarbeit> m_arbeit;
};

// Reads that ran into a limit, by file (path, size and modification time):
// the same file is refused at once with the same message for the rest of
// the session, instead of making the user wait again.
QHash<QString, QString> &grenzFehler()
{
    static QHash<QString, QString> fehler;
    return fehler;
}

QString grenzSchluessel(const QString &datei)
{
    struct stat info {};
    if (::stat(QFile::encodeName(datei).constData(), &info) != 0)
        return QString();
    return QString("%1:%2:%3:%4.%5")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

// Runs arbeit in a child process and returns what it produced. A crash, an
// exit without an answer, running past the time limit or growing beyond the
// memory limit is a DatenbankFehler.
QByteArray imKindprozess(const QString &datei, const std::function<QByteArray()> &arbeit)
{
    const auto keinProzess = [&] {
        return DatenbankFehler(
            QString(
                "Die Access-Datei '%1' kann nicht gelesen werden: Der Leseprozess lässt sich nicht starten.")
                .arg(datei));
    };
    const QString schluessel = grenzSchluessel(datei);
    if (const auto frueher = grenzFehler().constFind(schluessel);
        !schluessel.isEmpty() && frueher != grenzFehler().constEnd())
        throw DatenbankFehler(frueher.value());
    int rohr[2];
    if (::pipe(rohr) != 0)
        throw keinProzess();
    std::fflush(nullptr);
    const pid_t kind = ::fork();
    if (kind < 0) {
        ::close(rohr[0]);
        ::close(rohr[1]);
        throw keinProzess();
    }
    if (kind == 0) {
        ::close(rohr[0]);
        speicherBegrenzen();
        // mdbtools writes its warnings to the standard streams.
        const int leer = ::open("/dev/null", O_WRONLY);
        if (leer >= 0) {
            ::dup2(leer, 1);
            ::dup2(leer, 2);
        }
        QByteArray paket;
        {
            QDataStream aus(&paket, QIODevice::WriteOnly);
            try {
                const QByteArray nutzlast = arbeit();
                aus << true << nutzlast;
            } catch (const Fehler &f) {
                aus << false << f.text();
            } catch (const std::bad_alloc &) {
                aus << false << zuVielSpeicher(datei);
            } catch (...) {
                aus << false << QString("Unbekannter Fehler");
            }
        }
        const quint64 laenge = quint64(paket.size());
        const bool ok = allesSchreiben(rohr[1], reinterpret_cast<const char *>(&laenge), sizeof laenge) &&
                        allesSchreiben(rohr[1], paket.constData(), paket.size());
        ::_exit(ok ? 0 : 3);
    }

    ::close(rohr[1]);
    QByteArray empfangen;
    QElapsedTimer uhr;
    uhr.start();
    Warten warten;
    const qint64 seite = ::sysconf(_SC_PAGESIZE);
    bool zeitUm = false, speicherVoll = false;
    char puffer[65536];
    for (;;) {
        const qint64 rest = zeitgrenze - uhr.elapsed();
        if (rest <= 0) {
            zeitUm = true;
            break;
        }
        if (speicherSeiten(kind).second * seite > speichergrenze) {
            speicherVoll = true;
            break;
        }
        warten.weiter(uhr.elapsed());
        pollfd p{rohr[0], POLLIN, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(rest, 50)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        if (r == 0)
            continue;
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        empfangen.append(puffer, n);
    }
    ::close(rohr[0]);
    if (zeitUm || speicherVoll)
        ::kill(kind, SIGKILL);
    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    if (zeitUm || speicherVoll) {
        const QString text = zeitUm ? QString("Das Lesen der Access-Datei '%1' wurde nach %2 Sekunden "
                                              "abgebrochen; die Datei ist vermutlich beschädigt.")
                                          .arg(datei)
                                          .arg(zeitgrenze / 1000)
                                    : zuVielSpeicher(datei);
        if (!schluessel.isEmpty())
            grenzFehler().insert(schluessel, text);
        throw DatenbankFehler(text);
    }

    quint64 laenge = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || empfangen.size() < qsizetype(sizeof laenge))
        throw DatenbankFehler(
            QString("Die Access-Datei '%1' ist beschädigt und kann nicht gelesen werden.").arg(datei));
    std::memcpy(&laenge, empfangen.constData(), sizeof laenge);
    if (laenge != quint64(empfangen.size()) - sizeof laenge)
        throw DatenbankFehler(
            QString("Die Access-Datei '%1' ist beschädigt und kann nicht gelesen werden.").arg(datei));
    QDataStream ein(empfangen.mid(sizeof laenge));
    bool ok = false;
    ein >> ok;
    if (!ok) {
        QString text;
        ein >> text;
        throw DatenbankFehler(text);
    }
    QByteArray nutzlast;
    ein >> nutzlast;
    return nutzlast;
}

// ---------------------------------------------------------------- in the child

struct Mdb
{
    MdbHandle *handle = nullptr;
    explicit Mdb(const QString &datei)
    {
        handle = mdb_open(QFile::encodeName(datei).constData(), MDB_NOFLAGS);
        if (!handle)
            throw DatenbankFehler(QString("Die Access-Datei '%1' kann nicht geöffnet werden.").arg(datei));
        if (!mdb_read_catalog(handle, MDB_TABLE))
            throw DatenbankFehler(
                QString("Das Inhaltsverzeichnis der Access-Datei '%1' ist nicht lesbar.").arg(datei));
    }
    ~Mdb()
    {
        if (handle)
            mdb_close(handle);
    }
    Mdb(const Mdb &) = delete;
    Mdb &operator=(const Mdb &) = delete;

    QList<MdbCatalogEntry *> tabellen() const
    {
        QList<MdbCatalogEntry *> liste;
        if (!handle->catalog)
            return liste;
        for (guint i = 0; i < handle->catalog->len; ++i) {
            auto *eintrag = static_cast<MdbCatalogEntry *>(g_ptr_array_index(handle->catalog, i));
            if (eintrag && eintrag->object_type == MDB_TABLE)
                liste << eintrag;
        }
        return liste;
    }
};

QString eintragName(const MdbCatalogEntry *eintrag)
{
    return QString::fromUtf8(eintrag->object_name,
                             qsizetype(strnlen(eintrag->object_name, MDB_MAX_OBJ_NAME)));
}

bool istSystemtabelle(MdbCatalogEntry *eintrag)
{
    const QString name = eintragName(eintrag);
    return mdb_is_system_table(eintrag) || name.startsWith("MSys", Qt::CaseInsensitive) ||
           name.startsWith('~');
}

TFieldDef feldDef(const MdbColumn *spalte, bool jet3)
{
    const QString name = QString::fromUtf8(spalte->name, qsizetype(strnlen(spalte->name, MDB_MAX_OBJ_NAME)));
    switch (spalte->col_type) {
    case MDB_BOOL:
        return {name, ftBoolean, 0};
    case MDB_BYTE:
    case MDB_INT:
        return {name, ftSmallint, 0};
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return {name, ftInteger, 0};
    case MDB_MONEY:
        return {name, ftCurrency, 0};
    case MDB_FLOAT:
        return {name, ftSingle, 0};
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return {name, ftFloat, 0};
    case MDB_DATETIME:
        return {name, ftDateTime, 0};
    case MDB_TEXT:
        return {name, ftString, std::max(1, jet3 ? spalte->col_size : spalte->col_size / 2)};
    case MDB_REPID:
        return {name, ftString, 38};
    case MDB_MEMO:
        return {name, ftMemo, 0};
    default:
        // OLE objects, binary data and types mdbtools does not know (such as
        // the extended date and time of Access 2019): the values cannot be
        // read, and the field says so instead of passing for an empty memo.
        return {name, ftUnknown, 0};
    }
}

// The value of one column of the row just fetched.
// A stored value whose length does not fit its type (as the calculated
// columns of ACE files store theirs) sets `unlesbar`.
QVariant spaltenWert(MdbHandle *mdb, const MdbColumn *spalte, const TFieldDef &def, const char *text, int textLaenge,
                     bool &unlesbar)
{
    const int start = spalte->cur_value_start;
    const int laenge = spalte->cur_value_len;
    const auto roh = [&](int erwartet) -> const uchar * {
        if (laenge != erwartet || start < 0 || qint64(start) + erwartet > qint64(mdb->fmt->pg_size) ||
            qint64(start) + erwartet > qint64(sizeof mdb->pg_buf)) {
            unlesbar = unlesbar || laenge > 0;
            return nullptr;
        }
        return mdb->pg_buf + start;
    };
    switch (spalte->col_type) {
    case MDB_BOOL:
        return textLaenge > 0 && (text[0] == '1' || text[0] == 't' || text[0] == 'T');
    case MDB_BYTE:
        if (const uchar *p = roh(1))
            return int(p[0]);
        return QVariant();
    case MDB_INT:
        if (const uchar *p = roh(2))
            return int(qFromLittleEndian<qint16>(p));
        return QVariant();
    case MDB_LONGINT:
        if (const uchar *p = roh(4))
            return int(qFromLittleEndian<qint32>(p));
        return QVariant();
    case MDB_MONEY:
        if (const uchar *p = roh(8))
            return QVariant::fromValue<qlonglong>(qFromLittleEndian<qint64>(p));
        return QVariant();
    case MDB_FLOAT:
        if (const uchar *p = roh(4)) {
            float f;
            const quint32 bits = qFromLittleEndian<quint32>(p);
            std::memcpy(&f, &bits, sizeof f);
            return double(f);
        }
        return QVariant();
    case MDB_DOUBLE:
    case MDB_DATETIME:
        if (const uchar *p = roh(8)) {
            double d;
            const quint64 bits = qFromLittleEndian<quint64>(p);
            std::memcpy(&d, &bits, sizeof d);
            if (spalte->col_type == MDB_DOUBLE)
                return d;
            const QDateTime z = DatumAusTagen(d);
            return z.isValid() ? QVariant(z) : QVariant();
        }
        return QVariant();
    case MDB_NUMERIC: {
        bool ok = false;
        const double d = QByteArray(text, textLaenge).toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case MDB_OLE:
    case MDB_BINARY:
        return QVariant();
    default:
        if (textLaenge <= 0 || def.DataType == ftUnknown)
            return QVariant();
        return DatenbankText(QString::fromUtf8(text, textLaenge));
    }
}

// The rows a table yields must add up to the count its definition holds;
// a cut-off file ends its pages early.
void vollstaendigPruefen(MdbTableDef *tabelle, qsizetype gelesen, const QString &name, const QString &datei)
{
    if (qsizetype(tabelle->num_rows) != gelesen)
        throw DatenbankFehler(
            QString("Die Tabelle '%1' der Datei '%2' ist unvollständig (%3 von %4 Datensätzen lesbar).")
                .arg(FehlerAuszug(name, 80), datei, QString::number(gelesen),
                     QString::number(tabelle->num_rows)));
}

// Every data page the table's map lists must belong to the table: a
// definition page copied over another table's lists that table's pages,
// which the library skips, and the table would read as empty.
void seitenPruefen(MdbHandle *mdb, MdbTableDef *tabelle, const MdbCatalogEntry *eintrag, const QString &name,
                   const QString &datei)
{
    if (!tabelle->usage_map || tabelle->map_sz == 0)
        return;
    const long eigene = long(eintrag->table_pg);
    gint32 seite = 0;
    for (int n = 0; n < 1 << 20; ++n) {
        const gint32 naechste =
            mdb_map_find_next(mdb, tabelle->usage_map, guint(tabelle->map_sz), guint32(seite));
        if (naechste <= seite)
            return;
        seite = naechste;
        if (mdb_read_pg(mdb, gulong(seite)) != ssize_t(mdb->fmt->pg_size))
            continue;
        if (mdb->pg_buf[0] == 0x01 && mdb_get_int32(mdb->pg_buf, 4) != eigene)
            throw DatenbankFehler(
                QString("Die Tabelle '%1' der Datei '%2' ist beschädigt (ihre Definition passt nicht zu "
                        "ihren Daten).")
                    .arg(FehlerAuszug(name, 80), datei));
    }
}

// A table read as empty must own no data page with rows: the definition of
// an empty table copied over another's would hide the other's rows.
void leerPruefen(MdbHandle *mdb, const MdbCatalogEntry *eintrag, qint64 dateiGroesse, const QString &name,
                 const QString &datei)
{
    const qint64 seitenGroesse = mdb->fmt->pg_size;
    const int zaehler = mdb->fmt->row_count_offset;
    const long eigene = long(eintrag->table_pg);
    for (qint64 seite = 1; seite < dateiGroesse / seitenGroesse; ++seite) {
        if (mdb_read_pg(mdb, gulong(seite)) != ssize_t(seitenGroesse))
            return;
        if (mdb->pg_buf[0] != 0x01 || mdb_get_int32(mdb->pg_buf, 4) != eigene)
            continue;
        const int zeilen = mdb_get_int16(mdb->pg_buf, zaehler);
        for (int i = 0; i < zeilen && zaehler + 2 + 2 * i + 2 <= seitenGroesse; ++i) {
            // Flags 0x4000 (deleted) and 0x8000 (moved elsewhere) mark no row of its own.
            if ((mdb_get_int16(mdb->pg_buf, zaehler + 2 + 2 * i) & 0xc000) == 0)
                throw DatenbankFehler(QString("Die Tabelle '%1' der Datei '%2' ist beschädigt (ihre Definition "
                                              "passt nicht zu ihren Daten).")
                                          .arg(FehlerAuszug(name, 80), datei));
        }
    }
}

QByteArray tabellenNamenLesen(const QString &datei)
{
    Mdb mdb(datei);
    // The catalog is the table MSysObjects: a list cut short would lose tables silently.
    char katalogName[] = "MSysObjects";
    MdbTableDef *katalog = mdb_read_table_by_name(mdb.handle, katalogName, MDB_TABLE);
    if (!katalog)
        throw DatenbankFehler(
            QString("Das Inhaltsverzeichnis der Access-Datei '%1' ist nicht lesbar.").arg(datei));
    qsizetype objekte = 0;
    if (mdb_read_columns(katalog)) {
        mdb_rewind_table(katalog);
        while (mdb_fetch_row(katalog))
            ++objekte;
    }
    const unsigned int erwartet = katalog->num_rows;
    mdb_free_tabledef(katalog);
    if (qsizetype(erwartet) != objekte)
        throw DatenbankFehler(
            QString("Das Inhaltsverzeichnis der Access-Datei '%1' ist unvollständig.").arg(datei));
    QStringList namen;
    QList<bool> system;
    for (MdbCatalogEntry *eintrag : mdb.tabellen()) {
        namen << eintragName(eintrag);
        system << istSystemtabelle(eintrag);
    }
    QByteArray aus;
    QDataStream s(&aus, QIODevice::WriteOnly);
    s << namen << system;
    return aus;
}

QByteArray tabelleLesen(const QString &datei, const QString &name)
{
    Mdb mdb(datei);
    MdbCatalogEntry *gefunden = nullptr;
    for (MdbCatalogEntry *eintrag : mdb.tabellen())
        if (eintragName(eintrag) == name)
            gefunden = eintrag;
    if (!gefunden)
        for (MdbCatalogEntry *eintrag : mdb.tabellen())
            if (eintragName(eintrag).compare(name, Qt::CaseInsensitive) == 0)
                gefunden = eintrag;
    if (!gefunden)
        throw DatenbankFehler(QString("Die Tabelle '%1' gibt es in der Datenbank '%2' nicht.")
                                  .arg(FehlerAuszug(name, 80), datei));

    MdbTableDef *tabelle = mdb_read_table(gefunden);
    if (!tabelle)
        throw DatenbankFehler(
            QString("Die Tabelle '%1' der Datei '%2' ist nicht lesbar.").arg(FehlerAuszug(name, 80), datei));
    struct Frei
    {
        MdbTableDef *t;
        ~Frei() { mdb_free_tabledef(t); }
    } frei{tabelle};
    if (!mdb_read_columns(tabelle) || !tabelle->columns || tabelle->columns->len != tabelle->num_cols)
        throw DatenbankFehler(QString("Die Felder der Tabelle '%1' der Datei '%2' sind nicht lesbar.")
                                  .arg(FehlerAuszug(name, 80), datei));

    // mdbtools copies each value into a buffer of the bind size (and allocates
    // one per value): read with a small one, and again with a large one only
    // when a text filled it.
    const bool jet3 = mdb.handle->f->jet_version == MDB_VER_JET3;
    const int anzahl = int(tabelle->num_cols);
    std::vector<MdbColumn *> spalten;
    QList<TFieldDef> felder;
    for (int i = 0; i < anzahl; ++i) {
        auto *spalte = static_cast<MdbColumn *>(g_ptr_array_index(tabelle->columns, guint(i)));
        if (!spalte)
            throw DatenbankFehler(QString("Die Felder der Tabelle '%1' der Datei '%2' sind nicht lesbar.")
                                      .arg(FehlerAuszug(name, 80), datei));
        spalten.push_back(spalte);
        felder << feldDef(spalte, jet3);
    }
    ADOTabellenDaten daten;
    for (const size_t bindGroesse : {size_t(1) << 16, size_t(1) << 23}) {
        mdb_set_bind_size(mdb.handle, bindGroesse);
        std::vector<std::vector<char>> texte(size_t(anzahl), std::vector<char>(bindGroesse + 1, '\0'));
        std::vector<int> laengen(size_t(anzahl), 0);
        for (int i = 0; i < anzahl; ++i)
            mdb_bind_column(tabelle, i + 1, texte[size_t(i)].data(), &laengen[size_t(i)]);
        daten = ADOTabellenDaten{felder, {}, {}};
        std::vector<bool> unlesbar(size_t(anzahl), false);
        bool voll = false;
        mdb_rewind_table(tabelle);
        while (mdb_fetch_row(tabelle)) {
            QVariantList zeile;
            zeile.reserve(anzahl);
            for (int i = 0; i < anzahl; ++i) {
                const int laenge = std::clamp(laengen[size_t(i)], 0, int(bindGroesse));
                voll = voll || laenge + 1 >= int(bindGroesse);
                bool verloren = false;
                zeile << spaltenWert(mdb.handle, spalten[size_t(i)], felder.at(i), texte[size_t(i)].data(), laenge,
                                     verloren);
                if (verloren)
                    unlesbar[size_t(i)] = true;
            }
            daten.Zeilen << zeile;
        }
        // A column with values that cannot be decoded reads as null throughout
        // and says so by its type.
        for (int i = 0; i < anzahl; ++i) {
            if (!unlesbar[size_t(i)])
                continue;
            daten.Felder[i].DataType = ftUnknown;
            daten.Felder[i].Size = 0;
            for (QVariantList &zeile : daten.Zeilen)
                zeile[i] = QVariant();
        }
        if (!voll)
            break;
    }
    vollstaendigPruefen(tabelle, daten.Zeilen.size(), name, datei);
    seitenPruefen(mdb.handle, tabelle, gefunden, name, datei);
    if (daten.Zeilen.isEmpty())
        leerPruefen(mdb.handle, gefunden, QFileInfo(datei).size(), name, datei);

    QByteArray aus;
    QDataStream s(&aus, QIODevice::WriteOnly);
    s << qint32(daten.Felder.size());
    for (const TFieldDef &f : std::as_const(daten.Felder))
        s << f.Name << qint32(f.DataType) << qint32(f.Size);
    s << daten.Zeilen;
    return aus;
}

} // namespace

void ADOJetDatenbank::setZeitgrenzeMs(int ms)
{
    zeitgrenze = ms;
}

int ADOJetDatenbank::zeitgrenzeMs()
{
    return zeitgrenze;
}

void ADOJetDatenbank::setSpeichergrenze(qint64 bytes)
{
    speichergrenze = bytes;
}

ADOJetDatenbank::ADOJetDatenbank(const QString &datei) : ADODatenbank(datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw DatenbankFehler(DateiNichtLesbar(datei));
    const QByteArray kopf = f.read(0x20);
    const qint64 groesse = f.size();
    const auto kaputt = [&](const QString &grund) {
        return DatenbankFehler(
            QString("Die Access-Datei '%1' ist beschädigt oder unvollständig (%2).").arg(datei, grund));
    };
    if (kopf.size() < 0x20 || kopf.left(4) != QByteArray("\x00\x01\x00\x00", 4))
        throw kaputt("Dateikopf");
    const int version = uchar(kopf.at(0x14));
    if (version > MDB_VER_ACCDB_2019)
        throw DatenbankFehler(QString("Die Access-Datei '%1' hat ein unbekanntes Format (Version %2).")
                                  .arg(datei)
                                  .arg(version));
    const qint64 seite = version == MDB_VER_JET3 ? 2048 : 4096;
    // The table of all objects starts on page 2.
    if (groesse < 3 * seite)
        throw kaputt("zu kurz");
    if (groesse % seite != 0)
        throw kaputt("keine ganze Zahl von Seiten");
}

QStringList ADOJetDatenbank::Tabellennamen(bool systemTabellen)
{
    const QString datei = Datei();
    QDataStream s(imKindprozess(datei, [&] { return tabellenNamenLesen(datei); }));
    QStringList namen;
    QList<bool> system;
    s >> namen >> system;
    if (s.status() != QDataStream::Ok || namen.size() != system.size())
        throw DatenbankFehler(
            QString("Die Access-Datei '%1' ist beschädigt und kann nicht gelesen werden.").arg(datei));
    QStringList ergebnis;
    for (int i = 0; i < namen.size(); ++i)
        if (systemTabellen || !system.at(i))
            ergebnis << namen.at(i);
    std::sort(ergebnis.begin(), ergebnis.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return ergebnis;
}

ADOTabellenDaten ADOJetDatenbank::TabelleLesen(const QString &name)
{
    const QString datei = Datei();
    QDataStream s(imKindprozess(datei, [&] { return tabelleLesen(datei, name); }));
    ADOTabellenDaten daten;
    qint32 anzahl = 0;
    s >> anzahl;
    for (qint32 i = 0; i < anzahl && s.status() == QDataStream::Ok; ++i) {
        TFieldDef def;
        qint32 typ = 0, groesse = 0;
        s >> def.Name >> typ >> groesse;
        def.DataType = TFieldType(typ);
        def.Size = groesse;
        daten.Felder << def;
    }
    s >> daten.Zeilen;
    if (s.status() != QDataStream::Ok)
        throw DatenbankFehler(
            QString("Die Access-Datei '%1' ist beschädigt und kann nicht gelesen werden.").arg(datei));
    return daten;
}

ADOTabellenDaten ADOJetDatenbank::AbfrageLesen(const QString &sql)
{
    static const QRegularExpression ganzeTabelle(
        "^\\s*SELECT\\s+\\*\\s+FROM\\s+(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([^\\s;]+))\\s*;?\\s*$",
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ganzeTabelle.match(sql);
    if (!m.hasMatch())
        throw DatenbankFehler(
            QString(
                "Aus der Access-Datei '%1' können nur ganze Tabellen gelesen werden (SELECT * FROM Tabelle).")
                .arg(Datei()));
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return TabelleLesen(m.captured(i));
    return TabelleLesen(QString());
}

void ADOJetDatenbank::nurLesen() const
{
    throw DatenbankFehler(
        QString("Die Access-Datei '%1' (Jet/ACE) kann nur gelesen, nicht geändert werden.").arg(Datei()));
}

int ADOJetDatenbank::Ausfuehren(const QString &)
{
    nurLesen();
}

QVariant ADOJetDatenbank::Einfuegen(const QString &, const QList<TFieldDef> &, const QVariantList &)
{
    nurLesen();
}

void ADOJetDatenbank::Aendern(const QString &, const QList<TFieldDef> &, const QVariant &,
                              const QVariantList &, const QVariantList &)
{
    nurLesen();
}
