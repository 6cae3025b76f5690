#pragma once

#include "Hauptfenster.h"
#include "app/MainUnitZIRE.h"
#include "controls/FloatEdit.h"
#include "controls/HRadioGroup.h"
#include "controls/IntEdit.h"
#include "platform/DataSetGrid.h"
#include "platform/DataSetQuelle.h"
#include "platform/Format.h"
#include "support/ModalSkript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// Base of the tests that drive the main window through its controls: opens
// the window as the program does (the splash answered with "OK") and offers
// the user's steps on controls found by objectName, and the main road.
class Fenstertest : public QObject
{
protected:
    void fensterOeffnen() { HauptfensterOeffnen(m_fenster, m_skript); }
    void fensterSchliessen() { HauptfensterSchliessen(m_fenster, m_skript); }

    template <typename T> T *komponente(const QString &name) const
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

    // "Weiter": the next page shows with its factor (only) highlighted in the strip.
    void weiter(const QString &knopf, int seite, const QString &gruen)
    {
        druecke(knopf);
        QCOMPARE(m_fenster->pgcMain->currentIndex(), seite);
        for (auto *feld : m_fenster->Panel5->findChildren<TFloatEdit *>()) {
            const QColor erwartet = feld->objectName() == gruen ? QColor(0, 255, 0) : QColor(255, 255, 255);
            QVERIFY2(FeldFarbe(feld) == erwartet, qPrintable(feld->objectName()));
        }
    }

    // The main road as a user walks it: master data, R computed, K from a
    // soil class, LS lump-sum, C from a rotation, P computed, "Abtrag
    // berechnen" and on to the evaluation. A failed check returns from here
    // only: callers test QTest::currentTestFailed() before going on.
    void hauptwegGehen()
    {
        // Master data.
        tippe("edtBetrieb", "Hof am Hang");
        tippe("edtSchlag", "Schlag 7");
        weiter("btnStammdatenWeiter", 1, "edtR_Faktor");

        // R from an annual precipitation of 600 mm: 0.1 * 600 + 9.28.
        tippe("edtRFNiederschlagsmenge", "600");
        druecke("htbtbtnR_FaktorBerechnen");
        QCOMPARE(m_fenster->edtR_Faktor->text(), QString("69,28"));
        QCOMPARE(m_fenster->ModeRF, tmBerechnet);
        weiter("btnRF_Best_Weiter", 2, "edtK_Faktor");

        // K from the soil class "L 3 D ": soil type L, level 3, origin D (mean K 0.5, soil value 70).
        zeileKlicken("DBgrdKBodenart", 8);
        zeileKlicken("DBGrid2", 2);
        zeileKlicken("DBGrid3", 0);
        QCOMPARE(komponente<QLineEdit>("edtKlassenzeichen")->text(), QString("L 3 D "));
        druecke("htbtbtnKF_ermitteln");
        QCOMPARE(m_fenster->edtK_Faktor->text(), QString("0,50"));
        QCOMPARE(m_fenster->ModeKF, tmAusgewaehlt);
        QCOMPARE(m_fenster->edtBodenzahl->text(), QString("70"));
        weiter("btnKF_Erm_Weiter", 3, "edtLS_Faktor");

        // LS lump-sum, straight slope of 5 % over 80 m: 0.9510.
        QCOMPARE(komponente<THRadioGroup>("hrdgrpHangFormBerechnung")->ItemIndex(), 2);
        tippe("edtNeigung", "5");
        tippe("edtLaenge", "80");
        druecke("htbtbtnLS_Berechnen");
        QCOMPARE(m_fenster->edtLS_Faktor->text(), QString("0,95"));
        QCOMPARE(m_fenster->ModeLSF, tmBerechnet);
        QCOMPARE(m_fenster->edtP_Faktor_Steigung->text(), QString("5"));
        QCOMPARE(m_fenster->edtP_Faktor_HangLaenge->text(), QString("80"));
        weiter("btnLS_Ber_Weiter", 4, "edtC_Faktor");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_fenster->dbgrdCFFruchtFolgen));

        // C of rotation 2, autumn, turning.
        zeileKlicken("dbgrdCFFruchtFolgen", 1);
        druecke("HTBitBtn1");
        QCOMPARE(m_fenster->edtC_Faktor->text(), QString("0,15"));
        QCOMPARE(m_fenster->ModeCF, tmAusgewaehlt);
        weiter("BitBtn1", 5, "edtP_Faktor");
        QVERIFY(m_fenster->hrdgrpBearbRichtung->isAncestorOf(QApplication::focusWidget()));

        // P across the slope: 80 m lies below the critical 89 m.
        waehle("hrdgrpBearbRichtung", 1);
        druecke("htbtbtnPF_Berechnen");
        QCOMPARE(m_fenster->edtP_Faktor_HlKrit->text(), QString("89"));
        QCOMPARE(m_fenster->edtP_Faktor->text(), QString("0,49"));
        QCOMPARE(m_fenster->ModePF, tmBerechnet);
        weiter("btnPF_Berech_Weiter", 6, "edtMittlererAbtrag");

        // The result: A of the factors as shown, 69.28 * 0.50 * 0.95 * 0.15 * 0.49 = 2.4187.
        druecke("htbtbtnTA_Bestimmen");
        const long double a = m_fenster->edtR_Faktor->AsFloat() * m_fenster->edtK_Faktor->AsFloat() *
                              m_fenster->edtLS_Faktor->AsFloat() * m_fenster->edtC_Faktor->AsFloat() *
                              m_fenster->edtP_Faktor->AsFloat();
        QCOMPARE(FloatToStrFixed(a, 1), QString("2,4"));
        QCOMPARE(m_fenster->edtMittlAbtr->text(), QString("2,4"));
        QCOMPARE(m_fenster->edtMittlererAbtrag->text(), QString("2,4"));
        QCOMPARE(m_fenster->edtTolerbAbtrag->text(), QString("7")); // 70 / 8 capped at 7
        QCOMPARE(m_fenster->ModeTAF, tmBerechnet);
        weiter("btnTA_Best_Weiter", 7, QString());
    }

    TDOZA_MainForm *m_fenster = nullptr;
    ModalSkript *m_skript = nullptr;
};
