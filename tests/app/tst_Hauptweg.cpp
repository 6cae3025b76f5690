#include "Fenstertest.h"
#include "support/TestMain.h"

// The main road through the window as a user walks it (Fenstertest::hauptwegGehen).
class tst_Hauptweg : public Fenstertest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hauptweg();
};

void tst_Hauptweg::init()
{
    fensterOeffnen();
}

void tst_Hauptweg::cleanup()
{
    fensterSchliessen();
}

void tst_Hauptweg::hauptweg()
{
    hauptwegGehen();
}

KRUMEX_TEST_MAIN(tst_Hauptweg)
#include "tst_Hauptweg.moc"
