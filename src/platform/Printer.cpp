#include "platform/Printer.h"

#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Langarbeit.h"
#include "platform/Modal.h"
#include "platform/PdfVerdichter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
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

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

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
    // Into a PDF file the job writes with a printer of its own: Qt's PDF
    // writer stops writing for good after a failed write, so a printer kept
    // for the session would leave every later job empty.
    std::unique_ptr<QPrinter> eigener;
    QPrinter *drucker = nullptr; // the printer of the open job
    QString basis;   // the printer's file name
    QString datei;   // the PDF file of the open job, empty for paper
    QString teil;    // its temporary name while the job is open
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

void AuftragSchliessen(Druckauftrag &a)
{
    PrinterCanvas().MalerSetzen(nullptr);
    a.drucker = nullptr;
    a.eigener.reset();
    a.offen = false;
}

// Qt places each glyph by itself; the finished file gets its texts as
// strings, which makes it far smaller. Where that fails it stays as Qt wrote
// it. A long file takes seconds: the hourglass shows and the windows keep
// repainting (about ten times a second), input is dropped.
PdfVerdichtung Verdichten(const QString &datei)
{
    Langarbeit arbeit(100);
    return PdfDateiVerdichten(datei, arbeit.Zwischendurch());
}

// Qt's file where it stays as Qt wrote it: it ends as Qt ends every file,
// and its bytes are on the medium (some file systems tell of a full disk
// only then). 0 when it is whole, else the system's error number, or -1 for
// a file cut off.
int QtDateiPruefen(const QString &pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto schliessen = qScopeGuard([fd] { ::close(fd); });
    char ende[64];
    const off_t groesse = ::lseek(fd, 0, SEEK_END);
    if (groesse < 0)
        return errno;
    const off_t ab = std::max<off_t>(0, groesse - off_t(sizeof ende));
    const ssize_t gelesen = ::pread(fd, ende, sizeof ende, ab);
    if (gelesen < 0)
        return errno;
    if (!QByteArray(ende, int(gelesen)).trimmed().endsWith("%%EOF"))
        return -1;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// The finished temporary file takes a free name; a file that appeared under
// the chosen name meanwhile is not replaced either.
bool Umbenennen(Druckauftrag &a)
{
    for (int versuch = 0; versuch < 100; ++versuch) {
        if (QFile::rename(a.teil, a.datei))
            return true;
        if (!QFileInfo::exists(a.datei))
            return false;
        a.datei = FreierDateiname(a.basis);
    }
    return false;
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
    a.teil.clear();
    if (a.datei.isEmpty()) {
        a.drucker = &Printer();
    } else {
        const QFileInfo info(a.datei);
        a.teil = info.dir().filePath("." + info.fileName() + ".teil");
        QFile::remove(a.teil);
        a.eigener = PdfDruckerFuer(Printer(), a.teil);
        a.drucker = a.eigener.get();
    }
    if (!a.maler.begin(a.drucker)) {
        const QString drucker = a.drucker->printerName();
        AuftragSchliessen(a);
        if (a.datei.isEmpty())
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht begonnen werden. "
                                        "Der Drucker ist nicht erreichbar oder nicht bereit.")
                             .arg(drucker));
        const QString grund = DateiFehlerGrund(a.teil);
        QFile::remove(a.teil);
        throw Fehler(QStringLiteral("Der Druck in die Datei %1 konnte nicht begonnen werden. %2")
                         .arg(Anzeigename(a.datei), grund));
    }
    a.offen = true;
    PrinterCanvas().setPixelsProZoll(a.drucker->resolution());
    PrinterCanvas().MalerSetzen(&a.maler);
}

void NewPage()
{
    Druckauftrag &a = Auftrag();
    if (a.offen && !a.drucker->newPage())
        throw Fehler(QStringLiteral("Eine neue Seite konnte nicht begonnen werden (%1).").arg(Ziel()));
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
    AuftragSchliessen(a);
    if (a.datei.isEmpty()) {
        if (!beendet)
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht beendet werden.").arg(drucker));
        return;
    }
    // Qt reports a finished file even where its writes failed: only a file
    // that reads whole is one.
    int fehlerNummer = 0;
    bool ganz = beendet;
    if (ganz) {
        switch (Verdichten(a.teil)) {
        case PdfVerdichtung::Ersetzt:
            break;
        case PdfVerdichtung::Unlesbar:
            ganz = false;
            break;
        case PdfVerdichtung::Unveraendert:
        case PdfVerdichtung::NichtGeschrieben:
            fehlerNummer = QtDateiPruefen(a.teil);
            ganz = fehlerNummer == 0;
            break;
        }
    }
    if (!ganz || !Umbenennen(a)) {
        // The reason is read off the folder before the partial file goes.
        const QString grund = DateiFehlerGrund(a.teil, std::max(fehlerNummer, 0));
        QFile::remove(a.teil);
        throw Fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2")
                         .arg(Anzeigename(a.datei), grund));
    }
    a.letzte = a.datei;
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
    AuftragSchliessen(a);
    if (!a.teil.isEmpty())
        QFile::remove(a.teil);
}

bool Printing()
{
    return Auftrag().offen;
}
