#pragma once

#include "platform/Printer.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>

class QFrame;
class QLabel;
class TE4StringGrid;
class THCheckBox;
class THF1Book;
class THRadioGroup;
class THSpinEdit;
class THTBitBtn;
class TIntEdit;
class TStringEdit;

// Print settings of the sheet: one set for the whole program run, shared by
// every sheet panel, started from fixed defaults and never stored. The print
// dialog reads and writes these variables directly; the page printer reads
// them; the grid's page numbering reads them through the getters below.

// Settings; whole millimetres unless stated.
extern int RandLinks;             // left margin from the paper's left edge
extern int RandRechts;            // right margin from the paper's right edge
extern int RandOben;              // top margin from the paper's top edge
extern int RandUnten;             // bottom margin from the paper's bottom edge
extern int KopfAbstand;           // header line from the paper's top edge
extern int FussAbstand;           // footer line from the paper's bottom edge
extern int Ausrichtung;           // 0 portrait, 1 landscape
extern int GroessenStufe;         // size step 0..4, see GroessenFaktor
extern int MitUeberschriften;     // 0/1: print column letters and row numbers
extern int MitWiederholungszeile; // 0/1: repeat the first row on following pages

// Printer metrics, refreshed by DruckerMasseHolen; printer pixels (pixels per
// inch for the resolutions). All zero until a printer has been read.
extern int BildschirmPixelProZoll; // screen pixels per inch
extern int LogPixelsX;
extern int LogPixelsY;
extern int PhysicalWidth;   // paper width
extern int PhysicalHeight;  // paper height
extern int HorzRes;         // printable width
extern int VertRes;         // printable height
extern int PhysicalOffsetX; // printable area from the paper's left edge
extern int PhysicalOffsetY; // printable area from the paper's top edge

// Derived from the metrics.
extern double PixelProMmX;
extern double PixelProMmY;
extern double DruckerFaktorX; // printer pixels per screen pixel
extern double DruckerFaktorY;
extern int HalbeBlattBreite; // PhysicalWidth div 2, centre of header and footer
extern double MinRandLinks;  // unprintable strips of the paper, mm
extern double MinRandRechts;
extern double MinRandOben;
extern double MinRandUnten;

// Derived pixel values of the settings (printer pixels).
extern int RandLinksPixel;
extern int RandRechtsPixel;
extern int RandObenPixel;
extern int RandUntenPixel;
extern int KopfAbstandPixel;
extern int FussAbstandPixel;
extern int InhaltBreite; // room of one printed page for the sheet's cells
extern int InhaltHoehe;

// Module start: defaults, printer metrics, margin pixels and content size.
// Runs once; later calls do nothing.
void DruckenUnitStarten();
// Defaults of the ten settings (module start; tests).
void DruckEinstellungenZuruecksetzen();

// Reads the screen's resolution and the program-wide printer's metrics and
// derives the values above. A printer that cannot be read leaves everything
// as it was.
void DruckerMasseHolen();
// The same from metrics read elsewhere; a resolution or screen resolution of
// 0 or less counts as unreadable and changes nothing.
void DruckerMasseUebernehmen(const DruckerMasse &masse, int bildschirmPixelProZoll);

// Margin and distance pixels from the settings, then InhaltBreite and InhaltHoehe.
void DruckPixelBerechnen();

// Size factor of GroessenStufe: 1.5, 1.25, 1.0, 0.75, 0.5; 1.0 for any other step.
double GroessenFaktor();

int GetInhaltBreite();
int GetInhaltHoehe();
double GetDruckerFaktorX();
double GetDruckerFaktorY();
int GetMitUeberschriften();
int GetMitWiederholungszeile();

// Header and footer macros: the first "&D" (date), the first "&T" (time, and
// then also the next "&D" left), the first "&P" (Seite) and the first "&N"
// (Gesamt), case-sensitive; other occurrences stay as written.
QString KopfFussTextErsetzen(const QString &Text, int Seite, int Gesamt);
QString KopfFussTextErsetzen(const QString &Text, int Seite, int Gesamt, const QDateTime &jetzt);

// "Arbeitsblatt drucken": the modal dialog in which the user edits the print
// settings above and, when opened for printing, prints a selection of the
// sheet's pages. Its owner must be a sheet panel (THF1Book), whose grid it
// reads and renumbers; with any other owner it only shows its layout. Run it
// through Modal::exec.

class TBlattDruckenForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBlattDruckenForm(QWidget *AOwner = nullptr);

    // True: opened for printing; false: page settings only. Set before showing.
    bool KannDrucken() const { return FKannDrucken; }
    void setKannDrucken(bool Value) { FKannDrucken = Value; }

    // Running number of the page being printed ("&P"), valid during one job.
    int DruckSeite = 0;

    void FormShow();
    void FormClose();
    // The recompute: settings from the controls, page numbers and counts.
    void NeuberechnenClick(QObject *Sender);
    void HTBitBtnOKClick();
    void HTBitBtnDruckenClick();
    void HTBitBtnAbbruchClick();

    void LayoutEinstellen();
    // Prints the pages of the page selection on the program-wide printer.
    void DruckAuftrag();
    // Draws page (across, down) of the sheet, both from 1, on the printer's
    // canvas; needs a running job with the printer font and pen set.
    void DruckeBlattSeite(int quer, int hoch);

    // Closing in any way runs the recompute once more.
    void done(int r) override;

    THSpinEdit *HSpinEditKopf = nullptr;
    THSpinEdit *HSpinEditOben = nullptr;
    THSpinEdit *HSpinEditLinks = nullptr;
    THSpinEdit *HSpinEditRechts = nullptr;
    THSpinEdit *HSpinEditUnten = nullptr;
    THSpinEdit *HSpinEditFuss = nullptr;
    QFrame *PanelBlatt = nullptr;
    TStringEdit *StringEditKopfText = nullptr;
    THCheckBox *HCheckBoxKopfzeileDrucken = nullptr;
    TStringEdit *StringEditFussText = nullptr;
    THCheckBox *HCheckBoxFussZeileDrucken = nullptr;
    THRadioGroup *RadioGroupAusrichtung = nullptr;
    THTBitBtn *HTBitBtnDruckerauswahl = nullptr;
    THRadioGroup *RadioGroupSkalierung = nullptr;
    TIntEdit *IntEditSeitenQuer = nullptr;
    TIntEdit *IntEditSeitenHoch = nullptr;
    TIntEdit *IntEditSeitenGesamt = nullptr;
    THRadioGroup *RadioGroupSeitenAuswahl = nullptr;
    TIntEdit *IntEditVonBlatt = nullptr;
    TIntEdit *IntEditBisBlatt = nullptr;
    QLabel *LabelVonBlatt = nullptr;
    QLabel *LabelBisBlatt = nullptr;
    THCheckBox *HCheckBoxUeberschriften = nullptr;
    THCheckBox *HCheckBoxWiederholungszeile = nullptr;
    THTBitBtn *HTBitBtnOK = nullptr;
    THTBitBtn *HTBitBtnDrucken = nullptr;
    THTBitBtn *HTBitBtnAbbruch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    THF1Book *Buch() const; // the owner when it is a sheet panel
    TE4StringGrid *Grid() const;
    // Printer, sketch and printer metrics in one orientation.
    void AusrichtungSetzen(bool quer);
    void SkizzeHoeheSetzen(int hoehe);
    // Page total for "&N" by the page selection.
    int SeitenGesamt() const;
    // The pages (across, down) of the page selection, in their order.
    QList<QPoint> AusgewaehlteSeiten() const;
    // Why "Drucken" prints nothing when the selection holds no page.
    QString KeinBlattText() const;
    void SeitenDrucken(const QList<QPoint> &seiten);

    bool FKannDrucken = false;
    bool m_laden = false; // controls are being loaded: their clicks change nothing
};
