// Runs the main window in a real X server (xvfb-run) as the program starts it,
// answers the splash window, and saves a screenshot under the build folder.
#include "app/MainUnitZIRE.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDir>
#include <QScreen>
#include <QTabWidget>

class tst_Programmfenster : public QObject
{
    Q_OBJECT

private slots:
    void startetMitAllenSeiten();
};

void tst_Programmfenster::startetMitAllenSeiten()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    ModalSkript skript;
    skript.klicke("OK");
    TDOZA_MainForm fenster;
    ZIRE_MainForm = &fenster;
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen()[0].objectName, QString("GrussForm"));
    QCOMPARE(skript.unerwartet(), 0);

    QVERIFY(fenster.windowTitle().startsWith("DOZA-Krumex  "));
    QVERIFY(fenster.windowTitle().endsWith(" Variante ohne Datenbankzugriff"));
    QCOMPARE(fenster.pgcMain->count(), 9);
    const QStringList reiter{"Stammdaten", "R-Faktor", "K-Faktor", "LS-Faktor", "C-Faktor",
                             "P-Faktor", "Ergebnis", "Auswertung", "Info und Haftungsausschluss"};
    for (int i = 0; i < reiter.size(); ++i)
        QCOMPARE(fenster.pgcMain->tabText(i), reiter[i]);

    QTest::qWait(200);
    const QString ordner = qEnvironmentVariable("KRUMEX_TEST_BUILD_DIR", QDir::currentPath()) + "/screenshots";
    QDir().mkpath(ordner);
    const QPixmap bild = fenster.screen()->grabWindow(fenster.winId());
    QVERIFY(!bild.isNull());
    QVERIFY(bild.save(ordner + "/hauptfenster.png"));
    qInfo("screenshot: %s", qPrintable(ordner + "/hauptfenster.png"));
}

KRUMEX_TEST_MAIN(tst_Programmfenster)
#include "tst_Programmfenster.moc"
