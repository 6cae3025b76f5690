#include "platform/Printer.h"

#include "platform/Canvas.h"
#include "platform/Fehler.h"
#include "platform/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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
    return Modal::exec(&dialog) == QDialog::Accepted;
}

namespace {

struct Druckauftrag
{
    QPainter maler;
    QString datei; // the PDF file of the open job, empty for paper
    QString teil;  // its temporary name while the job is open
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

void AuftragSchliessen(Druckauftrag &a)
{
    PrinterCanvas().MalerSetzen(nullptr);
    a.offen = false;
    if (!a.datei.isEmpty())
        Printer().setOutputFileName(a.datei);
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

void BeginDoc()
{
    Druckauftrag &a = Auftrag();
    if (a.offen)
        throw Fehler(QStringLiteral("Es läuft bereits ein Druckauftrag."));
    QPrinter &drucker = Printer();
    const QString ziel = Ziel();
    a.datei = DruckDatei();
    a.teil.clear();
    if (!a.datei.isEmpty()) {
        const QFileInfo info(a.datei);
        a.teil = info.dir().filePath("." + info.fileName() + ".teil");
        QFile::remove(a.teil);
        drucker.setOutputFileName(a.teil);
    }
    if (!a.maler.begin(&drucker)) {
        if (!a.datei.isEmpty()) {
            drucker.setOutputFileName(a.datei);
            QFile::remove(a.teil);
        }
        throw Fehler(QStringLiteral("Der Druck konnte nicht begonnen werden (%1).").arg(ziel));
    }
    a.offen = true;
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
            throw Fehler(QStringLiteral("Der Druck konnte nicht beendet werden (%1).").arg(Ziel()));
        return;
    }
    if (!beendet || !QFileInfo::exists(a.teil)) {
        QFile::remove(a.teil);
        throw Fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(a.datei));
    }
    QFile::remove(a.datei);
    if (!QFile::rename(a.teil, a.datei)) {
        QFile::remove(a.teil);
        throw Fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(a.datei));
    }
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
