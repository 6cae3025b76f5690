#include "controls/HRadioGroup.h"

#include "controls/Betreten.h"
#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Steuerelement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

namespace {

// An item of the group: a click anywhere on its row selects it, as on the
// platform's radio group, not only on its circle and text.
class Eintrag : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace

THRadioGroup::THRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    SperreWeitergeben(this); // its items show the group's disabled state
    m_gruppe = new QButtonGroup(this);
    m_raster = new QGridLayout(this);
    // The items share the group's room evenly, close to its frame, as the
    // platform's radio group places them.
    m_raster->setContentsMargins(8, 0, 4, 2);
    m_raster->setHorizontalSpacing(4);
    m_raster->setVerticalSpacing(0);
    connect(m_gruppe, &QButtonGroup::idToggled, this, [this](int id, bool an) {
        if (an)
            ButtonGewaehlt(id);
    });
    // The buttons are named after the group: <group>_<index>.
    connect(this, &QObject::objectNameChanged, this, [this](const QString &name) {
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons.at(i)->setObjectName(QString("%1_%2").arg(name).arg(i));
    });
}

void THRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    if (m_itemIndex >= m_items.size())
        m_itemIndex = int(m_items.size()) - 1;
    ButtonsAufbauen();
}

void THRadioGroup::setColumns(int spalten)
{
    m_columns = qMax(1, spalten);
    ButtonsAufbauen();
}

void THRadioGroup::ButtonsAufbauen()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const int count = int(m_items.size());
    const int proSpalte = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i) {
        auto *knopf = new Eintrag(m_items.at(i), this);
        knopf->setObjectName(QString("%1_%2").arg(objectName()).arg(i));
        knopf->installEventFilter(this);
        m_gruppe->addButton(knopf, i);
        m_raster->addWidget(knopf, i % proSpalte, i / proSpalte);
        m_buttons.append(knopf);
    }
    if (m_itemIndex >= 0)
        m_buttons.at(m_itemIndex)->setChecked(true);
    TabStopsSetzen();
}

void THRadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (index == m_itemIndex)
        return;
    if (index >= 0) {
        m_buttons.at(index)->setChecked(true); // reports through ButtonGewaehlt
        return;
    }
    // An exclusive group does not let its checked button go otherwise.
    m_gruppe->setExclusive(false);
    m_buttons.at(m_itemIndex)->setChecked(false);
    m_gruppe->setExclusive(true);
    m_itemIndex = -1;
    TabStopsSetzen();
    emit OnClick();
}

void THRadioGroup::ButtonGewaehlt(int index)
{
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    TabStopsSetzen();
    emit OnClick();
}

QString THRadioGroup::ItemString() const
{
    return m_itemIndex >= 0 ? m_items.at(m_itemIndex) : QString();
}

QRadioButton *THRadioGroup::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void THRadioGroup::TabStopsSetzen()
{
    const int stopp = m_itemIndex >= 0 ? m_itemIndex : 0;
    for (int i = 0; i < m_buttons.size(); ++i)
        TabStopSetzen(m_buttons.at(i), i == stopp);
}

bool THRadioGroup::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (!m_drin)
            DoEnter();
    } else if (event->type() == QEvent::FocusOut) {
        // During the focus-out the new focus widget is already set.
        const QWidget *neu = QApplication::focusWidget();
        if (m_drin && !NurFensterwechsel(static_cast<QFocusEvent *>(event)) && !(neu && isAncestorOf(neu)))
            DoExit();
    }
    return QGroupBox::eventFilter(objekt, event);
}

void THRadioGroup::DoEnter()
{
    m_drin = true;
    EingabeGeaendert = false;
    HinweisZeigen(HinweisAlsAnsi(this));
}

void THRadioGroup::DoExit()
{
    m_drin = false;
    HinweisZeigen(QString());
}
