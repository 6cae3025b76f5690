#include "platform/PdfDatei.h"
#include "platform/PdfVerdichter.h"
#include "support/Dateien.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zlib.h>

namespace {

// Stored without compression, so that even a short page gains by the rewrite.
QByteArray packen(const QByteArray &daten)
{
    uLongf laenge = compressBound(uLong(daten.size()));
    QByteArray aus(qsizetype(laenge), '\0');
    compress2(reinterpret_cast<Bytef *>(aus.data()), &laenge, reinterpret_cast<const Bytef *>(daten.constData()),
              uLong(daten.size()), 0);
    aus.resize(qsizetype(laenge));
    return aus;
}

QByteArray entpacken(const QByteArray &daten)
{
    QByteArray aus(64 * 1024 * 1024, '\0');
    uLongf laenge = uLongf(aus.size());
    if (uncompress(reinterpret_cast<Bytef *>(aus.data()), &laenge, reinterpret_cast<const Bytef *>(daten.constData()),
                   uLong(daten.size()))
        != Z_OK)
        return "<kaputt>";
    aus.resize(qsizetype(laenge));
    return aus;
}

// A file as Qt writes it: each page's content packed, its length in an
// object of its own after it, resources of its own; one Type0 font with
// two-byte codes and the widths given; a cross-reference table of one
// section. The first page's objects are 3 (page), 4 (resources), 7 (content)
// and 8 (length); further pages follow from 9 on.
QByteArray qtArtigeDatei(const QList<QByteArray> &inhalte, const QByteArray &breiten = "[0 [500 600 700 250]]")
{
    const auto seite = [](int inhalt, int ressourcen) {
        return "<<\n/Type /Page\n/Parent 2 0 R\n/Contents " + QByteArray::number(inhalt) + " 0 R\n/Resources "
               + QByteArray::number(ressourcen) + " 0 R\n/MediaBox [0 0 595 842]\n>>\n";
    };
    const auto strom = [](const QByteArray &gepackt, int laenge) {
        return "<<\n/Length " + QByteArray::number(laenge) + " 0 R\n/Filter /FlateDecode\n>>\nstream\n" + gepackt
               + "\nendstream\n";
    };
    const QByteArray ressourcen = "<<\n/Font <<\n/F5 5 0 R\n>>\n>>\n";
    QByteArray kinder = "3 0 R";
    for (int i = 1; i < inhalte.size(); ++i)
        kinder += " " + QByteArray::number(9 + 4 * (i - 1)) + " 0 R";
    QList<QByteArray> objekte = {
        "<<\n/Type /Catalog\n/Pages 2 0 R\n>>\n",
        "<<\n/Type /Pages\n/Kids [" + kinder + "]\n/Count " + QByteArray::number(inhalte.size()) + "\n>>\n",
        seite(7, 4),
        ressourcen,
        "<< /Type /Font\n/Subtype /Type0\n/BaseFont /Probe\n/DescendantFonts [6 0 R]\n/Encoding /Identity-H\n>>\n",
        "<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /Probe\n/CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >>\n/CIDToGIDMap /Identity\n/W " + breiten + "\n>>\n",
    };
    for (int i = 0; i < inhalte.size(); ++i) {
        const QByteArray gepackt = packen(inhalte[i]);
        const int nummer = objekte.size() + 1;
        if (i > 0) {
            objekte += {seite(nummer + 2, nummer + 1), ressourcen};
            objekte += {strom(gepackt, nummer + 3), QByteArray::number(gepackt.size()) + "\n"};
        } else {
            objekte += {strom(gepackt, nummer + 1), QByteArray::number(gepackt.size()) + "\n"};
        }
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> versatz;
    for (int i = 0; i < objekte.size(); ++i) {
        versatz.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekte[i] + "endobj\n";
    }
    const qsizetype tabelle = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objekte.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype v : versatz)
        pdf += QByteArray::number(v).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(objekte.size() + 1) + "\n/Root 1 0 R\n>>\nstartxref\n"
           + QByteArray::number(tabelle) + "\n%%EOF\n";
    return pdf;
}

QByteArray qtArtigeDatei(const QByteArray &inhalt, const QByteArray &breiten = "[0 [500 600 700 250]]")
{
    return qtArtigeDatei(QList<QByteArray>{inhalt}, breiten);
}

// The file with an update appended as PDF writers add one: the catalogue
// written anew, a full cross-reference table for it and a trailer pointing
// back at the first table (/Prev).
QByteArray nachgetragen(const QByteArray &pdf)
{
    const qsizetype alteTabelle = pdf.mid(pdf.lastIndexOf("startxref") + 10).split('\n').first().toLongLong();
    QList<QByteArray> tabelle = pdf.mid(alteTabelle, pdf.indexOf("trailer", alteTabelle) - alteTabelle).split('\n');
    QByteArray neu = pdf;
    tabelle[3] = QByteArray::number(neu.size()).rightJustified(10, '0') + " 00000 n ";
    neu += "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Lang (de)\n>>\nendobj\n";
    const qsizetype neueTabelle = neu.size();
    neu += tabelle.join('\n') + "trailer\n<<\n/Size " + tabelle[1].split(' ').last() + "\n/Root 1 0 R\n/Prev "
           + QByteArray::number(alteTabelle) + "\n>>\nstartxref\n" + QByteArray::number(neueTabelle) + "\n%%EOF\n";
    return neu;
}

// The first page's content of a file, unpacked.
QByteArray seitenInhalt(const QByteArray &pdf)
{
    const auto seite = QRegularExpression("/Type /Page\\n[^>]*/Contents (\\d+) 0 R").match(QString::fromLatin1(pdf));
    if (!seite.hasMatch())
        return "<keine Seite>";
    const QByteArray kopf = "\n" + seite.captured(1).toLatin1() + " 0 obj\n";
    const qsizetype anfang = pdf.indexOf(kopf);
    const qsizetype daten = pdf.indexOf("stream\n", anfang) + 7;
    const qsizetype ende = pdf.indexOf("\nendstream", daten);
    if (anfang < 0 || daten < 7 || ende < 0)
        return "<kein Strom>";
    return entpacken(pdf.mid(daten, ende - daten));
}

// The text map (ToUnicode) of the first font that has one.
QByteArray textkarte(const QByteArray &pdf)
{
    const auto verweis = QRegularExpression("/ToUnicode (\\d+) 0 R").match(QString::fromLatin1(pdf));
    const qsizetype anfang = pdf.indexOf("\n" + verweis.captured(1).toLatin1() + " 0 obj\n");
    const qsizetype daten = pdf.indexOf("stream\n", anfang) + 7;
    if (!verweis.hasMatch() || anfang < 0 || daten < 7)
        return "<keine Textkarte>";
    return pdf.mid(daten, pdf.indexOf("endstream", daten) - daten);
}

// Bytes kept as they are through Latin-1.
QByteArray ersetzt(const QByteArray &pdf, const char *muster, const char *durch)
{
    return QString::fromLatin1(pdf).replace(QRegularExpression(muster), durch).toLatin1();
}

// The file with further objects after its own, numbered on from its
// table's size, under a new table.
QByteArray mitObjekten(const QByteArray &pdf, const QList<QByteArray> &objekte)
{
    const qsizetype tabelle = pdf.lastIndexOf("\nxref\n") + 1;
    const qsizetype trailer = pdf.indexOf("trailer", tabelle);
    QList<QByteArray> zeilen = pdf.mid(tabelle, trailer - tabelle).split('\n');
    zeilen.removeLast();
    int groesse = zeilen[1].split(' ')[1].toInt();
    QByteArray neu = pdf.left(tabelle);
    for (const QByteArray &objekt : objekte) {
        zeilen.append(QByteArray::number(neu.size()).rightJustified(10, '0') + " 00000 n ");
        neu += QByteArray::number(groesse++) + " 0 obj\n" + objekt + "endobj\n";
    }
    zeilen[1] = "0 " + QByteArray::number(groesse);
    const qsizetype neueTabelle = neu.size();
    neu += zeilen.join('\n') + "\n"
           + ersetzt(pdf.mid(trailer, pdf.lastIndexOf("startxref") - trailer), "/Size \\d+",
                     qPrintable("/Size " + QString::number(groesse)))
           + "startxref\n" + QByteArray::number(neueTabelle) + "\n%%EOF\n";
    return neu;
}

QString ausfuehren(const QString &programm, const QStringList &argumente, bool *ok)
{
    QProcess p;
    p.start(programm, argumente);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardError());
}

// A glyph as MuPDF places it (`mutool draw -F stext`): its origin in
// points from the page's top-left corner.
struct MuPdfGlyph
{
    int seite = 0;
    QString zeichen;
    double x = 0;
    double y = 0;
};

QList<MuPdfGlyph> muPdfGlyphen(const QString &datei, QString *fehler)
{
    QProcess p;
    p.start("mutool", {"draw", "-q", "-F", "stext", "-o", "-", datei});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *fehler = "mutool: " + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QList<MuPdfGlyph> glyphen;
    int seite = 0;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page")
            ++seite;
        else if (xml.name() == u"char")
            glyphen.append({seite, xml.attributes().value("c").toString(), xml.attributes().value("x").toDouble(),
                            xml.attributes().value("y").toDouble()});
    }
    if (xml.hasError())
        *fehler = "mutool: " + xml.errorString();
    return xml.hasError() ? QList<MuPdfGlyph>() : glyphen;
}

} // namespace

class tst_PdfVerdichter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void seitenInhalt_data();
    void seitenInhalt();
    void qtDateiGleichAberKleiner_data();
    void qtDateiGleichAberKleiner();
    void unverstaendlichesBleibt_data();
    void unverstaendlichesBleibt();
    void ueberlappendeErsetzungen();
    void einByteNurFuerAlleSeiten();
    void seitenBleiben();
    void datei();

private:
    QTemporaryDir m_ordner;
};

void tst_PdfVerdichter::initTestCase()
{
    QVERIFY(m_ordner.isValid());
}

void tst_PdfVerdichter::seitenInhalt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QByteArray>("erwartet"); // empty: the page stays as it was
    QTest::addColumn<QByteArray>("breiten");  // the font's /W, stated alike afterwards; empty: Qt-like widths

    const QByteArray anfang = "q\nBT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n";
    const QByteArray schluss = "ET\nQ";
    QTest::newRow("advances as stated: one string")
        << anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" + schluss
        << anfang + "10 20 Td (" + QByteArray("\0\1\0\2\0\1", 6) + ") Tj\n" + schluss << QByteArray();
    QTest::newRow("strings placed from one another, not from the text's start")
        << anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n-60 -212 Td <0003> Tj\n25 0 Td <0000> Tj\n" + schluss
        << anfang + "10 20 Td (" + QByteArray("\0\1\0\2", 4) + ") Tj\n0 -212 Td (" + QByteArray("\0\3\0\0", 4)
               + ") Tj\n" + schluss
        << QByteArray();
    // Qt's advance of 60.16 against the stated 600 in two of three pairs:
    // the font keeps its whole widths (readers take nothing else), the
    // strings take the 0.16 that most glyphs add as character spacing, the
    // rest goes into a correction.
    QTest::newRow("widths as stated, Qt's advance in spacing and corrections")
        << anfang + "0 0 Td <0001> Tj\n60.16 0 Td <0002> Tj\n70 0 Td <0001> Tj\n60.16 0 Td <0003> Tj\n" + schluss
        << anfang + "0 0 Td 0.16 Tc [(" + QByteArray("\0\1\0\2", 4) + ") 1.6 (" + QByteArray("\0\1\0\3", 4)
               + ")] TJ\n" + schluss
        << QByteArray();
    // Most pairs advance as stated, three by 0.04 thousandths more: a
    // correction once these add up past a tenth of a thousandth, none before.
    QTest::newRow("small differences add up to one correction")
        << anfang + "0 0 Td <0002> Tj\n" + QByteArray("70 0 Td <0002> Tj\n").repeated(3) + "70 0 Td <0001> Tj\n"
               + QByteArray("60.004 0 Td <0001> Tj\n").repeated(3) + schluss
        << anfang + "0 0 Td [(" + QByteArray("\0\2\0\2\0\2\0\2\0\1\0\1\0\1", 14) + ") -0.12 ("
               + QByteArray("\0\1", 2) + ")] TJ\n" + schluss
        << QByteArray();
    // The spacing is stated where it changes, and again after "Q" restores
    // the one saved by "q"; a string of one glyph needs none.
    const QByteArray text = "BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td <0001> Tj\n60.16 0 Td <0002> Tj\n";
    QTest::newRow("spacing stated once per state")
        << "q\n" + text + "0 100 Td <0001> Tj\n60.16 0 Td <0002> Tj\n-500 0 Td <0003> Tj\nET\nQ\nq\n" + text
               + "ET\nQ"
        << "q\nBT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td 0.16 Tc (" + QByteArray("\0\1\0\2", 4) + ") Tj\n60.16 100 Td ("
               + QByteArray("\0\1\0\2", 4) + ") Tj\n-439.84 0 Td (" + QByteArray("\0\3", 2)
               + ") Tj\nET\nQ\nq\nBT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n0 0 Td 0.16 Tc (" + QByteArray("\0\1\0\2", 4)
               + ") Tj\nET\nQ"
        << QByteArray();
    // Readers take a fractional width apart (MuPDF keeps its whole part):
    // such a font's glyphs are placed one by one.
    QTest::newRow("fractional widths: every glyph a string of its own")
        << anfang + "10 20 Td <0001> Tj\n60.05 0 Td <0002> Tj\n" + schluss
        << anfang + "10 20 Td (" + QByteArray("\0\1", 2) + ") Tj\n60.05 0 Td (" + QByteArray("\0\2", 2) + ") Tj\n"
               + schluss
        << QByteArray("[0 [500 600.5 700 250]]");
    // The second pair stands 2 further apart than the first (kerning or
    // a justified line): a correction of -20 thousandths inside the string.
    QTest::newRow("correction within a string")
        << anfang + "0 0 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n62 0 Td <0002> Tj\n" + schluss
        << anfang + "0 0 Td [(" + QByteArray("\0\1\0\2\0\1", 6) + ") -20 (" + QByteArray("\0\2", 2) + ")] TJ\n"
               + schluss
        << QByteArray();
    QTest::newRow("a gap wider than a glyph's width starts a new string")
        << anfang + "5 5 Td <0001> Tj\n300 0 Td <0002> Tj\n" + schluss
        << anfang + "5 5 Td (" + QByteArray("\0\1", 2) + ") Tj\n300 0 Td (" + QByteArray("\0\2", 2) + ") Tj\n"
               + schluss
        << QByteArray();
    QTest::newRow("bytes that a string must escape")
        << anfang + "0 0 Td <0028> Tj\n100 0 Td <0029> Tj\n100 0 Td <005C> Tj\n100 0 Td <000D> Tj\n100 0 Td <000A> Tj\n"
               + schluss
        << anfang + "0 0 Td (" + QByteArray("\0\\(\0\\)\0\\\\\0\\r\0\n", 14) + ") Tj\n" + schluss
        << QByteArray();
    // Another line inside the text: the output's line start is brought to
    // Qt's before it, so that what follows lands where Qt put it.
    QTest::newRow("other line inside the text")
        << anfang + "10 20 Td <0001> Tj\n60 0 Td <0000> Tj\n2 Tr\n30 0 Td <0002> Tj\n" + schluss
        << anfang + "10 20 Td (" + QByteArray("\0\1\0\0", 4) + ") Tj\n60 0 Td\n2 Tr\n30 0 Td ("
               + QByteArray("\0\2", 2) + ") Tj\n" + schluss
        << QByteArray();
    QTest::newRow("second text starts afresh")
        << anfang + "10 20 Td <0001> Tj\nET\nBT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0002> Tj\n" + schluss
        << anfang + "10 20 Td (" + QByteArray("\0\1", 2) + ") Tj\nET"
               + "\nBT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td (" + QByteArray("\0\2", 2) + ") Tj\n" + schluss
        << QByteArray();
    QTest::newRow("a font the page does not name: every glyph a string of its own")
        << QByteArray("BT\n/F9 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\n60 0 Td <0002> Tj\nET")
        << "BT\n/F9 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td (" + QByteArray("\0\1", 2) + ") Tj\n60 0 Td ("
               + QByteArray("\0\2", 2) + ") Tj\nET"
        << QByteArray();
    // Character spacing, scaling and rise move a string's glyphs; lines in
    // CR form or text placed otherwise are not what Qt writes.
    for (const QByteArray &fremd : {QByteArray("1 Tc"), QByteArray("90 Tz"), QByteArray("3 Ts"), QByteArray("0 5 TD"),
                                    QByteArray("T*"), QByteArray("3 Tw")})
        QTest::newRow(("left alone: " + fremd).constData())
            << anfang + fremd + "\n10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" + schluss
            << QByteArray() << QByteArray();
    // Numbers that are not finite or far beyond a page.
    for (const QByteArray &zahl : {QByteArray("1e30 0 Td"), QByteArray("inf 0 Td"), QByteArray("0 nan Td"),
                                   QByteArray("-1000000001 0 Td")})
        QTest::newRow(("left alone: " + zahl).constData())
            << anfang + zahl + " <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" + schluss << QByteArray()
            << QByteArray();
    QTest::newRow("left alone: positions adding up beyond a page")
        << anfang + "10 20 Td <0001> Tj\n" + QByteArray("600000000 0 Td <0002> Tj\n").repeated(2) + schluss
        << QByteArray() << QByteArray();
    QTest::newRow("left alone: font size 1e300")
        << QByteArray("BT\n/F5 1e300 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\n60 0 Td <0002> Tj\nET") << QByteArray()
        << QByteArray();
    for (const QByteArray &breiten : {QByteArray("[0 [500 1e300 700 250]]"), QByteArray("[0 [500 nan 700 250]]"),
                                      QByteArray("[0 [500 -1e10 700 250]]"), QByteArray("[0 3 inf]")})
        QTest::newRow(("left alone: widths " + breiten).constData())
            << anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" + schluss << QByteArray()
            << breiten;
    QTest::newRow("left alone: Q without q")
        << anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n" + schluss + "\nQ" << QByteArray() << QByteArray();
    QTest::newRow("left alone: CR line ends")
        << QByteArray(anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" + schluss).replace('\n', '\r')
        << QByteArray() << QByteArray();
    QTest::newRow("left alone: text not closed")
        << anfang + "10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0001> Tj\n" << QByteArray() << QByteArray();
}

void tst_PdfVerdichter::seitenInhalt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QByteArray, erwartet);
    QFETCH(QByteArray, breiten);
    if (breiten.isEmpty())
        breiten = "[0 [500 600 700 250]]";
    const QByteArray neu = PdfVerdichten(qtArtigeDatei(inhalt, breiten));
    if (erwartet.isEmpty()) {
        QVERIFY2(neu.isEmpty(), neu.constData());
        return;
    }
    QVERIFY(!neu.isEmpty());
    QCOMPARE(::seitenInhalt(neu), erwartet);
    const QByteArray w = QRegularExpression("/W (\\[.*\\]\\])").match(QString::fromLatin1(neu)).captured(1).toLatin1();
    QCOMPARE(w, breiten);
    // The length stands in the stream's dictionary; the new cross-reference
    // table points at every object that is left.
    QVERIFY(QRegularExpression("\\n7 0 obj\\n<<\\n/Length \\d+\\n/Filter /FlateDecode\\n>>\\nstream\\n")
                .match(QString::fromLatin1(neu))
                .hasMatch());
    const auto tabelle = QRegularExpression("startxref\\n(\\d+)\\n%%EOF\\n$").match(QString::fromLatin1(neu));
    QVERIFY(tabelle.hasMatch());
    const qsizetype versatz = tabelle.captured(1).toLongLong();
    QVERIFY(neu.mid(versatz, 5) == "xref\n");
    const QList<QByteArray> zeilen = neu.mid(versatz).split('\n');
    for (int n = 1; n <= 7; ++n)
        QVERIFY2(neu.mid(zeilen[2 + n].left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj\n"),
                 qPrintable(QString("object %1").arg(n)));
    QCOMPARE(zeilen[2 + 8], QByteArray("0000000000 00000 f "));
    QVERIFY(!neu.contains("\n8 0 obj"));
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty() && inhalt.contains("/F5")) {
        const QString datei = m_ordner.filePath("seite.pdf");
        QVERIFY(DateiAnlegen(datei, neu));
        bool ok = false;
        QString meldungen = ausfuehren("pdftotext", {datei, "-"}, &ok);
        QVERIFY2(ok && meldungen.isEmpty(), qPrintable(meldungen));
        QVERIFY2(QpdfPrueft(datei, &meldungen), qPrintable(meldungen));
    }
}

void tst_PdfVerdichter::qtDateiGleichAberKleiner_data()
{
    QTest::addColumn<bool>("vieleGlyphen");
    QTest::addColumn<bool>("einByte"); // the strings take one byte per glyph
    QTest::newRow("more than 256 kinds of glyphs") << true << false;
    QTest::newRow("a sheet's digits on many pages") << false << true;
}

// Qt's own file with every kind of text the program prints: two sizes, bold,
// italic, turned, umlauts, more than 256 different glyphs (so that the codes
// include '(' ')' '\' and CR and need two bytes), lines and a filled box; or
// the digits of a sheet over many pages, which take one byte per glyph. The
// rewritten file has the same words in the same places and is smaller;
// poppler reads it and qpdf checks it without a complaint.
void tst_PdfVerdichter::qtDateiGleichAberKleiner()
{
    QFETCH(bool, vieleGlyphen);
    QFETCH(bool, einByte);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftotext/pdftoppm (poppler-utils) are not installed");
    const QString alt = m_ordner.filePath("qt.pdf");
    {
        QPdfWriter schreiber(alt);
        schreiber.setResolution(1200);
        QPainter maler(&schreiber);
        QString alle;
        for (char16_t c = 0x21; c < 0x17F; ++c)
            if (c < 0x7F || c > 0xA0)
                alle += QChar(c);
        for (int seite = 0; seite < (vieleGlyphen ? 3 : 8); ++seite) {
            if (seite > 0)
                schreiber.newPage();
            QFont klein("DejaVu Sans", 8);
            maler.setFont(klein);
            int y = 300;
            if (!vieleGlyphen) {
                for (int zeile = 0; zeile < 60; ++zeile, y += 212)
                    for (int spalte = 0; spalte < 8; ++spalte)
                        maler.drawText(300 + spalte * 1100, y,
                                       QString::number((seite * 4801 + zeile * 97 + spalte * 13) * 7919 % 100000 - 50000)
                                           + ",25");
                continue;
            }
            for (int i = 0; i < 40; i += 2) {
                maler.drawText(300, y, QString("%1 Bodenabtrag %2,5 t/(ha·a) Äcker Übersicht").arg(i).arg(i * 37));
                maler.drawText(5000, y, QString::number(-i * 1234567));
                y += 212;
            }
            for (int i = 0; i < alle.size(); i += 40)
                maler.drawText(300, y += 212, alle.mid(i, 40));
            QFont gross("DejaVu Sans", 14, QFont::Bold);
            maler.setFont(gross);
            maler.drawText(300, y += 400, "AVATAR Wasser Tafel LT. Seite " + QString::number(seite + 1));
            QFont schraeg("DejaVu Serif", 10);
            schraeg.setItalic(true);
            maler.setFont(schraeg);
            maler.drawText(300, y += 300, "kursiv (mit Klammern) und \\ Rückstrich");
            maler.save();
            maler.translate(8000, 9000);
            maler.rotate(-90);
            maler.setFont(klein);
            maler.drawText(0, 0, "gedreht 90 Grad");
            maler.restore();
            maler.drawLine(300, 9500, 9000, 9500);
            maler.fillRect(QRect(300, 9600, 2000, 300), Qt::black);
        }
    }
    const QByteArray vorher = DateiInhalt(alt);
    const QByteArray nachher = PdfVerdichten(vorher);
    QVERIFY(!nachher.isEmpty());
    QVERIFY(nachher.size() < vorher.size());
    QVERIFY(::seitenInhalt(vorher).contains("> Tj\n"));
    QVERIFY(!::seitenInhalt(nachher).contains("> Tj\n"));
    QCOMPARE(nachher.contains("/Encoding /Identity-H"), !einByte);
    QCOMPARE(nachher.contains("/CMapName /Identity-OneByte"), einByte);
    if (einByte) {
        // The text map reads the one-byte codes: its code space and the
        // codes on the left of its ranges have one byte, the Unicode values
        // are Qt's.
        const QByteArray karteVorher = textkarte(vorher);
        QVERIFY(karteVorher.contains("\n<0000> <FFFF>\n"));
        QVERIFY(karteVorher.contains("beginbfrange\n<0000> <0000> <0000>\n<0001> <00"));
        const QByteArray erwartet = ersetzt(QByteArray(karteVorher).replace("\n<0000> <FFFF>\n", "\n<00> <FF>\n"),
                                           "\n<00(..)> <00(..)> ", "\n<\\1> <\\2> ");
        QCOMPARE(textkarte(nachher), erwartet);
    }
    // The pages share one set of resources and leave out their empty lists
    // of annotations.
    QSet<QString> ressourcen;
    for (const auto &treffer : QRegularExpression("/Resources (\\d+) 0 R").globalMatch(QString::fromLatin1(nachher)))
        ressourcen.insert(treffer.captured(1));
    QCOMPARE(ressourcen.size(), 1);
    QVERIFY(vorher.contains("/Annots"));
    QVERIFY(!nachher.contains("/Annots"));
    const QString neu = m_ordner.filePath("neu.pdf");
    QVERIFY(DateiAnlegen(neu, nachher));

    QString fehler;
    const QList<PdfWort> a = PdfWoerterLesen(alt, &fehler);
    QVERIFY2(!a.isEmpty(), qPrintable(fehler));
    const QList<PdfWort> b = PdfWoerterLesen(neu, &fehler);
    QCOMPARE(b.size(), a.size());
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].text, a[i].text);
        QCOMPARE(b[i].seite, a[i].seite);
        for (const auto &[x, y] : {std::pair{a[i].linksMm, b[i].linksMm}, std::pair{a[i].rechtsMm, b[i].rechtsMm},
                                   std::pair{a[i].obenMm, b[i].obenMm}, std::pair{a[i].untenMm, b[i].untenMm}})
            QVERIFY2(qAbs(x - y) < 0.005, qPrintable(QString("%1: %2 mm against %3 mm").arg(a[i].text).arg(y).arg(x)));
    }
    for (const char *seite : {"1", "3"}) {
        bool ok = false;
        const QString meldungen =
            ausfuehren("pdftoppm", {"-r", "50", "-f", seite, "-l", seite, "-png", neu, m_ordner.filePath("bild")}, &ok);
        QVERIFY2(ok && meldungen.isEmpty(), qPrintable(meldungen));
    }
    QCOMPARE(PdfSeitenLesen(neu).anzahl, vieleGlyphen ? 3 : 8);
    // MuPDF takes only the whole part of a font's widths: its glyphs stand
    // where Qt put them too, each within a hundredth of a point.
    QVERIFY2(!QStandardPaths::findExecutable("mutool").isEmpty(),
             "mutool (mupdf-tools) is not installed (scripts/install-deps installs it)");
    const QList<MuPdfGlyph> qt = muPdfGlyphen(alt, &fehler);
    QVERIFY2(!qt.isEmpty(), qPrintable(fehler));
    const QList<MuPdfGlyph> wir = muPdfGlyphen(neu, &fehler);
    QCOMPARE(wir.size(), qt.size());
    for (int i = 0; i < qt.size(); ++i) {
        QCOMPARE(wir[i].zeichen, qt[i].zeichen);
        QCOMPARE(wir[i].seite, qt[i].seite);
        QVERIFY2(qAbs(wir[i].x - qt[i].x) < 0.01 && qAbs(wir[i].y - qt[i].y) < 0.01,
                 qPrintable(QString("glyph %1 '%2' on page %3: %4 %5 pt against %6 %7 pt")
                                .arg(i)
                                .arg(qt[i].zeichen)
                                .arg(qt[i].seite)
                                .arg(wir[i].x)
                                .arg(wir[i].y)
                                .arg(qt[i].x)
                                .arg(qt[i].y)));
    }
    QString meldungen;
    QVERIFY2(QpdfPrueft(neu, &meldungen), qPrintable(meldungen));
}

void tst_PdfVerdichter::unverstaendlichesBleibt_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<PdfVerdichtung>("ergebnis"); // of the file
    const QByteArray inhalt =
        "BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n" + QByteArray("10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n").repeated(50) + "ET";
    const QByteArray gut = qtArtigeDatei(inhalt);
    QVERIFY(!PdfVerdichten(gut).isEmpty());
    const auto unlesbar = PdfVerdichtung::Unlesbar;
    const auto unveraendert = PdfVerdichtung::Unveraendert;
    QTest::newRow("empty") << QByteArray() << unlesbar;
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n") << unlesbar;
    QTest::newRow("cut in half") << gut.left(gut.size() / 2) << unlesbar;
    QTest::newRow("table cut off") << gut.left(gut.indexOf("xref") + 30) + gut.mid(gut.indexOf("trailer")) << unlesbar;
    QTest::newRow("table beyond the end") << ersetzt(gut, "startxref\\n\\d+", "startxref\n99999999") << unlesbar;
    QTest::newRow("table at the start") << ersetzt(gut, "startxref\\n\\d+", "startxref\n0") << unlesbar;
    QTest::newRow("object where another stands")
        << ersetzt(gut, "(\\n\\d{10}) 00000 n \\n", "\n0000000009 00000 n \n") << unlesbar;
    QTest::newRow("object of another generation than the table's")
        << ersetzt(gut, "\\n3 0 obj\\n", "\n3 1 obj\n") << unlesbar;
    // Read whole, but not as Qt writes it.
    QByteArray zuLang = gut; // the content's length in object 8, all nines
    const qsizetype laenge = zuLang.indexOf("\n8 0 obj\n") + 9;
    zuLang.replace(laenge, zuLang.indexOf('\n', laenge) - laenge, QByteArray(zuLang.indexOf('\n', laenge) - laenge, '9'));
    QTest::newRow("length beyond the object") << zuLang << unveraendert;
    QTest::newRow("page content not packed")
        << QByteArray(gut).replace("/Filter /FlateDecode", "/Filter /LZWDecode  ") << unveraendert;
    QTest::newRow("an update after the file, with /Prev") << nachgetragen(gut) << unveraendert;
    QTest::newRow("a trailer with /Prev")
        << QByteArray(gut).replace("/Root 1 0 R\n>>", "/Root 1 0 R\n/Prev 9\n>>") << unveraendert;
    QTest::newRow("a trailer with /XRefStm")
        << QByteArray(gut).replace("/Root 1 0 R\n>>", "/Root 1 0 R\n/XRefStm 9\n>>") << unveraendert;
    QTest::newRow("an object in generation 1")
        << ersetzt(ersetzt(gut, "\\n3 0 obj\\n", "\n3 1 obj\n"), "(\\nxref\\n0 \\d+\\n(\\d{10} \\d{5} . \\n){3}\\d{10}) 00000",
                   "\\1 00001")
        << unveraendert;
    QTest::newRow("a table of two sections")
        << QByteArray(gut).replace("xref\n0 9\n0000000000 65535 f \n", "xref\n0 1\n0000000000 65535 f \n1 8\n")
        << unveraendert;
    QTest::newRow("a width beyond 1e9") << qtArtigeDatei(inhalt, "[0 [500 1e10 700 250]]") << unveraendert;
    // The second page shows the first one's content (same length, so the table still fits).
    QTest::newRow("a content stream two pages share")
        << QByteArray(qtArtigeDatei({inhalt, inhalt})).replace("/Contents 11 0 R", "/Contents  7 0 R") << unveraendert;
}

// What is not as Qt writes it is left as it was: nothing comes back, no
// crash, and the file stays byte for byte. A file that is read whole counts
// as a PDF file, one that is not as unreadable.
void tst_PdfVerdichter::unverstaendlichesBleibt()
{
    QFETCH(QByteArray, pdf);
    QFETCH(PdfVerdichtung, ergebnis);
    QVERIFY(PdfVerdichten(pdf).isEmpty());
    const QString datei = m_ordner.filePath("fremd.pdf");
    QVERIFY(DateiAnlegen(datei, pdf));
    QCOMPARE(PdfDateiVerdichten(datei), ergebnis);
    QVERIFY(DateiInhalt(datei) == pdf);
}

// Replacements that would overlap or reach past their object leave the
// file as it was.
void tst_PdfVerdichter::ueberlappendeErsetzungen()
{
    const QByteArray pdf = qtArtigeDatei("BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\nET");
    Pdf::Datei d;
    QCOMPARE(Pdf::dateiLesen(Pdf::Text(pdf.constData(), size_t(pdf.size())), d), Pdf::Lesart::Qt);
    const Pdf::Objekt &katalog = *d.objekt(1);
    const size_t mitte = (katalog.anfang + katalog.ende) / 2;
    const struct
    {
        const char *name;
        std::vector<Pdf::Spanne> spannen;
        bool geschrieben;
    } faelle[] = {
        {"side by side", {{katalog.anfang, 2}, {katalog.anfang + 2, 2}}, true},
        {"overlapping", {{katalog.anfang, 3}, {katalog.anfang + 2, 2}}, false},
        {"one inside another", {{katalog.anfang, 10}, {katalog.anfang + 2, 2}}, false},
        {"past the object's end", {{mitte, katalog.ende - mitte + 1}}, false},
    };
    for (const auto &fall : faelle) {
        Pdf::Aenderungen a;
        for (const Pdf::Spanne &s : fall.spannen)
            a.ersetzungen[1].push_back({s, "x"});
        QVERIFY2(Pdf::dateiSchreiben(d, a).isEmpty() != fall.geschrieben, fall.name);
    }
}

// Enough glyphs for one-byte codes: all pages take them, or, where one page
// cannot be rewritten (it would keep two-byte codes in the same font), the
// file stays as it was.
void tst_PdfVerdichter::einByteNurFuerAlleSeiten()
{
    const QByteArray viel = "BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n"
                            + QByteArray("10 20 Td <0001> Tj\n60 0 Td <0002> Tj\n70 0 Td <0003> Tj\n").repeated(2000)
                            + "ET";
    const QByteArray neu = PdfVerdichten(qtArtigeDatei({viel, viel}));
    QVERIFY(neu.contains("/CMapName /Identity-OneByte"));
    QVERIFY(::seitenInhalt(neu).startsWith("BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td (\1\2\3) Tj\n"));
    const QString datei = m_ordner.filePath("einbyte.pdf");
    QVERIFY(DateiAnlegen(datei, neu));
    QString meldungen;
    QVERIFY2(QpdfPrueft(datei, &meldungen), qPrintable(meldungen));

    QVERIFY(PdfVerdichten(qtArtigeDatei({viel, "1 Tc\n" + viel})).isEmpty());
}

// What a stream's data says is no page: two streams that read like pages
// naming the second page as their resources leave it in place.
void tst_PdfVerdichter::seitenBleiben()
{
    const QByteArray inhalt = "BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\n60 0 Td <0002> Tj\nET";
    const QByteArray daten = "/Type /Page\n/Resources 9 0 R\n";
    const QByteArray strom =
        "<<\n/Length " + QByteArray::number(daten.size()) + "\n>>\nstream\n" + daten + "\nendstream\n";
    const QByteArray pdf = mitObjekten(qtArtigeDatei({inhalt, inhalt}), {strom, strom});
    QVERIFY(pdf.contains("\n9 0 obj\n<<\n/Type /Page\n"));
    const QByteArray neu = PdfVerdichten(pdf);
    QVERIFY(!neu.isEmpty());
    QVERIFY(neu.contains("\n9 0 obj\n<<\n/Type /Page\n"));
    QCOMPARE(neu.count("/Type /Page\n/Parent"), 2);
    QCOMPARE(neu.count(strom), 2);
}

// The file takes the smaller form in its place; one that cannot be made
// smaller stays as it was; one that is missing or cut off is no PDF file.
void tst_PdfVerdichter::datei()
{
    const QString datei = m_ordner.filePath("a.pdf");
    const QByteArray pdf = qtArtigeDatei("BT\n/F5 100 Tf 1 0 0 -1 0 0 Tm\n10 20 Td <0001> Tj\n60 0 Td <0002> Tj\nET");
    QVERIFY(DateiAnlegen(datei, pdf));
    QCOMPARE(PdfDateiVerdichten(datei), PdfVerdichtung::Ersetzt);
    QCOMPARE(DateiInhalt(datei), PdfVerdichten(pdf));
    const QByteArray klein = DateiInhalt(datei);
    QCOMPARE(PdfDateiVerdichten(datei), PdfVerdichtung::Unveraendert);
    QCOMPARE(DateiInhalt(datei), klein);
    QCOMPARE(PdfDateiVerdichten(m_ordner.filePath("fehlt.pdf")), PdfVerdichtung::Unlesbar);
    QVERIFY(!QFile::exists(m_ordner.filePath("fehlt.pdf")));

    const QString kurz = m_ordner.filePath("kurz.pdf");
    QVERIFY(DateiAnlegen(kurz, pdf.left(pdf.size() - 40)));
    QCOMPARE(PdfDateiVerdichten(kurz), PdfVerdichtung::Unlesbar);
    QCOMPARE(DateiInhalt(kurz), pdf.left(pdf.size() - 40));
}

KRUMEX_TEST_MAIN(tst_PdfVerdichter)
#include "tst_PdfVerdichter.moc"
