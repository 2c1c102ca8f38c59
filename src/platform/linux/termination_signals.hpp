#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace tarvo {

// SIGTERM, SIGINT and SIGHUP, as a Qt signal on the main thread: the handler
// only writes the signal's number to a pipe the event loop watches, so the
// program can close its window the ordinary way and save what it keeps. A
// second signal of the same kind ends the program at once, should the close
// itself hang. SIGXFSZ is taken and dropped, so a write past the file-size
// limit fails instead of ending the program. One object at a time; the
// destructor puts the earlier handlers back.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place; false when the pipe could not be made.
    bool isWatching() const { return notifier_ != nullptr; }
    // The last signal that arrived and was handed on; 0 before any.
    int received() const { return received_; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
    std::array<struct sigaction, 3> previous_{};
    struct sigaction previousFileSize_ {};
    bool fileSizeTaken_ = false;
};

} // namespace tarvo
