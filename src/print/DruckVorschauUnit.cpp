#include "print/DruckVorschauUnit.h"

#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Image.h"

#include <QDir>
#include <QFrame>
#include <QImageWriter>
#include <QLayout>
#include <QSaveFile>
#include <QScrollArea>
#include <QStyle>

#include <cerrno>

TVorschauForm *VorschauForm = nullptr;

namespace {
const int kPanelBreite = 97;
const int kJpegQualitaet = 90;
} // namespace

TVorschauForm::TVorschauForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("VorschauForm");
    setWindowTitle("Druckvorschau");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont schrift("Tahoma");
    schrift.setPixelSize(11);
    setFont(schrift);
    resize(1008, 730);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);

    RadioGroupAnzeigen = new THRadioGroup(Panel1);
    RadioGroupAnzeigen->setObjectName("RadioGroupAnzeigen");
    RadioGroupAnzeigen->setTitle("Anzeigen");
    RadioGroupAnzeigen->setItems({"Ganze Seite", "Seitenbreite"});
    RadioGroupAnzeigen->setItemIndex(0);
    RadioGroupAnzeigen->setGeometry(1, 1, 95, 105);
    // Narrow margins so the item texts keep their full width in the 95 pixels of the group.
    RadioGroupAnzeigen->layout()->setContentsMargins(4, 8, 2, 4);

    HTBitBtn1 = new THTBitBtn(Panel1);
    HTBitBtn1->setObjectName("HTBitBtn1");
    HTBitBtn1->setText("Speichern");
    HTBitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    HTBitBtn1->setGeometry(1, 112, 95, 25);
    connect(HTBitBtn1, &TBitBtn::OnClick, this, [this] { HTBitBtn1Click(); });

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image = new TImage;
    Image->setObjectName("Image");
    ScrollBox1->setWidget(Image);

    Anordnen();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TVorschauForm::ScrollBoxAusrichten(Ausrichtung ausrichtung, int breite)
{
    m_ausrichtung = ausrichtung;
    m_breite = breite;
    Anordnen();
}

void TVorschauForm::Anordnen()
{
    const int hoehe = height();
    Panel1->setGeometry(width() - kPanelBreite, 0, kPanelBreite, hoehe);
    const int frei = std::max(0, width() - kPanelBreite);
    const int breite = m_ausrichtung == Ausrichtung::Client ? frei : std::min(frei, std::max(0, m_breite));
    ScrollBox1->setGeometry(0, 0, breite, hoehe);
}

void TVorschauForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Anordnen();
    FormResize();
}

void TVorschauForm::FormResize()
{
    // Selecting the other item and then the chosen one again runs the zoom
    // handler twice, the last time for the user's choice at the new size.
    if (RadioGroupAnzeigen->ItemIndex() == 0) {
        RadioGroupAnzeigen->setItemIndex(1);
        RadioGroupAnzeigen->setItemIndex(0);
    } else {
        RadioGroupAnzeigen->setItemIndex(0);
        RadioGroupAnzeigen->setItemIndex(1);
    }
}

void TVorschauForm::HTBitBtn1Click()
{
    const QString datei = DateinameSpeichernUeberschreibenFragen(this, "Speichern unter", QString(),
                                                                 "JPEG-Grafikdatei (*.jpg)", "jpg");
    if (datei.isEmpty())
        return;
    // Written beside the file and renamed when complete: a failure leaves the old file as it was.
    // The reason: the error number of a failed open, else a look at the file
    // and its folder (a later errno may be left over from elsewhere); never
    // the system's English.
    QSaveFile ausgabe(datei);
    int fehlerNummer = 0;
    bool geschrieben = false;
    errno = 0;
    if (ausgabe.open(QIODevice::WriteOnly)) {
        QImageWriter schreiber(&ausgabe, "jpeg");
        schreiber.setQuality(kJpegQualitaet);
        geschrieben = schreiber.write(Image->Bild()) && ausgabe.commit();
    } else {
        fehlerNummer = errno;
    }
    if (!geschrieben)
        throw Fehler(QString("Die Datei %1 kann nicht erstellt werden.\n%2")
                         .arg(QDir::toNativeSeparators(datei), DateiFehlerGrund(datei, fehlerNummer)));
}
