// Printing a sheet into a PDF file through the print dialog's "alle Blätter
// drucken": a full sheet (256 x 16384 cells) and a 30 x 200 sheet. Reports
// milliseconds and bytes per page. When LibreOffice (`soffice`) is installed,
// the same cells go through `soffice --headless --convert-to pdf` as CSV in
// the same run, for comparison.
//
//   bench_druck [rows [folder]]   rows of the large sheet (default 16384, all
//                                 of them); the PDF files are kept in folder
//   KRUMEX_OHNE_LIBREOFFICE=1     leaves LibreOffice out (for profiling)

#include "controls/HRadioGroup.h"
#include "controls/IntEdit.h"
#include "platform/Application.h"
#include "platform/Format.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "sheet/E4StringGrid.h"
#include "sheet/HF1Book.h"

#include "BenchHilfen.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Druck
{
    double ms = 0;
    qint64 bytes = 0;
    int seiten = 0;
};

int pdfSeiten(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    if (!p.waitForFinished(60000))
        return 0;
    const auto treffer = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return treffer.hasMatch() ? treffer.captured(1).toInt() : 0;
}

// Prints every page of the sheet into pdf, `mal` times; the median time.
Druck drucken(THF1Book &buch, const QString &pdf, int mal)
{
    Printer().setOutputFormat(QPrinter::PdfFormat);
    Printer().setOutputFileName(pdf);
    TBlattDruckenForm dialog(&buch);
    dialog.setKannDrucken(true);
    dialog.FormShow();
    dialog.RadioGroupSeitenAuswahl->setItemIndex(4);
    dialog.NeuberechnenClick(dialog.RadioGroupSeitenAuswahl);
    std::vector<double> zeiten;
    for (int i = 0; i < mal; ++i) {
        QFile::remove(pdf);
        zeiten.push_back(messen([&] { dialog.DruckAuftrag(); }).ms);
    }
    std::sort(zeiten.begin(), zeiten.end());
    Druck d;
    d.ms = zeiten[zeiten.size() / 2];
    d.bytes = QFileInfo(pdf).size();
    d.seiten = dialog.IntEditSeitenGesamt->AsInteger();
    return d;
}

// The same cells as CSV (semicolons, as a German spreadsheet reads them),
// converted by LibreOffice; 0 pages when it is not installed or fails.
Druck libreOffice(const Texte &texte, int spalten, int zeilen, const QString &ordner)
{
    Druck d;
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return d;
    const QString csv = ordner + "/blatt.csv";
    {
        QFile datei(csv);
        if (!datei.open(QIODevice::WriteOnly))
            return d;
        QByteArray zeile;
        for (int r = 1; r <= zeilen; ++r) {
            zeile.clear();
            for (int c = 1; c <= spalten; ++c) {
                if (c > 1)
                    zeile += ';';
                zeile += texte.text(c, r).toUtf8();
            }
            zeile += '\n';
            datei.write(zeile);
        }
    }
    const QString pdf = ordner + "/blatt.pdf";
    // A profile of its own, so that a running office does not take the job;
    // made by a first conversion of one cell, as a new profile costs seconds.
    const auto umwandeln = [&](const QString &datei) {
        QProcess p;
        p.setWorkingDirectory(ordner);
        p.start(soffice, {"-env:UserInstallation=file://" + ordner + "/profil", "--headless",
                          "--infilter=CSV:59,34,76,1", "--convert-to", "pdf", "--outdir", ordner, datei});
        p.waitForFinished(-1);
    };
    {
        QFile eins(ordner + "/eins.csv");
        if (eins.open(QIODevice::WriteOnly))
            eins.write("1\n");
    }
    umwandeln(ordner + "/eins.csv");
    QFile::remove(pdf);
    const Messung m = messen([&] { umwandeln(csv); });
    if (!QFileInfo::exists(pdf))
        return d;
    d.ms = m.ms;
    d.bytes = QFileInfo(pdf).size();
    d.seiten = pdfSeiten(pdf);
    return d;
}

void bericht(const char *name, const Druck &d)
{
    if (d.seiten <= 0) {
        std::printf("%-44s no pages\n", name);
        return;
    }
    std::printf("%-44s %6d pages %10.0f ms %12lld bytes   %7.2f ms/page %8.0f bytes/page\n", name, d.seiten, d.ms,
                static_cast<long long>(d.bytes), d.ms / d.seiten, double(d.bytes) / d.seiten);
    std::fflush(stdout);
}

void vergleich(const Druck &wir, const Druck &lo)
{
    if (wir.seiten <= 0 || lo.seiten <= 0)
        return;
    const double zeit = (wir.ms / wir.seiten) / (lo.ms / lo.seiten);
    const double groesse = (double(wir.bytes) / wir.seiten) / (double(lo.bytes) / lo.seiten);
    const bool ok = zeit <= 1.0 && groesse <= 1.0;
    std::printf("%-44s time per page x%.2f, bytes per page x%.2f (target <= 1: %s)\n", "  against LibreOffice", zeit,
                groesse, ok ? "ok" : "MISSED");
    fehler += !ok;
}

void fuellen(THF1Book &buch, const Texte &texte, int spalten, int zeilen)
{
    TE4StringGrid &grid = *buch.Hf1Grid();
    for (int c = 1; c <= spalten; ++c)
        for (int r = 1; r <= zeilen; ++r)
            grid.SetTextRC(r, c, texte.text(c, r));
    // Columns as wide as their texts, as the panel sizes them after an import.
    grid.ColWidthAuto();
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    // The sheets print in the face of the window they stand in: Tahoma.
    QApplication::setFont(QFont(QStringLiteral("Tahoma")));
    FormatDeutsch();
    DruckenUnitStarten();
    const int zeilen = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, Zeilen) : Zeilen;
    const Texte texte;
    QTemporaryDir temporaer;
    QDir ordner(temporaer.path());
    if (argc > 2) {
        ordner.setPath(QString::fromLocal8Bit(argv[2]));
        ordner.mkpath(".");
    }
    const QString soffice = qEnvironmentVariableIsSet("KRUMEX_OHNE_LIBREOFFICE")
                                ? QString()
                                : QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        std::printf("soffice (libreoffice-calc-nogui) is not installed: no comparison with LibreOffice\n");

    {
        THF1Book buch;
        fuellen(buch, texte, 30, 200);
        bericht("30 x 200 sheet, all pages (median of 5)", drucken(buch, ordner.filePath("klein.pdf"), 5));
    }
    {
        THF1Book buch;
        fuellen(buch, texte, Spalten, zeilen);
        const QByteArray name = QString("%1 x %2 sheet, all pages").arg(Spalten).arg(zeilen).toUtf8();
        const Druck wir = drucken(buch, ordner.filePath("gross.pdf"), 1);
        bericht(name.constData(), wir);
        if (!soffice.isEmpty()) {
            const QByteArray loName = QString("  LibreOffice, same cells as CSV").toUtf8();
            const Druck lo = libreOffice(texte, Spalten, zeilen, ordner.absolutePath());
            bericht(loName.constData(), lo);
            vergleich(wir, lo);
        }
    }
    return fehler == 0 ? 0 : 1;
}
