#pragma once

#include <QString>

class QPainter;
class QPrinter;
class TCanvas;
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

// The printer setup dialog through the modal seam; true when confirmed. Its
// confirm button reads "OK": the dialog chooses the printer, it prints nothing.
bool DruckerEinrichten(QWidget *parent);

// The printer's canvas: it measures on the printer at all times and draws
// while a print job is open. Its font, pen and brush stay between jobs.
TCanvas &PrinterCanvas();

// A print job on the program-wide printer. Into a PDF file the job writes
// with a PDF printer of its own that takes the program's printer settings
// (one failed job leaves the next unharmed), into a new file of its own that
// has no name while it is written (NeueDatei): a killed program leaves
// nothing, and jobs at the same time in this or other programs never meet.
// EndDoc names it only when it has finished it and found it complete: a
// failed job leaves no file, whatever part failed.
// An existing file is never replaced: the job takes the first free name when
// it ends, the printer's file or "<name> (2).pdf", "<name> (3).pdf", ..., and
// the next one where another job took that name meanwhile.
// BeginDoc, NewPage and EndDoc throw Fehler with a German text naming the
// target and the reason ("Der Datenträger ist voll." wherever the disk or
// its files ran out); NewPage as soon as the file failed to take a page.
void BeginDoc();
void NewPage();
void EndDoc();
// Ends an open job without output (after an error); does nothing without one.
void AbortDoc();
bool Printing();

// The painter of the open job (its origin is the printable area's top-left
// corner); nullptr without one.
QPainter *DruckMaler();

// The PDF file the printer writes into, empty when it prints on paper.
QString DruckDatei();
// The first name from datei on that names no existing file: datei itself,
// else "<stem> (2).<suffix>", "<stem> (3).<suffix>", ...
QString FreierDateiname(const QString &datei);
// The PDF file the last finished job wrote; empty when it printed on paper
// or no job has finished since the last BeginDoc.
QString LetzteDruckDatei();
// After a job: when it ended in a PDF file, the notice "<was> wurde als
// PDF-Datei gespeichert:" with the file's name (was: "Das Arbeitsblatt").
void DruckDateiMelden(const QString &was);
