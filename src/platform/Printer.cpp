#include "platform/Printer.h"

#include "platform/Modal.h"

#include <QDir>
#include <QPageLayout>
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
