#pragma once

#include "platform/Modal.h"

#include <QPointer>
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
// window for bkClose. A cancel button (Cancel, set by the kinds Cancel and
// No) is clicked by an Esc that no control of its window took; a default
// button (the kinds OK and Yes) by Enter in a dialog.
class TBitBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    TBitBtnKind Kind() const { return m_kind; }
    // Sets the modal result of the kind; OK and Yes become the default
    // button, Cancel and No the cancel button.
    void setKind(TBitBtnKind kind);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool abbrechen);
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int ergebnis) { m_modalResult = ergebnis; }

    // The click as the user's click runs it.
    virtual void Click();

signals:
    void OnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FensterBeobachten();

    bool m_cancel = false;
    bool m_imEreignis = false; // an event of the button is being delivered
    QPointer<QWidget> m_beobachtet;
    TBitBtnKind m_kind = bkCustom;
    int m_modalResult = mrNone;
};
