#pragma once

#include "controls/EigeneKonstanten.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// Radio group of the input set: a group box with one radio button per item,
// arranged in columns (filled column by column). Passes its hint (tool tip) to
// the hint hook when the focus enters one of its buttons from outside and
// clears it when the focus leaves the group. Only the selected button (or
// the first when none is) is a tab stop, so the group is one stop in tab order.
class THRadioGroup : public QGroupBox, public ExcelAngaben
{
    Q_OBJECT

public:
    explicit THRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return m_items; }
    // Keeps ItemIndex when it still names an item, else the last item.
    void setItems(const QStringList &items);
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index); // -1: no item selected
    int Columns() const { return m_columns; }
    void setColumns(int spalten);

    // The text of the selected item; empty when none is selected.
    QString ItemString() const;

    QRadioButton *Button(int index) const;

signals:
    // The selected item changed, by the user or by code.
    void OnClick();

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    void ButtonsAufbauen();
    void ButtonGewaehlt(int index);
    void TabStopsSetzen();
    void DoEnter();
    void DoExit();

    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_gruppe = nullptr;
    QGridLayout *m_raster = nullptr;
    bool m_drin = false; // the focus is inside the group
};
