#pragma once

#include "model/launch_model.hpp"
#include "model/settings.hpp"

#include <optional>
#include <string>

namespace tarvo {

// Where the buttons of a category go: counts, gaps and margins in pixels,
// and the sizes the last layout worked with.
struct GridLayout {
    int rows = 1;
    int columns = 1;
    int spacing = 1;
    int leftMargin = 0;
    int topMargin = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

// As many items of `size` as fit into `available` with at least `spacing`
// between them and at the ends, and how the rest is shared out.
struct Fit {
    int count = 0;
    int gap = 0;
    int margin = 0;
    friend bool operator==(const Fit&, const Fit&) = default;
};
std::optional<Fit> fit(int size, int available, int spacing);

// The slots a category shows: up to its last button, at least one.
int slotsInUse(const LaunchModel& model, int categoryIndex = -1);

// Fills rows, columns, spacing and margins by the layout rules; false, with
// the layout unchanged, when the rules are both variable or a fit fails.
bool computeGrid(GridLayout& layout, const AppSettings& settings, int slotsInUse,
                 int availableWidth, int availableHeight);

// The desktop's measures the layout needs, as the Screen service gives them.
struct WindowMetrics {
    int maximizedHeight = 0; // of a maximized window
    int frameWidth = 0;      // of the sizing frame, each side
    int frameHeight = 0;
    int captionHeight = 0;
    int menuHeight = 0; // of the menu bar as shown; 0 when hidden
};

// One pass of the layout: the grid for the room there is, and the outer
// size the main window should take (nothing when it would not fit on the
// screen). `frameWidth`/`frameHeight` of the layout are the window's size now.
struct LayoutPass {
    bool gridChanged = false;
    std::optional<int> outerWidth;
    std::optional<int> outerHeight;
};
LayoutPass layoutPass(GridLayout& layout, const AppSettings& settings, int slotsInUse,
                      const WindowMetrics& metrics);

// How many passes a layout makes.
int layoutPasses(const AppSettings& settings);

// Whether the rows needed for the buttons in use differ from the rows shown.
bool rowsNeedRefit(const GridLayout& layout, const AppSettings& settings, int lastUsedSlot);

struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};
// The place of a slot in the view, or nothing when the grid does not show it.
std::optional<CellRect> cellOf(const GridLayout& layout, const AppSettings& settings, int slot);

} // namespace tarvo
