#pragma once

namespace tarvo {

// What the core tells the view when the model changed under it. Every call
// has an empty default, so a headless user of the core need not care.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;

    virtual void redrawSlot(int /*slot*/) {}
    virtual void showCurrentCategory() {}
    virtual void rebuildMenus() {}
    // A load has filled `loaded` of `total` categories.
    virtual void categoryLoaded(int /*loaded*/, int /*total*/) {}
    // Another configuration took the place of the model: lay out the grid,
    // rebuild the menus, show the current category.
    virtual void modelReplaced() {}
    // The list of configurations or the current one's name changed.
    virtual void configurationsChanged() {}
    virtual void refreshCaption() {}
};

} // namespace tarvo
