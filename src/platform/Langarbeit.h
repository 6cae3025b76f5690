#pragma once

#include <QElapsedTimer>

#include <functional>

// The hourglass. It shows while a Sanduhr or a Langarbeit lives, or while it
// is switched on (Schalten, behind the tools' SanduhrAn and SanduhrAus). A
// modal window of the program lifts it while it is open (Modal::exec holds
// a Pause): a question or notice shows the normal cursor, and the hourglass
// of the work that opened it comes back when it closes. Outside the event
// thread of a GUI application a Sanduhr does nothing.
class Sanduhr
{
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;

    // Switched on or off outright, not counted. Off leaves the hourglass of a
    // living Sanduhr or Langarbeit: only they end their own.
    static void Schalten(bool an);

    // While a modal window is open: what was switched on before it is
    // hidden; a Sanduhr made meanwhile shows.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        bool m_aktiv;
    };

private:
    int m_ebene; // the Pause level it was made in; -1: inactive
};

// Long work on the event thread (a database read, an import or export, the
// clipboard exchange of a sheet, a printout, the rewriting of a PDF file).
// While a Langarbeit lives:
// - the mouse pointer is the hourglass (a Sanduhr of its own);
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
// as usual, under the normal cursor. Langarbeiten nest; the hourglass and the
// held close requests belong to the outermost. Outside the event thread of a
// GUI application a Langarbeit does nothing.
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
    // For loops of many cheap steps: NeuZeichnen, looking at the clock only
    // every 1024th step.
    void Schritt()
    {
        if ((++m_schritte & 0x3FF) == 0)
            NeuZeichnen();
    }
    // NeuZeichnen as a callback for code that takes one; valid while this Langarbeit lives.
    std::function<void()> Zwischendurch();

private:
    void Ereignisse();

    bool m_aktiv;
    int m_abstandMs;
    unsigned m_schritte = 0;
    QElapsedTimer m_uhr;
    Sanduhr m_sanduhr;
};
