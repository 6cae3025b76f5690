/*
 * Creates the controls of the factor pages and places them in pixels on the parent widget it is
 * given. Each builder creates its control with new and that parent, so Qt's parent-child ownership
 * deletes it along with the page. Labels are 16 pixels high and sit 4 pixels lower than their
 * 24-pixel fields so the texts line up, and setBuddy ties a label to its field. TabFolge then
 * chains the focus order of controls that already exist.
 */
#include "app/Seitenbausteine.h"

#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"

#include <QLabel>

QFont FensterSchrift()
{
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPixelSize(11); // 8 point at 96 dpi, whatever the screen's resolution
    return schrift;
}

QLabel *SeitenBeschriftung(const QString &text, QWidget *eltern, int links, int oben, int breite)
{
    auto *label = new QLabel(text, eltern);
    // The height is always 16 pixels; only the width is left to the caller.
    label->setGeometry(links, oben, breite, 16);
    return label;
}

THTBitBtn *SeitenKnopf(QWidget *eltern, const char *name, const QString &text, int links, int oben)
{
    auto *knopf = new THTBitBtn(eltern);
    knopf->setObjectName(name);
    knopf->setText(text);
    knopf->setGeometry(links, oben, 160, 28);
    return knopf;
}

THRadioGroup *SeitenGruppe(QWidget *eltern, const char *name, const QString &titel, const QStringList &items,
                           const QRect &lage, int item)
{
    auto *gruppe = new THRadioGroup(eltern);
    gruppe->setObjectName(name); // before the items: their buttons are named after the group
    gruppe->setTitle(titel);
    // The items are set before the index, so the index picks from the list just given.
    gruppe->setItems(items);
    gruppe->setItemIndex(item);
    gruppe->setGeometry(lage);
    return gruppe;
}

TFloatEdit *SetzenFeld(QWidget *seite, const char *name, const QString &beschriftung)
{
    // The label is 90 pixels wide and ends at 106, which leaves a 4-pixel gap before the field at
    // 110. It sits 4 pixels lower than the field so the texts share a baseline.
    QLabel *label = SeitenBeschriftung(beschriftung, seite, 16, 20, 90);
    auto *feld = new TFloatEdit(seite);
    feld->setObjectName(name);
    // The text uses a decimal comma.
    feld->setText("0,00");
    feld->setTabStop(false);
    feld->setGeometry(110, 16, 80, 24);
    label->setBuddy(feld);
    return feld;
}

TIntEdit *SeitenZahlFeld(QWidget *eltern, const char *name, const QString &beschriftung, const QString &einheit,
                         int oben, int labelBreite, QLabel **labelAusgabe)
{
    // Example: with oben 40 and labelBreite 150, the label sits at x 16, y 44. The field is 64
    // wide at x 166, y 40 and ends at 230, and the unit follows at x 236.
    QLabel *label = SeitenBeschriftung(beschriftung, eltern, 16, oben + 4, labelBreite);
    if (labelAusgabe != nullptr)
        *labelAusgabe = label;
    auto *feld = new TIntEdit(eltern);
    feld->setObjectName(name);
    feld->setText("0");
    feld->setGeometry(16 + labelBreite, oben, 64, 24);
    label->setBuddy(feld);
    // The unit label is left out when einheit is empty, and its pointer is not kept.
    if (!einheit.isEmpty())
        SeitenBeschriftung(einheit, eltern, 16 + labelBreite + 70, oben + 4, 90);
    return feld;
}

TIntEdit *SeitenIntEdit(QWidget *eltern, const char *name, int links, int oben, int breite, const QString &text)
{
    auto *feld = new TIntEdit(eltern);
    feld->setObjectName(name);
    feld->setGeometry(links, oben, breite, 24);
    feld->setText(text);
    return feld;
}

TFloatEdit *SeitenFloatEdit(QWidget *eltern, const char *name, int links, int oben)
{
    auto *feld = new TFloatEdit(eltern);
    feld->setObjectName(name);
    feld->setGeometry(links, oben, 80, 24);
    feld->setText("0,00");
    feld->setGenauigkeit(2);
    return feld;
}

// Each control is linked to the one after it. For {a, b, c} this sets a→b and b→c. A list with
// fewer than two controls changes nothing.
void TabFolge(std::initializer_list<QWidget *> felder)
{
    QWidget *vorher = nullptr;
    for (QWidget *feld : felder) {
        if (vorher != nullptr)
            QWidget::setTabOrder(vorher, feld);
        vorher = feld;
    }
}
