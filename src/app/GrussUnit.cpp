/*
 * Builds the fixed-size splash dialog: a photograph from the library's compiled resources above a
 * green panel with two texts and an OK button that ends the dialog with result 1. The image is
 * decoded and scaled once per process through function statics. The resource registration runs
 * once, before the first lookup of the picture.
 */
#include "app/GrussUnit.h"

#include "app/Seitenbausteine.h"

#include "controls/HTBitBtn.h"
#include "platform/Steuerelement.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

TGrussForm *GrussForm = nullptr;

// The picture lives in the resources of this static library; they need registering once.
static void BilderRegistrieren()
{
    // A function static initialised by a lambda runs Q_INIT_RESOURCE only on the first call, and
    // the language makes that first initialisation thread-safe.
    static const bool registriert = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    Q_UNUSED(registriert);
}

// The photograph as shown, decoded and scaled once per run.
static const QImage &GrussBild()
{
    static const QImage bild = [] {
        BilderRegistrieren();
        // 512 x 384 JPEG, shown at 452 x 339 with its proportions kept.
        QImageReader leser(":/app/gruss.jpg", "jpeg");
        // Only the JPEG plugin: guessing would load every image format plugin first.
        leser.setAutoDetectImageFormat(false);
        const QImage gelesen = leser.read();
        // A failed read yields a null image, which is returned unscaled, and the constructor then
        // leaves the label without a picture. Both 512 x 384 and 452 x 339 are 4:3, so
        // KeepAspectRatio fills the target exactly.
        return gelesen.isNull() ? gelesen : gelesen.scaled(452, 339, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }();
    return bild;
}

TGrussForm::TGrussForm(QWidget *owner) : QDialog(owner)
{
    setObjectName("GrussForm");
    setWindowTitle("DOZA-Krumex");
    // Title bar only: with CustomizeWindowHint and no close hint the window leaves out its close
    // button, so OK or Esc ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The height of 434 is the picture's 339 plus the panel's 95.
    setFixedSize(452, 434);
    setFont(FensterSchrift());
    BilderRegistrieren();

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 452, 339);
    Image1->setAlignment(Qt::AlignCenter);
    if (const QImage &bild = GrussBild(); !bild.isNull())
        Image1->setPixmap(QPixmap::fromImage(bild));

    auto *panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 339, 452, 95);
    panel->setAutoFillBackground(true);
    QPalette farbe = panel->palette();
    farbe.setColor(QPalette::Window, QColor(197, 234, 179));
    panel->setPalette(farbe);

    auto *institut = new QLabel("Landesanstalt für Bodenschutz Derezor-Zurazu", panel);
    institut->setObjectName("Label1");
    QFont fett = institut->font();
    fett.setBold(true);
    institut->setFont(fett);
    institut->setGeometry(8, 6, 436, 16);

    auto *text = new QLabel("Programm zur Kalkulation des langjährig mittleren Bodenabtrags durch Wassererosion "
                            "(DOZA) Version Juli 2018",
                            panel);
    text->setObjectName("Label2");
    text->setWordWrap(true);
    text->setGeometry(8, 26, 340, 60);

    BitBtn1 = new THTBitBtn(panel);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setText("OK");
    BitBtn1->setGeometry(360, 50, 80, 28);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    BildschirmMitte(this);
}
