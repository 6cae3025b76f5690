/*
 * Builds and drives the main window of the erosion calculation. The constructor lays out the
 * factor strip and empty tab pages. The first show opens the splash dialog, then fills the pages,
 * loads the reference tables and sets the starting values. Each change of one of the five factor
 * edits recomputes the mean soil loss as their product, and a click on a strip edit opens its
 * page. Pages are switched by code with the tab signal blocked, so each switch calls pgcMainChange
 * itself to colour the strip field of the page shown.
 */
#include "app/MainUnitZIRE.h"

#include "app/GrussUnit.h"
#include "app/ReferenzTabellen.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HCheckBox.h"
#include "controls/HComboBox.h"
#include "controls/HRadioGroup.h"
#include "controls/JahrEdit.h"
#include "controls/StringEdit.h"
#include "controls/PrintBitBtn.h"
#include "platform/BitBtn.h"
#include "platform/DataSetGrid.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "platform/Steuerelement.h"
#include "sheet/ADOModTable.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Global pointer to the main window; the destructor clears it only while it still points at that
// window.
TDOZA_MainForm *ZIRE_MainForm = nullptr;

namespace {

const QColor kWeiss(255, 255, 255);
const QColor kHellgruen(0, 255, 0);

} // namespace

// All three colour groups get the colour, so the strip fields show it too while they sit in a
// disabled panel.
void FeldFarbeSetzen(QWidget *feld, const QColor &farbe)
{
    QPalette p = feld->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppe, QPalette::Base, farbe);
    feld->setPalette(p);
}

QColor FeldFarbe(const QWidget *feld)
{
    // Reads the Disabled group, which FeldFarbeSetzen sets like the others and which the disabled
    // strip fields display.
    return feld->palette().color(QPalette::Disabled, QPalette::Base);
}

QString TDOZA_MainForm::GrundTitel()
{
    // This is the base title; ReferenzdatenLaden later appends its variant note to the title set
    // from it.
    return QStringLiteral("DOZA-Krumex  2018 Max Mustermann, Landesanstalt für Bodenschutz Derezor-Zurazu"
                          "; Version 1.0 Stand Juli 2018");
}

TDOZA_MainForm::TDOZA_MainForm(QWidget *parent) : QWidget(parent)
{
    setObjectName("DOZA_MainForm");
    setWindowTitle(GrundTitel());
    setMinimumSize(1024, 450);
    // This height holds only until the first show, which sets the height to 600.
    resize(1016, 880);
    setFont(FensterSchrift());

    // The frame and the empty pages; their contents follow at the first show.
    RahmenAufbauen();
    BildschirmMitte(this);

    // Program-wide connection of the optional reference database; never opened here.
    con1 = new TADOModConnection(this);
    con1->setObjectName("con1");
    con1->setLoginPrompt(false);
    con1->setMode(cmShareDenyNone);
    // The database file is expected in the program directory. The password comes from
    // KRUMEX_DB_PWD and is empty when that variable is unset.
    con1->setDatenbankName(ProgrammVerzeichnis() + "ZIRE_Krumex.mdb");
    con1->setPWD(qEnvironmentVariable("KRUMEX_DB_PWD"));
}

TDOZA_MainForm::~TDOZA_MainForm()
{
    if (ZIRE_MainForm == this)
        ZIRE_MainForm = nullptr;
}

void TDOZA_MainForm::RahmenAufbauen()
{
    auto *auessererRahmen = new QVBoxLayout(this);
    auessererRahmen->setContentsMargins(0, 0, 0, 0);
    pnlGrund = new QFrame(this);
    pnlGrund->setObjectName("pnlGrund");
    auessererRahmen->addWidget(pnlGrund);

    auto *grund = new QVBoxLayout(pnlGrund);
    grund->setContentsMargins(0, 0, 0, 0);
    grund->setSpacing(0);

    pnl10 = new QFrame(pnlGrund);
    pnl10->setObjectName("pnl10");
    // The strip panel and the print button sit in this fixed band of 57 pixels above the pages.
    pnl10->setFixedHeight(57);
    pnl10->setFrameShape(QFrame::StyledPanel);
    grund->addWidget(pnl10);
    StreifenAufbauen();

    pnl1 = new QFrame(pnlGrund);
    pnl1->setObjectName("pnl1");
    // Stretch 1 gives the page area all the height left after the strip.
    grund->addWidget(pnl1, 1);
    auto *seitenRahmen = new QVBoxLayout(pnl1);
    seitenRahmen->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(pnl1);
    pgcMain->setObjectName("pgcMain");
    seitenRahmen->addWidget(pgcMain);
    SeitenAufbauen();
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { pgcMainChange(); });
    // A click on a tab takes the focus to the page control, as leaving a field does.
    connect(pgcMain, &QTabWidget::tabBarClicked, this, [this] { FokusVonSeiteNehmen(); });
}

void TDOZA_MainForm::StreifenAufbauen()
{
    Panel5 = new QFrame(pnl10);
    Panel5->setObjectName("Panel5");
    Panel5->setGeometry(0, 0, 656, 57);

    struct Feld
    {
        TFloatEdit **edit;
        const char *name;
        const char *beschriftung;
        const char *text;
        int genauigkeit;
    };
    // The order sets Tag 1..6, which is also the main page each edit opens: R on page 1, up to the
    // mean loss on page 6, the result page.
    const Feld felder[] = {
        {&edtR_Faktor, "edtR_Faktor", "R-Faktor", "0,00", 2},
        {&edtK_Faktor, "edtK_Faktor", "K-Faktor", "0,00", 2},
        {&edtLS_Faktor, "edtLS_Faktor", "LS-Faktor", "0,00", 2},
        {&edtC_Faktor, "edtC_Faktor", "C-Faktor", "0,00", 2},
        {&edtP_Faktor, "edtP_Faktor", "P-Faktor", "1,00", 2},
        {&edtMittlererAbtrag, "edtMittlererAbtrag", "mittlerer Bodenabtrag (t/a)", "0,00", 1},
    };
    QFont fett = font();
    fett.setBold(true);
    QFont feldSchrift = fett;
    feldSchrift.setPixelSize(13);
    int tag = 1;
    for (const Feld &f : felder) {
        // Columns are 96 pixels apart, so tag 1 sits at 8 and tag 6 at 488. The sixth label is
        // wider for its longer text.
        const int links = 8 + (tag - 1) * 96;
        auto *label = new QLabel(QString::fromUtf8(f.beschriftung), Panel5);
        label->setObjectName(QString("lbl") + f.name);
        label->setFont(fett);
        label->setGeometry(links, 4, tag == 6 ? 170 : 90, 16);
        auto *edit = new TFloatEdit(Panel5);
        edit->setObjectName(f.name);
        edit->setFont(feldSchrift);
        edit->setGeometry(links, 24, 80, 24);
        // The strip only shows values; presses reach eventFilter through the installed filter.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setText(f.text); // the text the layout stores, before the decimals are set
        edit->setGenauigkeit(f.genauigkeit);
        edit->setProperty("Tag", tag);
        edit->installEventFilter(this);
        FeldFarbeSetzen(edit, kWeiss);
        *f.edit = edit;
        ++tag;
    }
    // The mean-loss edit is left out: it receives the product and is not a factor.
    for (TFloatEdit *faktor : {edtR_Faktor, edtK_Faktor, edtLS_Faktor, edtC_Faktor, edtP_Faktor})
        connect(faktor, &QLineEdit::textChanged, this, [this] { edtR_FaktorChange(); });
    Panel5->setEnabled(false);

    prntbtbtn1 = new TPrintBitBtn(pnl10);
    prntbtbtn1->setObjectName("prntbtbtn1");
    prntbtbtn1->setText("Bildschirm drucken");
    auto *leiste = new QHBoxLayout(pnl10);
    leiste->setContentsMargins(0, 4, 8, 0);
    // Panel5 is placed by geometry, not by this layout, so this spacing of its width keeps the
    // print button to its right.
    leiste->addSpacing(656);
    leiste->addStretch(1);
    leiste->addWidget(prntbtbtn1, 0, Qt::AlignTop | Qt::AlignRight);
}

void TDOZA_MainForm::SeitenAufbauen()
{
    struct Seite
    {
        QWidget **seite;
        const char *name;
        const char *titel;
        QTabWidget **unterseiten;
        const char *unterName;
        QStringList unterTitel;
    };
    // The tab order fixes the indices the code uses: 0 master data, 1 R, 2 K, 3 LS, 4 C, 5 P, 6
    // result, 7 evaluation, 8 info.
    const Seite seiten[] = {
        {&tsStammdaten, "tsStammdaten", "Stammdaten", nullptr, nullptr, {}},
        {&tsTabelle, "tsTabelle", "R-Faktor", &pgcR_FAK, "pgcR_FAK", {"R-Faktor bestimmen", "R-Faktor setzen"}},
        {&ts1, "ts1", "K-Faktor", &pgcK_FAK, "pgcK_FAK",
         {"mittlere K-Faktoren ermitteln", "K-Faktor-Berechnen", "K-Faktor setzen"}},
        {&ts2, "ts2", "LS-Faktor", &pgcLS_FAK, "pgcLS_FAK", {"LS-Faktor bestimmen", "LS-Faktor setzen"}},
        {&tsHaendisch, "tsHaendisch", "C-Faktor", &pgcC_FAK, "pgcC_FAK",
         {"C-Faktor bestimmen", "C-Faktor berechnen", "C-Faktor setzen"}},
        {&ts3, "ts3", "P-Faktor", &pgcP_FAK, "pgcP_FAK", {"P-Faktor bestimmen", "P-Faktor setzen"}},
        {&ts4, "ts4", "Ergebnis", &pgcTA_FAK, "pgcTA_FAK", {}},
        {&ts5, "ts5", "Auswertung", nullptr, nullptr, {}},
        {&ts14, "ts14", "Info und Haftungsausschluss", nullptr, nullptr, {}},
    };
    for (const Seite &s : seiten) {
        auto *seite = new QWidget;
        seite->setObjectName(s.name);
        pgcMain->addTab(seite, s.titel);
        *s.seite = seite;
        if (s.unterseiten == nullptr)
            continue;
        // The result page gets an inner tab control with no tabs, which is why FormShow checks the
        // count before selecting a tab.
        auto *unter = new QTabWidget(seite);
        unter->setObjectName(s.unterName);
        auto *rahmen = new QVBoxLayout(seite);
        rahmen->setContentsMargins(4, 4, 4, 4);
        rahmen->addWidget(unter);
        for (const QString &titel : s.unterTitel) {
            auto *unterseite = new QWidget;
            // Sub-pages are named after their control with their index, for example pgcR_FAK_0 and
            // pgcR_FAK_1.
            unterseite->setObjectName(QString(s.unterName) + "_" + QString::number(unter->count()));
            unter->addTab(unterseite, titel);
        }
        *s.unterseiten = unter;
    }
}

void TDOZA_MainForm::SeitenInhalteAufbauen()
{
    // The guard fills the pages only once, however often this is called.
    if (m_seitenGebaut)
        return;
    m_seitenGebaut = true;
    // The reference tables are created here, so they exist only after the first show.
    Tabellen = new TReferenzTabellen(this);

    // "Weiter" buttons of the factor pages, each on its sub-page; the style's
    // arrow is read once for all of them.
    m_weiterPfeil = style()->standardIcon(QStyle::SP_ArrowRight);
    // widget(i) is the sub-page in tab order, so the indices match the titles given in
    // SeitenAufbauen. The result button goes on ts4 itself.
    btnRF_Best_Weiter = WeiterKnopf(pgcR_FAK->widget(0), "btnRF_Best_Weiter");
    btnRF_Setz_Weiter = WeiterKnopf(pgcR_FAK->widget(1), "btnRF_Setz_Weiter");
    btnKF_Erm_Weiter = WeiterKnopf(pgcK_FAK->widget(0), "btnKF_Erm_Weiter");
    btnKF_Ber_Weiter = WeiterKnopf(pgcK_FAK->widget(1), "btnKF_Ber_Weiter");
    btnKF_Setz_Weiter = WeiterKnopf(pgcK_FAK->widget(2), "btnKF_Setz_Weiter");
    btnLS_Ber_Weiter = WeiterKnopf(pgcLS_FAK->widget(0), "btnLS_Ber_Weiter");
    btnLS_Setz_Weiter = WeiterKnopf(pgcLS_FAK->widget(1), "btnLS_Setz_Weiter");
    BitBtn1 = WeiterKnopf(pgcC_FAK->widget(0), "BitBtn1");
    btnCF_Berech_Weiter = WeiterKnopf(pgcC_FAK->widget(1), "btnCF_Berech_Weiter");
    btnCF_Setz_Weiter = WeiterKnopf(pgcC_FAK->widget(2), "btnCF_Setz_Weiter");
    btnPF_Berech_Weiter = WeiterKnopf(pgcP_FAK->widget(0), "btnPF_Berech_Weiter");
    btnPF_Setz_Weiter = WeiterKnopf(pgcP_FAK->widget(1), "btnPF_Setz_Weiter");
    btnTA_Best_Weiter = WeiterKnopf(ts4, "btnTA_Best_Weiter");

    connect(btnRF_Best_Weiter, &QPushButton::clicked, this, [this] { btnRF_Best_WeiterClick(); });
    connect(btnRF_Setz_Weiter, &QPushButton::clicked, this, [this] { btnRF_Setz_WeiterClick(); });
    connect(btnKF_Erm_Weiter, &QPushButton::clicked, this, [this] { btnKF_Erm_WeiterClick(); });
    connect(btnKF_Ber_Weiter, &QPushButton::clicked, this, [this] { btnKF_Ber_WeiterClick(); });
    // Setting a factor continues like calculating it. Both K buttons lead to the LS page, both LS
    // buttons to the C page, and all three C buttons to the P page.
    connect(btnKF_Setz_Weiter, &QPushButton::clicked, this, [this] { btnKF_Ber_WeiterClick(); });
    connect(btnLS_Ber_Weiter, &QPushButton::clicked, this, [this] { btnLS_Ber_WeiterClick(); });
    connect(btnLS_Setz_Weiter, &QPushButton::clicked, this, [this] { btnLS_Ber_WeiterClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { btnCF_Setz_WeiterClick(); });
    connect(btnCF_Setz_Weiter, &QPushButton::clicked, this, [this] { btnCF_Setz_WeiterClick(); });
    connect(btnCF_Berech_Weiter, &QPushButton::clicked, this, [this] { btnCF_Berech_WeiterClick(); });
    connect(btnPF_Berech_Weiter, &QPushButton::clicked, this, [this] { btnPF_Berech_WeiterClick(); });
    connect(btnPF_Setz_Weiter, &QPushButton::clicked, this, [this] { btnPF_Berech_WeiterClick(); });
    // The result page's button opens the evaluation page, page 7.
    connect(btnTA_Best_Weiter, &QPushButton::clicked, this, [this] { btnTA_Setz_WeiterClick(); });

    // The pages place their "Weiter" buttons, so these exist first.
    StammdatenAufbauen();
    InfoAufbauen();
    RSeiteAufbauen();
    KSeiteAufbauen();
    LSSeiteAufbauen();
    CSeiteAufbauen();
    CBerechnenSeiteAufbauen();
    PSeiteAufbauen();
    ErgebnisSeiteAufbauen();
    AuswertungSeiteAufbauen();

    // A widget added to a widget that is already visible stays hidden until it
    // is shown itself, unlike one added before the first show: the contents of
    // the page on view show now; those hidden on purpose and windows stay hidden.
    for (QWidget *kind : findChildren<QWidget *>())
        if (!kind->isWindow() && kind->isHidden() && !kind->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            kind->parentWidget()->isVisible())
            kind->show();
    // This runs last, once every page's widgets exist and have been shown.
    CBerechnenSeiteVerbinden();
}

QPushButton *TDOZA_MainForm::WeiterKnopf(QWidget *seite, const QString &name)
{
    auto *knopf = new TBitBtn(seite);
    knopf->setText("Weiter");
    knopf->setObjectName(name);
    knopf->setIcon(m_weiterPfeil);
    knopf->setGeometry(16, 500, 90, 28);
    return knopf;
}

void TDOZA_MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs FormShow; later shows, for example after minimising, only show the
    // window.
    if (m_ersteAnzeige)
        return;
    m_ersteAnzeige = true;
    FormShow();
}

void TDOZA_MainForm::closeEvent(QCloseEvent *event)
{
    // This runs before the base handler, which accepts the close.
    FormClose();
    QWidget::closeEvent(event);
}

bool TDOZA_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a strip edit; the strip is disabled, so none arrives while it stays so.
    if (event->type() == QEvent::MouseButtonPress) {
        // Filters see the events of disabled widgets too; a disabled one takes no click.
        if (auto *feld = qobject_cast<TFloatEdit *>(watched);
            feld != nullptr && feld->parent() == Panel5 && feld->isEnabled())
            edt_FaktorClick(feld);
    }
    // The event is never consumed, so the edit still handles the press itself.
    return QWidget::eventFilter(watched, event);
}

void TDOZA_MainForm::FormShow()
{
    {
        // The splash dialog lives on the stack, so GrussForm points at it only while it runs.
        TGrussForm gruss(this);
        GrussForm = &gruss;
        Modal::exec(&gruss);
        GrussForm = nullptr;
    }
    // The pages are built once the splash window is answered: it shows without waiting for them.
    SeitenInhalteAufbauen();
    resize(width(), 600);
    BildschirmMitte(this);

    ModeRF = ModeKF = ModeLSF = ModeCF = ModePF = ModeTAF = tmNichtGesetzt;

    // SeiteSetzen blocks the tab signal, so pgcMainChange is called further down to colour the
    // strip.
    SeiteSetzen(0);
    // pgcTA_FAK has no tabs, so the count test skips it.
    for (QTabWidget *seiten : {pgcK_FAK, pgcC_FAK, pgcR_FAK, pgcP_FAK, pgcTA_FAK, pgcLS_FAK})
        if (seiten->count() > 0)
            seiten->setCurrentIndex(0);
    JahrEdit1->setAsInteger(QDate::currentDate().year());

    ReferenzdatenLaden();

    FF_Nummer = 0;
    // The crop list starts at its first record, with no rotation chosen (FF_Nummer 0).
    Tabellen->dsy6->First();
    FruchtartScrollen();
    hf1bkCFaktor->setNurAnzeige(true);

    // 13 is Derezor-Zurazu's position in the state table (kIndexDerezorZurazu); both lists are
    // then disabled below.
    cbbRFBundesland->setCurrentIndex(13);
    cbbBundes_Land->setCurrentIndex(13);
    edtK_Faktor->setAsFloat(0);
    edtDatum->setText(DateToStr(QDate::currentDate()));
    pgcMainChange();
    hf1bkCFaktor->setNurAnzeige(true);
    hf1bkAuswertung->setNurAnzeige(true);
    FolgefruchtNummer = 0;
    FolgefruchtGBB = 0;
    cbbBundes_Land->setEnabled(false);
    cbbRFBundesland->setEnabled(false);
    hrdgrpEinzelGebiet->setEnabled(false);
    chkExpertMode->setEnabled(false);
    FokusAuf(edtBetrieb);
}

void TDOZA_MainForm::ReferenzdatenLaden()
{
    // The note is appended to the current title each time this runs.
    setWindowTitle(windowTitle() + " Variante ohne Datenbankzugriff");
    Tabellen->Laden(FA_Daten, R_Fak_Daten);
}

void TDOZA_MainForm::FormClose()
{
    try {
        con1->setConnected(false);
    } catch (...) {
        // closing the never-opened connection may fail; nothing to report
    }
}

void TDOZA_MainForm::pgcMainChange()
{
    TFloatEdit *streifen[] = {edtR_Faktor, edtK_Faktor, edtLS_Faktor, edtC_Faktor, edtP_Faktor, edtMittlererAbtrag};
    for (TFloatEdit *feld : streifen)
        FeldFarbeSetzen(feld, kWeiss);
    const int seite = pgcMain->currentIndex();
    // Pages 1 to 6 light their strip field, so page 3 (LS) lights edtLS_Faktor. Page 7 refreshes
    // the evaluation display, and pages 0 and 8 leave every field white.
    if (seite >= 1 && seite <= 6)
        FeldFarbeSetzen(streifen[seite - 1], kHellgruen);
    else if (seite == 7)
        htbtbtnAuswertungAnzeigenClick();
}

void TDOZA_MainForm::edtR_FaktorChange()
{
    // Example: R 60, K 0.3, LS 1.5, C 0.1 and P 1 give 2.7 t/a, shown with one decimal.
    const long double a = edtR_Faktor->AsFloat() * edtK_Faktor->AsFloat() * edtLS_Faktor->AsFloat() *
                          edtC_Faktor->AsFloat() * edtP_Faktor->AsFloat();
    edtMittlererAbtrag->setAsFloat(a);
}

void TDOZA_MainForm::edt_FaktorClick(QWidget *sender)
{
    // The edit's Tag is the page index, so tag 2 opens the K page.
    SeiteSetzen(sender->property("Tag").toInt());
    pgcMainChange();
}

void TDOZA_MainForm::FokusAuf(QWidget *ziel)
{
    // A group that takes no focus itself (a radio group) passes it to its tab stop.
    if (ziel != nullptr && ziel->focusPolicy() == Qt::NoFocus) {
        // This takes the first child, in findChildren order, whose focus policy includes tab
        // focus.
        const auto kinder = ziel->findChildren<QWidget *>();
        for (QWidget *kind : kinder)
            if (kind->focusPolicy() & Qt::TabFocus) {
                ziel = kind;
                break;
            }
    }
    // The target must be visible and enabled, so callers switch the page before asking for focus.
    if (ziel != nullptr && ziel->isVisible() && ziel->isEnabled() && ziel->focusPolicy() != Qt::NoFocus)
        ziel->setFocus(Qt::OtherFocusReason);
}

void TDOZA_MainForm::FokusVonSeiteNehmen()
{
    // Qt would hand the focus of a page being hidden to the first field of the
    // new page, whose leaving then runs its range test unasked. The page
    // control keeps it instead; the field being left runs its exit steps now.
    QWidget *fokus = QApplication::focusWidget();
    QWidget *seite = pgcMain->currentWidget();
    if (fokus != nullptr && seite != nullptr && seite->isAncestorOf(fokus))
        pgcMain->tabBar()->setFocus(Qt::OtherFocusReason);
}

void TDOZA_MainForm::SeiteSetzen(int index)
{
    FokusVonSeiteNehmen();
    // Selecting a page by code does not count as the user's change of page.
    const QSignalBlocker stumm(pgcMain);
    // With currentChanged silenced, the strip keeps its old colours until pgcMainChange runs, as
    // SeiteWaehlen does next.
    pgcMain->setCurrentIndex(index);
}

void TDOZA_MainForm::SeiteWaehlen(int index)
{
    SeiteSetzen(index);
    pgcMainChange();
}

void TDOZA_MainForm::btnStammdatenWeiterClick()
{
    SeiteWaehlen(1);
    // The focus follows the sub-page last chosen: the precipitation edit on "R-Faktor bestimmen",
    // otherwise the R entry.
    FokusAuf(pgcR_FAK->currentIndex() == 0 ? static_cast<QWidget *>(edtRFNiederschlagsmenge) : edtRegenFaktor);
}

void TDOZA_MainForm::btnRF_Best_WeiterClick()
{
    SeiteWaehlen(2);
}

void TDOZA_MainForm::btnRF_Setz_WeiterClick()
{
    // The page is set before the focus, since FokusAuf skips hidden fields; the colours follow
    // last.
    SeiteSetzen(2);
    QWidget *const ziele[] = {DBgrdKBodenart, dbgrdKb, edtKFaktor};
    const int unter = pgcK_FAK->currentIndex();
    // Index -1, an empty control, gets no focus.
    if (unter >= 0 && unter < 3)
        FokusAuf(ziele[unter]);
    pgcMainChange();
}

void TDOZA_MainForm::btnKF_Erm_WeiterClick()
{
    SeiteWaehlen(3);
}

void TDOZA_MainForm::btnKF_Ber_WeiterClick()
{
    SeiteSetzen(3);
    FokusAuf(pgcLS_FAK->currentIndex() == 0 ? static_cast<QWidget *>(hrdgrpHangFormBerechnung) : edtLSFaktor);
    pgcMainChange();
}

void TDOZA_MainForm::btnLS_Ber_WeiterClick()
{
    SeiteSetzen(4);
    QWidget *const ziele[] = {dbgrdCFFruchtFolgen, dbgrdFruchtart, edtCFaktor};
    const int unter = pgcC_FAK->currentIndex();
    if (unter >= 0 && unter < 3)
        FokusAuf(ziele[unter]);
    pgcMainChange();
}

void TDOZA_MainForm::btnCF_Setz_WeiterClick()
{
    SeiteSetzen(5);
    FokusAuf(pgcP_FAK->currentIndex() == 0 ? static_cast<QWidget *>(hrdgrpBearbRichtung) : edtPFaktor);
    pgcMainChange();
}

void TDOZA_MainForm::btnCF_Berech_WeiterClick()
{
    SeiteWaehlen(5);
}

void TDOZA_MainForm::btnPF_Berech_WeiterClick()
{
    SeiteWaehlen(6);
}

void TDOZA_MainForm::btnTA_Setz_WeiterClick()
{
    // Page 7's pgcMainChange also runs the evaluation display.
    SeiteWaehlen(7);
}
