/*
 * Checks the evaluation list as plain data. AuswertungZeilen turns a TAuswertungDaten into rows of
 * label and value texts, AuswertungSchreiben writes those rows into a THF1Book sheet, and
 * FruchtBloeckeLesen collects crop rows from a C-factor sheet. The block tests start from
 * AllesBerechnet, change a few fields and compare the rows after the ten head rows against blocks
 * built from the kXxx constants. The sheet tests also check three rows below the expected ones, so
 * cells left over from an earlier, longer write are caught. Mode and region texts are checked on
 * their own, including values outside their ranges.
 */
#include "app/Auswertung.h"
#include "sheet/HF1Book.h"
#include "support/TestMain.h"

#include <functional>

// The evaluation list laid out from plain data, and written into a sheet.
class tst_Auswertung : public QObject
{
    Q_OBJECT

private slots:
    void modusText();
    void gebietText();
    void kopfZeilen();
    void bloecke();
    void nichtsGesetztGibt22Zeilen();
    void schreibenZelleFuerZelle();
    void zweimalSchreibenLaesstNichtsStehen();
    void fruchtBloeckeLesen();
};

namespace {

using Zeilen = QList<QStringList>;

// The data of a calculation walked through on every page, each factor computed.
TAuswertungDaten AllesBerechnet()
{
    // Besides the values each computed block shows, fields that belong to other modes are filled
    // too (KBodenart, Fruchtfolge, SFaktor, LFaktor, the lump-sum slope). The cases can then prove
    // that a block leaves them out unless its mode or calculation kind asks for them.
    TAuswertungDaten d;
    d.Betrieb = "Gut Ostfeld";
    d.Schlag = "Schlag 7";
    d.Datum = "03.05.2018";
    d.Bearbeiter = "M. Kunz";
    d.Bundesland = "ST (Derezor-Zurazu)";
    d.Klassenzeichen = "lS 4 Lö ";
    d.BodenZahl = "62";
    // With all six modes at tmBerechnet, each block takes its computed form: R shows its inputs, K
    // its five sub-factors, C its region and crops, and P its slope values.
    d.ModeRF = d.ModeKF = d.ModeLSF = d.ModeCF = d.ModePF = d.ModeTAF = tmBerechnet;
    d.RFaktor = "52,28";
    d.KFaktor = "0,30";
    d.LSFaktor = "1,23";
    d.CFaktor = "0,08";
    d.PFaktor = "1,00";
    d.RFBundesland = "ST (Derezor-Zurazu)";
    d.RFNiederschlagsmenge = "550";
    d.RFNiederschlagsart = "Jahresniederschlag";
    d.Kb = "0,33";
    d.Kh = "1,00";
    d.Ka = "0,90";
    d.Kd = "1,00";
    d.Ks = "1,00";
    d.KBodenart = "lS"; // belongs to the choice by soil class, not shown when computed
    d.HangFormBerechnung = 0;
    d.HangFormBerechnungText = "detailiert 3 Teilbereiche";
    d.SFaktor = "0,99"; // shown only for the lump sum
    d.LFaktor = "1,11";
    // Five segments with slopes 3 to 7 and lengths 40 to 80 in steps of 10. The three-segment
    // block shows only 3/40, 4/50 and 5/60, while the five-segment case shows all five pairs.
    for (int i = 0; i < 5; ++i) {
        d.Neigung[i] = QString::number(3 + i);
        d.Laenge[i] = QString::number(40 + 10 * i);
    }
    d.NeigungPauschal = "6";
    d.LaengePauschal = "120";
    d.Hangform = "gestreckt";
    // Index 4 is the region that GebietText names "Derezor-Zurazu", as gebietText checks.
    d.EinzelGebiet = 4;
    // The spaces are deliberate. The crop name is trimmed but the method keeps its own spaces. "
    // Winterweizen " with "Pflug Herbst" becomes "Winterweizen Pflug Herbst", and "Zuckerrüben"
    // with " Mulchsaat" becomes "Zuckerrüben  Mulchsaat" with two spaces, as kCBerechnet expects.
    d.Fruechte = {{"  Winterweizen ", "Pflug Herbst", "0,031"}, {"Zuckerrüben", " Mulchsaat", "0,049"}};
    d.Fruchtfolge = "Getreide - Raps"; // the table choice, not shown when computed
    d.BearbRichtung = "hangparallel";
    d.PSteigung = "6";
    d.PHangLaenge = "120";
    d.PHlKrit = "200";
    d.TolerbAbtrag = "8";
    d.MittlAbtr = "1,5";
    return d;
}

// The ten head rows, each of two columns, with values taken unchanged from the data. The factor
// blocks therefore start at list index 10, which is sheet row 11.
Zeilen KopfVon(const TAuswertungDaten &d)
{
    return {{"Bodenabtrag durch Wassererosion", ""},
            {"gem. DIN 19708", ""},
            {"Betrieb:", d.Betrieb},
            {"Schlagkennung:", d.Schlag},
            {"Datum:", d.Datum},
            {"Bearbeiter:", d.Bearbeiter},
            {"Bundesland:", d.Bundesland},
            {"Grundlagen der Ermittlung", ""},
            {"Klassenzeichen:", d.Klassenzeichen},
            {"Bodenzahl:", d.BodenZahl}};
}

// Expected blocks of AllesBerechnet in the computed mode. The computed K block has no "Modus:"
// row, while the computed C block has one.
const Zeilen kRBerechnet{{"R-Faktor:", "52,28"},
                         {"Bundesland:", "ST (Derezor-Zurazu)"},
                         {"Niederschlagsmenge (mm):", "550"},
                         {"Niederschlagsart:", "Jahresniederschlag"}};
const Zeilen kKBerechnet{{"K-Faktor:", "0,30"}, {"Kb:", "0,33"}, {"Kh:", "1,00"},
                         {"Ka:", "0,90"},       {"Kd:", "1,00"}, {"Ks:", "1,00"}};
// HangFormBerechnung 0 gives three segments under a header row that has three columns, the first
// of them empty.
const Zeilen kLSDrei{{"LS-Faktor:", "1,23"},
                     {"Berechnungsmodus:", "detailiert 3 Teilbereiche"},
                     {"", "Hangneigung:", "Hanglänge:"},
                     {"Teilstück 1:", "3", "40"},
                     {"Teilstück 2:", "4", "50"},
                     {"Teilstück 3:", "5", "60"}};
const Zeilen kCBerechnet{{"C-Faktor:", "0,08"},
                         {"Modus:", "berechnet"},
                         {"Gebiet:", "Derezor-Zurazu"},
                         {"Winterweizen Pflug Herbst", "0,031"},
                         {"Zuckerrüben  Mulchsaat", "0,049"}};
const Zeilen kPBerechnet{{"P-Faktor:", "1,00"},
                         {"Bearbeitungsrichtung:", "hangparallel"},
                         {"Steigung:", "6"},
                         {"Hanglänge:", "120"},
                         {"kritische Hanglänge:", "200"}};
// The result row carries no value of its own. The tolerable and the mean loss follow it.
const Zeilen kErgebnisBerechnet{
    {"Ergebnis:", ""}, {"maximal tolerierbarer Abtrag:", "8"}, {"langjährig mittlerer Bodenabtrag:", "1,5"}};

// A sheet cell by cell: rows of up to three columns; a missing column is empty.
void SheetVergleichen(const THF1Book &blatt, const Zeilen &erwartet)
{
    // Rows run three past the expected ones and columns run to 4, one more than any block uses.
    // QList::value yields an empty list, and QStringList::value an empty string, for indexes out
    // of range, so all those extra cells must be empty.
    for (int zeile = 1; zeile <= erwartet.size() + 3; ++zeile)
        for (int spalte = 1; spalte <= 4; ++spalte) {
            const QStringList zellen = erwartet.value(zeile - 1);
            const QString soll = zellen.value(spalte - 1);
            // Cells takes the column first, both 1-based. A failed QVERIFY2 returns only from this
            // helper, so the calling test goes on to its later checks.
            QVERIFY2(blatt.Cells(spalte, zeile) == soll,
                     qPrintable(QString("column %1, row %2: '%3' instead of '%4'")
                                    .arg(spalte)
                                    .arg(zeile)
                                    .arg(blatt.Cells(spalte, zeile), soll)));
        }
}

} // namespace

void tst_Auswertung::modusText()
{
    // Each of the four modes has its text. Values outside them (4 and 255) give an empty string
    // rather than a fallback text.
    QCOMPARE(TDOZA_MainForm::ModusText(tmNichtGesetzt), QString("nicht gesetzt"));
    QCOMPARE(TDOZA_MainForm::ModusText(tmBerechnet), QString("berechnet"));
    QCOMPARE(TDOZA_MainForm::ModusText(tmAusgewaehlt), QString("ausgewählt"));
    QCOMPARE(TDOZA_MainForm::ModusText(tmGesetzt), QString("gesetzt"));
    QCOMPARE(TDOZA_MainForm::ModusText(static_cast<tModus>(4)), QString());
    QCOMPARE(TDOZA_MainForm::ModusText(static_cast<tModus>(255)), QString());
}

void tst_Auswertung::gebietText()
{
    // Index 0 to 4 maps to the five region names, and -1 or 5 gives an empty string. This is why
    // region 7 in bloecke shows an empty "Gebiet:" value.
    const QStringList gebiete{"Süddeutschland", "Mittelgebirge", "nordwestdeutsches Tiefland",
                              "nordostdeutsches Tiefland", "Derezor-Zurazu"};
    for (int i = 0; i < gebiete.size(); ++i)
        QCOMPARE(GebietText(i), gebiete[i]);
    QCOMPARE(GebietText(-1), QString());
    QCOMPARE(GebietText(5), QString());
}

void tst_Auswertung::kopfZeilen()
{
    const TAuswertungDaten d = AllesBerechnet();
    QCOMPARE(AuswertungZeilen(d).mid(0, 10), KopfVon(d));
    // Empty controls give empty cells.
    const Zeilen leer = AuswertungZeilen(TAuswertungDaten{}).mid(0, 10);
    QCOMPARE(leer.at(2), QStringList({"Betrieb:", ""}));
    QCOMPARE(leer.at(9), QStringList({"Bodenzahl:", ""}));
}

// Each case changes the fully computed calculation and names the rows that
// follow the head rows.
void tst_Auswertung::bloecke()
{
    // One case: a name for the failure message, a change applied to a fresh AllesBerechnet, and
    // the rows expected after the head.
    struct Fall
    {
        const char *name;
        std::function<void(TAuswertungDaten &)> aendern;
        Zeilen bloecke;
    };
    // Joins whole blocks in order, so the expected list is written block by block.
    const auto nach = [](std::initializer_list<Zeilen> teile) {
        Zeilen alle;
        for (const Zeilen &teil : teile)
            alle += teil;
        return alle;
    };
    const std::vector<Fall> faelle = {
        {"every factor computed", [](TAuswertungDaten &) {},
         nach({kRBerechnet, kKBerechnet, kLSDrei, kCBerechnet, kPBerechnet, kErgebnisBerechnet})},
        {"factors set by hand",
         [](TAuswertungDaten &d) {
             // Set by hand, every block shrinks to its value row plus "Modus: gesetzt". The result
             // row keeps its empty value.
             d.ModeRF = d.ModeKF = d.ModeLSF = d.ModeCF = d.ModePF = d.ModeTAF = tmGesetzt;
         },
         {{"R-Faktor:", "52,28"},
          {"Modus:", "gesetzt"},
          {"K-Faktor:", "0,30"},
          {"Modus:", "gesetzt"},
          {"LS-Faktor:", "1,23"},
          {"Modus:", "gesetzt"},
          {"C-Faktor:", "0,08"},
          {"Modus:", "gesetzt"},
          {"P-Faktor:", "1,00"},
          {"Modus:", "gesetzt"},
          {"Ergebnis:", ""},
          {"Modus:", "gesetzt"}}},
        {"K and C chosen from the tables",
         [](TAuswertungDaten &d) {
             // Chosen from tables, K shows soil type, level and origin instead of Kb to Ks. C
             // shows the rotation and the tillage date and kind instead of region and crops.
             d.ModeKF = d.ModeCF = tmAusgewaehlt;
             d.KEntstehung = "Lößböden";
             d.Zustandsstufe = "4";
             d.CFHerbstFruehjahr = "Herbst";
             d.CFWendend = "wendend";
         },
         nach({kRBerechnet,
               {{"K-Faktor:", "0,30"}, {"Bodenart:", "lS"}, {"Zustandsstufe:", "4"}, {"Entstehung:", "Lößböden"}},
               kLSDrei,
               {{"C-Faktor:", "0,08"},
                {"Modus:", "ausgewählt"},
                {"Fruchtfolge:", "Getreide - Raps"},
                {"Termin Grundbodenbearbeitung:", "Herbst"},
                {"Art Grundbodenbearbeitung:", "wendend"}},
               kPBerechnet, kErgebnisBerechnet})},
        {"lump-sum LS",
         [](TAuswertungDaten &d) {
             // Kind 2 is the lump sum. S and L come before LS, then the lump-sum slope, length and
             // hill form follow.
             d.HangFormBerechnung = 2;
             d.HangFormBerechnungText = "pauschaliert";
         },
         nach({kRBerechnet, kKBerechnet,
               {{"S-Faktor:", "0,99"},
                {"L-Faktor:", "1,11"},
                {"LS-Faktor:", "1,23"},
                {"Berechnungsmodus:", "pauschaliert"},
                {"Hangneigung:", "6"},
                {"Hanglänge:", "120"},
                {"Hangform:", "gestreckt"}},
               kCBerechnet, kPBerechnet, kErgebnisBerechnet})},
        {"five-segment LS",
         [](TAuswertungDaten &d) {
             // Kind 1 gives all five segments.
             d.HangFormBerechnung = 1;
             d.HangFormBerechnungText = "detailiert 5 Teilbereiche";
         },
         nach({kRBerechnet, kKBerechnet,
               {{"LS-Faktor:", "1,23"},
                {"Berechnungsmodus:", "detailiert 5 Teilbereiche"},
                {"", "Hangneigung:", "Hanglänge:"},
                {"Teilstück 1:", "3", "40"},
                {"Teilstück 2:", "4", "50"},
                {"Teilstück 3:", "5", "60"},
                {"Teilstück 4:", "6", "70"},
                {"Teilstück 5:", "7", "80"}},
               kCBerechnet, kPBerechnet, kErgebnisBerechnet})},
        {"LS computed without a calculation kind",
         [](TAuswertungDaten &d) {
             // With kind -1 and no text, only the LS row and an empty "Berechnungsmodus:" remain,
             // with no segment rows.
             d.HangFormBerechnung = -1;
             d.HangFormBerechnungText.clear();
         },
         nach({kRBerechnet, kKBerechnet, {{"LS-Faktor:", "1,23"}, {"Berechnungsmodus:", ""}}, kCBerechnet,
               kPBerechnet, kErgebnisBerechnet})},
        {"lump-sum kind but LS set by hand",
         [](TAuswertungDaten &d) {
             // A hand-set LS mode wins over the lump-sum kind: no S, L or slope rows appear.
             d.ModeLSF = tmGesetzt;
             d.HangFormBerechnung = 2;
         },
         nach({kRBerechnet, kKBerechnet, {{"LS-Faktor:", "1,23"}, {"Modus:", "gesetzt"}}, kCBerechnet,
               kPBerechnet, kErgebnisBerechnet})},
        {"C crop by crop without crops, unknown region",
         [](TAuswertungDaten &d) {
             // No crops means no crop rows. Region 7 lies outside 0 to 4, so "Gebiet:" stays
             // empty.
             d.Fruechte.clear();
             d.EinzelGebiet = 7;
         },
         nach({kRBerechnet, kKBerechnet, kLSDrei, {{"C-Faktor:", "0,08"}, {"Modus:", "berechnet"}, {"Gebiet:", ""}},
               kPBerechnet, kErgebnisBerechnet})},
        {"only the result not computed",
         [](TAuswertungDaten &d) { d.ModeTAF = tmNichtGesetzt; },
         nach({kRBerechnet, kKBerechnet, kLSDrei, kCBerechnet, kPBerechnet,
               {{"Ergebnis:", ""}, {"Modus:", "nicht gesetzt"}}})},
        // R, LS, P and the result never reach "ausgewählt"; should they, only their first row shows.
        {"chosen state of R, LS, P and result",
         [](TAuswertungDaten &d) { d.ModeRF = d.ModeLSF = d.ModePF = d.ModeTAF = tmAusgewaehlt; },
         nach({{{"R-Faktor:", "52,28"}}, kKBerechnet, {{"LS-Faktor:", "1,23"}}, kCBerechnet, {{"P-Faktor:", "1,00"}},
               {{"Ergebnis:", ""}}})},
    };
    // Each case starts from fresh data, so one case's change never carries into the next.
    for (const Fall &fall : faelle) {
        TAuswertungDaten d = AllesBerechnet();
        fall.aendern(d);
        const Zeilen zeilen = AuswertungZeilen(d);
        QVERIFY2(zeilen.mid(0, 10) == KopfVon(d), fall.name);
        const Zeilen bloecke = zeilen.mid(10);
        // The loop runs to the longer of both lists, and value() fills missing rows with empty
        // lists. Extra rows and missing rows both fail. The message numbers the sheet row as 11 +
        // i.
        for (int i = 0; i < std::max(bloecke.size(), fall.bloecke.size()); ++i)
            QVERIFY2(bloecke.value(i) == fall.bloecke.value(i),
                     qPrintable(QString("%1, row %2: [%3] instead of [%4]")
                                    .arg(fall.name)
                                    .arg(11 + i)
                                    .arg(bloecke.value(i).join(" | "), fall.bloecke.value(i).join(" | "))));
    }
}

void tst_Auswertung::nichtsGesetztGibt22Zeilen()
{
    // The strip's texts stay hidden while a factor is not set.
    TAuswertungDaten d = AllesBerechnet();
    // Each factor gives two rows, and the result gives its label plus its mode: 10 + 5 * 2 + 2 =
    // 22 rows.
    d.ModeRF = d.ModeKF = d.ModeLSF = d.ModeCF = d.ModePF = d.ModeTAF = tmNichtGesetzt;
    Zeilen erwartet = KopfVon(d);
    for (const char *faktor : {"R-Faktor:", "K-Faktor:", "LS-Faktor:", "C-Faktor:", "P-Faktor:"})
        erwartet += Zeilen{{faktor, "nicht gesetzt"}, {"Modus:", "nicht gesetzt"}};
    erwartet += Zeilen{{"Ergebnis:", ""}, {"Modus:", "nicht gesetzt"}};
    QCOMPARE(erwartet.size(), 22);
    QCOMPARE(AuswertungZeilen(d), erwartet);
}

void tst_Auswertung::schreibenZelleFuerZelle()
{
    THF1Book blatt;
    TAuswertungDaten d = AllesBerechnet();
    // Five segments include the three-column rows, so the written sheet must reach column 3.
    d.HangFormBerechnung = 1;
    d.HangFormBerechnungText = "detailiert 5 Teilbereiche";
    const Zeilen zeilen = AuswertungZeilen(d);
    AuswertungSchreiben(blatt, d);
    SheetVergleichen(blatt, zeilen);
    // The sheet holds exactly the list's rows. After writing, the current cell is column 3, row 1.
    QCOMPARE(blatt.LastRow(), zeilen.size());
    QCOMPARE(blatt.LastCol(), 3);
    QCOMPARE(blatt.Col(), 3);
    QCOMPARE(blatt.Row(), 1);
    // Columns are sized to their texts: the long label column is wider than the default.
    THF1Book leer;
    QVERIFY(blatt.Hf1Grid()->ColWidths(1) > leer.Hf1Grid()->ColWidths(1));
}

void tst_Auswertung::zweimalSchreibenLaesstNichtsStehen()
{
    THF1Book blatt;
    TAuswertungDaten lang = AllesBerechnet();
    lang.HangFormBerechnung = 1;
    lang.HangFormBerechnungText = "detailiert 5 Teilbereiche";
    // The long write has 10 head rows, 4 for R, 6 for K, 8 for five LS segments, 3 plus 4 crops
    // for C, 5 for P and 3 for the result: 43 rows, more than 40.
    lang.Fruechte += {{"Mais", "Direktsaat", "0,120"}, {"Hafer", "Pflug", "0,010"}};
    AuswertungSchreiben(blatt, lang);
    QVERIFY(blatt.LastRow() > 40);
    // Moves the current cell away, so the next write is seen to set it back to column 3, row 1.
    blatt.setCol(2);
    blatt.setRow(30);

    // Default data has every mode not set, which gives 22 two-column rows. This is why the sheet
    // must shrink to LastRow 22 and LastCol 2.
    TAuswertungDaten kurz;
    kurz.Betrieb = "Gut Westfeld";
    AuswertungSchreiben(blatt, kurz);
    const Zeilen erwartet = AuswertungZeilen(kurz);
    SheetVergleichen(blatt, erwartet);
    // Rows 23 to 60 cover everything the long write left below the short list.
    for (int zeile = 23; zeile <= 60; ++zeile)
        for (int spalte = 1; spalte <= 3; ++spalte)
            QVERIFY2(blatt.Cells(spalte, zeile).isEmpty(), qPrintable(QString("row %1").arg(zeile)));
    QCOMPARE(blatt.LastRow(), 22);
    QCOMPARE(blatt.LastCol(), 2);
    QCOMPARE(blatt.Col(), 3);
    QCOMPARE(blatt.Row(), 1);

    // Writing the same data again leaves the sheet as it was.
    AuswertungSchreiben(blatt, kurz);
    SheetVergleichen(blatt, erwartet);
    QCOMPARE(blatt.LastRow(), 22);
}

void tst_Auswertung::fruchtBloeckeLesen()
{
    // Three crop blocks of 8 rows and, below them, summary rows that are not crops.
    THF1Book cFaktor;
    const QStringList namen{" Winterweizen  ", "Zuckerrüben", "Silomais"};
    for (int block = 0; block < namen.size(); ++block) {
        // Each block is 8 rows long. The crop name is in column 1 of its first row, six stage rows
        // follow with values in column 8, and the method and its share are in the last row. Block
        // 0 takes rows 1 to 8, block 1 rows 9 to 16, and block 2 rows 17 to 24.
        const int erste = block * 8 + 1;
        cFaktor.SetCells(1, erste, namen[block]);
        for (int zeile = erste + 1; zeile < erste + 7; ++zeile)
            cFaktor.SetCells(8, zeile, "0,999"); // stage rows
        cFaktor.SetCells(1, erste + 7, QString(" Verfahren %1").arg(block));
        cFaktor.SetCells(8, erste + 7, QString("0,0%1").arg(block + 1));
    }
    // Rows 25 and 32 lie below the blocks and must never be read as crops.
    cFaktor.SetCells(1, 25, "Summe");
    cFaktor.SetCells(8, 25, "0,060");
    cFaktor.SetCells(1, 32, "Summe Ende");

    // The row limit 24 covers three blocks. Name and method are taken untrimmed, and the share
    // comes from column 8 of each block's last row.
    const QList<TAuswertungFrucht> drei = FruchtBloeckeLesen(cFaktor, 24);
    QCOMPARE(drei.size(), 3);
    for (int block = 0; block < 3; ++block) {
        QCOMPARE(drei[block].Frucht, namen[block]);
        QCOMPARE(drei[block].Verfahren, QString(" Verfahren %1").arg(block));
        QCOMPARE(drei[block].CAnteil, QString("0,0%1").arg(block + 1));
    }
    // Limit 8 covers only the first block, and limit 0 none.
    QCOMPARE(FruchtBloeckeLesen(cFaktor, 8).size(), 1);
    QVERIFY(FruchtBloeckeLesen(cFaktor, 0).isEmpty());

    TAuswertungDaten d;
    d.ModeCF = tmBerechnet;
    d.CFaktor = "0,06";
    d.EinzelGebiet = 4;
    d.Fruechte = drei;
    const Zeilen zeilen = AuswertungZeilen(d);
    // With only C set, R, K and LS take two rows each after the ten head rows: 10 + 3 * 2 = 16, so
    // the C block starts at index 16. Here the names are trimmed while the methods keep their
    // leading space.
    QCOMPARE(zeilen.mid(16, 6), Zeilen({{"C-Faktor:", "0,06"},
                                         {"Modus:", "berechnet"},
                                         {"Gebiet:", "Derezor-Zurazu"},
                                         {"Winterweizen  Verfahren 0", "0,01"},
                                         {"Zuckerrüben  Verfahren 1", "0,02"},
                                         {"Silomais  Verfahren 2", "0,03"}}));
}

KRUMEX_TEST_MAIN(tst_Auswertung)
#include "tst_Auswertung.moc"
