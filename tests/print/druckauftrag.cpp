// A second print job for the tests of jobs at the same time: a process of
// its own that prints `text` on two pages into the PDF file `datei`.
// Protocol on its standard channels: once its job is open it writes
// "offen", then waits for a line on its input before it ends the job, and
// writes the name of the file it wrote ("fertig <name>") or its error
// ("fehler <text>").
#include "platform/Fehler.h"
#include "platform/Printer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "druckauftrag <datei> <text>\n");
        return 2;
    }
    QPrinter &drucker = Printer();
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromLocal8Bit(argv[1]));
    const QString text = QString::fromLocal8Bit(argv[2]);
    try {
        BeginDoc();
        DruckMaler()->drawText(200, 200, text);
        NewPage();
        DruckMaler()->drawText(200, 200, text);
        std::printf("offen\n");
        std::fflush(stdout);
        std::string zeile;
        std::getline(std::cin, zeile);
        EndDoc();
        std::printf("fertig %s\n", LetzteDruckDatei().toLocal8Bit().constData());
    } catch (const Fehler &f) {
        AbortDoc();
        std::printf("fehler %s\n", f.what());
    }
    return 0;
}
