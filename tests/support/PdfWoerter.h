#pragma once

#include <QList>
#include <QString>

#include <QPageLayout>
#include <QRect>

// Points the program's printer at a new PDF file (an old one is removed): A4
// in the orientation given, unprintable margins of randMm on every side, the
// resolution in dpi (0 keeps the printer's own).
void DruckerAufPdf(const QString &datei, double randMm, int aufloesung = 0,
                   QPageLayout::Orientation ausrichtung = QPageLayout::Portrait);

// The words of a PDF file with their boxes, as `pdftotext -bbox` reads them,
// in millimetres from the page's top-left corner.
struct PdfWort
{
    int seite = 0; // from 1
    QString text;
    double linksMm = 0;
    double obenMm = 0;
    double rechtsMm = 0;
    double untenMm = 0;
};

// Empty when the file cannot be read (the error goes to *fehler).
QList<PdfWort> PdfWoerterLesen(const QString &datei, QString *fehler = nullptr);

// The first word with that text (from the given one on), nullptr when none.
const PdfWort *PdfWortSuchen(const QList<PdfWort> &woerter, const QString &text, int ab = 0);

// Number of pages and the first page's size in mm, by `pdfinfo`.
struct PdfSeiten
{
    int anzahl = 0;
    double breiteMm = 0;
    double hoeheMm = 0;
};
PdfSeiten PdfSeitenLesen(const QString &datei);

// Whether `qpdf --check` finds the file sound (false when qpdf is missing);
// its report goes to *meldungen.
bool QpdfPrueft(const QString &datei, QString *meldungen);

// Renders the first page as PNG by `pdftoppm` (dpi as given, in grey for
// large pictures); false on failure.
bool PdfSeiteAlsPng(const QString &datei, const QString &png, int dpi = 100, bool grau = false);
// A part of the first page (pixels at that dpi from its top-left corner) as
// grey PNG, without smoothing: at the printer's own resolution every line
// lands on whole pixels and the same drawing gives the same picture.
bool PdfAusschnittAlsPng(const QString &datei, const QString &png, int dpi, const QRect &ausschnitt);

// The folder for pictures that a reviewer looks at after a run: <build>/screenshots.
QString BildschirmfotoOrdner();
