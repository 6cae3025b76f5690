// The print dialog "Arbeitsblatt drucken", opened from a sheet panel's
// toolbar as the user does and answered through the modal seam.
#include "controls/HCheckBox.h"
#include "controls/HRadioGroup.h"
#include "controls/HSpinEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"
#include "platform/Printer.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/Abschneidetest.h"
#include "support/Druckblatt.h"
#include "support/ModalSkript.h"
#include "support/PdfWoerter.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

// Drives the sheet print dialog as a user would, through the panel's buttons, with ModalSkript
// steps answering each modal window in the order it appears.
class tst_DruckenUnit_Form : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aufbau_data();
    void aufbau();
    void textePassen_data();
    void textePassen();
    void laedtEinstellungen();
    void raenderUnterMindestmassWerdenAngehoben();
    void ausrichtungHorizontal();
    void ausrichtungWieGespeichert_data();
    void ausrichtungWieGespeichert();
    void druckerauswahlUebernimmtAusrichtung_data();
    void druckerauswahlUebernimmtAusrichtung();
    void seitenAuswahlSetztVonBisZurueck();
    void abbrechenBehaeltRaender();
    void schliessenUebernimmtTexte();
    void leeresBlattDrucktNicht();
    void druckerFehlerLaesstDialogOffen();
    void leereAuswahlDrucktNichts_data();
    void leereAuswahlDrucktNichts();
    void pdfWirdGemeldetUndNieErsetzt();
    void fusszeileZeigtSeitenzahlen();
    void fortschrittBeimDrucken();
    void ohneBlattNurLayout();

private:
    // Opens the dialog through the panel's button and runs `schritt` on it.
    void oeffne(bool drucken, const std::function<int(TBlattDruckenForm *)> &schritt);
    // Opens the dialog for printing, runs `vorher` on it and clicks "Drucken";
    // answers the notice that follows and returns its text.
    QString drucke(const std::function<void(TBlattDruckenForm *)> &vorher);
    // The printer's file, with no earlier printout under it or its next free name.
    QString neuesPdf();

    // A fresh panel filled with data for six pages; it is made in init and destroyed in cleanup.
    std::unique_ptr<THF1Book> m_buch;
    // Receives every PDF the tests print, so no printout is left outside the test.
    QTemporaryDir m_ordner;
};

namespace {

void klicke(QWidget *w)
{
    // Checked first, so a hidden or disabled button fails the test instead of swallowing the
    // click.
    QVERIFY(w->isVisible() && w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
}

void waehle(THRadioGroup *g, int item)
{
    // The click goes 6 px in from the left and halfway down, onto the item's indicator; the index
    // check shows that it took effect.
    QTest::mouseClick(g->Button(item), Qt::LeftButton, {}, QPoint(6, g->Button(item)->height() / 2));
    QCOMPARE(g->ItemIndex(), item);
}

// Types into a field and leaves it with Tab, as the user does.
void tippe(QWidget *feld, const QString &text)
{
    // The focus may go to a child such as a spin edit's inner editor, so the keys go to whatever
    // widget really has the focus.
    feld->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(feld->hasFocus() || feld->isAncestorOf(QApplication::focusWidget()));
    QWidget *ziel = QApplication::focusWidget();
    // Ctrl+A and Backspace clear the old text first; the final Tab leaves the field, so its checks
    // on leaving run, such as raising a value to its minimum.
    QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ziel, Qt::Key_Backspace);
    QTest::keyClicks(ziel, text);
    QTest::keyClick(ziel, Qt::Key_Tab);
}

} // namespace

void tst_DruckenUnit_Form::initTestCase()
{
    // Every printout goes into this folder, so it has to exist.
    QVERIFY(m_ordner.isValid());
}

void tst_DruckenUnit_Form::init()
{
    // Resets the globals and the shared printer to portrait with no unprintable strips, points the
    // output at the test folder, and then reads the measures and pixels again so the dialog starts
    // from plain A4.
    DruckEinstellungenZuruecksetzen();
    Printer().setPageOrientation(QPageLayout::Portrait);
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    Printer().setOutputFileName(m_ordner.filePath("blatt.pdf"));
    DruckerMasseHolen();
    DruckPixelBerechnen();
    m_buch = std::make_unique<THF1Book>();
    m_buch->resize(700, 300);
    // Fills the sheet to 2 pages across and 3 down, as aufbau checks.
    SechsSeitenFuellen(*m_buch);
    m_buch->show();
    // Waits for the window to be shown, since mouse clicks on a window that is not yet shown do
    // not arrive.
    QVERIFY(QTest::qWaitForWindowExposed(m_buch.get()));
}

void tst_DruckenUnit_Form::cleanup()
{
    // The panel goes first; then the shared printer is put back, because other tests read it after
    // this one.
    m_buch.reset();
    DruckEinstellungenZuruecksetzen();
    Printer().setPageOrientation(QPageLayout::Portrait);
    Printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    DruckerMasseHolen();
    DruckPixelBerechnen();
}

void tst_DruckenUnit_Form::oeffne(bool drucken, const std::function<int(TBlattDruckenForm *)> &schritt)
{
    // The script's step answers the next modal window. A window that is not the print form is
    // cancelled, so the test cannot hang.
    ModalSkript skript;
    bool gesehen = false;
    skript.dann([&](QDialog *fenster) {
        gesehen = true;
        auto *dialog = qobject_cast<TBlattDruckenForm *>(fenster);
        if (dialog == nullptr)
            return int(mrCancel);
        return schritt(dialog);
    });
    klicke(drucken ? m_buch->SpeedButtonDrucken : m_buch->SpeedButtonDruckEinstellung);
    QVERIFY(gesehen);
    // Apart from the scripted window, no unexpected one may have opened.
    QCOMPARE(skript.unerwartet(), 0);
}

void tst_DruckenUnit_Form::aufbau_data()
{
    QTest::addColumn<bool>("drucken");
    QTest::newRow("for printing") << true;
    QTest::newRow("page settings only") << false;
}

void tst_DruckenUnit_Form::aufbau()
{
    QFETCH(bool, drucken);
    oeffne(drucken, [&](TBlattDruckenForm *d) {
        // The checks run inside their own lambda: a failing QCOMPARE returns from it only, so the
        // step still returns mrCancel and the modal dialog closes.
        [&] {
            QCOMPARE(d->windowTitle(), QString("Arbeitsblatt drucken"));
            QCOMPARE(d->font().family(), QString("Tahoma"));
            QCOMPARE(d->font().pointSize(), 8);
            // The resolved font is only checked where the Tahoma file is installed; elsewhere Qt
            // substitutes another family.
            if (QFile::exists("/usr/share/wine/fonts/tahoma.ttf"))
                QCOMPARE(QFontInfo(d->font()).family(), QString("Tahoma"));
            QCOMPARE(d->width(), 775);
            // Window heights 723 and 606 less the 34 pixels of the frame.
            QCOMPARE(d->height(), drucken ? 689 : 572);
            // Print mode shows Drucken, Abbruch and the page choice; page-settings mode shows only
            // OK.
            QCOMPARE(d->HTBitBtnOK->isVisible(), !drucken);
            for (QWidget *w : std::initializer_list<QWidget *>{
                     d->RadioGroupSeitenAuswahl, d->IntEditVonBlatt, d->IntEditBisBlatt, d->LabelVonBlatt,
                     d->LabelBisBlatt, d->HTBitBtnDrucken, d->HTBitBtnAbbruch})
                QCOMPARE(w->isVisible(), drucken);
            // The focus arrives after the window is shown, so the check polls.
            QTRY_COMPARE(QApplication::focusWidget(), d->HTBitBtnDruckerauswahl);
            const QPoint mitte = d->screen()->availableGeometry().center();
            // The window is centred on the screen's free area, within 3 px for rounding.
            QVERIFY(qAbs(d->frameGeometry().center().x() - mitte.x()) <= 3);
            QVERIFY(qAbs(d->frameGeometry().center().y() - mitte.y()) <= 3);
            QCOMPARE(d->PanelBlatt->width(), 177);
            QCOMPARE(d->PanelBlatt->height(), 240);
            QCOMPARE(d->StringEditKopfText->width(), 570);
            QCOMPARE(d->StringEditFussText->text(), QString("Seite &P von &N"));
            QCOMPARE(d->RadioGroupAusrichtung->Items(), QStringList({"Vertikal", "Horizontal"}));
            QCOMPARE(d->RadioGroupSkalierung->ItemIndex(), 2);
            QCOMPARE(d->RadioGroupSeitenAuswahl->ItemIndex(), 0);
            QVERIFY(!d->IntEditVonBlatt->isEnabled());
            QVERIFY(!d->HCheckBoxKopfzeileDrucken->isChecked());
            QVERIFY(!d->HCheckBoxUeberschriften->isChecked());
            QVERIFY(d->HCheckBoxWiederholungszeile->isChecked());
            for (TIntEdit *zahl : {d->IntEditSeitenQuer, d->IntEditSeitenHoch, d->IntEditSeitenGesamt}) {
                QVERIFY(zahl->RO());
                QVERIFY(!zahl->TabStop());
            }
            // 2 pages across times 3 down gives the 6 pages that SechsSeitenFuellen fills.
            QCOMPARE(d->IntEditSeitenQuer->AsInteger(), 2);
            QCOMPARE(d->IntEditSeitenHoch->AsInteger(), 3);
            QCOMPARE(d->IntEditSeitenGesamt->AsInteger(), 6);
            for (THSpinEdit *rand : {d->HSpinEditKopf, d->HSpinEditOben, d->HSpinEditLinks,
                                     d->HSpinEditRechts, d->HSpinEditUnten, d->HSpinEditFuss})
                QCOMPARE(rand->IsGrossKleinTest(), Max_Free_Min_Korr);
        }();
        return int(mrCancel);
    });
}

void tst_DruckenUnit_Form::textePassen_data()
{
    // The same two rows as aufbau: print mode and page-settings mode.
    aufbau_data();
}

void tst_DruckenUnit_Form::textePassen()
{
    QFETCH(bool, drucken);
    oeffne(drucken, [&](TBlattDruckenForm *d) {
        [&] {
            const QRect flaeche = d->rect();
            // Only direct children are compared, since nested widgets have geometry relative to
            // their own parent.
            const QList<QWidget *> kinder = d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            QList<QWidget *> sichtbar;
            for (QWidget *w : kinder)
                if (w->isVisible())
                    sichtbar << w;
            for (QWidget *w : sichtbar) {
                QVERIFY2(flaeche.contains(w->geometry()), qPrintable(w->objectName()));
                // No two controls of the window cover each other.
                for (QWidget *v : sichtbar)
                    if (v != w)
                        QVERIFY2(!w->geometry().intersects(v->geometry()),
                                 qPrintable(w->objectName() + " / " + v->objectName()));
            }
            // Collects the texts that are cut off, listing them all in the failure message.
            const QStringList abgeschnitten = AbgeschnitteneTexte(d);
            QVERIFY2(abgeschnitten.isEmpty(), qPrintable(abgeschnitten.join('\n')));
            for (QLabel *l : d->findChildren<QLabel *>()) {
                if (!l->isVisible())
                    continue;
                const QFontMetrics fm(l->font());
                QVERIFY2(fm.horizontalAdvance(l->text()) <= l->contentsRect().width(), qPrintable(l->text()));
                QVERIFY2(fm.height() <= l->contentsRect().height(), qPrintable(l->text()));
            }
            for (QAbstractButton *k : d->findChildren<QAbstractButton *>()) {
                if (!k->isVisible())
                    continue;
                QVERIFY2(k->sizeHint().width() <= k->width(), qPrintable(k->text()));
                QVERIFY2(k->sizeHint().height() <= k->height(), qPrintable(k->text()));
            }
            for (QGroupBox *g : d->findChildren<QGroupBox *>()) {
                if (!g->isVisible())
                    continue;
                QVERIFY2(g->minimumSizeHint().width() <= g->width(), qPrintable(g->title()));
                QVERIFY2(g->minimumSizeHint().height() <= g->height(), qPrintable(g->title()));
            }
            for (THSpinEdit *rand : d->findChildren<THSpinEdit *>())
                QVERIFY2(rand->sizeHint().height() <= rand->height(), qPrintable(rand->objectName()));
            // Only the dialog's own line edits are checked; the ones inside spin edits are covered
            // by the spin-edit loop.
            for (QLineEdit *feld : d->findChildren<QLineEdit *>())
                if (feld->isVisible() && feld->parentWidget() == d)
                    QVERIFY2(feld->sizeHint().height() <= feld->height(), qPrintable(feld->objectName()));
            // The window as drawn, for a look at it.
            const QString ordner = BildschirmfotoOrdner();
            // The screenshot is only saved for a look; nothing is compared against it.
            d->grab().save(ordner + (drucken ? "/blatt-drucken.png" : "/blatt-seiteneinstellung.png"));
        }();
        return int(mrCancel);
    });
}

void tst_DruckenUnit_Form::laedtEinstellungen()
{
    // Globals set before opening must show up in the fields.
    KopfAbstand = 11;
    RandOben = 22;
    RandLinks = 15;
    RandRechts = 17;
    RandUnten = 24;
    FussAbstand = 9;
    GroessenStufe = 0;
    MitUeberschriften = 1;
    MitWiederholungszeile = 0;
    oeffne(false, [&](TBlattDruckenForm *d) {
        [&] {
            QCOMPARE(d->HSpinEditKopf->AsInteger(), 11);
            QCOMPARE(d->HSpinEditOben->AsInteger(), 22);
            QCOMPARE(d->HSpinEditLinks->AsInteger(), 15);
            QCOMPARE(d->HSpinEditRechts->AsInteger(), 17);
            QCOMPARE(d->HSpinEditUnten->AsInteger(), 24);
            QCOMPARE(d->HSpinEditFuss->AsInteger(), 9);
            QCOMPARE(d->RadioGroupSkalierung->ItemIndex(), 0);
            QVERIFY(d->HCheckBoxUeberschriften->isChecked());
            QVERIFY(!d->HCheckBoxWiederholungszeile->isChecked());
        }();
        // OK writes the fields back; the checks after the dialog show the same values come back
        // unchanged.
        klicke(d->HTBitBtnOK);
        return d->result();
    });
    QCOMPARE(KopfAbstand, 11);
    QCOMPARE(RandOben, 22);
    QCOMPARE(RandLinks, 15);
    QCOMPARE(RandRechts, 17);
    QCOMPARE(RandUnten, 24);
    QCOMPARE(FussAbstand, 9);
    QCOMPARE(GroessenStufe, 0);
    QCOMPARE(MitUeberschriften, 1);
    QCOMPARE(MitWiederholungszeile, 0);
}

void tst_DruckenUnit_Form::raenderUnterMindestmassWerdenAngehoben()
{
    // A printer with unprintable strips of 5, 6, 7 and 8 mm.
    Printer().setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    oeffne(false, [&](TBlattDruckenForm *d) {
        [&] {
            // The header field takes the top minimum and the footer field the bottom minimum, in
            // whole mm.
            QCOMPARE(d->HSpinEditLinks->Minwert(), 5);
            QCOMPARE(d->HSpinEditOben->Minwert(), 6);
            QCOMPARE(d->HSpinEditKopf->Minwert(), 6);
            QCOMPARE(d->HSpinEditRechts->Minwert(), 7);
            QCOMPARE(d->HSpinEditUnten->Minwert(), 8);
            QCOMPARE(d->HSpinEditFuss->Minwert(), 8);
            // 2 is typed below the minimum of 5 and is raised to 5 when the field is left.
            tippe(d->HSpinEditLinks, "2");
            QCOMPARE(d->HSpinEditLinks->AsInteger(), 5);
            tippe(d->HSpinEditFuss, "3");
            QCOMPARE(d->HSpinEditFuss->AsInteger(), 8);
            // Larger margins are taken as typed.
            tippe(d->HSpinEditRechts, "45");
            QCOMPARE(d->HSpinEditRechts->AsInteger(), 45);
        }();
        klicke(d->HTBitBtnOK);
        return d->result();
    });
    // The raised values, not the typed ones, reach the globals.
    QCOMPARE(RandLinks, 5);
    QCOMPARE(FussAbstand, 8);
    QCOMPARE(RandRechts, 45);
}

void tst_DruckenUnit_Form::ausrichtungHorizontal()
{
    oeffne(true, [&](TBlattDruckenForm *d) {
        [&] {
            // The portrait size is kept, to show that width and height swap.
            const int breiteHoch = PhysicalWidth;
            const int hoeheHoch = PhysicalHeight;
            waehle(d->RadioGroupAusrichtung, 1);
            QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Landscape);
            // The page preview halves its height from 240 to 120 for landscape.
            QCOMPARE(d->PanelBlatt->height(), 120);
            QCOMPARE(PhysicalWidth, hoeheHoch);
            QCOMPARE(PhysicalHeight, breiteHoch);
            // The content width is recomputed from the new, wider page.
            QCOMPARE(InhaltBreite, hoeheHoch - (RandLinksPixel + RandRechtsPixel));
            QCOMPARE(Ausrichtung, 1);
            // Wider pages: 9 columns of the 10 fit on the first page, the rows need more pages down.
            QCOMPARE(d->IntEditSeitenQuer->AsInteger(), 2);
            QCOMPARE(m_buch->IntCells(9, 0), 1);
            QVERIFY(d->IntEditSeitenHoch->AsInteger() > 3);
            // Turning back undoes everything, down to the total of 6 pages.
            waehle(d->RadioGroupAusrichtung, 0);
            QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Portrait);
            QCOMPARE(d->PanelBlatt->height(), 240);
            QCOMPARE(PhysicalWidth, breiteHoch);
            QCOMPARE(d->IntEditSeitenGesamt->AsInteger(), 6);
        }();
        return int(mrCancel);
    });
}

void tst_DruckenUnit_Form::ausrichtungWieGespeichert_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<bool>("druckerQuer"); // as another window left the printer
    QTest::newRow("portrait after a screen print turned the printer") << 0 << true;
    QTest::newRow("portrait on a portrait printer") << 0 << false;
    QTest::newRow("landscape after the report turned the printer") << 1 << false;
    QTest::newRow("landscape on a landscape printer") << 1 << true;
}

void tst_DruckenUnit_Form::ausrichtungWieGespeichert()
{
    QFETCH(int, gespeichert);
    QFETCH(bool, druckerQuer);
    Ausrichtung = gespeichert;
    // In two rows the printer is left turned the other way; the dialog has to apply the saved
    // orientation.
    Printer().setPageOrientation(druckerQuer ? QPageLayout::Landscape : QPageLayout::Portrait);
    const bool quer = gespeichert == 1;
    // Clears earlier output, so the PDF read below holds only this printout.
    const QString datei = neuesPdf();

    drucke([&](TBlattDruckenForm *d) {
        QCOMPARE(d->RadioGroupAusrichtung->ItemIndex(), gespeichert);
        QCOMPARE(d->PanelBlatt->height(), quer ? 120 : 240);
        QCOMPARE(Printer().pageLayout().orientation(), quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(PhysicalWidth > PhysicalHeight, quer);
        // Portrait: 2 pages across and 3 down; landscape needs more pages down.
        QCOMPARE(d->IntEditSeitenQuer->AsInteger(), 2);
        if (quer)
            QVERIFY(d->IntEditSeitenHoch->AsInteger() > 3);
        else
            QCOMPARE(d->IntEditSeitenHoch->AsInteger(), 3);
    });
    const PdfSeiten seiten = PdfSeitenLesen(datei);
    // The default page choice, item 0, prints a single page.
    QCOMPARE(seiten.anzahl, 1);
    QCOMPARE(seiten.breiteMm > seiten.hoeheMm, quer);
}

void tst_DruckenUnit_Form::druckerauswahlUebernimmtAusrichtung_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<bool>("dialogQuer"); // what the user chooses in the printer setup
    QTest::newRow("turned to landscape") << 0 << true;
    QTest::newRow("turned back to portrait") << 1 << false;
}

void tst_DruckenUnit_Form::druckerauswahlUebernimmtAusrichtung()
{
    QFETCH(int, gespeichert);
    QFETCH(bool, dialogQuer);
    Ausrichtung = gespeichert;
    const QString datei = neuesPdf();
    // Steps run in order: the print form, then the printer setup it opens, then the notice naming
    // the file.
    ModalSkript skript;
    int hochVorher = 0;
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        // The pages down before the change, to show that they were counted again.
        hochVorher = d->IntEditSeitenHoch->AsInteger();
        // This opens the printer setup inside this step; the second step answers it before the
        // click returns.
        klicke(d->HTBitBtnDruckerauswahl);
        [&] {
            QCOMPARE(d->RadioGroupAusrichtung->ItemIndex(), dialogQuer ? 1 : 0);
            QCOMPARE(d->PanelBlatt->height(), dialogQuer ? 120 : 240);
            QCOMPARE(Ausrichtung, dialogQuer ? 1 : 0);
            QCOMPARE(PhysicalWidth > PhysicalHeight, dialogQuer);
            QVERIFY(d->IntEditSeitenHoch->AsInteger() != hochVorher);
        }();
        klicke(d->HTBitBtnDrucken);
        return d->result();
    });
    // The printer setup dialog: the user turns the paper.
    skript.dann([&](QDialog *fenster) {
        [&] {
            // The setup dialog comes in its setup form, with OK and no Drucken button.
            QCOMPARE(fenster->objectName(), QString("PrinterSetupDialog"));
            QVERIFY(Modal::knoepfe(fenster).contains("OK"));
            QVERIFY(!Modal::knoepfe(fenster).contains("Drucken"));
        }();
        // Turns the paper as the user would in that dialog.
        Printer().setPageOrientation(dialogQuer ? QPageLayout::Landscape : QPageLayout::Portrait);
        return int(QDialog::Accepted);
    });
    skript.klicke("OK"); // the notice naming the file
    klicke(m_buch->SpeedButtonDrucken);
    QCOMPARE(skript.unerwartet(), 0);
    // Every scripted step was used.
    QCOMPARE(skript.offen(), 0);
    const PdfSeiten seiten = PdfSeitenLesen(datei);
    QCOMPARE(seiten.anzahl, 1);
    QCOMPARE(seiten.breiteMm > seiten.hoeheMm, dialogQuer);
}

void tst_DruckenUnit_Form::seitenAuswahlSetztVonBisZurueck()
{
    oeffne(true, [&](TBlattDruckenForm *d) {
        [&] {
            // Item 3 enables the from and to fields.
            waehle(d->RadioGroupSeitenAuswahl, 3);
            QVERIFY(d->IntEditVonBlatt->isEnabled());
            QVERIFY(d->IntEditBisBlatt->isEnabled());
            tippe(d->IntEditVonBlatt, "2");
            tippe(d->IntEditBisBlatt, "5");
            // Leaving item 3 disables both fields and clears them to 0; going back does not bring
            // back 2 and 5.
            waehle(d->RadioGroupSeitenAuswahl, 4);
            QVERIFY(!d->IntEditVonBlatt->isEnabled());
            QCOMPARE(d->IntEditVonBlatt->AsInteger(), 0);
            QCOMPARE(d->IntEditBisBlatt->AsInteger(), 0);
            waehle(d->RadioGroupSeitenAuswahl, 3);
            QCOMPARE(d->IntEditVonBlatt->AsInteger(), 0);
        }();
        return int(mrCancel);
    });
}

void tst_DruckenUnit_Form::abbrechenBehaeltRaender()
{
    int ergebnis = -1;
    oeffne(true, [&](TBlattDruckenForm *d) {
        // A margin typed and then cancelled is kept, and the page numbers in the sheet are already
        // recounted from it.
        tippe(d->HSpinEditLinks, "60");
        klicke(d->HTBitBtnAbbruch);
        ergebnis = d->result();
        return ergebnis;
    });
    QVERIFY(ergebnis != mrOk);
    QCOMPARE(RandLinks, 60);
    // The page numbers already follow: 60 mm left leaves room for 4 columns.
    QCOMPARE(m_buch->IntCells(4, 0), 1);
    QCOMPARE(m_buch->IntCells(5, 0), 2);
}

void tst_DruckenUnit_Form::schliessenUebernimmtTexte()
{
    oeffne(false, [&](TBlattDruckenForm *d) {
        // Set directly, without typing; closing the window still takes the header text into the
        // panel and the top margin into the global.
        d->StringEditKopfText->setText("Bodenabtrag &D");
        d->HSpinEditOben->setAsInteger(40);
        d->close();
        return d->result();
    });
    QCOMPARE(m_buch->PrintHeader(), QString("Bodenabtrag &D"));
    QCOMPARE(RandOben, 40);
}

void tst_DruckenUnit_Form::leeresBlattDrucktNicht()
{
    // A panel with no data: printing only shows a message and never opens the dialog.
    THF1Book leer;
    leer.show();
    ModalSkript skript;
    // OK answers that message.
    skript.klicke("OK");
    klicke(leer.SpeedButtonDrucken);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.letzterText(), QString("keine druckbaren Daten vorhanden"));
    // Page settings need no data.
    skript.antworte(mrCancel);
    klicke(leer.SpeedButtonDruckEinstellung);
    QCOMPARE(skript.gesehen().last().objectName, QString("BlattDruckenForm"));
    QCOMPARE(skript.unerwartet(), 0);
}

void tst_DruckenUnit_Form::druckerFehlerLaesstDialogOffen()
{
    // The output folder does not exist, so printing fails.
    Printer().setOutputFileName(m_ordner.filePath("fehlt/blatt.pdf"));
    ModalSkript skript;
    bool offen = false;
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        klicke(d->HTBitBtnDrucken);
        // After the failure the dialog is still visible, so the user can pick another file.
        offen = d->isVisible();
        klicke(d->HTBitBtnAbbruch);
        return d->result();
    });
    skript.klicke("OK");
    klicke(m_buch->SpeedButtonDrucken);
    QVERIFY(offen);
    // Two windows: the print form and the error message, which names the file and the missing
    // folder.
    QCOMPARE(skript.gesehen().size(), 2);
    QVERIFY2(skript.gesehen()[1].text.contains("blatt.pdf"), qPrintable(skript.gesehen()[1].text));
    QVERIFY2(skript.gesehen()[1].text.contains("Der Ordner ist nicht vorhanden."),
             qPrintable(skript.gesehen()[1].text));
    QCOMPARE(skript.gesehen()[1].titel, QString("DOZA-Krumex"));
    QCOMPARE(skript.unerwartet(), 0);
}

QString tst_DruckenUnit_Form::neuesPdf()
{
    // Removes the file and its next free name, so the coming printout gets the base name and page
    // counts read only the new file.
    const QString datei = m_ordner.filePath("blatt.pdf");
    QFile::remove(datei);
    QFile::remove(m_ordner.filePath("blatt (2).pdf"));
    return datei;
}

QString tst_DruckenUnit_Form::drucke(const std::function<void(TBlattDruckenForm *)> &vorher)
{
    ModalSkript skript;
    int ergebnis = -1;
    // First step: the print form, where `vorher` sets the choice before Drucken is clicked.
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        vorher(d);
        klicke(d->HTBitBtnDrucken);
        ergebnis = d->result();
        return ergebnis;
    });
    QString hinweis;
    // Second step: the notice after printing; its text is kept, then it is confirmed.
    skript.dann([&](QDialog *fenster) {
        hinweis = Modal::text(fenster);
        Modal::klicke(fenster, "OK");
        return int(mrOk);
    });
    klicke(m_buch->SpeedButtonDrucken);
    // Checks inside a lambda, so a failure still lets the notice text be returned.
    [&] {
        QCOMPARE(skript.unerwartet(), 0);
        QCOMPARE(skript.offen(), 0);
        QCOMPARE(ergebnis, int(mrOk));
        QCOMPARE(skript.gesehen().last().titel, QString("Informationen"));
    }();
    return hinweis;
}

void tst_DruckenUnit_Form::leereAuswahlDrucktNichts_data()
{
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis");
    QTest::addColumn<QString>("grund");
    // Every row leaves an empty range: from after to, a range past page 6, or no numbers at all.
    QTest::newRow("from after to") << 5 << 3 << "ist größer als";
    QTest::newRow("beyond the last of 6 pages") << 7 << 9 << "Blätter 1 bis 6";
    QTest::newRow("nothing typed") << 0 << 0 << "Blätter 1 bis 6";
}

void tst_DruckenUnit_Form::leereAuswahlDrucktNichts()
{
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(QString, grund);
    // The printout of an earlier job must stay as it is.
    const QString datei = m_ordner.filePath("blatt.pdf");
    QFile alt(datei);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("frueherer Druck");
    alt.close();
    // Lists the folder, hidden files included, to show that the failed job adds no file, not even
    // a temporary one.
    const QStringList vorher = QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden);

    ModalSkript skript;
    bool offen = false;
    skript.dann([&](QDialog *fenster) {
        auto *d = qobject_cast<TBlattDruckenForm *>(fenster);
        waehle(d->RadioGroupSeitenAuswahl, 3);
        tippe(d->IntEditVonBlatt, QString::number(von));
        tippe(d->IntEditBisBlatt, QString::number(bis));
        klicke(d->HTBitBtnDrucken);
        // The dialog stays open for a better choice.
        offen = d->isVisible();
        klicke(d->HTBitBtnAbbruch);
        return d->result();
    });
    // OK answers the message that no sheet is chosen.
    skript.klicke("OK");
    klicke(m_buch->SpeedButtonDrucken);
    QCOMPARE(skript.unerwartet(), 0);
    QVERIFY(offen);
    QCOMPARE(skript.gesehen().size(), 2);
    const QString text = skript.gesehen().at(1).text;
    // The message gives the reason, either the reversed range or the valid span of sheets 1 to 6.
    QVERIFY2(text.startsWith("Es ist kein Blatt ausgewählt.") && text.contains(grund), qPrintable(text));
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("frueherer Druck"));
    QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden), vorher);
    // No print job is left running.
    QVERIFY(!Printing());
}

void tst_DruckenUnit_Form::pdfWirdGemeldetUndNieErsetzt()
{
    const QString datei = neuesPdf();
    QFile::remove(m_ordner.filePath("blatt (2).pdf"));
    // An empty step prints with the default choice.
    QString hinweis = drucke([](TBlattDruckenForm *) {});
    QCOMPARE(hinweis, "Das Arbeitsblatt wurde als PDF-Datei gespeichert:\n" + datei);
    QFile erste(datei);
    QVERIFY(erste.open(QIODevice::ReadOnly));
    const QByteArray inhalt = erste.readAll();
    erste.close();
    // A PDF file starts with the bytes %PDF.
    QVERIFY(inhalt.startsWith("%PDF"));

    // The next printout takes a free name; the first file stays as it was.
    hinweis = drucke([](TBlattDruckenForm *d) { waehle(d->RadioGroupSeitenAuswahl, 1); });
    const QString zweite = m_ordner.filePath("blatt (2).pdf");
    QCOMPARE(hinweis, "Das Arbeitsblatt wurde als PDF-Datei gespeichert:\n" + zweite);
    QVERIFY(erste.open(QIODevice::ReadOnly));
    QCOMPARE(erste.readAll(), inhalt);
    QCOMPARE(PdfSeitenLesen(zweite).anzahl, 2);
    // The printer keeps the name the user chose.
    QCOMPARE(Printer().outputFileName(), datei);
}

void tst_DruckenUnit_Form::fusszeileZeigtSeitenzahlen()
{
    const QString datei = neuesPdf();
    // The panel's own footer, top row of 2 pages.
    drucke([](TBlattDruckenForm *d) { waehle(d->RadioGroupSeitenAuswahl, 1); });
    const QList<PdfWort> woerter = PdfWoerterLesen(datei);
    // Words more than 276 mm below the top of the page lie in the footer strip; only pages 1 and 2
    // are kept.
    QStringList fuss[2];
    for (const PdfWort &w : woerter)
        if (w.obenMm > 276 && w.seite <= 2)
            fuss[w.seite - 1] << w.text;
    // &N counts only the printed pages: 2, not the sheet's 6.
    QCOMPARE(fuss[0].join(' '), QString("Seite 1 von 2"));
    QCOMPARE(fuss[1].join(' '), QString("Seite 2 von 2"));
}

void tst_DruckenUnit_Form::fortschrittBeimDrucken()
{
    const QString datei = neuesPdf();
    QProgressBar *balken = m_buch->ProgressBar;
    QList<QString> schritte;
    int sanduhr = 0;
    int gemalt = 0;
    // Records the bar's text at each non-zero value, and whether the wait cursor was set at that
    // moment; 0 marks a reset and is skipped.
    const auto zaehler = connect(balken, &QProgressBar::valueChanged, balken, [&](int wert) {
        if (wert == 0)
            return;
        schritte << balken->text();
        const QCursor *cursor = QGuiApplication::overrideCursor();
        sanduhr += cursor != nullptr && cursor->shape() == Qt::WaitCursor ? 1 : 0;
    });
    // Counts paint events on the bar, to show the event loop drew it while the job ran.
    struct Maler : QObject
    {
        int *gemalt;
        bool eventFilter(QObject *, QEvent *event) override
        {
            *gemalt += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } maler;
    maler.gemalt = &gemalt;
    balken->installEventFilter(&maler);
    // Item 4 prints all 6 pages.
    drucke([](TBlattDruckenForm *d) { waehle(d->RadioGroupSeitenAuswahl, 4); });
    disconnect(zaehler);
    balken->removeEventFilter(&maler);

    QCOMPARE(schritte, (QList<QString>{"Seite 1 von 6", "Seite 2 von 6", "Seite 3 von 6", "Seite 4 von 6",
                                       "Seite 5 von 6", "Seite 6 von 6"}));
    // The hourglass was up at all 6 steps.
    QCOMPARE(sanduhr, 6);
    // The bar was drawn while the job ran, and is gone with the hourglass afterwards.
    QVERIFY(gemalt > 0);
    QVERIFY(!balken->isVisible());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(PdfSeitenLesen(datei).anzahl, 6);
}

void tst_DruckenUnit_Form::ohneBlattNurLayout()
{
    RandLinks = 33;
    TBlattDruckenForm dialog;
    // A dialog made without a panel, in print mode: it has the print height, but its fields are
    // not loaded from the globals.
    dialog.setKannDrucken(true);
    ModalSkript skript;
    skript.dann([&](QDialog *) {
        [&] {
            QCOMPARE(dialog.height(), 689);
            QCOMPARE(dialog.HSpinEditLinks->AsInteger(), 0); // nothing loaded
            dialog.HSpinEditLinks->setAsInteger(12);
            // Recalculates by hand after the change, as the field's own handler would.
            dialog.NeuberechnenClick(dialog.HSpinEditLinks);
        }();
        klicke(dialog.HTBitBtnDrucken);
        return dialog.result();
    });
    // Runs the dialog through the same modal seam that the script answers.
    Modal::exec(&dialog);
    // Printing from a dialog with no sheet leaves the margin global as it was.
    QCOMPARE(RandLinks, 33);
    QCOMPARE(skript.unerwartet(), 0);
}

KRUMEX_TEST_MAIN(tst_DruckenUnit_Form)
#include "tst_DruckenUnit_Form.moc"
