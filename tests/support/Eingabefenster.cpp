#include "support/Eingabefenster.h"

#include <QApplication>
#include <QtTest>

Eingabefenster::Eingabefenster() : m_fenster(std::make_unique<QDialog>())
{
}

bool Eingabefenster::zeigen()
{
    m_fenster->show();
    QApplication::setActiveWindow(m_fenster.get());
    return QTest::qWaitForWindowActive(m_fenster.get());
}

void Eingabefenster::eintreten(QWidget *feld)
{
    feld->setFocus(Qt::OtherFocusReason);
}

void Eingabefenster::verlassen()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}
