#pragma once

#include "controls/Taschen_rechner.h"
#include "controls/Tastatur.h"
#include "platform/Ansi.h"

#include <QFocusEvent>
#include <QWidget>

// A control's hint as the hint hook receives it: as 8-bit text.
inline QString HinweisAlsAnsi(const QWidget *steuerelement)
{
    return AnsiZuText(TextZuAnsi(steuerelement->toolTip()));
}

// The enter and leave steps of a control that only reports them: entering
// clears EingabeGeaendert and passes the hint (tool tip) to the hint hook,
// leaving passes the empty text. Coming back from another window or a popup
// is no new entering.
template <typename Basis>
class TMitHinweis : public Basis
{
public:
    using Basis::Basis;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Basis::focusInEvent(event);
        if (!TrittEin(event, m_drin))
            return;
        m_drin = true;
        EingabeGeaendert = false;
        HinweisZeigen(HinweisAlsAnsi(this));
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        Basis::focusOutEvent(event);
        if (!m_drin || NurFensterwechsel(event))
            return;
        m_drin = false;
        HinweisZeigen(QString());
    }

private:
    bool m_drin = false;
};
