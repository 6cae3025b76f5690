#include "controls/HComboBox.h"

#include "controls/Betreten.h"
#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Steuerelement.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

THComboBox::THComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &THComboBox::Change);
    connect(this, &QComboBox::editTextChanged, this, &THComboBox::Change);
}

void THComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (!TrittEin(event, IsIn))
        return; // back from a popup or another window
    IsIn = true;
    EingabeGeaendert = false;
    HinweisZeigen(HinweisAlsAnsi(this));
    MerkString = currentText();
    MerkIndex = currentIndex();
}

void THComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (!IsIn || NurFensterwechsel(event))
        return;
    IsIn = false;
    HinweisZeigen(QString());
    EingabeGeaendert = false;
    MerkString.clear();
    hidePopup();
}

void THComboBox::Change()
{
    EingabeGeaendert = IsIn && (currentText() != MerkString || currentIndex() != MerkIndex);
}

void THComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!EingabeGeaendert)
            break;
        setCurrentIndex(MerkIndex);
        if (isEditable()) {
            // Selecting an item writes its text into the edit, even the item
            // already selected; no item leaves the edit empty.
            setEditText(MerkIndex >= 0 ? itemText(MerkIndex) : QString());
        } else {
            setCurrentText(MerkString);
        }
        EingabeGeaendert = false;
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        FokusWeiter(this, true);
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

namespace {

// A drop-down list without an edit paints its face with the button colour.
void KombiFarbeSetzen(QComboBox *box, const QColor &farbe)
{
    FarbeSetzen(box, farbe);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, farbe);
    box->setPalette(palette);
}

} // namespace

void THComboBox::SetRO(bool wert)
{
    FRO = wert;
    if (EigenesEnabled(this) != wert)
        return; // enabled exactly when not read-only already
    setEnabled(!wert);
    if (wert) {
        KombiFarbeSetzen(this, ReadOnlyFarbe);
        TabMerk = TabStop(this);
        TabStopSetzen(this, false);
    } else {
        KombiFarbeSetzen(this, clWindow());
        TabStopSetzen(this, TabMerk);
    }
}
