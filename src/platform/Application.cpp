#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "platform/Steuerelement.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>

#include <clocale>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The faces the windows are laid out for, as metric-compatible faces that
// Debian ships: Tahoma and MS Sans Serif from Wine's font folder, Arial as
// Liberation Sans.
void SchriftenLaden()
{
    const QDir ordner(QStringLiteral("/usr/share/wine/fonts"));
    for (const char *datei : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        if (ordner.exists(QLatin1String(datei)))
            QFontDatabase::addApplicationFont(ordner.filePath(QLatin1String(datei)));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    // Without Wine's faces the nearest sans face stands in.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

// The program is German throughout: Qt's own dialogs and menus too, whatever
// the user's locale.
void QtTexteDeutsch(QCoreApplication *app)
{
    auto *uebersetzung = new QTranslator(app);
    if (uebersetzung->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(uebersetzung);
    else
        delete uebersetzung;
}

// Decided once for the whole program, before any work: buffers up to 32 MB
// come from the heap, and up to 64 MB of freed memory stays there. Qt's PDF
// writer takes two buffers of 10 MB for every page it compresses; with
// glibc's defaults each page would map and unmap them anew and trim the
// heap after it, which on long print jobs costs more than drawing the pages.
// Jobs that free much (a print job) give it back when they end (malloc_trim).
void SpeicherverwaltungEinstellen()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace

KrumexApplication::KrumexApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    SpeicherverwaltungEinstellen();
    // QApplication takes the C locale from the environment; number texts of
    // the C library (strtold, printf) must keep '.', whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    FormatAusLocale();
    SchriftenLaden();
    QtTexteDeutsch(this);
}

namespace {
int g_modalBeiMausdruck = -1;
}

bool ModalSeitMausdruck()
{
    return g_modalBeiMausdruck >= 0 && Modal::Laeufe() != g_modalBeiMausdruck;
}

void AusnahmeZeigen()
{
    try {
        throw;
    } catch (const Fehler &fehler) {
        FehlerboxZeigen(fehler.text());
    } catch (const std::exception &fehler) {
        FehlerboxZeigen(QString::fromLocal8Bit(fehler.what()));
    } catch (...) {
        FehlerboxZeigen(QStringLiteral("Unbekannter Fehler"));
    }
}

bool KrumexApplication::notify(QObject *receiver, QEvent *event)
{
    // The colours of a control inside a disabled container follow its state.
    const QEvent::Type art = event->type();
    if ((art == QEvent::EnabledChange || art == QEvent::Paint) && receiver->isWidgetType()) {
        auto *w = static_cast<QWidget *>(receiver);
        if (art == QEvent::EnabledChange || !w->isEnabled())
            SperrFarbenAnpassen(w);
    }
    try {
        if (art != QEvent::MouseButtonPress)
            return QApplication::notify(receiver, event);
        // A press first moves the focus; the control being left may open a
        // window (a range warning) before the press arrives.
        const int vorher = g_modalBeiMausdruck;
        g_modalBeiMausdruck = Modal::Laeufe();
        const auto zurueck = qScopeGuard([vorher] { g_modalBeiMausdruck = vorher; });
        return QApplication::notify(receiver, event);
    } catch (...) {
        AusnahmeZeigen();
        return true;
    }
}
