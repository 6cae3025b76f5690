#include "support/ModalSkript.h"

#include <QDialog>

ModalSkript::ModalSkript()
{
    m_vorher = Modal::setHandler([this](QDialog *fenster) { return behandle(fenster); });
}

ModalSkript::~ModalSkript()
{
    Modal::setHandler(m_vorher);
}

ModalSkript &ModalSkript::dann(Schritt schritt)
{
    m_schritte.append(std::move(schritt));
    return *this;
}

ModalSkript &ModalSkript::klicke(const QString &beschriftung)
{
    return dann([beschriftung](QDialog *fenster) {
        if (!Modal::klicke(fenster, beschriftung))
            qWarning("ModalSkript: no button '%s' in this window", qPrintable(beschriftung));
        return int(mrCancel);
    });
}

ModalSkript &ModalSkript::antworte(int ergebnis)
{
    return dann([ergebnis](QDialog *) { return ergebnis; });
}

int ModalSkript::behandle(QDialog *fenster)
{
    m_gesehen.append({fenster->objectName(), fenster->windowTitle(), Modal::text(fenster), Modal::knoepfe(fenster)});
    if (m_schritte.isEmpty()) {
        ++m_unerwartet;
        qWarning("ModalSkript: unexpected window '%s' (%s): %s", qPrintable(fenster->objectName()),
                 qPrintable(fenster->windowTitle()), qPrintable(Modal::text(fenster)));
        return mrCancel;
    }
    Schritt schritt = m_schritte.takeFirst();
    return schritt(fenster);
}
