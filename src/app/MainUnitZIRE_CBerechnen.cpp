// Sub-page "C-Faktor berechnen": layout, crop list and the stage dates.
#include "app/Ereignisfilter.h"
#include "app/Fruchtfolge.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "controls/DBStringEdit.h"
#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "controls/StringEdit.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Format.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by stage from 0 to StufenAnzahl-1. The order must match the stage constants and the edit
// arrays in CBerechnenSeiteAufbauen, StufenTag and StufenDatum.
const char *const kSpaltenBeschriftung[StufenAnzahl] = {
    "GrundBB", "Aussaat", "BBed. 10%", "BBed. 50%", "BBed. 75%", "Ernte", "GrundBB.n. Ernte"};
const char *const kTagNamen[StufenAnzahl] = {"edtBodenbearb", "edtAussaat", "edtBB10",       "edtBB50",
                                             "edtBB75",       "edtErnte",   "edtBBnachErnte"};
const char *const kDatumNamen[StufenAnzahl] = {"edtDBodenbearb", "edtDAussaat", "edtDBB10",       "edtDBB50",
                                               "edtDBB75",       "edtDErnte",   "edtDBBnachErnte"};

// Places a label at a fixed height of 15, with a default width of 61.
QLabel *Beschriftung(const QString &text, QWidget *eltern, int x, int y, int breite = 61)
{
    auto *label = new QLabel(text, eltern);
    label->setGeometry(x, y, breite, 15);
    return label;
}

// Builds a titled radio group with its items, its starting index and an absolute rectangle.
THRadioGroup *Gruppe(QWidget *eltern, const char *name, const QString &titel, const QStringList &items,
                     int index, const QRect &ort)
{
    auto *gruppe = new THRadioGroup(eltern);
    gruppe->setObjectName(QString::fromLatin1(name));
    gruppe->setTitle(titel);
    gruppe->setItems(items);
    gruppe->setItemIndex(index);
    gruppe->setGeometry(ort);
    return gruppe;
}

} // namespace

// Builds page 1 of pgcC_FAK with a horizontal layout. On the left is the crop list bound to dsc6.
// On the right, a fixed-height input strip sits above the sheet hf1bkCFaktor. Widgets inside the
// strip use absolute coordinates.
void TDOZA_MainForm::CBerechnenSeiteAufbauen()
{
    QWidget *seite = pgcC_FAK->widget(1);
    auto *panel = new QFrame(seite);
    panel->setObjectName(QStringLiteral("pnlCBerechnen"));
    auto *seitenRahmen = new QVBoxLayout(seite);
    seitenRahmen->setContentsMargins(0, 0, 0, 0);
    seitenRahmen->addWidget(panel);
    auto *zeile = new QHBoxLayout(panel);
    zeile->setContentsMargins(0, 0, 0, 0);

    // Left column: the crop list.
    auto *links = new QFrame(panel);
    links->setObjectName(QStringLiteral("pnlFruchtart"));
    links->setFixedWidth(203);
    zeile->addWidget(links);
    auto *linksRahmen = new QVBoxLayout(links);
    linksRahmen->setContentsMargins(4, 4, 4, 4); // room for the grid's widened column
    linksRahmen->addWidget(new QLabel(QStringLiteral("Fruchtart"), links));
    // Shows FL_LEG_NUTZUNG of the current dsy6 row and is skipped by Tab.
    edtFruchtart = new TDBStringEdit(links);
    edtFruchtart->setObjectName(QStringLiteral("edtFruchtart"));
    edtFruchtart->setTabStop(false);
    edtFruchtart->setDataSource(Tabellen->dsc6);
    edtFruchtart->setDataField(QStringLiteral("FL_LEG_NUTZUNG"));
    linksRahmen->addWidget(edtFruchtart);
    dbgrdFruchtart = new TDBGrid(links);
    dbgrdFruchtart->setObjectName(QStringLiteral("dbgrdFruchtart"));
    dbgrdFruchtart->setDataSource(Tabellen->dsc6);
    dbgrdFruchtart->setSpalten({{QStringLiteral("FL_LEG_NUTZUNG"), QStringLiteral("Fruchtart"), 174}});
    // Stretch factor 1 lets the grid take the column's remaining height.
    linksRahmen->addWidget(dbgrdFruchtart, 1);
    connect(dbgrdFruchtart, &QAbstractItemView::doubleClicked, this, [this] { dbgrdFruchtartDblClick(); });
    // Typed keys go to dbgrdFruchtartKeyPress, which jumps within dsy6.
    TEreignisFilter::TasteBinden(dbgrdFruchtart, [this](QChar &Key) { dbgrdFruchtartKeyPress(Key); });

    // Right part: the input strip above the period sheet.
    auto *rechts = new QVBoxLayout;
    zeile->addLayout(rechts, 1);
    auto *leiste = new QFrame(panel);
    leiste->setObjectName(QStringLiteral("pnlEingabe"));
    // The height of 129 holds the region group (y 0, height 125) and the button row (y 98, height
    // 26, ending at 124).
    leiste->setFixedHeight(129);
    rechts->addWidget(leiste);
    hf1bkCFaktor = new THF1Book(panel);
    hf1bkCFaktor->setObjectName(QStringLiteral("hf1bkCFaktor"));
    rechts->addWidget(hf1bkCFaktor, 1);

    // Starts on index 4, the last item. btnEinzelBerechnenClick copies its ItemIndex into Gebiet,
    // which RFaktorAnteil uses.
    hrdgrpEinzelGebiet =
        Gruppe(leiste, "hrdgrpEinzelGebiet", QStringLiteral("Gebiet"),
               {QString::fromUtf8("Süddeutschl."), QStringLiteral("Mittelgebirge"),
                QStringLiteral("NW-Tiefland"), QStringLiteral("NO-Tiefland"), QStringLiteral("Derez.Zurazu")},
               4, QRect(4, 0, 110, 125));
    // Its ItemIndex becomes Verfahren for RelativerBodenabtrag. Its title and item text go into
    // each block's sum row.
    hrdgrpEinzelVerfahren = Gruppe(leiste, "hrdgrpEinzelVerfahren", QStringLiteral("Verfahren"),
                                   {QStringLiteral("wendend"), QStringLiteral("nichtwendend (geringe BB)"),
                                    QStringLiteral("nichtwendend (hohe BB)")},
                                   0, QRect(118, 0, 180, 76));
    // Shows both terms side by side. Its ItemIndex goes to BodenbearbErsteFrucht, and the group is
    // only visible while that call reports a choice.
    hrdgrpGrundbodenbearb =
        Gruppe(leiste, "hrdgrpGrundbodenbearb", QStringLiteral("Grundbodenbearbeitung"),
               {QStringLiteral("Herbst"), QString::fromUtf8("Frühjahr")}, 0, QRect(118, 78, 180, 47));
    hrdgrpGrundbodenbearb->setColumns(2);
    // A changed term changes the first crop's tillage day, so the crop's dates are derived again.
    connect(hrdgrpGrundbodenbearb, &THRadioGroup::OnClick, this, [this] { hrdgrpGrundbodenbearbClick(); });

    Beschriftung(QStringLiteral("Jahr"), leiste, 304, 0);
    // The year is passed to TagnummerText for every date text. It is locked once a crop has been
    // set.
    JahrEdit1 = new TJahrEdit(leiste);
    JahrEdit1->setObjectName(QStringLiteral("JahrEdit1"));
    JahrEdit1->setGeometry(304, 16, 61, 21);
    // Label and edit for the following crop stay hidden until the first crop block is written.
    LabelFolgefrucht = Beschriftung(QStringLiteral("Folgefrucht"), leiste, 370, 0, 140);
    LabelFolgefrucht->setObjectName(QStringLiteral("LabelFolgefrucht"));
    LabelFolgefrucht->hide();
    edtFolgefrucht = new TStringEdit(leiste);
    edtFolgefrucht->setObjectName(QStringLiteral("edtFolgefrucht"));
    edtFolgefrucht->setGeometry(370, 16, 174, 21); // the longest crop name
    edtFolgefrucht->SetRO(true);
    edtFolgefrucht->hide();

    using Handler = void (TDOZA_MainForm::*)();
    // Exit handlers per stage, in the same stage order as kTagNamen.
    const Handler tagAustritt[StufenAnzahl] = {
        &TDOZA_MainForm::edtBodenbearbExit, &TDOZA_MainForm::edtAussaatExit, &TDOZA_MainForm::edtBB10Exit,
        &TDOZA_MainForm::edtBB50Exit,       &TDOZA_MainForm::edtBB75Exit,    &TDOZA_MainForm::edtErnteExit,
        &TDOZA_MainForm::edtBBnachErnteExit};
    const Handler datumAustritt[StufenAnzahl] = {
        &TDOZA_MainForm::edtDBodenbearbExit, &TDOZA_MainForm::edtDAussaatExit, &TDOZA_MainForm::edtDBB10Exit,
        &TDOZA_MainForm::edtDBB50Exit,       &TDOZA_MainForm::edtDBB75Exit,    &TDOZA_MainForm::edtDErnteExit,
        &TDOZA_MainForm::edtDBBnachErnteExit};
    // Pointers to the member fields, so the loop can assign each stage's edit to its field.
    TIntEdit **tage[StufenAnzahl] = {&edtBodenbearb, &edtAussaat, &edtBB10,       &edtBB50,
                                     &edtBB75,       &edtErnte,   &edtBBnachErnte};
    TStringEdit **daten[StufenAnzahl] = {&edtDBodenbearb, &edtDAussaat, &edtDBB10,       &edtDBB50,
                                         &edtDBB75,       &edtDErnte,   &edtDBBnachErnte};
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe) {
        // Each stage column is 66 pixels wide, starting at 304. For example, stage 6 starts at 304
        // + 6 × 66 = 700.
        const int x = 304 + stufe * 66;
        // The column heading takes the room its text needs ("GrundBB.n. Ernte").
        QLabel *ueberschrift = Beschriftung(QString::fromLatin1(kSpaltenBeschriftung[stufe]), leiste, x, 44, 64);
        // The width never drops below 64. A longer heading grows to its size hint.
        ueberschrift->resize(qMax(64, ueberschrift->sizeHint().width()), ueberschrift->height());
        Beschriftung(QStringLiteral("Datum"), leiste, x, 58);

        auto *tag = new TIntEdit(leiste);
        tag->setObjectName(QString::fromLatin1(kTagNamen[stufe]));
        // The day-number edits stay hidden and start at "0". A day of 0 counts as unset in
        // TagnummerZuDatum and in btnEinzelBerechnenClick.
        tag->setText(QStringLiteral("0"));
        tag->hide();
        // On exit, the day number is converted into this stage's date text.
        connect(tag, &TStringEdit::OnExit, this, tagAustritt[stufe]);
        *tage[stufe] = tag;

        auto *datum = new TStringEdit(leiste);
        datum->setObjectName(QString::fromLatin1(kDatumNamen[stufe]));
        datum->setGeometry(x, 74, 65, 21);
        // Read-only and skipped by Tab until the expert mode unlocks the dates.
        datum->SetRO(true);
        datum->setTabStop(false);
        // On exit, the typed date is parsed back into the stage's day number. A parse error is
        // rethrown.
        connect(datum, &TStringEdit::OnExit, this, datumAustritt[stufe]);
        // All seven date edits share one key filter.
        connect(datum, &TStringEdit::OnKeyPress, this, [this](QChar &Key) { edtDatumKeyPress(Key); });
        *daten[stufe] = datum;
    }

    chkExpertMode = new THCheckBox(leiste);
    chkExpertMode->setObjectName(QStringLiteral("chkExpertMode"));
    chkExpertMode->setText(QString::fromUtf8("Expertenmodus (Termine frei wählbar)"));
    chkExpertMode->setGeometry(304, 102, 240, 20);
    // Each toggle switches the read-only state of all seven date edits.
    connect(chkExpertMode, &QCheckBox::toggled, this, [this] { chkExpertModeClick(); });

    btnEinzelBerechnen = new THTBitBtn(leiste);
    btnEinzelBerechnen->setObjectName(QStringLiteral("btnEinzelBerechnen"));
    btnEinzelBerechnen->setText(QStringLiteral("Frucht setzen"));
    btnEinzelBerechnen->setGeometry(548, 98, 96, 26);
    connect(btnEinzelBerechnen, &TBitBtn::OnClick, this, [this] { btnEinzelBerechnenClick(); });
    btnAllesLeeren = new THTBitBtn(leiste);
    btnAllesLeeren->setObjectName(QStringLiteral("btnAllesLeeren"));
    btnAllesLeeren->setText(QStringLiteral("Leeren"));
    btnAllesLeeren->setGeometry(648, 98, 70, 26);
    connect(btnAllesLeeren, &TBitBtn::OnClick, this, [this] { btnAllesLeerenClick(); });

    // Every change of the farm name starts the crop sequence again.
    connect(edtBetrieb, &TStringEdit::OnChange, this, [this] { btnAllesLeerenClick(); });

    // Every crop row change derives the standard dates and then aligns their order.
    Tabellen->dsy6->AfterScroll = [this](TDataSet *) { dsy6AfterScroll(); };
}

// Searches the whole form's children, so it needs the other pages built first. The button goes at
// x 722, just right of "Leeren" (648 + 70 = 718).
void TDOZA_MainForm::CBerechnenSeiteVerbinden()
{
    // The "Weiter" button of this sub-page joins the strip's buttons.
    if (QWidget *leiste = findChild<QWidget *>(QStringLiteral("pnlEingabe")); leiste && btnCF_Berech_Weiter) {
        btnCF_Berech_Weiter->setParent(leiste);
        btnCF_Berech_Weiter->setGeometry(722, 98, 66, 26);
        btnCF_Berech_Weiter->show();
    }
    // The heading "Neigung in %" of the LS page's segment table and the label
    // "Bodenzahl" of the result page reset the crop sequence; the lump-sum
    // heading and the K page's "Bodenzahl" of the same texts do not.
    for (QLabel *label : findChildren<QLabel *>()) {
        // Removes the '&' mnemonic markers and the surrounding blanks before comparing the text.
        const QString text = label->text().remove(QLatin1Char('&')).trimmed();
        const bool segmentKopf = label->objectName() == QStringLiteral("lblNeigungTeilbereiche");
        // Being inside ts4 separates the result page's "Bodenzahl" from the K page label of the
        // same text.
        const bool ergebnisBodenzahl = text == QStringLiteral("Bodenzahl") && ts4->isAncestorOf(label);
        // The property marks a label that is already bound. Calling this again does not add a
        // second click handler.
        if ((segmentKopf || ergebnisBodenzahl) && !label->property("LeertFruchtfolge").toBool()) {
            label->setProperty("LeertFruchtfolge", true);
            TEreignisFilter::KlickBinden(label, [this] { btnAllesLeerenClick(); });
        }
    }
}

namespace {

// Reads one field of the crop's FA_Daten record through a member pointer. A crop number outside
// Erste..Letzte, such as 0 for an empty list, gives 0, which the callers treat as an unset day.
int Standardtag(const TFA_Daten &daten, int fa, qint16 RFA_Daten::*feld)
{
    if (fa < TFA_Daten::Erste || fa > TFA_Daten::Letzte)
        return 0;
    return daten[fa].*feld;
}

} // namespace

int TDOZA_MainForm::GetStdTerminAussaat(int FA) const
{
    return Standardtag(FA_Daten, FA, &RFA_Daten::Datum_Saat);
}

int TDOZA_MainForm::GetStdTerminBB10(int FA) const
{
    return Standardtag(FA_Daten, FA, &RFA_Daten::BGRAD10_VTAGE);
}

int TDOZA_MainForm::GetStdTerminBB50(int FA) const
{
    return Standardtag(FA_Daten, FA, &RFA_Daten::BGRAD50_VTAGE);
}

int TDOZA_MainForm::GetStdTerminBB75(int FA) const
{
    return Standardtag(FA_Daten, FA, &RFA_Daten::BGRAD75_VTAGE);
}

int TDOZA_MainForm::GetStdTerminErnte(int FA) const
{
    return Standardtag(FA_Daten, FA, &RFA_Daten::Datum_Ernte);
}

// Rebuilds the array from the current member pointers on each call. stufe must lie between 0 and
// StufenAnzahl-1, because no bounds check is made.
TIntEdit *TDOZA_MainForm::StufenTag(int stufe) const
{
    TIntEdit *const tage[StufenAnzahl] = {edtBodenbearb, edtAussaat, edtBB10,       edtBB50,
                                          edtBB75,       edtErnte,   edtBBnachErnte};
    return tage[stufe];
}

TStringEdit *TDOZA_MainForm::StufenDatum(int stufe) const
{
    TStringEdit *const daten[StufenAnzahl] = {edtDBodenbearb, edtDAussaat, edtDBB10,       edtDBB50,
                                              edtDBB75,       edtDErnte,   edtDBBnachErnte};
    return daten[stufe];
}

// A day of 0 leaves the date text as it was. Otherwise the text comes from TagnummerText with the
// stage and the year in JahrEdit1.
void TDOZA_MainForm::TagnummerZuDatum(int stufe)
{
    const int tag = StufenTag(stufe)->AsInteger();
    if (tag == 0)
        return;
    StufenDatum(stufe)->setText(TagnummerText(static_cast<TStufe>(stufe), tag, JahrEdit1->AsInteger()));
}

// A blank text leaves the day number as it was.
void TDOZA_MainForm::DatumZuTagnummer(int stufe)
{
    TStringEdit *datum = StufenDatum(stufe);
    if (datum->text().trimmed().isEmpty())
        return;
    try {
        StufenTag(stufe)->setAsInteger(TagDesJahres(datum->text()));
    } catch (...) {
        datum->setFocus(Qt::OtherFocusReason);
        // Focus goes back to the faulty date first. The caller decides whether the error stops its
        // work: dsy6AfterScroll swallows it, while btnEinzelBerechnenClick lets it end the step.
        throw;
    }
}

// The fourteen exit handlers each bind one edit to its stage. The first seven turn the day into
// text, the last seven turn the text into a day.
void TDOZA_MainForm::edtBodenbearbExit()
{
    TagnummerZuDatum(stBodenbearb);
}
void TDOZA_MainForm::edtAussaatExit()
{
    TagnummerZuDatum(stAussaat);
}
void TDOZA_MainForm::edtBB10Exit()
{
    TagnummerZuDatum(stBB10);
}
void TDOZA_MainForm::edtBB50Exit()
{
    TagnummerZuDatum(stBB50);
}
void TDOZA_MainForm::edtBB75Exit()
{
    TagnummerZuDatum(stBB75);
}
void TDOZA_MainForm::edtErnteExit()
{
    TagnummerZuDatum(stErnte);
}
void TDOZA_MainForm::edtBBnachErnteExit()
{
    TagnummerZuDatum(stBBnachErnte);
}
void TDOZA_MainForm::edtDBodenbearbExit()
{
    DatumZuTagnummer(stBodenbearb);
}
void TDOZA_MainForm::edtDAussaatExit()
{
    DatumZuTagnummer(stAussaat);
}
void TDOZA_MainForm::edtDBB10Exit()
{
    DatumZuTagnummer(stBB10);
}
void TDOZA_MainForm::edtDBB50Exit()
{
    DatumZuTagnummer(stBB50);
}
void TDOZA_MainForm::edtDBB75Exit()
{
    DatumZuTagnummer(stBB75);
}
void TDOZA_MainForm::edtDErnteExit()
{
    DatumZuTagnummer(stErnte);
}
void TDOZA_MainForm::edtDBBnachErnteExit()
{
    DatumZuTagnummer(stBBnachErnte);
}

// Accepts ASCII digits, '.', backspace and return. ',' ':' and ';' become '.', so typing "1,5"
// yields "1.5". Any other key, including non-ASCII digits, is replaced by a null character.
void TDOZA_MainForm::edtDatumKeyPress(QChar &Key)
{
    if (Key.isDigit() && Key.unicode() < 128)
        return;
    switch (Key.unicode()) {
    case '.':
    case '\b':
    case '\r':
        return;
    case ',':
    case ':':
    case ';':
        Key = QLatin1Char('.');
        return;
    default:
        Key = QChar();
    }
}

// Jumps within dsy6 by the typed key.
void TDOZA_MainForm::dbgrdFruchtartKeyPress(QChar &Key)
{
    BuchstabenSprung(*Tabellen->dsy6, Key);
}

// Without expert mode the dates can only be derived, not typed.
void TDOZA_MainForm::chkExpertModeClick()
{
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        StufenDatum(stufe)->SetRO(!chkExpertMode->isChecked());
}

void TDOZA_MainForm::hrdgrpGrundbodenbearbClick()
{
    dsy6AfterScroll();
}

// Sets FA_Nummer from the current row, or to 0 for an empty list. It then fills the crop's
// standard days and turns each into date text. Sowing comes first, because the first crop's
// tillage day is derived from it.
void TDOZA_MainForm::FruchtartScrollen()
{
    TDataSet *liste = Tabellen->dsy6;
    FA_Nummer = liste->IsEmpty() ? 0 : liste->FieldByName(QStringLiteral("FAnr"))->AsInteger();
    // The tillage day is not cleared, so it keeps its old value if the tillage branch below
    // throws.
    for (int stufe = stAussaat; stufe <= stBBnachErnte; ++stufe)
        StufenTag(stufe)->setAsInteger(0);

    edtAussaat->setAsInteger(GetStdTerminAussaat(FA_Nummer));
    edtAussaatExit();

    try {
        if (FF_Nummer != 0) {
            hrdgrpGrundbodenbearb->hide();
            // Column 3 of row FF_Nummer - 1 is the end date of the previous block's last period,
            // its tillage after harvest. For example, FF_Nummer 8 reads row 7 of the first crop's
            // block.
            edtDBodenbearb->setText(hf1bkCFaktor->Cells(3, FF_Nummer - 1));
            edtDBodenbearbExit();
        } else {
            bool wahl = false;
            const int tag =
                BodenbearbErsteFrucht(edtAussaat->AsInteger(), hrdgrpGrundbodenbearb->ItemIndex(), wahl);
            // The term group is only offered when BodenbearbErsteFrucht sets wahl.
            hrdgrpGrundbodenbearb->setVisible(wahl);
            edtBodenbearb->setAsInteger(tag);
            edtBodenbearbExit();
        }
    } catch (...) {
        // the tillage date keeps what it had
    }

    edtBB10->setAsInteger(GetStdTerminBB10(FA_Nummer));
    edtBB10Exit();
    edtBB50->setAsInteger(GetStdTerminBB50(FA_Nummer));
    edtBB50Exit();
    edtBB75->setAsInteger(GetStdTerminBB75(FA_Nummer));
    edtBB75Exit();
    edtErnte->setAsInteger(GetStdTerminErnte(FA_Nummer));
    edtErnteExit();
    // The tillage-after-harvest day was set to 0 above, so this call leaves its date text
    // unchanged.
    edtBBnachErnteExit();
}

// Works on copies of the seven date texts. The free function ::TermineAngleichen adjusts them and
// reports notices through the callback. Afterwards every text is parsed back into its day number.
void TDOZA_MainForm::TermineAngleichen()
{
    TDatumTexte texte;
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        texte[stufe] = StufenDatum(stufe)->text();
    // Writes back only the texts that differ, so unchanged edits are not touched.
    const auto zurueckschreiben = [&] {
        for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
            if (StufenDatum(stufe)->text() != texte[stufe])
                StufenDatum(stufe)->setText(texte[stufe]);
    };
    try {
        // The window shows the dates moved so far while a notice is up.
        ::TermineAngleichen(texte, [&](const QString &text) {
            zurueckschreiben();
            Hinweis(text);
        });
    } catch (...) {
        zurueckschreiben();
        throw;
    }
    zurueckschreiben();
    // An unreadable date text throws out of this loop, after the texts have been written back.
    for (int stufe = 0; stufe < StufenAnzahl; ++stufe)
        DatumZuTagnummer(stufe);
}

// Only the alignment step is guarded. An exception from FruchtartScrollen still reaches the
// caller.
void TDOZA_MainForm::dsy6AfterScroll()
{
    FruchtartScrollen();
    try {
        TermineAngleichen();
    } catch (...) {
        // an incomplete date sequence stays as the calendar gives it
    }
}
