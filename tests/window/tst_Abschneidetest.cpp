// The fit test of the window tests (support/Abschneidetest) on small windows
// built to show each fault it must see, and their near misses it must let be.
#include "support/Abschneidetest.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace {

// Builds the widget each case checks: a line edit with a fixed text at the given place in its
// parent. Its object name "feld" is what every expected finding in findet_data starts with, as in
// "feld frame: …".
QLineEdit *feld(QWidget *eltern, const QRect &lage)
{
    auto *edit = new QLineEdit("Zuckerrüben", eltern);
    edit->setObjectName("feld");
    edit->setGeometry(lage);
    return edit;
}

// A table of one column with the text in its first cell.
QTableView *tabelle(QWidget *eltern, const QString &text, int spaltenBreite)
{
    // Two rows and one column. Only the first cell's text is checked; the second row holds a short
    // text.
    auto *modell = new QStandardItemModel(2, 1, eltern);
    modell->setHorizontalHeaderLabels({"Vol"});
    modell->setItem(0, 0, new QStandardItem(text));
    modell->setItem(1, 0, new QStandardItem("< 2"));
    auto *view = new QTableView(eltern);
    view->setObjectName("tabelle");
    view->setModel(modell);
    // The two table cases differ only in this width. At 40 "nicht bekannt" must be found cut off,
    // and at 120 it must not.
    view->setColumnWidth(0, spaltenBreite);
    view->setGeometry(10, 10, 260, 120);
    return view;
}

using Aufbau = std::function<void(QWidget *fenster)>;

// The windows of the cases, by name.
Aufbau aufbau(const QString &fall)
{
    // The names here must match the row tags in findet_data exactly. An unknown name returns an
    // empty function, which findet stops at with QVERIFY(bauen).
    if (fall == "field alone")
        return [](QWidget *f) { feld(f, QRect(10, 10, 150, 22)); };
    if (fall == "field covered by a later sibling")
        return [](QWidget *f) {
            feld(f, QRect(10, 10, 150, 22));
            auto *nachbar = new QLabel("x", f);
            nachbar->setObjectName("nachbar");
            // The label spans x 0..12 and the field spans x 10..160, so they overlap on x 10..12.
            // In the field's own coordinates that is 2 x 22 at 0,0, which is the expected finding.
            nachbar->setGeometry(0, 0, 12, 40);
        };
    if (fall == "field covered by its column's neighbour")
        return [](QWidget *f) {
            auto *spalte = new QFrame(f);
            spalte->setGeometry(0, 0, 203, 60);
            feld(spalte, QRect(4, 20, 195, 22));
            auto *nachbar = new QFrame(f);
            nachbar->setObjectName("nachbar");
            // The column puts the field at window x 4..199, and the neighbour covers x 190..290.
            // The overlap is 9 wide, at 190 − 4 = 186 in field coordinates: "9 x 22 at 186,0".
            nachbar->setGeometry(190, 0, 100, 60);
        };
    if (fall == "earlier sibling under the field")
        return [](QWidget *f) {
            // The label is created before the field, so it lies below it. This case expects no
            // finding: an earlier sibling must not count as covering.
            auto *unten = new QLabel(f);
            unten->setGeometry(0, 0, 300, 60);
            feld(f, QRect(10, 10, 150, 22));
        };
    if (fall == "field out of its parent's left edge")
        return [](QWidget *f) {
            auto *spalte = new QFrame(f);
            spalte->setObjectName("spalte");
            spalte->setGeometry(20, 10, 200, 60);
            // At x = −2 the field's first 2 pixels fall outside the column. What shows is 148
            // wide, starting at 2 in field coordinates: "148 x 22 at 2,0 of 150 x 22".
            feld(spalte, QRect(-2, 4, 150, 22));
        };
    if (fall == "field below its parent's bottom")
        return [](QWidget *f) {
            auto *spalte = new QFrame(f);
            spalte->setGeometry(20, 10, 200, 30);
            // The column is 30 high and the field spans y 12..34, so only 18 of its 22 rows show:
            // "150 x 18 at 0,0".
            feld(spalte, QRect(4, 12, 150, 22));
        };
    if (fall == "cell text wider than its column")
        return [](QWidget *f) { tabelle(f, "nicht bekannt", 40); };
    if (fall == "cell text fits its column")
        return [](QWidget *f) { tabelle(f, "nicht bekannt", 120); };
    return {};
}

} // namespace

class tst_Abschneidetest : public QObject
{
    Q_OBJECT

private slots:
    void findet_data();
    void findet();
};

void tst_Abschneidetest::findet_data()
{
    // The case, and the start of the finding expected (empty: none at all).
    QTest::addColumn<QString>("befund");
    QTest::newRow("field alone") << QString();
    // Expected findings are compared as prefixes, so any text the finding adds after this start
    // does not matter.
    QTest::newRow("field covered by a later sibling") << "feld frame: covered by nachbar over 2 x 22 at 0,0";
    QTest::newRow("field covered by its column's neighbour") << "feld frame: covered by nachbar over 9 x 22 at 186,0";
    QTest::newRow("earlier sibling under the field") << QString();
    QTest::newRow("field out of its parent's left edge") << "feld frame: 148 x 22 at 2,0 of 150 x 22";
    QTest::newRow("field below its parent's bottom") << "feld frame: 150 x 18 at 0,0 of 150 x 22";
    QTest::newRow("cell text wider than its column") << "tabelle cell 0,0 'nicht bekannt'";
    QTest::newRow("cell text fits its column") << QString();
}

void tst_Abschneidetest::findet()
{
    QFETCH(QString, befund);
    // The window owns every widget the case builds, so they all go when it leaves scope. The 300 x
    // 160 size holds every case's geometry.
    QWidget fenster;
    fenster.resize(300, 160);
    const Aufbau bauen = aufbau(QTest::currentDataTag());
    QVERIFY(bauen);
    bauen(&fenster);
    fenster.show();
    // Findings are taken only from the shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    const QStringList befunde = AbgeschnitteneTexte(&fenster);
    // An empty expectation means no findings at all. Otherwise one finding with the right start is
    // enough, and extra findings do not fail the case. Either way the failure message lists every
    // finding.
    if (befund.isEmpty()) {
        QVERIFY2(befunde.isEmpty(), qPrintable(befunde.join('\n')));
    } else {
        const bool gefunden =
            std::any_of(befunde.begin(), befunde.end(), [&](const QString &b) { return b.startsWith(befund); });
        QVERIFY2(gefunden, qPrintable(befunde.join('\n')));
    }
}

KRUMEX_TEST_MAIN(tst_Abschneidetest)
#include "tst_Abschneidetest.moc"
