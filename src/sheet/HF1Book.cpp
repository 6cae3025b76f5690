#include "sheet/HF1Book.h"

#include "controls/StringEdit.h"
#include "platform/Application.h"
#include "sheet/DruckenUnit.h"
#include "platform/Modal.h"
#include "tools/EigeneTools.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ToolbarHoehe = 24;
constexpr int KnopfBreite = 23; // the platform's default speed button
constexpr int KnopfHoehe = 22;
constexpr int PositionBreite = 40;
constexpr int BildGroesse = 18;

const QColor tinte(40, 40, 40);
const QColor papier(255, 255, 255);
const QColor ordner(230, 190, 60);
const QColor blau(40, 80, 170);
const QColor gruen(30, 130, 60);

void blatt(QPainter &p, const QRectF &r)
{
    // A sheet of paper with its top-right corner folded.
    QPainterPath umriss;
    umriss.moveTo(r.left(), r.top());
    umriss.lineTo(r.right() - 4, r.top());
    umriss.lineTo(r.right(), r.top() + 4);
    umriss.lineTo(r.right(), r.bottom());
    umriss.lineTo(r.left(), r.bottom());
    umriss.closeSubpath();
    p.setBrush(papier);
    p.setPen(QPen(tinte, 1));
    p.drawPath(umriss);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void zeilen(QPainter &p, qreal links, qreal rechts, qreal oben, int anzahl, const QColor &farbe)
{
    p.setPen(QPen(farbe, 1));
    for (int i = 0; i < anzahl; ++i)
        p.drawLine(QPointF(links, oben + 2 * i), QPointF(rechts, oben + 2 * i));
}

// A short text as big as fits into the glyph.
void zahlText(QPainter &p, const QString &text)
{
    QFont schrift = QApplication::font();
    schrift.setBold(true);
    for (int pixel = 12; pixel >= 5; --pixel) {
        schrift.setPixelSize(pixel);
        if (QFontMetrics(schrift).horizontalAdvance(text) <= BildGroesse)
            break;
    }
    p.setFont(schrift);
    p.setPen(blau);
    p.drawText(QRect(0, 0, BildGroesse, BildGroesse), Qt::AlignCenter, text);
}

// Small pictures of the toolbar buttons, drawn here, by role.
QIcon knopfBild(const QString &name)
{
    QPixmap bild(BildGroesse, BildGroesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (name == "NEUESBLATT") {
        blatt(p, QRectF(3.5, 1.5, 11, 15));
        p.setPen(QPen(gruen, 2));
        p.drawLine(12, 11, 12, 17);
        p.drawLine(9, 14, 15, 14);
    } else if (name == "OEFFNEN") {
        p.setPen(QPen(tinte, 1));
        p.setBrush(ordner);
        p.drawRect(QRectF(1.5, 5.5, 14, 10));
        p.drawRect(QRectF(1.5, 3.5, 6, 2));
        p.setPen(QPen(gruen, 2));
        p.drawLine(13, 1, 13, 6);
        p.drawLine(11, 3, 13, 1);
        p.drawLine(15, 3, 13, 1);
    } else if (name == "SPEICHERN") {
        p.setPen(QPen(tinte, 1));
        p.setBrush(blau);
        p.drawRect(QRectF(2.5, 2.5, 13, 13));
        p.setBrush(papier);
        p.drawRect(QRectF(5.5, 2.5, 7, 5));
        p.drawRect(QRectF(4.5, 10.5, 9, 5));
    } else if (name == "KOPIEREN") {
        blatt(p, QRectF(1.5, 1.5, 9, 11));
        blatt(p, QRectF(7.5, 5.5, 9, 11));
    } else if (name == "EINFUEGEN") {
        p.setPen(QPen(tinte, 1));
        p.setBrush(ordner);
        p.drawRect(QRectF(2.5, 3.5, 10, 13));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(5.5, 1.5, 4, 3));
        blatt(p, QRectF(8.5, 7.5, 8, 9));
    } else if (name == "DRUCKEN") {
        blatt(p, QRectF(5.5, 1.5, 7, 7));
        p.setPen(QPen(tinte, 1));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 8.5, 15, 6));
        p.setBrush(papier);
        p.drawRect(QRectF(4.5, 12.5, 9, 4));
    } else if (name == "DRUCKEINSTELLUNG") {
        blatt(p, QRectF(3.5, 1.5, 11, 15));
        p.setPen(QPen(blau, 1, Qt::DotLine));
        p.drawRect(QRectF(5.5, 4.5, 7, 10));
    } else if (name == "KOPFTEXT" || name == "FUSSTEXT") {
        blatt(p, QRectF(3.5, 1.5, 11, 15));
        zeilen(p, 6, 12, 7.5, 3, QColor(150, 150, 150));
        p.setPen(QPen(blau, 2));
        const qreal y = name == "KOPFTEXT" ? 4 : 15;
        p.drawLine(QPointF(5, y), QPointF(13, y));
    } else if (name == "HILFE") {
        zahlText(p, "?");
    } else if (name == "GANZZAHL") {
        zahlText(p, "12");
    } else if (name == "ZWEISTELLIG") {
        zahlText(p, ",12");
    } else if (name == "VIERSTELLIG") {
        zahlText(p, ",1234");
    } else if (name == "EXAKT") {
        zahlText(p, ",1\u2026");
    }
    return QIcon(bild);
}

// The print dialog for printing or for page settings only; after OK the
// page numbers follow the settings.
void druckDialogZeigen(THF1Book &buch, bool drucken)
{
    TBlattDruckenForm dialog(&buch);
    dialog.setKannDrucken(drucken);
    if (Modal::exec(&dialog) == mrOk)
        buch.Hf1Grid()->ColWidthsChanged();
}

} // namespace

bool EingabeAbfragen(QWidget *parent, const QString &titel, const QString &frage, QString &wert)
{
    QDialog fenster(parent);
    fenster.setObjectName("InputQuery");
    fenster.setWindowTitle(titel);
    auto *layout = new QVBoxLayout(&fenster);
    auto *beschriftung = new QLabel(frage, &fenster);
    beschriftung->setObjectName("Frage");
    beschriftung->setTextFormat(Qt::PlainText);
    beschriftung->setWordWrap(true);
    auto *eingabe = new QLineEdit(wert, &fenster);
    eingabe->setObjectName("Eingabe");
    eingabe->selectAll();
    auto *knoepfe = new QDialogButtonBox(&fenster);
    knoepfe->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &fenster, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &fenster, &QDialog::reject);
    layout->addWidget(beschriftung);
    layout->addWidget(eingabe);
    layout->addWidget(knoepfe);
    fenster.resize(420, fenster.sizeHint().height());
    if (Modal::exec(&fenster) != QDialog::Accepted)
        return false;
    wert = eingabe->text();
    return true;
}

THF1Book::THF1Book(QWidget *AOwner) : QFrame(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QFrame(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setFixedHeight(ToolbarHoehe);
    layout->addWidget(ToolBar);

    gridAnlegen();
    FHf1Grid->setPrintFooter("Seite &P von &N");

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->hide();
    layout->addWidget(ProgressBar);

    EditPosition = new TStringEdit(ToolBar);
    EditPosition->setObjectName("EditPosition");
    EditPosition->setHint("Augenblickliche Position");
    EditPosition->SetRO(true);
    EditPosition->setGeometry(1, 1, PositionBreite, KnopfHoehe);

    struct Knopf
    {
        QToolButton **feld;
        const char *name;
        const char *bild;
        const char *hinweis;
    };
    const Knopf knoepfe[] = {
        {&SpeedButtonNeuesBlatt, "SpeedButtonNeuesBlatt", "NEUESBLATT", "bisheriges Blatt verwerfen"},
        {&SpeedButtonOeffnen, "SpeedButtonOeffnen", "OEFFNEN", "bisheriges Blatt verwerfen und neues aus Datei laden"},
        {&SpeedButtonSpeichern, "SpeedButtonSpeichern", "SPEICHERN", "Blatt speichern"},
        {&SpeedButtonKopieren, "SpeedButtonKopieren", "KOPIEREN", "In Zwischenablage kopieren"},
        {&SpeedButtonEinfuegen, "SpeedButtonEinfuegen", "EINFUEGEN", "Aus Zwischenablage einfügen"},
        {&SpeedButtonDrucken, "SpeedButtonDrucken", "DRUCKEN", "Blatt ausdrucken"},
        {&SpeedButtonDruckEinstellung, "SpeedButtonDruckEinstellung", "DRUCKEINSTELLUNG",
         "Blattausrichtung und Ränder einstellen"},
        {&SpeedButtonKopftext, "SpeedButtonKopftext", "KOPFTEXT", "Kopftext eingeben/ändern"},
        {&SpeedButtonFusstext, "SpeedButtonFusstext", "FUSSTEXT", "Fußtext eingeben/ändern"},
        {&SpeedButtonHilfe, "SpeedButtonHilfe", "HILFE", "Hilfe anzeigen (noch nicht unterstützt)"},
        {&SpeedButtonGanzzahl, "SpeedButtonGanzzahl", "GANZZAHL", "Anzeige ohne Nachkommastellen"},
        {&SpeedButtonZweistellig, "SpeedButtonZweistellig", "ZWEISTELLIG", "Anzeige mit zwei Nachkommastellen"},
        {&SpeedButtonVierstellig, "SpeedButtonVierstellig", "VIERSTELLIG", "Anzeige mit vier Nachkommastellen"},
        {&SpeedButtonExakt, "SpeedButtonExakt", "EXAKT", "Anzeige mit voller Genauigkeit"},
    };
    for (const Knopf &k : knoepfe) {
        auto *knopf = new QToolButton(ToolBar);
        knopf->setObjectName(k.name);
        knopf->setToolTip(QString::fromUtf8(k.hinweis));
        knopf->setIcon(knopfBild(k.bild));
        knopf->setIconSize(QSize(BildGroesse, BildGroesse));
        knopf->setAutoRaise(true);
        knopf->setFocusPolicy(Qt::NoFocus);
        knopf->setFixedSize(KnopfBreite, KnopfHoehe);
        connect(knopf, &QToolButton::clicked, this, [this, knopf] { WieHandler([&] { SpeedButtonClick(knopf); }); });
        *k.feld = knopf;
    }

    EditZellText = new TStringEdit(ToolBar);
    EditZellText->setObjectName("EditZellText");
    EditZellText->setHint("Nur zum Ansehen des Zelltextes");
    EditZellText->setEnabled(false);

    FHf1Grid->ZellPos = EditPosition;
    FHf1Grid->ZellText = EditZellText;
    FHf1Grid->SetActiveCell(1, 1);

    FGenauigkeit = 2;
    setNurAnzeige(false);
    Resize();

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *alt, QWidget *neu) {
        if (neu != nullptr && isAncestorOf(neu) && (alt == nullptr || !isAncestorOf(alt)))
            DoEnter();
    });
}

THF1Book::~THF1Book()
{
    // The grid goes first: it holds references to the toolbar's boxes.
    delete FHf1Grid;
    FHf1Grid = nullptr;
}

void THF1Book::gridAnlegen()
{
    FHf1Grid = new TE4StringGrid(this);
    FHf1Grid->setObjectName("Hf1Grid");
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, FHf1Grid, 1);
    connect(FHf1Grid, &TE4StringGrid::OnDblClick, this, [this] { emit OnDblClick(FHf1Grid); });
}

QList<QToolButton *> THF1Book::knoepfe() const
{
    return {SpeedButtonNeuesBlatt,    SpeedButtonOeffnen,     SpeedButtonSpeichern,   SpeedButtonKopieren,
            SpeedButtonEinfuegen,     SpeedButtonDrucken,     SpeedButtonDruckEinstellung,
            SpeedButtonKopftext,      SpeedButtonFusstext,    SpeedButtonHilfe,       SpeedButtonGanzzahl,
            SpeedButtonZweistellig,   SpeedButtonVierstellig, SpeedButtonExakt};
}

void THF1Book::setGenauigkeit(int Value)
{
    FGenauigkeit = Value;
    FHf1Grid->setGenauigkeit(Value);
}

bool THF1Book::ToolbarEnabled() const
{
    return ToolBar->isEnabled();
}

void THF1Book::setToolbarEnabled(bool Value)
{
    ToolBar->setEnabled(Value);
}

void THF1Book::setNurAnzeige(bool Value)
{
    FNurAnzeige = Value;
    for (QToolButton *knopf : {SpeedButtonNeuesBlatt, SpeedButtonOeffnen, SpeedButtonEinfuegen})
        knopf->setEnabled(!Value);
    EditZellText->setEnabled(false);
    const TGridOptions linien = TGridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine;
    if (Value)
        FHf1Grid->setOptions(linien | goRowSizing | goColSizing | goTabs);
    else
        FHf1Grid->setOptions(linien | goDrawFocusSelected | goRowSizing | goColSizing | goEditing | goTabs |
                             goAlwaysShowEditor);
}

void THF1Book::setOnSelectCell(const TSelectCellEvent &Value)
{
    FOnSelectCell = Value;
    FHf1Grid->setOnSelectCell(Value);
}

void THF1Book::ClearAll()
{
    const TGridOptions optionen = FHf1Grid->Options();
    const TKopfzeileHalten halten = FHf1Grid->KopfZeileHalten();
    delete FHf1Grid;
    FHf1Grid = nullptr;

    gridAnlegen();
    FHf1Grid->setKopfZeileHalten(halten);
    FHf1Grid->setOnSelectCell(FOnSelectCell);
    EditZellText->clear();
    FHf1Grid->ZellPos = EditPosition;
    FHf1Grid->ZellText = EditZellText;
    FHf1Grid->SetActiveCell(1, 1);
    FHf1Grid->setOptions(optionen);
    ++m_leerungen;
}

void THF1Book::ColWidthAutoBelegt()
{
    FHf1Grid->ColWidthBelegt();
}

void THF1Book::SpeedButtonClick(QToolButton *Sender)
{
    if (Sender == SpeedButtonNeuesBlatt) {
        if (Frage("Wirklich das gesamte Blatt löschen?"))
            ClearAll();
    } else if (Sender == SpeedButtonOeffnen) {
        Importieren();
        FHf1Grid->ColWidthsChanged();
    } else if (Sender == SpeedButtonSpeichern) {
        Exportieren();
    } else if (Sender == SpeedButtonKopieren) {
        WriteToClipBoard();
    } else if (Sender == SpeedButtonEinfuegen) {
        ReadFromClipBoard();
        FHf1Grid->ColWidthsChanged();
    } else if (Sender == SpeedButtonDrucken) {
        if (LastCol() < 2 && LastRow() < 2 && OhneRandLeerzeichen(Cells(1, 1)).isEmpty())
            Hinweis("keine druckbaren Daten vorhanden");
        else
            druckDialogZeigen(*this, true);
    } else if (Sender == SpeedButtonDruckEinstellung) {
        druckDialogZeigen(*this, false);
    } else if (Sender == SpeedButtonKopftext) {
        QString text = PrintHeader();
        if (EingabeAbfragen(this, "Kopftext",
                            "Bitte Kopftext eingeben (&D für Datum, &T für Zeit, &P für Seitennummer, "
                            "&N für Gesamtseitenzahl)",
                            text))
            setPrintHeader(text);
    } else if (Sender == SpeedButtonFusstext) {
        QString text = PrintFooter();
        if (EingabeAbfragen(this, "Fußtext",
                            "Bitte Fußtext eingeben (&D für Datum, &T für Zeit, &P für Seitennummer, "
                            "&N für Gesamtseitenzahl)",
                            text))
            setPrintFooter(text);
    } else if (Sender == SpeedButtonHilfe) {
        Hinweis("Momentan nicht unterstützt");
    } else if (Sender == SpeedButtonGanzzahl) {
        setGenauigkeit(0);
    } else if (Sender == SpeedButtonZweistellig) {
        setGenauigkeit(2);
    } else if (Sender == SpeedButtonVierstellig) {
        setGenauigkeit(4);
    } else if (Sender == SpeedButtonExakt) {
        setGenauigkeit(-1);
    }
}

void THF1Book::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Resize();
}

void THF1Book::Resize()
{
    if (EditPosition == nullptr || EditZellText == nullptr || SpeedButtonExakt == nullptr)
        return;
    // The shown buttons follow the position box without gaps; the cell-text
    // box takes the rest up to the panel's right edge.
    int links = EditPosition->x() + EditPosition->width();
    int knopfBreiten = 0;
    for (QToolButton *knopf : knoepfe()) {
        knopf->move(links, 1);
        if (knopf->isHidden())
            continue;
        links += knopf->width();
        knopfBreiten += knopf->width();
    }
    const int breite = width() - (EditPosition->width() + knopfBreiten + 2);
    EditZellText->setGeometry(links + 1, 1, std::max(0, breite), KnopfHoehe);
}

void THF1Book::DoEnter()
{
    Resize();
}
