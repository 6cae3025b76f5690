#pragma once

#include "controls/Betreten.h"
#include "platform/BitBtn.h"

#include <QPointer>

// Bitmap button of the input set: passes its hint (tool tip) to the hint hook,
// and after a click (its OnClick handlers and its modal result) moves the
// focus to ZielActivecontrol when one is set.
class THTBitBtn : public TMitHinweis<TBitBtn>
{
    Q_OBJECT

public:
    using TMitHinweis::TMitHinweis;

    void Click() override;

    // Data slots stored with the button, without behaviour.
    int IntWert() const { return FIntWert; }
    void setIntWert(int wert) { FIntWert = wert; }
    long double FloatWert() const { return FFloatWert; }
    void setFloatWert(long double wert) { FFloatWert = wert; }

    // The control that receives the focus after a click; not owned.
    QWidget *ZielActivecontrol() const { return FZielActivecontrol; }
    void setZielActivecontrol(QWidget *ziel) { FZielActivecontrol = ziel; }

private:
    int FIntWert = 0;
    long double FFloatWert = 0;
    QPointer<QWidget> FZielActivecontrol;
};
