// Start-up time of the main window: from creating it to its first complete
// show (splash answered through the modal seam), next to a bare window with a
// nine-page tab widget of the same size. Target: at most 1.5 times the bare window.
#include "app/MainUnitZIRE.h"
#include "platform/Application.h"
#include "platform/Format.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

double hauptfensterMs()
{
    QElapsedTimer uhr;
    uhr.start();
    auto *fenster = new TDOZA_MainForm;
    ZIRE_MainForm = fenster;
    fenster->show();
    QCoreApplication::processEvents();
    const double ms = uhr.nsecsElapsed() / 1e6;
    delete fenster;
    return ms;
}

double nacktesFensterMs()
{
    QElapsedTimer uhr;
    uhr.start();
    auto *fenster = new QWidget;
    fenster->resize(1016, 600);
    auto *rahmen = new QVBoxLayout(fenster);
    auto *seiten = new QTabWidget(fenster);
    rahmen->addWidget(seiten);
    for (int i = 0; i < 9; ++i)
        seiten->addTab(new QWidget, QString("Seite %1").arg(i + 1));
    fenster->show();
    QCoreApplication::processEvents();
    const double ms = uhr.nsecsElapsed() / 1e6;
    delete fenster;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    KrumexApplication app(argc, argv);
    FormatDeutsch();
    Modal::setHandler([](QDialog *fenster) {
        fenster->done(1);
        return 1;
    });
    // Warm up fonts, styles and plugins once for both.
    hauptfensterMs();
    nacktesFensterMs();

    std::vector<double> haupt, nackt;
    for (int i = 0; i < 15; ++i) {
        haupt.push_back(hauptfensterMs());
        nackt.push_back(nacktesFensterMs());
    }
    const double h = median(haupt), n = median(nackt);
    std::printf("bench_start: main window first show %.2f ms, bare nine-page window %.2f ms, ratio %.2f "
                "(target <= 1.50) %s\n",
                h, n, h / n, h / n <= 1.5 ? "OK" : "ABOVE TARGET");
    return 0;
}
