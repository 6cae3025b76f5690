/*
 * Builds the controls of the factor pages by pixel geometry, taking names as QString and allowing
 * width and text to be set. Each builder creates its control with new and its page as parent.
 * SetzenSeiteAufbauen combines these builders into a "setzen" sub-page, and FensterIntEdit looks
 * up fields that other pages fill.
 */
#include "app/Seitenelemente.h"

#include "controls/FloatEdit.h"
#include "controls/HTBitBtn.h"
#include "controls/IntEdit.h"

#include <QLabel>

QLabel *SeitenLabel(QWidget *seite, const QString &text, int links, int oben, int breite)
{
    auto *label = new QLabel(text, seite);
    label->setGeometry(links, oben, breite, 16);
    return label;
}

THTBitBtn *SeitenKnopf(QWidget *seite, const QString &name, const QString &text, int links, int oben, int breite)
{
    auto *knopf = new THTBitBtn(seite);
    knopf->setObjectName(name);
    knopf->setText(text);
    knopf->setGeometry(links, oben, breite, 28);
    return knopf;
}

TIntEdit *SeitenIntEdit(QWidget *seite, const QString &name, int links, int oben, int breite, const QString &text)
{
    auto *feld = new TIntEdit(seite);
    feld->setObjectName(name);
    feld->setGeometry(links, oben, breite, 24);
    feld->setText(text);
    return feld;
}

TFloatEdit *SeitenFloatEdit(QWidget *seite, const QString &name, int links, int oben, int breite,
                            const QString &text)
{
    auto *feld = new TFloatEdit(seite);
    feld->setObjectName(name);
    feld->setGeometry(links, oben, breite, 24);
    feld->setText(text);
    feld->setGenauigkeit(2);
    return feld;
}

void TabFolge(std::initializer_list<QWidget *> felder)
{
    QWidget *vorher = nullptr;
    for (QWidget *feld : felder) {
        if (vorher != nullptr)
            QWidget::setTabOrder(vorher, feld);
        vorher = feld;
    }
}

SetzenSeite SetzenSeiteAufbauen(QWidget *seite, const QString &faktor, const QString &wertName,
                                const QString &knopfName, QWidget *weiter)
{
    SetzenSeite teile;
    // The label is not returned. The rows sit at 16 to 20, 56 and 100, about 40 pixels apart.
    // weiter is moved without a check, so it must not be null.
    SeitenLabel(seite, faktor, 16, 20);
    teile.wert = SeitenFloatEdit(seite, wertName, 150, 16);
    teile.wert->setTabStop(false);
    teile.knopf = SeitenKnopf(seite, knopfName, faktor + " setzen", 16, 56);
    weiter->move(16, 100);
    return teile;
}

TIntEdit *FensterIntEdit(const QWidget *fenster, const char *name)
{
    // findChild searches every descendant by default. It returns nullptr when no child has that
    // name or the child is not a TIntEdit.
    return fenster->findChild<TIntEdit *>(QString::fromLatin1(name));
}
