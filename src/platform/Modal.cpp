#include "platform/Modal.h"

#include "platform/BitBtn.h"
#include "platform/Langarbeit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

Modal::Handler &aktuellerHandler()
{
    static Modal::Handler handler;
    return handler;
}

QString ohneKuerzel(QString text)
{
    return text.remove('&');
}

} // namespace

namespace {
int g_laeufe = 0;
}

int Modal::Laeufe()
{
    return g_laeufe;
}

int Modal::exec(QDialog *fenster)
{
    ++g_laeufe;
    // The window takes input: the normal cursor while it is open.
    const Sanduhr::Pause pause;
    Handler handler = aktuellerHandler();
    if (!handler)
        return fenster->exec();
    fenster->setResult(mrNone);
    fenster->show();
    const int antwort = handler(fenster);
    if (fenster->isVisible())
        fenster->done(antwort);
    return fenster->result();
}

Modal::Handler Modal::setHandler(Handler handler)
{
    Handler vorher = aktuellerHandler();
    aktuellerHandler() = std::move(handler);
    return vorher;
}

bool Modal::hatHandler()
{
    return static_cast<bool>(aktuellerHandler());
}

QString Modal::text(QDialog *fenster)
{
    if (auto *box = qobject_cast<QMessageBox *>(fenster))
        return box->text();
    return {};
}

QStringList Modal::knoepfe(QDialog *fenster)
{
    QStringList texte;
    if (auto *box = qobject_cast<QMessageBox *>(fenster)) {
        for (QAbstractButton *knopf : box->buttons())
            texte << knopf->text();
        return texte;
    }
    for (QAbstractButton *knopf : fenster->findChildren<QAbstractButton *>())
        if (knopf->isVisibleTo(fenster) && qobject_cast<QPushButton *>(knopf))
            texte << knopf->text();
    return texte;
}

bool Modal::klicke(QDialog *fenster, const QString &beschriftung)
{
    const QString gesucht = ohneKuerzel(beschriftung);
    for (QAbstractButton *knopf : fenster->findChildren<QAbstractButton *>()) {
        if (knopf->isVisibleTo(fenster) && knopf->isEnabled() && ohneKuerzel(knopf->text()) == gesucht) {
            // The program's buttons run their click directly: a handler's
            // exception then reaches the caller without unwinding through
            // Qt's button frames, which would lose what they hold.
            if (auto *bitBtn = qobject_cast<TBitBtn *>(knopf))
                bitBtn->Click();
            else
                knopf->click();
            return true;
        }
    }
    return false;
}
