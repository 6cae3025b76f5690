#include "platform/Printer.h"

#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Langarbeit.h"
#include "platform/Modal.h"
#include "platform/NeueDatei.h"
#include "platform/PdfVerdichter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QPrinter &Printer()
{
    static QPrinter *drucker = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(QDir::home().filePath("DOZA-Krumex-Druck.pdf"));
        }
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }();
    return *drucker;
}

DruckerMasse DruckerMasseLesen(const QPrinter &drucker)
{
    DruckerMasse m;
    m.logPixelsX = drucker.resolution();
    m.logPixelsY = drucker.resolution();
    const QRectF papier = drucker.paperRect(QPrinter::DevicePixel);
    const QRectF seite = drucker.pageRect(QPrinter::DevicePixel);
    m.physicalWidth = qRound(papier.width());
    m.physicalHeight = qRound(papier.height());
    m.horzRes = qRound(seite.width());
    m.vertRes = qRound(seite.height());
    m.physicalOffsetX = qRound(seite.left());
    m.physicalOffsetY = qRound(seite.top());
    return m;
}

DruckerMasse DruckerMasseLesen()
{
    return DruckerMasseLesen(Printer());
}

bool DruckerEinrichten(QWidget *parent)
{
    QPrintDialog dialog(&Printer(), parent);
    dialog.setObjectName("PrinterSetupDialog");
    dialog.setWindowTitle("Druckereinrichtung");
    // Qt labels the confirm button "Drucken", but here nothing is printed yet.
    for (QDialogButtonBox *knoepfe : dialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = knoepfe->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return Modal::exec(&dialog) == QDialog::Accepted;
}

namespace {

struct Druckauftrag
{
    QPainter maler;
    // The new file of the open job into a PDF file: it has no name until it
    // is whole. It goes after the printer that writes into it.
    std::unique_ptr<NeueDatei> neu;
    // Into a PDF file the job writes with a printer of its own: Qt's PDF
    // writer stops writing for good after a failed write, so a printer kept
    // for the session would leave every later job empty.
    std::unique_ptr<QPrinter> eigener;
    QPrinter *drucker = nullptr; // the printer of the open job
    QString basis;   // the printer's file name
    QString datei;   // the PDF file of the open job, empty for paper
    QString letzte;  // the PDF file of the last finished job
    bool offen = false;
};

Druckauftrag &Auftrag()
{
    static Druckauftrag auftrag;
    return auftrag;
}

QString Anzeigename(const QString &datei)
{
    return QDir::toNativeSeparators(datei);
}

QString Ziel()
{
    Druckauftrag &a = Auftrag();
    return a.datei.isEmpty() ? Printer().printerName() : Anzeigename(a.datei);
}

// A PDF printer for one job into `datei`, with the settings the user chose
// for the program's printer.
std::unique_ptr<QPrinter> PdfDruckerFuer(const QPrinter &vorlage, const QString &datei)
{
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setResolution(vorlage.resolution());
    drucker->setFullPage(vorlage.fullPage());
    drucker->setPageLayout(vorlage.pageLayout());
    drucker->setPrintRange(vorlage.printRange());
    drucker->setPageRanges(vorlage.pageRanges());
    drucker->setCopyCount(vorlage.copyCount());
    drucker->setCollateCopies(vorlage.collateCopies());
    drucker->setPageOrder(vorlage.pageOrder());
    drucker->setColorMode(vorlage.colorMode());
    drucker->setDuplex(vorlage.duplex());
    drucker->setDocName(vorlage.docName());
    drucker->setCreator(vorlage.creator());
    drucker->setPdfVersion(vorlage.pdfVersion());
    drucker->setFontEmbeddingEnabled(vorlage.fontEmbeddingEnabled());
    drucker->setOutputFileName(datei);
    return drucker;
}

// What a job freed goes back to the system (the program keeps large
// buffers on its heap, KrumexApplication).
void SpeicherZurueckgeben()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The job's new file stays with the caller: the printer has closed it by now.
std::unique_ptr<NeueDatei> AuftragSchliessen(Druckauftrag &a)
{
    PrinterCanvas().MalerSetzen(nullptr);
    a.drucker = nullptr;
    a.eigener.reset();
    a.offen = false;
    return std::move(a.neu);
}

// The error of a job into a file: "Die Datei … konnte nicht geschrieben
// werden." with the reason of the failure's error number, or the one read
// off the folder where there is none.
Fehler SchreibFehler(const QString &datei, int fehlerNummer)
{
    return Fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2")
                      .arg(Anzeigename(datei), DateiFehlerGrund(datei, std::max(fehlerNummer, 0))));
}

// Qt places each glyph by itself; the finished file gets its texts as
// strings, which makes it far smaller. Where that fails it stays as Qt wrote
// it. A long file takes seconds: the hourglass shows and the windows keep
// repainting (about ten times a second), input is dropped.
PdfVerdichtung Verdichten(const QByteArray &pdf, QByteArray &kleiner)
{
    Langarbeit arbeit(100);
    return PdfInhaltVerdichten(pdf, kleiner, arbeit.Zwischendurch());
}

// Qt's file where it stays as Qt wrote it: it ends as Qt ends every file.
// 0 when it does, else the error number of reading it, or -1 for a file cut off.
int QtDateiPruefen(const NeueDatei &neu)
{
    QByteArray ende;
    int fehlerNummer = 0;
    if (!neu.lesen(ende, fehlerNummer, 64))
        return fehlerNummer;
    return ende.trimmed().endsWith("%%EOF") ? 0 : -1;
}

} // namespace

TCanvas &PrinterCanvas()
{
    static TCanvas *canvas = [] {
        auto *c = new TCanvas(Printer().resolution());
        c->GeraetSetzen(&Printer());
        return c;
    }();
    canvas->setPixelsProZoll(Printer().resolution());
    return *canvas;
}

QString DruckDatei()
{
    const QPrinter &drucker = Printer();
    if (drucker.outputFormat() != QPrinter::PdfFormat)
        return {};
    return drucker.outputFileName();
}

QString FreierDateiname(const QString &datei)
{
    const auto belegt = [](const QString &name) {
        const QFileInfo info(name);
        return info.exists() || info.isSymLink();
    };
    if (!belegt(datei))
        return datei;
    const QFileInfo info(datei);
    const QString stamm = info.completeBaseName();
    const QString endung = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int n = 2;; ++n) {
        const QString name = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(stamm).arg(n).arg(endung));
        if (!belegt(name))
            return name;
    }
}

QString LetzteDruckDatei()
{
    return Auftrag().letzte;
}

void DruckDateiMelden(const QString &was)
{
    const QString datei = LetzteDruckDatei();
    if (!datei.isEmpty())
        MessageDlg(QStringLiteral("%1 wurde als PDF-Datei gespeichert:\n%2").arg(was, Anzeigename(datei)),
                   MeldungsArt::Information, MeldungsKnoepfe::Ok);
}

QPainter *DruckMaler()
{
    Druckauftrag &a = Auftrag();
    return a.offen ? &a.maler : nullptr;
}

void BeginDoc()
{
    Druckauftrag &a = Auftrag();
    if (a.offen)
        throw Fehler(QStringLiteral("Es läuft bereits ein Druckauftrag."));
    a.letzte.clear();
    a.basis = DruckDatei();
    a.datei = a.basis.isEmpty() ? QString() : FreierDateiname(a.basis);
    if (a.datei.isEmpty()) {
        a.drucker = &Printer();
    } else {
        // A file of the job's own, which no other job can meet.
        a.neu = std::make_unique<NeueDatei>(a.datei);
        if (!a.neu->offen()) {
            const int fehlerNummer = a.neu->fehlerNummer();
            a.neu.reset();
            throw Fehler(QStringLiteral("Der Druck in die Datei %1 konnte nicht begonnen werden. %2")
                             .arg(Anzeigename(a.datei), DateiFehlerGrund(a.datei, fehlerNummer)));
        }
        a.eigener = PdfDruckerFuer(Printer(), a.neu->schreibName());
        a.drucker = a.eigener.get();
    }
    if (!a.maler.begin(a.drucker)) {
        const QString drucker = a.drucker->printerName();
        const std::unique_ptr<NeueDatei> neu = AuftragSchliessen(a);
        if (a.datei.isEmpty())
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht begonnen werden. "
                                        "Der Drucker ist nicht erreichbar oder nicht bereit.")
                             .arg(drucker));
        throw Fehler(QStringLiteral("Der Druck in die Datei %1 konnte nicht begonnen werden. %2")
                         .arg(Anzeigename(a.datei), DateiFehlerGrund(a.datei, neu->fehlerNummer())));
    }
    if (a.neu)
        a.neu->geoeffnet();
    a.offen = true;
    PrinterCanvas().setPixelsProZoll(a.drucker->resolution());
    PrinterCanvas().MalerSetzen(&a.maler);
}

void NewPage()
{
    Druckauftrag &a = Auftrag();
    if (!a.offen)
        return;
    // A file that could not take the pages so far takes no more.
    if (a.neu && a.neu->fehlerNummer() != 0)
        throw SchreibFehler(a.datei, a.neu->fehlerNummer());
    if (!a.drucker->newPage()) {
        if (a.neu)
            throw SchreibFehler(a.datei, a.neu->fehlerNummer());
        throw Fehler(QStringLiteral("Eine neue Seite konnte nicht begonnen werden (%1).").arg(Ziel()));
    }
}

void EndDoc()
{
    Druckauftrag &a = Auftrag();
    if (!a.offen)
        return;
    // After the rewrite of the file, which needs the most memory of the job.
    const auto zurueck = qScopeGuard(SpeicherZurueckgeben);
    const bool beendet = a.maler.end();
    const QString drucker = a.drucker->printerName();
    const std::unique_ptr<NeueDatei> neu = AuftragSchliessen(a);
    if (a.datei.isEmpty()) {
        if (!beendet)
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht beendet werden.").arg(drucker));
        return;
    }
    // Qt reports a finished file even where its writes failed: only a file
    // whose every byte is on the medium and that reads whole is one. The
    // reason of a failure is found while the partial file still takes its room.
    int fehlerNummer = neu->abschliessen();
    if (!beendet || fehlerNummer != 0)
        throw SchreibFehler(a.datei, fehlerNummer);
    QByteArray kleiner;
    // Too large to read here, it stays as Qt wrote it.
    PdfVerdichtung verdichtung = PdfVerdichtung::NichtGeschrieben;
    try {
        QByteArray qt;
        if (!neu->lesen(qt, fehlerNummer))
            throw SchreibFehler(a.datei, fehlerNummer);
        verdichtung = Verdichten(qt, kleiner);
    } catch (const std::bad_alloc &) {
    }
    switch (verdichtung) {
    case PdfVerdichtung::Ersetzt:
        // Where the smaller form finds no room, Qt's file stays.
        if (neu->ersetzen(kleiner) == 0)
            break;
        [[fallthrough]];
    case PdfVerdichtung::Unveraendert:
    case PdfVerdichtung::NichtGeschrieben:
        fehlerNummer = QtDateiPruefen(*neu);
        if (fehlerNummer != 0)
            throw SchreibFehler(a.datei, fehlerNummer);
        break;
    case PdfVerdichtung::Unlesbar:
        throw SchreibFehler(a.datei, 0);
    }
    kleiner = QByteArray();
    // The name is taken only now, and never from a file another job wrote meanwhile.
    const QString name = neu->benennen([&a] { return FreierDateiname(a.basis); }, fehlerNummer);
    if (name.isEmpty())
        throw SchreibFehler(a.datei, fehlerNummer);
    a.datei = name;
    a.letzte = name;
}

void AbortDoc()
{
    Druckauftrag &a = Auftrag();
    if (!a.offen)
        return;
    const auto zurueck = qScopeGuard(SpeicherZurueckgeben);
    if (a.datei.isEmpty())
        a.drucker->abort();
    a.maler.end();
    // The job's new file goes with it, unnamed.
    AuftragSchliessen(a);
}

bool Printing()
{
    return Auftrag().offen;
}
