#include "controls/PrintBitBtn.h"

#include "platform/Printer.h"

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
    QPrinter &drucker = Printer();
    BeginDoc();
    try {
        QPainter &maler = *DruckMaler();
        // The painter's origin is the top-left corner of the printable area.
        const QRectF seite = drucker.pageRect(QPrinter::DevicePixel);
        const QSize groesse = fenster->size();
        qreal faktor = qreal(drucker.resolution()) / fenster->logicalDpiX();
        faktor = std::min({faktor, seite.width() / groesse.width(), seite.height() / groesse.height()});
        maler.save();
        maler.scale(faktor, faktor);
        fenster->render(&maler, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        maler.restore();
    } catch (...) {
        AbortDoc();
        throw;
    }
    EndDoc();
}
