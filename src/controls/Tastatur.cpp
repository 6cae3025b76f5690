/*
 * Translates Qt key and focus events into the input controls' two-step key handling and their
 * enter and exit steps. TastenZeichen derives the character a key types; TasteVerarbeiten and the
 * calculator's key filter build on it. Focus events pass through NurFensterwechsel and TrittEin. A
 * counter that AustrittSperre keeps ensures that window changes during exit steps enter no
 * control.
 */
#include "controls/Tastatur.h"

#include "platform/Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

QChar TastenZeichen(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Delete:
        return QChar(); // a key code only, as on the original platform
    default:
        break;
    }
    const Qt::KeyboardModifiers mod = event->modifiers();
    // Ctrl+A gives 1 and Ctrl+Z gives 26; with Alt held as well, the event's text is used instead.
    if ((mod & Qt::ControlModifier) && !(mod & Qt::AltModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z)
        return QChar(event->key() - Qt::Key_A + 1);
    const QString text = event->text();
    if (text.size() == 1 && text[0] != QChar(127))
        return text[0];
    return QChar();
}

namespace {

// Gives access to the protected focusNextPrevChild of any widget.
class FokusZugriff : public QWidget
{
public:
    // The member pointer is named through this subclass but has type bool (QWidget::*)(bool), so
    // it can be applied to any widget despite the member being protected.
    static bool weiter(QWidget *fenster, bool vorwaerts)
    {
        return (fenster->*(&FokusZugriff::focusNextPrevChild))(vorwaerts);
    }
};

} // namespace

void FokusWeiter(QWidget *control, bool vorwaerts)
{
    FokusZugriff::weiter(control->window(), vorwaerts);
}

bool NurFensterwechsel(const QFocusEvent *event)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return true;
    // While a focus-out is delivered the new focus widget is already set; a
    // combo box's list takes the focus from its box with an ordinary reason.
    const QWidget *neu = QApplication::focusWidget();
    return event->lostFocus() && neu && neu->window()->windowType() == Qt::Popup;
}

namespace {
// A count rather than a flag, so nested exit steps keep the lock until the outermost
// AustrittSperre ends.
int g_austritte = 0;
}

AustrittSperre::AustrittSperre()
{
    ++g_austritte;
}

AustrittSperre::~AustrittSperre()
{
    --g_austritte;
}

bool AustrittLaeuft()
{
    return g_austritte > 0;
}

bool TrittEin(const QFocusEvent *event, bool schonEingetreten)
{
    if (!NurFensterwechsel(event))
        return true;
    return !schonEingetreten && !AustrittLaeuft();
}

void EintrittVerarbeiten(const QFocusEvent *event, bool isIn, const std::function<void()> &doEnter)
{
    if (TrittEin(event, isIn))
        WieHandler(doEnter);
}

void AustrittVerarbeiten(const QFocusEvent *event, bool isIn, const std::function<void()> &doExit)
{
    if (NurFensterwechsel(event) || !isIn)
        return;
    const AustrittSperre sperre;
    WieHandler(doExit);
}

void TasteVerarbeiten(QKeyEvent *event, const std::function<void(int &, Qt::KeyboardModifiers)> &keyDown,
                      const std::function<void(QChar &)> &keyPress, const std::function<void(QKeyEvent *)> &basis)
{
    // Accepted before the steps run. basis may still change this for the original event; for a
    // replacement event, its verdict is copied back.
    event->accept();
    WieHandler([&] {
        int key = event->key();
        keyDown(key, event->modifiers());
        if (key == 0)
            return;
        const QChar getippt = TastenZeichen(event);
        if (getippt.isNull()) {
            basis(event);
            return;
        }
        QChar zeichen = getippt;
        keyPress(zeichen);
        if (zeichen.isNull())
            return;
        // An unchanged character lets the original event, with its key code and modifiers, go to
        // basis.
        if (zeichen == getippt) {
            basis(event);
            return;
        }
        // The filter replaced the character: the control types the new one.
        QKeyEvent ersatz(event->type(), Qt::Key_unknown, Qt::NoModifier, QString(zeichen));
        basis(&ersatz);
        event->setAccepted(ersatz.isAccepted());
    });
}
