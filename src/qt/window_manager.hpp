#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace tarvo {

// What the main window asks of the window manager that Qt has no call for.
// The program passes its windowing system's calls (platform/linux/
// x11_window.hpp on X11); the ones it leaves as they are do nothing, as on a
// windowing system that has no such requests.
struct WindowManagerCalls {
    // Leaves the window out of the window manager's task bar.
    void (*skipTaskbar)(QWindow* window) = [](QWindow*) {};
    // Keeps the window above the other windows, or no longer.
    void (*keepAbove)(QWindow* window, bool on) = [](QWindow*, bool) {};
    // The frame the window manager draws around the window, in the screen's
    // pixels; nothing when it has not said.
    std::optional<QMargins> (*frameExtents)(QWindow* window) =
        [](QWindow*) -> std::optional<QMargins> { return std::nullopt; };
    // Returns once the display server has taken every request made so far.
    void (*sync)() = [] {};
};

} // namespace tarvo
