#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Modal results as the windows use them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The one seam through which every modal window of the program runs:
// message boxes, file and printer dialogs and the program's own dialogs.
// Normally a window runs with QDialog::exec(). A test installs a handler that
// sees each window as it opens (already shown), acts on it (fills fields,
// clicks a button, calls done()) and returns a result; a window the handler
// left open is closed with that result.
namespace Modal {

using Handler = std::function<int(QDialog *fenster)>;

// Runs the window modally and returns its result code.
int exec(QDialog *fenster);

// Installs a handler (an empty one restores normal running) and returns the previous one.
Handler setHandler(Handler handler);
bool hatHandler();

// How many windows have run through exec so far.
int Laeufe();

// What a handler typically wants to know of a window.
QString text(QDialog *fenster);        // message text of a message box, else empty
QStringList knoepfe(QDialog *fenster); // captions of its visible push buttons, in order
// Clicks the visible button with that caption (the '&' marks may be left out);
// false when there is none.
bool klicke(QDialog *fenster, const QString &beschriftung);

} // namespace Modal
