// The dBASE import's ways from a record's bytes straight to a cell's text
// against the way through the field's value (WertAusSatz and the field's
// views) they stand beside, over generated field bytes; and a whole import
// of a generated table against the texts that way gives.

#include "platform/Codeseitenwahl.h"
#include "platform/Format.h"
#include "sheet/DBaseConnect.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/DBaseBauer.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <string>

class tst_DBaseZelltexte : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void zahlWieUeberDenWert_data();
    void zahlWieUeberDenWert();
    void datumWieAsString();
    void kurzdatumNurDeutsch_data();
    void kurzdatumNurDeutsch();
    void logischWieAsBoolean();
    void einlesenWieUeberDieWerte_data();
    void einlesenWieUeberDieWerte();
};

namespace {

// A record of one field (offset 1) after the deletion flag.
QByteArray satz(const QByteArray &feldBytes)
{
    return ' ' + feldBytes;
}

// Field bytes of the kinds a number field holds, and of the kinds that
// must go the general way: blanks and zero bytes around, signs, leading
// zeros, one or two marks, '*' overflow, exponents, 15 and more digits,
// letters and control bytes.
QByteArray zahlFeld(std::mt19937_64 &z, int laenge)
{
    std::string t;
    const auto ziffern = [&](int n) {
        for (int k = 0; k < n; ++k)
            t.push_back(char('0' + z() % 10));
    };
    switch (z() % 12) {
    case 0: { // anything from the characters of number texts and their neighbours
        static const char zeichen[] = " \0+-0123456789.,*eE\tx\x80\x01";
        const int n = int(z() % unsigned(laenge + 1));
        for (int k = 0; k < n; ++k)
            t.push_back(zeichen[z() % (sizeof zeichen - 1)]);
        break;
    }
    case 1:
        t.assign(size_t(z() % unsigned(laenge + 1)), '*');
        break;
    default: { // the plain form, sometimes spoilt
        t.append(size_t(z() % 3), ' ');
        if (z() % 3 == 0)
            t.push_back(z() % 2 == 0 ? '-' : '+');
        t.append(z() % 4 == 0 ? size_t(z() % 4) : 0, '0');
        ziffern(int(z() % 19));
        if (z() % 2 == 0) {
            t.push_back(z() % 3 == 0 ? ',' : '.');
            t.append(z() % 4 == 0 ? size_t(z() % 6) : 0, '0');
            ziffern(int(z() % 12));
        }
        switch (z() % 16) {
        case 0:
            t.push_back(z() % 2 == 0 ? 'e' : 'E');
            t.append(std::to_string(int(z() % 40) - 20));
            break;
        case 1:
            t.push_back(z() % 2 == 0 ? '.' : ',');
            break;
        case 2:
            t.insert(t.begin() + std::ptrdiff_t(z() % (t.size() + 1)), char(z() % 2 == 0 ? '\0' : '\t'));
            break;
        case 3:
            t.insert(t.begin() + std::ptrdiff_t(z() % (t.size() + 1)), ' ');
            break;
        default:
            break;
        }
        t.append(size_t(z() % 3), ' ');
        break;
    }
    }
    QByteArray b = QByteArray::fromStdString(t).left(laenge);
    if (z() % 2 == 0)
        b = QByteArray(laenge - b.size(), ' ') + b; // right-aligned, as dBASE writes numbers
    b += QByteArray(laenge - b.size(), z() % 8 == 0 ? '\0' : ' ');
    return b;
}

QString alsText(const char *bytes, int n)
{
    return QString::fromUtf8(bytes, n);
}

} // namespace

void tst_DBaseZelltexte::cleanup()
{
    FormatDeutsch();
    DruckEinstellungenZuruecksetzen();
}

void tst_DBaseZelltexte::zahlWieUeberDenWert_data()
{
    QTest::addColumn<QChar>("trenner");
    QTest::newRow("comma") << QChar(',');
    QTest::newRow("point") << QChar('.');
    QTest::newRow("Arabic comma, two UTF-8 bytes") << QChar(0x066B);
}

void tst_DBaseZelltexte::zahlWieUeberDenWert()
{
    QFETCH(QChar, trenner);
    FormatSettings().DecimalSeparator = trenner;
    const std::string trennerText = TDBaseFloatFeld::DezimaltrennerUtf8();
    std::mt19937_64 z(19708 + trenner.unicode());
    long long direkt = 0;
    const long long anzahl = 300000;
    for (long long i = 0; i < anzahl; ++i) {
        const int laenge = 1 + int(z() % 24);
        const QByteArray bytes = satz(zahlFeld(z, laenge));
        TDBaseFloatFeld feld;
        feld.SetFeldLaenge(1, laenge);
        char schnell[TDBaseFloatFeld::ZellTextPlatz];
        const int n = feld.ZellTextAusSatz(bytes.constData(), trennerText, schnell);
        feld.WertAusSatz(bytes.constData());
        std::string erwartet;
        const QString wo = QString("\"%1\"").arg(QString::fromLatin1(bytes.toPercentEncoding(" ")));
        if (n < 0) {
            // Left to the general way: no plain form, or ZellText does not take it.
            const QByteArray kern = bytes.mid(1).trimmed();
            QVERIFY2(feld.KeineZahl() || !feld.ZellText(erwartet) || kern.contains('\0') ||
                         kern.contains('\t'),
                     qPrintable(wo));
            continue;
        }
        ++direkt;
        // The general way: the value read, no notice of a no-number value,
        // the text from its digits, which is the text of the value as a double.
        QVERIFY2(!feld.KeineZahl(), qPrintable(wo));
        QVERIFY2(feld.ZellText(erwartet), qPrintable(wo));
        QVERIFY2(std::string(schnell, size_t(n)) == erwartet,
                 qPrintable(wo + ": " + alsText(schnell, n) + " for " + QString::fromStdString(erwartet)));
        FloatToStrUtf8(double(feld.AsFloat()), erwartet);
        QVERIFY2(std::string(schnell, size_t(n)) == erwartet,
                 qPrintable(wo + ": " + alsText(schnell, n) + " for the value's " +
                            QString::fromStdString(erwartet)));
    }
    // The comparison is not empty, and the general way keeps the rest.
    QVERIFY2(direkt > anzahl / 3 && direkt < anzahl * 9 / 10, qPrintable(QString::number(direkt)));
}

void tst_DBaseZelltexte::datumWieAsString()
{
    // Years at the edges (up to 99 the general way decides), every month and
    // day from 00 to 32 (leap years of 1900, 2000, 2024), and spoilt values.
    QList<QByteArray> werte;
    for (const int jahr : {0, 1, 99, 100, 101, 1899, 1900, 1999, 2000, 2023, 2024, 2100, 9999})
        for (int monat = 0; monat <= 13; ++monat)
            for (int tag = 0; tag <= 32; ++tag)
                werte << QByteArray::number(jahr).rightJustified(4, '0') +
                             QByteArray::number(monat).rightJustified(2, '0') +
                             QByteArray::number(tag).rightJustified(2, '0');
    // One byte of a plain date spoilt: a zero byte, a sign, the neighbours
    // of the digits, digits with the top bit set.
    const auto mit = [](int i, char byte) {
        QByteArray w("20180305");
        w[i] = byte;
        return w;
    };
    werte << "2018 305"
          << " 2018030"
          << "2018030 "
          << "        "
          << "2018-3-5"
          << "abcdefgh" << mit(5, '\0') << mit(0, '+') << mit(7, ':') << mit(0, '/') << mit(0, char(0x80))
          << mit(0, char(0xB0)) << mit(4, char(0xB9)) << mit(5, char(0xFF)) << "20180305";
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    FormatSettings().DateSeparator = '.';
    QVERIFY(TDBaseDateFeld::DeutschesKurzdatum());
    int direkt = 0;
    for (const int laenge : {8, 10}) {
        for (const QByteArray &w : werte) {
            const QByteArray bytes = satz(w.leftJustified(laenge, ' '));
            TDBaseDateFeld feld;
            feld.SetFeldLaenge(1, laenge);
            char schnell[10];
            const int n = feld.ZellTextAusSatz(bytes.constData(), schnell);
            feld.WertAusSatz(bytes.constData());
            if (laenge != 8) {
                QCOMPARE(n, -1);
                continue;
            }
            if (n < 0)
                continue;
            ++direkt;
            QCOMPARE(QByteArray(schnell, n), feld.AsString());
        }
    }
    QVERIFY(direkt > 13 * 14 * 33 * 3 / 4);
}

void tst_DBaseZelltexte::kurzdatumNurDeutsch_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("dd.MM.yyyy") << QString("dd.MM.yyyy") << QChar('.') << true;
    QTest::newRow("d.M.yyyy") << QString("d.M.yyyy") << QChar('.') << false;
    QTest::newRow("dd.MM.yy") << QString("dd.MM.yy") << QChar('.') << false;
    QTest::newRow("yyyy-MM-dd") << QString("yyyy-MM-dd") << QChar('-') << false;
    QTest::newRow("dd/MM/yyyy") << QString("dd/MM/yyyy") << QChar('/') << false;
    QTest::newRow("dd.MM.yyyy, separator '/'") << QString("dd.MM.yyyy") << QChar('/') << false;
}

void tst_DBaseZelltexte::kurzdatumNurDeutsch()
{
    QFETCH(QString, format);
    QFETCH(QChar, trenner);
    QFETCH(bool, deutsch);
    FormatSettings().ShortDateFormat = format;
    FormatSettings().DateSeparator = trenner;
    QCOMPARE(TDBaseDateFeld::DeutschesKurzdatum(), deutsch);
}

void tst_DBaseZelltexte::logischWieAsBoolean()
{
    // Every field of up to three bytes from marks, blanks, control and zero bytes.
    const QByteArray zeichen("\0 \t\x01TtYyFN?\x80x", 14);
    for (int laenge = 1; laenge <= 3; ++laenge) {
        int faelle = 1;
        for (int k = 0; k < laenge; ++k)
            faelle *= int(zeichen.size());
        for (int f = 0; f < faelle; ++f) {
            QByteArray w;
            for (int k = 0, rest = f; k < laenge; ++k, rest /= int(zeichen.size()))
                w += zeichen[rest % int(zeichen.size())];
            const QByteArray bytes = satz(w);
            TDBaseLogicalFeld feld;
            feld.SetFeldLaenge(1, laenge);
            const bool schnell = feld.AsBooleanAusSatz(bytes.constData());
            feld.WertAusSatz(bytes.constData());
            QVERIFY2(schnell == feld.AsBoolean(), qPrintable(QString::fromLatin1(w.toHex())));
        }
    }
}

void tst_DBaseZelltexte::einlesenWieUeberDieWerte_data()
{
    QTest::addColumn<QByteArray>("cpg");
    QTest::addColumn<QString>("datumsformat");
    QTest::addColumn<QChar>("trenner");
    QTest::newRow("Windows-1252") << QByteArray("1252") << QString("dd.MM.yyyy") << QChar(',');
    QTest::newRow("DOS 850, point") << QByteArray("850") << QString("dd.MM.yyyy") << QChar('.');
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QString("dd.MM.yyyy") << QChar(',');
    QTest::newRow("ISO dates") << QByteArray("1252") << QString("yyyy-MM-dd") << QChar(',');
}

void tst_DBaseZelltexte::einlesenWieUeberDieWerte()
{
    // Every cell of the import as the general way makes it from the field's
    // value: texts through TDBaseTable::Text, numbers from their digits,
    // dates and logicals as their AsString.
    QFETCH(QByteArray, cpg);
    QFETCH(QString, datumsformat);
    QFETCH(QChar, trenner);
    FormatSettings().ShortDateFormat = datumsformat;
    FormatSettings().DateSeparator = datumsformat.contains('-') ? QChar('-') : QChar('.');
    FormatSettings().DecimalSeparator = trenner;

    const QList<DBaseSpalte> spalten = {{"WORT", 'C', 12}, {"ZAHL", 'N', 12}, {"DATUM", 'D', 8},
                                        {"OK", 'L', 1},    {"LANG", 'C', 40}, {"KLEIN", 'N', 5}};
    std::mt19937_64 z(850);
    const QList<QByteArray> woerter = {"Acker",
                                       "  Wiese",
                                       "M\x81hle",
                                       "Stra\xE1"
                                       "e",
                                       "\xC3\xB6l",
                                       "Tab\there",
                                       "\x7F\x01x",
                                       "",
                                       "\xE4\xFC\xF6",
                                       "a\xC3"};
    QList<DBaseSatz> saetze;
    for (int r = 0; r < 400; ++r) {
        QByteArray datum = QByteArray::number(1990 + int(z() % 40)) +
                           QByteArray::number(int(z() % 14)).rightJustified(2, '0') +
                           QByteArray::number(int(z() % 33)).rightJustified(2, '0');
        if (z() % 10 == 0)
            datum = z() % 2 == 0 ? QByteArray("        ") : QByteArray("0099 1 1");
        QByteArray lang;
        for (int k = int(z() % 40); k > 0; --k)
            lang += char(z() % 8 == 0 ? 1 + z() % 255 : 'a' + z() % 26);
        saetze.append(DBaseSatz{{woerter[int(z() % unsigned(woerter.size()))], zahlFeld(z, 12), datum,
                                 QByteArray(1, "TtYyFN? "[z() % 8]), lang, zahlFeld(z, 5)},
                                z() % 50 == 0});
    }
    const QByteArray daten = dbaseTabelle(spalten, saetze);

    TDBaseTable tabelle;
    tabelle.LoadDaten(daten, cpg);
    QList<QStringList> erwartet;
    for (int r = 1; r <= saetze.size(); ++r) {
        tabelle.ReadSatz(r);
        if (tabelle.Geloescht())
            continue;
        QStringList zellen;
        for (int i = 0; i < spalten.size(); ++i) {
            TDBaseFeld *feld = tabelle.GetFeld(i);
            std::string zahl;
            if (spalten[i].typ != 'N')
                zellen << tabelle.Text(feld->AsString(), feld->FeldString.size() == feld->Laenge());
            else if (feld->KeineZahl())
                zellen << QString();
            else if (static_cast<TDBaseFloatFeld *>(feld)->ZellText(zahl))
                zellen << QString::fromStdString(zahl);
            else
                zellen << QStringLiteral(
                    "\u0001"); // the general way of the sheet's number texts: not compared
        }
        erwartet << zellen;
    }

    QTemporaryDir dir;
    QFile datei(dir.filePath("t.dbf"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(daten);
    datei.close();
    QFile cpgDatei(dir.filePath("t.cpg"));
    QVERIFY(cpgDatei.open(QIODevice::WriteOnly));
    cpgDatei.write(cpg);
    cpgDatei.close();

    THF1Book book;
    {
        ModalSkript skript; // notices of no-number values and of UTF-8 replacements
        book.ReadDbaseDatei(datei.fileName());
    }
    TE4StringGrid *grid = book.Hf1Grid();
    QCOMPARE(book.LastRow(), int(erwartet.size()) + 1);
    long long verglichen = 0;
    for (int r = 0; r < erwartet.size(); ++r) {
        for (int i = 0; i < spalten.size(); ++i) {
            if (erwartet[r][i] == QStringLiteral("\u0001"))
                continue;
            ++verglichen;
            QVERIFY2(grid->Cells(i + 1, r + 2) == erwartet[r][i],
                     qPrintable(QString("row %1, field %2: \"%3\", expected \"%4\"")
                                    .arg(r + 2)
                                    .arg(i + 1)
                                    .arg(grid->Cells(i + 1, r + 2), erwartet[r][i])));
        }
    }
    QVERIFY(verglichen > erwartet.size() * 5);
}

KRUMEX_TEST_MAIN(tst_DBaseZelltexte)
#include "tst_DBaseZelltexte.moc"
