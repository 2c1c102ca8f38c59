#pragma once

// For the start-up benchmark: ends the program (exit code 0) right after the
// window has been painted, so that a start, from process start to the first
// picture on the screen, can be timed as a whole process. Nothing is torn
// down: that is the end of a run, not part of its start. Header only, so the
// benchmark's bare Qt program uses it without linking anything of ours.

#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace tarvo {

[[noreturn]] inline void endOncePainted(QWidget& window) {
    window.repaint();
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace tarvo
