#pragma once

class QPrinter;
class QWidget;

// The program-wide printer (one QPrinter, high resolution). Without an
// installed printer it prints into a PDF file.
QPrinter &Printer();

// Device capabilities of the printer in device pixels, as the print layout
// needs them: resolution, paper size, printable area and its offset.
struct DruckerMasse
{
    int logPixelsX = 0;      // LOGPIXELSX
    int logPixelsY = 0;      // LOGPIXELSY
    int physicalWidth = 0;   // PHYSICALWIDTH
    int physicalHeight = 0;  // PHYSICALHEIGHT
    int horzRes = 0;         // HORZRES
    int vertRes = 0;         // VERTRES
    int physicalOffsetX = 0; // PHYSICALOFFSETX
    int physicalOffsetY = 0; // PHYSICALOFFSETY
};

DruckerMasse DruckerMasseLesen(const QPrinter &drucker);
DruckerMasse DruckerMasseLesen(); // of Printer()

// The printer setup dialog through the modal seam; true when confirmed.
bool DruckerEinrichten(QWidget *parent);
