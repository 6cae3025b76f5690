// Master-data page and information page of the main window.
#include "app/Bundeslaender.h"
#include "app/MainUnitZIRE.h"
#include "controls/HComboBox.h"
#include "controls/StringEdit.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The guideline's own address is not known here; a search for its title leads to it.
const char *kLeitfadenAdresse =
    "https://duckduckgo.com/?q=Beratungsleitfaden+Bodenerosion+und+Sturzfluten";

QLabel *Beschriftung(const QString &text, QWidget *eltern, int links, int oben, int breite = 120)
{
    auto *label = new QLabel(text, eltern);
    label->setGeometry(links, oben, breite, 16);
    return label;
}

} // namespace

void TDOZA_MainForm::StammdatenAufbauen()
{
    QWidget *seite = tsStammdaten;
    struct Feld
    {
        TStringEdit **edit;
        const char *name;
        const char *beschriftung;
    };
    const Feld felder[] = {
        {&edtBetrieb, "edtBetrieb", "Betrieb"},
        {&edtAnlass, "edtAnlass", "Berechnungsanlass"},
        {&edtSchlag, "edtSchlag", "Schlagkennung"},
        {&edtDatum, "edtDatum", "Datum"},
        {&edtBearbeiter, "edtBearbeiter", "Bearbeiter"},
    };
    int oben = 16;
    for (const Feld &f : felder) {
        Beschriftung(f.beschriftung, seite, 16, oben + 4);
        auto *edit = new TStringEdit(seite);
        edit->setObjectName(f.name);
        edit->setGeometry(140, oben, 240, 24);
        *f.edit = edit;
        oben += 34;
    }
    Beschriftung("Bundesland", seite, 16, oben + 4);
    cbbBundes_Land = new THComboBox(seite);
    cbbBundes_Land->setObjectName("cbbBundes_Land");
    cbbBundes_Land->addItems(BundeslandNamen());
    cbbBundes_Land->setMaxVisibleItems(20);
    cbbBundes_Land->setGeometry(140, oben, 240, 24);
    oben += 34;
    Beschriftung("Ort", seite, 16, oben + 4);
    edtOrt = new TStringEdit(seite);
    edtOrt->setObjectName("edtOrt");
    edtOrt->setGeometry(140, oben, 240, 24);
    oben += 44;
    btnStammdatenWeiter = WeiterKnopf(seite, "btnStammdatenWeiter");
    btnStammdatenWeiter->move(140, oben);
    connect(btnStammdatenWeiter, &QPushButton::clicked, this, [this] { btnStammdatenWeiterClick(); });

    QWidget::setTabOrder(edtBetrieb, edtAnlass);
    QWidget::setTabOrder(edtAnlass, edtSchlag);
    QWidget::setTabOrder(edtSchlag, edtDatum);
    QWidget::setTabOrder(edtDatum, edtBearbeiter);
    QWidget::setTabOrder(edtBearbeiter, cbbBundes_Land);
    QWidget::setTabOrder(cbbBundes_Land, edtOrt);
    QWidget::setTabOrder(edtOrt, btnStammdatenWeiter);

    PanelHinweistext = new QFrame(seite);
    PanelHinweistext->setObjectName("PanelHinweistext");
    PanelHinweistext->setFrameShape(QFrame::StyledPanel);
    PanelHinweistext->setGeometry(396, 8, 611, 420);
    auto *hinweis = new QVBoxLayout(PanelHinweistext);
    auto *ueberschrift = new QLabel("Wichtiger Hinweis:", PanelHinweistext);
    ueberschrift->setObjectName("lblHinweisUeberschrift");
    QFont fett = ueberschrift->font();
    fett.setBold(true);
    ueberschrift->setFont(fett);
    hinweis->addWidget(ueberschrift);
    auto *text = new QLabel(PanelHinweistext);
    text->setObjectName("lblHinweistext");
    text->setWordWrap(true);
    text->setText(
        "Der Bodenabtragsrechner folgt der DIN 19708 [2005].\n\n"
        "1) Der R-Faktor folgt einer Starkregenauswertung [2015] über die Regressionen "
        "\"R = 0,10*N (Jahr) + 9,28 (r=0,87) [Gültigkeit für den Wertebereich 500 - 1300 mm]\" bzw. "
        "\"R=0,37*N (Mai-September) - 45,43 (r=0,92) [Gültigkeit für den Wertebereich 250 - 500 mm]\"; "
        "verwendet werden die langjährigen mittleren Niederschlagssummen der Jahre 1981 bis 2010.\n\n"
        "2) Neben der Gewichtung gegliederter Hänge kann die Hangform berücksichtigt werden.\n\n"
        "3) Die Kulturperioden und die unterjährigen R-Faktor-Anteile wurden an die Verhältnisse von "
        "Derezor-Zurazu angepasst. Die Faktoren können vor Ort ermittelt oder Übersichtskarten "
        "entnommen werden (siehe Link:");
    hinweis->addWidget(text);
    auto *linkZeile = new QHBoxLayout;
    LinkLabel1 = new QLabel(PanelHinweistext);
    LinkLabel1->setObjectName("LinkLabel1");
    LinkLabel1->setText(QString("<a href=\"%1\">Beratungsleitfaden Bodenerosion und Sturzfluten</a>")
                            .arg(QString::fromLatin1(kLeitfadenAdresse)));
    LinkLabel1->setToolTip(QString::fromLatin1(kLeitfadenAdresse));
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LinkLabel1->setOpenExternalLinks(false);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this](const QString &link) { LinkLabel1LinkClick(link); });
    linkZeile->addWidget(LinkLabel1);
    linkZeile->addWidget(new QLabel(")", PanelHinweistext));
    linkZeile->addStretch(1);
    hinweis->addLayout(linkZeile);
    hinweis->addStretch(1);
}

void TDOZA_MainForm::LinkLabel1LinkClick(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void TDOZA_MainForm::InfoAufbauen()
{
    auto *rahmen = new QVBoxLayout(ts14);
    rahmen->setContentsMargins(24, 16, 24, 16);
    auto *titel = new QLabel("DOZA-Krumex", ts14);
    titel->setObjectName("lblInfoTitel");
    QFont gross = titel->font();
    gross.setPixelSize(24);
    gross.setBold(true);
    titel->setFont(gross);
    rahmen->addWidget(titel);

    auto zeile = [&](const QString &text, bool fett = false) {
        auto *label = new QLabel(text, ts14);
        label->setWordWrap(true);
        if (fett) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        rahmen->addWidget(label);
    };
    zeile("Version :  1.0");
    zeile("nach DIN 19708");
    zeile("Entwicklung", true);
    zeile("Landesanstalt für Bodenschutz Derezor-Zurazu, Referat Bodenkunde");
    zeile("Programmierung", true);
    zeile("Max Mustermann");
    zeile("Fachliche Beratung", true);
    zeile("Erika Musterfrau");
    zeile("Ansprechpartner", true);
    zeile("Landesanstalt für Bodenschutz Derezor-Zurazu, Musterstraße 1, 12345 Musterstadt, "
          "Telefon 0123 456789-0");
    zeile("Stand April 2017");
    zeile("Haftungsausschluss", true);
    zeile("Diese Software wurde mit aller Sorgfalt erstellt. ");
    zeile("Systembedingt kann aber jede Software Fehler enthalten.");
    zeile("Eine Haftung für die Folgen der Anwendung kann daher nicht übernommen werden.");
    zeile("Die Benutzung und darauf basierende Entscheidungen geschehen auf eigenes Risiko.");
    rahmen->addStretch(1);
}
