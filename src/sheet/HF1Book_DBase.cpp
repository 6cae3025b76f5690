// dBASE import of the sheet panel.

#include "controls/StringEdit.h"
#include "platform/Langarbeit.h"
#include "platform/Format.h"
#include "sheet/DBaseConnect.h"
#include "sheet/DBaseKopf.h"
#include "sheet/HF1Book.h"
#include "tools/EigeneTools.h"

#include <QFileInfo>
#include <QProgressBar>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

// The field name's bytes up to its first zero byte, without blanks at both
// ends. Some writers leave bytes of other data behind the zero that ends the
// name; they are not part of it.
QByteArray feldNameOhneFuellung(const QByteArray &name)
{
    qsizetype anfang = 0;
    qsizetype ende = name.indexOf('\0');
    if (ende < 0)
        ende = name.size();
    auto fuellung = [](char c) { return c == 0 || c == ' '; };
    while (anfang < ende && fuellung(name[anfang]))
        ++anfang;
    while (ende > anfang && fuellung(name[ende - 1]))
        --ende;
    return name.mid(anfang, ende - anfang);
}

// One record's cells, gathered before any is written, so that a record that
// cannot be read leaves no half-written row behind.
struct Zelle
{
    enum class Art : quint8
    {
        Text,      // text
        Zahl,      // wert, through the sheet's number text
        Roh,       // bytes: the cell bytes of a text (ZellBytes), a date or a logical
        RohBereich // bytes: a number's text made from the field's digits
    };
    Art art = Art::Text;
    double wert = 0;
    std::string_view bytes; // in the row's buffer or in zahlText
    std::string zahlText;
    QString text;
};

// How the import makes a column's cells: straight from the record's bytes
// where the field's class allows, else through the field's value.
enum class Feldart : quint8
{
    Text,    // TDBaseCharFeld: the bytes as they stand
    Zahl,    // TDBaseFloatFeld
    Datum,   // TDBaseDateFeld
    Logisch, // TDBaseLogicalFeld
    Andere
};

struct Spalte
{
    TDBaseFeld *feld = nullptr;
    Feldart art = Feldart::Andere;
    bool zahlFeld = false; // type 'N', the binary numbers included
    bool datumFeld = false;
    size_t puffer = 0; // where its cell's bytes start in the row's buffer
};

// The cell bytes of a text as TDBaseTable::Text and the sheet's store make
// them, without the way through QString: bytes below 0x80 as Text reads
// them alone, the other bytes of an 8-bit code page through a table of what
// Text makes of each of them. Text reads every byte on its own there, so
// the bytes of a text give its characters one by one. The table is built
// when the first such byte asks for the code page, as Text asks for it.
// Texts beyond ASCII in UTF-8 tables are left to Text.
class ZellBytes
{
public:
    explicit ZellBytes(TDBaseTable &tabelle) : m_tabelle(tabelle)
    {
        for (int b = 0; b < 0x80; ++b)
            eintragen(b);
    }

    // The cell bytes written into `ziel`, which has room for three bytes
    // per byte: their length; -1 where only Text can tell the cell's text.
    // Printable ASCII is the same bytes in every code page (Text and
    // DatenbankText keep it as it stands): copied without the table.
    int machen(QByteArrayView bytes, char *ziel)
    {
        char *p = ziel;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                *p++ = c;
                continue;
            }
            if (b >= 0x80 && m_stand != Stand::Ja && !achtBit())
                return -1;
            // Every entry is written with three bytes, of which its length counts.
            const Eintrag &e = m_eintraege[b];
            std::memcpy(p, e.bytes, 3);
            p += e.laenge;
        }
        return int(p - ziel);
    }

    // The cell bytes of a text field's value in a record, from the field's
    // `laenge` bytes at `daten`: the bytes that TDBaseFeld::TextAusSatz
    // gives (up to the first zero byte, without trailing blanks and control
    // characters), made as above in the same pass.
    int machenAusFeld(const char *daten, int laenge, char *ziel)
    {
        // The blanks that fill the field are never part of the text.
        while (laenge > 0 && daten[laenge - 1] == ' ')
            --laenge;
        char *p = ziel;
        char *ende = ziel; // behind the last byte that is no blank or control character
        for (int i = 0; i < laenge; ++i) {
            const auto b = static_cast<unsigned char>(daten[i]);
            if (b > 0x20 && b < 0x7F) {
                *p++ = char(b);
                ende = p;
                continue;
            }
            if (b == ' ') {
                *p++ = ' ';
                continue;
            }
            if (b == 0)
                break;
            if (b >= 0x80 && m_stand != Stand::Ja && !achtBit())
                return -1;
            const Eintrag &e = m_eintraege[b];
            std::memcpy(p, e.bytes, 3);
            p += e.laenge;
            if (b > 0x20)
                ende = p;
        }
        return int(ende - ziel);
    }

    // The same into `utf8`; false where only Text can tell the cell's text.
    bool machen(QByteArrayView bytes, std::string &utf8)
    {
        utf8.resize(3 * size_t(bytes.size()));
        const int n = machen(bytes, utf8.data());
        if (n < 0)
            return false;
        utf8.resize(size_t(n));
        return true;
    }

private:
    struct Eintrag
    {
        char bytes[3] = {};
        quint8 laenge = 0;
    };

    // Whether the bytes above 0x7F have their entries, built on the first call.
    bool achtBit()
    {
        if (m_stand == Stand::Offen) {
            m_stand = m_tabelle.TextCodeseite() == Codeseite::Utf8 ? Stand::Nein : Stand::Ja;
            for (int b = 0x80; b < 0x100 && m_stand == Stand::Ja; ++b)
                m_stand = eintragen(b) ? Stand::Ja : Stand::Nein;
        }
        return m_stand == Stand::Ja;
    }

    // False when Text gives the byte no single character of up to three UTF-8 bytes.
    bool eintragen(int b)
    {
        const QString zeichen = m_tabelle.Text(QByteArray(1, char(b)));
        const QByteArray utf8 = zeichen.toUtf8();
        if (zeichen.size() != 1 || zeichen.front().isSurrogate() || utf8.isEmpty() || utf8.size() > 3)
            return false;
        Eintrag &e = m_eintraege[size_t(b)];
        std::memcpy(e.bytes, utf8.constData(), size_t(utf8.size()));
        e.laenge = quint8(utf8.size());
        return true;
    }

    enum class Stand
    {
        Offen,
        Ja,
        Nein
    };

    TDBaseTable &m_tabelle;
    std::array<Eintrag, 256> m_eintraege{};
    Stand m_stand = Stand::Offen;
};

// A number field's value for the sheet; false when it lies beyond what a
// double holds (the sheet would show "inf" or 0): the cell then shows the
// field's text.
bool zahlWert(const TDBaseFloatFeld &feld, double &wert)
{
    try {
        wert = double(feld.AsFloat());
        return std::isfinite(wert) && (wert != 0 || !feld.AusserhalbDesBereichs());
    } catch (const KonvertierFehler &) {
        if (!feld.AusserhalbDesBereichs())
            throw;
        return false;
    }
}

QString anzahlText(long long n, const char *einzahl, const char *mehrzahl)
{
    return QString("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? einzahl : mehrzahl));
}

// Where a UTF-8 table first held bytes read as Windows-1252 (Utf8MitAnsiErsatz), and how many it held.
struct Utf8Stelle
{
    qint64 bytes = 0;
    bool gefunden = false;
    QString feld;
    qint64 satz = 0; // 0: the field's name
};

// Where a number field first held no number text, and how many values were none.
struct KeineZahlStelle
{
    qint64 anzahl = 0;
    QString feld;
    qint64 satz = 0;
};

QString keineZahlHinweis(const QString &name, const KeineZahlStelle &stelle)
{
    if (stelle.anzahl == 1)
        return QString("In der dBASE-Tabelle %1 enthält das Zahlenfeld %2 im Datensatz %3 keine Zahl; "
                       "die Zelle bleibt leer.")
            .arg(name, stelle.feld)
            .arg(stelle.satz);
    return QString("In der dBASE-Tabelle %1 enthalten Zahlenfelder %2-mal keine Zahl, zuerst das Feld %3 im "
                   "Datensatz %4; diese Zellen bleiben leer.")
        .arg(name)
        .arg(stelle.anzahl)
        .arg(stelle.feld)
        .arg(stelle.satz);
}

QString utf8StelleHinweis(const QString &name, const Utf8Stelle &stelle)
{
    const QString wo = stelle.satz == 0
                           ? QString("im Namen des Feldes %1").arg(stelle.feld)
                           : QString("im Feld %1 des Datensatzes %2").arg(stelle.feld).arg(stelle.satz);
    return QString(stelle.bytes == 1
                       ? "Die dBASE-Tabelle %1 ist in UTF-8 geschrieben, doch %2 Byte darin ist kein "
                         "gültiges UTF-8 (%3); es wurde als Zeichen des Windows-Zeichensatzes eingelesen."
                       : "Die dBASE-Tabelle %1 ist in UTF-8 geschrieben, doch %2 Bytes darin sind kein "
                         "gültiges UTF-8 (zuerst %3); sie wurden als Zeichen des Windows-Zeichensatzes "
                         "eingelesen.")
        .arg(name)
        .arg(stelle.bytes)
        .arg(wo);
}

} // namespace

void THF1Book::ReadDbaseDatei(const QString &Datname)
{
    // A long read keeps the window repainting every 50 ms (input to it is
    // dropped): the pass that decides the texts' code page and the records.
    Langarbeit arbeit(50);

    // Header and descriptors are read before the sheet is emptied: a file
    // refused there leaves the sheet as it was.
    TDBaseTable tabelle;
    try {
        tabelle.LoadDatei(Datname);
    } catch (const DBaseAbgelehnt &f) {
        Hinweis(f.text());
        return;
    } catch (const Fehler &f) {
        Hinweis(QString("Die dBASE-Tabelle %1 kann nicht eingelesen werden:\n%2").arg(Datname, f.text()));
        return;
    }

    ClearAll();
    EditZellText->setEnabled(false);
    setCol(1);
    setRow(1);
    TE4StringGrid *grid = Hf1Grid();
    long long eingelesen = 0;
    long long fehlendeSaetze = 0;
    int fehlendeFelder = 0;
    QString fehler;
    KeineZahlStelle keineZahlen;
    Utf8Stelle utf8Stelle;
    // Notes the first text that held bytes read as Windows-1252.
    const auto utf8Pruefen = [&](int spalte, qint64 satz) {
        if (!utf8Stelle.gefunden && tabelle.Utf8Ersetzt() > 0)
            utf8Stelle = Utf8Stelle{0, true, grid->Cells(spalte, 1), satz};
    };

    const auto neuZeichnen = arbeit.Zwischendurch();
    tabelle.setZwischendurch(neuZeichnen);

    try {
        const int spalten = qMin(tabelle.FeldAnzahl(), grid->MaxCol());
        fehlendeFelder = tabelle.FeldAnzahl() - spalten;
        for (int i = 0; i < spalten; ++i) {
            grid->SetCells(i + 1, 1, tabelle.Text(feldNameOhneFuellung(tabelle.GetFeld(i)->FeldName())));
            utf8Pruefen(i + 1, 0);
        }

        // Up to 4,294,967,295 by the header: the bar's range and the rows of the sheet are ints.
        const qint64 saetze = tabelle.SatzAnzahl();
        ProgressBar->setRange(1, int(std::clamp<qint64>(saetze, 1, INT_MAX)));
        ProgressBar->setValue(1);
        ProgressBar->show();
        // The bar shows the record reached, every few thousand records, as a
        // record costs far less than the 50 ms between repaints.
        const auto weiter = [&](qint64 r) {
            if ((r & 0xFFF) != 0)
                return;
            ProgressBar->setValue(int(qMin<qint64>(r, INT_MAX)));
            neuZeichnen();
        };

        std::vector<Zelle> zellen(static_cast<size_t>(spalten));
        ZellBytes zellBytes(tabelle);
        // The columns, and room for each one's cell bytes in the row's buffer:
        // three bytes per byte of a text, a number's or a date's text.
        std::vector<Spalte> spaltenArt(static_cast<size_t>(spalten));
        size_t pufferGroesse = 0;
        for (int i = 0; i < spalten; ++i) {
            Spalte &s = spaltenArt[size_t(i)];
            s.feld = tabelle.GetFeld(i);
            const std::type_info &klasse = typeid(*s.feld);
            s.zahlFeld = s.feld->FeldTyp() == QLatin1String("N");
            s.datumFeld = klasse == typeid(TDBaseDateFeld);
            s.art = klasse == typeid(TDBaseCharFeld)      ? Feldart::Text
                    : klasse == typeid(TDBaseFloatFeld)   ? Feldart::Zahl
                    : s.datumFeld                         ? Feldart::Datum
                    : klasse == typeid(TDBaseLogicalFeld) ? Feldart::Logisch
                                                          : Feldart::Andere;
            s.puffer = pufferGroesse;
            pufferGroesse += std::max<size_t>(3 * size_t(s.feld->Laenge()), TDBaseFloatFeld::ZellTextPlatz);
        }
        std::vector<char> zeilenPuffer(pufferGroesse);
        // The system's formats do not change during the import.
        const bool deutscheDaten = TDBaseDateFeld::DeutschesKurzdatum();
        const std::string trenner = TDBaseFloatFeld::DezimaltrennerUtf8();
        // Dates are written into one buffer, without an array per value.
        QByteArray datum;
        int zeile = 1;
        for (qint64 r = 1; r <= saetze; ++r) {
            weiter(r);
            const char *satz = tabelle.SatzLesen(r);
            if (tabelle.Geloescht())
                continue;
            if (zeile >= grid->MaxRow()) {
                // The sheet is full: count what is left out, as far as the file holds it.
                fehlendeSaetze = 1;
                const qint64 imBereich = tabelle.SaetzeImDateiBereich();
                for (qint64 rest = r + 1; rest <= imBereich; ++rest) {
                    weiter(rest);
                    tabelle.ReadGeloescht(rest);
                    fehlendeSaetze += tabelle.Geloescht() ? 0 : 1;
                }
                if (imBereich < saetze)
                    tabelle.ReadSatz(imBereich + 1); // reports the file's early end
                break;
            }
            for (int i = 0; i < spalten; ++i) {
                const Spalte &s = spaltenArt[size_t(i)];
                TDBaseFeld *feld = s.feld;
                Zelle &z = zellen[size_t(i)];
                char *ziel = zeilenPuffer.data() + s.puffer;
                // The plain values, straight from the record's bytes.
                int n = -1;
                switch (s.art) {
                case Feldart::Text: {
                    // Text fields show their bytes as they stand: read from
                    // the record, without a copy into FeldString.
                    n = zellBytes.machenAusFeld(satz + feld->Offset(), feld->Laenge(), ziel);
                    if (n < 0) {
                        const QByteArrayView wert = feld->TextAusSatz(satz);
                        z.art = Zelle::Art::Text;
                        z.text = tabelle.Text(wert.toByteArray(), wert.size() == feld->Laenge());
                        utf8Pruefen(i + 1, r);
                        continue;
                    }
                    break;
                }
                case Feldart::Zahl:
                    n = static_cast<const TDBaseFloatFeld *>(feld)->ZellTextAusSatz(satz, trenner, ziel);
                    if (n >= 0) {
                        z.art = Zelle::Art::RohBereich;
                        z.bytes = std::string_view(ziel, size_t(n));
                        continue;
                    }
                    break;
                case Feldart::Datum:
                    if (deutscheDaten)
                        n = static_cast<const TDBaseDateFeld *>(feld)->ZellTextAusSatz(satz, ziel);
                    break;
                case Feldart::Logisch:
                    z.art = Zelle::Art::Roh;
                    z.bytes = static_cast<const TDBaseLogicalFeld *>(feld)->AsBooleanAusSatz(satz)
                                  ? std::string_view("True")
                                  : std::string_view("False");
                    continue;
                case Feldart::Andere:
                    break;
                }
                if (n >= 0) {
                    z.art = Zelle::Art::Roh;
                    z.bytes = std::string_view(ziel, size_t(n));
                    continue;
                }
                // Every other value through the field's value.
                feld->WertAusSatz(satz);
                // A number field holding no number text (binary bytes,
                // letters) leaves its cell empty: it is no 0.
                const auto keineZahl = [&] {
                    if (keineZahlen.anzahl++ == 0)
                        keineZahlen = KeineZahlStelle{1, grid->Cells(i + 1, 1), r};
                    z.art = Zelle::Art::Text;
                    z.text.clear();
                };
                if (feld->KeineZahl()) {
                    keineZahl();
                    continue;
                }
                if (s.zahlFeld && static_cast<const TDBaseFloatFeld *>(feld)->ZellText(z.zahlText)) {
                    z.art = Zelle::Art::RohBereich;
                    z.bytes = z.zahlText;
                    continue;
                }
                try {
                    if (s.zahlFeld && zahlWert(*static_cast<const TDBaseFloatFeld *>(feld), z.wert)) {
                        z.art = Zelle::Art::Zahl;
                        continue;
                    }
                } catch (const KonvertierFehler &) {
                    keineZahl();
                    continue;
                }
                z.art = Zelle::Art::Text;
                if (s.zahlFeld) {
                    z.text = tabelle.Text(feld->FeldString.trimmed());
                } else if (s.datumFeld) {
                    static_cast<const TDBaseDateFeld *>(feld)->AsStringIn(datum);
                    if (zellBytes.machen(datum, z.zahlText)) {
                        z.art = Zelle::Art::Roh;
                        z.bytes = z.zahlText;
                        continue;
                    }
                    z.text = tabelle.Text(datum, feld->FeldString.size() == feld->Laenge());
                } else {
                    const QByteArray wert = feld->AsString();
                    if (zellBytes.machen(wert, z.zahlText)) {
                        z.art = Zelle::Art::Roh;
                        z.bytes = z.zahlText;
                        continue;
                    }
                    z.text = tabelle.Text(wert, feld->FeldString.size() == feld->Laenge());
                }
                utf8Pruefen(i + 1, r);
            }
            ++zeile;
            for (int i = 0; i < spalten; ++i) {
                const Zelle &z = zellen[size_t(i)];
                switch (z.art) {
                case Zelle::Art::Roh:
                    grid->SetCellsRoh(i + 1, zeile, z.bytes, false);
                    break;
                case Zelle::Art::RohBereich:
                    grid->SetCellsRoh(i + 1, zeile, z.bytes, true);
                    break;
                case Zelle::Art::Zahl:
                    grid->SetFloatCells(i + 1, zeile, z.wert);
                    break;
                case Zelle::Art::Text:
                    grid->SetCells(i + 1, zeile, z.text);
                    break;
                }
            }
            ++eingelesen;
        }
    } catch (const Fehler &f) {
        // A malformed table: the rows read so far stay.
        fehler = f.text();
    }

    ProgressBar->hide();
    tabelle.CloseDatei();
    EditZellText->setText(grid->Cells(grid->Col(), grid->Row()));
    EditZellText->setEnabled(false);
    grid->setPrintHeader(Datname);
    grid->setPrintFooter("&D : &T Seiten &P von &N ");
    ColWidthAuto();

    QStringList meldung;
    const QString name = QFileInfo(Datname).fileName();
    if (!fehler.isEmpty())
        meldung << QString("Die dBASE-Tabelle %1 konnte nicht vollständig eingelesen werden:\n%2\n"
                           "Bis dahin eingelesen: %3.")
                       .arg(name, fehler, anzahlText(eingelesen, "Datensatz", "Datensätze"));
    if (fehlendeFelder > 0 || fehlendeSaetze > 0) {
        QStringList teile;
        if (fehlendeFelder > 0)
            teile << anzahlText(fehlendeFelder, "Feld", "Felder");
        if (fehlendeSaetze > 0)
            teile << anzahlText(fehlendeSaetze, "Datensatz", "Datensätze");
        meldung << QString("Die dBASE-Tabelle %1 ist größer als das Blatt (%2 Spalten, %3 Zeilen); "
                           "nicht eingelesen: %4.")
                       .arg(name)
                       .arg(grid->MaxCol())
                       .arg(grid->MaxRow())
                       .arg(teile.join(" und "));
    }
    if (tabelle.SatzAnzahl() > tabelle.Kopf().Anzahl)
        meldung << QString("Der Kopf der dBASE-Tabelle %1 nennt %2, die Datei enthält aber %3; "
                           "eingelesen wurden die Datensätze der Datei.")
                       .arg(name, anzahlText(tabelle.Kopf().Anzahl, "Datensatz", "Datensätze"),
                            anzahlText(tabelle.SatzAnzahl(), "Datensatz", "Datensätze"));
    if (keineZahlen.anzahl > 0)
        meldung << keineZahlHinweis(name, keineZahlen);
    utf8Stelle.bytes = tabelle.Utf8Ersetzt();
    if (utf8Stelle.bytes > 0)
        meldung << utf8StelleHinweis(name, utf8Stelle);
    if (!meldung.isEmpty())
        Hinweis(meldung.join("\n\n"));
}
