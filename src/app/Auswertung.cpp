#include "app/Auswertung.h"

#include "sheet/HF1Book.h"

namespace {

const int kZeilenJeFrucht = 8;

// Collects the rows of the list in order.
class Liste
{
public:
    void Zeile(const QString &spalte1, const QString &spalte2 = QString()) { m_zeilen.append({spalte1, spalte2}); }
    void Zeile3(const QString &spalte1, const QString &spalte2, const QString &spalte3)
    {
        m_zeilen.append({spalte1, spalte2, spalte3});
    }
    // "Modus:" with the state text, for the states that show it.
    void ModusBeiNichtGesetztOderGesetzt(tModus modus)
    {
        if (modus == tmNichtGesetzt || modus == tmGesetzt)
            Zeile("Modus:", TDOZA_MainForm::ModusText(modus));
    }
    QList<QStringList> Zeilen() const { return m_zeilen; }

private:
    QList<QStringList> m_zeilen;
};

// The strip's text of a factor once its state is set, else the state text.
QString FaktorText(tModus modus, const QString &streifenText)
{
    return modus == tmNichtGesetzt ? TDOZA_MainForm::ModusText(tmNichtGesetzt) : streifenText;
}

void KopfZeilen(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("Bodenabtrag durch Wassererosion");
    liste.Zeile("gem. DIN 19708");
    liste.Zeile("Betrieb:", d.Betrieb);
    liste.Zeile("Schlagkennung:", d.Schlag);
    liste.Zeile("Datum:", d.Datum);
    liste.Zeile("Bearbeiter:", d.Bearbeiter);
    liste.Zeile("Bundesland:", d.Bundesland);
    liste.Zeile("Grundlagen der Ermittlung");
    liste.Zeile("Klassenzeichen:", d.Klassenzeichen);
    liste.Zeile("Bodenzahl:", d.BodenZahl);
}

void AuswertungRFaktor(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("R-Faktor:", FaktorText(d.ModeRF, d.RFaktor));
    if (d.ModeRF == tmBerechnet) {
        liste.Zeile("Bundesland:", d.RFBundesland);
        liste.Zeile("Niederschlagsmenge (mm):", d.RFNiederschlagsmenge);
        liste.Zeile("Niederschlagsart:", d.RFNiederschlagsart);
    }
    liste.ModusBeiNichtGesetztOderGesetzt(d.ModeRF);
}

void AuswertungKFaktor(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("K-Faktor:", FaktorText(d.ModeKF, d.KFaktor));
    if (d.ModeKF == tmBerechnet) {
        liste.Zeile("Kb:", d.Kb);
        liste.Zeile("Kh:", d.Kh);
        liste.Zeile("Ka:", d.Ka);
        liste.Zeile("Kd:", d.Kd);
        liste.Zeile("Ks:", d.Ks);
    } else if (d.ModeKF == tmAusgewaehlt) {
        liste.Zeile("Bodenart:", d.KBodenart);
        liste.Zeile("Zustandsstufe:", d.Zustandsstufe);
        liste.Zeile("Entstehung:", d.KEntstehung);
    }
    liste.ModusBeiNichtGesetztOderGesetzt(d.ModeKF);
}

void AuswertungLSFaktor(Liste &liste, const TAuswertungDaten &d)
{
    const bool berechnet = d.ModeLSF == tmBerechnet;
    if (berechnet && d.HangFormBerechnung == 2) {
        liste.Zeile("S-Faktor:", d.SFaktor);
        liste.Zeile("L-Faktor:", d.LFaktor);
    }
    liste.Zeile("LS-Faktor:", FaktorText(d.ModeLSF, d.LSFaktor));
    if (berechnet) {
        liste.Zeile("Berechnungsmodus:", d.HangFormBerechnungText);
        if (d.HangFormBerechnung == 0 || d.HangFormBerechnung == 1) {
            liste.Zeile3(QString(), "Hangneigung:", "Hanglänge:");
            const int teilstuecke = d.HangFormBerechnung == 0 ? 3 : 5;
            for (int i = 0; i < teilstuecke; ++i)
                liste.Zeile3(QString("Teilstück %1:").arg(i + 1), d.Neigung[i], d.Laenge[i]);
        } else if (d.HangFormBerechnung == 2) {
            liste.Zeile("Hangneigung:", d.NeigungPauschal);
            liste.Zeile("Hanglänge:", d.LaengePauschal);
            liste.Zeile("Hangform:", d.Hangform);
        }
    }
    liste.ModusBeiNichtGesetztOderGesetzt(d.ModeLSF);
}

void AuswertungCFaktor(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("C-Faktor:", FaktorText(d.ModeCF, d.CFaktor));
    liste.Zeile("Modus:", TDOZA_MainForm::ModusText(d.ModeCF));
    if (d.ModeCF == tmBerechnet) {
        liste.Zeile("Gebiet:", GebietText(d.EinzelGebiet));
        for (const TAuswertungFrucht &frucht : d.Fruechte)
            liste.Zeile(frucht.Frucht.trimmed() + ' ' + frucht.Verfahren, frucht.CAnteil);
    } else if (d.ModeCF == tmAusgewaehlt) {
        liste.Zeile("Fruchtfolge:", d.Fruchtfolge);
        liste.Zeile("Termin Grundbodenbearbeitung:", d.CFHerbstFruehjahr);
        liste.Zeile("Art Grundbodenbearbeitung:", d.CFWendend);
    }
}

void AuswertungPFaktor(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("P-Faktor:", FaktorText(d.ModePF, d.PFaktor));
    if (d.ModePF == tmBerechnet) {
        liste.Zeile("Bearbeitungsrichtung:", d.BearbRichtung);
        liste.Zeile("Steigung:", d.PSteigung);
        liste.Zeile("Hanglänge:", d.PHangLaenge);
        liste.Zeile("kritische Hanglänge:", d.PHlKrit);
    }
    liste.ModusBeiNichtGesetztOderGesetzt(d.ModePF);
}

void AuswertungErgebnis(Liste &liste, const TAuswertungDaten &d)
{
    liste.Zeile("Ergebnis:");
    if (d.ModeTAF == tmBerechnet) {
        liste.Zeile("maximal tolerierbarer Abtrag:", d.TolerbAbtrag);
        liste.Zeile("langjährig mittlerer Bodenabtrag:", d.MittlAbtr);
    }
    liste.ModusBeiNichtGesetztOderGesetzt(d.ModeTAF);
}

} // namespace

QString TDOZA_MainForm::ModusText(tModus modus)
{
    switch (modus) {
    case tmNichtGesetzt:
        return QStringLiteral("nicht gesetzt");
    case tmBerechnet:
        return QStringLiteral("berechnet");
    case tmAusgewaehlt:
        return QStringLiteral("ausgewählt");
    case tmGesetzt:
        return QStringLiteral("gesetzt");
    }
    return QString();
}

QString GebietText(int gebiet)
{
    static const char *const gebiete[] = {"Süddeutschland", "Mittelgebirge", "nordwestdeutsches Tiefland",
                                          "nordostdeutsches Tiefland", "Derezor-Zurazu"};
    if (gebiet < 0 || gebiet >= int(std::size(gebiete)))
        return QString();
    return QString::fromUtf8(gebiete[gebiet]);
}

QList<QStringList> AuswertungZeilen(const TAuswertungDaten &daten)
{
    Liste liste;
    KopfZeilen(liste, daten);
    AuswertungRFaktor(liste, daten);
    AuswertungKFaktor(liste, daten);
    AuswertungLSFaktor(liste, daten);
    AuswertungCFaktor(liste, daten);
    AuswertungPFaktor(liste, daten);
    AuswertungErgebnis(liste, daten);
    return liste.Zeilen();
}

QList<TAuswertungFrucht> FruchtBloeckeLesen(const THF1Book &cFaktor, int ffNummer)
{
    QList<TAuswertungFrucht> fruechte;
    for (int i = 0; i < ffNummer; i += kZeilenJeFrucht) {
        const int summenZeile = i + kZeilenJeFrucht;
        fruechte.append({cFaktor.Cells(1, i + 1), cFaktor.Cells(1, summenZeile), cFaktor.Cells(8, summenZeile)});
    }
    return fruechte;
}

void AuswertungSchreiben(THF1Book &blatt, const TAuswertungDaten &daten)
{
    blatt.setRow(1);
    blatt.setCol(3);
    blatt.ClearAll();
    int zeile = 1;
    for (const QStringList &zellen : AuswertungZeilen(daten)) {
        for (int spalte = 1; spalte <= zellen.size(); ++spalte)
            blatt.SetCells(spalte, zeile, zellen.at(spalte - 1));
        ++zeile;
    }
    blatt.ColWidthAutoBelegt();
    blatt.setRow(1);
    blatt.setCol(3);
}
