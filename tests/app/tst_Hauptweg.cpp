#include "Fenstertest.h"
#include "controls/FloatEdit.h"
#include "controls/IntEdit.h"
#include "support/TestMain.h"

// The main road through the window as a user walks it: master data, R
// computed, K from a soil class, LS lump-sum, C from a rotation, P computed,
// "Abtrag berechnen" and on to the evaluation, each "Weiter" showing the next
// page with its factor highlighted in the strip.
class tst_Hauptweg : public Fenstertest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hauptweg();

private:
    void weiter(const QString &knopf, int seite, const QString &gruen);
};

void tst_Hauptweg::init()
{
    fensterOeffnen();
}

void tst_Hauptweg::cleanup()
{
    fensterSchliessen();
}

void tst_Hauptweg::weiter(const QString &knopf, int seite, const QString &gruen)
{
    druecke(knopf);
    QCOMPARE(m_fenster->pgcMain->currentIndex(), seite);
    for (auto *feld : m_fenster->Panel5->findChildren<TFloatEdit *>()) {
        const QColor erwartet = feld->objectName() == gruen ? QColor(0, 255, 0) : QColor(255, 255, 255);
        QVERIFY2(FeldFarbe(feld) == erwartet, qPrintable(feld->objectName()));
    }
}

void tst_Hauptweg::hauptweg()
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

KRUMEX_TEST_MAIN(tst_Hauptweg)
#include "tst_Hauptweg.moc"
