#include "sheet/DruckenUnit.h"

#include "platform/Format.h"

#include <QGuiApplication>
#include <QScreen>

int RandLinks = 20;
int RandRechts = 20;
int RandOben = 25;
int RandUnten = 25;
int KopfAbstand = 13;
int FussAbstand = 13;
int Ausrichtung = 0;
int GroessenStufe = 2;
int MitUeberschriften = 0;
int MitWiederholungszeile = 1;

int BildschirmPixelProZoll = 0;
int LogPixelsX = 0;
int LogPixelsY = 0;
int PhysicalWidth = 0;
int PhysicalHeight = 0;
int HorzRes = 0;
int VertRes = 0;
int PhysicalOffsetX = 0;
int PhysicalOffsetY = 0;

double PixelProMmX = 0;
double PixelProMmY = 0;
double DruckerFaktorX = 0;
double DruckerFaktorY = 0;
int HalbeBlattBreite = 0;
double MinRandLinks = 0;
double MinRandRechts = 0;
double MinRandOben = 0;
double MinRandUnten = 0;

int RandLinksPixel = 0;
int RandRechtsPixel = 0;
int RandObenPixel = 0;
int RandUntenPixel = 0;
int KopfAbstandPixel = 0;
int FussAbstandPixel = 0;
int InhaltBreite = 0;
int InhaltHoehe = 0;

namespace {

constexpr double mmProZoll = 25.4;
// German long time format of the system.
const QString langesZeitformat = QStringLiteral("HH:mm:ss");

int mmZuPixel(int mm, double pixelProMm)
{
    return int(RoundGerade(static_cast<long double>(mm) * pixelProMm));
}

// Replaces the first occurrence of makro; true when there was one.
bool ersetzeErstes(QString &text, QStringView makro, const QString &wert)
{
    const qsizetype stelle = text.indexOf(makro);
    if (stelle < 0)
        return false;
    text.replace(stelle, makro.size(), wert);
    return true;
}

} // namespace

void DruckEinstellungenZuruecksetzen()
{
    RandLinks = 20;
    RandRechts = 20;
    RandOben = 25;
    RandUnten = 25;
    KopfAbstand = 13;
    FussAbstand = 13;
    Ausrichtung = 0;
    GroessenStufe = 2;
    MitUeberschriften = 0;
    MitWiederholungszeile = 1;
}

void DruckenUnitStarten()
{
    static bool gestartet = false;
    if (gestartet)
        return;
    gestartet = true;
    DruckEinstellungenZuruecksetzen();
    DruckerMasseHolen();
    DruckPixelBerechnen();
}

void DruckerMasseUebernehmen(const DruckerMasse &masse, int bildschirmPixelProZoll)
{
    // An unreadable printer or screen would divide by zero below: keep the old values.
    if (bildschirmPixelProZoll <= 0 || masse.logPixelsX <= 0 || masse.logPixelsY <= 0)
        return;
    BildschirmPixelProZoll = bildschirmPixelProZoll;
    LogPixelsX = masse.logPixelsX;
    LogPixelsY = masse.logPixelsY;
    PhysicalWidth = masse.physicalWidth;
    PhysicalHeight = masse.physicalHeight;
    HorzRes = masse.horzRes;
    VertRes = masse.vertRes;
    PhysicalOffsetX = masse.physicalOffsetX;
    PhysicalOffsetY = masse.physicalOffsetY;

    PixelProMmX = LogPixelsX / mmProZoll;
    PixelProMmY = LogPixelsY / mmProZoll;
    DruckerFaktorX = double(LogPixelsX) / BildschirmPixelProZoll;
    DruckerFaktorY = double(LogPixelsY) / BildschirmPixelProZoll;
    HalbeBlattBreite = PhysicalWidth / 2;
    MinRandLinks = PhysicalOffsetX / PixelProMmX;
    MinRandRechts = (PhysicalWidth - (HorzRes + PhysicalOffsetX)) / PixelProMmX;
    MinRandOben = PhysicalOffsetY / PixelProMmY;
    MinRandUnten = (PhysicalHeight - (VertRes + PhysicalOffsetY)) / PixelProMmY;
}

void DruckerMasseHolen()
{
    try {
        const QScreen *schirm = QGuiApplication::primaryScreen();
        if (schirm == nullptr)
            return;
        DruckerMasseUebernehmen(DruckerMasseLesen(), qRound(schirm->logicalDotsPerInch()));
    } catch (...) {
        // No printer or no device: the metrics stay as they were.
    }
}

void DruckPixelBerechnen()
{
    RandLinksPixel = mmZuPixel(RandLinks, PixelProMmX);
    RandRechtsPixel = mmZuPixel(RandRechts, PixelProMmX);
    RandObenPixel = mmZuPixel(RandOben, PixelProMmY);
    RandUntenPixel = mmZuPixel(RandUnten, PixelProMmY);
    KopfAbstandPixel = mmZuPixel(KopfAbstand, PixelProMmY);
    FussAbstandPixel = mmZuPixel(FussAbstand, PixelProMmY);
    InhaltBreite = PhysicalWidth - (RandLinksPixel + RandRechtsPixel);
    InhaltHoehe = PhysicalHeight - (RandObenPixel + RandUntenPixel);
}

double GroessenFaktor()
{
    switch (GroessenStufe) {
    case 0: return 1.5;
    case 1: return 1.25;
    case 2: return 1.0;
    case 3: return 0.75;
    case 4: return 0.5;
    default: return 1.0;
    }
}

int GetInhaltBreite() { return InhaltBreite; }
int GetInhaltHoehe() { return InhaltHoehe; }
double GetDruckerFaktorX() { return DruckerFaktorX; }
double GetDruckerFaktorY() { return DruckerFaktorY; }
int GetMitUeberschriften() { return MitUeberschriften; }
int GetMitWiederholungszeile() { return MitWiederholungszeile; }

QString KopfFussTextErsetzen(const QString &Text, int Seite, int Gesamt, const QDateTime &jetzt)
{
    QString text = Text;
    const QString datum = DateToStr(jetzt.date());
    ersetzeErstes(text, u"&D", datum);
    if (ersetzeErstes(text, u"&T", jetzt.time().toString(langesZeitformat)))
        ersetzeErstes(text, u"&D", datum);
    ersetzeErstes(text, u"&P", QString::number(Seite));
    ersetzeErstes(text, u"&N", QString::number(Gesamt));
    return text;
}

QString KopfFussTextErsetzen(const QString &Text, int Seite, int Gesamt)
{
    return KopfFussTextErsetzen(Text, Seite, Gesamt, QDateTime::currentDateTime());
}
