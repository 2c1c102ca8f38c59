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
    EXPECT_EQ(dockedToEdge(window, 3, screen), (WindowRect{100, 1000 - 8 - 300, 600, 300}));
    EXPECT_EQ(dockedToEdge(window, 4, screen), (WindowRect{1288 - 8 - 600, 50, 600, 300}));
    EXPECT_FALSE(dockedToEdge(window, 1, screen).has_value());
    EXPECT_FALSE(dockedToEdge(window, 0, screen).has_value());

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
    MoveResult r = userMoved(locked, {300, 400, 600, 200});
    EXPECT_EQ(r.moveBack, (WindowRect{10, 20, 600, 200}));
    EXPECT_FALSE(r.modified);

    AppSettings top;
    top.LockWindowPosition = false;
    top.SpecialWindowLayout = 1;
    top.CenterWindowHorizontally = true;
    r = userMoved(top, {300, 40, 600, 200});
    EXPECT_EQ(r.moveBack, (WindowRect{300, 0, 600, 200})); // stays at the top
    EXPECT_EQ(top.FrameX, 300);
    EXPECT_EQ(top.FrameY, 0);
    EXPECT_FALSE(top.CenterWindowHorizontally);
    EXPECT_TRUE(r.modified);

    AppSettings bottom;
    bottom.LockWindowPosition = false;
    bottom.SpecialWindowLayout = 3;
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
        if (c.layout == 0) {
            EXPECT_EQ(s.NRowsConstant, 0);
            EXPECT_EQ(s.NColsConstant, 0);
        }
    }
}

} // namespace
} // namespace tarvo
