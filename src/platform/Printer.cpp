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
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>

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
    QString basis;   // the printer's file name, given back when the job ends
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

QString Ziel()
{
    QPrinter &drucker = Printer();
    return drucker.outputFileName().isEmpty() ? drucker.printerName() : drucker.outputFileName();
}

// Qt's PDF writer takes two buffers of 10 MB for every page it compresses.
// glibc would map and unmap them anew each page and trim the heap after it,
// which on long jobs costs more than drawing the pages. From the first job
// on, such buffers come from the heap and freed memory stays there; the end
// of every job gives what is free back to the system.
void SpeicherBehalten()
{
#ifdef __GLIBC__
    static const bool einmal = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(einmal);
#endif
}

void SpeicherZurueckgeben()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void AuftragSchliessen(Druckauftrag &a)
{
    PrinterCanvas().MalerSetzen(nullptr);
    SpeicherZurueckgeben();
    a.offen = false;
    if (!a.basis.isEmpty())
        Printer().setOutputFileName(a.basis);
}

QString Anzeigename(const QString &datei)
{
    return QDir::toNativeSeparators(datei);
}

// Qt places each glyph by itself; the finished file gets its texts as
// strings, which makes it far smaller. Where that fails it stays as Qt wrote
// it. A long file takes seconds: the hourglass shows and the windows keep
// repainting (about ten times a second), input is dropped.
void Verdichten(const QString &datei)
{
    Langarbeit arbeit(100);
    PdfDateiVerdichten(datei, arbeit.Zwischendurch());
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
    QPrinter &drucker = Printer();
    a.letzte.clear();
    a.basis = DruckDatei();
    a.datei = a.basis.isEmpty() ? QString() : FreierDateiname(a.basis);
    a.teil.clear();
    if (!a.datei.isEmpty()) {
        const QFileInfo info(a.datei);
        a.teil = info.dir().filePath("." + info.fileName() + ".teil");
        QFile::remove(a.teil);
        drucker.setOutputFileName(a.teil);
    }
    if (!a.maler.begin(&drucker)) {
        if (a.datei.isEmpty())
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht begonnen werden. "
                                        "Der Drucker ist nicht erreichbar oder nicht bereit.")
                             .arg(drucker.printerName()));
        drucker.setOutputFileName(a.basis);
        QFile::remove(a.teil);
        throw Fehler(QStringLiteral("Der Druck in die Datei %1 konnte nicht begonnen werden. %2")
                         .arg(Anzeigename(a.datei), DateiFehlerGrund(a.teil)));
    }
    a.offen = true;
    SpeicherBehalten();
    PrinterCanvas().setPixelsProZoll(drucker.resolution());
    PrinterCanvas().MalerSetzen(&a.maler);
}

void NewPage()
{
    Druckauftrag &a = Auftrag();
    if (a.offen && !Printer().newPage())
        throw Fehler(QStringLiteral("Eine neue Seite konnte nicht begonnen werden (%1).").arg(Ziel()));
}

void EndDoc()
{
    Druckauftrag &a = Auftrag();
    if (!a.offen)
        return;
    const bool beendet = a.maler.end();
    AuftragSchliessen(a);
    if (a.datei.isEmpty()) {
        if (!beendet)
            throw Fehler(QStringLiteral("Der Druck auf dem Drucker %1 konnte nicht beendet werden.")
                             .arg(Printer().printerName()));
        return;
    }
    if (beendet)
        Verdichten(a.teil);
    if (!beendet || !QFileInfo::exists(a.teil) || !Umbenennen(a)) {
        // The reason is read off the folder before the partial file goes.
        const QString grund = DateiFehlerGrund(a.teil);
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
    if (a.datei.isEmpty())
        Printer().abort();
    a.maler.end();
    AuftragSchliessen(a);
    if (!a.teil.isEmpty())
        QFile::remove(a.teil);
}

bool Printing()
{
    return Auftrag().offen;
}
