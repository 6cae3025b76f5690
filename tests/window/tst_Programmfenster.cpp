// Runs the main window in a real X server (xvfb-run) as the program starts it,
// answers the splash window, visits every page and sub-page and the program's
// own dialogs with their longest realistic contents, checks that no text is
// cut off, and saves a screenshot of each under the build folder.
#include "app/GrussUnit.h"
#include "app/MainUnitZIRE.h"
#include "app/VorfruchtUnit.h"
#include "controls/DBStringEdit.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/IntEdit.h"
#include "controls/JahrEdit.h"
#include "controls/StringEdit.h"
#include "controls/Taschen_rechner.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetQuelle.h"
#include "support/Abschneidetest.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

QString bilderOrdner()
{
    // The folder is the build folder from KRUMEX_TEST_BUILD_DIR, or the current folder when that
    // is unset, plus "/screenshots". mkpath runs on each call and also succeeds when the folder
    // exists.
    const QString ordner = qEnvironmentVariable("KRUMEX_TEST_BUILD_DIR", QDir::currentPath()) + "/screenshots";
    QDir().mkpath(ordner);
    return ordner;
}

bool bildSpeichern(QWidget *fenster, const QString &name)
{
    // Pending events run before the grab, so changes made just before the call are in the picture.
    QApplication::processEvents();
    const QString datei = bilderOrdner() + "/" + name + ".png";
    const bool gespeichert = fenster->grab().save(datei);
    if (gespeichert)
        qInfo("screenshot: %s", qPrintable(datei));
    return gespeichert;
}

bool mittig(const QWidget *fenster)
{
    const QRect flaeche = fenster->screen()->availableGeometry();
    // Compares the frame's centre with the centre of the screen's available area and allows a
    // Manhattan distance of 4 pixels. An offset of (3, 1) passes; (3, 2) fails.
    return (fenster->frameGeometry().center() - flaeche.center()).manhattanLength() <= 4;
}

// Texts cut off in the window, each line headed by where it was seen.
QStringList befunde(const QWidget *wurzel, const QString &wo)
{
    QStringList liste;
    for (const QString &b : AbgeschnitteneTexte(wurzel))
        liste << wo + ": " + b;
    return liste;
}

// Moves through every row of a grid (each move runs the dataset's after-scroll
// steps) and checks the given fields after each.
QStringList jedeZeile(TDBGrid *grid, const QList<QWidget *> &felder, const QString &wo)
{
    QStringList liste;
    // Each row is selected through its first column. Duplicates are removed afterwards because the
    // same cut-off text is seen on many rows.
    for (int z = 0; z < grid->model()->rowCount(); ++z) {
        grid->setCurrentIndex(grid->model()->index(z, 0));
        for (QWidget *feld : felder)
            liste << befunde(feld, wo);
    }
    liste.removeDuplicates();
    return liste;
}

// True when nothing is cut off; else every finding is logged.
bool nichtsAbgeschnitten(const QStringList &liste)
{
    // Every finding is logged before the result is returned, so a failing QVERIFY is followed by
    // the whole list.
    for (const QString &befund : liste)
        qWarning("cut off: %s", qPrintable(befund));
    return liste.isEmpty();
}

} // namespace

class tst_Programmfenster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startetMitAllenSeiten();
    void jedeSeiteOhneAbgeschnitteneTexte();
    void folgefruchtOhneAbgeschnitteneTexte();
    void rechnerOhneAbgeschnitteneTexte();

private:
    void fuellen();

    // Also assigned to the global ZIRE_MainForm while the test runs, and reset to null in cleanup.
    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
    // The splash window is only seen during startup in initTestCase. Its results are stored here
    // and checked later in startetMitAllenSeiten.
    QStringList m_splashBefunde;
    bool m_splashMittig = false;
    bool m_splashBild = false;
};

void tst_Programmfenster::initTestCase()
{
    // When skipped, m_skript stays null; cleanupTestCase uses that to know nothing was opened.
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs a real X server (xvfb-run with QT_QPA_PLATFORM=xcb); running on another platform");
    m_skript = new ModalSkript;
    // The script is set before the main form is created and shown. By the time show returns,
    // exactly one dialog, GrussForm, must have been answered.
    m_skript->dann([this](QDialog *splash) {
        if (QTest::qWaitForWindowExposed(splash)) {
            m_splashMittig = mittig(splash);
            m_splashBefunde = befunde(splash, "splash");
            m_splashBild = bildSpeichern(splash, "00-splash");
        }
        // OK is clicked even when the splash never got exposed, so startup goes on. The three
        // splash flags then stay false or empty, and startetMitAllenSeiten fails on them.
        Modal::klicke(splash, "OK");
        return 1;
    });
    m_fenster = new TDOZA_MainForm;
    ZIRE_MainForm = m_fenster;
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster));
    QCOMPARE(m_skript->gesehen().size(), 1);
    QCOMPARE(m_skript->gesehen()[0].objectName, QString("GrussForm"));
    QCOMPARE(m_skript->unerwartet(), 0);
}

void tst_Programmfenster::cleanupTestCase()
{
    if (m_skript == nullptr)
        return; // skipped: no window was opened
    // The count is read before the script is deleted. The comparison comes last so that a failing
    // QCOMPARE, which returns at once, does not skip freeing the window and script.
    const int unerwartet = m_skript->unerwartet();
    delete m_fenster;
    ZIRE_MainForm = nullptr;
    delete m_skript;
    QCOMPARE(unerwartet, 0);
}

void tst_Programmfenster::startetMitAllenSeiten()
{
    QVERIFY(m_fenster->windowTitle().startsWith("DOZA-Krumex  "));
    QVERIFY(m_fenster->windowTitle().endsWith(" Variante ohne Datenbankzugriff"));
    // Nine tabs, whose titles are checked in order below.
    QCOMPARE(m_fenster->pgcMain->count(), 9);
    const QStringList reiter{"Stammdaten", "R-Faktor", "K-Faktor", "LS-Faktor", "C-Faktor",
                             "P-Faktor", "Ergebnis", "Auswertung", "Info und Haftungsausschluss"};
    for (int i = 0; i < reiter.size(); ++i)
        QCOMPARE(m_fenster->pgcMain->tabText(i), reiter[i]);
    // Both windows open in the middle of the screen.
    QVERIFY(mittig(m_fenster));
    QVERIFY(m_splashMittig);
    QVERIFY(m_splashBild);
    QVERIFY(nichtsAbgeschnitten(m_splashBefunde));
    QCOMPARE(QFontInfo(m_fenster->font()).family(), QString("Tahoma"));
    // The condition levels stand in the middle of their column.
    const QModelIndex stufe = m_fenster->DBGrid2->model()->index(0, 0);
    QVERIFY(stufe.isValid());
    // Only the horizontal bits of the first cell's alignment are compared, so a vertical alignment
    // may be combined with it.
    QCOMPARE(stufe.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
}

// The longest contents the fields take in use.
void tst_Programmfenster::fuellen()
{
    // The five factor fields get their own values here. Panel5 is excluded from the loop below so
    // that these values stay.
    TDOZA_MainForm *f = m_fenster;
    f->edtDatum->setText("29.12.2025");
    const QStringList faktoren{"139,94", "0,70", "12,34", "0,60", "1,00"};
    TFloatEdit *streifen[] = {f->edtR_Faktor, f->edtK_Faktor, f->edtLS_Faktor, f->edtC_Faktor, f->edtP_Faktor};
    for (int i = 0; i < 5; ++i)
        streifen[i]->setText(faktoren[i]);
    // Number fields of the pages: factors with three digits before the mark,
    // five-digit lengths and amounts, years.
    for (TFloatEdit *feld : f->findChildren<TFloatEdit *>())
        if (feld->parentWidget() != f->Panel5)
            feld->setText("139,94");
    for (TIntEdit *feld : f->findChildren<TIntEdit *>())
        feld->setText(qobject_cast<TJahrEdit *>(feld) != nullptr ? "2025" : "12345");
    f->edtBoden_Zahl->setText("432");
    for (TStringEdit *datum : {f->edtDBodenbearb, f->edtDAussaat, f->edtDBB10, f->edtDBB50, f->edtDBB75,
                               f->edtDErnte, f->edtDBBnachErnte})
        datum->setText("29.12.2025");
}

void tst_Programmfenster::jedeSeiteOhneAbgeschnitteneTexte()
{
    TDOZA_MainForm *f = m_fenster;
    QStringList liste;
    // Every soil class, every crop and every following crop's name in the fields that show them.
    f->pgcMain->setCurrentIndex(2);
    f->pgcK_FAK->setCurrentIndex(0);
    for (int a = 0; a < f->DBgrdKBodenart->model()->rowCount(); ++a) {
        f->DBgrdKBodenart->setCurrentIndex(f->DBgrdKBodenart->model()->index(a, 0));
        for (int z = 0; z < f->DBGrid2->model()->rowCount(); ++z) {
            f->DBGrid2->setCurrentIndex(f->DBGrid2->model()->index(z, 0));
            liste << jedeZeile(f->DBGrid3, {f->edtKlassenzeichen}, "soil classes");
        }
    }
    // C-Faktor page, second sub-page. Each crop row is selected and edtFruchtart checked.
    f->pgcMain->setCurrentIndex(4);
    f->pgcC_FAK->setCurrentIndex(1);
    liste << jedeZeile(f->dbgrdFruchtart, {f->edtFruchtart}, "crops");
    // The following-crop field is shown so that it can be checked with each crop name from the
    // grid's first column, trimmed.
    f->edtFolgefrucht->setVisible(true);
    for (int z = 0; z < f->dbgrdFruchtart->model()->rowCount(); ++z) {
        f->edtFolgefrucht->setText(f->dbgrdFruchtart->model()->index(z, 0).data().toString().trimmed());
        liste << befunde(f->edtFolgefrucht, "following crops");
    }
    liste.removeDuplicates();

    fuellen();
    for (int seite = 0; seite < f->pgcMain->count(); ++seite) {
        f->pgcMain->setCurrentIndex(seite);
        auto *unterseiten = f->pgcMain->widget(seite)->findChild<QTabWidget *>();
        // Only the first tab widget found below a page is walked. A page without one, or whose tab
        // widget has no tabs, is visited once.
        const int anzahl = unterseiten != nullptr ? qMax(1, unterseiten->count()) : 1;
        for (int unter = 0; unter < anzahl; ++unter) {
            if (unterseiten != nullptr && unterseiten->count() > 0)
                unterseiten->setCurrentIndex(unter);
            QApplication::processEvents();
            QString wo = QString("%1 %2").arg(seite).arg(f->pgcMain->tabText(seite));
            if (unterseiten != nullptr && unterseiten->count() > 0)
                wo += " / " + unterseiten->tabText(unter);
            liste << befunde(f, wo);
            // Page index 3 with object name N gives "04-N". When the page has more than one
            // sub-page, "-0", "-1", … is added.
            QString datei = QString("%1-%2").arg(seite + 1, 2, 10, QChar('0')).arg(f->pgcMain->widget(seite)->objectName());
            if (anzahl > 1)
                datei += QString("-%1").arg(unter);
            QVERIFY(bildSpeichern(f, datei));
        }
    }
    // Findings are checked once at the end, so screenshots of every page are saved even when an
    // early page has findings.
    QVERIFY(nichtsAbgeschnitten(liste));
}

void tst_Programmfenster::folgefruchtOhneAbgeschnitteneTexte()
{
    TVorfruchtForm dialog(m_fenster);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(mittig(&dialog));
    QStringList liste = jedeZeile(dialog.dbgrd1, {dialog.edtFruchtart}, "following-crop dialog");
    // The season choice shown (a crop sown in spring).
    for (int z = 0; z < dialog.dbgrd1->model()->rowCount(); ++z) {
        dialog.dbgrd1->setCurrentIndex(dialog.dbgrd1->model()->index(z, 0));
        if (dialog.hrdgrpGrundbodenbearb->isVisible())
            break;
    }
    QVERIFY(dialog.hrdgrpGrundbodenbearb->isVisible());
    // The whole dialog is checked with that row selected, so the season choice is included.
    liste << befunde(&dialog, "following-crop dialog");
    QVERIFY(bildSpeichern(&dialog, "20-folgefrucht"));
    dialog.hide();
    QVERIFY(nichtsAbgeschnitten(liste));
}

void tst_Programmfenster::rechnerOhneAbgeschnitteneTexte()
{
    TCalkForm rechner(m_fenster);
    // BitBtn1 is made visible before showing, so its text is checked and appears in the
    // screenshot.
    rechner.BitBtn1->setVisible(true);
    rechner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rechner));
    QVERIFY(mittig(&rechner));
    const QStringList liste = befunde(&rechner, "calculator");
    QVERIFY(bildSpeichern(&rechner, "21-rechner"));
    rechner.hide();
    QVERIFY(nichtsAbgeschnitten(liste));
}

KRUMEX_TEST_MAIN(tst_Programmfenster)
#include "tst_Programmfenster.moc"
