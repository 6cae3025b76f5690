// The sheet panel's import and export dialogs with the dispatch by file
// extension, and the three text formats: CSV, tab-separated text and the
// clipboard.

#include "sheet/BlattText.h"
#include "sheet/HF1Book.h"

#include "controls/StringEdit.h"
#include "platform/Dialogs.h"
#include "platform/Ersatzdatei.h"
#include "platform/Fehler.h"
#include "platform/Langarbeit.h"
#include "platform/Lesedatei.h"
#include "tools/EigeneTools.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProgressBar>
#include <QScopeGuard>

#include <array>
#include <memory>

namespace {

struct FilterEintrag
{
    const char *text;
    const char *endung;
};

constexpr std::array<FilterEintrag, 5> ImportFilter = {{
    {"CSV-Dateien (*.CSV)", ".CSV"},
    {"dBase-Tabellen (*.DBF)", ".DBF"},
    {"Textdateien (*.TXT)", ".TXT"},
    {"MS-Access-Datenbanken (*.MDB *.ACCDB)", ".MDB"},
    {"Exceldateien (*.XLS)", ".XLS"},
}};

constexpr std::array<FilterEintrag, 4> ExportFilter = {{
    {"Exceldateien (*.XLS)", ".XLS"},
    {"Textdateien (*.TXT)", ".TXT"},
    {"CSV-Dateien (*.CSV)", ".CSV"},
    {"MS-Access-Datenbanken (*.MDB)", ".MDB"},
}};

template <size_t N> QString filterText(const std::array<FilterEintrag, N> &eintraege)
{
    QStringList teile;
    for (const FilterEintrag &e : eintraege)
        teile << QString::fromUtf8(e.text);
    return teile.join(";;");
}

// The name as chosen, or with the extension of the chosen filter entry when it has none.
template <size_t N>
QString mitEndung(const QString &name, const QString &gewaehlterFilter, const std::array<FilterEintrag, N> &eintraege)
{
    if (!DateiEndung(name).isEmpty())
        return name;
    for (const FilterEintrag &e : eintraege) {
        if (gewaehlterFilter == QString::fromUtf8(e.text))
            return name + QString::fromLatin1(e.endung);
    }
    return name;
}

QString ohneEndung(const QString &name)
{
    return name.left(name.size() - DateiEndung(name).size());
}

// Files bigger than this are not read: a full sheet of long texts stays far below.
constexpr qint64 GroessteDatei = qint64(256) << 20;

QByteArray dateiLesen(const QString &name)
{
    QFile datei;
    switch (LesedateiOeffnen(datei, name)) {
    case Leseoeffnung::Offen:
        break;
    case Leseoeffnung::KeineDatei:
        throw Fehler(KeineDateiText(name));
    case Leseoeffnung::Fehlt:
    case Leseoeffnung::Verweigert:
        throw Fehler(QString("Die Datei \"%1\" kann nicht geöffnet werden.").arg(name));
    }
    if (datei.size() > GroessteDatei)
        throw Fehler(QString("Die Datei \"%1\" ist zu groß zum Einlesen (mehr als 256 MB).").arg(name));
    QByteArray inhalt = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        throw Fehler(QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(name));
    return inhalt;
}

void grenzenHinweis(const TextLeseErgebnis &ergebnis, int maxSpalte, int maxZeile, const QString &quelle)
{
    if (ergebnis.ausgelassen == 0)
        return;
    Hinweis(QString("%1 reicht bis Spalte %2 und Zeile %3; das Blatt fasst %4 Spalten und %5 Zeilen. "
                    "%6 Zellen außerhalb davon wurden nicht übernommen.")
                .arg(quelle)
                .arg(ergebnis.letzteSpalte)
                .arg(ergebnis.letzteZeile)
                .arg(maxSpalte)
                .arg(maxZeile)
                .arg(ergebnis.ausgelassen));
}

// Cell texts of a sheet read row by row: the blocks of each band of rows are
// looked up once, not for every cell.
ZellQuelle zeilenweise(const BlattZellen &zellen)
{
    struct Band
    {
        int nummer = -1;
        std::array<const std::string *, BlattZellen::SpaltenAnzahl> texte{};
    };
    auto band = std::make_shared<Band>();
    return [&zellen, band](int c, int r) -> std::string_view {
        const int nummer = r / BlattZellen::BlockZeilen;
        if (nummer != band->nummer) {
            band->nummer = nummer;
            for (int s = 0; s < BlattZellen::SpaltenAnzahl; ++s)
                band->texte[size_t(s)] = zellen.blockTexte(s, r);
        }
        const std::string *texte = c >= 0 && c < BlattZellen::SpaltenAnzahl ? band->texte[size_t(c)] : nullptr;
        return texte == nullptr ? std::string_view() : std::string_view(texte[r % BlattZellen::BlockZeilen]);
    };
}

} // namespace

QByteArray THF1Book::dateiEinlesen(const QString &name)
{
    return dateiLesen(name);
}

void THF1Book::DateitypUnzulaessig(const QString &Datname)
{
    Hinweis("unzulässiger Dateityp : " + EndungFuerHinweis(Datname));
}

// Dialogs and dispatch ----------------------------------------------------------

void THF1Book::Importieren()
{
    if (Frage("Wirklich das aktuelle Blatt verwerfen und durch einzulesende Daten ersetzen?"))
        ImportierenOhneFrage();
}

void THF1Book::ImportierenOhneFrage()
{
    QString gewaehlt;
    const QString gewaehlterName = DateinameOeffnen(this, "Öffnen", QString(), filterText(ImportFilter), &gewaehlt);
    if (gewaehlterName.isEmpty())
        return;
    // The export proposes the name once an import took the file: a reader
    // empties the sheet only then. A refused file leaves the proposal as it was.
    const int leerungen = m_leerungen;
    const auto vorschlag = qScopeGuard([&] {
        if (m_leerungen != leerungen)
            PfadUndName = ohneEndung(gewaehlterName);
    });
    const QString name = mitEndung(gewaehlterName, gewaehlt, ImportFilter);
    const QString endung = DateiEndung(name).toUpper();
    if (endung == ".CSV")
        ReadCSVDatei(name);
    else if (endung == ".DBF")
        ReadDbaseDatei(name);
    else if (endung == ".TXT")
        ReadTXTDatei(name);
    else if (endung == ".MDB" || endung == ".ACCDB") // mdbtools reads both
        ReadMDBDatei(name);
    else if (endung == ".XLS")
        ReadExcelDatei(name);
    else
        DateitypUnzulaessig(name);
}

void THF1Book::Exportieren()
{
    QString vorschlag = PfadUndName;
    QString name;
    QString endung;
    for (;;) {
        QString gewaehlt;
        const QString gewaehlterName =
            DateinameSpeichern(this, "Speichern unter", vorschlag, filterText(ExportFilter), QString(), &gewaehlt);
        if (gewaehlterName.isEmpty())
            return;
        name = mitEndung(gewaehlterName, gewaehlt, ExportFilter);
        endung = DateiEndung(name).toUpper();
        // The text and Excel exports replace the file, so they ask first (No
        // opens the dialog again). The Access export adds a table and keeps
        // the others; its own notices cover a table of the same name.
        const bool ersetzt = endung == ".CSV" || endung == ".TXT" || endung == ".XLS";
        if (!ersetzt || ErsetzenBestaetigt(this, name))
            break;
        vorschlag = name;
    }
    if (endung == ".CSV")
        WriteCSVDatei(name);
    else if (endung == ".TXT")
        WriteTXTDatei(name);
    else if (endung == ".MDB")
        WriteMDBDatei(name);
    else if (endung == ".XLS")
        WriteExcelDatei(name);
    else
        DateitypUnzulaessig(name);
}

// Progress bar ------------------------------------------------------------------

void THF1Book::fortschrittZeigen(long long bis)
{
    ProgressBar->setRange(1, int(std::clamp<long long>(bis, 1, INT_MAX)));
    ProgressBar->setValue(1);
    ProgressBar->show();
    m_fortschrittNaechster = 0;
    m_fortschrittUhr.invalidate();
}

void THF1Book::fortschrittSetzen(long long stand)
{
    // Repainted in steps of a hundredth of the range and at most every 50 ms:
    // painting after every tenth cell of a full sheet would take longer than
    // the work itself.
    if (stand < m_fortschrittNaechster || (m_fortschrittUhr.isValid() && m_fortschrittUhr.elapsed() < 50))
        return;
    const long long bis = ProgressBar->maximum();
    m_fortschrittNaechster = stand + std::max<long long>(1, bis / 100);
    m_fortschrittUhr.start();
    ProgressBar->setValue(int(std::clamp<long long>(stand, 1, bis)));
    ProgressBar->repaint();
}

void THF1Book::fortschrittVerbergen()
{
    ProgressBar->hide();
}

// Files -------------------------------------------------------------------------

void THF1Book::WriteCSVDatei(const QString &Datname)
{
    textDateiSchreiben(Datname, true);
}

void THF1Book::WriteTXTDatei(const QString &Datname)
{
    textDateiSchreiben(Datname, false);
}

void THF1Book::textDateiSchreiben(const QString &Datname, bool csv)
{
    const QString name = Datname.trimmed();
    if (name.isEmpty())
        return;
    // Repaints now and then; input made meanwhile is dropped.
    Langarbeit arbeit;
    fortschrittZeigen(static_cast<long long>(LastCol()) * LastRow());
    const auto aufraeumen = qScopeGuard([this] { fortschrittVerbergen(); });

    Ersatzdatei datei(name);
    FHf1Grid->GetLast();
    const BlattZellen &zellen = FHf1Grid->Zellen();
    const TextSchreibErgebnis ergebnis = TextSchreiben(
        csv ? TextFormat::Csv : TextFormat::Txt, LastCol(), LastRow(), zeilenweise(zellen),
        [&datei](std::string_view stueck) { datei.schreiben(stueck.data(), qint64(stueck.size())); },
        [this, &arbeit](long long stand) {
            fortschrittSetzen(stand);
            arbeit.Schritt();
        });
    datei.fertig();
    QStringList hinweise;
    for (const QString &h : {ErsetzteZeichenHinweis(ergebnis.ersetzt), TrennerErsetztHinweis(ergebnis.umbrochen)})
        if (!h.isEmpty())
            hinweise << h;
    if (!hinweise.isEmpty())
        Hinweis(hinweise.join("\n\n"));
}

void THF1Book::ReadCSVDatei(const QString &Datname)
{
    textDateiLesen(Datname, true);
}

void THF1Book::ReadTXTDatei(const QString &Datname)
{
    textDateiLesen(Datname, false);
}

void THF1Book::textDateiLesen(const QString &Datname, bool csv)
{
    const QString name = Datname.trimmed();
    if (name.isEmpty())
        return;
    // Repaints now and then; input made meanwhile is dropped.
    Langarbeit arbeit;
    const auto aufraeumen = qScopeGuard([this] {
        EditZellText->setText(Cells(Col(), Row()));
        EditZellText->setEnabled(false);
        fortschrittVerbergen();
    });

    // The file is read whole and looked at before the sheet is emptied: one
    // that cannot be read as text leaves the sheet as it was. A zero byte
    // anywhere marks a binary file (a worksheet, a picture, a table renamed
    // .csv); in memory that test costs little, and the file is read once.
    const QByteArray bytes = dateiLesen(name);
    const std::string_view roh(bytes.constData(), size_t(bytes.size()));
    if (IstUtf16(roh)) {
        Hinweis(QString("Die Datei \"%1\" ist als UTF-16 gespeichert und kann nicht eingelesen werden; "
                        "bitte als ANSI- oder UTF-8-Text speichern.")
                    .arg(name));
        return;
    }
    if (roh.find('\0') != std::string_view::npos) {
        Hinweis(QString("Die Datei '%1' ist keine Textdatei.").arg(name));
        return;
    }
    std::string text;
    Utf8Ersatz ersatz;
    DateiAlsUtf8(roh, text, &ersatz);

    ClearAll();
    EditZellText->setEnabled(false);
    FHf1Grid->SetActiveCell(1, 1);
    TE4StringGrid *grid = FHf1Grid;
    TextLeseErgebnis ergebnis;
    if (csv) {
        ergebnis = CsvLesen(text, ';', MaxCol(), MaxRow(), [grid, &arbeit](int c, int r, std::string_view t) {
            grid->SetCellsRoh(c, r, t, true);
            arbeit.Schritt();
        });
    } else {
        fortschrittZeigen(static_cast<long long>(text.size()));
        ergebnis = TxtLesen(
            text, MaxCol(), MaxRow(),
            [grid, &arbeit](int c, int r, std::string_view t) {
                grid->SetCellsRoh(c, r, t, false);
                arbeit.Schritt();
            },
            [this](long long stand) { fortschrittSetzen(stand); });
    }
    setPrintHeader(name);
    setPrintFooter("&D : &T Seiten &P von &N ");
    ColWidthAuto();
    if (ergebnis.ausgelassen > 0)
        grenzenHinweis(ergebnis, MaxCol(), MaxRow(), "Die Datei");
    if (ersatz.bytes > 0)
        Hinweis(Utf8ErsatzHinweis(name, ersatz));
}

// Clipboard ---------------------------------------------------------------------

void THF1Book::WriteToClipBoard()
{
    Langarbeit arbeit;
    QClipboard *ablage = QGuiApplication::clipboard();
    ablage->clear();
    const BlattZellen &zellen = FHf1Grid->Zellen();
    std::string text;
    TextSchreiben(
        TextFormat::Zwischenablage, LastCol(), LastRow(), zeilenweise(zellen),
        [&text](std::string_view stueck) { text.append(stueck); },
        [&arbeit](long long) { arbeit.Schritt(); });
    ablage->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void THF1Book::ReadFromClipBoard()
{
    QClipboard *ablage = QGuiApplication::clipboard();
    const QMimeData *daten = ablage->mimeData();
    if (daten == nullptr || !daten->hasText())
        return;
    if (!Frage("Wirklich das gesamte Blatt löschen und durch Daten aus der Zwischenablage ersetzen?"))
        return;
    Langarbeit arbeit;
    const auto aufraeumen = qScopeGuard([this] {
        EditZellText->setText(Cells(Col(), Row()));
        EditZellText->setEnabled(false);
        fortschrittVerbergen();
    });
    PfadUndName.clear();
    ClearAll();
    EditZellText->setEnabled(false);
    FHf1Grid->SetActiveCell(1, 1);
    const QByteArray text = ablage->text().toUtf8();
    fortschrittZeigen(text.size());
    TE4StringGrid *grid = FHf1Grid;
    const TextLeseErgebnis ergebnis = ZwischenablageLesen(
        std::string_view(text.constData(), size_t(text.size())), MaxCol(), MaxRow(),
        [grid, &arbeit](int c, int r, std::string_view t) {
            grid->SetCellsRoh(c, r, t, false);
            arbeit.Schritt();
        },
        [this](long long stand) { fortschrittSetzen(stand); });
    ColWidthAuto();
    if (ergebnis.ausgelassen > 0)
        grenzenHinweis(ergebnis, MaxCol(), MaxRow(), "Der Text der Zwischenablage");
}
