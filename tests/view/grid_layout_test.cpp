/*
 * Checks the arithmetic that turns layout settings and window sizes into a button grid. A single
 * length is fitted first, then rows and columns are computed from a pair of rules, and layoutPass
 * combines that grid with the window's metrics to get an outer size. GridLayout carries the state
 * between these steps: a pass reads the frame size from it and leaves the grid, gap and client
 * size in it. cellOf then turns the finished grid into button rectangles.
 */
#include "support/fakes.hpp"
#include "view/grid_layout.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Rule 1 derives the count from the slots and the other direction, 2 takes the user's constant,
// and 3 fits as many buttons as the window holds.
AppSettings rules(int rowType, int colType, int rows = 0, int cols = 0) {
    AppSettings s;
    s.LayoutRowType = rowType;
    s.LayoutColType = colType;
    s.NRowsConstant = rows;
    s.NColsConstant = cols;
    return s;
}

TEST(GridLayout, FitsAsManyAsTheLengthHolds) {
    // The result holds the count, the gap and half of what is left over. For size 54 in 1000 with
    // spacing 1, (1000 - 1) / 55 gives 18 buttons; the remaining 28 over 19 gaps gives 1 each, and
    // half of the 9 left is 4.
    struct Case {
        int size;
        int available;
        int spacing;
        std::optional<Fit> result;
    } cases[] = {
        {44, 300, 4, Fit{6, 5, 0}}, {44, 51, 4, std::nullopt}, // less than spacing + size + spacing
        {44, 52, 4, Fit{1, 4, 0}},  {50, 245, 1, Fit{4, 9, 0}}, {54, 1000, 1, Fit{18, 1, 4}},
        {54, 0, 1, std::nullopt},   {54, -40, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit(c.size, c.available, c.spacing), c.result) << c.size << " in " << c.available;
    }
}

TEST(GridLayout, ComputesTheGridForEachPairOfRules) {
    struct Case {
        const char* name;
        AppSettings settings;
        int slots;
        int width;
        int height;
        int rows;
        int columns;
    } cases[] = {
        {"variable rows, 4 columns, empty", rules(1, 2, 0, 4), 1, 0, 0, 1, 4},
        {"variable rows, 4 columns, 9 slots", rules(1, 2, 0, 4), 9, 0, 0, 3, 4},
        {"3 rows, variable columns, 10 slots", rules(2, 1, 3, 0), 10, 0, 0, 3, 4},
        {"user rows and columns", rules(2, 2, 2, 7), 50, 0, 0, 2, 7},
        {"variable rows, fitted columns", rules(1, 3), 40, 560, 0, 4, 10},
        {"user rows, fitted columns", rules(2, 3, 5), 40, 560, 0, 5, 10},
        {"fitted rows, variable columns", rules(3, 1), 40, 0, 200, 3, 14},
        {"fitted rows, user columns", rules(3, 2, 0, 6), 40, 0, 200, 3, 6},
        {"both fitted", rules(3, 3), 40, 560, 200, 3, 10},
    };
    // Derived counts round up: 9 slots in 4 columns need 3 rows, and 40 slots in 3 fitted rows
    // need 14 columns. The sizes passed as 0 belong to directions that are not fitted.
    for (const Case& c : cases) {
        GridLayout layout;
        EXPECT_TRUE(computeGrid(layout, c.settings, c.slots, c.width, c.height)) << c.name;
        EXPECT_EQ(layout.rows, c.rows) << c.name;
        EXPECT_EQ(layout.columns, c.columns) << c.name;
    }
}

TEST(GridLayout, LeavesTheGridAloneWhenItCannot) {
    GridLayout layout;
    layout.rows = 7;
    layout.columns = 3;
    const GridLayout before = layout;
    EXPECT_FALSE(computeGrid(layout, rules(1, 1), 10, 500, 500));
    EXPECT_FALSE(computeGrid(layout, rules(1, 3), 10, 40, 500)); // not one button wide
    EXPECT_FALSE(computeGrid(layout, rules(3, 3), 10, 500, 20));
    // A user count of 0 rows gives nothing to divide the slots by.
    EXPECT_FALSE(computeGrid(layout, rules(2, 1, 0), 10, 500, 500));
    EXPECT_EQ(layout, before);
}

TEST(GridLayout, BothFittedShareTheSmallerGap) {
    AppSettings s = rules(3, 3);
    s.ButtonWidth = 50;
    s.ButtonHeight = 50;
    s.ButtonSpacing = 1;
    GridLayout layout;
    // Horizontal gap 9 over 4 columns, vertical gap 5 over 2 rows.
    ASSERT_TRUE(computeGrid(layout, s, 8, 245, 115));
    EXPECT_EQ(layout.columns, 4);
    EXPECT_EQ(layout.rows, 2);
    EXPECT_EQ(layout.spacing, 5);
    // With the shared gap of 5, the width leaves 245 - 4 * 50 - 5 * 5 = 20, and half of it goes to
    // the left. The height is used up exactly, so the top margin is 0.
    EXPECT_EQ(layout.leftMargin, 10);
    EXPECT_EQ(layout.topMargin, 0);
}

TEST(GridLayout, RefitsRowsToTheButtonsInUse) {
    GridLayout layout;
    layout.columns = 4;
    layout.rows = 1;
    const AppSettings variable = rules(1, 2, 0, 4);
    // The last argument acts as a slot number counted from 0: slot 8 in 4 columns falls in the
    // third row, while slot 3 still fits in the first.
    EXPECT_TRUE(rowsNeedRefit(layout, variable, 8)); // 3 rows now
    layout.rows = 3;
    EXPECT_FALSE(rowsNeedRefit(layout, variable, 8));
    EXPECT_TRUE(rowsNeedRefit(layout, variable, 3)); // back to 1
    EXPECT_FALSE(rowsNeedRefit(layout, rules(2, 2, 2, 4), 40));

    test::Fixture f;
    f.state.model.newCategory(-1, "Main");
    // An empty category still counts one slot, so a grid has at least one cell.
    EXPECT_EQ(slotsInUse(f.state.model), 1);
    f.state.model.newButtonInSlot(f.services, 0, 8, "x", "/bin/sh", {}, 0, 1);
    // Empty slots before the last button count as well: slot 8 alone makes 9.
    EXPECT_EQ(slotsInUse(f.state.model), 9);
}

TEST(GridLayout, APassSizesTheWindowToItsGrid) {
    AppSettings s = rules(1, 3); // default buttons 54 x 64, spacing 1
    GridLayout layout;
    layout.frameWidth = 1000;
    layout.frameHeight = 300;
    const WindowMetrics metrics{800, 4, 4, 18, 22};

    LayoutPass pass = layoutPass(layout, s, 40, metrics);
    EXPECT_TRUE(pass.gridChanged);
    EXPECT_EQ(layout.columns, 17); // (988 - 1) / 55
    EXPECT_EQ(layout.rows, 3);
    ASSERT_TRUE(pass.outerWidth && pass.outerHeight);
    EXPECT_EQ(*pass.outerWidth, 1000);
    // The gap stretches to fill the width: 988 - 17 * 54 leaves 70, which over 18 gaps is 3. The
    // height repeats that gap above, between and below the 3 rows.
    EXPECT_EQ(*pass.outerHeight, 64 * 3 + layout.spacing * 4 + 12 + 22 + 18);
    EXPECT_EQ(layout.clientWidth, 988);

    // Too tall for the screen: the grid changes, the window does not.
    GridLayout tall = layout;
    pass = layoutPass(tall, s, 100, WindowMetrics{200, 4, 4, 18, 22});
    EXPECT_FALSE(pass.outerHeight.has_value());
    EXPECT_EQ(tall.rows, 6);

    // Rows fitted to a window with no room left: one row.
    AppSettings rowsFitted = rules(3, 1);
    GridLayout squeezed;
    // The 12 + 22 + 18 taken around the buttons already exceeds 20.
    squeezed.frameHeight = 20;
    squeezed.clientWidth = 500;
    pass = layoutPass(squeezed, rowsFitted, 10, metrics);
    EXPECT_FALSE(pass.gridChanged);
    ASSERT_TRUE(pass.outerHeight);
    EXPECT_EQ(*pass.outerHeight, 64 + 2 * (0 + 1) + 12 + 22 + 18);
    EXPECT_EQ(squeezed.frameHeight, *pass.outerHeight);

    EXPECT_EQ(layoutPasses(rowsFitted), 4);
    rowsFitted.MenuVisible = false;
    EXPECT_EQ(layoutPasses(rowsFitted), 2);
}

TEST(GridLayout, PlacesSlotsRowByRow) {
    AppSettings s;
    GridLayout layout;
    layout.rows = 2;
    layout.columns = 3;
    layout.spacing = 2;
    layout.leftMargin = 5;
    layout.topMargin = 1;
    EXPECT_EQ(cellOf(layout, s, 0), (CellRect{7, 3, 54, 64}));
    EXPECT_EQ(cellOf(layout, s, 4), (CellRect{5 + 2 + 56, 1 + 2 + 66, 54, 64}));
    // Two rows of three end at slot 5, so 6 is the first slot without a cell.
    EXPECT_FALSE(cellOf(layout, s, 6).has_value());
    EXPECT_FALSE(cellOf(layout, s, -1).has_value());
}

} // namespace
} // namespace tarvo
