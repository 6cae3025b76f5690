#pragma once

#include <QDialog>
#include <QString>

#include <memory>

// A dialog for tests of input fields, shown and active so that focus events
// arrive offscreen. Fields are added top to bottom, which is their tab order.
class Eingabefenster
{
public:
    Eingabefenster();

    template <typename Feld>
    Feld *neu(const QString &name)
    {
        auto *feld = new Feld(m_fenster.get());
        feld->setObjectName(name);
        feld->setGeometry(10, 10 + 30 * m_anzahl++, 100, 22);
        return feld;
    }

    // Shows and activates the dialog; false when it did not become active.
    [[nodiscard]] bool zeigen();

    QDialog *fenster() const { return m_fenster.get(); }

    // Gives the field the focus as a window does (a focus change inside the window).
    static void eintreten(QWidget *feld);
    // Leaves the focused field with Tab, as a user does.
    static void verlassen();

private:
    std::unique_ptr<QDialog> m_fenster;
    int m_anzahl = 0;
};
