// Files at and beyond what the sheet is made for: a CSV file with one
// 50 MB field (import, repaint with the cell in view, column sizing), a
// dBASE table of 200 MB of deleted one-byte records and one whose records
// overflow the sheet (read time and the longest time the window went
// without its events), and an Excel 4 file over the size limit. Times in
// milliseconds; memory is the growth of the peak resident size during the step.

#include "BenchHilfen.h"
#include "platform/Application.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "sheet/HF1Book.h"

#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr qint64 FeldBytes = qint64(50) << 20;

bool schreiben(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

// A dBASE table with one field of length 1 (record length 2) or none (record
// length 1: deletion flag only), `saetze` records, all deleted or all present.
bool dbaseSchreiben(const QString &pfad, qint64 saetze, bool geloescht, bool mitFeld)
{
    const int kopfLaenge = 32 + (mitFeld ? 32 : 0) + 1;
    const int satzLaenge = mitFeld ? 2 : 1;
    QByteArray kopf(kopfLaenge, '\0');
    kopf[0] = 3;
    const qint32 anzahl = qint32(saetze);
    std::memcpy(kopf.data() + 4, &anzahl, 4);
    const qint16 kl = qint16(kopfLaenge), sl = qint16(satzLaenge);
    std::memcpy(kopf.data() + 8, &kl, 2);
    std::memcpy(kopf.data() + 10, &sl, 2);
    if (mitFeld) {
        kopf[32] = 'A';
        kopf[32 + 11] = 'C';
        kopf[32 + 16] = 1;
    }
    kopf[kopfLaenge - 1] = 0x0D;
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(kopf) != kopf.size())
        return false;
    QByteArray block(qsizetype(satzLaenge) * 65536, geloescht ? '*' : ' ');
    if (mitFeld)
        for (qsizetype i = 1; i < block.size(); i += 2)
            block[i] = 'x';
    for (qint64 rest = saetze; rest > 0; rest -= 65536) {
        const qsizetype n = qsizetype(std::min<qint64>(rest, 65536)) * satzLaenge;
        if (f.write(block.constData(), n) != n)
            return false;
    }
    return true;
}

// The longest time between two ticks of a 10 ms timer while `schritt` runs:
// how long the window went without its events.
double laengsteLuecke(const std::function<void()> &schritt)
{
    QElapsedTimer uhr;
    uhr.start();
    qint64 letzte = 0;
    qint64 luecke = 0;
    QTimer takt;
    takt.setInterval(10);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.elapsed();
        luecke = std::max(luecke, jetzt - letzte);
        letzte = jetzt;
    });
    takt.start();
    schritt();
    luecke = std::max(luecke, uhr.elapsed() - letzte);
    return double(luecke);
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    // Notices and error boxes are answered without a window.
    Modal::setHandler([](QDialog *) { return 1; });
    QTemporaryDir ordner;

    // One CSV field of 50 MB between two short ones.
    const QString csv = ordner.filePath("lang.csv");
    {
        QByteArray daten = "a;";
        daten += QByteArray(FeldBytes, 'x');
        daten += ";b\r\n";
        if (!schreiben(csv, daten))
            return 2;
    }
    auto book = std::make_unique<THF1Book>();
    book->resize(900, 500);
    book->show();
    QCoreApplication::processEvents();
    const Messung boden = messen([&] {
        QFile f(csv);
        f.open(QIODevice::ReadOnly);
        volatile qsizetype n = f.readAll().size();
        (void)n;
    });
    const Messung einlesen = messen([&] { book->ReadCSVDatei(csv); });
    QCoreApplication::processEvents();
    book->Hf1Grid()->setCol(2);
    const Messung neuZeichnen = messen([&] { book->Hf1Grid()->viewport()->repaint(); });
    const Messung breiten = messen([&] { book->ColWidthAuto(); });
    std::printf("CSV with one field of %lld bytes; column B is %d px wide\n", static_cast<long long>(FeldBytes),
                book->Hf1Grid()->ColWidths(2));
    zeile("ReadCSVDatei", einlesen, "reading the file's bytes", &boden, 10.0);
    zeile("repaint with the cell in view", neuZeichnen);
    if (neuZeichnen.ms > 100) {
        std::printf("  (target < 100 ms: MISSED)\n");
        ++fehler;
    }
    zeile("ColWidthAuto", breiten);

    // dBASE: 200 MB of deleted records without fields, and 100 M present records.
    const QString geloescht = ordner.filePath("geloescht.dbf");
    const QString voll = ordner.filePath("voll.dbf");
    if (!dbaseSchreiben(geloescht, qint64(200) << 20, true, false) ||
        !dbaseSchreiben(voll, 100'000'000, false, true))
        return 2;
    Messung dbGeloescht;
    const double lueckeGeloescht =
        laengsteLuecke([&] { dbGeloescht = messen([&] { book->ReadDbaseDatei(geloescht); }); });
    Messung dbVoll;
    const double lueckeVoll = laengsteLuecke([&] { dbVoll = messen([&] { book->ReadDbaseDatei(voll); }); });
    zeile("ReadDbaseDatei, 200 M deleted records", dbGeloescht);
    std::printf("  longest time without events: %.0f ms\n", lueckeGeloescht);
    zeile("ReadDbaseDatei, 100 M records (sheet full)", dbVoll);
    std::printf("  longest time without events: %.0f ms\n", lueckeVoll);
    QFile::remove(geloescht);
    QFile::remove(voll);

    // Excel 4 over 256 MB: refused before anything is read (a sparse file).
    const QString xls = ordner.filePath("gross.xls");
    {
        QFile f(xls);
        if (!f.open(QIODevice::WriteOnly) || !f.resize((qint64(400) << 20)))
            return 2;
    }
    const Messung excel = messen([&] {
        try {
            book->ReadExcelDatei(xls);
        } catch (...) {
        }
    });
    zeile("ReadExcelDatei, 400 MB file refused", excel);
    return fehler == 0 ? 0 : 1;
}
