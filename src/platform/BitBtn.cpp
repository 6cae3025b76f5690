#include "platform/BitBtn.h"

#include "platform/Application.h"

#include <QDialog>
#include <QKeyEvent>
#include <QScopedValueRollback>

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{
    // A click that comes from an event of the button (mouse, key, shortcut)
    // shows the handler's exception here, before it could unwind through the
    // button's and the event delivery's frames, which would lose what they
    // hold. A click by code (click()) passes it on to the caller.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_imEreignis)
            WieHandler([this] { Click(); });
        else
            Click();
    });
}

bool TBitBtn::event(QEvent *event)
{
    const QScopedValueRollback<bool> imEreignis(m_imEreignis, true);
    return QPushButton::event(event);
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    // Enter presses a focused button, as Space does.
    const Qt::KeyboardModifiers mod = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mod == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::mousePressEvent(QMouseEvent *event)
{
    // The press moved the focus out of a field whose exit steps showed a
    // window; the mouse was released in that window, so the button neither
    // goes down nor clicks.
    if (ModalSeitMausdruck()) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    switch (kind) {
    case bkOK:
        m_modalResult = mrOk;
        break;
    case bkCancel:
        m_modalResult = mrCancel;
        break;
    case bkYes:
        m_modalResult = mrYes;
        break;
    case bkNo:
        m_modalResult = mrNo;
        break;
    case bkAbort:
        m_modalResult = mrAbort;
        break;
    case bkRetry:
        m_modalResult = mrRetry;
        break;
    case bkIgnore:
        m_modalResult = mrIgnore;
        break;
    case bkCustom:
    case bkHelp:
    case bkClose:
        m_modalResult = mrNone;
        break;
    }
    setDefault(kind == bkOK || kind == bkYes);
    setCancel(kind == bkCancel || kind == bkNo);
}

void TBitBtn::setCancel(bool abbrechen)
{
    m_cancel = abbrechen;
    FensterBeobachten();
}

void TBitBtn::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    FensterBeobachten();
}

// An Esc that the focused control ignored travels up to the window; there
// the cancel button takes it before the dialog would reject.
void TBitBtn::FensterBeobachten()
{
    QWidget *fenster = window();
    if (!m_cancel || fenster == this || fenster == m_beobachtet)
        return;
    if (m_beobachtet)
        m_beobachtet->removeEventFilter(this);
    fenster->installEventFilter(this);
    m_beobachtet = fenster;
}

bool TBitBtn::eventFilter(QObject *objekt, QEvent *event)
{
    if (m_cancel && objekt == m_beobachtet && event->type() == QEvent::KeyPress) {
        const auto *taste = static_cast<QKeyEvent *>(event);
        if (taste->key() == Qt::Key_Escape && taste->modifiers() == Qt::NoModifier && isVisible() &&
            isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(objekt, event);
}

void TBitBtn::Click()
{
    emit OnClick();
    QWidget *fenster = window();
    if (fenster == this || !fenster->isVisible())
        return;
    if (m_kind == bkClose) {
        fenster->close();
        return;
    }
    if (m_modalResult == mrNone)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(fenster))
        dialog->done(m_modalResult);
}
