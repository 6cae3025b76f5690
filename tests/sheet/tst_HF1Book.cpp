#include "controls/StringEdit.h"
#include "sheet/DruckenUnit.h"
#include "sheet/HF1Book.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>

#include <memory>

class tst_HF1Book : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aufbau();
    void knoepfe_data();
    void knoepfe();
    void zellTextFeldEndetAmRand();
    void nachkommaKnoepfe_data();
    void nachkommaKnoepfe();
    void clearAll();
    void neuesBlattFragtVorher_data();
    void neuesBlattFragtVorher();
    void kopfUndFussText_data();
    void kopfUndFussText();
    void hilfe();
    void nurAnzeige();
    void toolbarEnabled();
    void zellenSchreibenUndBereich();
    void auswahlZeigtAdresseUndText();
    void colWidthAutoBelegt();
    void doppelklickMitGridAlsSender();

private:
    QToolButton *knopf(const QString &name) const { return m_book->findChild<QToolButton *>(name); }

    std::unique_ptr<THF1Book> m_book;
};

void tst_HF1Book::init()
{
    m_book = std::make_unique<THF1Book>();
    m_book->resize(700, 300);
    m_book->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_book.get()));
}

void tst_HF1Book::cleanup()
{
    m_book.reset();
    DruckEinstellungenZuruecksetzen();
}

void tst_HF1Book::aufbau()
{
    THF1Book &b = *m_book;
    QCOMPARE(b.findChild<QFrame *>("ToolBar")->height(), 24);
    QVERIFY(b.findChild<QProgressBar *>("ProgressBar")->isHidden());
    QCOMPARE(b.findChild<TE4StringGrid *>("Hf1Grid"), b.Hf1Grid());
    QCOMPARE(b.PrintFooter(), QString("Seite &P von &N"));
    QCOMPARE(b.PrintHeader(), QString());
    QCOMPARE(b.Genauigkeit(), 2);
    QCOMPARE(b.Hf1Grid()->Genauigkeit(), 2);
    QVERIFY(!b.NurAnzeige());
    QCOMPARE(b.Col(), 1);
    QCOMPARE(b.Row(), 1);
    QCOMPARE(b.PfadUndName, QString());

    auto *position = b.findChild<TStringEdit *>("EditPosition");
    QVERIFY(position != nullptr);
    QCOMPARE(position->geometry(), QRect(1, 1, 40, 22));
    QVERIFY(position->RO());
    QCOMPARE(position->Hint(), QString("Augenblickliche Position"));
    QCOMPARE(position->text(), QString("   A1"));
    auto *zellText = b.findChild<TStringEdit *>("EditZellText");
    QVERIFY(zellText != nullptr);
    QVERIFY(!zellText->isEnabled());
    QCOMPARE(zellText->Hint(), QString("Nur zum Ansehen des Zelltextes"));
}

void tst_HF1Book::knoepfe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<bool>("sichtbar");
    QTest::newRow("1") << "SpeedButtonNeuesBlatt" << "bisheriges Blatt verwerfen" << true;
    QTest::newRow("2") << "SpeedButtonOeffnen" << "bisheriges Blatt verwerfen und neues aus Datei laden" << true;
    QTest::newRow("3") << "SpeedButtonSpeichern" << "Blatt speichern" << true;
    QTest::newRow("4") << "SpeedButtonKopieren" << "In Zwischenablage kopieren" << true;
    QTest::newRow("5") << "SpeedButtonEinfuegen" << QString::fromUtf8("Aus Zwischenablage einfügen") << true;
    QTest::newRow("6") << "SpeedButtonDrucken" << "Blatt ausdrucken" << true;
    QTest::newRow("7") << "SpeedButtonDruckEinstellung" << QString::fromUtf8("Blattausrichtung und Ränder einstellen")
                       << true;
    QTest::newRow("8") << "SpeedButtonKopftext" << QString::fromUtf8("Kopftext eingeben/ändern") << true;
    QTest::newRow("9") << "SpeedButtonFusstext" << QString::fromUtf8("Fußtext eingeben/ändern") << true;
    QTest::newRow("10") << "SpeedButtonHilfe" << QString::fromUtf8("Hilfe anzeigen (noch nicht unterstützt)") << true;
    QTest::newRow("11") << "SpeedButtonGanzzahl" << "Anzeige ohne Nachkommastellen" << true;
    QTest::newRow("12") << "SpeedButtonZweistellig" << "Anzeige mit zwei Nachkommastellen" << true;
    QTest::newRow("13") << "SpeedButtonVierstellig" << "Anzeige mit vier Nachkommastellen" << true;
    QTest::newRow("14") << "SpeedButtonExakt" << "Anzeige mit voller Genauigkeit" << true;
}

void tst_HF1Book::knoepfe()
{
    QFETCH(QString, name);
    QFETCH(QString, hinweis);
    QFETCH(bool, sichtbar);
    QToolButton *k = knopf(name);
    QVERIFY(k != nullptr);
    QCOMPARE(k->toolTip(), hinweis);
    QCOMPARE(k->isVisible(), sichtbar);
    QVERIFY(!k->icon().isNull());
    QCOMPARE(k->y(), 1);
}

void tst_HF1Book::zellTextFeldEndetAmRand()
{
    THF1Book &b = *m_book;
    auto *zellText = b.findChild<TStringEdit *>("EditZellText");
    // Shown buttons follow the position box without gaps.
    int links = 41;
    for (const char *name :
         {"SpeedButtonNeuesBlatt", "SpeedButtonOeffnen", "SpeedButtonSpeichern", "SpeedButtonKopieren",
          "SpeedButtonEinfuegen", "SpeedButtonDrucken", "SpeedButtonDruckEinstellung", "SpeedButtonKopftext",
          "SpeedButtonFusstext", "SpeedButtonHilfe", "SpeedButtonGanzzahl", "SpeedButtonZweistellig",
          "SpeedButtonVierstellig", "SpeedButtonExakt"}) {
        if (knopf(name)->isHidden())
            continue;
        QCOMPARE(knopf(name)->x(), links);
        links += knopf(name)->width();
    }
    QCOMPARE(zellText->x(), links + 1);
    QCOMPARE(zellText->x() + zellText->width(), 700);
    b.resize(500, 300);
    QCOMPARE(zellText->x() + zellText->width(), 500);
}

void tst_HF1Book::nachkommaKnoepfe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("genauigkeit");
    QTest::addColumn<QString>("anzeige");
    QTest::newRow("none") << "SpeedButtonGanzzahl" << 0 << "3";
    QTest::newRow("two") << "SpeedButtonZweistellig" << 2 << "2,72";
    QTest::newRow("four") << "SpeedButtonVierstellig" << 4 << "2,7183";
    QTest::newRow("full") << "SpeedButtonExakt" << -1 << "2,718281828";
}

void tst_HF1Book::nachkommaKnoepfe()
{
    QFETCH(QString, name);
    QFETCH(int, genauigkeit);
    QFETCH(QString, anzeige);
    THF1Book &b = *m_book;
    b.SetCells(1, 1, "2,718281828");
    b.setGenauigkeit(1);
    QTest::mouseClick(knopf(name), Qt::LeftButton);
    QCOMPARE(b.Genauigkeit(), genauigkeit);
    QCOMPARE(b.Hf1Grid()->Genauigkeit(), genauigkeit);
    QCOMPARE(b.Hf1Grid()->AnzeigeText(1, 1), anzeige);
}

void tst_HF1Book::clearAll()
{
    THF1Book &b = *m_book;
    QList<QPoint> gefragt;
    b.setOnSelectCell([&](QObject *, int ACol, int ARow, bool &) { gefragt << QPoint(ACol, ARow); });
    b.setKopfZeileHalten(cnstHalten);
    b.setNurAnzeige(true);
    const TGridOptions optionen = b.Options();
    b.setGenauigkeit(4);
    b.SetCells(5, 9, "x");
    b.setMaxWeite(80);
    b.setPrintHeader("Kopf");
    b.Hf1Grid()->SetActiveCell(9, 5);
    TE4StringGrid *alt = b.Hf1Grid();
    QPointer<TE4StringGrid> altBeobachtet(alt);

    b.ClearAll();
    QVERIFY(altBeobachtet.isNull());
    TE4StringGrid *neu = b.Hf1Grid();
    QVERIFY(neu != nullptr);
    QCOMPARE(neu->parentWidget(), &b);
    QCOMPARE(b.Cells(5, 9), QString());
    QCOMPARE(b.LastCol(), 1);
    QCOMPARE(b.LastRow(), 1);
    QCOMPARE(b.Col(), 1);
    QCOMPARE(b.Row(), 1);
    QCOMPARE(b.Options(), optionen);
    QCOMPARE(b.KopfZeileHalten(), cnstHalten);
    QCOMPARE(b.PrintFooter(), QString());
    QCOMPARE(b.PrintHeader(), QString());
    QCOMPARE(b.MaxWeite(), 0);
    QCOMPARE(neu->Genauigkeit(), 2);
    QCOMPARE(b.Genauigkeit(), 4);
    QCOMPARE(b.findChild<TStringEdit *>("EditZellText")->text(), QString());
    // The new grid feeds the boxes and raises the panel's selection event.
    gefragt.clear();
    b.SetCells(3, 7, "neu");
    neu->SetActiveCell(7, 3);
    QCOMPARE(b.findChild<TStringEdit *>("EditPosition")->text(), QString("   C7"));
    QCOMPARE(b.findChild<TStringEdit *>("EditZellText")->text(), QString("neu"));
    QVERIFY(gefragt.contains(QPoint(3, 7)));
}

void tst_HF1Book::neuesBlattFragtVorher_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<bool>("geleert");
    QTest::newRow("yes") << "&Ja" << true;
    QTest::newRow("no") << "&Nein" << false;
}

void tst_HF1Book::neuesBlattFragtVorher()
{
    QFETCH(QString, antwort);
    QFETCH(bool, geleert);
    THF1Book &b = *m_book;
    b.SetCells(2, 2, "Daten");
    ModalSkript skript;
    skript.klicke(antwort);
    QTest::mouseClick(knopf("SpeedButtonNeuesBlatt"), Qt::LeftButton);
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.letzterText(), QString::fromUtf8("Wirklich das gesamte Blatt löschen?"));
    QCOMPARE(b.Cells(2, 2), geleert ? QString() : QString("Daten"));
}

void tst_HF1Book::kopfUndFussText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("frage");
    const QString rest = QString::fromUtf8(
        " eingeben (&D für Datum, &T für Zeit, &P für Seitennummer, &N für Gesamtseitenzahl)");
    QTest::newRow("header") << "SpeedButtonKopftext" << "Kopftext" << "Bitte Kopftext" + rest;
    QTest::newRow("footer") << "SpeedButtonFusstext" << QString::fromUtf8("Fußtext")
                            << QString::fromUtf8("Bitte Fußtext") + rest;
}

void tst_HF1Book::kopfUndFussText()
{
    QFETCH(QString, name);
    QFETCH(QString, titel);
    QFETCH(QString, frage);
    THF1Book &b = *m_book;
    const bool kopf = name == "SpeedButtonKopftext";
    auto text = [&] { return kopf ? b.PrintHeader() : b.PrintFooter(); };
    if (kopf)
        b.setPrintHeader("alt");
    else
        b.setPrintFooter("alt");

    QString vorschlag;
    QString gezeigteFrage;
    {
        ModalSkript skript;
        skript.dann([&](QDialog *fenster) {
            auto *eingabe = fenster->findChild<QLineEdit *>("Eingabe");
            vorschlag = eingabe->text();
            gezeigteFrage = fenster->findChild<QLabel *>("Frage")->text();
            eingabe->setText("&D Seite &P");
            Modal::klicke(fenster, "OK");
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(knopf(name), Qt::LeftButton);
        QCOMPARE(skript.gesehen().size(), 1);
        QCOMPARE(skript.gesehen().at(0).objectName, QString("InputQuery"));
        QCOMPARE(skript.gesehen().at(0).titel, titel);
    }
    QCOMPARE(vorschlag, QString("alt"));
    QCOMPARE(gezeigteFrage, frage);
    QCOMPARE(text(), QString("&D Seite &P"));

    // Cancel keeps the text.
    ModalSkript skript;
    skript.dann([](QDialog *fenster) {
        fenster->findChild<QLineEdit *>("Eingabe")->setText("verworfen");
        Modal::klicke(fenster, "Abbrechen");
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(knopf(name), Qt::LeftButton);
    QCOMPARE(text(), QString("&D Seite &P"));
}

void tst_HF1Book::hilfe()
{
    ModalSkript skript;
    skript.klicke("OK");
    QTest::mouseClick(knopf("SpeedButtonHilfe"), Qt::LeftButton);
    QCOMPARE(skript.letzterText(), QString::fromUtf8("Momentan nicht unterstützt"));
}

void tst_HF1Book::nurAnzeige()
{
    THF1Book &b = *m_book;
    const TGridOptions linien = TGridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine;
    b.setNurAnzeige(true);
    QVERIFY(!knopf("SpeedButtonNeuesBlatt")->isEnabled());
    QVERIFY(!knopf("SpeedButtonOeffnen")->isEnabled());
    QVERIFY(!knopf("SpeedButtonEinfuegen")->isEnabled());
    QVERIFY(knopf("SpeedButtonKopftext")->isEnabled());
    QVERIFY(knopf("SpeedButtonGanzzahl")->isEnabled());
    QCOMPARE(b.Options(), linien | goRowSizing | goColSizing | goTabs);
    QCOMPARE(b.Hf1Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Typing into the grid changes nothing.
    b.Hf1Grid()->setFocus();
    QTest::keyClick(b.Hf1Grid(), 'x');
    QCOMPARE(b.Cells(1, 1), QString());

    b.setNurAnzeige(false);
    QVERIFY(knopf("SpeedButtonNeuesBlatt")->isEnabled());
    QVERIFY(knopf("SpeedButtonEinfuegen")->isEnabled());
    QVERIFY(!b.findChild<TStringEdit *>("EditZellText")->isEnabled());
    QCOMPARE(b.Options(), linien | goDrawFocusSelected | goRowSizing | goColSizing | goEditing | goTabs |
                              goAlwaysShowEditor);
}

void tst_HF1Book::toolbarEnabled()
{
    THF1Book &b = *m_book;
    b.setToolbarEnabled(false);
    QVERIFY(!b.ToolbarEnabled());
    QVERIFY(!knopf("SpeedButtonExakt")->isEnabled());
    b.setToolbarEnabled(true);
    QVERIFY(knopf("SpeedButtonExakt")->isEnabled());
}

void tst_HF1Book::zellenSchreibenUndBereich()
{
    THF1Book &b = *m_book;
    b.SetCells(4, 6, "");
    QCOMPARE(b.LastCol(), 1);
    QCOMPARE(b.LastRow(), 1);
    b.SetFloatCells(3, 5, 0.0);
    QCOMPARE(b.LastCol(), 3);
    QCOMPARE(b.LastRow(), 5);
    QCOMPARE(b.Cells(3, 5), QString("0"));
    b.SetFloatCells(2, 2, 12.25);
    QCOMPARE(b.FloatCells(2, 2), 12.25);
    b.SetIntCells(1, 2, 7);
    QCOMPARE(b.IntCells(1, 2), 7);
    b.SetTextRC(8, 2, "rc");
    QCOMPARE(b.Cells(2, 8), QString("rc"));
    QCOMPARE(b.EntryRC(8, 2), QString("rc"));
    QCOMPARE(b.LastRow(), 8);
    QCOMPARE(b.MaxRow(), 16384);
    QCOMPARE(b.MaxCol(), 256);
    QCOMPARE(b.MinCol(), 1);
    QCOMPARE(b.MinRow(), 1);
    b.setCol(3);
    b.setRow(4);
    QCOMPARE(b.Hf1Grid()->Col(), 3);
    QCOMPARE(b.Hf1Grid()->Row(), 4);
}

void tst_HF1Book::auswahlZeigtAdresseUndText()
{
    THF1Book &b = *m_book;
    b.SetCells(3, 7, "Ackerzahl");
    // The user clicks the cell.
    TE4StringGrid *g = b.Hf1Grid();
    const QRect zelle = g->visualRect(g->model()->index(6, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, zelle.center());
    QCOMPARE(b.Col(), 3);
    QCOMPARE(b.Row(), 7);
    QCOMPARE(b.findChild<TStringEdit *>("EditPosition")->text(), QString("   C7"));
    QCOMPARE(b.findChild<TStringEdit *>("EditZellText")->text(), QString("Ackerzahl"));
}

void tst_HF1Book::colWidthAutoBelegt()
{
    THF1Book &b = *m_book;
    TE4StringGrid *g = b.Hf1Grid();
    const QString lang = "Ein langer Text, breiter als die Grenze";
    b.SetCells(1, 1, lang);
    b.SetCells(2, 1, "x");
    g->setColWidths(2, 150);
    b.setMaxWeite(40);
    b.ColWidthAutoBelegt();
    QCOMPARE(g->ColWidths(1), g->fontMetrics().horizontalAdvance(lang) + 4); // no cap
    QCOMPARE(g->ColWidths(2), 150);                                         // never narrowed
    b.ColWidthAuto();
    QCOMPARE(g->ColWidths(1), 40);
    QCOMPARE(g->ColWidths(2), 34);
}

void tst_HF1Book::doppelklickMitGridAlsSender()
{
    THF1Book &b = *m_book;
    b.ClearAll(); // the replacement grid must be connected as well
    QSignalSpy spy(&b, &THF1Book::OnDblClick);
    TE4StringGrid *g = b.Hf1Grid();
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QObject *>(), static_cast<QObject *>(g));
}

KRUMEX_TEST_MAIN(tst_HF1Book)
#include "tst_HF1Book.moc"
