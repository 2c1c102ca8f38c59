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
};

} // namespace tarvo
