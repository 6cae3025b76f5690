#include "print/Druckausgabe.h"

#include "controls/HRadioGroup.h"
#include "platform/Canvas.h"
#include "platform/Fehler.h"
#include "platform/Image.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "print/DruckVorschauUnit.h"
#include "print/Worttrennung.h"

#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Pixel conversions round to the nearest integer, halves to even.
int Runden(double wert)
{
    return int(std::nearbyint(wert));
}

} // namespace

TDruckausgabe::TDruckausgabe(QObject *AOwner) : QObject(AOwner)
{
    setObjectName("Druckausgabe");
}

TDruckausgabe::~TDruckausgabe()
{
    if (ZielForm != nullptr) {
        if (VorschauForm == ZielForm)
            VorschauForm = nullptr;
        delete ZielForm;
    }
}

void TDruckausgabe::SetRadioGroup(THRadioGroup *gruppe)
{
    disconnect(m_zoomVerbindung);
    FRadioGroup = gruppe;
    if (gruppe != nullptr)
        m_zoomVerbindung = connect(gruppe, &THRadioGroup::OnClick, this, [this] { AnzeigeUmschalten(); });
}

bool TDruckausgabe::ZielIstDrucker() const
{
    return MyCanvas != nullptr && MyCanvas == &PrinterCanvas();
}

void TDruckausgabe::ZielVerlangen() const
{
    if (MyCanvas == nullptr)
        throw Fehler(QStringLiteral("Für die Druckausgabe ist kein Ziel gewählt."));
}

// ---- targets and page measures ----

void TDruckausgabe::SetAnzeige()
{
    if (ZielForm != nullptr) {
        if (VorschauForm == ZielForm)
            VorschauForm = nullptr;
        delete ZielForm;
    }
    ZielForm = new TVorschauForm(qobject_cast<QWidget *>(parent()));
    VorschauForm = ZielForm;
    Image = ZielForm->Image;
    ScrollBox = ZielForm->ScrollBox1;
    MyCanvas = &Image->Canvas();
    SeitenwerteBerechnen();
    VorschauBildVorbereiten();
}

void TDruckausgabe::SetDrucker()
{
    MyCanvas = &PrinterCanvas();
    SeitenwerteBerechnen();
}

void TDruckausgabe::SeitenwerteBerechnen()
{
    const DruckerMasse m = DruckerMasseLesen();
    Aufloesung_XP = m.logPixelsX;
    Aufloesung_YP = m.logPixelsY;
    BlattbreiteP = m.physicalWidth;
    BlatthoeheP = m.physicalHeight;
    DruckbareBreiteP = m.horzRes;
    DruckbareHoeheP = m.vertRes;
    RandOffset_XP = m.physicalOffsetX;
    RandOffset_YP = m.physicalOffsetY;
    // Every measure below divides by these; a device without them cannot be drawn on.
    if (Aufloesung_XP <= 0 || Aufloesung_YP <= 0 || DruckbareBreiteP <= 0 || DruckbareHoeheP <= 0 ||
        BlattbreiteP <= 0 || BlatthoeheP <= 0)
        throw Fehler(QStringLiteral("Der Drucker meldet keine gültigen Seitenmaße."));
    B_H_Teiler = double(DruckbareHoeheP) / DruckbareBreiteP;

    if (FBildGroesse >= 0.1 && FBildGroesse <= 10 && !ZielIstDrucker()) {
        for (int *wert : {&Aufloesung_XP, &Aufloesung_YP, &BlattbreiteP, &BlatthoeheP, &DruckbareBreiteP,
                          &DruckbareHoeheP, &RandOffset_XP, &RandOffset_YP})
            *wert = Runden(*wert * FBildGroesse);
    }
    Dezimalteiler_X = Aufloesung_XP / 25.4;
    Dezimalteiler_Y = Aufloesung_YP / 25.4;
    Blattbreite = BlattbreiteP / Dezimalteiler_X;
    Blatthoehe = BlatthoeheP / Dezimalteiler_Y;
    RandOffset_X = RandOffset_XP / Dezimalteiler_X;
    RandOffset_Y = RandOffset_YP / Dezimalteiler_Y;

    if (ZielIstDrucker()) {
        Vorschaufaktor = 1;
    } else {
        Vorschaufaktor = double(Aufloesung_YP) / ZielForm->logicalDpiY();
        VorschauBildVorbereiten();
    }
}

void TDruckausgabe::VorschauBildVorbereiten()
{
    if (Image == nullptr)
        return;
    // A picture too large for the memory keeps its old size; drawing then
    // goes to what there is.
    Image->BildGroesseSetzen(Runden(double(BlatthoeheP) * BlattbreiteP / BlatthoeheP), BlatthoeheP);
    Image->AufloesungSetzen(Aufloesung_XP, Aufloesung_YP);
    TCanvas &canvas = Image->Canvas();
    const QColor pinsel = canvas.PinselFarbe();
    const Qt::BrushStyle stil = canvas.PinselStil();
    canvas.PinselSetzen(Qt::white, Qt::SolidPattern);
    canvas.FillRect(1, 1, BlattbreiteP, BlatthoeheP);
    canvas.PinselSetzen(pinsel, stil);
}

void TDruckausgabe::Anzeigen()
{
    if (ZielForm == nullptr)
        throw Fehler(QStringLiteral("Es gibt keine Druckvorschau zum Anzeigen."));
    SetRadioGroup(ZielForm->RadioGroupAnzeigen);
    ZielForm->Image->update();
    Modal::exec(ZielForm);
    SetRadioGroup(nullptr);
    if (VorschauForm == ZielForm)
        VorschauForm = nullptr;
    delete ZielForm;
    MyCanvas = nullptr;
    Image = nullptr;
    ScrollBox = nullptr;
}

void TDruckausgabe::AnzeigeUmschalten()
{
    if (ZielForm == nullptr || FRadioGroup == nullptr)
        return;
    const int fensterBreite = ZielForm->width();
    const int fensterHoehe = ZielForm->height();
    const int rahmen = 2 * ScrollBox->frameWidth();
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (FRadioGroup->ItemIndex() == 0) {
        // The whole page: in a tall window across the width, else at the left edge as wide as the page is.
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const double a = fensterHoehe - 4;
        const double b = (fensterBreite - 4) * B_H_Teiler;
        if (a > b) {
            ZielForm->ScrollBoxAusrichten(TVorschauForm::Ausrichtung::Client);
        } else {
            const int innenHoehe = fensterHoehe - rahmen;
            ZielForm->ScrollBoxAusrichten(TVorschauForm::Ausrichtung::Links,
                                          Runden(innenHoehe / B_H_Teiler) + 4);
        }
        Image->resize(std::max(0, ScrollBox->width() - rahmen), std::max(0, ScrollBox->height() - rahmen));
    } else {
        // The page at the window's width, scrolled vertically.
        ZielForm->ScrollBoxAusrichten(TVorschauForm::Ausrichtung::Client);
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int balken = ScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox);
        const int breite = std::max(0, ScrollBox->width() - rahmen - balken);
        Image->resize(breite, Runden(breite * B_H_Teiler));
    }
    ScrollBox->updateGeometry();
}

// ---- conversions ----

int TDruckausgabe::MmZuPixelX(double mm) const
{
    return Runden(mm * Dezimalteiler_X);
}

int TDruckausgabe::MmZuPixelY(double mm) const
{
    return Runden(mm * Dezimalteiler_Y);
}

// On paper the origin is the printable area's corner; the preview picture is the whole sheet.
int TDruckausgabe::RandKorrekturX(int x) const
{
    return ZielIstDrucker() ? std::max(0, x - RandOffset_XP) : x;
}

int TDruckausgabe::RandKorrekturY(int y) const
{
    return ZielIstDrucker() ? std::max(0, y - RandOffset_YP) : y;
}

// ---- font, pen, brush ----

void TDruckausgabe::SetFontAngaben(int Size, bool Fett, bool Kursiv, bool Unterstrichen, const QString &Name,
                                   const QColor &Color)
{
    ZielVerlangen();
    MyCanvas->FontSetzen(Runden(Size * Vorschaufaktor), Fett, Kursiv, Unterstrichen, Name, Color);
}

void TDruckausgabe::SetStiftAngaben(double Width, const QColor &Color, Qt::PenStyle Style)
{
    ZielVerlangen();
    MyCanvas->StiftSetzen(Runden(Width * Dezimalteiler_X), Color, Style);
}

void TDruckausgabe::SetPinselAngaben(const QColor &Color, Qt::BrushStyle Style)
{
    ZielVerlangen();
    MyCanvas->PinselSetzen(Color, Style);
}

// ---- text ----

void TDruckausgabe::PositionSetzen(double X, double Y, double Abstand, double MaxLaenge)
{
    ZeileSetzen(MaxLaenge == 0 ? PositionLinks : PositionLinksBegrenzt, Y, Abstand, MaxLaenge);
    PosX = MmZuPixelX(X);
}

void TDruckausgabe::PositionMittigSetzen(double Y, double Abstand, double MaxLaenge)
{
    ZeileSetzen(PositionMitte, Y, Abstand, MaxLaenge); // PosX stays
}

void TDruckausgabe::ZeileSetzen(TEPosition ausrichtung, double Y, double Abstand, double MaxLaenge)
{
    ZielVerlangen();
    EPosition = ausrichtung;
    Laenge = MaxLaenge;
    if (Abstand > 0)
        ZeilenAbstand = MmZuPixelY(Abstand);
    else
        ZeilenAbstand = Runden(1.2 * MyCanvas->FontHoehePixel());
    PosY = MmZuPixelY(Y);
    LaengeP = MmZuPixelX(Laenge);
}

void TDruckausgabe::TextAusgeben(const QString &Text)
{
    ZielVerlangen();
    if (Trimmen(Text).isEmpty()) // blanks only: nothing to draw
        return;
    TCanvas &c = *MyCanvas;
    switch (EPosition) {
    case NoPosition:
        break;
    case PositionLinks:
        c.TextOut(RandKorrekturX(PosX), RandKorrekturY(PosY), Text);
        break;
    case PositionLinksBegrenzt:
        if (c.TextWidth(Text) > LaengeP) {
            const int links = RandKorrekturX(PosX);
            const int oben = RandKorrekturY(PosY);
            const int rechts = RandKorrekturX(PosX + LaengeP - 1);
            const int unten = RandKorrekturY(PosY + c.TextHeight(Text) - 1);
            // The platform's clip rectangle leaves its right and bottom edge out.
            c.TextRect(QRect(links, oben, rechts - links, unten - oben), links, oben, Text);
        } else {
            c.TextOut(RandKorrekturX(PosX), RandKorrekturY(PosY), Text);
        }
        break;
    case PositionMitte:
    case PositionMitteAb:
        c.TextOut(RandKorrekturX(std::max(0, PosX - c.TextWidth(Text) / 2)), RandKorrekturY(PosY), Text);
        break;
    case PositionRechts:
        c.TextOut(RandKorrekturX(std::max(0, PosX - c.TextWidth(Text))), RandKorrekturY(PosY), Text);
        break;
    }
}

void TDruckausgabe::TextXY(const QString &Text, double X, double Y, double Abstand, double MaxLaenge)
{
    PositionSetzen(X, Y, Abstand, MaxLaenge);
    TextAusgeben(Text);
}

void TDruckausgabe::FolgeText(const QString &Text)
{
    ZielVerlangen();
    PosY += ZeilenAbstand;
    TextAusgeben(Text);
}

void TDruckausgabe::HorizontalFolgeText(const QString &Text, double X)
{
    ZielVerlangen();
    EPosition = PositionLinks;
    PosX = MmZuPixelX(X);
    TextAusgeben(Text);
}

void TDruckausgabe::HorizontalFolgeTextRB(const QString &Text, double X)
{
    ZielVerlangen();
    EPosition = PositionRechts;
    PosX = MmZuPixelX(X);
    TextAusgeben(Text);
}

void TDruckausgabe::TextPosWeiter()
{
    ZielVerlangen();
    PosY += ZeilenAbstand;
}

void TDruckausgabe::TextPosMultiWeiter(int Zahl)
{
    ZielVerlangen();
    PosY += Zahl * ZeilenAbstand;
}

void TDruckausgabe::TextMittig(const QString &Text, double Y, double Abstand)
{
    PositionMittigSetzen(Y, Abstand, 0);
    PosX = BlattbreiteP / 2; // the physical sheet's middle, not the printable area's
    TextAusgeben(Text);
}

void TDruckausgabe::TextMittigAnPos(const QString &Text, double X, double Y, double Abstand)
{
    PositionSetzen(X, Y, Abstand, 0);
    EPosition = PositionMitteAb;
    TextAusgeben(Text);
}

void TDruckausgabe::TextXYRechtsBuendig(const QString &Text, double X, double Y, double Abstand,
                                        double MaxLaenge)
{
    PositionSetzen(X, Y, Abstand, MaxLaenge);
    EPosition = PositionRechts; // the limit is kept but does not clip
    TextAusgeben(Text);
}

// ---- pictures, frames, rectangles, lines ----

void TDruckausgabe::BildDrucken(const QString &img, double X, double Y, double Breite)
{
    ZielVerlangen();
    if (!QFileInfo(img).isFile())
        return;
    // Any picture format Qt reads; a file that is no picture draws nothing.
    const QImage bild(img);
    if (bild.isNull() || bild.width() <= 0)
        return;
    const double verhaeltnis = double(bild.height()) / bild.width();
    const int links = MmZuPixelX(X);
    const int rechts = links + MmZuPixelX(Breite);
    const int oben = MmZuPixelY(Y);
    const int unten = oben + MmZuPixelY(Breite * verhaeltnis);
    const int l = RandKorrekturX(links);
    const int r = RandKorrekturX(rechts);
    const int o = RandKorrekturY(oben);
    const int u = RandKorrekturY(unten);
    MyCanvas->StretchDraw(QRect(l, o, r - l, u - o), bild);
}

void TDruckausgabe::Ramen()
{
    ZielVerlangen();
    const int w = MyCanvas->StiftBreite();
    const int h = w / 2 + w % 2;
    const int links = RandKorrekturX(RandOffset_XP) + h;
    const int oben = RandKorrekturY(RandOffset_YP) + h;
    const int rechts = RandKorrekturX(RandOffset_XP + DruckbareBreiteP) - (h + 1);
    const int unten = RandKorrekturY(RandOffset_YP + DruckbareHoeheP) - (h + 1);
    MyCanvas->MoveTo(links, oben);
    MyCanvas->LineTo(rechts, oben);
    MyCanvas->LineTo(rechts, unten);
    MyCanvas->LineTo(links, unten);
    MyCanvas->LineTo(links, oben);
}

void TDruckausgabe::Rechteck(double Links, double Oben, double Breite, double Hoehe)
{
    ZielVerlangen();
    const auto punkt = [this](double x, double y) {
        return QPoint(RandKorrekturX(MmZuPixelX(x)), RandKorrekturY(MmZuPixelY(y)));
    };
    const QPoint ecken[] = {punkt(Links + Breite, Oben), punkt(Links + Breite, Oben + Hoehe),
                            punkt(Links, Oben + Hoehe), punkt(Links, Oben)};
    const QPoint start = punkt(Links, Oben);
    MyCanvas->MoveTo(start.x(), start.y());
    for (const QPoint &ecke : ecken)
        MyCanvas->LineTo(ecke.x(), ecke.y());
}

void TDruckausgabe::RechteckFlaeche(double Links, double Oben, double Breite, double Hoehe)
{
    ZielVerlangen();
    MyCanvas->FillRect(RandKorrekturX(MmZuPixelX(Links)), RandKorrekturY(MmZuPixelY(Oben)),
                       RandKorrekturX(MmZuPixelX(Links + Breite)), RandKorrekturY(MmZuPixelY(Oben + Hoehe)));
}

void TDruckausgabe::RechteckGefuellt(double Links, double Oben, double Breite, double Hoehe)
{
    RechteckFlaeche(Links, Oben, Breite, Hoehe);
    Rechteck(Links, Oben, Breite, Hoehe);
}

void TDruckausgabe::Linie(double x1, double y1, double x2, double y2)
{
    ZielVerlangen();
    MyCanvas->MoveTo(RandKorrekturX(MmZuPixelX(x1)), RandKorrekturY(MmZuPixelY(y1)));
    MyCanvas->LineTo(RandKorrekturX(MmZuPixelX(x2)), RandKorrekturY(MmZuPixelY(y2)));
}

void TDruckausgabe::LinieQuer(double Links, double Oben, double Laenge)
{
    Linie(Links, Oben, Links + Laenge, Oben);
}

void TDruckausgabe::LinieSenkrecht(double Links, double Oben, double Laenge)
{
    Linie(Links, Oben, Links, Oben + Laenge);
}

void TDruckausgabe::LinieSchraeg(double StartX, double StartY, double EndX, double EndY)
{
    Linie(StartX, StartY, StartX + EndX, StartY + EndY); // the end values are offsets from the start
}
