#pragma once

#include <QApplication>

#include <functional>

// The program's application object. An exception that escapes an event
// handler is shown in the error box (through the modal seam) and the event
// loop goes on, as the class library's default error handling does.
class KrumexApplication : public QApplication
{
    Q_OBJECT

public:
    KrumexApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs a piece of code the way an event handler runs: an escaping exception
// ends in the error box. Used where code is called directly, not through an event.
template <typename F>
void WieHandler(F &&code);

void AusnahmeZeigen(); // shows the exception that is being handled

// While a mouse press is delivered: a modal window has run since the press
// began (the focus change it caused opened one), so the press is out of date.
bool ModalSeitMausdruck();

template <typename F>
void WieHandler(F &&code)
{
    try {
        code();
    } catch (...) {
        AusnahmeZeigen();
    }
}
