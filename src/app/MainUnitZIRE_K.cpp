// K factor page: mean K by soil class, detailed K from five sub-factors, or set by hand.
#include "app/Faktoren.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/StringEdit.h"
#include "platform/DataSetGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

TDBGrid *KGrid(QWidget *seite, const QString &name, TDataSource *quelle, const QList<TDBGridSpalte> &spalten,
               const QRect &lage)
{
    auto *grid = new TDBGrid(seite);
    grid->setObjectName(name);
    grid->setDataSource(quelle);
    grid->setSpalten(spalten);
    grid->setGeometry(lage);
    return grid;
}

} // namespace

// Builds the three sub-pages of pgcK_FAK and wires their buttons and the scroll hook of dsyEntst.
// It only moves the btnKF_*_Weiter buttons, so they, the page control and Tabellen must exist
// before this runs.
void TDOZA_MainForm::KSeiteAufbauen()
{
    // Sub-page 0: soil type, then one of its condition levels, then an origin.
    QWidget *mittel = pgcK_FAK->widget(0);
    // The three grids sit side by side, showing soil types, condition levels and origins; moving
    // through dsyEntst, the class table, fills the read-only fields via dsyEntstAfterScroll.
    DBgrdKBodenart = KGrid(mittel, "DBgrdKBodenart", Tabellen->dscBA, {{"Bodenart", "Bodenart", 90}},
                           QRect(16, 16, 110, 300));
    DBGrid2 = KGrid(mittel, "DBGrid2", Tabellen->dscZST, {{"ZustStufe", "Zustandsstufe", 90, Qt::AlignHCenter}},
                    QRect(136, 16, 110, 300));
    DBGrid3 = KGrid(mittel, "DBGrid3", Tabellen->dscEntst, {{"Entstehung", "Entstehung", 90}},
                    QRect(256, 16, 110, 300));

    SeitenBeschriftung("Klassenzeichen", mittel, 392, 20);
    edtKlassenzeichen = new TStringEdit(mittel);
    edtKlassenzeichen->setObjectName("edtKlassenzeichen");
    edtKlassenzeichen->setGeometry(500, 16, 100, 24);
    // Only dsyEntstAfterScroll writes this field, so the user cannot edit it.
    edtKlassenzeichen->SetRO(true);
    SeitenBeschriftung("Bodenzahl", mittel, 392, 54)->setObjectName("lblBoden_Zahl");
    edtBoden_Zahl = SeitenIntEdit(mittel, "edtBoden_Zahl", 500, 50, 60, QString());
    edtBoden_Zahl->SetRO(true);
    edtBoden_Zahl->setMaxWert(100);
    edtBoden_Zahl->setIsGrossKleinTest(Max_Grenz_Min_Grenz);
    // The user cannot change the value, so no range test may hold the focus in
    // the field: a class like "L 6 V " carries 432. The field is not entered.
    edtBoden_Zahl->setFocusPolicy(Qt::NoFocus);
    // Hidden field that carries the condition level of the current class row into
    // htbtbtnKF_ermittelnClick, which picks the mean K by it.
    edtZustandsstufe = SeitenIntEdit(mittel, "edtZustandsstufe", 500, 84, 60, QString());
    edtZustandsstufe->SetRO(true);
    edtZustandsstufe->setMaxWert(7);
    edtZustandsstufe->setIsGrossKleinTest(Max_Grenz_Min_Grenz);
    edtZustandsstufe->setVisible(false);

    // Only the calculate button is created here; btnKF_Erm_Weiter already exists and is just
    // placed under it.
    htbtbtnKF_ermitteln = SeitenKnopf(mittel, "htbtbtnKF_ermitteln", "K-Faktor ermitteln", 392, 100);
    btnKF_Erm_Weiter->move(392, 144);
    // TabFolge chains the focus order of the widgets in the sequence listed.
    TabFolge({DBgrdKBodenart, DBGrid2, DBGrid3, htbtbtnKF_ermitteln, btnKF_Erm_Weiter});

    // Sub-page 1: the sub-factors written by the calculation, under their labels.
    QWidget *berechnen = pgcK_FAK->widget(1);
    // Pairs the address of a form member with its object name and label, so one loop creates and
    // stores all six result fields.
    struct Teilfaktor
    {
        // Receives the field created in the loop, so the form member points to it afterwards.
        TFloatEdit **edit;
        const char *name;
        const char *beschriftung;
    };
    const Teilfaktor teilfaktoren[] = {
        {&edtKb, "edtKb", "Kb"}, {&edtKh, "edtKh", "Kh"}, {&edtKa, "edtKa", "Ka"},
        {&edtKd, "edtKd", "Kd"}, {&edtKs, "edtKs", "Ks"}, {&edtK, "edtK", "K-Faktor"},
    };
    // Fields step 96 px to the right: x = 16, 112, 208, 304, 400, 496 for Kb to K.
    int links = 16;
    for (const Teilfaktor &t : teilfaktoren) {
        SeitenBeschriftung(t.beschriftung, berechnen, links, 4, 80);
        *t.edit = SeitenFloatEdit(berechnen, t.name, links, 22);
        (*t.edit)->setTabStop(false);
        links += 96;
    }

    // The five sub-factor tables, each grid under its label.
    struct Teiltabelle
    {
        // Receives the created grid, as with Teilfaktor above.
        TDBGrid **grid;
        const char *name;
        const char *beschriftung;
        TDataSource *quelle;
        QList<TDBGridSpalte> spalten;
        QRect lage;
    };
    const Teiltabelle teiltabellen[] = {
        {&dbgrdKb, "dbgrdKb", "Kb bodenartbedingter Anteil", Tabellen->dscKb_Faktor,
         {{"Bodenart", "Bodenart", 150}}, QRect(16, 78, 172, 176)},
        {&dbgrdKh, "dbgrdKh", "Kh humusgehaltbedingter Anteil", Tabellen->dscKh_Faktor,
         {{"Massenanteil", "Massenanteil", 100}, {"Kurzzeichen", "Kurzzeichen", 90}}, QRect(204, 78, 210, 110)},
        {&dbgrdKa, "dbgrdKa", "Ka aggregatgrößenabhängiger Anteil", Tabellen->dscKa_Faktor,
         {{"Benennung", "Benennung", 170}, {"Aggregatgroesse", "Aggregatgroesse", 110}}, QRect(430, 78, 300, 130)},
        {&dbgrdKd, "dbgrdKd", "Kd wasserdurchlässigkeitsabhängigedr Anteil", Tabellen->dscKd_Faktor,
         {{"Wasserdurchlass_cm_d", "Wasserdurchlass cm/d", 140},
          {"Wasserdurchlass_m_s", "Wasserdurchlass_m_s", 260},
          {"Kurzzeichen", "Kurzzeichen", 80}},
         QRect(16, 282, 500, 160)},
        {&dbgrdKs, "dbgrdKs", "Ks grobbodenbedeckungsabhängiger Anteil", Tabellen->dscKs_Faktor,
         {{"Volumenanteil", "Volumenanteil", 100},
          {"Kurzzeichen", "Kurzzeichen", 100},
          {"Grobbodenbedeckung", "Grobbodenbedeckung", 140}},
         QRect(530, 282, 360, 160)},
    };
    for (const Teiltabelle &t : teiltabellen) {
        // Each label sits 18 px above its grid's top edge, at the grid's left, 300 px wide;
        // fromUtf8 keeps the umlauts in the labels.
        SeitenBeschriftung(QString::fromUtf8(t.beschriftung), berechnen, t.lage.left(), t.lage.top() - 18, 300);
        *t.grid = KGrid(berechnen, t.name, t.quelle, t.spalten, t.lage);
    }

    // When this percentage is non-zero, KFaktorBerechnen derives Ks from it instead of taking the
    // selected Ks table row.
    SeitenBeschriftung("Grobbodenanteil Oberboden in %", berechnen, 750, 60, 220);
    edtGrobbodenanteil = SeitenIntEdit(berechnen, "edtGrobbodenanteil", 750, 78);
    htbtbtnBerechneK = SeitenKnopf(berechnen, "htbtbtnBerechneK", "K-Faktor berechnen", 750, 120);
    btnKF_Ber_Weiter->move(750, 164);
    // Focus follows the inputs in calculation order, with the coarse-soil percentage placed
    // between the Ka and Kd grids.
    TabFolge({dbgrdKb, dbgrdKh, dbgrdKa, edtGrobbodenanteil, dbgrdKd, dbgrdKs, htbtbtnBerechneK, btnKF_Ber_Weiter});

    QWidget *setzen = pgcK_FAK->widget(2);
    // Sub-page 2: a hand-entered K, copied unchanged to edtK_Faktor by htbtbtnKF_SetzenClick.
    edtKFaktor = SetzenFeld(setzen, "edtKFaktor", "K-Faktor");
    htbtbtnKF_Setzen = SeitenKnopf(setzen, "htbtbtnKF_Setzen", "K-Faktor setzen", 16, 56);
    btnKF_Setz_Weiter->move(16, 100);

    connect(htbtbtnKF_ermitteln, &TBitBtn::OnClick, this, [this] { htbtbtnKF_ermittelnClick(); });
    connect(htbtbtnBerechneK, &TBitBtn::OnClick, this, [this] { htbtbtnBerechneKClick(); });
    connect(htbtbtnKF_Setzen, &TBitBtn::OnClick, this, [this] { htbtbtnKF_SetzenClick(); });
    // Plain assignment: this replaces any AfterScroll handler set on dsyEntst earlier.
    Tabellen->dsyEntst->AfterScroll = [this](TDataSet *) { dsyEntstAfterScroll(); };
}

// Runs after each move on the class table. It copies the current class into the read-only fields
// and into the result page's edtBodenzahl, resets the permeability table and positions the mean-K
// table for htbtbtnKF_ermittelnClick.
void TDOZA_MainForm::dsyEntstAfterScroll()
{
    TDataSet *klassen = Tabellen->dsyEntst;
    const QString klassenzeichen = klassen->FieldByName("Klassenzeichen")->AsString();
    // Trimmed first, so a Klassenzeichen of only spaces also clears all four fields.
    if (klassenzeichen.trimmed().isEmpty()) {
        // The placeholder row "-", or no row at all.
        edtKlassenzeichen->clear();
        edtBoden_Zahl->clear();
        edtBodenzahl->clear();
        edtZustandsstufe->clear();
        return;
    }
    edtKlassenzeichen->setText(klassenzeichen);
    // Example: a row with Bodenzahl 55 sets both edtBoden_Zahl and edtBodenzahl to 55.
    const int bodenzahl = klassen->FieldByName("Bodenzahl")->AsInteger();
    edtBoden_Zahl->setAsInteger(bodenzahl);
    edtBodenzahl->setAsInteger(bodenzahl); // the result page's soil value
    Tabellen->dsyKd_Faktor->First(); // a new class starts at permeability "nicht bekannt"
    // Moor classes have no mean-K row: the mean-K table stays where it was.
    const TField *kf = klassen->FieldByName("K_F");
    // K_F is matched against the ID column of dsyK_Faktor to select that class's mean-K row.
    if (!kf->IsNull())
        Tabellen->dsyK_Faktor->Locate("ID", kf->AsInteger());
    edtZustandsstufe->setAsInteger(klassen->FieldByName("ZustStufe")->AsInteger());
}

// Reads both mean-K columns of the dsyK_Faktor row chosen by dsyEntstAfterScroll. KMittelNachStufe
// then gets the condition level from edtZustandsstufe and yields K for the result strip.
void TDOZA_MainForm::htbtbtnKF_ermittelnClick()
{
    const TDataSet *mittelK = Tabellen->dsyK_Faktor;
    edtK_Faktor->setAsFloat(KMittelNachStufe(edtZustandsstufe->AsInteger(),
                                             mittelK->FieldByName("Zustandsstufe_KL_4")->AsFloat(),
                                             mittelK->FieldByName("Zustandsstufe_GR_5")->AsFloat()));
    // ModeKF records how K was obtained: selected by class here, calculated, or set by hand.
    ModeKF = tmAusgewaehlt;
}

void TDOZA_MainForm::htbtbtnBerechneKClick()
{
    // ModeKF becomes tmBerechnet even when KFaktorBerechnen returns early because a table is
    // inactive.
    KFaktorBerechnen();
    ModeKF = tmBerechnet;
}

// Takes Ka, Kb, Kd and Kh from the current rows of their tables, and Ks from the table or the
// coarse-soil percentage. It shows each sub-factor and passes them to KFaktorAusTeilfaktoren for
// edtK and edtK_Faktor.
void TDOZA_MainForm::KFaktorBerechnen()
{
    TReferenzTabellen &t = *Tabellen;
    // If any of the five tables is inactive, nothing is read and every field keeps its previous
    // value.
    for (const TDataSet *tabelle : {t.dsyKa_Faktor, t.dsyKb_Faktor, t.dsyKd_Faktor, t.dsyKh_Faktor, t.dsyKs_Faktor})
        if (!tabelle->Active())
            return;
    const long double ka = t.dsyKa_Faktor->FieldByName("Ka")->AsFloat();
    const long double kb = t.dsyKb_Faktor->FieldByName("KB")->AsFloat();
    const long double kd = t.dsyKd_Faktor->FieldByName("Kd")->AsFloat();
    const long double kh = t.dsyKh_Faktor->FieldByName("Kh")->AsFloat();
    edtKa->setAsFloat(ka);
    edtKb->setAsFloat(kb);
    edtKd->setAsFloat(kd);
    edtKh->setAsFloat(kh);
    const int grobbodenProzent = edtGrobbodenanteil->AsInteger();
    // Example: 20 typed in edtGrobbodenanteil gives Ks = KsAusGrobbodenanteil(20); 0 falls back to
    // the Ks column of the selected dsyKs_Faktor row.
    if (grobbodenProzent != 0)
        edtKs->setAsFloat(KsAusGrobbodenanteil(grobbodenProzent));
    else
        edtKs->setAsFloat(t.dsyKs_Faktor->FieldByName("Ks")->AsFloat());
    // Ks enters as its field shows it (two decimals), the others at full precision;
    // the strip receives K as edtK shows it.
    edtK->setAsFloat(KFaktorAusTeilfaktoren(kb, kh, ka, kd, edtKs->AsFloat()));
    edtK_Faktor->setAsFloat(edtK->AsFloat());
}

// Copies the hand-entered K unchanged into the result strip's edtK_Faktor.
void TDOZA_MainForm::htbtbtnKF_SetzenClick()
{
    edtK_Faktor->setAsFloat(edtKFaktor->AsFloat());
    ModeKF = tmGesetzt;
}
