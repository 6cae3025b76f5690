#pragma once

#include "controls/HRadioGroup.h"
#include "print/DruckVorschauUnit.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QScrollArea;
class TCanvas;
class TImage;

// Alignment of the next text relative to the current position.
enum TEPosition : int
{
    NoPosition,            // nothing is drawn
    PositionLinks,         // left edge at PosX
    PositionLinksBegrenzt, // left edge at PosX, clipped to the width limit
    PositionMitte,         // centred on PosX
    PositionMitteAb,       // centred on PosX, drawn like PositionMitte
    PositionRechts,        // right edge at PosX
};

// Places text, lines, frames, filled rectangles and pictures at millimetre
// positions on one page, measured from the top-left corner of the physical
// sheet. It draws on the printer's canvas (shifted by the unprintable margins,
// so a position means the same place on paper as in the preview) or on the
// preview picture of the whole sheet at a reduced resolution. Text keeps a
// current position and line spacing. Page handling is the caller's: it wraps
// printer output in BeginDoc and EndDoc.
//
// Calling order: create, optionally set BildGroesse, select a target
// (SetAnzeige or SetDrucker), set font and pen on it, draw; for the preview
// end with Anzeigen. A job may select a new target and draw again.
class TDruckausgabe : public QObject
{
    Q_OBJECT

public:
    explicit TDruckausgabe(QObject *AOwner = nullptr);
    ~TDruckausgabe() override;

    // Preview scale of the printer's resolution; takes effect at the next
    // target selection and only between 0.1 and 10 inclusive.
    double BildGroesse() const { return FBildGroesse; }
    void SetBildGroesse(double wert) { FBildGroesse = wert; }
    // The preview window's zoom choice; writing it makes AnzeigeUmschalten its click handler.
    THRadioGroup *RadioGroup() const { return FRadioGroup; }
    void SetRadioGroup(THRadioGroup *gruppe);

    double RandOffsetX() const { return RandOffset_X; } // unprintable left margin, mm
    double RandOffsetY() const { return RandOffset_Y; } // unprintable top margin, mm
    double Blatt_breite() const { return Blattbreite; } // sheet width, mm
    double Blatt_hoehe() const { return Blatthoehe; }   // sheet height, mm

    // Targets.
    void SetAnzeige(); // a new preview window's picture
    void SetDrucker(); // the printer's canvas (the caller opens and closes the job)
    void Anzeigen();   // shows the preview window modally and frees it

    // Font, pen and brush of the current target.
    void SetFontAngaben(int Size, bool Fett, bool Kursiv, bool Unterstrichen, const QString &Name,
                        const QColor &Color);
    void SetStiftAngaben(double Width, const QColor &Color, Qt::PenStyle Style);
    void SetPinselAngaben(const QColor &Color, Qt::BrushStyle Style);

    // Text; Abstand is the line spacing in mm (0 or less: 1.2 x the font's
    // pixel height), MaxLaenge a width limit in mm (0: none).
    void TextXY(const QString &Text, double X, double Y, double Abstand, double MaxLaenge);
    void FolgeText(const QString &Text);
    void HorizontalFolgeText(const QString &Text, double X);
    void HorizontalFolgeTextRB(const QString &Text, double X);
    void TextPosWeiter();
    void TextPosMultiWeiter(int Zahl);
    void TextMittig(const QString &Text, double Y, double Abstand);
    void TextMittigAnPos(const QString &Text, double X, double Y, double Abstand);
    void TextXYRechtsBuendig(const QString &Text, double X, double Y, double Abstand, double MaxLaenge);

    // Pictures, frames, rectangles and lines (mm).
    void BildDrucken(const QString &img, double X, double Y, double Breite);
    void Ramen();
    void Rechteck(double Links, double Oben, double Breite, double Hoehe);
    void RechteckFlaeche(double Links, double Oben, double Breite, double Hoehe);
    void RechteckGefuellt(double Links, double Oben, double Breite, double Hoehe);
    void LinieQuer(double Links, double Oben, double Laenge);
    void LinieSenkrecht(double Links, double Oben, double Laenge);
    void LinieSchraeg(double StartX, double StartY, double EndX, double EndY);

    // Paragraph text in a box (mm): each paragraph broken into lines of the
    // box width, German words split at syllables when Silbentrennung is set,
    // the text's first line indented by Einzug; lines below the box's bottom
    // edge are dropped. The position stays after the last line.
    void MemoText(const QString &Text, double Links, double Oben, double BreiteInMM, double Hoehe,
                  bool Silbentrennung, double Einzug);
    // Outlines the box in blue on the preview when MitMemoRamen is set.
    void MemoRamen(double Links, double Oben, double Breite, double Hoehe);
    bool MemoRamenZeigen() const { return MitMemoRamen; }
    void SetMemoRamenZeigen(bool zeigen) { MitMemoRamen = zeigen; } // off after creation

    // What the current target is, for tests and for the paragraph text.
    TCanvas *Canvas() const { return MyCanvas; }
    bool ZielIstDrucker() const;
    TVorschauForm *VorschauFenster() const { return ZielForm; }
    int PositionX() const { return PosX; }
    int PositionY() const { return PosY; }
    int Zeilenabstand() const { return ZeilenAbstand; }

private:
    int MmZuPixelX(double mm) const;
    int MmZuPixelY(double mm) const;
    int RandKorrekturX(int x) const;
    int RandKorrekturY(int y) const;
    void PositionSetzen(double X, double Y, double Abstand, double MaxLaenge);
    void PositionMittigSetzen(double Y, double Abstand, double MaxLaenge);
    // Alignment, line spacing, Y and width limit: what both position settings share.
    void ZeileSetzen(TEPosition ausrichtung, double Y, double Abstand, double MaxLaenge);
    void TextAusgeben(const QString &Text);
    void SeitenwerteBerechnen();
    void VorschauBildVorbereiten();
    void AnzeigeUmschalten();
    void ZielVerlangen() const;
    void Linie(double x1, double y1, double x2, double y2);

    double Vorschaufaktor = 1;
    double B_H_Teiler = 1;
    double FBildGroesse = 0.15;
    QPointer<TVorschauForm> ZielForm;
    TCanvas *MyCanvas = nullptr;
    TImage *Image = nullptr;
    QPointer<THRadioGroup> FRadioGroup;
    QScrollArea *ScrollBox = nullptr;
    QMetaObject::Connection m_zoomVerbindung;
    int Aufloesung_XP = 0;
    int Aufloesung_YP = 0;
    int BlattbreiteP = 0;
    int BlatthoeheP = 0;
    int DruckbareBreiteP = 0;
    int DruckbareHoeheP = 0;
    int RandOffset_XP = 0;
    int RandOffset_YP = 0;
    int LaengeP = 0;
    double Blattbreite = 0;
    double Blatthoehe = 0;
    double Dezimalteiler_X = 1;
    double Dezimalteiler_Y = 1;
    double RandOffset_X = 0;
    double RandOffset_Y = 0;
    double Laenge = 0;
    TEPosition EPosition = NoPosition;
    int PosX = 0;
    int PosY = 0;
    int ZeilenAbstand = 0;
    bool MitMemoRamen = false;
};
