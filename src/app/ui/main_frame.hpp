#pragma once

#include "app/menus.hpp"
#include "model/view_events.hpp"

#include <QMainWindow>
#include <array>
#include <functional>

class QMenu;

namespace tarvo {

class CTarvoView;

// The main window: the menu bar and, in the middle, the button grid.
class CMainFrame final : public QMainWindow, public ViewEvents {
    Q_OBJECT
public:
    // The popups of the menu bar, in their order.
    enum class Popup { Setup, Configurations, Open, Help };

    // What the window asks of the application.
    struct Handlers {
        std::function<void(int)> command;
        std::function<std::vector<MenuItem>(Popup)> menu;
        std::function<std::string()> caption;
        std::function<void()> closing;
    };

    explicit CMainFrame(Handlers handlers);

    // Set by help calls so the activation change they cause is not taken
    // as the user's.
    void skipNextActivation() { skipNextActivation_ = true; }
    bool takeSkipNextActivation();

    // The grid in the middle of the window.
    void setView(CTarvoView* view);
    CTarvoView* view() const { return view_; }

    void redrawSlot(int slot) override;
    void showCurrentCategory() override;
    void categoryLoaded(int loaded, int total) override;
    void modelReplaced() override;
    void configurationsChanged() override;
    void refreshCaption() override;
    void rebuildMenus() override;

    QMenu* popup(Popup which) const { return popups_[static_cast<std::size_t>(which)]; }
    QMenu* configurationsPopup() const { return popup(Popup::Configurations); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(QMenu* menu, const std::vector<MenuItem>& items);
    void rebuild(Popup which);

    Handlers handlers_;
    std::array<QMenu*, 4> popups_{};
    CTarvoView* view_ = nullptr;
    bool skipNextActivation_ = false;
};

} // namespace tarvo
