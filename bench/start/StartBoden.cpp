// The floor of bench_start: a bare Qt Widgets program whose window holds a
// page control with nine pages, the size the main window opens with.
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.resize(1016, 600);
    auto *rahmen = new QVBoxLayout(&fenster);
    auto *seiten = new QTabWidget(&fenster);
    rahmen->addWidget(seiten);
    for (int i = 0; i < 9; ++i)
        seiten->addTab(new QWidget, QString("Seite %1").arg(i + 1));
    fenster.show();
    return app.exec();
}
