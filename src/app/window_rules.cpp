#include "app/window_rules.hpp"

namespace tarvo {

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
        return {window.x, screen.maximizedHeight - 3 * screen.frameY - t, window.width, t};
    case 4:
        // Its outer edge where the docked window's is.
        return {screen.maximizedWidth - 2 * screen.frameX - t, window.y, t, window.height};
    default:
        return {window.x, window.y, window.width, t};
    }
}

std::optional<WindowRect> dockedToEdge(const WindowRect& window, int edge,
                                       const ScreenMetrics& screen) {
    WindowRect moved = window;
    if (edge == 3) {
        moved.y = screen.maximizedHeight - 2 * screen.frameY - window.height;
    } else if (edge == 4) {
        moved.x = screen.maximizedWidth - 2 * screen.frameX - window.width;
    } else {
        return std::nullopt;
    }
    return moved;
}

DockPlan dockPlan(int edge, int position) {
    const bool horizontal = edge == 1 || edge == 3;
    if (horizontal) {
        return DockPlan{true, 1, 3, position, 0};
    }
    return DockPlan{false, 3, 1, 0, position};
}

int dockPosition(const AppSettings& settings, int edge, int position) {
    const bool horizontal = edge == 1 || edge == 3;
    const bool stretched =
        horizontal ? settings.WindowWidthToScreen : settings.WindowHeightToScreen;
    return stretched && edge >= 1 && edge <= 4 ? 0 : position;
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
    return (screen.maximizedWidth - width - 3 * screen.edgeX - 2) / 2;
}

int centredY(int height, const ScreenMetrics& screen) {
    return (screen.maximizedHeight - height - 3 * screen.edgeY - 2) / 2;
}

MoveResult userMoved(AppSettings& settings, const WindowRect& window) {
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
        back.y = 0;
        settings.FrameY = 0;
        result.moveBack = back;
    } else if (settings.SpecialWindowLayout == 2) {
        WindowRect back = window;
        back.x = 0;
        settings.FrameX = 0;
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
