#pragma once

#include "app/Referenzdaten.h"

#include <QIcon>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TADOModConnection;
class TFloatEdit;
class THComboBox;
class TPrintBitBtn;
class TStringEdit;
class TDBGrid;
class TDBStringEdit;
class THCheckBox;
class THF1Book;
class THRadioGroup;
class THTBitBtn;
class TIntEdit;
class TJahrEdit;
class TReferenzTabellen;

// State of one factor: how its value came about.
enum tModus : unsigned char { tmNichtGesetzt = 0, tmBerechnet = 1, tmAusgewaehlt = 2, tmGesetzt = 3 };

// The main window: master data, one page per factor, result, evaluation and
// information. Each factor page writes its value into the summary strip
// (Panel5); every change of a factor there recomputes A = R * K * LS * C * P.
// The implementation is split by page over several MainUnitZIRE_*.cpp files.
class TDOZA_MainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TDOZA_MainForm(QWidget *parent = nullptr);
    ~TDOZA_MainForm() override;

    // Handlers
    void FormShow();
    void FormClose();
    void pgcMainChange();
    void edtR_FaktorChange();
    void edt_FaktorClick(QWidget *sender);
    void LinkLabel1LinkClick(const QString &link);
    void btnStammdatenWeiterClick();
    void btnRF_Best_WeiterClick();
    void btnRF_Setz_WeiterClick();
    void btnKF_Erm_WeiterClick();
    void btnKF_Ber_WeiterClick();
    void btnLS_Ber_WeiterClick();
    void btnCF_Setz_WeiterClick();
    void btnCF_Berech_WeiterClick();
    void btnPF_Berech_WeiterClick();
    void btnTA_Setz_WeiterClick();

    // The caption the window starts with (before the edition suffix).
    static QString GrundTitel();

    // Loads the built-in reference tables into the arrays; the caption gets the edition suffix.
    void ReferenzdatenLaden();

    // Built-in reference tables (dsy2 ... dsyC_Fak with their data sources).
    TReferenzTabellen *Tabellen = nullptr;
    TFA_Daten FA_Daten;
    TR_Fak_Daten R_Fak_Daten;

    // Factor states
    tModus ModeRF = tmNichtGesetzt;
    tModus ModeKF = tmNichtGesetzt;
    tModus ModeLSF = tmNichtGesetzt;
    tModus ModeCF = tmNichtGesetzt;
    tModus ModePF = tmNichtGesetzt;
    tModus ModeTAF = tmNichtGesetzt;

    int FA_Nummer = 0;
    int Verfahren = 0;
    int Gebiet = 0;
    int FF_Nummer = 0;
    int FolgefruchtNummer = 0;
    int FolgefruchtGBB = 0;

    // Frame
    QFrame *pnlGrund = nullptr;
    QFrame *pnl10 = nullptr;
    QFrame *pnl1 = nullptr;
    QFrame *Panel5 = nullptr;
    TPrintBitBtn *prntbtbtn1 = nullptr;
    QTabWidget *pgcMain = nullptr;

    // Summary strip
    TFloatEdit *edtR_Faktor = nullptr;
    TFloatEdit *edtK_Faktor = nullptr;
    TFloatEdit *edtLS_Faktor = nullptr;
    TFloatEdit *edtC_Faktor = nullptr;
    TFloatEdit *edtP_Faktor = nullptr;
    TFloatEdit *edtMittlererAbtrag = nullptr;

    // Pages and their sub-page controls
    QWidget *tsStammdaten = nullptr;
    QWidget *tsTabelle = nullptr;
    QWidget *ts1 = nullptr;
    QWidget *ts2 = nullptr;
    QWidget *tsHaendisch = nullptr;
    QWidget *ts3 = nullptr;
    QWidget *ts4 = nullptr;
    QWidget *ts5 = nullptr;
    QWidget *ts14 = nullptr;
    QTabWidget *pgcR_FAK = nullptr;
    QTabWidget *pgcK_FAK = nullptr;
    QTabWidget *pgcLS_FAK = nullptr;
    QTabWidget *pgcC_FAK = nullptr;
    QTabWidget *pgcP_FAK = nullptr;
    QTabWidget *pgcTA_FAK = nullptr;

    // Master data
    TStringEdit *edtBetrieb = nullptr;
    TStringEdit *edtAnlass = nullptr;
    TStringEdit *edtSchlag = nullptr;
    TStringEdit *edtDatum = nullptr;
    TStringEdit *edtBearbeiter = nullptr;
    THComboBox *cbbBundes_Land = nullptr;
    TStringEdit *edtOrt = nullptr;
    QPushButton *btnStammdatenWeiter = nullptr;
    QFrame *PanelHinweistext = nullptr;
    QLabel *LinkLabel1 = nullptr;

    // "Weiter" buttons of the factor pages
    QPushButton *btnRF_Best_Weiter = nullptr;
    QPushButton *btnRF_Setz_Weiter = nullptr;
    QPushButton *btnKF_Erm_Weiter = nullptr;
    QPushButton *btnKF_Ber_Weiter = nullptr;
    QPushButton *btnKF_Setz_Weiter = nullptr;
    QPushButton *btnLS_Ber_Weiter = nullptr;
    QPushButton *btnLS_Setz_Weiter = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnCF_Setz_Weiter = nullptr;
    QPushButton *btnCF_Berech_Weiter = nullptr;
    QPushButton *btnPF_Berech_Weiter = nullptr;
    QPushButton *btnPF_Setz_Weiter = nullptr;
    QPushButton *btnTA_Best_Weiter = nullptr;

    TADOModConnection *con1 = nullptr;

    // ---- R page (MainUnitZIRE_R.cpp) ----
    void htbtbtnR_FaktorBerechnenClick();
    void cbbRFBundeslandClick();
    void htbtbtnRFaktorSetzenClick();

    THComboBox *cbbRFBundesland = nullptr;
    TIntEdit *edtRFNiederschlagsmenge = nullptr;
    THRadioGroup *hrdgrpRFNiederschlagsart = nullptr;
    THTBitBtn *htbtbtnR_FaktorBerechnen = nullptr;
    TFloatEdit *edtRegenFaktor = nullptr;
    THTBitBtn *htbtbtnRFaktorSetzen = nullptr;

    // ---- K page (MainUnitZIRE_K.cpp) ----
    void dsyEntstAfterScroll();
    void htbtbtnKF_ermittelnClick();
    void htbtbtnBerechneKClick();
    void KFaktorBerechnen();
    void htbtbtnKF_SetzenClick();

    // Mean K by soil class: soil type -> condition level -> origin.
    TDBGrid *DBgrdKBodenart = nullptr;
    TDBGrid *DBGrid2 = nullptr;
    TDBGrid *DBGrid3 = nullptr;
    TStringEdit *edtKlassenzeichen = nullptr;
    TIntEdit *edtBoden_Zahl = nullptr;
    TIntEdit *edtZustandsstufe = nullptr; // not shown; carries the class's level
    THTBitBtn *htbtbtnKF_ermitteln = nullptr;
    // Detailed K from the five sub-factors.
    TFloatEdit *edtKb = nullptr;
    TFloatEdit *edtKh = nullptr;
    TFloatEdit *edtKa = nullptr;
    TFloatEdit *edtKd = nullptr;
    TFloatEdit *edtKs = nullptr;
    TFloatEdit *edtK = nullptr;
    TDBGrid *dbgrdKb = nullptr;
    TDBGrid *dbgrdKh = nullptr;
    TDBGrid *dbgrdKa = nullptr;
    TDBGrid *dbgrdKd = nullptr;
    TDBGrid *dbgrdKs = nullptr;
    TIntEdit *edtGrobbodenanteil = nullptr;
    THTBitBtn *htbtbtnBerechneK = nullptr;
    TFloatEdit *edtKFaktor = nullptr;
    THTBitBtn *htbtbtnKF_Setzen = nullptr;

    // ---- LS page (MainUnitZIRE_LS.cpp) ----
    void hrdgrpHangformClick();
    void htbtbtnLS_BerechnenClick();
    void RechneHangDetailliertClick();
    void htbtbtnLS_SetzenClick();

    THRadioGroup *hrdgrpHangFormBerechnung = nullptr;
    TIntEdit *edtNeigung_1 = nullptr;
    TIntEdit *edtNeigung_2 = nullptr;
    TIntEdit *edtNeigung_3 = nullptr;
    TIntEdit *edtNeigung_4 = nullptr;
    TIntEdit *edtNeigung_5 = nullptr;
    TIntEdit *edtLaenge_1 = nullptr;
    TIntEdit *edtLaenge_2 = nullptr;
    TIntEdit *edtLaenge_3 = nullptr;
    TIntEdit *edtLaenge_4 = nullptr;
    TIntEdit *edtLaenge_5 = nullptr;
    TIntEdit *edtNeigung = nullptr;
    TIntEdit *edtLaenge = nullptr;
    THRadioGroup *hrdgrpHangform = nullptr;
    TFloatEdit *edtLFaktor = nullptr; // L and S of the last lump-sum calculation, not shown
    TFloatEdit *edtSFaktor = nullptr;
    THTBitBtn *htbtbtnLS_Berechnen = nullptr;
    TFloatEdit *edtLSFaktor = nullptr;
    THTBitBtn *htbtbtnLS_Setzen = nullptr;

    // ---- C page: crop-rotation table and C set by hand (MainUnitZIRE_C.cpp) ----
    // Sub-page "C-Faktor bestimmen": rotation grid, tillage kind and term.
    TDBGrid *dbgrdCFFruchtFolgen = nullptr;
    THRadioGroup *hrdgrpCFWendend = nullptr;
    THRadioGroup *hrdgrpCFHerbstFruehjahr = nullptr;
    THTBitBtn *HTBitBtn1 = nullptr;
    // Sub-page "C-Faktor setzen".
    TFloatEdit *edtCFaktor = nullptr;
    THTBitBtn *htbtbtnCF_Setzen = nullptr;
    void HTBitBtn1Click();
    void dsyC_FakAfterScroll();
    void hrdgrpCFHerbstFruehjahrClick();
    void htbtbtnCF_SetzenClick();

    // ---- C page: crop by crop (MainUnitZIRE_CBerechnen.cpp) ----
    // Standard stage days of a crop from the calendar (0 for a number without a row).
    int GetStdTerminAussaat(int FA) const;
    int GetStdTerminBB10(int FA) const;
    int GetStdTerminBB50(int FA) const;
    int GetStdTerminBB75(int FA) const;
    int GetStdTerminErnte(int FA) const;
    void FruchtartScrollen();
    void TermineAngleichen();
    void dsy6AfterScroll();
    // Day number to date text of a stage.
    void edtBodenbearbExit();
    void edtAussaatExit();
    void edtBB10Exit();
    void edtBB50Exit();
    void edtBB75Exit();
    void edtErnteExit();
    void edtBBnachErnteExit();
    // Date text to day number of a stage.
    void edtDBodenbearbExit();
    void edtDAussaatExit();
    void edtDBB10Exit();
    void edtDBB50Exit();
    void edtDBB75Exit();
    void edtDErnteExit();
    void edtDBBnachErnteExit();
    void edtDatumKeyPress(QChar &Key);
    void dbgrdFruchtartKeyPress(QChar &Key);
    void chkExpertModeClick();
    void hrdgrpGrundbodenbearbClick();
    void btnEinzelBerechnenClick();
    void dbgrdFruchtartDblClick();
    void btnAllesLeerenClick();
    float RFaktorAnteil(int tag) const;
    float RFaktorDifferenz(float ende, float beginn) const;
    float RelativerBodenabtrag(int periode) const;
    bool DatumsfolgePruefen();
    // Once every page exists: places the sub-page's "Weiter" button and binds the reset to the
    // labels "Neigung in %" and "Bodenzahl" of other pages (absent ones are skipped).
    void CBerechnenSeiteVerbinden();

    // The stage controls in stage order (0 tillage before sowing ... 6 tillage after harvest).
    TIntEdit *StufenTag(int stufe) const;
    TStringEdit *StufenDatum(int stufe) const;
    void TagnummerZuDatum(int stufe);
    void DatumZuTagnummer(int stufe);
    // The following-crop dialog through the modal seam; its modal result.
    int FolgefruchtDialogZeigen();
    // Writes the block of the current crop at row FF_Nummer + 1 and the C factor.
    void FruchtBlockSchreiben();

    TDBStringEdit *edtFruchtart = nullptr;
    TDBGrid *dbgrdFruchtart = nullptr;
    THRadioGroup *hrdgrpEinzelGebiet = nullptr;
    THRadioGroup *hrdgrpEinzelVerfahren = nullptr;
    THRadioGroup *hrdgrpGrundbodenbearb = nullptr;
    TJahrEdit *JahrEdit1 = nullptr;
    QLabel *LabelFolgefrucht = nullptr;
    TStringEdit *edtFolgefrucht = nullptr;
    TIntEdit *edtBodenbearb = nullptr;
    TIntEdit *edtAussaat = nullptr;
    TIntEdit *edtBB10 = nullptr;
    TIntEdit *edtBB50 = nullptr;
    TIntEdit *edtBB75 = nullptr;
    TIntEdit *edtErnte = nullptr;
    TIntEdit *edtBBnachErnte = nullptr;
    TStringEdit *edtDBodenbearb = nullptr;
    TStringEdit *edtDAussaat = nullptr;
    TStringEdit *edtDBB10 = nullptr;
    TStringEdit *edtDBB50 = nullptr;
    TStringEdit *edtDBB75 = nullptr;
    TStringEdit *edtDErnte = nullptr;
    TStringEdit *edtDBBnachErnte = nullptr;
    THCheckBox *chkExpertMode = nullptr;
    THTBitBtn *btnEinzelBerechnen = nullptr;
    THTBitBtn *btnAllesLeeren = nullptr;
    THF1Book *hf1bkCFaktor = nullptr;


    // ---- P page and result page (MainUnitZIRE_P.cpp) ----
    // Sub-page "P-Faktor bestimmen"; the LS page writes slope and length.
    THRadioGroup *hrdgrpBearbRichtung = nullptr;
    TIntEdit *edtP_Faktor_Steigung = nullptr;
    TIntEdit *edtP_Faktor_HangLaenge = nullptr;
    TIntEdit *edtP_Faktor_HlKrit = nullptr;
    THTBitBtn *htbtbtnPF_Berechnen = nullptr;
    // Sub-page "P-Faktor setzen".
    TFloatEdit *edtPFaktor = nullptr;
    THTBitBtn *htbtbtnPF_Setzen = nullptr;
    // Result page: its panel lies over the empty pgcTA_FAK; the K page writes edtBodenzahl.
    QFrame *pnlErgebnis = nullptr;
    QLabel *lblBodenzahl = nullptr;
    TIntEdit *edtBodenzahl = nullptr;
    TIntEdit *edtTolerbAbtrag = nullptr;
    TFloatEdit *edtMittlAbtr = nullptr;
    THTBitBtn *htbtbtnTA_Bestimmen = nullptr;
    void htbtbtnPF_BerechnenClick();
    void htbtbtnPF_SetzenClick();
    void htbtbtnTA_BestimmenClick();

    // ---- Evaluation page (MainUnitZIRE_Auswertung.cpp) ----
    // Clears the evaluation sheet and lists every input and result of the
    // pages and the factor states in it; runs whenever the page is shown.
    void htbtbtnAuswertungAnzeigenClick();
    // Text of a factor state; empty for a value outside the four states.
    static QString ModusText(tModus modus);
    // Everything the evaluation lists, as the controls show it now.
    struct TAuswertungDaten AuswertungDatenSammeln() const;

    // ---- Printed report (MainUnitZIRE_Druck.cpp) ----
    // "Auswertung Drucken": preview and print the one-page report.
    void htbtbtn1Click();
    void AuswertungDrucken();
    // Everything the report shows, as the controls show it now.
    struct TBerichtDaten BerichtDatenSammeln() const;

    QFrame *pnl9 = nullptr;
    class THTBitBtn *htbtbtnAuswertungAnzeigen = nullptr;
    class THTBitBtn *htbtbtn1 = nullptr; // "Auswertung Drucken"
    class THF1Book *hf1bkAuswertung = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RahmenAufbauen();
    void StreifenAufbauen();
    void StammdatenAufbauen();
    void InfoAufbauen();
    void SeitenAufbauen();
    // The pages' contents, the reference tables and the "Weiter" buttons; once, at the first show.
    void SeitenInhalteAufbauen();
    // Page contents, each in its own file.
    void RSeiteAufbauen();
    void KSeiteAufbauen();
    void LSSeiteAufbauen();
    void CSeiteAufbauen();
    void CBerechnenSeiteAufbauen();
    void PSeiteAufbauen();
    void ErgebnisSeiteAufbauen();
    void AuswertungSeiteAufbauen();
    QPushButton *WeiterKnopf(QWidget *seite, const QString &name);
    // Selects a page of pgcMain and runs the strip highlighting.
    void SeiteWaehlen(int index);
    void SeiteSetzen(int index);
    // Takes the focus from a field of the current page to the page control.
    void FokusVonSeiteNehmen();
    // Moves the focus only to a control that can take it.
    static void FokusAuf(QWidget *ziel);

    bool m_ersteAnzeige = false;
    bool m_seitenGebaut = false;
    QIcon m_weiterPfeil; // the style's arrow of every "Weiter" button, read once
};

// Field colour of an edit, in every colour group (the strip's edits are disabled).
void FeldFarbeSetzen(QWidget *feld, const QColor &farbe);
QColor FeldFarbe(const QWidget *feld);

extern TDOZA_MainForm *ZIRE_MainForm;
