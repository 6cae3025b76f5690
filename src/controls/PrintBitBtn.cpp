#include "controls/PrintBitBtn.h"

#include "platform/Fehler.h"
#include "platform/Langarbeit.h"
#include "platform/Printer.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>

void TPrintBitBtn::Click()
{
    TBitBtn::Click();
    QWidget *fenster = window();
    if (fenster == this || !DruckerEinrichten(fenster))
        return;

    {
        // The button leaves no gap in the image and gives its focus to no other
        // control on the way (that would enter and leave it).
        const bool hatteFokus = hasFocus();
        QSizePolicy politik = sizePolicy();
        const bool platzHalten = politik.retainSizeWhenHidden();
        politik.setRetainSizeWhenHidden(true);
        setSizePolicy(politik);
        if (hatteFokus)
            clearFocus();
        hide();
        const auto zurueck = qScopeGuard([&] {
            show();
            QSizePolicy wieder = sizePolicy();
            wieder.setRetainSizeWhenHidden(platzHalten);
            setSizePolicy(wieder);
            if (hatteFokus)
                setFocus(Qt::OtherFocusReason);
        });
        Printer().setPageOrientation(QPageLayout::Landscape);
        FensterDrucken(fenster);
    }
    // With the button back in place.
    DruckDateiMelden(QStringLiteral("Das Fenster"));
}

void FensterDrucken(QWidget *fenster)
{
    // The hourglass while the job runs; input made meanwhile is dropped.
    Langarbeit arbeit;
    QPrinter &drucker = Printer();
    // The window's picture at its own pixels; the page scales it. Rendered
    // onto the page itself, it would go into the file at the printer's
    // resolution, a picture a hundred and fifty times as large. It goes in
    // without loss: a window's flat areas and text come out smaller so than
    // as JPEG, and without its blur around letters.
    const qreal pixelVerhaeltnis = fenster->devicePixelRatioF();
    const QSize groesse = fenster->size();
    QImage bild(groesse * pixelVerhaeltnis, QImage::Format_RGB32);
    bild.setDevicePixelRatio(pixelVerhaeltnis);
    bild.fill(fenster->palette().color(fenster->backgroundRole()));
    if (bild.isNull())
        throw Fehler(QStringLiteral("Für das Bild des Fensters ist nicht genug Speicher frei."));
    fenster->render(&bild, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    BeginDoc();
    try {
        QPainter &maler = *DruckMaler();
        // The painter's origin is the top-left corner of the printable area.
        const QRectF seite = drucker.pageRect(QPrinter::DevicePixel);
        qreal faktor = qreal(drucker.resolution()) / fenster->logicalDpiX();
        faktor = std::min({faktor, seite.width() / groesse.width(), seite.height() / groesse.height()});
        maler.setRenderHint(QPainter::LosslessImageRendering);
        maler.drawImage(QRectF(0, 0, groesse.width() * faktor, groesse.height() * faktor), bild);
    } catch (...) {
        AbortDoc();
        throw;
    }
    EndDoc();
}
