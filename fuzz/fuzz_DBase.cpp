// The dBASE reader on arbitrary bytes: header, descriptors, every record and
// every typed view of every field. Malformed tables must end in a DBaseFehler
// (or, for a number field holding no number, a KonvertierFehler), never in a
// crash, a read outside the data or a hang. No text that would reach a cell
// holds a control character other than tab, CR and LF (DEL and C1 included),
// or a U+FFFD. The import's cell texts made straight from a record's bytes
// are those of the fields' values.

#include "platform/Fehler.h"
#include "platform/Format.h"
#include "sheet/DBaseConnect.h"
#include "sheet/DBaseKopf.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace {

void zelltextPruefen(const QString &text)
{
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != '\t' && c != '\r' && c != '\n') ||
            (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c.unicode() == 0xFFFD)
            __builtin_trap();
}

// The cell texts that the import makes straight from the record's bytes
// are the ones the fields' values give (the fields hold the same record).
void zelltexteAusSatzPruefen(TDBaseTable &tabelle, const char *satz)
{
    static const std::string trenner = TDBaseFloatFeld::DezimaltrennerUtf8();
    for (int i = 0; i < tabelle.FeldAnzahl(); ++i) {
        const TDBaseFeld *feld = tabelle.GetFeld(i);
        char text[TDBaseFloatFeld::ZellTextPlatz];
        if (typeid(*feld) == typeid(TDBaseFloatFeld)) {
            const auto *zahl = static_cast<const TDBaseFloatFeld *>(feld);
            const int n = zahl->ZellTextAusSatz(satz, trenner, text);
            std::string erwartet;
            if (n >= 0 &&
                (zahl->KeineZahl() || !zahl->ZellText(erwartet) || erwartet != std::string(text, size_t(n))))
                __builtin_trap();
        } else if (typeid(*feld) == typeid(TDBaseDateFeld)) {
            const int n = static_cast<const TDBaseDateFeld *>(feld)->ZellTextAusSatz(satz, text);
            if (n >= 0 && feld->AsString() != QByteArray(text, n))
                __builtin_trap();
        } else if (typeid(*feld) == typeid(TDBaseLogicalFeld)) {
            if (static_cast<const TDBaseLogicalFeld *>(feld)->AsBooleanAusSatz(satz) != feld->AsBoolean())
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool formate = [] {
        FormatDeutsch();
        return true;
    }();
    (void)formate;

    // The header check that the file loader runs first reads only inside the bytes.
    (void)KannDBaseTabelleSein(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    TDBaseTable tabelle;
    try {
        tabelle.LoadDaten(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const DBaseFehler &) {
        return 0;
    }
    // A header may promise 2^31 records; only those inside the data are read,
    // and the first one beyond them must fail cleanly.
    const qint64 imBereich = tabelle.SaetzeImDateiBereich();
    const qint64 letzter = qMin<qint64>(tabelle.SatzAnzahl(), imBereich + 1);
    for (qint64 r = 1; r <= letzter; ++r) {
        try {
            tabelle.ReadSatz(r);
            tabelle.ReadGeloescht(r);
        } catch (const DBaseFehler &) {
            break;
        }
        zelltexteAusSatzPruefen(tabelle, tabelle.SatzLesen(r));
        for (int i = 0; i < tabelle.FeldAnzahl(); ++i) {
            const TDBaseFeld *feld = tabelle.GetFeld(i);
            // The first call decides the code page over all records.
            zelltextPruefen(tabelle.Text(feld->FeldString));
            zelltextPruefen(tabelle.Text(feld->FeldName()));
            if (feld->FeldTyp() == QLatin1String("N"))
                (void)static_cast<const TDBaseFloatFeld *>(feld)->AusserhalbDesBereichs();
            (void)feld->KeineZahl();
            (void)feld->AsMonatString();
            (void)feld->AsBoolean();
            (void)feld->AsTag();
            try {
                zelltextPruefen(tabelle.Text(feld->AsString()));
                (void)feld->AsInteger();
                (void)feld->AsDate();
            } catch (const KonvertierFehler &) {
            }
        }
        if (tabelle.FeldAnzahl() > 0) {
            try {
                tabelle.ReadFeldWert(r, tabelle.FeldAnzahl() - 1);
            } catch (const DBaseFehler &) {
            }
        }
    }
    (void)tabelle.FindFeldNummer("NAME");
    return 0;
}
