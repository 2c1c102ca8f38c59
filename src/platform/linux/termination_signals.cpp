#include "platform/linux/termination_signals.hpp"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; the handler reads only the write end, set before any
// handler is in place.
int readEnd = -1;
volatile std::sig_atomic_t writeEnd = -1;

// Taken to do nothing rather than ignored: an ignored signal stays ignored
// in the programs the launcher starts, a handler goes back to the default at
// exec().
extern "C" void onFileSizeSignal(int) {}

extern "C" void onTerminationSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal the program has yet to act on.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (readEnd != -1) {
        return; // another object watches already
    }
    // A write past the file-size limit (ulimit -f) fails with EFBIG and is
    // reported as any failed save is, instead of ending the program with the
    // file half written.
    struct sigaction fileSize {};
    fileSize.sa_handler = onFileSizeSignal;
    sigemptyset(&fileSize.sa_mask);
    fileSize.sa_flags = SA_RESTART;
    fileSizeTaken_ = ::sigaction(SIGXFSZ, &fileSize, &previousFileSize_) == 0;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the kind takes its default course.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        ::sigaction(handled[i], &action, &previous_[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (fileSizeTaken_) {
        ::sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    }
    if (notifier_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < handled.size(); ++i) {
        ::sigaction(handled[i], &previous_[i], nullptr);
    }
    delete notifier_;
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = -1;
    writeEnd = -1;
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(readEnd, &byte, 1) == 1) {
        last = byte;
    }
    if (last != 0) {
        received_ = last;
        Q_EMIT terminationRequested(last);
    }
}

} // namespace tarvo
