#pragma once

#include "platform/Modal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

// Answers the modal windows of a test. Each window that opens is recorded
// (objectName, caption, text, buttons) and answered by the next queued step;
// a window with no step left is recorded as unexpected and cancelled, so no
// test ever waits for a person. The previous handler returns on destruction.
class ModalSkript
{
public:
    struct Fenster
    {
        QString objectName;
        QString titel;
        QString text;
        QStringList knoepfe;
    };
    using Schritt = std::function<int(QDialog *fenster)>;

    ModalSkript();
    ~ModalSkript();
    ModalSkript(const ModalSkript &) = delete;
    ModalSkript &operator=(const ModalSkript &) = delete;

    // Queues a step; steps run in the order the windows open.
    ModalSkript &dann(Schritt schritt);
    // Queues clicking the button with that caption ("&Ja", "Nein", "OK").
    ModalSkript &klicke(const QString &beschriftung);
    // Queues closing the window with the result code, without a button.
    ModalSkript &antworte(int ergebnis);

    const QList<Fenster> &gesehen() const { return m_gesehen; }
    int unerwartet() const { return m_unerwartet; }
    int offen() const { return int(m_schritte.size()); }
    // Text of the last message box seen, empty when none.
    QString letzterText() const { return m_gesehen.isEmpty() ? QString() : m_gesehen.last().text; }

private:
    int behandle(QDialog *fenster);

    QList<Schritt> m_schritte;
    QList<Fenster> m_gesehen;
    int m_unerwartet = 0;
    Modal::Handler m_vorher;
};
