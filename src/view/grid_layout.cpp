/*
 * Works out how many rows and columns of buttons to show, where each one goes and how large the
 * window should be. layoutPass derives the available room from the window's frame, computeGrid
 * turns it into counts, gaps and margins through fit, and layoutPass then derives the outer size
 * from that grid. The GridLayout carries results from pass to pass, and cellOf and rowsNeedRefit
 * read it afterwards. Layout rule 1 is variable, 2 a fixed count and 3 a fit to the window.
 */
#include "view/grid_layout.hpp"

#include <algorithm>

namespace tarvo {

namespace {
// Rounds up, so 10 slots in 4 columns need 3 rows. A divisor of 0 or less gives 0 instead of
// dividing, and callers raise that to 1.
int ceilDiv(int a, int b) {
    return b <= 0 ? 0 : a / b + (a % b != 0 ? 1 : 0);
}
} // namespace

std::optional<Fit> fit(int size, int available, int spacing) {
    // A row of items has one gap more than it has items, so one spacing comes off the room before
    // dividing. Size 50 and spacing 10 in 303 pixels give 293 / 60, which is 4 items.
    const double x = static_cast<double>(available - spacing) / static_cast<double>(spacing + size);
    if (x < 1.0) {
        return std::nullopt;
    }
    const int count = std::max(1, static_cast<int>(x));
    // In that example 53 pixels remain. Each of the 5 gaps grows by 10 to 20, and the last 3
    // pixels give a margin of 1 on each side, with one pixel over.
    const int rest = available - spacing * (count + 1) - size * count;
    const int extra = static_cast<int>(static_cast<double>(rest) / (count + 1));
    return Fit{count, spacing + extra, (rest - extra * (count + 1)) / 2};
}

int slotsInUse(const LaunchModel& model, int categoryIndex) {
    return std::max(1, model.lastUsedSlot(categoryIndex) + 1);
}

bool computeGrid(GridLayout& layout, const AppSettings& settings, int n, int availableWidth,
                 int availableHeight) {
    const int rowType = settings.LayoutRowType;
    const int colType = settings.LayoutColType;
    const int s = settings.ButtonSpacing;
    if (rowType == 1 && colType == 1) {
        return false;
    }
    std::optional<Fit> across;
    std::optional<Fit> down;
    // across is set only when columns are fitted, and down only when rows are. The code below
    // relies on this when it reads them.
    if (colType == 3 && !(across = fit(settings.ButtonWidth, availableWidth, s))) {
        return false;
    }
    if (rowType == 3 && !(down = fit(settings.ButtonHeight, availableHeight, s))) {
        return false;
    }
    if ((rowType == 2 && settings.NRowsConstant <= 0) ||
        (colType == 2 && settings.NColsConstant <= 0)) {
        return false;
    }

    // Built in a copy and assigned at the end, so the early returns above leave the caller's
    // layout as it was.
    GridLayout next = layout;
    next.spacing = s;
    next.leftMargin = 0;
    next.topMargin = 0;
    next.columns = colType == 2 ? settings.NColsConstant : colType == 3 ? across->count : 0;
    next.rows = rowType == 2 ? settings.NRowsConstant : rowType == 3 ? down->count : 0;
    // A variable direction follows from the other one, which is already known here because two
    // variable rules were refused above.
    if (rowType == 1) {
        next.rows = std::max(1, ceilDiv(n, next.columns));
    }
    if (colType == 1) {
        next.columns = std::max(1, ceilDiv(n, next.rows));
    }
    if (across && down) {
        // The smaller gap is used both ways; the other direction's margins
        // take the difference, so the grid stays centred.
        next.leftMargin = across->margin;
        next.topMargin = down->margin;
        // With gaps of 20 across and 14 down and 4 columns, the spacing is 14 and the left margin
        // grows by 6 * 5 / 2 = 15. The total width stays the same: 5 gaps lose 30 pixels and the
        // two margins gain 30.
        if (down->gap < across->gap) {
            next.spacing = down->gap;
            next.leftMargin += (across->gap - down->gap) * (next.columns + 1) / 2;
        } else {
            next.spacing = across->gap;
            next.topMargin += (down->gap - across->gap) * (next.rows + 1) / 2;
        }
    } else if (across) {
        next.spacing = across->gap;
        next.leftMargin = across->margin;
    } else if (down) {
        next.spacing = down->gap;
        next.topMargin = down->margin;
    }
    layout = next;
    return true;
}

int layoutPasses(const AppSettings& settings) {
    // Four passes are for a visible menu with fitted rows, where the menu bar's height comes off
    // the room the rows are fitted into.
    return settings.MenuVisible && settings.LayoutRowType == 3 ? 4 : 2;
}

LayoutPass layoutPass(GridLayout& layout, const AppSettings& settings, int n,
                      const WindowMetrics& m) {
    const bool fitWidth = settings.LayoutColType == 3;
    const bool fitHeight = settings.LayoutRowType == 3;
    const int availableWidth = fitWidth ? layout.frameWidth - 3 * m.frameWidth : layout.clientWidth;
    // The deductions must equal chrome below, or the client height and the outer height would
    // disagree.
    const int availableHeight =
        fitHeight ? layout.frameHeight - 3 * m.frameHeight - m.menuHeight - m.captionHeight
                  : layout.clientHeight;

    LayoutPass pass;
    // If this fails, the layout keeps its former grid and the sizes below are computed from that.
    pass.gridChanged = computeGrid(layout, settings, n, availableWidth, availableHeight);

    const int clientWidth = settings.ButtonWidth * layout.columns +
                            layout.spacing * (layout.columns + 1) + 2 * layout.leftMargin;
    const int clientHeight = settings.ButtonHeight * layout.rows +
                             layout.spacing * (layout.rows + 1) + 2 * layout.topMargin;
    const int chrome = 3 * m.frameHeight + m.menuHeight + m.captionHeight;
    // A fitted direction keeps the window's present size, while the other takes the size its
    // buttons need.
    const int outerWidth = fitWidth ? layout.frameWidth : clientWidth + 3 * m.frameWidth;
    int outerHeight = fitHeight ? layout.frameHeight : clientHeight + chrome;
    if (fitHeight && settings.LayoutColType == 1 && availableHeight < 0) {
        // No room at all: one row.
        outerHeight = settings.ButtonHeight + 2 * (layout.topMargin + layout.spacing) + chrome;
        // Stored so that a next pass starting from this height has room above zero to fit a row
        // into.
        layout.frameHeight = outerHeight;
    }
    // Only the height is tested. When it is too large, the outer sizes stay empty and the client
    // sizes keep their former values, but the new grid remains.
    if (outerHeight <= m.maximizedHeight) {
        pass.outerWidth = outerWidth;
        pass.outerHeight = outerHeight;
        layout.clientWidth = fitWidth ? availableWidth : clientWidth;
        layout.clientHeight = fitHeight ? availableHeight : clientHeight;
    }
    return pass;
}

bool rowsNeedRefit(const GridLayout& layout, const AppSettings& settings, int lastUsedSlot) {
    if (settings.LayoutRowType == 2 && settings.NRowsConstant > 0) {
        return false;
    }
    // A lastUsedSlot of 8 with 4 columns means 9 slots and so 3 rows. With no slot in use, one row
    // is still needed.
    const int needed = std::max(1, ceilDiv(lastUsedSlot + 1, layout.columns));
    return needed != layout.rows;
}

std::optional<CellRect> cellOf(const GridLayout& layout, const AppSettings& settings, int slot) {
    // The grid can have more cells than a category has slots, and the extra cells get no place.
    const int shown = std::min(SLOTS_PER_CATEGORY, layout.rows * layout.columns);
    if (slot < 0 || slot >= shown || layout.columns <= 0) {
        return std::nullopt;
    }
    // Slots run left to right, then down: with 4 columns, slot 5 is row 1, column 1. At button
    // width 50, spacing 20 and left margin 1, its x is 1 + 20 + 70 = 91.
    const int row = slot / layout.columns;
    const int column = slot % layout.columns;
    return CellRect{
        layout.leftMargin + layout.spacing + column * (settings.ButtonWidth + layout.spacing),
        layout.topMargin + layout.spacing + row * (settings.ButtonHeight + layout.spacing),
        settings.ButtonWidth, settings.ButtonHeight};
}

} // namespace tarvo
