/*
 * Implements the following-crop dialog. The constructor places a fixed top panel above a grid that
 * fills the rest of the window. The client dataset feeds, through its data source, both the grid
 * and the name field. Each scroll runs dsVorfruchtAfterScroll, which presets the main window's
 * tillage day, date and crop name. The button and a double-click both go to htbtbtn1Click, which
 * writes the crop number and season into the main window and closes with mrOk.
 */
#include "app/VorfruchtUnit.h"

#include "app/Ereignisfilter.h"
#include "app/Fruchtfolge.h"
#include "app/MainUnitZIRE.h"
#include "app/ReferenzTabellen.h"
#include "app/Seitenbausteine.h"
#include "controls/DBStringEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetQuelle.h"
#include "platform/DataSetSpeicher.h"
#include "platform/Format.h"
#include "platform/Steuerelement.h"

#include <QLabel>
#include <QVBoxLayout>

TVorfruchtForm::TVorfruchtForm(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("VorfruchtForm"));
    setWindowTitle(QStringLiteral("Folgefrucht"));
    resize(342, 658);
    setFont(FensterSchrift());

    auto *rahmen = new QVBoxLayout(this);
    auto *oben = new QWidget(this);
    oben->setObjectName(QStringLiteral("Panel1"));
    // The panel keeps 150 pixels; the grid, added with stretch 1, takes the remaining height.
    oben->setFixedHeight(150);
    rahmen->addWidget(oben);

    Label1 = new QLabel(QStringLiteral("Fruchtart des Folgejahres"), oben);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 4, 300, 16);
    edtFruchtart = new TDBStringEdit(oben);
    edtFruchtart->setObjectName(QStringLiteral("edtFruchtart"));
    edtFruchtart->setGeometry(8, 22, 308, 21);
    // It shows the current row's FL_LEG_NUTZUNG through the data source bound below.
    edtFruchtart->setTabStop(false);

    hrdgrpGrundbodenbearb = new THRadioGroup(oben);
    hrdgrpGrundbodenbearb->setObjectName(QStringLiteral("hrdgrpGrundbodenbearb"));
    hrdgrpGrundbodenbearb->setTitle(QStringLiteral("Grundbodenbearbeitung"));
    hrdgrpGrundbodenbearb->setColumns(2);
    // Index 0 is Herbst and 1 is Frühjahr; dsVorfruchtAfterScroll relies on this order when it
    // selects herbst ? 0 : 1.
    hrdgrpGrundbodenbearb->setItems({QStringLiteral("Herbst"), QString::fromUtf8("Frühjahr")});
    hrdgrpGrundbodenbearb->setItemIndex(0);
    hrdgrpGrundbodenbearb->setGeometry(8, 50, 308, 48);

    htbtbtn1 = new THTBitBtn(oben);
    htbtbtn1->setObjectName(QStringLiteral("htbtbtn1"));
    htbtbtn1->setText(QStringLiteral("Folgefrucht auswählen"));
    htbtbtn1->setGeometry(8, 106, 150, 28);
    connect(htbtbtn1, &TBitBtn::OnClick, this, [this] { htbtbtn1Click(); });
    htbtbtnAbort = new THTBitBtn(oben);
    htbtbtnAbort->setObjectName(QStringLiteral("htbtbtnAbort"));
    htbtbtnAbort->setKind(bkAbort);
    htbtbtnAbort->setText(QStringLiteral("Abbruch") + QString(17, QLatin1Char(' ')));
    htbtbtnAbort->setGeometry(166, 106, 150, 28);

    dsVorfrucht = new TClientDataSet(this);
    dscVorfrucht = new TDataSource(this);
    dscVorfrucht->setObjectName(QStringLiteral("dscVorfrucht"));
    dscVorfrucht->setDataSet(dsVorfrucht);

    dbgrd1 = new TDBGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    rahmen->addWidget(dbgrd1, 1);
    dbgrd1->setDataSource(dscVorfrucht);
    // Only one column is shown, 308 pixels wide, the same width as the panel's controls.
    dbgrd1->setSpalten({{QStringLiteral("FL_LEG_NUTZUNG"), QStringLiteral("Fruchtart"), 308}});
    connect(dbgrd1, &QAbstractItemView::doubleClicked, this, [this] { htbtbtn1Click(); });
    TEreignisFilter::TasteBinden(dbgrd1, [this](QChar &Key) { dbgrd1KeyPress(Key); });

    edtFruchtart->setDataSource(dscVorfrucht);
    edtFruchtart->setDataField(QStringLiteral("FL_LEG_NUTZUNG"));

    // The list is active from creation: opening it presets the main window
    // for the first crop in name order.
    dsVorfrucht->AfterScroll = [this](TDataSet *) { dsVorfruchtAfterScroll(); };
    // AfterScroll is assigned before the table is set up, so the first positioning already reaches
    // the handler.
    VorfruchtTabelleEinrichten(*dsVorfrucht);
    BildschirmMitte(this);
}

void TVorfruchtForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The result is reset on each showing, so the result of an earlier run is not carried over.
    setResult(mrNone);
}

void TVorfruchtForm::htbtbtn1Click()
{
    // Nothing is written without the main window or with an inactive or empty list, but the dialog
    // still closes with mrOk.
    if (ZIRE_MainForm != nullptr && dsVorfrucht->Active() && !dsVorfrucht->IsEmpty()) {
        ZIRE_MainForm->FolgefruchtNummer = dsVorfrucht->FieldByName(QStringLiteral("FAnr"))->AsInteger();
        // When the group is hidden it still holds the index set by dsVorfruchtAfterScroll, which
        // is 1 (Frühjahr).
        ZIRE_MainForm->FolgefruchtGBB = hrdgrpGrundbodenbearb->ItemIndex();
    }
    done(mrOk);
}

void TVorfruchtForm::dbgrd1KeyPress(QChar &Key)
{
    BuchstabenSprung(*dsVorfrucht, Key);
}

void TVorfruchtForm::dsVorfruchtAfterScroll()
{
    TDOZA_MainForm *haupt = ZIRE_MainForm;
    // With no main window or no rows, the main window's fields keep their values.
    if (haupt == nullptr || dsVorfrucht->IsEmpty())
        return;
    const int saat =
        haupt->GetStdTerminAussaat(dsVorfrucht->FieldByName(QStringLiteral("FAnr"))->AsInteger());
    bool herbst = false;
    // The crop's standard sowing day gives the tillage day after harvest, and herbst is set along
    // with it. The season choice is shown only for autumn tillage; otherwise it is hidden with
    // Frühjahr selected.
    const int tag = FolgefruchtVorgabe(saat, herbst);
    hrdgrpGrundbodenbearb->setVisible(herbst);
    hrdgrpGrundbodenbearb->setItemIndex(herbst ? 0 : 1);
    haupt->edtBBnachErnte->setAsInteger(tag);
    // The day number becomes a date in the year read from JahrEdit1.
    haupt->edtDBBnachErnte->setText(DateToStr(TagnummerDatum(tag, haupt->JahrEdit1->AsInteger())));
    // The name is trimmed because padded text columns carry trailing blanks.
    haupt->edtFolgefrucht->setText(
        dsVorfrucht->FieldByName(QStringLiteral("FL_LEG_NUTZUNG"))->AsString().trimmed());
}
