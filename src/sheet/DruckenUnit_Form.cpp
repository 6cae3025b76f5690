// The print dialog "Arbeitsblatt drucken": layout, loading the settings,
// the recompute and the print job. The page printer is DruckenUnit_Seite.cpp.
#include "sheet/DruckenUnit.h"

#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HSpinEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "platform/Canvas.h"
#include "platform/Langarbeit.h"
#include "platform/Format.h"
#include "platform/Printer.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QPrinter>
#include <QScopeGuard>

namespace {

// Client heights: the window is 723 (printing) or 606 (page settings) high
// with its frame of 34 pixels.
constexpr int FensterBreite = 775;
// Client sizes: setFixedSize sizes the client area, so the 34-pixel frame is taken off the window
// heights, which gives 689 when printing and 572 for page settings.
constexpr int HoeheDrucken = 723 - 34;
constexpr int HoeheEinstellen = 606 - 34;

// The sketch's box: top, height upright and lying, left edge and width. SkizzeHoeheSetzen centres
// the shorter landscape box on the portrait one, so landscape starts at 190 + (240 - 120) / 2 =
// 250.
constexpr int SkizzeOben = 190;
constexpr int SkizzeHoch = 240; // portrait
constexpr int SkizzeQuer = 120; // landscape
constexpr int SkizzeLinks = 66;
constexpr int SkizzeBreite = 177;

// Makes a plain-text label at a fixed place, so its text is never read as rich text; the caller
// keeps the pointer only where the label is shown or hidden later.
QLabel *beschriftung(QWidget *eltern, const QString &name, const QString &text, const QRect &lage,
                     Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, eltern);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(ausrichtung);
    label->setGeometry(lage);
    return label;
}

// Fields are 21 pixels high, or as high as the style needs for the font.
void feldLage(QWidget *feld, int x, int y, int breite)
{
    // The style may need more than 21 pixels for the Tahoma 8 font; then the field grows downwards
    // from y and keeps its width.
    feld->setGeometry(x, y, breite, std::max(21, feld->sizeHint().height()));
}

// Rounds through RoundGerade on a long double, then converts to int; used for font sizes and for
// the spin edits' minimum margins.
int gerundet(double wert)
{
    return int(RoundGerade(static_cast<long double>(wert)));
}

} // namespace

// Every control gets a fixed place on the unchanging window width. The closing LayoutEinstellen
// runs with FKannDrucken still false, so the dialog starts in the page-settings layout; FormShow
// lays it out again once setKannDrucken has been called.
TBlattDruckenForm::TBlattDruckenForm(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName("BlattDruckenForm");
    setWindowTitle("Arbeitsblatt drucken");
    QFont schrift("Tahoma");
    schrift.setPointSize(8);
    setFont(schrift);
    setFixedSize(FensterBreite, HoeheDrucken);

    // Header and footer texts across the top.
    const QString makros = QString::fromUtf8("(&D für Datum, &T für Zeit, &P für Seitennummer, "
                                             "&N für Gesamtseitenzahl)");
    beschriftung(this, "LabelKopfText", "Kopftext " + makros, QRect(8, 6, 570, 16));
    StringEditKopfText = new TStringEdit(this);
    StringEditKopfText->setObjectName("StringEditKopfText");
    feldLage(StringEditKopfText, 8, 23, 570);
    HCheckBoxKopfzeileDrucken = new THCheckBox("Kopfzeile drucken", this);
    HCheckBoxKopfzeileDrucken->setObjectName("HCheckBoxKopfzeileDrucken");
    HCheckBoxKopfzeileDrucken->setGeometry(592, 25, 175, 17);
    beschriftung(this, "LabelFussText", QString::fromUtf8("Fußtext ") + makros, QRect(8, 50, 570, 16));
    StringEditFussText = new TStringEdit(this);
    StringEditFussText->setObjectName("StringEditFussText");
    feldLage(StringEditFussText, 8, 67, 570);
    HCheckBoxFussZeileDrucken = new THCheckBox(QString::fromUtf8("Fußzeile drucken"), this);
    HCheckBoxFussZeileDrucken->setObjectName("HCheckBoxFussZeileDrucken");
    HCheckBoxFussZeileDrucken->setGeometry(592, 69, 175, 17);

    // Left column: the sketch of the sheet with the margin fields around it.
    const int mitte = SkizzeLinks + SkizzeBreite / 2;
    struct Rand
    {
        THSpinEdit **feld;
        const char *name;
        const char *label;
        int x;
        int y; // top of the label; the field follows 16 pixels lower
    };
    const Rand raender[] = {
        {&HSpinEditKopf, "HSpinEditKopf", "Kopfzeile", mitte - 25, 100},
        {&HSpinEditOben, "HSpinEditOben", "Oben", mitte - 25, 144},
        {&HSpinEditLinks, "HSpinEditLinks", "Links", 8, 294},
        {&HSpinEditRechts, "HSpinEditRechts", "Rechts", SkizzeLinks + SkizzeBreite + 8, 294},
        {&HSpinEditUnten, "HSpinEditUnten", "Unten", mitte - 25, 438},
        {&HSpinEditFuss, "HSpinEditFuss", "Fusszeile", mitte - 25, 482},
    };
    for (const Rand &r : raender) {
        // The label name is "Label" plus the field name after its first nine characters,
        // "HSpinEdit": "HSpinEditKopf" becomes "LabelKopf". Every entry's name must start with
        // those nine characters.
        beschriftung(this, QString("Label") + (r.name + 9), r.label, QRect(r.x - 5, r.y, 60, 16),
                     Qt::AlignCenter);
        auto *feld = new THSpinEdit(this);
        feld->setObjectName(r.name);
        feld->setIsGrossKleinTest(Max_Free_Min_Korr);
        feld->move(r.x, r.y + 16); // its own size: 50 wide, as high as the style needs
        // Each margin field sends itself as Sender, so the recompute takes none of its special
        // branches and only rereads every control.
        connect(feld, &THSpinEdit::OnClick, this, [this, feld] { NeuberechnenClick(feld); });
        *r.feld = feld;
    }
    PanelBlatt = new QFrame(this);
    PanelBlatt->setObjectName("PanelBlatt");
    PanelBlatt->setFrameShape(QFrame::Box);
    PanelBlatt->setAutoFillBackground(true);
    QPalette weiss = PanelBlatt->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    PanelBlatt->setPalette(weiss);
    // The sketch starts upright, matching item 0 of the orientation group below; FormShow turns it
    // to the stored orientation.
    SkizzeHoeheSetzen(SkizzeHoch);

    // Right part: orientation, printer, size, page counts, switches.
    RadioGroupAusrichtung = new THRadioGroup(this);
    RadioGroupAusrichtung->setObjectName("RadioGroupAusrichtung");
    RadioGroupAusrichtung->setTitle("Blattausrichtung");
    RadioGroupAusrichtung->setColumns(2);
    RadioGroupAusrichtung->setItems({"Vertikal", "Horizontal"});
    RadioGroupAusrichtung->setItemIndex(0);
    RadioGroupAusrichtung->setGeometry(320, 100, 300, 56);
    connect(RadioGroupAusrichtung, &THRadioGroup::OnClick, this,
            [this] { NeuberechnenClick(RadioGroupAusrichtung); });

    HTBitBtnDruckerauswahl = new THTBitBtn(this);
    HTBitBtnDruckerauswahl->setObjectName("HTBitBtnDruckerauswahl");
    HTBitBtnDruckerauswahl->setText("Druckerauswahl");
    HTBitBtnDruckerauswahl->setGeometry(632, 114, 135, 28);
    connect(HTBitBtnDruckerauswahl, &THTBitBtn::OnClick, this,
            [this] { NeuberechnenClick(HTBitBtnDruckerauswahl); });

    RadioGroupSkalierung = new THRadioGroup(this);
    RadioGroupSkalierung->setObjectName("RadioGroupSkalierung");
    RadioGroupSkalierung->setTitle(QString::fromUtf8("Datstellungsgröße (Verkleinern in %)"));
    RadioGroupSkalierung->setItems({"150 % (12 Punkte)", "125 % (10 Punkte)",
                                    QString::fromUtf8("Originalgröße (8 Punkte)"), "75 % (6 Punkte)",
                                    "50 % (4 Punkte)"});
    // Item 2 is size step 2, factor 1.0; the item order is the order GroessenFaktor maps steps 0
    // to 4.
    RadioGroupSkalierung->setItemIndex(2);
    RadioGroupSkalierung->setGeometry(320, 166, 220, 150);
    connect(RadioGroupSkalierung, &THRadioGroup::OnClick, this,
            [this] { NeuberechnenClick(RadioGroupSkalierung); });

    struct Zahl
    {
        TIntEdit **feld;
        const char *name;
        const char *label;
        int y;
    };
    const Zahl zahlen[] = {
        {&IntEditSeitenQuer, "IntEditSeitenQuer", "Benötigte Seiten quer", 170},
        {&IntEditSeitenHoch, "IntEditSeitenHoch", "Benötigte Seiten hoch", 197},
        {&IntEditSeitenGesamt, "IntEditSeitenGesamt", "Benötigte Seiten insgesamt", 224},
    };
    for (const Zahl &z : zahlen) {
        // Same naming as for the margins, skipping "IntEdit": "IntEditSeitenQuer" gives
        // "LabelSeitenQuer".
        beschriftung(this, QString("Label") + (z.name + 7), QString::fromUtf8(z.label),
                     QRect(556, z.y, 155, 22));
        auto *feld = new TIntEdit(this);
        feld->setObjectName(z.name);
        feldLage(feld, 717, z.y, 50);
        feld->SetRO(true); // also no tab stop
        feld->setAsInteger(0);
        *z.feld = feld;
    }

    HCheckBoxUeberschriften = new THCheckBox(QString::fromUtf8("Überschriften"), this);
    HCheckBoxUeberschriften->setObjectName("HCheckBoxUeberschriften");
    HCheckBoxUeberschriften->setGeometry(556, 262, 211, 17);
    // toggled also fires when FormShow loads the box with setAsInteger; m_laden makes that call
    // return at once, so only a user's toggle reaches the global switch.
    connect(HCheckBoxUeberschriften, &QCheckBox::toggled, this,
            [this] { NeuberechnenClick(HCheckBoxUeberschriften); });
    HCheckBoxWiederholungszeile = new THCheckBox("Wiederholungszeile", this);
    HCheckBoxWiederholungszeile->setObjectName("HCheckBoxWiederholungszeile");
    HCheckBoxWiederholungszeile->setGeometry(556, 285, 211, 17);
    connect(HCheckBoxWiederholungszeile, &QCheckBox::toggled, this,
            [this] { NeuberechnenClick(HCheckBoxWiederholungszeile); });

    // Page selection, shown only when printing.
    RadioGroupSeitenAuswahl = new THRadioGroup(this);
    RadioGroupSeitenAuswahl->setObjectName("RadioGroupSeitenAuswahl");
    RadioGroupSeitenAuswahl->setTitle("Druckseitenauswahl");
    RadioGroupSeitenAuswahl->setItems({"nur erstes Blatt", "oberste Blattreihe", "linke Blattspalte",
                                       QString::fromUtf8("Blätter von ... bis ..."),
                                       QString::fromUtf8("alle Blätter drucken")});
    RadioGroupSeitenAuswahl->setItemIndex(0);
    RadioGroupSeitenAuswahl->setGeometry(320, 326, 220, 150);
    connect(RadioGroupSeitenAuswahl, &THRadioGroup::OnClick, this,
            [this] { NeuberechnenClick(RadioGroupSeitenAuswahl); });
    LabelVonBlatt = beschriftung(this, "LabelVonBlatt", "drucken von Blatt", QRect(556, 345, 155, 22));
    IntEditVonBlatt = new TIntEdit(this);
    IntEditVonBlatt->setObjectName("IntEditVonBlatt");
    feldLage(IntEditVonBlatt, 717, 345, 50);
    LabelBisBlatt = beschriftung(this, "LabelBisBlatt", "drucken bis Blatt", QRect(556, 372, 155, 22));
    IntEditBisBlatt = new TIntEdit(this);
    IntEditBisBlatt->setObjectName("IntEditBisBlatt");
    feldLage(IntEditBisBlatt, 717, 372, 50);
    // From and to stay disabled at 0 until "Blätter von ... bis ..." (item 3) is chosen; with 0
    // and 0 the range selection holds no page.
    for (TIntEdit *feld : {IntEditVonBlatt, IntEditBisBlatt}) {
        feld->setAsInteger(0);
        feld->setEnabled(false);
    }

    HTBitBtnOK = new THTBitBtn(this);
    HTBitBtnOK->setObjectName("HTBitBtnOK");
    HTBitBtnOK->setText("OK");
    // OK and Drucken are both default buttons, but LayoutEinstellen shows only one of them at a
    // time, so Enter presses the visible one.
    HTBitBtnOK->setDefault(true);
    connect(HTBitBtnOK, &THTBitBtn::OnClick, this, [this] { HTBitBtnOKClick(); });
    HTBitBtnDrucken = new THTBitBtn(this);
    HTBitBtnDrucken->setObjectName("HTBitBtnDrucken");
    HTBitBtnDrucken->setText("Drucken");
    HTBitBtnDrucken->setDefault(true);
    connect(HTBitBtnDrucken, &THTBitBtn::OnClick, this, [this] { HTBitBtnDruckenClick(); });
    HTBitBtnAbbruch = new THTBitBtn(this);
    HTBitBtnAbbruch->setObjectName("HTBitBtnAbbruch");
    HTBitBtnAbbruch->setText("Abbrechen");
    HTBitBtnAbbruch->setCancel(true);
    connect(HTBitBtnAbbruch, &THTBitBtn::OnClick, this, [this] { HTBitBtnAbbruchClick(); });

    // Tab order as laid out; the page counts are no stops.
    QWidget *reihe[] = {StringEditKopfText,
                        HCheckBoxKopfzeileDrucken,
                        StringEditFussText,
                        HCheckBoxFussZeileDrucken,
                        HSpinEditKopf,
                        HSpinEditOben,
                        HSpinEditLinks,
                        HSpinEditRechts,
                        HSpinEditUnten,
                        HSpinEditFuss,
                        RadioGroupAusrichtung,
                        HTBitBtnDruckerauswahl,
                        RadioGroupSkalierung,
                        HCheckBoxUeberschriften,
                        HCheckBoxWiederholungszeile,
                        RadioGroupSeitenAuswahl,
                        IntEditVonBlatt,
                        IntEditBisBlatt,
                        HTBitBtnOK,
                        HTBitBtnDrucken,
                        HTBitBtnAbbruch};
    // Links each widget to the next, in the order of the list above.
    for (size_t i = 1; i < std::size(reihe); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);

    LayoutEinstellen();
}

THF1Book *TBlattDruckenForm::Buch() const
{
    // Null unless the parent is a sheet panel; every method that needs the grid checks for that
    // and then does nothing.
    return qobject_cast<THF1Book *>(parentWidget());
}

TE4StringGrid *TBlattDruckenForm::Grid() const
{
    THF1Book *buch = Buch();
    return buch != nullptr ? buch->Hf1Grid() : nullptr;
}

void TBlattDruckenForm::AusrichtungSetzen(bool quer)
{
    // Turns the program-wide printer, then rereads its metrics, because paper width and height and
    // the unprintable strips swap with the orientation.
    Printer().setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
    SkizzeHoeheSetzen(quer ? SkizzeQuer : SkizzeHoch);
    DruckerMasseHolen();
}

void TBlattDruckenForm::SkizzeHoeheSetzen(int hoehe)
{
    // The sketch stays centred between the left and right margin fields.
    PanelBlatt->setGeometry(SkizzeLinks, SkizzeOben + (SkizzeHoch - hoehe) / 2, SkizzeBreite, hoehe);
}

// OK and Abbrechen share one place at the right; OK is shown only for page settings and Abbrechen
// only when printing. The buttons sit 40 pixels above the bottom: at 649 when printing, at 532
// otherwise.
void TBlattDruckenForm::LayoutEinstellen()
{
    const bool drucken = FKannDrucken;
    const int hoehe = drucken ? HoeheDrucken : HoeheEinstellen;
    setFixedSize(FensterBreite, hoehe);
    const int knopfOben = hoehe - 40;
    HTBitBtnOK->setGeometry(667, knopfOben, 100, 28);
    HTBitBtnDrucken->setGeometry(559, knopfOben, 100, 28);
    HTBitBtnAbbruch->setGeometry(667, knopfOben, 100, 28);

    HTBitBtnOK->setVisible(!drucken);
    for (QWidget *nurBeimDrucken :
         std::initializer_list<QWidget *>{RadioGroupSeitenAuswahl, LabelVonBlatt, LabelBisBlatt,
                                          IntEditVonBlatt, IntEditBisBlatt, HTBitBtnDrucken, HTBitBtnAbbruch})
        nurBeimDrucken->setVisible(drucken);
}

// FormShow may change the fixed height through LayoutEinstellen, so the centring has to come after
// it.
void TBlattDruckenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    // Centred on the screen at the height the layout gave it.
    if (const QScreen *schirm = screen())
        move(schirm->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    HTBitBtnDruckerauswahl->setFocus();
}

// Without a sheet panel only the layout is set. Otherwise the controls are loaded from the module
// settings, the printer is turned to match, and the minimum margins come from the printer's
// unprintable strips.
void TBlattDruckenForm::FormShow()
{
    LayoutEinstellen();
    TE4StringGrid *grid = Grid();
    if (grid == nullptr)
        return;
    DruckerMasseHolen();

    {
        // Loading a control changes no setting.
        m_laden = true;
        const auto fertig = qScopeGuard([this] { m_laden = false; });
        HSpinEditKopf->setAsInteger(KopfAbstand);
        HSpinEditOben->setAsInteger(RandOben);
        HSpinEditLinks->setAsInteger(RandLinks);
        HSpinEditRechts->setAsInteger(RandRechts);
        HSpinEditUnten->setAsInteger(RandUnten);
        HSpinEditFuss->setAsInteger(FussAbstand);
        RadioGroupAusrichtung->setItemIndex(Ausrichtung);
        RadioGroupSkalierung->setItemIndex(GroessenStufe);
        HCheckBoxUeberschriften->setAsInteger(MitUeberschriften);
        HCheckBoxWiederholungszeile->setAsInteger(MitWiederholungszeile);
    }
    // The printer follows the stored orientation either way: another window
    // (the screen print, the report) may have turned it since.
    AusrichtungSetzen(Ausrichtung == 1);

    // Read after AusrichtungSetzen, so the minimums belong to the orientation now set. The header
    // distance shares the top minimum and the footer distance the bottom one.
    HSpinEditKopf->setMinwert(gerundet(MinRandOben));
    HSpinEditOben->setMinwert(gerundet(MinRandOben));
    HSpinEditLinks->setMinwert(gerundet(MinRandLinks));
    HSpinEditUnten->setMinwert(gerundet(MinRandUnten));
    HSpinEditFuss->setMinwert(gerundet(MinRandUnten));
    HSpinEditRechts->setMinwert(gerundet(MinRandRechts));

    StringEditKopfText->setText(grid->PrintHeader());
    StringEditFussText->setText(grid->PrintFooter());

    // The pixels come first, because the grid's page numbering reads the content size through the
    // getters. The recompute with this as Sender then fills in the page counts.
    DruckPixelBerechnen();
    grid->ColWidthsChanged();
    NeuberechnenClick(this);
}

// Returns at once without a grid or while controls are loading. Otherwise it handles the sender's
// own effect, writes every control back into the module settings and the grid's header and footer,
// renumbers the grid's pages and shows the counts.
void TBlattDruckenForm::NeuberechnenClick(QObject *Sender)
{
    TE4StringGrid *grid = Grid();
    if (grid == nullptr || m_laden)
        return;

    // A click on the orientation group turns the printer and sketch before the settings are read,
    // so the pixels below use the new paper.
    if (Sender == RadioGroupAusrichtung)
        AusrichtungSetzen(RadioGroupAusrichtung->ItemIndex() == 1);
    if (Sender == RadioGroupSeitenAuswahl) {
        const bool vonBis = RadioGroupSeitenAuswahl->ItemIndex() == 3;
        IntEditVonBlatt->setEnabled(vonBis);
        IntEditBisBlatt->setEnabled(vonBis);
        // Leaving the range selection clears from and to, so a later return to it starts with an
        // empty range.
        if (!vonBis) {
            IntEditVonBlatt->setAsInteger(0);
            IntEditBisBlatt->setAsInteger(0);
        }
    }
    if (Sender == HTBitBtnDruckerauswahl) {
        // After printer setup the orientation is read back from the printer, since the user may
        // have turned it there.
        DruckerEinrichten(this);
        // A changed item acts as a click on the orientation group; an unchanged
        // one still brings the sketch in step with the printer.
        const bool quer = Printer().pageLayout().orientation() != QPageLayout::Portrait;
        RadioGroupAusrichtung->setItemIndex(quer ? 1 : 0);
        AusrichtungSetzen(quer);
    }

    KopfAbstand = HSpinEditKopf->AsInteger();
    RandOben = HSpinEditOben->AsInteger();
    RandLinks = HSpinEditLinks->AsInteger();
    RandUnten = HSpinEditUnten->AsInteger();
    FussAbstand = HSpinEditFuss->AsInteger();
    RandRechts = HSpinEditRechts->AsInteger();
    Ausrichtung = RadioGroupAusrichtung->ItemIndex();
    GroessenStufe = RadioGroupSkalierung->ItemIndex();
    grid->setPrintHeader(StringEditKopfText->text());
    grid->setPrintFooter(StringEditFussText->text());
    // The two switches are written only on their own toggle. With any other sender the globals
    // keep their values, which FormShow loaded into the boxes.
    if (Sender == HCheckBoxUeberschriften)
        MitUeberschriften = HCheckBoxUeberschriften->isChecked() ? 1 : 0;
    if (Sender == HCheckBoxWiederholungszeile)
        MitWiederholungszeile = HCheckBoxWiederholungszeile->isChecked() ? 1 : 0;

    DruckPixelBerechnen();
    grid->ColWidthsChanged();

    // The grid writes each column's page number into row 0 and each row's into column 0, so the
    // last ones give the counts. Example: 3 in the last column header and 2 in the last row header
    // mean 3 across, 2 down, 6 in all.
    const int quer = grid->GetIntCells(grid->LastCol(), 0);
    const int hoch = grid->GetIntCells(0, grid->LastRow());
    IntEditSeitenQuer->setAsInteger(quer);
    IntEditSeitenHoch->setAsInteger(hoch);
    IntEditSeitenGesamt->setAsInteger(quer * hoch);
}

void TBlattDruckenForm::FormClose()
{
    NeuberechnenClick(this);
}

// Every way of closing passes here, including the window's close button and Escape, so the
// settings always take the controls' last state.
void TBlattDruckenForm::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TBlattDruckenForm::HTBitBtnOKClick()
{
    NeuberechnenClick(this);
    done(mrOk);
}

// Recomputes first, so the selection uses current counts. An empty selection shows a note and
// leaves the dialog open; an exception from DruckAuftrag leaves before done.
void TBlattDruckenForm::HTBitBtnDruckenClick()
{
    NeuberechnenClick(this);
    if (Grid() != nullptr) {
        if (AusgewaehlteSeiten().isEmpty()) {
            // Nothing to print: no job, so no empty page and no file replaced.
            Hinweis(KeinBlattText());
            return;
        }
        // A printer error leaves here for the error box; the dialog stays open.
        DruckAuftrag();
        DruckDateiMelden(QStringLiteral("Das Arbeitsblatt"));
    }
    done(mrOk);
}

// Example with the range selection and 6 pages: from 5 to 3 gives the "größer" text; from 7 to 9
// gives "Blätter 1 bis 6; gewählt sind die Blätter 7 bis 9". Other selections give the first
// sentence only.
QString TBlattDruckenForm::KeinBlattText() const
{
    const int von = IntEditVonBlatt->AsInteger();
    const int bis = IntEditBisBlatt->AsInteger();
    const int gesamt = IntEditSeitenGesamt->AsInteger();
    QString text = QStringLiteral("Es ist kein Blatt ausgewählt.");
    if (RadioGroupSeitenAuswahl->ItemIndex() != 3)
        return text;
    if (von > bis)
        return text + QStringLiteral(" \u201Edrucken von Blatt\u201C (%1) ist größer als "
                                     "\u201Edrucken bis Blatt\u201C (%2).").arg(von).arg(bis);
    return text + QStringLiteral(" Das Arbeitsblatt hat die Blätter 1 bis %1; gewählt sind die Blätter "
                                 "%2 bis %3.").arg(gesamt).arg(von).arg(bis);
}

void TBlattDruckenForm::HTBitBtnAbbruchClick()
{
    NeuberechnenClick(this);
    done(mrAbort);
}

// Case 3 counts the span of the two fields alone: from 2 to 4 gives 3.
int TBlattDruckenForm::SeitenGesamt() const
{
    switch (RadioGroupSeitenAuswahl->ItemIndex()) {
    case 0:
        return 1;
    case 1:
        return IntEditSeitenQuer->AsInteger();
    case 2:
        return IntEditSeitenHoch->AsInteger();
    case 3:
        return IntEditBisBlatt->AsInteger() - IntEditVonBlatt->AsInteger() + 1;
    case 4:
        return IntEditSeitenGesamt->AsInteger();
    default:
        return 0;
    }
}

// The selection is taken before BeginDoc. The font is the grid's point size times the size factor,
// so 8 points at step 1 (factor 1.25) print at 10. The page printer relies on the 2-pixel black
// pen and the solid white brush set here.
void TBlattDruckenForm::DruckAuftrag()
{
    TE4StringGrid *grid = Grid();
    if (grid == nullptr)
        return;
    const QList<QPoint> seiten = AusgewaehlteSeiten();
    // The whole job, up to the finished file: input made meanwhile is dropped.
    Langarbeit arbeit;
    BeginDoc();
    try {
        TCanvas &canvas = PrinterCanvas();
        canvas.FontSetzen(gerundet(grid->font().pointSizeF() * GroessenFaktor()), false, false, false,
                          grid->font().family(), Qt::black);
        canvas.StiftSetzen(2, Qt::black, Qt::SolidLine);
        canvas.PinselSetzen(Qt::white, Qt::SolidPattern);
        // With DruckSeite at 1 the first page starts no new page; DruckeBlattSeite counts it up
        // after each page.
        DruckSeite = 1;
        SeitenDrucken(seiten);
    } catch (...) {
        // A page that failed half-way: the document is given up, not left half-written.
        AbortDoc();
        throw;
    }
    EndDoc();
}

// Points are (across, down), from 1. Case 3 numbers pages row by row: with 3 pages across, page
// (2, 2) is number (2 - 1) * 3 + 2 = 5. Pages beyond the counts never enter the list.
QList<QPoint> TBlattDruckenForm::AusgewaehlteSeiten() const
{
    const int quer = IntEditSeitenQuer->AsInteger();
    const int hoch = IntEditSeitenHoch->AsInteger();
    QList<QPoint> seiten;
    switch (RadioGroupSeitenAuswahl->ItemIndex()) {
    case 0:
        seiten.append({1, 1});
        break;
    case 1:
        for (int q = 1; q <= quer; ++q)
            seiten.append({q, 1});
        break;
    case 2:
        for (int h = 1; h <= hoch; ++h)
            seiten.append({1, h});
        break;
    case 3: {
        // Pages are numbered row by row.
        const int von = IntEditVonBlatt->AsInteger();
        const int bis = IntEditBisBlatt->AsInteger();
        for (int h = 1; h <= hoch; ++h)
            for (int q = 1; q <= quer; ++q) {
                const int n = (h - 1) * quer + q;
                if (von <= n && n <= bis)
                    seiten.append({q, h});
            }
        break;
    }
    case 4:
        for (int h = 1; h <= hoch; ++h)
            for (int q = 1; q <= quer; ++q)
                seiten.append({q, h});
        break;
    default:
        break;
    }
    return seiten;
}

// Buch() is not checked here: it is reached only through DruckAuftrag, which has already found a
// grid. A single page shows no progress bar.
void TBlattDruckenForm::SeitenDrucken(const QList<QPoint> &seiten)
{
    // A long job shows the hourglass and page n of N in the panel's progress
    // bar; the windows keep repainting, input during the job is dropped.
    THF1Book *buch = Buch();
    QProgressBar *balken = seiten.size() > 1 ? buch->ProgressBar : nullptr;
    // The guard hides the bar and restores its text on every way out, including an exception from
    // a page.
    const auto fertig = qScopeGuard([balken] {
        if (balken != nullptr) {
            balken->hide();
            balken->resetFormat();
        }
    });
    if (balken != nullptr) {
        balken->setRange(0, int(seiten.size()));
        balken->setValue(0);
        // %v and %m are QProgressBar's placeholders for the value and the maximum: "Seite 2 von
        // 6".
        balken->setFormat(QStringLiteral("Seite %v von %m"));
        balken->show();
    }
    // About ten repaints a second, not one per page.
    Langarbeit arbeit(100);
    for (const QPoint &seite : seiten) {
        DruckeBlattSeite(seite.x(), seite.y());
        if (balken != nullptr)
            balken->setValue(balken->value() + 1);
        // Repaints between pages so the progress bar can show the new count while the job runs.
        arbeit.NeuZeichnen();
    }
}
