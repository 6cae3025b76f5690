#include "controls/StringEdit.h"
#include "platform/Format.h"
#include "sheet/DruckenUnit.h"
#include "sheet/E4StringGrid.h"
#include "support/TestMain.h"

#include <random>

#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class tst_E4StringGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void neuesGitter();
    void belegterBereich_data();
    void belegterBereich();
    void getLastNachLeeren();
    void getLastAufLeeremBlatt();
    void getLastUnterstrichNurKleiner();
    void getLastLeertAlteSeitennummern();
    void typisierterZugriff();
    void genauigkeitUndZahlenformat_data();
    void genauigkeitUndZahlenformat();
    void spaltenBreiteAusInhalt();
    void spaltenBreiteMitMaxWeite();
    void spaltenBreiteVielerZellen();
    void schaetzungWieZeichenweise();
    void spaltenBreiteWieAlleKandidaten();
    void testcollWidthWirdNieSchmaler();
    void langeZellen();
    void seitenNummernQuer_data();
    void seitenNummernQuer();
    void seitenNummernHoch();
    void keineSeitennummernOhneDrucker();
    void breiteAendernNummeriertNeu();
    void kopfFarbenNachSeite();
    void aktuelleZelleUndSterne();
    void kopfZeileHalten();
    void neuZeichnenWoSichtbar_data();
    void neuZeichnenWoSichtbar();
    void clearAllBehaeltBereich();
    void setActiveCellFuelltFelder();
    void auswahlVerweigert();
    void eingabeInZelle();
    void leereEingabeErweitertNicht();
    void doppelklick();
    void spalteLoeschen();

private:
    QImage zeichne(int ACol, int ARow, int breite, int hoehe) const;

    std::unique_ptr<TE4StringGrid> m_grid;
};

namespace {

// Counts the paint events of a widget.
class Malzaehler : public QObject
{
public:
    int anzahl = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        anzahl += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Page settings that make the numbers easy to follow: one printer pixel per
// screen pixel, 100 pixels of content across and 40 down.
void einfacheSeiten()
{
    InhaltBreite = 100;
    InhaltHoehe = 40;
    DruckerFaktorX = 1.0;
    DruckerFaktorY = 1.0;
    GroessenStufe = 2;
    MitUeberschriften = 0;
    MitWiederholungszeile = 0;
}

QStringList kopfZeile(const TE4StringGrid &grid, int bis)
{
    QStringList seiten;
    for (int c = 1; c <= bis; ++c)
        seiten << grid.Cells(c, 0);
    return seiten;
}

QStringList kopfSpalte(const TE4StringGrid &grid, int bis)
{
    QStringList seiten;
    for (int r = 1; r <= bis; ++r)
        seiten << grid.Cells(0, r);
    return seiten;
}

} // namespace

void tst_E4StringGrid::initTestCase()
{
    DruckenUnitStarten();
}

void tst_E4StringGrid::init()
{
    FormatDeutsch();
    DruckEinstellungenZuruecksetzen();
    einfacheSeiten();
    m_grid = std::make_unique<TE4StringGrid>();
    m_grid->resize(600, 400);
}

void tst_E4StringGrid::cleanup()
{
    m_grid.reset();
    FormatDeutsch();
    DruckEinstellungenZuruecksetzen();
    DruckerMasseHolen();
    DruckPixelBerechnen();
}

QImage tst_E4StringGrid::zeichne(int ACol, int ARow, int breite, int hoehe) const
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::magenta);
    QPainter painter(&bild);
    m_grid->DrawCell(&painter, ACol, ARow, QRect(0, 0, breite, hoehe));
    return bild;
}

void tst_E4StringGrid::neuesGitter()
{
    TE4StringGrid &g = *m_grid;
    QCOMPARE(g.model()->columnCount(), 256);
    QCOMPARE(g.model()->rowCount(), 16384);
    QCOMPARE(g.MaxCol(), 256);
    QCOMPARE(g.MaxRow(), 16384);
    QCOMPARE(g.MinCol(), 1);
    QCOMPARE(g.MinRow(), 1);
    QCOMPARE(g.LastCol(), 1);
    QCOMPARE(g.LastRow(), 1);
    QCOMPARE(g.Genauigkeit(), 2);
    QCOMPARE(g.MaxWeite(), 0);
    QCOMPARE(g.KopfZeileHalten(), cnstNichtHalten);
    QCOMPARE(g.ColWidths(1), 34);
    QCOMPARE(g.ColWidths(0), 34);
    QCOMPARE(g.RowHeights(1), 17);
    QCOMPARE(g.RowHeights(0), 17);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.Row(), 1);
    QVERIFY(g.Options() & goEditing);
    QVERIFY(!(g.Options() & goRangeSelect));
    QCOMPARE(g.Zellen().belegteZellen(), 0);
}

void tst_E4StringGrid::belegterBereich_data()
{
    QTest::addColumn<QString>("zugriff");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("erweitert");
    QTest::newRow("IntCells") << "IntCells" << "" << true;
    QTest::newRow("FloatCells") << "FloatCells" << "" << true;
    QTest::newRow("StringCells, empty text") << "StringCells" << "" << true;
    QTest::newRow("TextRC, text") << "TextRC" << "x" << true;
    QTest::newRow("TextRC, empty text") << "TextRC" << "" << false;
    QTest::newRow("EntryRC, text") << "EntryRC" << "x" << true;
    QTest::newRow("EntryRC, empty text") << "EntryRC" << "" << false;
    QTest::newRow("plain Cells") << "Cells" << "x" << false;
}

void tst_E4StringGrid::belegterBereich()
{
    QFETCH(QString, zugriff);
    QFETCH(QString, wert);
    QFETCH(bool, erweitert);
    TE4StringGrid &g = *m_grid;
    const int spalte = 5;
    const int zeile = 7;
    if (zugriff == "IntCells")
        g.SetIntCells(spalte, zeile, 3);
    else if (zugriff == "FloatCells")
        g.SetFloatCells(spalte, zeile, 0.0);
    else if (zugriff == "StringCells")
        g.SetStringCells(spalte, zeile, wert);
    else if (zugriff == "TextRC")
        g.SetTextRC(zeile, spalte, wert);
    else if (zugriff == "EntryRC")
        g.SetEntryRC(zeile, spalte, wert);
    else
        g.SetCells(spalte, zeile, wert);
    QCOMPARE(g.LastCol(), erweitert ? spalte : 1);
    QCOMPARE(g.LastRow(), erweitert ? zeile : 1);
    // A write further in never shrinks the range.
    g.SetIntCells(2, 3, 1);
    QCOMPARE(g.LastCol(), erweitert ? spalte : 2);
    QCOMPARE(g.LastRow(), erweitert ? zeile : 3);
}

void tst_E4StringGrid::getLastNachLeeren()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(20, 10, "weit");
    g.SetTextRC(4, 3, "nah");
    g.SetTextRC(20, 10, ""); // emptied: the range stays until the scan
    QCOMPARE(g.LastCol(), 10);
    QCOMPARE(g.LastRow(), 20);
    g.GetLast();
    QCOMPARE(g.LastCol(), 3);
    QCOMPARE(g.LastRow(), 4);
}

void tst_E4StringGrid::getLastAufLeeremBlatt()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(9, 8, "x");
    g.SetTextRC(9, 8, "");
    g.GetLast();
    QCOMPARE(g.LastCol(), 8);
    QCOMPARE(g.LastRow(), 9);
}

void tst_E4StringGrid::getLastUnterstrichNurKleiner()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(4, 3, "a");
    g.SetCells(50, 60, "b"); // outside the range and not counted by plain writes
    g.GetLast_();
    QCOMPARE(g.LastCol(), 3);
    QCOMPARE(g.LastRow(), 4);
    g.GetLast();
    QCOMPARE(g.LastCol(), 50);
    QCOMPARE(g.LastRow(), 60);
}

void tst_E4StringGrid::getLastLeertAlteSeitennummern()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(10, 6, "x");
    g.ColWidthsChanged();
    QVERIFY(!g.Cells(6, 0).isEmpty());
    QVERIFY(!g.Cells(0, 10).isEmpty());
    g.SetTextRC(10, 6, "");
    g.SetTextRC(2, 2, "y");
    g.GetLast();
    QCOMPARE(g.LastCol(), 2);
    QCOMPARE(g.Cells(6, 0), QString());
    QCOMPARE(g.Cells(0, 10), QString());
    QCOMPARE(g.Cells(2, 0), QString("1"));
}

void tst_E4StringGrid::typisierterZugriff()
{
    TE4StringGrid &g = *m_grid;
    g.SetFloatCells(1, 1, 1234.5);
    QCOMPARE(g.Cells(1, 1), QString("1234,5"));
    QCOMPARE(g.GetFloatCells(1, 1), 1234.5);
    g.SetFloatCells(1, 2, 1.0 / 3.0);
    QCOMPARE(g.Cells(1, 2), QString("0,333333333333333"));
    g.SetCells(1, 3, "2.5");
    QCOMPARE(g.GetFloatCells(1, 3), 2.5); // a point counts as the decimal mark
    g.SetCells(1, 4, "");
    QCOMPARE(g.GetFloatCells(1, 4), 0.0);
    g.SetCells(1, 5, "Haus");
    QCOMPARE(g.GetFloatCells(1, 5), 0.0);
    QCOMPARE(g.GetIntCells(1, 5), 0);
    g.SetIntCells(2, 1, -17);
    QCOMPARE(g.Cells(2, 1), QString("-17"));
    QCOMPARE(g.GetIntCells(2, 1), -17);
    QCOMPARE(g.GetIntCells(1, 1), 0); // a decimal is no integer
    g.SetTextRC(6, 3, QString::fromUtf8("Zuckerrübe"));
    QCOMPARE(g.GetTextRC(6, 3), QString::fromUtf8("Zuckerrübe"));
    QCOMPARE(g.GetEntryRC(6, 3), g.GetStringCells(3, 6));
    QCOMPARE(g.ZellTypVon(3, 6), 3);
    QCOMPARE(g.ZellTypVon(2, 1), 1);
}

void tst_E4StringGrid::genauigkeitUndZahlenformat_data()
{
    QTest::addColumn<int>("vorher");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("genauigkeit");
    QTest::newRow("0") << 2 << "0" << 0;
    QTest::newRow("0.0") << 2 << "0.0" << 1;
    QTest::newRow("0.00") << 4 << "0.00" << 2;
    QTest::newRow("0.0000") << 2 << "0.0000" << 4;
    QTest::newRow("empty: general format") << 2 << "" << -1;
    QTest::newRow("three decimals: unchanged") << 4 << "0.000" << 4;
    QTest::newRow("other text: unchanged") << 0 << "#,##0" << 0;
}

void tst_E4StringGrid::genauigkeitUndZahlenformat()
{
    QFETCH(int, vorher);
    QFETCH(QString, format);
    QFETCH(int, genauigkeit);
    TE4StringGrid &g = *m_grid;
    g.setGenauigkeit(vorher);
    g.setNumberFormat(format);
    QCOMPARE(g.NumberFormat(), format);
    QCOMPARE(g.Genauigkeit(), genauigkeit);
    g.setGenauigkeit(-5);
    QCOMPARE(g.Genauigkeit(), -1);
}

void tst_E4StringGrid::spaltenBreiteAusInhalt()
{
    TE4StringGrid &g = *m_grid;
    const QFontMetrics fm = g.fontMetrics();
    const QString lang = "Winterweizen nach Zuckerrüben";
    g.SetTextRC(3, 2, "  " + lang + "  "); // measured trimmed
    g.SetTextRC(1, 4, "1234,5678");
    g.setColWidths(5, 300);
    g.SetTextRC(1, 5, "x");
    g.ColWidthAuto();
    QCOMPARE(g.ColWidths(2), fm.horizontalAdvance(lang) + 4);
    QCOMPARE(g.ColWidths(4), std::max(34, fm.horizontalAdvance("1234,57") + 4));
    QCOMPARE(g.ColWidths(5), 34); // shrinks, never below 34
    QCOMPARE(g.ColWidths(1), 34); // an empty column keeps the minimum
    g.setGenauigkeit(-1);         // more digits: the column follows the display
    QCOMPARE(g.ColWidths(4), std::max(34, fm.horizontalAdvance("1234,5678") + 4));
}

void tst_E4StringGrid::spaltenBreiteVielerZellen()
{
    // Columns of thousands of cells, of texts with letters that kern and of
    // numbers of one length, get the width of their widest display text as
    // measured whole, for every number of decimals.
    TE4StringGrid &g = *m_grid;
    std::mt19937 zufall(19708);
    const QStringList woerter = {"AVAVAV", "WWW", "Tty", "ffi", "Übergröße", "iiiiiiii", "Lw", "ÄÖÜ", "1111"};
    for (int r = 1; r <= 3000; ++r) {
        QString text;
        for (int n = int(zufall() % 4); n >= 0; --n)
            text += woerter[qsizetype(zufall() % woerter.size())];
        g.SetTextRC(r, 1, text);
        g.SetTextRC(r, 2, QString::number(100000 + zufall() % 900000) + "," + QString::number(zufall() % 10));
        g.SetTextRC(r, 3, QString::number(int(zufall() % 2000000) - 1000000));
    }
    int breiteste = 0;
    for (const int genauigkeit : {2, 0, 4, -1}) {
        g.setGenauigkeit(genauigkeit);
        for (int c = 1; c <= 3; ++c) {
            breiteste = 0;
            for (int r = 1; r <= 3000; ++r)
                breiteste = std::max(breiteste, g.fontMetrics().horizontalAdvance(g.AnzeigeText(c, r)) + 4);
            QCOMPARE(g.ColWidths(c), std::max(34, breiteste));
        }
    }
    // Widening to the content: never narrower, no minimum of 34.
    g.setColWidths(3, 20);
    g.ColWidthBelegt();
    QCOMPARE(g.ColWidths(3), breiteste);
    g.setColWidths(3, breiteste + 50);
    g.ColWidthBelegt();
    QCOMPARE(g.ColWidths(3), breiteste + 50);
}

void tst_E4StringGrid::schaetzungWieZeichenweise()
{
    // The estimate of a whole short text at once gives the start and the
    // estimate, to the bit, that the sum character by character gives: for
    // ASCII, letters beyond it, broken UTF-8 and limits that cut the text,
    // in fonts of several sizes.
    std::vector<std::string> texte = {"",
                                      "1",
                                      "-4999,99",
                                      "15.03.2001",
                                      "True",
                                      "AVAVAV",
                                      "M\xC3\xBChle",
                                      "Stra\xC3\x9F"
                                      "e",
                                      "\xE2\x82\xAC 5",
                                      "\xF0\x9F\x98\x80!",
                                      "\x80\xBF",
                                      "ab\xC3",
                                      "\x01\x7F",
                                      std::string(255, 'W'),
                                      std::string(256, 'i'),
                                      std::string(257, 'i'),
                                      std::string(3000, 'm')};
    std::mt19937 zufall(708);
    const std::string zeichen = "0123456789,.-+ eEAVWTyfim@\xC3\xBC\xC3\x9F";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = int(zufall() % 30); n > 0; --n)
            text.push_back(zeichen[zufall() % zeichen.size()]);
        texte.push_back(std::move(text));
    }
    for (const qreal punkte : {7.0, 8.0, 9.5, 13.0}) {
        QFont schrift = m_grid->font();
        schrift.setPointSizeF(punkte);
        TextBreiten schnell(schrift);
        TextBreiten einzeln(schrift);
        for (const float bis : {5.0f, 40.0f, 300.0f, 1e6f}) {
            for (const std::string &text : texte) {
                float schaetzungSchnell = -1;
                float schaetzungEinzeln = -1;
                const std::string_view a = schnell.anfang(text, bis, schaetzungSchnell);
                const std::string_view b = einzeln.anfangEinzeln(text, bis, schaetzungEinzeln);
                if (a.size() != b.size() || schaetzungSchnell != schaetzungEinzeln)
                    QFAIL(qPrintable(QString("'%1' up to %2 at %3 points: %4 bytes, %5 against %6 bytes, %7")
                                         .arg(QString::fromUtf8(text))
                                         .arg(bis)
                                         .arg(punkte)
                                         .arg(a.size())
                                         .arg(schaetzungSchnell)
                                         .arg(b.size())
                                         .arg(schaetzungEinzeln)));
            }
        }
    }
}

namespace {

// A column's content width chosen as plainly as can be: every cell's display
// text from the full conversion, estimated character by character, every
// estimate near the widest put in a list with its repeats, and the list
// thinned every 64 entries (too narrow ones out, widest first, each text
// once, the 16 widest kept; once full, nothing at or below its narrowest
// gets in). The widest of the list measured exactly.
int breiteAusAllenKandidaten(const TE4StringGrid &g, int spalte, TextBreiten &breiten)
{
    const int hoechstens = g.horizontalHeader()->maximumSectionSize();
    const auto spielraum = [](float breite) { return 2.0f + 0.02f * breite; };
    std::vector<std::pair<float, std::string>> liste;
    float groesste = -1;
    float untergrenze = -1;
    const auto ausduennen = [&] {
        const float grenze = groesste - spielraum(groesste);
        std::erase_if(liste, [&](const auto &k) { return k.first < grenze; });
        std::sort(liste.begin(), liste.end(), [](const auto &a, const auto &b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
        if (liste.size() >= 16) {
            liste.resize(16);
            untergrenze = liste.back().first;
        }
    };
    for (int r = 1; r <= g.LastRow(); ++r) {
        const QByteArray anzeige = ZellAnzeigeText(g.Cells(spalte, r).toStdString(), g.Genauigkeit(), nullptr,
                                                   2 * qsizetype(hoechstens) + 16)
                                       .toUtf8();
        if (anzeige.isEmpty())
            continue;
        float schaetzung = 0;
        const std::string_view anfang =
            breiten.anfangEinzeln(std::string_view(anzeige.constData(), size_t(anzeige.size())),
                                  float(hoechstens) * 1.05f, schaetzung);
        if (schaetzung < groesste - spielraum(groesste) || schaetzung <= untergrenze)
            continue;
        groesste = std::max(groesste, schaetzung);
        liste.emplace_back(schaetzung, std::string(anfang));
        if (liste.size() >= 64)
            ausduennen();
    }
    if (liste.empty())
        return 0;
    ausduennen();
    int breite = 0;
    for (const auto &k : liste)
        breite = std::max(breite, breiten.genau(k.second) + 4);
    return std::min(breite, hoechstens);
}

} // namespace

void tst_E4StringGrid::spaltenBreiteWieAlleKandidaten()
{
    // Columns whose texts repeat thousands of times and tie in their
    // estimates, with the widest first, last or among many of equal
    // estimate: the grid's column sizing, which keeps each text once, picks
    // the width that the plain list with every repeat picks.
    TE4StringGrid &g = *m_grid;
    std::mt19937 zufall(1146);
    // Letters of one estimate in every order kern differently.
    QStringList gleich;
    const QString buchstaben = "AVTWoy";
    QString folge = buchstaben;
    std::sort(folge.begin(), folge.end());
    do
        gleich << folge;
    while (std::next_permutation(folge.begin(), folge.end()));
    const QStringList woerter = {"Acker", "Wiese", "Mühle", "Straße", "Weizen", "Gerste", "Ölraps", "Mais"};
    const int zeilen = 6000;
    for (int r = 1; r <= zeilen; ++r) {
        g.SetTextRC(r, 1, gleich[qsizetype(zufall() % gleich.size())]);
        g.SetTextRC(r, 2, woerter[qsizetype(zufall() % woerter.size())]);
        g.SetTextRC(r, 3, r == zeilen ? "Winterweizen" : woerter[qsizetype(zufall() % 3)]);
        g.SetTextRC(r, 4, r == 1 ? "Zuckerrüben" : woerter[qsizetype(zufall() % woerter.size())]);
        g.SetTextRC(
            r, 5, QString::number(int(zufall() % 1000000) - 500000) + "," + QString::number(zufall() % 100));
        g.SetTextRC(r, 6,
                    QString::asprintf("%02d.%02d.%04d", 1 + int(zufall() % 28), 1 + int(zufall() % 12),
                                      1990 + int(zufall() % 35)));
        g.SetTextRC(r, 7, r % 7 == 0 ? "False" : "True");
    }
    // Column 8 shows when the list is thinned: twenty texts of one estimate
    // repeat, sixteen narrow ones first by name, four a pixel wider; the
    // widest text of that estimate, first by name, comes after the 64th
    // cell. The first thinning keeps the sixteen narrow ones, and from then
    // on nothing of their estimate gets in.
    const QFontMetrics fm = g.fontMetrics();
    const auto breitestes =
        std::max_element(gleich.begin(), gleich.end(), [&](const QString &a, const QString &b) {
            return fm.horizontalAdvance(a) < fm.horizontalAdvance(b);
        });
    const int breit = fm.horizontalAdvance(*breitestes);
    QStringList schmal;
    QStringList mittel;
    for (const QString &t : gleich) { // in order of their names
        if (t <= *breitestes)
            continue;
        if (fm.horizontalAdvance(t) == breit - 2 && schmal.size() < 16)
            schmal << t;
        else if (fm.horizontalAdvance(t) == breit - 1 && schmal.size() == 16 && mittel.size() < 4)
            mittel << t;
    }
    if (mittel.size() == 4) {
        const QStringList zwanzig = schmal + mittel;
        for (int r = 1; r <= 200; ++r)
            g.SetTextRC(r, 8, r == 70 ? *breitestes : zwanzig[(r - 1) % 20]);
    } else {
        qWarning("the font kerns too little for column 8");
    }
    for (const int genauigkeit : {2, 0, -1}) {
        g.setGenauigkeit(genauigkeit);
        TextBreiten breiten(g.font());
        if (!g.Cells(8, 1).isEmpty())
            QCOMPARE(g.ColWidths(8), breit - 2 + 4);
        for (int c = 1; c <= 8; ++c) {
            const int buchstabenBreite = g.fontMetrics().horizontalAdvance(SpaltenName(c));
            QCOMPARE(g.ColWidths(c),
                     std::max({34, buchstabenBreite, breiteAusAllenKandidaten(g, c, breiten)}));
        }
    }
}

void tst_E4StringGrid::spaltenBreiteMitMaxWeite()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(1, 1, "Ein sehr langer Text, breiter als fünfzig Pixel");
    g.SetTextRC(1, 2, "kurz");
    g.setMaxWeite(50);
    g.ColWidthAuto();
    QCOMPARE(g.ColWidths(1), 50);
    QCOMPARE(g.ColWidths(2), 34);
    g.setMaxWeite(0);
    g.ColWidthSpalte(1);
    QVERIFY(g.ColWidths(1) > 50);
}

void tst_E4StringGrid::testcollWidthWirdNieSchmaler()
{
    TE4StringGrid &g = *m_grid;
    g.setMaxWeite(40);
    g.SetTextRC(1, 1, "Ein sehr langer Text, breiter als vierzig Pixel");
    g.TestcollWidth(1, 1);
    QCOMPARE(g.ColWidths(1), g.fontMetrics().horizontalAdvance(g.Cells(1, 1)) + 4); // no cap
    g.setColWidths(2, 200);
    g.SetTextRC(1, 2, "x");
    g.TestcollWidth(2, 1);
    QCOMPARE(g.ColWidths(2), 200);
}

// A text far wider than any column can be is measured as far as the widest
// column reaches, by every way of sizing; one that fits is measured whole.
// A cell paints the same pixels whether it holds the long text or only the
// start of it that fills the cell.
void tst_E4StringGrid::langeZellen()
{
    TE4StringGrid &g = *m_grid;
    const QFontMetrics fm = g.fontMetrics();
    const int groesste = g.horizontalHeader()->maximumSectionSize();
    QString riesig;
    while (riesig.size() < 200000)
        riesig += QStringLiteral("Winterweizen nach Zuckerrüben ");
    riesig.truncate(200000);
    QVERIFY(fm.horizontalAdvance(riesig.left(20000)) * 10 > groesste); // wider than any column
    const QString passt = riesig.left(20000).trimmed();

    g.SetTextRC(1, 2, riesig);
    g.SetTextRC(1, 3, passt);
    g.ColWidthAuto();
    QCOMPARE(g.ColWidths(2), groesste);
    QCOMPARE(g.ColWidths(3), fm.horizontalAdvance(passt) + 4);
    g.setColWidths(2, 50);
    g.TestcollWidth(2, 1);
    QCOMPARE(g.ColWidths(2), groesste);
    g.SetEditText(4, 1, riesig); // typed in (pasted into the editor)
    QCOMPARE(g.ColWidths(4), groesste);

    g.SetTextRC(2, 2, riesig.left(200));
    g.setColWidths(2, 300);
    QCOMPARE(zeichne(2, 1, 300, 17), zeichne(2, 2, 300, 17));
    g.SetTextRC(2, 2, riesig.left(30)); // a start too short to fill the cell shows less
    QVERIFY(zeichne(2, 1, 300, 17) != zeichne(2, 2, 300, 17));
}

void tst_E4StringGrid::seitenNummernQuer_data()
{
    QTest::addColumn<int>("ueberschriften");
    QTest::addColumn<int>("stufe");
    QTest::addColumn<QStringList>("seiten");
    // Five columns of 34 on 100 pixels of content; the header column is 34.
    QTest::newRow("plain") << 0 << 2 << QStringList{"1", "1", "2", "2", "3"};
    QTest::newRow("headings") << 1 << 2 << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("50 %") << 0 << 4 << QStringList{"1", "1", "1", "1", "1"};
    QTest::newRow("50 % with headings") << 1 << 4 << QStringList{"1", "1", "1", "1", "2"};
}

void tst_E4StringGrid::seitenNummernQuer()
{
    QFETCH(int, ueberschriften);
    QFETCH(int, stufe);
    QFETCH(QStringList, seiten);
    MitUeberschriften = ueberschriften;
    GroessenStufe = stufe;
    TE4StringGrid &g = *m_grid;
    g.SetIntCells(5, 1, 1);
    g.ColWidthsChanged();
    QCOMPARE(kopfZeile(g, 5), seiten);
    QCOMPARE(g.Cells(6, 0), QString()); // beyond LastCol: no number
}

void tst_E4StringGrid::seitenNummernHoch()
{
    // Rows of 17 on 40 pixels of content: two rows a page.
    TE4StringGrid &g = *m_grid;
    g.SetIntCells(1, 5, 1);
    g.ColWidthsChanged();
    QCOMPARE(kopfSpalte(g, 5), (QStringList{"1", "1", "2", "2", "3"}));
    // Repeating row 1 leaves room for one more row a page.
    MitWiederholungszeile = 1;
    g.ColWidthsChanged();
    QCOMPARE(kopfSpalte(g, 5), (QStringList{"1", "1", "2", "3", "4"}));
    // Headings flag 0, repeat flag 1: a new page starts at the height of row 1 plus the row.
    g.setRowHeights(1, 5);
    g.ColWidthsChanged();
    QCOMPARE(kopfSpalte(g, 5), (QStringList{"1", "1", "1", "2", "2"}));
    MitUeberschriften = 1;
    g.ColWidthsChanged();
    QCOMPARE(kopfSpalte(g, 5), (QStringList{"1", "1", "2", "3", "4"}));
}

void tst_E4StringGrid::keineSeitennummernOhneDrucker()
{
    InhaltBreite = 0;
    InhaltHoehe = -3;
    TE4StringGrid &g = *m_grid;
    g.SetIntCells(3, 3, 1);
    g.ColWidthsChanged();
    QCOMPARE(kopfZeile(g, 3), (QStringList{"", "", ""}));
    QCOMPARE(kopfSpalte(g, 3), (QStringList{"", "", ""}));
}

void tst_E4StringGrid::breiteAendernNummeriertNeu()
{
    TE4StringGrid &g = *m_grid;
    g.SetIntCells(3, 1, 1);
    g.ColWidthsChanged();
    QCOMPARE(kopfZeile(g, 3), (QStringList{"1", "1", "2"}));
    g.setColWidths(1, 70); // the user drags a column wider
    QCOMPARE(kopfZeile(g, 3), (QStringList{"1", "2", "2"}));
}

void tst_E4StringGrid::kopfFarbenNachSeite()
{
    TE4StringGrid &g = *m_grid;
    g.SetIntCells(5, 1, 1);
    g.ColWidthsChanged(); // pages 1 1 2 2 3
    const QColor grau(225, 225, 225);
    const QColor teal(74, 181, 181);
    QCOMPARE(zeichne(1, 0, 34, 17).pixelColor(1, 1), grau);
    QCOMPARE(zeichne(3, 0, 34, 17).pixelColor(1, 1), teal);
    QCOMPARE(zeichne(5, 0, 34, 17).pixelColor(1, 1), grau);
    QCOMPARE(zeichne(9, 0, 34, 17).pixelColor(1, 1), grau); // beyond LastCol
    QCOMPARE(zeichne(0, 1, 34, 17).pixelColor(1, 1), grau);
    g.SetIntCells(1, 3, 1);
    g.ColWidthsChanged(); // rows on pages 1 1 2
    QCOMPARE(zeichne(0, 3, 34, 17).pixelColor(1, 1), teal);
}

void tst_E4StringGrid::aktuelleZelleUndSterne()
{
    TE4StringGrid &g = *m_grid;
    g.SetActiveCell(2, 2);
    QCOMPARE(zeichne(2, 2, 34, 17).pixelColor(5, 8), QColor(0, 0, 128));
    QCOMPARE(zeichne(1, 1, 34, 17).pixelColor(5, 8), QColor(Qt::white));

    // A number too wide for its cell shows asterisks, a text is cut off.
    // Asterisks stand high in the line, digits and letters reach down to the
    // baseline: only the text has dark pixels just above it.
    g.SetTextRC(1, 3, "123456789012");
    g.SetTextRC(1, 4, "Bodenabtragsgleichung");
    QCOMPARE(g.AnzeigeText(3, 1), QString("123456789012,00"));
    const int grundlinie = 2 + g.fontMetrics().ascent();
    auto dunkelUeberGrundlinie = [&](const QImage &bild) {
        int n = 0;
        for (int y = grundlinie - 2; y < grundlinie; ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += bild.pixelColor(x, y).lightness() < 128;
        return n;
    };
    auto dunkel = [](const QImage &bild) {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += bild.pixelColor(x, y).lightness() < 128;
        return n;
    };
    const QImage zahl = zeichne(3, 1, 30, 17);
    QVERIFY(dunkel(zahl) > 0);
    QCOMPARE(dunkelUeberGrundlinie(zahl), 0);
    QVERIFY(dunkelUeberGrundlinie(zeichne(4, 1, 30, 17)) > 0);
    // The same number in a wide cell shows its digits.
    QVERIFY(dunkelUeberGrundlinie(zeichne(3, 1, 200, 17)) > 0);
}

void tst_E4StringGrid::neuZeichnenWoSichtbar_data()
{
    QTest::addColumn<int>("obenZeile"); // the first row shown
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<bool>("gemalt");
    QTest::newRow("visible cell") << 1 << 2 << 3 << true;
    QTest::newRow("far right, visible row") << 1 << 200 << 3 << true;
    QTest::newRow("below the visible rows") << 1 << 1 << 5000 << false;
    QTest::newRow("scrolled: visible cell") << 1000 << 1 << 1005 << true;
    QTest::newRow("scrolled: above the visible rows") << 1000 << 1 << 3 << false;
    QTest::newRow("scrolled: below the visible rows") << 1000 << 1 << 3000 << false;
    QTest::newRow("scrolled: row 1 shows in the header row") << 1000 << 2 << 1 << true;
    QTest::newRow("last row shown") << 16384 << 1 << 16384 << true;
}

// A cell written where it shows is painted anew; one written beyond the
// visible rows paints nothing (an import writes thousands of those).
void tst_E4StringGrid::neuZeichnenWoSichtbar()
{
    QFETCH(int, obenZeile);
    QFETCH(int, spalte);
    QFETCH(int, zeile);
    QFETCH(bool, gemalt);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    m_grid->scrollTo(m_grid->model()->index(obenZeile - 1, 0), QAbstractItemView::PositionAtTop);
    QTest::qWait(50);
    Malzaehler zellen, kopf;
    m_grid->viewport()->installEventFilter(&zellen);
    m_grid->horizontalHeader()->viewport()->installEventFilter(&kopf);

    m_grid->SetCellsRoh(spalte, zeile, "7", true);
    if (gemalt) {
        QTRY_VERIFY(zellen.anzahl > 0);
        QTRY_VERIFY(kopf.anzahl > 0);
    } else {
        QTest::qWait(100);
        QCOMPARE(zellen.anzahl, 0);
        QCOMPARE(kopf.anzahl, 0);
    }

    // Emptying the sheet repaints wherever it is scrolled to.
    zellen.anzahl = 0;
    m_grid->ClearAll();
    QTRY_VERIFY(zellen.anzahl > 0);
}

void tst_E4StringGrid::kopfZeileHalten()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(1, 1, "Jahr");
    const QImage buchstabe = zeichne(1, 0, 60, 17);
    g.setKopfZeileHalten(cnstHalten);
    const QImage gehalten = zeichne(1, 0, 60, 17);
    QVERIFY(buchstabe != gehalten);
    // A blank first row shows the letters again.
    g.SetTextRC(1, 1, "   ");
    QCOMPARE(zeichne(1, 0, 60, 17), buchstabe);
}

void tst_E4StringGrid::clearAllBehaeltBereich()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(8, 4, "x");
    g.ColWidthsChanged();
    g.ClearAll();
    QCOMPARE(g.Cells(4, 8), QString());
    QCOMPARE(g.Cells(4, 0), QString());
    QCOMPARE(g.Cells(0, 8), QString());
    QCOMPARE(g.Zellen().belegteZellen(), 0);
    QCOMPARE(g.LastCol(), 4);
    QCOMPARE(g.LastRow(), 8);
}

void tst_E4StringGrid::setActiveCellFuelltFelder()
{
    TE4StringGrid &g = *m_grid;
    TStringEdit pos;
    TStringEdit text;
    g.ZellPos = &pos;
    g.ZellText = &text;
    g.SetTextRC(7, 3, "Hangneigung");
    g.SetActiveCell(7, 3);
    QCOMPARE(g.Col(), 3);
    QCOMPARE(g.Row(), 7);
    QCOMPARE(pos.text(), QString("   C7"));
    QCOMPARE(text.text(), QString("Hangneigung"));
    g.setCol(28);
    QCOMPARE(pos.text(), QString("  AB7"));
    QCOMPARE(text.text(), QString());
    g.ZellPos = nullptr;
    g.ZellText = nullptr;
    g.setRow(12);
    QCOMPARE(pos.text(), QString("  AB7"));
}

void tst_E4StringGrid::auswahlVerweigert()
{
    TE4StringGrid &g = *m_grid;
    TStringEdit pos;
    g.ZellPos = &pos;
    QList<QPoint> gefragt;
    g.setOnSelectCell([&](QObject *Sender, int ACol, int ARow, bool &CanSelect) {
        QCOMPARE(Sender, static_cast<QObject *>(&g));
        gefragt << QPoint(ACol, ARow);
        CanSelect = ACol != 4;
    });
    g.SetActiveCell(2, 3);
    QCOMPARE(g.Col(), 3);
    g.SetActiveCell(2, 4);
    QCOMPARE(g.Col(), 3);                  // refused
    QCOMPARE(pos.text(), QString("   D2")); // the boxes follow anyway
    QVERIFY(gefragt.contains(QPoint(4, 2)));
    g.ZellPos = nullptr;
}

void tst_E4StringGrid::eingabeInZelle()
{
    TE4StringGrid &g = *m_grid;
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.SetActiveCell(3, 2);
    QTest::keyClick(&g, 'Z'); // any key opens the editor
    auto *editor = g.findChild<TStringEdit *>("InplaceEditor");
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "wischenfruchtanbau");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g.Cells(2, 3), QString("Zwischenfruchtanbau")); // the editor commits after the key
    QCOMPARE(g.LastCol(), 2);
    QCOMPARE(g.LastRow(), 3);
    QCOMPARE(g.ColWidths(2), g.fontMetrics().horizontalAdvance("Zwischenfruchtanbau") + 4);
    QCOMPARE(g.Row(), 3); // Enter ends the input and stays in the grid
    QTRY_VERIFY(g.hasFocus());

    // Arrow down ends the input and moves to the next row, still in the grid.
    QTest::keyClick(&g, '4');
    editor = g.findChild<TStringEdit *>("InplaceEditor");
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, "2,5");
    QTest::keyClick(editor, Qt::Key_Down);
    QTRY_COMPARE(g.Cells(2, 3), QString("42,5"));
    QCOMPARE(g.Row(), 4);
    QTRY_VERIFY(g.hasFocus());
}

void tst_E4StringGrid::leereEingabeErweitertNicht()
{
    TE4StringGrid &g = *m_grid;
    g.SetEditText(9, 9, "");
    QCOMPARE(g.LastCol(), 1);
    QCOMPARE(g.ColWidths(9), 34);
    g.SetEditText(9, 9, "7");
    QCOMPARE(g.LastCol(), 9);
    QCOMPARE(g.ColWidths(9), 34); // narrow text: never narrowed, never grown
}

void tst_E4StringGrid::doppelklick()
{
    TE4StringGrid &g = *m_grid;
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy spy(&g, &TE4StringGrid::OnDblClick);
    const QPoint mitte = g.visualRect(g.model()->index(1, 1)).center();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, mitte);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QObject *>(), static_cast<QObject *>(&g));
}

void tst_E4StringGrid::spalteLoeschen()
{
    TE4StringGrid &g = *m_grid;
    g.SetTextRC(1, 1, "a");
    g.SetTextRC(1, 2, "b");
    g.setColWidths(2, 80);
    g.DeleteColumn(1);
    QCOMPARE(g.Cells(1, 1), QString("b"));
    QCOMPARE(g.ColWidths(1), 80);
    g.SetTextRC(2, 1, "c");
    g.DeleteRow(1);
    QCOMPARE(g.Cells(1, 1), QString("c"));
}

KRUMEX_TEST_MAIN(tst_E4StringGrid)
#include "tst_E4StringGrid.moc"
