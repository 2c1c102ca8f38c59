#pragma once

#include "app/app_state.hpp"
#include "view/button_face.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/icon_provider.hpp"

#include <QWidget>
#include <array>
#include <functional>

namespace tarvo {

class CTarvoView;

// One of the grid's 100 controls, drawn by the view's rules.
class SlotButton final : public QWidget {
    Q_OBJECT
public:
    SlotButton(CTarvoView& view, int slot);
    int slot() const { return slot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    CTarvoView& view_;
    int slot_;
};

// The grid of the current category's buttons.
class CTarvoView final : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(int slot)> click;
        std::function<void(std::string_view action)> sound;
        std::function<void()> categoryShown;
        // A pending edit was cancelled: the menus and the caption follow.
        std::function<void()> editCancelled;
        // A right click on the background, outside the buttons.
        std::function<void(const QPoint& globalPos)> backgroundMenu;
    };

    CTarvoView(AppState& state, Handlers handlers, QWidget* parent);

    // Makes the category current and shows it; -1 shows the current one again.
    bool showCategory(int index);
    void refreshSlot(int slot);
    void setSlotEnabled(int slot, bool enabled);
    // Lays the grid out and sizes the main window to it.
    void layoutGrid();
    void refitRows();
    // Forgets the icons looked up so far (they are looked up again as drawn).
    void clearIconCache() { icons_.clear(); }
    // The slot under a point of the view, or -1.
    int slotAt(const QPoint& point) const;

    const GridLayout& gridLayout() const { return layout_; }
    bool layingOut() const { return layingOut_; }
    // The size the last layout gave the main window, for telling the
    // program's own resizes from the user's when they are reported late.
    QSize requestedWindowSize() const { return requestedWindowSize_; }
    const PendingEdit& pendingEdit() const { return edit_; }
    // The edit as this category's buttons show it.
    PendingEdit editAsShown() const;
    // Arms an edit, or gives it its source (the edit operations do this).
    void setPendingEdit(const PendingEdit& edit) { edit_ = edit; }
    // Ends a pending edit before its second click; false when none was pending.
    bool cancelPendingEdit();
    SlotButton* button(int slot) const { return buttons_[static_cast<std::size_t>(slot)]; }

    // Used by the buttons.
    const LaunchButton* buttonAt(int slot) const { return state_.model.buttonAt(-1, slot); }
    const AppSettings& settings() const { return state_.settings; }
    QIcon iconOf(int slot);
    bool slotEnabled(int slot) const { return enabled_[static_cast<std::size_t>(slot)]; }
    int pressedSlot() const { return pressedSlot_; }
    void press(int slot);
    void release(int slot);
    void abandonPress();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepCategory(int step);

    AppState& state_;
    Handlers handlers_;
    IconProvider icons_;
    std::array<SlotButton*, SLOTS_PER_CATEGORY> buttons_{};
    std::array<bool, SLOTS_PER_CATEGORY> enabled_{};
    GridLayout layout_;
    PendingEdit edit_;
    int pressedSlot_ = -1;
    bool layingOut_ = false;
    QSize requestedWindowSize_;
};

} // namespace tarvo
