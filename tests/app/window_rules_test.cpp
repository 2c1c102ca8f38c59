#include "app/window_rules.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// A 1280 x 1024 screen with frames of 4, edges of 2 and a small caption of 17.
const ScreenMetrics screen{1288, 1000, 4, 4, 2, 2, 17};

TEST(WindowRules, RollsUpToAStripByTheDockingEdge) {
    const WindowRect window{100, 50, 600, 300};
    struct Case {
        int layout;
        bool showCaption;
        WindowRect strip;
    } cases[] = {
        // As thick as a small caption bar and an edge, the caption shown or not.
        {0, false, {100, 50, 600, 19}},
        {0, true, {100, 50, 600, 19}},
        {1, false, {100, 50, 600, 19}},
        {1, true, {100, 50, 600, 19}},
        {2, false, {100, 50, 19, 300}},
        {3, false, {100, 1000 - 12 - 19, 600, 19}},
        {3, true, {100, 1000 - 12 - 19, 600, 19}},
        // Its right edge where the docked window's is (1288 - 8).
        {4, false, {1288 - 8 - 19, 50, 19, 300}},
    };
    for (const Case& c : cases) {
        AppSettings s;
        s.SpecialWindowLayout = c.layout;
        s.AutoHideShowCaptionBar = c.showCaption;
        EXPECT_EQ(rolledUp(window, s, screen), c.strip) << c.layout << c.showCaption;
    }
}

TEST(WindowRules, DocksStretchesAndCentres) {
    const WindowRect window{100, 50, 600, 300};
    // Only the coordinate across the edge changes: y becomes 1000 - 8 - 300 = 692 here, and x
    // becomes 1288 - 8 - 600 = 680 for the right edge. Layouts 1 and 0 give no rectangle at all.
    EXPECT_EQ(dockedToEdge(window, 3, screen), (WindowRect{100, 1000 - 8 - 300, 600, 300}));
    EXPECT_EQ(dockedToEdge(window, 4, screen), (WindowRect{1288 - 8 - 600, 50, 600, 300}));
    EXPECT_FALSE(dockedToEdge(window, 1, screen).has_value());
    EXPECT_FALSE(dockedToEdge(window, 0, screen).has_value());

    // The second argument is the position along the edge, so it comes back as x for the top and as
    // y for the right side.
    const DockPlan top = dockPlan(1, 120);
    EXPECT_TRUE(top.menuVisible);
    EXPECT_EQ(top.rowType, 1);
    EXPECT_EQ(top.colType, 3);
    EXPECT_EQ(top.x, 120);
    EXPECT_EQ(top.y, 0);
    const DockPlan right = dockPlan(4, 77);
    EXPECT_FALSE(right.menuVisible);
    EXPECT_EQ(right.rowType, 3);
    EXPECT_EQ(right.colType, 1);
    EXPECT_EQ(right.y, 77);

    EXPECT_EQ(widthToScreen(screen), 1288 - 8);
    EXPECT_EQ(heightToScreen(screen), 1000 - 8);
    // Half of the space left over: 680 / 2 = 340 across and 692 / 2 = 346 down.
    EXPECT_EQ(centredX(600, screen), (1288 - 600 - 8) / 2);
    EXPECT_EQ(centredY(300, screen), (1000 - 300 - 8) / 2);
}

// A window stretched along its edge docks at the edge's start; otherwise
// where it was along it.
TEST(WindowRules, DocksAStretchedWindowAtTheStartOfItsEdge) {
    struct Case {
        int edge;
        bool widthToScreen, heightToScreen;
        int position;
    } cases[] = {
        {1, true, false, 0},   {3, true, false, 0},    {2, false, true, 0},
        {4, false, true, 0},   {1, false, true, 120},  {3, false, false, 120},
        {2, true, false, 120}, {4, false, false, 120}, {0, true, true, 120},
    };
    for (const Case& c : cases) {
        AppSettings s;
        s.WindowWidthToScreen = c.widthToScreen;
        s.WindowHeightToScreen = c.heightToScreen;
        EXPECT_EQ(dockPosition(s, c.edge, 120), c.position) << c.edge << c.widthToScreen;
    }
}

// Docking stores the plan's rules, the edge and the place along it, not
// the menu bar it shows while docking; a placement stores what it found.
TEST(WindowRules, StoresDockingAndWhatThePlacementFound) {
    struct Case {
        int edge, position, rowType, colType, frameX, frameY;
    } cases[] = {
        {1, 120, 1, 3, 120, 9}, {3, 40, 1, 3, 40, 9}, {2, 77, 3, 1, 8, 77}, {4, 5, 3, 1, 8, 5}};
    for (const Case& c : cases) {
        AppSettings s;
        s.FrameX = 8;
        s.FrameY = 9;
        s.MenuVisible = true;
        storeDock(s, c.edge, c.position);
        EXPECT_EQ(s.SpecialWindowLayout, c.edge);
        EXPECT_EQ(s.LayoutRowType, c.rowType) << c.edge;
        EXPECT_EQ(s.LayoutColType, c.colType) << c.edge;
        EXPECT_EQ(s.FrameX, c.frameX) << c.edge;
        EXPECT_EQ(s.FrameY, c.frameY) << c.edge;
        EXPECT_TRUE(s.MenuVisible) << c.edge;
    }

    AppSettings s;
    s.FrameX = 1;
    s.FrameY = 2;
    s.FrameW = 3;
    s.FrameH = 4;
    PlacementFound found;
    found.frameY = 20;
    found.frameW = 30;
    storePlacement(s, found);
    EXPECT_EQ(s.FrameX, 1);
    EXPECT_EQ(s.FrameY, 20);
    EXPECT_EQ(s.FrameW, 30);
    EXPECT_EQ(s.FrameH, 4);
}

TEST(WindowRules, MovesByTheUser) {
    AppSettings locked;
    locked.LockWindowPosition = true;
    locked.FrameX = 10;
    locked.FrameY = 20;
    // A locked window goes back to the stored 10, 20 but keeps the size it is passed, and nothing
    // counts as modified.
    MoveResult r = userMoved(locked, {300, 400, 600, 200});
    EXPECT_EQ(r.moveBack, (WindowRect{10, 20, 600, 200}));
    EXPECT_FALSE(r.modified);

    AppSettings top;
    top.LockWindowPosition = false;
    top.SpecialWindowLayout = 1;
    top.CenterWindowHorizontally = true;
    // The move along the edge is accepted, so x = 300 is stored and horizontal centring is
    // switched off, while y is forced back to 0.
    r = userMoved(top, {300, 40, 600, 200});
    EXPECT_EQ(r.moveBack, (WindowRect{300, 0, 600, 200})); // stays at the top
    EXPECT_EQ(top.FrameX, 300);
    EXPECT_EQ(top.FrameY, 0);
    EXPECT_FALSE(top.CenterWindowHorizontally);
    EXPECT_TRUE(r.modified);

    AppSettings bottom;
    bottom.LockWindowPosition = false;
    bottom.SpecialWindowLayout = 3;
    // At the bottom no rectangle is returned; the caller is asked to dock the window again
    // instead.
    r = userMoved(bottom, {30, 40, 600, 200});
    EXPECT_FALSE(r.moveBack.has_value());
    EXPECT_TRUE(r.redock);

    AppSettings free;
    free.LockWindowPosition = false;
    free.SpecialWindowLayout = 0;
    r = userMoved(free, {30, 40, 600, 200});
    EXPECT_FALSE(r.moveBack.has_value());
    EXPECT_EQ(free.FrameX, 30);
    EXPECT_EQ(free.FrameY, 40);
}

TEST(WindowRules, SizesByTheUser) {
    AppSettings sized;
    sized.WindowWidthToScreen = sized.WindowHeightToScreen = true;
    sized.CenterWindowHorizontally = sized.CenterWindowVertically = true;
    userSizingStarted(sized);
    EXPECT_FALSE(sized.WindowWidthToScreen || sized.WindowHeightToScreen ||
                 sized.CenterWindowHorizontally || sized.CenterWindowVertically);

    // A free window takes the size as its layout, whatever its rules were,
    // so it comes back at that size; docked, the edge keeps its rules.
    struct Case {
        int layout, rowRule, columnRule;
        int frameW, frameH, rowsAfter, columnsAfter; // after a size of 700 x 300
    } cases[] = {
        {0, 1, 3, 700, 300, 3, 3}, {0, 3, 1, 700, 300, 3, 3}, {0, 3, 3, 700, 300, 3, 3},
        {0, 2, 2, 700, 300, 3, 3}, {1, 1, 1, 700, 0, 1, 1},   {3, 3, 3, 700, 0, 3, 3},
        {2, 3, 3, 0, 300, 3, 3},   {4, 1, 1, 0, 300, 1, 1},
    };
    for (const Case& c : cases) {
        AppSettings s;
        // Starting from 0 shows which side was stored: a window at the top or bottom takes only
        // the 700, one at the left or right only the 300.
        s.FrameW = s.FrameH = 0;
        s.SpecialWindowLayout = c.layout;
        s.LayoutRowType = c.rowRule;
        s.LayoutColType = c.columnRule;
        s.NRowsConstant = s.NColsConstant = 2;
        storeUserSize(s, 700, 300);
        EXPECT_EQ(s.FrameW, c.frameW) << c.layout << c.rowRule << c.columnRule;
        EXPECT_EQ(s.FrameH, c.frameH) << c.layout << c.rowRule << c.columnRule;
        EXPECT_EQ(s.LayoutRowType, c.rowsAfter) << c.layout << c.rowRule << c.columnRule;
        EXPECT_EQ(s.LayoutColType, c.columnsAfter) << c.layout << c.rowRule << c.columnRule;
        // A free window also drops its fixed row and column counts, here from 2 to 0, as both
        // rules become 3.
        if (c.layout == 0) {
            EXPECT_EQ(s.NRowsConstant, 0);
            EXPECT_EQ(s.NColsConstant, 0);
        }
    }
}

// Two monitors side by side: a 1920 x 1080 one at the right, listed first,
// and the primary 1280 x 800 one at the origin with a panel of 30 at its
// bottom; the second one's work area has a panel of 40 at its top.
const ScreenArea second{{1280, 0, 1920, 1080}, {1280, 40, 1920, 1040}, false};
const ScreenArea primary{{0, 0, 1280, 800}, {0, 0, 1280, 770}, true};
const ScreenTable twoScreens{second, primary};

TEST(WindowRules, FindsTheScreenAWindowIsOn) {
    struct Case {
        const char* what;
        WindowRect window;
        WindowRect screen;
    } cases[] = {
        {"on the second screen", {1500, 100, 400, 300}, second.geometry},
        {"on the primary", {100, 100, 400, 300}, primary.geometry},
        {"more of it on the second", {1100, 100, 400, 300}, second.geometry},
        {"more of it on the primary", {1000, 100, 400, 300}, primary.geometry},
        {"on no screen: the primary", {5000, 4000, 400, 300}, primary.geometry},
        {"below the primary, beside the second", {100, 900, 400, 300}, primary.geometry},
        {"no size yet, by its corner", {1600, 500, 0, 0}, second.geometry},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenOf(twoScreens, c.window).geometry, c.screen) << c.what;
    }
    // Without a primary among them, the first screen stands for it.
    EXPECT_EQ(screenOf({second}, {5000, 4000, 400, 300}).geometry, second.geometry);
}

TEST(WindowRules, BringsAWindowOnNoScreenOntoThePrimary) {
    struct Case {
        const char* what;
        ScreenTable screens;
        WindowRect window;
        std::optional<WindowRect> moved;
    } cases[] = {
        {"on the second screen", twoScreens, {1500, 100, 400, 300}, std::nullopt},
        {"across both", twoScreens, {1100, 100, 400, 300}, std::nullopt},
        // Its top edge shows; the rest hangs off the screen, as the user put it.
        {"partly below the primary", twoScreens, {1100, 700, 400, 300}, std::nullopt},
        {"partly off the left", twoScreens, {-350, 100, 400, 300}, std::nullopt},
        // As the issue measured it: nowhere on a 1280 x 800 screen.
        {"on no screen", twoScreens, {5000, 4000, 400, 300}, WindowRect{880, 470, 400, 300}},
        {"too little of it left", twoScreens, {-380, 100, 400, 300}, WindowRect{0, 100, 400, 300}},
        {"its caption above the screen",
         twoScreens,
         {200, -40, 400, 300},
         WindowRect{200, 0, 400, 300}},
        // Below the panel of the screen it is on.
        {"under the second screen's panel",
         twoScreens,
         {1500, 10, 400, 300},
         WindowRect{1500, 40, 400, 300}},
        {"in the gap below the primary",
         twoScreens,
         {100, 900, 400, 300},
         WindowRect{100, 470, 400, 300}},
        {"its monitor unplugged", {primary}, {1500, 100, 400, 300}, WindowRect{880, 100, 400, 300}},
        {"larger than the work area",
         {primary},
         {5000, 100, 2000, 900},
         WindowRect{0, 0, 2000, 900}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recoveredPlace(c.window, c.screens), c.moved) << c.what;
    }
}

TEST(WindowRules, DocksAndCentresOnTheScreenItIsOn) {
    // A frame of 1 at the sides and bottom and a caption bar of 20.
    const FrameMargins frame{1, 20, 1, 1};
    const ScreenMetrics m = metricsOn(second, frame, 17);
    const WindowRect window{1400, 500, 600, 200};
    // The outer bottom and right edges on the work area's.
    const WindowRect bottom = *dockedToEdge(window, 3, m);
    EXPECT_EQ(bottom.y + 20 + 200 + 1, 40 + 1040);
    EXPECT_EQ(bottom.x, 1400);
    const WindowRect right = *dockedToEdge(window, 4, m);
    EXPECT_EQ(right.x + 1 + 600 + 1, 1280 + 1920);
    // Against the work area's top and left; stretched, from its start.
    EXPECT_EQ(dockCorner(1, 1500, m), (WindowRect{1500, 40, 0, 0}));
    EXPECT_EQ(dockCorner(2, 300, m), (WindowRect{1280, 300, 0, 0}));
    AppSettings stretched;
    stretched.WindowWidthToScreen = true;
    EXPECT_EQ(dockPosition(stretched, 1, 1500, m.areaX), 1280);
    EXPECT_EQ(widthToScreen(m), 1920 - 2 + 4 - 8);
    // In the middle of its own work area.
    EXPECT_EQ(centredX(600, m), 1280 + (1920 - 2 + 4 - 600 - 8) / 2);
    EXPECT_EQ(centredY(200, m), 40 + (1040 - 21 - 200 - 8) / 2);
    // A rolled-up strip, without the frame, on the work area's bottom edge.
    AppSettings docked;
    docked.SpecialWindowLayout = 3;
    const WindowRect strip = rolledUp(window, docked, metricsOn(second, {}, 17));
    EXPECT_EQ(strip.y + strip.height, 40 + 1040);
}

TEST(WindowRules, ADockedWindowFollowsItsWorkAreaAsItShrinks) {
    const FrameMargins frame{1, 20, 1, 1};
    const WindowRect window{1400, 500, 600, 200};
    ScreenArea shrunk = second;
    shrunk.workArea = {1280, 40, 1800, 900}; // panels added at the bottom and right
    const WindowRect bottom = *dockedToEdge(window, 3, metricsOn(shrunk, frame, 17));
    EXPECT_EQ(bottom.y + 20 + 200 + 1, 40 + 900);
    const WindowRect right = *dockedToEdge(window, 4, metricsOn(shrunk, frame, 17));
    EXPECT_EQ(right.x + 1 + 600 + 1, 1280 + 1800);
    AppSettings docked;
    docked.SpecialWindowLayout = 4;
    const WindowRect strip = rolledUp(window, docked, metricsOn(shrunk, {}, 17));
    EXPECT_EQ(strip.x + strip.width, 1280 + 1800);
}

TEST(WindowRules, AWindowDraggedAlongTheTopStaysOnItsScreensTop) {
    AppSettings top;
    top.LockWindowPosition = false;
    top.SpecialWindowLayout = 1;
    const MoveResult r = userMoved(top, {1500, 90, 600, 200}, second.workArea);
    EXPECT_EQ(r.moveBack, (WindowRect{1500, 40, 600, 200}));
    EXPECT_EQ(top.FrameX, 1500);
    EXPECT_EQ(top.FrameY, 40);
    AppSettings left;
    left.LockWindowPosition = false;
    left.SpecialWindowLayout = 2;
    EXPECT_EQ(userMoved(left, {1500, 90, 600, 200}, second.workArea).moveBack,
              (WindowRect{1280, 90, 600, 200}));
    EXPECT_EQ(left.FrameX, 1280);
}

} // namespace
} // namespace tarvo
