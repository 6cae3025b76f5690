#include "platform/BitBtn.h"

#include <QDialog>

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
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
