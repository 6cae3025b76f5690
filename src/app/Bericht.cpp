#include "app/Bericht.h"

#include "print/Druckausgabe.h"
#include "tools/EigeneTools.h"

namespace {

// Columns (mm from the sheet's left edge).
const double kLabel = 24;  // head labels and factor headings
const double kDetail = 28; // detail labels
const double kText = 90;   // detail and table texts
const double kWert = 100;  // factor values and numbers, right edge
const double kKWert = 140; // K sub-factor values, right edge
const double kSegmentNeigung = 68;
const double kSegmentLaenge = 104;
const double kNeigungRechts = 78;
const double kLaengeRechts = 114;
const double kGebiet = 115;
const double kMehr = 120;     // "..." after the eighth crop
const double kCAnteil = 180;  // a crop's C share, right edge
const double kOrtDatum = 110; // place and date, right edge

const int kMaxFruchtZeilen = 8;

void Titel(TDruckausgabe &a)
{
    a.SetFontAngaben(16, true, false, false, QStringLiteral("Arial"), Qt::black);
}

void Fett(TDruckausgabe &a)
{
    a.SetFontAngaben(11, true, false, false, QStringLiteral("Arial"), Qt::black);
}

void Normal(TDruckausgabe &a)
{
    a.SetFontAngaben(11, false, false, false, QStringLiteral("Arial"), Qt::black);
}

// Placed at (X, Y) with the spacing of the current font and no width limit.
void Platziert(TDruckausgabe &a, const QString &text, double x, double y)
{
    a.TextXY(text, x, y, 0, 0);
}

// Next line: label at X, text left-aligned at 90.
void Zeile(TDruckausgabe &a, const QString &label, double x, const QString &text)
{
    a.TextPosWeiter();
    a.HorizontalFolgeText(label, x);
    a.HorizontalFolgeText(text, kText);
}

// Next line: label at 28, number right-aligned at the column.
void ZahlZeile(TDruckausgabe &a, const QString &label, const QString &zahl, double rechts = kWert)
{
    a.TextPosWeiter();
    a.HorizontalFolgeText(label, kDetail);
    a.HorizontalFolgeTextRB(zahl, rechts);
}

// The strip's text of a factor, or "nicht gesetzt" while it is not set.
QString FaktorText(tModus modus, const QString &streifenText)
{
    return modus == tmNichtGesetzt ? TDOZA_MainForm::ModusText(tmNichtGesetzt) : streifenText;
}

// Heading in bold with the factor's text right-aligned at 100, then the "Modus:" line.
void FaktorKopf(TDruckausgabe &a, const QString &ueberschrift, double y, tModus modus, const QString &faktor)
{
    Fett(a);
    Platziert(a, ueberschrift, kLabel, y);
    a.HorizontalFolgeTextRB(FaktorText(modus, faktor), kWert);
    Normal(a);
    Zeile(a, QStringLiteral("Modus:"), kDetail, TDOZA_MainForm::ModusText(modus));
}

} // namespace

void DruckKopf(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    Titel(a);
    a.TextMittig(QStringLiteral("Bodenabtrag durch Wassererosion"), 8, 0);
    Fett(a);
    a.TextMittig(QStringLiteral("gem. DIN 19708"), 14, 0);
    Platziert(a, QStringLiteral("Betrieb:"), kLabel, 22);
    a.HorizontalFolgeText(d.Betrieb, kText);
    Normal(a);
    Platziert(a, QStringLiteral("Schlagkennung:"), kLabel, 28);
    a.HorizontalFolgeText(d.Schlag, kText);
    Zeile(a, QStringLiteral("Datum:"), kLabel, d.Datum);
    Zeile(a, QStringLiteral("Bearbeiter:"), kLabel, d.Bearbeiter);
    Zeile(a, QStringLiteral("Bundesland:"), kLabel, d.RFBundesland);
    Fett(a);
    Platziert(a, QStringLiteral("Grundlagen der Ermittlung:"), kLabel, 49);
    Normal(a);
    Zeile(a, QStringLiteral("Klassenzeichen Bodenschätzung:"), kLabel, d.Klassenzeichen);
    Zeile(a, QStringLiteral("Bodenzahl:"), kLabel, d.BodenZahl);
}

void DruckRFaktor(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    FaktorKopf(a, QStringLiteral("R-Faktor:"), 65, d.ModeRF, d.RFaktor);
    if (d.ModeRF == tmBerechnet) {
        ZahlZeile(a, QStringLiteral("Niederschlagsmenge (mm):"), d.RFNiederschlagsmenge);
        Zeile(a, QStringLiteral("Niederschlagsart:"), kDetail, d.RFNiederschlagsart);
    }
}

void DruckKFaktor(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    FaktorKopf(a, QStringLiteral("K-Faktor:"), 90, d.ModeKF, d.KFaktor);
    a.TextPosWeiter();
    if (d.ModeKF == tmBerechnet) {
        const QString ks = daten.Grobbodenanteil > 0 ? daten.GrobbodenanteilText + "%" : daten.KsKurzzeichen;
        const QString zeilen[5][3] = {
            {QStringLiteral("Kb-Bodenart:"), daten.KbBodenart, d.Kb},
            {QStringLiteral("Kh Humusgehalt:"), daten.KhKurzzeichen, d.Kh},
            {QStringLiteral("Ka-Aggregatgröße:"), daten.KaBenennung, d.Ka},
            {QStringLiteral("Ks-Grobbodenanteil:"), ks, d.Ks},
            {QStringLiteral("Kd-Wasserdurchlässigkeit:"), daten.KdKurzzeichen, d.Kd},
        };
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                a.TextPosWeiter();
            a.HorizontalFolgeText(zeilen[i][0], kDetail);
            a.HorizontalFolgeText(zeilen[i][1], kText);
            a.HorizontalFolgeTextRB(zeilen[i][2], kKWert);
        }
    } else if (d.ModeKF == tmAusgewaehlt) {
        a.HorizontalFolgeText(QStringLiteral("Bodenart:"), kDetail);
        a.HorizontalFolgeText(d.KBodenart, kText);
        Zeile(a, QStringLiteral("Zustandsstufe:"), kDetail, d.Zustandsstufe);
        Zeile(a, QStringLiteral("Entstehung:"), kDetail, d.KEntstehung);
        a.TextPosWeiter();
    }
}

void DruckLSFaktor(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    const bool berechnet = d.ModeLSF == tmBerechnet;
    if (berechnet && d.HangFormBerechnung == 2) {
        // Lump sum: S and L first, the bold LS line two lines lower.
        Normal(a);
        Platziert(a, QStringLiteral("S-Faktor:"), kLabel, 125);
        a.HorizontalFolgeTextRB(d.SFaktor, kWert);
        a.TextPosWeiter();
        a.HorizontalFolgeText(QStringLiteral("L-Faktor:"), kLabel);
        a.HorizontalFolgeTextRB(d.LFaktor, kWert);
        a.TextPosWeiter();
        Fett(a);
        a.HorizontalFolgeText(QStringLiteral("LS-Faktor:"), kLabel);
        a.HorizontalFolgeTextRB(FaktorText(d.ModeLSF, d.LSFaktor), kWert);
        Normal(a);
        Zeile(a, QStringLiteral("Modus:"), kDetail, TDOZA_MainForm::ModusText(d.ModeLSF));
        ZahlZeile(a, QStringLiteral("Hangneigung:"), d.NeigungPauschal);
        ZahlZeile(a, QStringLiteral("Hanglänge:"), d.LaengePauschal);
        Zeile(a, QStringLiteral("Hangform:"), kDetail, d.HangFormBerechnungText + ", " + d.Hangform);
        return;
    }
    FaktorKopf(a, QStringLiteral("LS-Faktor:"), 125, d.ModeLSF, d.LSFaktor);
    a.TextPosWeiter();
    if (berechnet && (d.HangFormBerechnung == 0 || d.HangFormBerechnung == 1)) {
        a.HorizontalFolgeText(QStringLiteral("Hangneigung in %:"), kSegmentNeigung);
        a.HorizontalFolgeText(QStringLiteral("Hanglänge in m:"), kSegmentLaenge);
        const int teilstuecke = d.HangFormBerechnung == 0 ? 3 : 5;
        for (int i = 0; i < teilstuecke; ++i) {
            ZahlZeile(a, QStringLiteral("Teilstück %1:").arg(i + 1), d.Neigung[i], kNeigungRechts);
            a.HorizontalFolgeTextRB(d.Laenge[i], kLaengeRechts);
        }
    }
}

void DruckCFaktor(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    FaktorKopf(a, QStringLiteral("C-Faktor:"), 165, d.ModeCF, d.CFaktor);
    if (d.ModeCF == tmBerechnet) {
        a.HorizontalFolgeText(GebietText(d.EinzelGebiet), kGebiet);
        const int zeilen = std::min<int>(kMaxFruchtZeilen, int(d.Fruechte.size()));
        for (int i = 0; i < zeilen; ++i) {
            const TAuswertungFrucht &frucht = d.Fruechte.at(i);
            a.TextPosWeiter();
            a.HorizontalFolgeText(frucht.Frucht.trimmed() + ' ' + frucht.Verfahren, kDetail);
            a.HorizontalFolgeTextRB(ZahlAlsText2(i < daten.CAnteile.size() ? daten.CAnteile.at(i) : 0),
                                    kCAnteil);
        }
        if (d.Fruechte.size() > kMaxFruchtZeilen)
            a.HorizontalFolgeText(QStringLiteral("..."), kMehr);
    } else if (d.ModeCF == tmAusgewaehlt) {
        Zeile(a, QStringLiteral("Fruchtfolge:"), kDetail, d.Fruchtfolge);
        Zeile(a, QStringLiteral("Termin Grundbodenbearbeitung:"), kDetail, d.CFHerbstFruehjahr);
        Zeile(a, QStringLiteral("Art Grundbodenbearbeitung:"), kDetail, d.CFWendend);
    }
}

void DruckPFaktor(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    FaktorKopf(a, QStringLiteral("P-Faktor:"), 216, d.ModePF, d.PFaktor);
    a.TextPosWeiter();
    if (d.ModePF == tmBerechnet) {
        a.HorizontalFolgeText(QStringLiteral("Bearbeitungsrichtung:"), kDetail);
        a.HorizontalFolgeText(d.BearbRichtung, kText);
        ZahlZeile(a, QStringLiteral("Steigung in %:"), d.PSteigung);
        ZahlZeile(a, QStringLiteral("Hanglänge in m:"), d.PHangLaenge);
        ZahlZeile(a, QStringLiteral("kritische Hanglänge in m:"), d.PHlKrit);
    }
}

void DruckErgebnis(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const TAuswertungDaten &d = daten.Auswertung;
    Fett(a);
    Platziert(a, QStringLiteral("Ergebnis"), kLabel, 248);
    Normal(a);
    Zeile(a, QStringLiteral("Modus:"), kDetail, TDOZA_MainForm::ModusText(d.ModeTAF));
    a.TextPosWeiter();
    if (d.ModeTAF == tmBerechnet) {
        a.HorizontalFolgeText(QStringLiteral("maximal tolerierbarer Abtrag in t/a:"), kDetail);
        a.HorizontalFolgeTextRB(d.TolerbAbtrag, kWert);
        ZahlZeile(a, QStringLiteral("mittlerer Bodenabtrag in t/a:"), d.MittlAbtr);
    }
}

void DruckFuss(TDruckausgabe &a, const TBerichtDaten &daten)
{
    const QString &datum = daten.Auswertung.Datum;
    Platziert(a, QString(), 78, 280); // sets the line, prints nothing
    if (!daten.Ort.trimmed().isEmpty())
        a.HorizontalFolgeTextRB(daten.Ort + ", " + datum, kOrtDatum);
    else
        a.HorizontalFolgeTextRB(datum, kOrtDatum);
    a.SetStiftAngaben(0.2, Qt::black, Qt::SolidLine);
    a.LinieQuer(114, 284, 84); // signature line, ending at X 198
}

void DruckInhalt(TDruckausgabe &ausgabe, const TBerichtDaten &daten)
{
    DruckKopf(ausgabe, daten);
    DruckRFaktor(ausgabe, daten);
    DruckKFaktor(ausgabe, daten);
    DruckLSFaktor(ausgabe, daten);
    DruckCFaktor(ausgabe, daten);
    DruckPFaktor(ausgabe, daten);
    DruckErgebnis(ausgabe, daten);
    DruckFuss(ausgabe, daten);
}
