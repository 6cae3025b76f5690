// C page of the main window: C picked from the crop-rotation table by the term
// and kind of primary tillage, and C set by hand.
#include "app/Faktoren.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "app/Seitenbausteine.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "platform/DataSetGrid.h"

#include <QPushButton>
#include <QTabWidget>

// Builds page 0 and page 2 of pgcC_FAK. BitBtn1 and btnCF_Setz_Weiter already exist and are only
// moved into place. The tab order chains grid, both groups and both buttons.
void TDOZA_MainForm::CSeiteAufbauen()
{
    QWidget *bestimmen = pgcC_FAK->widget(0);

    dbgrdCFFruchtFolgen = new TDBGrid(bestimmen);
    dbgrdCFFruchtFolgen->setObjectName("dbgrdCFFruchtFolgen");
    // The grid shows the rows of Tabellen->dscC_Fak. HTBitBtn1Click reads its column from the
    // current row of the matching dataset dsyC_Fak.
    dbgrdCFFruchtFolgen->setDataSource(Tabellen->dscC_Fak);
    dbgrdCFFruchtFolgen->setSpalten({{"Fruchtfolge", QString(), 400}});
    dbgrdCFFruchtFolgen->setGeometry(16, 16, 424, 196);

    // The item order matters: ItemIndex is passed as the second argument to CFaktorSpalte.
    hrdgrpCFWendend = SeitenGruppe(bestimmen, "hrdgrpCFWendend", "Art Grundbodenbearbeitung",
                                   {"wendend", "nichtwendend (geringe Bodenbedeckung 10%)",
                                    "nichtwendend (hohe Bodenbedeckung 30%)"},
                                   QRect(456, 16, 320, 96));
    // ItemIndex is the term passed to CFaktorTermin and the first argument to CFaktorSpalte.
    hrdgrpCFHerbstFruehjahr = SeitenGruppe(bestimmen, "hrdgrpCFHerbstFruehjahr", "Termin Grundbodenbearbeitung",
                                           {"Grundbodenbearbeitung Herbst", "Grundbodenbearbeitung Frühjahr",
                                            "Grundbodenbearbeitung Herbst mit Zwischenfrucht"},
                                           QRect(456, 116, 320, 96));
    // A click runs the same check as a row change, so a term that the current rotation does not
    // allow is corrected at once.
    connect(hrdgrpCFHerbstFruehjahr, &THRadioGroup::OnClick, this, [this] { hrdgrpCFHerbstFruehjahrClick(); });

    HTBitBtn1 = SeitenKnopf(bestimmen, "HTBitBtn1", "C-Faktor bestimmen", 456, 228);
    connect(HTBitBtn1, &TBitBtn::OnClick, this, [this] { HTBitBtn1Click(); });
    BitBtn1->move(626, 228);

    QWidget::setTabOrder(dbgrdCFFruchtFolgen, hrdgrpCFWendend);
    QWidget::setTabOrder(hrdgrpCFWendend, hrdgrpCFHerbstFruehjahr);
    QWidget::setTabOrder(hrdgrpCFHerbstFruehjahr, HTBitBtn1);
    QWidget::setTabOrder(HTBitBtn1, BitBtn1);

    // The assignment replaces any earlier AfterScroll handler. From now on each row change of
    // dsyC_Fak runs the term check.
    Tabellen->dsyC_Fak->AfterScroll = [this](TDataSet *) { dsyC_FakAfterScroll(); };

    QWidget *setzen = pgcC_FAK->widget(2);
    edtCFaktor = SetzenFeld(setzen, "edtCFaktor", "C-Faktor");
    htbtbtnCF_Setzen = SeitenKnopf(setzen, "htbtbtnCF_Setzen", "C-Faktor setzen", 16, 56);
    connect(htbtbtnCF_Setzen, &TBitBtn::OnClick, this, [this] { htbtbtnCF_SetzenClick(); });
    btnCF_Setz_Weiter->move(186, 56);
    QWidget::setTabOrder(htbtbtnCF_Setzen, btnCF_Setz_Weiter);
}

// Keeps the term group on a term the current rotation allows. CFaktorTermin gets the rotation's Nr
// and the chosen term, and returns the term to show.
void TDOZA_MainForm::dsyC_FakAfterScroll()
{
    TDataSet *fruchtfolgen = Tabellen->dsyC_Fak;
    // A closed dataset, or RecNo 0 with no current row, leaves the group as it is.
    if (!fruchtfolgen->Active() || fruchtfolgen->RecNo() == 0)
        return;
    const int termin = hrdgrpCFHerbstFruehjahr->ItemIndex();
    const int erlaubt = CFaktorTermin(fruchtfolgen->FieldByName("Nr")->AsInteger(), termin);
    // The group is only written when the lookup returns a different term.
    if (erlaubt != termin)
        hrdgrpCFHerbstFruehjahr->setItemIndex(erlaubt);
}

void TDOZA_MainForm::hrdgrpCFHerbstFruehjahrClick()
{
    dsyC_FakAfterScroll();
}

// When CFaktorSpalte yields no column, edtC_Faktor keeps its value, but ModeCF still becomes
// tmAusgewaehlt.
void TDOZA_MainForm::HTBitBtn1Click()
{
    const char *spalte = CFaktorSpalte(hrdgrpCFHerbstFruehjahr->ItemIndex(), hrdgrpCFWendend->ItemIndex());
    if (spalte != nullptr)
        edtC_Faktor->setAsFloat(Tabellen->dsyC_Fak->FieldByName(spalte)->AsFloat());
    ModeCF = tmAusgewaehlt;
}

// Copies the hand-entered value into edtC_Faktor unchanged and marks the factor as set by hand.
void TDOZA_MainForm::htbtbtnCF_SetzenClick()
{
    edtC_Faktor->setAsFloat(edtCFaktor->AsFloat());
    ModeCF = tmGesetzt;
}
