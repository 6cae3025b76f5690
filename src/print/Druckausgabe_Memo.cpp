// Paragraph text of TDruckausgabe: lines broken by Worttrennung.
#include "print/Druckausgabe.h"

#include "platform/Canvas.h"
#include "print/Worttrennung.h"

#include <QRegularExpression>

void TDruckausgabe::MemoRamen(double Links, double Oben, double Breite, double Hoehe)
{
    ZielVerlangen();
    // The frame is for the preview only: on the printer, or with frames switched off, nothing is
    // drawn and the pen is left alone.
    if (ZielIstDrucker() || !MitMemoRamen)
        return;
    // The pen is saved and restored around the blue frame, so the caller's pen still holds for the
    // text that follows.
    const int breite = MyCanvas->StiftBreite();
    const QColor farbe = MyCanvas->StiftFarbe();
    const Qt::PenStyle stil = MyCanvas->StiftStil();
    MyCanvas->StiftSetzen(3, QColor(0, 0, 255), Qt::SolidLine);
    Rechteck(Links, Oben, Breite, Hoehe);
    MyCanvas->StiftSetzen(breite, farbe, stil);
}

void TDruckausgabe::MemoText(const QString &Text, double Links, double Oben, double BreiteInMM, double Hoehe,
                             bool Silbentrennung, double Einzug)
{
    MemoRamen(Links, Oben, BreiteInMM, Hoehe);
    bool ersteZeile = true;
    const int boxBreite = MmZuPixelX(BreiteInMM);
    // Paragraphs end at every line break (CR LF, LF or CR).
    const QStringList absaetze = Text.split(QRegularExpression("\\r\\n|\\n|\\r"));
    PositionSetzen(Links, Oben, 0, BreiteInMM);
    // A box of 10 pixels or less prints nothing, but the frame and the position have already been
    // set.
    if (boxBreite <= 10)
        return;
    // A line is drawn only if its height fits above this edge. Lines below it are skipped, but the
    // text is still used up and PosY still grows.
    const int unterkante = MmZuPixelY(Oben) + MmZuPixelY(Hoehe);
    const TCanvas &canvas = *MyCanvas;
    const TTextBreite breite = [&canvas](const QString &t) { return canvas.TextWidth(t); };

    for (const QString &absatz : absaetze) {
        // Blank paragraphs add no vertical space.
        if (Trimmen(absatz).isEmpty())
            continue;
        QString rest = absatz;
        while (!rest.isEmpty()) {
            // Einzug narrows only the first line of the whole text, not the first line of each
            // paragraph.
            const int verfuegbar = ersteZeile ? boxBreite - MmZuPixelX(Einzug) : boxBreite;
            const QString zeile = ZeileAbtrennen(breite, verfuegbar, rest, Silbentrennung);

            // ZeileAbtrennen takes at least one character each call, so rest shrinks and this loop
            // ends.
            if (zeile.isEmpty())
                continue;
            // Every line but the very first moves down by the spacing PositionSetzen derived from
            // Abstand 0.
            if (!ersteZeile)
                PosY += ZeilenAbstand;
            if (unterkante - MyCanvas->TextHeight(zeile) >= PosY) {
                if (ersteZeile || Einzug == 0) {
                    PosX = MmZuPixelX(Links + Einzug);
                    TextAusgeben(zeile);
                    PosX = MmZuPixelX(Links);
                } else {
                    TextAusgeben(zeile);
                }
            }
            ersteZeile = false;
        }
    }
}
