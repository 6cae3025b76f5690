#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "print/Druckausgabe.h"
#include "print/Worttrennung.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

// Line breaking with German hyphenation: the break positions in a font in
// which every character has the same width (widths counted in characters),
// the same through a real fixed-width font on a canvas, random texts and
// widths, and the paragraph text on the PDF printer and the preview.
class tst_Worttrennung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zeilen_data();
    void zeilen();
    void zeilenMitSchriftAufCanvas_data() { zeilen_data(); }
    void zeilenMitSchriftAufCanvas();
    void passtGanz();
    void mindestTrennstelle_data();
    void mindestTrennstelle();
    void zufaelligeTexte();

    void memoTextAbsaetzeUndEinzug();
    void memoTextUnterkante();
    void memoTextSchmalerAlsEinZeichen();
    void memoTextInDerVorschau();
    void memoRamenNurInDerVorschau();

private:
    static QStringList umbrechen(const TTextBreite &breite, int breiteErste, int breiteWeitere, QString text,
                                 bool silbentrennung);
    QList<PdfWort> pdfWoerter(const std::function<void(TDruckausgabe &)> &zeichnen);

    QTemporaryDir m_ordner;
    QString m_pdf;
};

static int Zeichenzahl(const QString &text)
{
    return int(text.size());
}

void tst_Worttrennung::initTestCase()
{
    QVERIFY(m_ordner.isValid());
}

void tst_Worttrennung::init()
{
    m_pdf = m_ordner.filePath("absatz.pdf");
    DruckerAufPdf(m_pdf, 4, 600);
}

void tst_Worttrennung::cleanup()
{
    AbortDoc();
}

QStringList tst_Worttrennung::umbrechen(const TTextBreite &breite, int breiteErste, int breiteWeitere,
                                        QString text, bool silbentrennung)
{
    QStringList zeilen;
    int runden = 0;
    while (!text.isEmpty() && runden++ <= 1000)
        zeilen << ZeileAbtrennen(breite, zeilen.isEmpty() ? breiteErste : breiteWeitere, text,
                                 silbentrennung);
    return zeilen;
}

void tst_Worttrennung::zeilen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("breite");
    QTest::addColumn<bool>("silbentrennung");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("vowel pair") << "Bauer" << 4 << true << QStringList{"Bau-", "er"};
    QTest::newRow("single vowel") << "Leiter" << 4 << true << QStringList{"Lei-", "ter"};
    QTest::newRow("one consonant moves, tr is no group")
        << "Bodenabtrag" << 10 << true << QStringList{"Bodenabt-", "rag"};
    QTest::newRow("ck stays together")
        << "Eisenbahnbrücke" << 8 << true << QStringList{"Eisen-", "bahnbrü-", "cke"};
    QTest::newRow("without hyphenation: hard breaks")
        << "Eisenbahnbrücke" << 8 << false << QStringList{"Eisenba-", "hnbrücke"};
    QTest::newRow("prefix ver, sch and ie")
        << "verschieben" << 6 << true << QStringList{"ver-", "schie-", "ben"};
    QTest::newRow("ch before sch") << "Fachschule" << 6 << true << QStringList{"Fach-", "schule"};
    QTest::newRow("ein before a consonant keeps 3")
        << "Einkaufsliste" << 6 << true << QStringList{"Ein-", "kaufs-", "liste"};
    QTest::newRow("sentence with hyphenation") << "Die Wasserversorgung der Gemeinde" << 12 << true
                                               << QStringList{"Die Wasser-", "versorgung", "der Gemeinde"};
    QTest::newRow("sentence without hyphenation")
        << "Die Wasserversorgung der Gemeinde" << 12 << false
        << QStringList{"Die", "Wasserverso-", "rgung der", "Gemeinde"};
    QTest::newRow("number stays whole")
        << "Betrag 12.345,67 Euro" << 12 << true << QStringList{"Betrag", "12.345,67", "Euro"};
    QTest::newRow("negative number takes its sign")
        << "Saldo -12.345,67 Euro" << 12 << true << QStringList{"Saldo", "-12.345,67", "Euro"};
    QTest::newRow("ellipsis after a word")
        << "und dann... weiter" << 8 << true << QStringList{"und", "dann...", "weiter"};
    QTest::newRow("ellipsis at 9 without")
        << "aaa bbbb... cc" << 9 << false << QStringList{"aaa bbbb.", ".. cc"};
    QTest::newRow("ellipsis at 9 with")
        << "aaa bbbb... cc" << 9 << true << QStringList{"aaa", "bbbb...", "cc"};
    QTest::newRow("ellipsis at 10 without")
        << "aaa bbbb... cc" << 10 << false << QStringList{"aaa bbbb..", ". cc"};
    QTest::newRow("ellipsis at 10 with")
        << "aaa bbbb... cc" << 10 << true << QStringList{"aaa bbbb.", ".. cc"};
    QTest::newRow("word longer than the line: hard break")
        << "Wort, Satz" << 4 << true << QStringList{"Wo-", "rt,", "Satz"};
    QTest::newRow("narrower than one character") << "Wort" << 0 << true << QStringList{"W", "o", "r", "t"};
    QTest::newRow("one character wide") << "Ab cd" << 1 << true << QStringList{"A", "b", "c", "d"};
}

void tst_Worttrennung::zeilen()
{
    QFETCH(QString, text);
    QFETCH(int, breite);
    QFETCH(bool, silbentrennung);
    QFETCH(QStringList, erwartet);
    QCOMPARE(umbrechen(Zeichenzahl, breite, breite, text, silbentrennung), erwartet);
}

void tst_Worttrennung::zeilenMitSchriftAufCanvas()
{
    QFETCH(QString, text);
    QFETCH(int, breite);
    QFETCH(bool, silbentrennung);
    QFETCH(QStringList, erwartet);
    QImage bild(100, 100, QImage::Format_RGB32);
    TCanvas canvas(96);
    canvas.BildSetzen(&bild);
    // 15 points at 96 dpi are 20 pixels; the face's advance of 0.6 em is then a whole 12 pixels.
    canvas.FontSetzen(15, false, false, false, "Liberation Mono", Qt::black);
    const int zeichen = canvas.TextWidth("x");
    QVERIFY(zeichen > 0);
    for (const QString &probe : {QString("Wasserversorgung-"), QString("12.345,67 ..."), QString("äöüß")})
        if (canvas.TextWidth(probe) != zeichen * probe.size())
            QSKIP("Liberation Mono has no equal widths here");
    QCOMPARE(umbrechen([&canvas](const QString &t) { return canvas.TextWidth(t); }, breite * zeichen,
                       breite * zeichen, text, silbentrennung),
             erwartet);
    QCOMPARE(TrennPosition(canvas, breite * zeichen, text, silbentrennung),
             TrennPosition(Zeichenzahl, breite, text, silbentrennung));
}

void tst_Worttrennung::passtGanz()
{
    QCOMPARE(TrennPosition(Zeichenzahl, 10, "Wort  ", true), 6);
    QCOMPARE(TrennPosition(Zeichenzahl, 4, "Wort", true), 4); // exactly as wide
    QCOMPARE(TrennPosition(Zeichenzahl, 0, "Wort", true), 0);
    QCOMPARE(PassendeZeichen(Zeichenzahl, 3, "Wort"), 3);
    QCOMPARE(PassendeZeichen(Zeichenzahl, 9, "Wort"), 4);
}

void tst_Worttrennung::mindestTrennstelle_data()
{
    QTest::addColumn<QString>("wort");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("no prefix") << "lampe" << 2;
    QTest::newRow("durch") << "durchaus" << 5;
    QTest::newRow("upper case first letter") << "Durchaus" << 5;
    QTest::newRow("ein before a consonant") << "einkau" << 3;
    QTest::newRow("ein before a vowel: next prefixes") << "einige" << 2;
    QTest::newRow("erst after ein") << "erstes" << 4;
    QTest::newRow("first match wins: mon before mono") << "monoto" << 3;
    QTest::newRow("first match wins: tra before trans") << "transp" << 3;
    QTest::newRow("umlaut row") << "äquato" << 3;
    QTest::newRow("upper-case umlaut has no row") << "Äquato" << 2;
    QTest::newRow("only six letters: sechs") << "sechsundzwanzig" << 5;
    QTest::newRow("empty") << "" << 2;
}

void tst_Worttrennung::mindestTrennstelle()
{
    QFETCH(QString, wort);
    QFETCH(int, erwartet);
    QCOMPARE(MindestTrennstelle(wort), erwartet);
}

void tst_Worttrennung::zufaelligeTexte()
{
    // Letters of different widths, so that breaks do not fall on a grid.
    const TTextBreite breite = [](const QString &text) {
        int summe = 0;
        for (QChar c : text)
            summe += QString("mwMWÄÖÜ").contains(c) ? 3 : QString("iljt.,'!:; ").contains(c) ? 1 : 2;
        return summe;
    };
    const QStringList silben{"ver", "schie", "ben",  "bau",  "er", "ei",  "sen",  "bahn", "brü", "cke",
                             "Was", "ser",   "ge",   "mein", "de", "auf", "kauf", "lis",  "te",  "Bo",
                             "den", "ab",    "trag", "ch",   "ie", "äu",  "ß",    "ö",    "str", "mm"};
    const QStringList zeichen{" ", " ", " ", ", ", ". ", "... ", "...", "12.345,67", " 7 ", ".."};
    QRandomGenerator zufall(20190708);
    for (int lauf = 0; lauf < 3000; ++lauf) {
        QString text;
        const int teile = 1 + int(zufall.bounded(25));
        for (int i = 0; i < teile; ++i)
            text += zufall.bounded(3) == 0 ? zeichen.at(int(zufall.bounded(zeichen.size())))
                                           : silben.at(int(zufall.bounded(silben.size())));
        const int breiteErste = int(zufall.bounded(40));
        const int breiteWeitere = int(zufall.bounded(40));
        const bool silbentrennung = zufall.bounded(2) == 0;

        QString rest = Trimmen(text);
        QString zusammen;
        int runden = 0;
        const int hoechstens = int(rest.size());
        while (!rest.isEmpty()) {
            const int verfuegbar = runden == 0 ? breiteErste : breiteWeitere;
            const int vorher = int(rest.size());
            QString zeile = ZeileAbtrennen(breite, verfuegbar, rest, silbentrennung);
            const QString kontext = QString("'%1' at %2/%3 %4: line '%5'")
                                        .arg(text)
                                        .arg(breiteErste)
                                        .arg(breiteWeitere)
                                        .arg(silbentrennung)
                                        .arg(zeile);
            QVERIFY2(++runden <= hoechstens, qPrintable(kontext));
            QVERIFY2(rest.size() < vorher, qPrintable(kontext));
            QVERIFY2(breite(zeile) <= verfuegbar || zeile.size() == 1, qPrintable(kontext));
            if (zeile.endsWith('-'))
                zeile.chop(1);
            zusammen += zeile;
        }
        zusammen.remove(' ');
        QVERIFY2(zusammen == QString(text).remove(' '), qPrintable(text + " -> " + zusammen));
    }
}

QList<PdfWort> tst_Worttrennung::pdfWoerter(const std::function<void(TDruckausgabe &)> &zeichnen)
{
    QFile::remove(m_pdf); // a job never replaces a file
    TDruckausgabe ausgabe;
    ausgabe.SetDrucker();
    BeginDoc();
    ausgabe.SetFontAngaben(11, false, false, false, "Arial", Qt::black);
    zeichnen(ausgabe);
    EndDoc();
    return PdfWoerterLesen(m_pdf);
}

void tst_Worttrennung::memoTextAbsaetzeUndEinzug()
{
    const QString text =
        "Die Wasserversorgung der Gemeinde Derezor liegt am Hang.\r\n\r\n  \nZweiter Absatz.";
    int zeilenabstand = 0;
    const QList<PdfWort> woerter = pdfWoerter([&](TDruckausgabe &a) {
        a.MemoText(text, 20, 30, 40, 100, true, 10);
        zeilenabstand = a.Zeilenabstand();
    });
    QCOMPARE(zeilenabstand, 110);
    const double zeileMm = 110 * 25.4 / 600;
    const auto nahe = [](double ist, double soll) { return qAbs(ist - soll) <= 0.5; };

    // Only the text's first line is indented; every line stays in the box.
    const PdfWort *erstes = PdfWortSuchen(woerter, "Die");
    QVERIFY(erstes != nullptr && nahe(erstes->linksMm, 30) && nahe(erstes->obenMm, 30));
    double untersteZeile = 0;
    QStringList zeilenanfaenge;
    for (const PdfWort &w : woerter) {
        QVERIFY2(w.linksMm >= 19.5 && w.rechtsMm <= 60.5, qPrintable(w.text));
        if (w.obenMm > 31 && nahe(w.linksMm, 20))
            zeilenanfaenge << w.text;
        untersteZeile = std::max(untersteZeile, w.obenMm);
    }
    QVERIFY2(zeilenanfaenge.size() >= 2, qPrintable(zeilenanfaenge.join('|')));
    // Split with a hyphen somewhere, and the second paragraph right after the first: no room for the empty
    // ones.
    QVERIFY(
        std::any_of(woerter.begin(), woerter.end(), [](const PdfWort &w) { return w.text.endsWith('-'); }));
    const PdfWort *zweiter = PdfWortSuchen(woerter, "Zweiter");
    QVERIFY(zweiter != nullptr && nahe(zweiter->linksMm, 20));
    QVERIFY(nahe(untersteZeile, zweiter->obenMm));
    const int zeilen = int(std::lround((zweiter->obenMm - 30) / zeileMm)) + 1;
    QVERIFY(nahe(zweiter->obenMm, 30 + (zeilen - 1) * zeileMm));
}

void tst_Worttrennung::memoTextUnterkante()
{
    // A box of 12 mm holds two lines of 4.66 mm with room for the third's top only.
    const QString text = "eins zwei drei vier fuenf sechs sieben acht";
    int y = 0;
    const QList<PdfWort> woerter = pdfWoerter([&](TDruckausgabe &a) {
        a.MemoText(text, 20, 30, 12, 12, false, 0);
        y = a.PositionY();
    });
    QStringList gedruckt;
    for (const PdfWort &w : woerter)
        gedruckt << w.text;
    QCOMPARE(gedruckt, (QStringList{"eins", "zwei"}));
    // The text is consumed all the same: the position stands on the last line.
    QCOMPARE(y, qRound(30 * 600 / 25.4) + 7 * 110);
}

void tst_Worttrennung::memoTextSchmalerAlsEinZeichen()
{
    // 1 mm (24 pixels) is narrower than any letter of a 40 point font; and an
    // indent wider than the box: each line still takes one character.
    int y = 0;
    pdfWoerter([&](TDruckausgabe &a) {
        a.SetFontAngaben(40, false, false, false, "Arial", Qt::black);
        a.MemoText("Wasser", 20, 30, 1, 200, true, 0);
        y = a.PositionY() - qRound(30 * 600 / 25.4);
        a.MemoText("Hof", 20, 30, 20, 200, true, 30);
    });
    QCOMPARE(y, 5 * qRound(1.2 * qRound(40 * 600 / 72.0)));

    // A box of 10 pixels or less draws nothing.
    const QList<PdfWort> leer =
        pdfWoerter([](TDruckausgabe &a) { a.MemoText("Wasser", 20, 30, 0.4, 200, true, 0); });
    QVERIFY(leer.isEmpty());
}

void tst_Worttrennung::memoTextInDerVorschau()
{
    // 10 pixels a millimetre. A box at (20, 30), 40 x 14 mm, indent 10 mm:
    // the first line starts at x 300, the next at 200; no ink below y 440.
    TDruckausgabe ausgabe;
    ausgabe.SetBildGroesse(254.0 / 600);
    ausgabe.SetAnzeige();
    ausgabe.SetFontAngaben(11, false, false, false, "Arial", Qt::black);
    ausgabe.MemoText("Wasserversorgung der Gemeinde Derezor am Hang und weiter unten im Tal", 20, 30, 40, 14,
                     true, 10);
    const QImage bild = VorschauForm->Image->Bild();
    const int zeile = ausgabe.Zeilenabstand();
    const auto linksterPunkt = [&bild](int y0, int y1) {
        for (int x = 0; x < bild.width(); ++x)
            for (int y = y0; y < y1; ++y)
                if (qGray(bild.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    const int erste = linksterPunkt(300, 300 + zeile);
    const int zweite = linksterPunkt(300 + zeile, 300 + 2 * zeile);
    QVERIFY2(erste >= 300 && erste < 306, qPrintable(QString::number(erste)));
    QVERIFY2(zweite >= 200 && zweite < 206, qPrintable(QString::number(zweite)));
    QCOMPARE(linksterPunkt(440, 900), -1);
    // Every line inside the box's width.
    for (int y = 300; y < 440; ++y)
        for (int x = 601; x < 700; ++x)
            QVERIFY(qGray(bild.pixel(x, y)) >= 128);
}

void tst_Worttrennung::memoRamenNurInDerVorschau()
{
    TDruckausgabe ausgabe;
    ausgabe.SetBildGroesse(254.0 / 600); // 10 pixels a millimetre
    ausgabe.SetAnzeige();
    ausgabe.SetFontAngaben(11, false, false, false, "Arial", Qt::black);
    ausgabe.SetStiftAngaben(0.1, Qt::black, Qt::SolidLine);
    ausgabe.MemoText("Ohne Rahmen", 10, 10, 50, 20, true, 0);
    QVERIFY(!ausgabe.MemoRamenZeigen());
    ausgabe.SetMemoRamenZeigen(true);
    ausgabe.MemoText("Mit Rahmen", 10, 50, 50, 20, true, 0);
    const QImage bild = VorschauForm->Image->Bild();
    // (Beside the text: its opaque cell covers the frame where they meet.)
    QCOMPARE(bild.pixelColor(550, 100), QColor(Qt::white)); // top edge of the first box
    QCOMPARE(bild.pixelColor(550, 500), QColor(0, 0, 255)); // top edge of the second
    QCOMPARE(bild.pixelColor(100, 600), QColor(0, 0, 255)); // its left edge
    QCOMPARE(ausgabe.Canvas()->StiftBreite(), 1);           // the pen comes back
    QCOMPARE(ausgabe.Canvas()->StiftFarbe(), QColor(Qt::black));

    // Never on paper.
    const QList<PdfWort> woerter = pdfWoerter([](TDruckausgabe &a) {
        a.SetMemoRamenZeigen(true);
        a.MemoText("Papier", 20, 30, 50, 20, true, 0);
    });
    QCOMPARE(woerter.size(), 1);
    QVERIFY(PdfSeiteAlsPng(m_pdf, m_ordner.filePath("papier.png"), 100));
    const QImage papier(m_ordner.filePath("papier.png"));
    bool blau = false;
    for (int y = 0; y < papier.height() && !blau; ++y)
        for (int x = 0; x < papier.width() && !blau; ++x)
            blau = papier.pixelColor(x, y).blue() > 200 && papier.pixelColor(x, y).red() < 100;
    QVERIFY(!blau);
}

KRUMEX_TEST_MAIN(tst_Worttrennung)
#include "tst_Worttrennung.moc"
