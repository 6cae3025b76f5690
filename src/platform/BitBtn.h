#pragma once

#include "platform/Modal.h"

#include <QPushButton>

// Kinds of a bitmap button; a kind other than bkCustom fixes the modal result.
enum TBitBtnKind : int {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
};

// The class library's bitmap button: a push button with an icon, a kind and a
// modal result. A click runs Click(): it fires OnClick (windows connect their
// click handlers to OnClick, not to clicked(), so that a derived button's own
// steps come after them), then closes a dialog with the modal result, or the
// window for bkClose.
class TBitBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    TBitBtnKind Kind() const { return m_kind; }
    // Sets the modal result of the kind; OK and Yes become the default button.
    void setKind(TBitBtnKind kind);
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int ergebnis) { m_modalResult = ergebnis; }

    // The click as the user's click runs it.
    virtual void Click();

signals:
    void OnClick();

private:
    TBitBtnKind m_kind = bkCustom;
    int m_modalResult = mrNone;
};
