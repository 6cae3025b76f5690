#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe for tests of readers that must refuse it. Should a reader open
// it all the same, it would wait for a writer for ever: after `frist` this
// guard becomes that writer from a thread of its own, writes `inhalt` and
// closes, so that the reader gets its bytes and an end of file, and the test
// fails on what the reader did instead of hanging.
class FifoWaechter
{
public:
    explicit FifoWaechter(const QString &pfad, QByteArray inhalt = "x;y\n",
                          std::chrono::milliseconds frist = std::chrono::seconds(5))
        : m_pfad(QFile::encodeName(pfad)), m_inhalt(std::move(inhalt))
    {
        m_angelegt = ::mkfifo(m_pfad.constData(), 0600) == 0;
        if (m_angelegt)
            m_faden = std::thread([this, frist] { wachen(frist); });
    }
    ~FifoWaechter()
    {
        {
            std::lock_guard<std::mutex> sperre(m_mutex);
            m_fertig = true;
        }
        m_signal.notify_all();
        if (m_faden.joinable())
            m_faden.join();
        if (m_angelegt)
            ::unlink(m_pfad.constData());
    }
    FifoWaechter(const FifoWaechter &) = delete;
    FifoWaechter &operator=(const FifoWaechter &) = delete;

    // False when the file system could not make a FIFO (the test then skips).
    bool angelegt() const { return m_angelegt; }
    // True when a reader had opened the FIFO and had to be set free.
    bool eingegriffen() const
    {
        std::lock_guard<std::mutex> sperre(m_mutex);
        return m_eingegriffen;
    }

private:
    void wachen(std::chrono::milliseconds frist)
    {
        std::unique_lock<std::mutex> sperre(m_mutex);
        if (m_signal.wait_for(sperre, frist, [this] { return m_fertig; }))
            return;
        // A non-blocking writer's open succeeds only while a reader has the
        // FIFO open (or waits in open); try until then or until the test ends.
        while (!m_fertig) {
            const int fd = ::open(m_pfad.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_eingegriffen = true;
                [[maybe_unused]] const ssize_t n = ::write(fd, m_inhalt.constData(), size_t(m_inhalt.size()));
                ::close(fd);
            }
            m_signal.wait_for(sperre, std::chrono::milliseconds(50), [this] { return m_fertig; });
        }
    }

    QByteArray m_pfad;
    QByteArray m_inhalt;
    bool m_angelegt = false;
    bool m_fertig = false;
    bool m_eingegriffen = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_signal;
    std::thread m_faden;
};
