#pragma once

#include "qt/window_manager.hpp"

#include <QMargins>
#include <optional>

class QWindow;

namespace tarvo::x11 {

// What the main window asks of an X11 window manager that Qt has no call
// for. Each does nothing on another windowing system.

// Leaves the window out of the window manager's task bar
// (_NET_WM_STATE_SKIP_TASKBAR), as it is before it is mapped or while it is.
void skipTaskbar(QWindow* window);

// Keeps the window above the others, or no longer (_NET_WM_STATE_ABOVE), as
// it is before it is mapped or while it is.
void keepAbove(QWindow* window, bool on);

// The frame the window manager draws around the window, in the screen's
// pixels (_NET_FRAME_EXTENTS); nothing when it has not said.
std::optional<QMargins> frameExtents(QWindow* window);

// Returns once the X server has taken every request made so far. Qt writes
// WM_NAME through Xlib, whose requests otherwise wait for the next one of
// its own: a caption changed just before the program goes idle would stay
// unknown to a window manager that reads WM_NAME.
void sync();

// The four above, for the main window.
inline WindowManagerCalls windowManagerCalls() {
    return {.skipTaskbar = &skipTaskbar,
            .keepAbove = &keepAbove,
            .frameExtents = &frameExtents,
            .sync = &sync};
}

} // namespace tarvo::x11
