// The printed pages of a sheet, read back from the PDF that the program-wide
// printer writes without an installed printer (pdftotext -bbox: word boxes
// in millimetres from each page's top-left corner).
#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/Printer.h"
#include "sheet/BlattLogik.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/ModalSkript.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The words of one printed page.
struct Seite
{
    QList<PdfWort> woerter;

    const PdfWort *finde(const QString &text) const { return PdfWortSuchen(woerter, text); }
    QStringList texte() const
    {
        QStringList liste;
        for (const PdfWort &w : woerter)
            liste << w.text;
        return liste;
    }
    // The words in reading order, a blank between words of one line (centres
    // within 0.7 mm), a line break between lines.
    QString zeilen() const
    {
        QList<PdfWort> sortiert = woerter;
        const auto mitte = [](const PdfWort &w) { return (w.obenMm + w.untenMm) / 2; };
        std::sort(sortiert.begin(), sortiert.end(), [&](const PdfWort &a, const PdfWort &b) {
            if (std::abs(mitte(a) - mitte(b)) > 0.7)
                return mitte(a) < mitte(b);
            return a.linksMm < b.linksMm;
        });
        QString text;
        double zeile = -1000;
        for (const PdfWort &w : sortiert) {
            if (std::abs(mitte(w) - zeile) > 0.7) {
                if (!text.isEmpty())
                    text += '\n';
                zeile = mitte(w);
            } else {
                text += ' ';
            }
            text += w.text;
        }
        return text;
    }
};

QList<Seite> seitenLesen(const QString &pdf)
{
    QList<Seite> seiten(PdfSeitenLesen(pdf).anzahl);
    for (const PdfWort &w : PdfWoerterLesen(pdf))
        if (w.seite >= 1 && w.seite <= seiten.size())
            seiten[w.seite - 1].woerter << w;
    return seiten;
}

double mitteX(const PdfWort &w)
{
    return (w.linksMm + w.rechtsMm) / 2;
}
double mitteY(const PdfWort &w)
{
    return (w.obenMm + w.untenMm) / 2;
}

// How closely two renderings of a page must agree.
enum class Toleranz {
    // Any dark pixel (grey below 128) may stand one pixel off: a renderer
    // may move a line by a pixel when its pieces are drawn differently.
    Verschoben,
    // Every dark pixel must stay; a line may grow by one pixel along its
    // edge, as a renderer that snaps single strokes to whole pixels draws a
    // joined line by its exact outline.
    Breiter,
};

// Pixels where the pictures disagree beyond the tolerance, marked red in
// *markiert; -1 when the pictures differ in size. A line, a letter or a white
// box that came, went or moved shows.
int bildAbweichungen(const QImage &jetztBild, const QImage &zuvorBild, Toleranz toleranz, QImage *markiert)
{
    const QImage jetzt = jetztBild.convertToFormat(QImage::Format_Grayscale8);
    const QImage zuvor = zuvorBild.convertToFormat(QImage::Format_Grayscale8);
    if (jetzt.isNull() || jetzt.size() != zuvor.size())
        return -1;
    const auto dunkel = [](const QImage &bild, int x, int y) {
        return x >= 0 && y >= 0 && x < bild.width() && y < bild.height() && bild.constScanLine(y)[x] < 128;
    };
    const auto inDerNaehe = [&](const QImage &bild, int x, int y, bool wert, bool ecken) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((ecken || dx == 0 || dy == 0) && dunkel(bild, x + dx, y + dy) == wert)
                    return true;
        return false;
    };
    *markiert = jetzt.convertToFormat(QImage::Format_RGB32);
    int anders = 0;
    for (int y = 0; y < jetzt.height(); ++y)
        for (int x = 0; x < jetzt.width(); ++x) {
            const bool a = dunkel(jetzt, x, y);
            if (a == dunkel(zuvor, x, y))
                continue;
            if (toleranz == Toleranz::Verschoben && inDerNaehe(zuvor, x, y, a, true) &&
                inDerNaehe(jetzt, x, y, !a, true))
                continue;
            if (toleranz == Toleranz::Breiter && a && inDerNaehe(zuvor, x, y, true, false))
                continue;
            ++anders;
            markiert->setPixel(x, y, qRgb(255, 0, 0));
        }
    return anders;
}

} // namespace

class tst_DruckenUnit_Seite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void alleSeitenAmRichtigenPlatz();
    void vonBisZaehltNurGedruckteSeiten();
    void ueberschriftenUndWiederholungszeile();
    void zellArten();
    void kopfzeileBleibtAufDemPapier();
    void kopfzeileMittigVorDemErsetzen();
    void seiteSiehtAusWieZuvor_data();
    void seiteSiehtAusWieZuvor();

private:
    // Fills columns 1..spalten and rows 1..zeilen: row 1 "Kopf<c>", column 2
    // whole numbers, the rest "Z<r>S<c>"; columns 100 and rows 60 screen pixels.
    void fuellen(int spalten, int zeilen);
    // Prints through the panel's print button with that page selection.
    QList<Seite> drucke(int auswahl, int von = 0, int bis = 0,
                        const std::function<void(TBlattDruckenForm *)> &vorher = {});

    // Column and row bands on paper, millimetres.
    double spalteLinks(int ersteSpalte, int spalte, bool mitKopf = false) const;
    double zeileOben(int ersteZeile, int zeile, bool wiederholt, bool mitKopf = false) const;
    double mm(int pixel) const { return pixel * 25.4 / Printer().resolution(); }
    int w(int spalte) const;
    int h(int zeile) const;
    // Text inset of two screen pixels, printer pixels.
    int gerundetInset() const { return int(RoundGerade(GroessenFaktor() * 2 * DruckerFaktorX)); }

    std::unique_ptr<THF1Book> m_buch;
    QTemporaryDir m_ordner;
    QString m_pdf;
};

void tst_DruckenUnit_Seite::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    m_pdf = m_ordner.filePath("blatt.pdf");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void tst_DruckenUnit_Seite::init()
{
    DruckEinstellungenZuruecksetzen();
    Printer().setPageOrientation(QPageLayout::Portrait);
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    Printer().setOutputFileName(m_pdf);
    DruckerMasseHolen();
    DruckPixelBerechnen();
    m_buch = std::make_unique<THF1Book>();
    m_buch->resize(700, 300);
    m_buch->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_buch.get()));
}

void tst_DruckenUnit_Seite::cleanup()
{
    m_buch.reset();
    DruckEinstellungenZuruecksetzen();
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    DruckerMasseHolen();
    DruckPixelBerechnen();
}

void tst_DruckenUnit_Seite::fuellen(int spalten, int zeilen)
{
    for (int c = 1; c <= spalten; ++c) {
        m_buch->Hf1Grid()->setColWidths(c, 100);
        m_buch->SetCells(c, 1, QString("Kopf%1").arg(c));
        for (int r = 2; r <= zeilen; ++r)
            m_buch->SetCells(c, r, c == 2 ? QString::number(r * 1000 + c) : QString("Z%1S%2").arg(r).arg(c));
    }
    for (int r = 1; r <= zeilen; ++r)
        m_buch->Hf1Grid()->setRowHeights(r, 60);
}

QList<Seite> tst_DruckenUnit_Seite::drucke(int auswahl, int von, int bis,
                                           const std::function<void(TBlattDruckenForm *)> &vorher)
{
    QFile::remove(m_pdf);
    ModalSkript skript;
    int ergebnis = -1;
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        if (vorher)
            vorher(d);
        d->RadioGroupSeitenAuswahl->setItemIndex(auswahl);
        d->IntEditVonBlatt->setAsInteger(von);
        d->IntEditBisBlatt->setAsInteger(bis);
        QTest::mouseClick(d->HTBitBtnDrucken, Qt::LeftButton);
        ergebnis = d->result();
        return ergebnis;
    });
    skript.klicke("OK"); // the notice naming the PDF file
    QTest::mouseClick(m_buch->SpeedButtonDrucken, Qt::LeftButton);
    if (ergebnis != mrOk || skript.unerwartet() != 0) {
        qWarning("printing did not finish: result %d", ergebnis);
        return {};
    }
    return seitenLesen(m_pdf);
}

int tst_DruckenUnit_Seite::w(int spalte) const
{
    return GedruckteGroesse(m_buch->Hf1Grid()->ColWidths(spalte), DruckerFaktorX, GroessenFaktor());
}

int tst_DruckenUnit_Seite::h(int zeile) const
{
    return GedruckteGroesse(m_buch->Hf1Grid()->RowHeights(zeile), DruckerFaktorY, GroessenFaktor());
}

double tst_DruckenUnit_Seite::spalteLinks(int ersteSpalte, int spalte, bool mitKopf) const
{
    int x = RandLinksPixel + (mitKopf ? w(0) : 0);
    for (int i = ersteSpalte; i < spalte; ++i)
        x += w(i);
    return mm(x);
}

double tst_DruckenUnit_Seite::zeileOben(int ersteZeile, int zeile, bool wiederholt, bool mitKopf) const
{
    int y = RandObenPixel + (mitKopf ? h(0) : 0) + (wiederholt ? h(1) : 0);
    for (int j = ersteZeile; j < zeile; ++j)
        y += h(j);
    return mm(y);
}

void tst_DruckenUnit_Seite::alleSeitenAmRichtigenPlatz()
{
    fuellen(10, 40);
    m_buch->setPrintHeader("Bodenabtrag &D");
    m_buch->setPrintFooter("Seiten &P von &N");
    const QList<Seite> seiten = drucke(4);
    // The sheet spans 2 pages across (columns 1-6, 7-10) and 3 down.
    QCOMPARE(m_buch->IntCells(10, 0), 2);
    QCOMPARE(m_buch->IntCells(0, 40), 3);
    QCOMPARE(seiten.size(), 6);

    const double inset = mm(gerundetInset());
    for (int hoch = 1; hoch <= 3; ++hoch) {
        for (int quer = 1; quer <= 2; ++quer) {
            const int n = (hoch - 1) * 2 + quer;
            const Seite &seite = seiten[n - 1];
            QVERIFY2(seite.zeilen().contains(QString("Seiten %1 von 6").arg(n)), qPrintable(seite.zeilen()));
            QVERIFY(seite.zeilen().startsWith("Bodenabtrag " + DateToStr(QDate::currentDate())));

            int ersteSpalte = 0;
            int ersteZeile = 0;
            int erwartet = 0;
            for (int c = 1; c <= 10; ++c) {
                if (m_buch->IntCells(c, 0) != quer)
                    continue;
                ersteSpalte = ersteSpalte == 0 ? c : ersteSpalte;
                for (int r = 1; r <= 40; ++r) {
                    if (m_buch->IntCells(0, r) != hoch)
                        continue;
                    ersteZeile = ersteZeile == 0 ? r : ersteZeile;
                    ++erwartet;
                    const QString text = m_buch->Cells(c, r);
                    const PdfWort *wort = seite.finde(text);
                    QVERIFY2(wort != nullptr, qPrintable(QString("%1 on page %2").arg(text).arg(n)));
                    const bool wiederholt = hoch > 1;
                    const double links = spalteLinks(ersteSpalte, c);
                    const double rechts = links + mm(w(c));
                    const double oben = zeileOben(ersteZeile, r, wiederholt);
                    QVERIFY2(wort->obenMm >= oben && wort->untenMm <= oben + mm(h(r)), qPrintable(text));
                    if (c == 2 && r > 1) // numbers end two screen pixels left of the right edge
                        QVERIFY2(qAbs(wort->rechtsMm - (rechts - inset)) < 0.4, qPrintable(text));
                    else // texts start two screen pixels right of the left edge
                        QVERIFY2(qAbs(wort->linksMm - (links + inset)) < 0.4, qPrintable(text));
                }
            }
            // The first row above the rows of every page that does not start with it.
            for (int c = ersteSpalte; hoch > 1 && c <= 10 && m_buch->IntCells(c, 0) == quer; ++c) {
                const PdfWort *wort = seite.finde(QString("Kopf%1").arg(c));
                QVERIFY2(wort != nullptr, qPrintable(QString("Kopf%1 on page %2").arg(c).arg(n)));
                QVERIFY(wort->obenMm >= mm(RandObenPixel) && wort->untenMm <= mm(RandObenPixel + h(1)));
                QVERIFY(qAbs(wort->linksMm - (spalteLinks(ersteSpalte, c) + inset)) < 0.4);
                ++erwartet;
            }
            // Nothing of the other pages: the cells counted, header (2 words) and footer (4).
            QCOMPARE(seite.woerter.size(), erwartet + 2 + 4);
        }
    }
}

void tst_DruckenUnit_Seite::vonBisZaehltNurGedruckteSeiten()
{
    // 3 pages across (columns 1-6, 7-12, 13-15) and 2 down (rows 1-15, 16-20).
    fuellen(15, 20);
    m_buch->setPrintFooter("Seiten &P von &N");
    const QList<Seite> seiten = drucke(3, 3, 4);
    QCOMPARE(m_buch->IntCells(15, 0), 3);
    QCOMPARE(m_buch->IntCells(0, 20), 2);
    QCOMPARE(seiten.size(), 2);
    // Page 3 is (3, 1), page 4 is (1, 2).
    QVERIFY(seiten[0].finde("Z2S13") != nullptr);
    QVERIFY(seiten[0].finde("Z2S1") == nullptr);
    QVERIFY(seiten[0].zeilen().contains("Seiten 1 von 2"));
    QVERIFY(seiten[1].finde("Z16S1") != nullptr);
    QVERIFY(seiten[1].finde("Kopf1") != nullptr);
    QVERIFY(seiten[1].finde("Z16S13") == nullptr);
    QVERIFY(seiten[1].zeilen().contains("Seiten 2 von 2"));
}

void tst_DruckenUnit_Seite::ueberschriftenUndWiederholungszeile()
{
    fuellen(10, 40);
    m_buch->setPrintFooter("");
    // "linke Blattspalte": pages (1, 1), (1, 2), (1, 3).
    const QList<Seite> seiten = drucke(2, 0, 0, [](TBlattDruckenForm *d) {
        QTest::mouseClick(d->HCheckBoxUeberschriften, Qt::LeftButton, {},
                          QPoint(6, d->HCheckBoxUeberschriften->height() / 2));
    });
    QCOMPARE(MitUeberschriften, 1);
    QCOMPARE(seiten.size(), 3);
    const QStringList buchstaben{"A", "B", "C", "D", "E", "F"};
    for (const Seite &seite : seiten) {
        // Letters of the page's columns, centred above them in the heading row.
        for (int c = 1; c <= 6; ++c) {
            const PdfWort *wort = seite.finde(buchstaben[c - 1]);
            QVERIFY2(wort != nullptr, qPrintable(buchstaben[c - 1]));
            const double mitte = spalteLinks(1, c, true) + mm(w(c)) / 2;
            QVERIFY(qAbs(mitteX(*wort) - mitte) < 0.5);
            QVERIFY(wort->untenMm <= mm(RandObenPixel + h(0)));
        }
        QVERIFY(seite.finde("G") == nullptr);
    }
    // Page (1, 2) starts at row 16 (the heading row takes room on every page):
    // its row headings are 1, then the page's own rows.
    const int ersteZeile = [&] {
        for (int r = 1; r <= 40; ++r)
            if (m_buch->IntCells(0, r) == 2)
                return r;
        return 0;
    }();
    QVERIFY(ersteZeile > 1);
    const Seite &zwei = seiten[1];
    const PdfWort *eins = zwei.finde("1");
    const PdfWort *kopf1 = zwei.finde("Kopf1");
    QVERIFY(eins != nullptr && kopf1 != nullptr);
    QVERIFY(qAbs(mitteY(*eins) - mitteY(*kopf1)) < 0.4);
    QVERIFY(eins->rechtsMm <= spalteLinks(1, 1, true));
    const PdfWort *erste = zwei.finde(QString::number(ersteZeile));
    QVERIFY(erste != nullptr);
    QVERIFY(erste->obenMm >= zeileOben(ersteZeile, ersteZeile, true, true));
    QVERIFY(zwei.finde(QString::number(ersteZeile - 1)) == nullptr);
}

void tst_DruckenUnit_Seite::zellArten()
{
    THF1Book &b = *m_buch;
    b.setPrintFooter("");
    b.setGenauigkeit(2);
    b.SetCells(1, 1, "1.234,5");              // decimal with thousands point
    b.SetCells(2, 1, "12345678901234567890"); // a number wider than its cell
    b.SetCells(3, 1, "ein langer Text");      // runs on into the empty cell D1
    b.SetCells(1, 2, "  -17 ");               // integer, trimmed
    for (int c : {1, 4})
        b.Hf1Grid()->setColWidths(c, 100);
    b.Hf1Grid()->setColWidths(2, 60);
    b.Hf1Grid()->setColWidths(3, 40);
    b.Hf1Grid()->GetLast();
    const QList<Seite> seiten = drucke(0);
    QCOMPARE(seiten.size(), 1);
    const Seite &s = seiten[0];
    const PdfWort *dezimal = s.finde(QString("1234,50"));
    QVERIFY2(dezimal != nullptr, qPrintable(s.zeilen()));
    const double inset = mm(gerundetInset());
    QVERIFY(qAbs(dezimal->rechtsMm - (spalteLinks(1, 2) - inset)) < 0.4);
    const PdfWort *ganz = s.finde("-17");
    QVERIFY(ganz != nullptr);
    QVERIFY(qAbs(ganz->rechtsMm - (spalteLinks(1, 2) - inset)) < 0.4);
    // The asterisks are drawn from left of the cell and clipped to it.
    QVERIFY(s.finde("12345678901234567890") == nullptr);
    QVERIFY(s.texte().filter(QRegularExpression("^\\*+$")).size() == 1);
    const PdfWort *lang = s.finde("Text");
    QVERIFY(lang != nullptr);
    QVERIFY(lang->rechtsMm > spalteLinks(1, 4));
}

void tst_DruckenUnit_Seite::kopfzeileBleibtAufDemPapier()
{
    // Unprintable strips of 5 mm; a header far wider than the paper.
    Printer().setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    m_buch->SetCells(1, 1, "x");
    m_buch->setPrintHeader("Anfang " + QString("Bodenabtrag ").repeated(40));
    m_buch->setPrintFooter("");
    const QList<Seite> seiten = drucke(0);
    QCOMPARE(seiten.size(), 1);
    const PdfWort *anfang = seiten[0].finde("Anfang");
    QVERIFY(anfang != nullptr);
    // Raised to PHYSICALOFFSETX on the canvas, whose origin lies that far in.
    QVERIFY(qAbs(anfang->linksMm - mm(2 * PhysicalOffsetX)) < 0.4);
    QVERIFY(anfang->obenMm >= mm(PhysicalOffsetY) - 0.2);
}

void tst_DruckenUnit_Seite::kopfzeileMittigVorDemErsetzen()
{
    // Centred by the width of "Seite &P": the replaced line "Seite 1" is
    // narrower and stands left of the paper's centre by half the difference.
    m_buch->SetCells(1, 1, "x");
    m_buch->setPrintHeader("Seite &P");
    m_buch->setPrintFooter("");
    const QList<Seite> seiten = drucke(0);
    QCOMPARE(seiten.size(), 1);
    const PdfWort *seite = seiten[0].finde("Seite");
    const PdfWort *eins = seiten[0].finde("1");
    QVERIFY(seite != nullptr && eins != nullptr);
    const double mitteZeile = (seite->linksMm + eins->rechtsMm) / 2;
    const double mittePapier = mm(PhysicalWidth) / 2;
    TCanvas &canvas = PrinterCanvas();
    const double versatz = mm(canvas.TextWidth("&P") - canvas.TextWidth("1")) / 2;
    QVERIFY(versatz > 0.3);
    QVERIFY2(qAbs(mittePapier - mitteZeile - versatz) < 0.3,
             qPrintable(QString("%1 %2 %3").arg(mittePapier).arg(mitteZeile).arg(versatz)));
}

void tst_DruckenUnit_Seite::seiteSiehtAusWieZuvor_data()
{
    QTest::addColumn<int>("auswahl");
    QTest::addColumn<int>("seite"); // for "Blätter von ... bis ...": the one page printed
    QTest::addColumn<QString>("bild");
    QTest::newRow("first page") << 0 << 0 << "blattseite-1.png";
    QTest::newRow("last page, repeated first row") << 3 << 4 << "blattseite-4.png";
}

// Every kind of cell, headings and the repeated first row, rendered at 150 dpi
// and compared with the pictures of the same pages kept in tests/sheet/bilder
// (KRUMEX_BILDER_NEU=1 writes them anew): the lines, texts and white boxes
// must stand where they stood and cover one another as they did.
void tst_DruckenUnit_Seite::seiteSiehtAusWieZuvor()
{
    QFETCH(int, auswahl);
    QFETCH(int, seite);
    QFETCH(QString, bild);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");

    THF1Book &b = *m_buch;
    const int breiten[] = {100, 60, 40, 100, 30, 80, 100, 70, 90, 100};
    for (int c = 1; c <= 10; ++c)
        b.SetCells(c, 1, c == 2 ? "4711" : c == 5 ? "" : QString("Kopf%1").arg(c));
    for (int r = 2; r <= 45; ++r) {
        b.Hf1Grid()->setRowHeights(r, r % 7 == 0 ? 60 : r % 5 == 0 ? 12 : 30);
        b.SetCells(1, r, QString::number(r * 37 - 500));
        b.SetCells(2, r, r % 4 == 0 ? "" : QString("%1.%2,5").arg(r).arg(r * 13 % 1000, 3, 10, QChar('0')));
        // A long text running on into an empty cell, a number cell or a text cell.
        b.SetCells(3, r, r % 3 == 0 ? "" : QString::fromUtf8("Überlanger Text %1").arg(r));
        b.SetCells(4, r, r % 3 == 1 ? QString::number(r) : r % 3 == 2 ? QString() : QString("Acker"));
        b.SetCells(5, r, r % 2 == 0 ? "123456789012" : "x"); // too wide: asterisks
        b.SetCells(6, r, r % 6 == 0 ? "  " : QString::fromUtf8("Rübe %1").arg(r));
        b.SetCells(7, r, QString("%1,25").arg(-r));
        b.SetCells(8, r, r % 5 == 0 ? QString("lang %1 ohne Ende rechts hinaus").arg(r) : QString());
        b.SetCells(9, r, QString::number(r * 1001));
        b.SetCells(10, r, r % 2 == 0 ? QString("Z%1").arg(r) : QString());
    }
    b.setGenauigkeit(1); // sizes the columns to their texts: the widths come after it
    for (int c = 1; c <= 10; ++c)
        b.Hf1Grid()->setColWidths(c, breiten[c - 1]);
    b.Hf1Grid()->GetLast();
    b.setPrintHeader("Bodenabtrag Seite &P von &N");
    b.setPrintFooter(QString::fromUtf8("Fuß links"));
    MitUeberschriften = 1;
    MitWiederholungszeile = 1;
    const QList<Seite> seiten = drucke(auswahl, seite, seite);
    QCOMPARE(seiten.size(), 1);
    QCOMPARE(m_buch->IntCells(10, 0), 2);
    QCOMPARE(m_buch->IntCells(0, 45), 2);

    // The whole page at 150 dpi, and its top-left corner (headings, the
    // repeated row, the first cells) at the printer's 1200 dpi, where the
    // thick frames are twice as wide as the thin ones.
    QVERIFY(PdfSeiteAlsPng(m_pdf, BildschirmfotoOrdner() + "/" + bild, 150, true));
    QCOMPARE(Printer().resolution(), 1200);
    const QString ecke = QString(bild).replace(".png", "-ecke.png");
    QVERIFY(PdfAusschnittAlsPng(m_pdf, BildschirmfotoOrdner() + "/" + ecke, 1200,
                                QRect(RandLinksPixel - 40, RandObenPixel - 40, 2600, 1300)));
    for (const auto &[name, toleranz] : {std::pair{bild, Toleranz::Verschoben}, std::pair{ecke, Toleranz::Breiter}}) {
        const QString png = BildschirmfotoOrdner() + "/" + name;
        const QString vorlage = QString(KRUMEX_SOURCE_DIR) + "/tests/sheet/bilder/" + name;
        if (qEnvironmentVariableIsSet("KRUMEX_BILDER_NEU")) {
            QFile::remove(vorlage);
            QVERIFY(QFile::copy(png, vorlage));
            continue;
        }
        QImage unterschied;
        const int anders = bildAbweichungen(QImage(png), QImage(vorlage), toleranz, &unterschied);
        QVERIFY2(anders >= 0, qPrintable(vorlage + " is missing or of another size"));
        if (anders > 0)
            unterschied.save(BildschirmfotoOrdner() + "/unterschied-" + name);
        QVERIFY2(anders <= 20, qPrintable(QString("%1 pixels differ, see unterschied-%2").arg(anders).arg(name)));
    }
}

KRUMEX_TEST_MAIN(tst_DruckenUnit_Seite)
#include "tst_DruckenUnit_Seite.moc"
