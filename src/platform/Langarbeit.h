#pragma once

#include <QElapsedTimer>

#include <functional>

// Long work on the event thread (a database read, an import, a printout, the
// rewriting of a PDF file). While a Langarbeit lives:
// - the mouse pointer is the hourglass;
// - NeuZeichnen lets the windows repaint (and timers run) now and then;
// - input that reaches the program's windows meanwhile is dropped, not kept
//   for later: a click on "Öffnen" during an import must not start the next
//   import when this one is over. Mouse, keys, wheel, touch, tablet, input
//   method, drag and drop, shortcuts, context menus and file-open requests
//   are eaten as they arrive;
// - a request from the window manager to close a window is held and carried
//   out once the work is over: when control is back in the event loop the
//   work was started from, after whatever the handler that ran it still does
//   (its closing notice, for instance). Nothing is closed underneath the work.
// A modal window the work opens itself (a question, a notice) gets its input
// as usual. Langarbeiten nest; the hourglass and the held close requests
// belong to the outermost. Outside the event thread of a GUI application a
// Langarbeit does nothing.
class Langarbeit
{
public:
    // abstandMs: the least time between two repaints.
    explicit Langarbeit(int abstandMs = 100);
    ~Langarbeit();
    Langarbeit(const Langarbeit &) = delete;
    Langarbeit &operator=(const Langarbeit &) = delete;

    // Repaints when at least abstandMs passed since the start or the last repaint.
    void NeuZeichnen();
    // NeuZeichnen as a callback for code that takes one; valid while this Langarbeit lives.
    std::function<void()> Zwischendurch();

private:
    void Ereignisse();

    bool m_aktiv;
    int m_abstandMs;
    QElapsedTimer m_uhr;
};
