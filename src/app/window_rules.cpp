#include "app/window_rules.hpp"

#include <algorithm>

namespace tarvo {

namespace {

// The area two rectangles share; 0 when they do not meet.
long long overlap(const WindowRect& a, const WindowRect& b) {
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

const ScreenArea& primaryOf(const ScreenTable& screens) {
    const auto primary = std::find_if(screens.begin(), screens.end(),
                                      [](const ScreenArea& screen) { return screen.primary; });
    return primary != screens.end() ? *primary : screens.front();
}

// A place on `length` pixels from `start` for something `size` long: as
// near to `at` as fits, at the start when it does not fit at all.
int fitted(int at, int size, int start, int length) {
    return std::max(start, std::min(at, start + length - size));
}

} // namespace

ScreenArea screenOf(const ScreenTable& screens, const WindowRect& window) {
    if (screens.empty()) {
        return ScreenArea{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true};
    }
    const ScreenArea* best = nullptr;
    long long shown = 0;
    for (const ScreenArea& screen : screens) {
        // A window of no size yet counts by its corner.
        const WindowRect part{window.x, window.y, std::max(1, window.width),
                              std::max(1, window.height)};
        if (const long long area = overlap(part, screen.geometry); area > shown) {
            shown = area;
            best = &screen;
        }
    }
    return best ? *best : primaryOf(screens);
}

std::optional<WindowRect> recoveredPlace(const WindowRect& window, const ScreenTable& screens) {
    if (screens.empty()) {
        return std::nullopt;
    }
    // The top edge's strip, where the caption bar is taken hold of; enough
    // of it that a pointer finds it.
    constexpr int gripHeight = 8;
    constexpr int gripWidth = 32;
    const WindowRect top{window.x, window.y, std::max(1, window.width),
                         std::max(1, std::min(window.height, gripHeight))};
    for (const ScreenArea& screen : screens) {
        const WindowRect& area = screen.workArea;
        const int shownWidth =
            std::min(top.x + top.width, area.x + area.width) - std::max(top.x, area.x);
        if (overlap(top, area) > 0 && shownWidth >= std::min(top.width, gripWidth)) {
            return std::nullopt;
        }
    }
    // Onto the work area of the screen that shows the most of it, of the
    // primary one when none shows any.
    const WindowRect area = screenOf(screens, window).workArea;
    WindowRect moved = window;
    moved.x = fitted(window.x, window.width, area.x, area.width);
    moved.y = fitted(window.y, window.height, area.y, area.height);
    return moved;
}

ScreenMetrics metricsOn(const ScreenArea& screen, const FrameMargins& frame, int smallCaption) {
    // Sizes are those of the window without the window manager's frame. A
    // maximized window of that kind is the work area less the frame; the
    // sizing frame stands for the thin strip of a window docked at a side.
    ScreenMetrics m;
    m.frameX = 2;
    m.frameY = 0;
    m.edgeX = 2;
    m.edgeY = 2;
    m.maximizedWidth = screen.workArea.width - frame.left - frame.right + 2 * m.frameX;
    m.maximizedHeight = screen.workArea.height - frame.top - frame.bottom + 2 * m.frameY;
    m.smallCaption = smallCaption;
    m.areaX = screen.workArea.x;
    m.areaY = screen.workArea.y;
    return m;
}

int stripThickness(const AppSettings& /*settings*/, const ScreenMetrics& screen) {
    // As thick as a caption bar, whether it shows the caption or not: a
    // thinner strip can be neither seen nor pointed at.
    return screen.smallCaption + screen.edgeY;
}

WindowRect rolledUp(const WindowRect& window, const AppSettings& settings,
                    const ScreenMetrics& screen) {
    const int t = stripThickness(settings, screen);
    switch (settings.SpecialWindowLayout) {
    case 2:
        return {window.x, window.y, t, window.height};
    case 3:
        return {window.x, screen.areaY + screen.maximizedHeight - 3 * screen.frameY - t,
                window.width, t};
    case 4:
        // Its outer edge where the docked window's is.
        return {screen.areaX + screen.maximizedWidth - 2 * screen.frameX - t, window.y, t,
                window.height};
    default:
        return {window.x, window.y, window.width, t};
    }
}

std::optional<WindowRect> dockedToEdge(const WindowRect& window, int edge,
                                       const ScreenMetrics& screen) {
    WindowRect moved = window;
    if (edge == 3) {
        moved.y = screen.areaY + screen.maximizedHeight - 2 * screen.frameY - window.height;
    } else if (edge == 4) {
        moved.x = screen.areaX + screen.maximizedWidth - 2 * screen.frameX - window.width;
    } else {
        return std::nullopt;
    }
    return moved;
}

// Edges other than 1 and 3 are treated as vertical. The position runs along the edge: it is x for
// a horizontal one and y for a vertical one.
DockPlan dockPlan(int edge, int position) {
    const bool horizontal = edge == 1 || edge == 3;
    if (horizontal) {
        return DockPlan{true, 1, 3, position, 0};
    }
    return DockPlan{false, 3, 1, 0, position};
}

WindowRect dockCorner(int edge, int position, const ScreenMetrics& screen) {
    if (edge == 1 || edge == 3) {
        return {position, screen.areaY, 0, 0};
    }
    return {screen.areaX, position, 0, 0};
}

int dockPosition(const AppSettings& settings, int edge, int position, int edgeStart) {
    const bool horizontal = edge == 1 || edge == 3;
    const bool stretched =
        horizontal ? settings.WindowWidthToScreen : settings.WindowHeightToScreen;
    return stretched && edge >= 1 && edge <= 4 ? edgeStart : position;
}

void storeDock(AppSettings& settings, int edge, int position) {
    const DockPlan plan = dockPlan(edge, position);
    settings.LayoutRowType = plan.rowType;
    settings.LayoutColType = plan.colType;
    settings.SpecialWindowLayout = edge;
    if (edge == 1 || edge == 3) {
        settings.FrameX = position;
    } else {
        settings.FrameY = position;
    }
}

void storePlacement(AppSettings& settings, const PlacementFound& found) {
    settings.FrameX = found.frameX.value_or(settings.FrameX);
    settings.FrameY = found.frameY.value_or(settings.FrameY);
    settings.FrameW = found.frameW.value_or(settings.FrameW);
    settings.FrameH = found.frameH.value_or(settings.FrameH);
}

int widthToScreen(const ScreenMetrics& screen) {
    return screen.maximizedWidth - (3 * screen.edgeX + 2);
}

int heightToScreen(const ScreenMetrics& screen) {
    return screen.maximizedHeight - (3 * screen.edgeY + 2);
}

int centredX(int width, const ScreenMetrics& screen) {
    return screen.areaX + (screen.maximizedWidth - width - 3 * screen.edgeX - 2) / 2;
}

int centredY(int height, const ScreenMetrics& screen) {
    return screen.areaY + (screen.maximizedHeight - height - 3 * screen.edgeY - 2) / 2;
}

MoveResult userMoved(AppSettings& settings, const WindowRect& window, const WindowRect& workArea) {
    MoveResult result;
    if (settings.LockWindowPosition) {
        // A locked window goes back where it belongs.
        WindowRect back = window;
        back.x = settings.FrameX;
        back.y = settings.FrameY;
        result.moveBack = back;
        return result;
    }
    settings.FrameX = window.x;
    settings.FrameY = window.y;
    settings.CenterWindowHorizontally = false;
    settings.CenterWindowVertically = false;
    result.modified = true;
    if (settings.SpecialWindowLayout == 1) {
        WindowRect back = window;
        back.y = workArea.y;
        settings.FrameY = workArea.y;
        result.moveBack = back;
    } else if (settings.SpecialWindowLayout == 2) {
        WindowRect back = window;
        back.x = workArea.x;
        settings.FrameX = workArea.x;
        result.moveBack = back;
    } else if (settings.SpecialWindowLayout >= 3) {
        result.redock = true;
    }
    return result;
}

void userSizingStarted(AppSettings& settings) {
    settings.WindowWidthToScreen = false;
    settings.WindowHeightToScreen = false;
    settings.CenterWindowHorizontally = false;
    settings.CenterWindowVertically = false;
}

void storeUserSize(AppSettings& settings, int width, int height) {
    switch (settings.SpecialWindowLayout) {
    case 1:
    case 3:
        settings.FrameW = width;
        break;
    case 2:
    case 4:
        settings.FrameH = height;
        break;
    default:
        // Rows or buttons per row that followed the buttons in use would
        // give the window another size at the next layout.
        storeButtonLayout(settings, 3, 0, 3, 0);
        settings.FrameW = width;
        settings.FrameH = height;
        break;
    }
}

} // namespace tarvo
