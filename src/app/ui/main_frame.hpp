#pragma once

#include "app/menus.hpp"
#include "app/window_rules.hpp"
#include "model/app_state.hpp"
#include "model/view_events.hpp"

#include <QMainWindow>
#include <QTime>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;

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
        // The caption, given how many categories a load has read; nothing
        // leaves it as it is.
        std::function<std::optional<std::string>(int categoriesRead)> caption;
        // Every tick of the clock: each second until a minute begins, then
        // each minute.
        std::function<void(const QTime&)> tick;
        std::function<void()> closing;
        // The first file of a drop, with the point in the view it fell on.
        std::function<void(const std::string& path, const QPoint& point)> dropped;
        // The window menu, shown on the grid's background.
        std::function<std::vector<MenuItem>()> windowMenu;
    };

    CMainFrame(AppState& state, Handlers handlers);

    // The start is over: activation changes and moves are the user's now.
    void setInitialised();
    // Places and sizes the window by the configuration's window settings.
    void applyWindowSettings();
    void rollUp();
    void restoreFromRollUp();
    bool rolledUp() const { return rolledUp_; }
    // The tray icon's left click.
    void toggleWindowVisible();

    // Set by help calls so the activation change they cause is not taken
    // as the user's.
    void skipNextActivation() { skipNextActivation_ = true; }
    bool takeSkipNextActivation();

    // The window menu at a point of the screen.
    void showWindowMenu(const QPoint& globalPos);
    // The picture buttons at the start of the menu bar, by the settings.
    void buildMenuBarPictures();
    QWidget* menuBarPictures() const { return pictures_; }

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
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fill(QMenu* menu, const std::vector<MenuItem>& items);
    void rebuild(Popup which);

    void onTick();
    ScreenMetrics screenMetrics() const;
    void dock(int edge, int position);
    void createTrayIcon();

    AppState& state_;
    Handlers handlers_;
    std::array<QMenu*, 4> popups_{};
    CTarvoView* view_ = nullptr;
    int categoriesRead_ = 0;
    QTimer* clock_;
    bool minuteTimer_ = false;
    bool skipNextActivation_ = false;
    bool initialised_ = false;
    bool rolledUp_ = false;
    // Set while the program moves or sizes the window itself.
    bool programMoves_ = false;
    QSize remembered_;
    QSystemTrayIcon* tray_ = nullptr;
    QWidget* pictures_ = nullptr;
};

} // namespace tarvo
