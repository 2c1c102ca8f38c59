#pragma once

#include "app/menus.hpp"
#include "app/window_rules.hpp"
#include "app/app_state.hpp"
#include "model/view_events.hpp"

#include <QMainWindow>
#include <QMargins>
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
    // The window manager is still answering the program's own placement.
    bool settling() const;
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
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fill(QMenu* menu, const std::vector<MenuItem>& items);
    void rebuild(Popup which);

    void onTick();
    // The screen as the window rules see it, for a window framed by `frame`.
    ScreenMetrics screenMetrics(const QMargins& frame) const;
    void dock(int edge, int position);
    void createTrayIcon();
    // Where the window is: the outer corner, with the window manager's frame,
    // and the size without that frame.
    WindowRect placement() const;
    // The frame the window manager draws around the window now.
    QMargins decoration() const;
    // Puts the window where the program wants it; once the window manager has
    // framed it (it tells the frame's size only after the window is shown),
    // the place is set again with the real frame.
    void place(const WindowRect& rect);
    void applyPlacement();
    void settlePlacement();
    // A move of the window that the program did not make.
    void userMove();
    // A size the program did not give: the grid fits itself to it.
    void userResize();
    // A window docked at the bottom or right edge sits against it.
    void dockToEdge();
    WindowRect onWorkArea(WindowRect rect, int edge) const;
    void showCaptionBar(bool on);
    // Changes a window flag without making the window anew.
    void setLiveWindowFlag(Qt::WindowType flag, bool on);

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
    // The outer corner the program put the window at, and the frame it
    // counted with.
    std::optional<QPoint> wanted_;
    QMargins placedWith_;
    // The inner geometry the program asked for last.
    QRect requested_;
    // The window manager's frame as last seen with the caption bar.
    QMargins knownFrame_;
    QTimer* settle_ = nullptr;
    int settleTicks_ = 0;
    int settleSteady_ = 0;
    bool captionBarShown_ = true;
    // Set once the window manager has framed the window the first time.
    bool framedOnce_ = false;
    QWidget* pictures_ = nullptr;
    bool trayMenuOpen_ = false;
};

} // namespace tarvo
