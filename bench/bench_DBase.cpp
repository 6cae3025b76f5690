// dBASE import of a full-size table (16383 records x 256 fields, the most
// the sheet holds below its row of names), next to a plain C++ floor that
// does the same work (reads the records, makes every cell's text and finds
// every column's widest text), measured in the same run. Times in
// milliseconds; memory is the growth of the peak resident size during the step.

#include "BenchHilfen.h"
#include "platform/Application.h"
#include "platform/Ansi.h"
#include "platform/Datenbanktext.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "tools/EigeneTools.h"
#include "sheet/DBaseConnect.h"
#include "sheet/HF1Book.h"

#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <array>
#include <ctime>

namespace {

constexpr int Felder = Spalten;
constexpr int Saetze = Zeilen - 1; // below the row of names

struct Spalte
{
    char typ;
    int laenge;
};

// Fields cycle through text, number, date and logical; every 50th record is deleted.
std::vector<Spalte> spalten()
{
    std::vector<Spalte> s;
    const Spalte muster[] = {{'C', 12}, {'N', 10}, {'D', 8}, {'C', 6}, {'N', 8}, {'L', 1}};
    for (int i = 0; i < Felder; ++i)
        s.push_back(muster[i % 6]);
    return s;
}

QByteArray tabelleErzeugen(const std::vector<Spalte> &sp)
{
    int satzLaenge = 1;
    for (const Spalte &s : sp)
        satzLaenge += s.laenge;
    const int kopfLaenge = 32 + 32 * Felder + 1;
    QByteArray b(kopfLaenge, '\0');
    b[0] = 3;
    const int anzahl = Saetze + Saetze / 49; // room for the deleted ones
    std::memcpy(b.data() + 4, &anzahl, 4);
    const qint16 kl = qint16(kopfLaenge), sl = qint16(satzLaenge);
    std::memcpy(b.data() + 8, &kl, 2);
    std::memcpy(b.data() + 10, &sl, 2);
    for (int i = 0; i < Felder; ++i) {
        char *e = b.data() + 32 + 32 * i;
        std::snprintf(e, 11, "F%d", i + 1);
        e[11] = sp[size_t(i)].typ;
        e[16] = char(sp[size_t(i)].laenge);
    }
    b[kopfLaenge - 1] = 0x0D;

    const char *woerter[] = {"Acker", "Wiese", "M\x81hle", "Stra\xE1" "e", "Weizen", "Gerste", "\x94lraps", "Mais"};
    std::mt19937 zufall(19708);
    b.reserve(kopfLaenge + qsizetype(anzahl) * satzLaenge + 1);
    std::string satz(size_t(satzLaenge), ' ');
    char wert[32];
    for (int r = 0; r < anzahl; ++r) {
        std::fill(satz.begin(), satz.end(), ' ');
        satz[0] = r % 50 == 49 ? '*' : ' ';
        size_t pos = 1;
        for (const Spalte &s : sp) {
            int n = 0;
            switch (s.typ) {
            case 'C': n = std::snprintf(wert, sizeof wert, "%s", woerter[zufall() % 8]); break;
            case 'N': n = std::snprintf(wert, sizeof wert, "%*.2f", s.laenge, double(zufall() % 1000000) / 100.0 - 5000); break;
            case 'D': n = std::snprintf(wert, sizeof wert, "%04d%02d%02d", 1990 + int(zufall() % 35), 1 + int(zufall() % 12), 1 + int(zufall() % 28)); break;
            default: n = std::snprintf(wert, sizeof wert, "%c", "TF?"[zufall() % 3]); break;
            }
            std::memcpy(&satz[pos], wert, size_t(std::min(n, s.laenge)));
            pos += size_t(s.laenge);
        }
        b.append(satz.data(), qsizetype(satz.size()));
    }
    b += char(0x1A);
    return b;
}

// The table opened with stdio and its header and descriptors read: the
// records' count, the fields' types and lengths, room for one record.
// nullptr when the file cannot be read so far.
FILE *bodenOeffnen(const char *pfad, int &anzahl, std::vector<Spalte> &felder, std::vector<char> &satz)
{
    FILE *f = std::fopen(pfad, "rb");
    if (f == nullptr)
        return nullptr;
    unsigned char kopf[32];
    qint16 kl = 0, sl = 0;
    std::vector<unsigned char> eintraege;
    if (std::fread(kopf, 1, 32, f) == 32) {
        std::memcpy(&anzahl, kopf + 4, 4);
        std::memcpy(&kl, kopf + 8, 2);
        std::memcpy(&sl, kopf + 10, 2);
        eintraege.resize(size_t(std::max(kl - 32, 0)));
    }
    if (kl <= 32 || std::fread(eintraege.data(), 1, eintraege.size(), f) != eintraege.size()) {
        std::fclose(f);
        return nullptr;
    }
    for (size_t i = 0; i + 32 <= eintraege.size() && eintraege[i] != 0x0D; i += 32)
        felder.push_back({char(eintraege[i + 11]), eintraege[i + 16]});
    satz.resize(static_cast<size_t>(std::max<qint16>(sl, 1)));
    return f;
}

// The records read one by one with stdio, the deleted ones skipped, every
// field trimmed into a std::string: the reading part of the floor.
long bodenLesen(const char *pfad, std::vector<std::string> &ziel)
{
    int anzahl = 0;
    std::vector<Spalte> felder;
    std::vector<char> satz;
    FILE *f = bodenOeffnen(pfad, anzahl, felder, satz);
    if (f == nullptr)
        return -1;
    long gelesen = 0;
    for (int r = 0; r < anzahl && std::fread(satz.data(), 1, satz.size(), f) == satz.size(); ++r) {
        if (satz[0] == '*')
            continue;
        size_t pos = 1;
        for (const Spalte &s : felder) {
            size_t a = pos, e = pos + size_t(s.laenge);
            while (e > a && satz[e - 1] == ' ')
                --e;
            while (a < e && satz[a] == ' ')
                ++a;
            ziel.emplace_back(satz.data() + a, e - a);
            pos += size_t(s.laenge);
        }
        ++gelesen;
    }
    std::fclose(f);
    return gelesen;
}

// What the floor knows of the table's code page and of the sheet's font:
// every byte's character as UTF-8 (control characters as blanks) and every
// byte's width, QFontMetrics asked once per character.
struct BodenTabellen
{
    std::array<std::string, 256> utf8;
    std::array<int, 256> breite{};

    explicit BodenTabellen(const QFont &schrift)
    {
        const QFontMetrics fm(schrift);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString zeichen =
                DatenbankText(CodeseiteZuText(QByteArrayView(&byte, 1), Codeseite::Dos850));
            utf8[size_t(b)] = zeichen.toStdString();
            breite[size_t(b)] = fm.horizontalAdvance(zeichen);
        }
    }
};

// The floor: the records read with stdio, the deleted ones skipped, every
// field's cell text made as the import makes it (text through the code
// page's table, leading blanks kept; a number's digits trimmed, with a comma
// and without trailing zeros; a date as day.month.year; a logical as True or
// False) and every column's widest shown text found by summing the widths of
// its characters (numbers shown with two decimals).
long bodenZellen(const char *pfad, const BodenTabellen &t, std::vector<std::string> &ziel,
                 std::vector<int> &breiten)
{
    int anzahl = 0;
    std::vector<Spalte> felder;
    std::vector<char> satz;
    FILE *f = bodenOeffnen(pfad, anzahl, felder, satz);
    if (f == nullptr)
        return -1;
    breiten.assign(felder.size(), 0);
    const auto breite = [&](char c) { return t.breite[static_cast<unsigned char>(c)]; };
    long gelesen = 0;
    for (int r = 0; r < anzahl && std::fread(satz.data(), 1, satz.size(), f) == satz.size(); ++r) {
        if (satz[0] == '*')
            continue;
        const char *feld = satz.data() + 1;
        for (size_t i = 0; i < felder.size(); ++i) {
            const int l = felder[i].laenge;
            const char *a = feld, *e = feld + l;
            feld = e;
            while (e > a && static_cast<unsigned char>(e[-1]) <= ' ')
                --e;
            std::string &text = ziel.emplace_back();
            int b = 0;
            switch (felder[i].typ) {
            case 'N': {
                while (a < e && *a == ' ')
                    ++a;
                const bool negativ = a < e && *a == '-';
                a += negativ ? 1 : 0;
                while (a < e && *a == '0')
                    ++a;
                const char *punkt = std::find(a, e, '.');
                const char *bruchEnde = e;
                while (bruchEnde > punkt + 1 && bruchEnde[-1] == '0')
                    --bruchEnde;
                const bool bruch = bruchEnde > punkt + 1;
                if (negativ && (punkt > a || bruch))
                    text.push_back('-');
                if (punkt == a)
                    text.push_back('0');
                text.append(a, punkt);
                if (bruch) {
                    text.push_back(',');
                    text.append(punkt + 1, bruchEnde);
                }
                for (const char c : text)
                    b += breite(c);
                const int stellen = bruch ? int(bruchEnde - punkt - 1) : 0;
                b += (bruch ? 0 : breite(',')) + std::max(0, 2 - stellen) * breite('0');
                break;
            }
            case 'D':
                if (e - a == 8) {
                    const char datum[10] = {a[6], a[7], '.', a[4], a[5], '.', a[0], a[1], a[2], a[3]};
                    text.assign(datum, 10);
                    for (const char c : text)
                        b += breite(c);
                }
                break;
            case 'L':
                text = a < e && (*a == 'T' || *a == 't' || *a == 'Y' || *a == 'y') ? "True" : "False";
                for (const char c : text)
                    b += breite(c);
                break;
            default: {
                bool vorn = true; // leading blanks are kept in the cell, not shown
                for (const char *p = a; p < e; ++p) {
                    const auto byte = static_cast<unsigned char>(*p);
                    text += t.utf8[byte];
                    vorn = vorn && byte == ' ';
                    b += vorn ? 0 : t.breite[byte];
                }
                break;
            }
            }
            breiten[i] = std::max(breiten[i], b);
        }
        ++gelesen;
    }
    std::fclose(f);
    return gelesen;
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    // The import's notices, if any, are answered without a window.
    Modal::setHandler([](QDialog *) { return 1; });

    QTemporaryDir dir;
    const QString pfad = dir.filePath("voll.dbf");
    const std::vector<Spalte> sp = spalten();
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(tabelleErzeugen(sp)) < 0) {
            std::printf("cannot write %s\n", qPrintable(pfad));
            return 1;
        }
    }
    const QByteArray pfad8 = QFile::encodeName(pfad);
    {
        // Warm the page cache so that neither side pays for the first read.
        std::vector<std::string> warm;
        bodenLesen(pfad8.constData(), warm);
    }

    THF1Book book;
    book.resize(1000, 700);
    book.show();
    QCoreApplication::processEvents();

    // BENCH_NUR_IMPORT=n: only n imports, each one's processor time printed
    // (for a profiler such as callgrind with --toggle-collect on the import).
    if (const int nur = qEnvironmentVariableIntValue("BENCH_NUR_IMPORT"); nur > 0) {
        for (int i = 0; i < nur; ++i) {
            timespec vorher{}, nachher{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &vorher);
            book.ReadDbaseDatei(pfad);
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &nachher);
            std::printf("import %d: %.1f ms processor time\n", i + 1,
                        double(nachher.tv_sec - vorher.tv_sec) * 1e3 + double(nachher.tv_nsec - vorher.tv_nsec) / 1e6);
        }
        return 0;
    }

    // The import in turn with its floor, the median of the runs kept; the
    // floor's reading part alone for the reader's line.
    long bodenSaetze = 0;
    std::vector<int> bodenBreiten;
    const std::vector<Messung> paar =
        abwechselnd({[&] {
                         const BodenTabellen tabellen(book.Hf1Grid()->font());
                         std::vector<std::string> texte;
                         texte.reserve(size_t(Saetze) * Felder);
                         bodenSaetze = bodenZellen(pfad8.constData(), tabellen, texte, bodenBreiten);
                     },
                     [&] { book.ReadDbaseDatei(pfad); },
                     [&] {
                         std::vector<std::string> texte;
                         texte.reserve(size_t(Saetze) * Felder);
                         bodenLesen(pfad8.constData(), texte);
                     }});
    const Messung &boden = paar[0];
    const Messung &import = paar[1];
    const Messung &bodenNurLesen = paar[2];

    long lesenSaetze = 0;
    const Messung nurLesen = messen([&] {
        TDBaseTable t;
        t.LoadDatei(pfad);
        volatile long summe = 0;
        for (int r = 1; r <= t.SatzAnzahl(); ++r) {
            t.ReadSatz(r);
            if (t.Geloescht())
                continue;
            for (int i = 0; i < t.FeldAnzahl(); ++i)
                summe = summe + t.GetFeld(i)->FeldString.size();
            ++lesenSaetze;
        }
    });

    // The code page of the texts: one pass over the text fields of every record.
    const Messung codeseite = messen([&] {
        TDBaseTable t;
        t.LoadDatei(pfad);
        if (t.TextCodeseite() != Codeseite::Dos850) {
            std::printf("code page of the table not recognised as 850\n");
            ++fehler;
        }
    });

    // The cell values as the import makes them, without writing them.
    const Messung werte = messen([&] {
        TDBaseTable t;
        t.LoadDatei(pfad);
        volatile long summe = 0;
        std::string zahl;
        for (int r = 1; r <= t.SatzAnzahl(); ++r) {
            t.ReadSatz(r);
            if (t.Geloescht())
                continue;
            for (int i = 0; i < t.FeldAnzahl(); ++i) {
                const TDBaseFeld *f = t.GetFeld(i);
                if (f->FeldTyp() == QLatin1String("N")) {
                    if (!static_cast<const TDBaseFloatFeld *>(f)->ZellText(zahl))
                        FloatToStrUtf8(double(f->AsFloat()), zahl);
                    summe = summe + long(zahl.size());
                } else {
                    summe = summe + t.Text(f->AsString()).size();
                }
            }
        }
    });

    const bool vollstaendig = book.LastRow() == Saetze + 1 && book.LastCol() == Felder;
    if (!vollstaendig) {
        std::printf("import incomplete: %d rows, %d columns\n", book.LastRow(), book.LastCol());
        ++fehler;
    }
    const Messung breiten = messen([&] { book.ColWidthAuto(); });

    std::printf("dBASE table of %d fields x %d present records (%lld bytes), %ld records read by the floor\n", Felder,
                Saetze, static_cast<long long>(QFile(pfad).size()), bodenSaetze);
    const char *bodenName = "stdio: cell texts, widest per column";
    const char *lesenName = "stdio records into std::string";
    zeile("ReadDbaseDatei (with column sizing)", import, bodenName, &boden, 3.0, 100.0);
    zeile("  of it ColWidthAuto (measured again)", breiten);
    zeile("  TDBaseTable: every record read", nurLesen, lesenName, &bodenNurLesen);
    zeile("  the same, every cell value made", werte, bodenName, &boden);
    // The code page of the texts: at most a tenth of the whole import.
    zeile("  of it the code page of the texts", codeseite, "ReadDbaseDatei", &import, 0.1);
    return zusammenfassung("bench_DBase");
}
