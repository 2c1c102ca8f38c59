#pragma once

// For bench/show-bench only: reports, on a socket the benchmark hands over,
// each time the window has been shown and its first paint after that has
// reached the display server, and each time it is hidden, with the time of
// CLOCK_MONOTONIC (which the benchmark reads too), one line each:
//
//   paint <ns>     the first completed paint after a show, once the display
//                  server has taken it (a round trip after the paint)
//   hidden <ns>    the window was hidden
//   click <ns>     the benchmark's "click" line arrived: the time the click
//                  began, just before the click's work runs
//
// A line "click" from the benchmark runs `click` (the program's tray icon
// activation). Header only, so the benchmark's floor programs use it without
// linking anything of ours.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tarvo {

namespace detail {

class ShowReport final : public QObject {
public:
    ShowReport(QWidget& window, int fd, std::function<void()> click)
        : window_(window), fd_(fd), click_(std::move(click)), notifier_(fd, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &ShowReport::readCommands);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            armed_ = true;
        } else if (watched == &window_ && event->type() == QEvent::Hide) {
            armed_ = false;
            tell("hidden");
        } else if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget && widget->window() == &window_) {
                painted_ = true;
            }
        } else if (armed_ && watched == window_.windowHandle() &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)) {
            // Run here, to know whether this one painted the window.
            painted_ = false;
            watched->event(event);
            if (painted_ && window_.windowHandle()->isExposed()) {
                armed_ = false;
                // Every request before this round trip, the picture among
                // them, has been carried out.
                QGuiApplication::sync();
                tell("paint");
            }
            return true;
        }
        return false;
    }

private:
    static long long now() {
        timespec at{};
        ::clock_gettime(CLOCK_MONOTONIC, &at);
        return static_cast<long long>(at.tv_sec) * 1'000'000'000LL + at.tv_nsec;
    }

    void tell(const char* what) const {
        const std::string line = std::string(what) + ' ' + std::to_string(now()) + '\n';
        ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
    }

    void readCommands() {
        char chunk[64];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0) {
            // The benchmark is gone.
            notifier_.setEnabled(false);
            return;
        }
        received_.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end = received_.find('\n'); end != std::string::npos;
             end = received_.find('\n')) {
            const std::string command = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (command == "click") {
                tell("click");
                click_();
            }
        }
    }

    QWidget& window_;
    int fd_;
    std::function<void()> click_;
    QSocketNotifier notifier_;
    std::string received_;
    bool armed_ = false;
    bool painted_ = false;
};

} // namespace detail

// Under TARVO_BENCH_SHOW_REPORT=<fd> (a connected socket), reports the
// window's shows and hides on it; `click` is what the benchmark's click runs.
inline void reportShowsIfAsked(QWidget& window, std::function<void()> click) {
    bool number = false;
    const int fd = qEnvironmentVariableIntValue("TARVO_BENCH_SHOW_REPORT", &number);
    if (!number || fd < 0) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(
        new detail::ShowReport(window, fd, std::move(click)));
}

} // namespace tarvo
