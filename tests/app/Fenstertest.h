#pragma once

#include "Hauptfenster.h"
#include "app/MainUnitZIRE.h"
#include "controls/HRadioGroup.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetQuelle.h"
#include "support/ModalSkript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// Base of the tests that drive the main window through its controls: opens
// the window as the program does (the splash answered with "OK") and offers
// the user's steps on controls found by objectName.
class Fenstertest : public QObject
{
protected:
    void fensterOeffnen() { HauptfensterOeffnen(m_fenster, m_skript); }
    void fensterSchliessen() { HauptfensterSchliessen(m_fenster, m_skript); }

    template <typename T>
    T *komponente(const QString &name) const
    {
        auto *k = m_fenster->findChild<T *>(name);
        if (k == nullptr)
            qWarning("missing component %s", qPrintable(name));
        return k;
    }

    void druecke(const QString &knopf)
    {
        auto *k = komponente<QPushButton>(knopf);
        QVERIFY(k != nullptr);
        QVERIFY2(k->isVisible() && k->isEnabled(), qPrintable(knopf));
        QTest::mouseClick(k, Qt::LeftButton);
    }

    // Focuses the field, replaces its text by typing, and leaves it as a click elsewhere would.
    void tippe(const QString &feld, const QString &text)
    {
        auto *edit = komponente<QLineEdit>(feld);
        QVERIFY(edit != nullptr);
        QVERIFY2(edit->isVisible() && edit->isEnabled(), qPrintable(feld));
        edit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, text);
        m_fenster->pgcMain->setFocus(Qt::MouseFocusReason); // leaving: normalising and range test
    }

    void waehle(const QString &gruppe, int item)
    {
        auto *g = komponente<THRadioGroup>(gruppe);
        QVERIFY(g != nullptr);
        QTest::mouseClick(g->Button(item), Qt::LeftButton, {}, QPoint(6, g->Button(item)->height() / 2));
        QCOMPARE(g->ItemIndex(), item);
    }

    void zeileKlicken(const QString &grid, int zeile)
    {
        auto *g = komponente<TDBGrid>(grid);
        QVERIFY(g != nullptr);
        QVERIFY2(g->isVisible(), qPrintable(grid));
        const QModelIndex index = g->model()->index(zeile, 0);
        QVERIFY(index.isValid());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }

    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
};
