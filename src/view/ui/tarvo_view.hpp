#pragma once

#include "state/app_window.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/icon_provider.hpp"
#include "view/ui/search_field.hpp"

#include <QFont>
#include <QWidget>
#include <array>

namespace tarvo {

class CTarvoView;

// One of the grid's 100 controls, drawn by the view's rules.
class SlotButton final : public QWidget {
    Q_OBJECT
public:
    SlotButton(CTarvoView& view, int slot);
    int slot() const { return slot_; }
    // The font of the lines of text, and the width a line may take before
    // it is cut short with "…".
    static QFont textFont();
    int textWidth() const;
    // What a screen reader says of it, and its press.
    QString accessibleText(bool description) const;
    bool enabledFace() const;
    void activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr int textMargin = 3;
    CTarvoView& view_;
    int slot_;
};

// The grid of the current category's buttons. It shows the faces it is
// given and reports what the user does with them.
class CTarvoView final : public QWidget {
    Q_OBJECT
public:
    explicit CTarvoView(QWidget* parent);

    // The category shown: every slot's face, then the grid laid out.
    void showSlots(const std::vector<SlotFace>& faces, const GridState& grid);
    void setSlotFace(int slot, const SlotFace& face);
    // Lays the grid out and sizes the main window to it.
    void layoutGrid(const GridState& grid);
    // The slot under a point of the view, or -1.
    int slotAt(const QPoint& point) const;

    const GridLayout& gridLayout() const { return layout_; }
    const GridState& gridState() const { return grid_; }
    bool layingOut() const { return layingOut_; }
    // The size the last layout gave the main window, for telling the
    // program's own resizes from the user's when they are reported late.
    QSize requestedWindowSize() const { return requestedWindowSize_; }
    SlotButton* button(int slot) const { return buttons_[static_cast<std::size_t>(slot)]; }
    const SlotFace& face(int slot) const { return faces_[static_cast<std::size_t>(slot)]; }
    // Forgets the icons looked up so far (they are looked up again as drawn).
    void clearIconCache() { icons_.clear(); }
    // The icons the grid draws with, for the dialogs that show a button's.
    IconProvider& icons() { return icons_; }
    // The keyboard focus goes to the button of the slot.
    void focusSlot(int slot);
    // Find by typing, over the grid: made on first use (a letter typed,
    // --search), so that the start does not pay for a window not shown.
    SearchField& searchField();
    void setSearchHooks(SearchField::Hooks hooks);
    bool searchHoldsActivation() const { return search_ && search_->holdsActivation(); }

    // Used by the buttons.
    QIcon iconOf(int slot);
    int textOnButtons() const { return grid_.settings.TextOnButtons; }
    int pressedSlot() const { return pressedSlot_; }
    void press(int slot);
    void release(int slot);
    void abandonPress();

Q_SIGNALS:
    void slotClicked(int slot);
    // The right button released over a button.
    void slotRightClicked(int slot, const QPoint& globalPos);
    // A right click on the background, outside the buttons.
    void backgroundRightClicked(const QPoint& globalPos);
    // The Menu key or Shift+F10, for a menu at that point.
    void menuKeyPressed(const QPoint& globalPos);
    void navigationKey(tarvo::NavigationKey key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Left and Right move the focus to the previous or next button shown.
    bool stepFocus(int step);

    IconProvider icons_;
    SearchField* search_ = nullptr;
    SearchField::Hooks searchHooks_;
    std::array<SlotButton*, SLOTS_PER_CATEGORY> buttons_{};
    std::array<SlotFace, SLOTS_PER_CATEGORY> faces_{};
    GridState grid_;
    GridLayout layout_;
    int pressedSlot_ = -1;
    bool layingOut_ = false;
    QSize requestedWindowSize_;
};

} // namespace tarvo
