#pragma once

#include "model/settings.hpp"

#include <optional>
#include <vector>

namespace tarvo {

// The screen's measures the window rules work with, from the Screen service.
struct ScreenMetrics {
    int maximizedWidth = 0; // of a maximized window
    int maximizedHeight = 0;
    int frameX = 0; // sizing frame, one side
    int frameY = 0;
    int edgeX = 0; // 3-D edge
    int edgeY = 0;
    int smallCaption = 0; // small caption bar height
    // The corner of the screen's work area, where the rules count from: the
    // desktop's coordinates of the screen the window is on.
    int areaX = 0;
    int areaY = 0;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// One screen of the desktop, in the desktop's coordinates: the whole of it
// and its work area (without the panels).
struct ScreenArea {
    WindowRect geometry;
    WindowRect workArea;
    bool primary = false;
};
using ScreenTable = std::vector<ScreenArea>;

// The screen a window is on: the one that shows the most of it, else the
// primary screen (the first of the table when none is marked); a default
// screen at the origin for an empty table.
ScreenArea screenOf(const ScreenTable& screens, const WindowRect& window);
// Where a window goes that can no longer be taken hold of (its screen is
// gone or smaller): onto the work area of the screen it is on, of the
// primary one when it is on none, as near to where it was as fits; nothing
// when a grip of its top edge is on some screen's work area.
std::optional<WindowRect> recoveredPlace(const WindowRect& window, const ScreenTable& screens);
// The frame the window manager draws around a window.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The measures of `screen` the rules work with, for a window framed by
// `frame`, its strip as high as `smallCaption`.
ScreenMetrics metricsOn(const ScreenArea& screen, const FrameMargins& frame, int smallCaption);

// How thick the strip of a rolled-up window is: a small caption bar and an
// edge, the caption shown in it or not (`AutoHideShowCaptionBar`).
int stripThickness(const AppSettings& settings, const ScreenMetrics& screen);
// Where a window rolls up to, by its docking edge: a strip along its top,
// along the bottom edge docked there, or along the side it is docked at.
WindowRect rolledUp(const WindowRect& window, const AppSettings& settings,
                    const ScreenMetrics& screen);

// The last step of a layout: a window docked at the bottom or right edge
// moves against it; nothing for the other edges.
std::optional<WindowRect> dockedToEdge(const WindowRect& window, int edge,
                                       const ScreenMetrics& screen);

// What docking at an edge does to the menu bar, the layout rules and the
// window's place.
struct DockPlan {
    bool menuVisible = true;
    int rowType = 1;
    int colType = 3;
    int x = 0;
    int y = 0;
};
DockPlan dockPlan(int edge, int position);
// The outer corner of a window docked at `edge` at `position` along it, on
// the screen of `screen`: against its work area's top or left (the bottom
// and right edges take their place after the layout, by dockedToEdge).
WindowRect dockCorner(int edge, int position, const ScreenMetrics& screen);
// Where along its edge a window docks: at `position`, or at the edge's start
// when it is stretched to the screen's length along it (full width at the
// top or bottom, full height at a side), which from anywhere else would
// reach past the edge's end. `edgeStart` is where the screen's edge begins
// (its work area's left or top).
int dockPosition(const AppSettings& settings, int edge, int position, int edgeStart = 0);
// The settings of a window docked at `edge` at `position` (stored, in the
// screen's pixels): its layout rules, its edge and its place along it. The
// menu bar the plan gives is shown while docking, not stored.
void storeDock(AppSettings& settings, int edge, int position);

// What placing the window by its settings found, for the settings to keep
// (stored lengths): the size of a window stretched to the screen, the place
// of a centred one.
struct PlacementFound {
    std::optional<int> frameX;
    std::optional<int> frameY;
    std::optional<int> frameW;
    std::optional<int> frameH;
};
void storePlacement(AppSettings& settings, const PlacementFound& found);

// Stretching and centring on the screen.
int widthToScreen(const ScreenMetrics& screen);
int heightToScreen(const ScreenMetrics& screen);
int centredX(int width, const ScreenMetrics& screen);
int centredY(int height, const ScreenMetrics& screen);

// What a move of the window by the user leads to: where it must go back to,
// if anywhere, with the settings updated. True in `modified` when the
// configuration changed. `workArea` is that of the screen the window is on,
// in the screen's pixels as the window is: a window docked at the top or
// left goes back against it.
struct MoveResult {
    std::optional<WindowRect> moveBack;
    bool modified = false;
    bool redock = false; // docked at the bottom or right: lay out again
};
MoveResult userMoved(AppSettings& settings, const WindowRect& window,
                     const WindowRect& workArea = {});

// The user sized the window: it no longer follows the screen size or the
// centre. The grid is then laid out fitted to the new size (rows and
// buttons per row both as "set for the current window"), and the size it
// ends with is stored by `storeUserSize`.
void userSizingStarted(AppSettings& settings);
// Stores what the window's placement keeps of a size the user gave it, so
// that the window comes back at that size after a restart. A free window
// takes the size as its layout: rows and buttons per row both follow the
// window from now on, and its width and height are stored. Docked, the
// edge decides the rest: at the left or right the height is stored, at the
// top or bottom the width.
void storeUserSize(AppSettings& settings, int width, int height);

} // namespace tarvo
