#pragma once

// For the start-up benchmark: ends the program (exit code 0) at the first
// paint of the window that completes while the window is exposed, once the
// display server has taken the painted picture, so that a start, from
// process start to the first picture on the screen, can be timed as a whole
// process. Called when what the start shows is in place; the paint comes
// from the event loop, as it does for a user. Nothing is torn down: that is
// the end of a run, not part of its start. Header only, so the benchmark's
// floor programs use it without linking anything of ours (only xcb).

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
// On X11 the round trip is asked of the X server itself (the program and
// the floors link xcb).
#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define TARVO_END_ASKS_X_SERVER 1
#endif

namespace tarvo {

namespace detail {

[[noreturn]] inline void endNow() {
    // A round trip to the display server: every request before it, the
    // picture among them, has been carried out. Asked of the X server
    // itself: QGuiApplication::sync() runs the event loop first, and the
    // program's work waiting there is no part of the picture.
#ifdef TARVO_END_ASKS_X_SERVER
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    } else
#endif
    {
        QGuiApplication::sync();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

// Watches the window's exposures and update requests; runs each itself and
// ends the program after the first one that painted the window.
class EndAtFirstPaint final : public QObject {
public:
    explicit EndAtFirstPaint(QWidget& window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget && widget->window() == &window_) {
                painted_ = true;
            }
            return false;
        }
        QWindow* handle = window_.windowHandle();
        if (!handle || watched != handle ||
            (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)) {
            return false;
        }
        painted_ = false;
        watched->event(event);
        if (painted_ && handle->isExposed()) {
            endNow();
        }
        return true;
    }

private:
    QWidget& window_;
    bool painted_ = false;
};

} // namespace detail

// Arms the end: the program ends at the window's next completed paint on
// the screen, or now, after one paint, when the window already shows.
inline void endOncePainted(QWidget& window) {
    static bool armed = false;
    if (armed) {
        return;
    }
    armed = true;
    QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed()) {
        window.repaint();
        detail::endNow();
    }
    QCoreApplication::instance()->installEventFilter(new detail::EndAtFirstPaint(window));
}

} // namespace tarvo
