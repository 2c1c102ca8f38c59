#pragma once

#include "app/menus.hpp"
#include "app/window_rules.hpp"
#include "qt/window_manager.hpp"
#include "state/app_state.hpp"
#include "state/app_window.hpp"

#include <QMainWindow>
#include <QMargins>
#include <QTime>
#include <QTimer>
#include <array>
#include <optional>

class QAction;
class QMenu;
class QScreen;
class QSystemTrayIcon;

namespace tarvo {

class CTarvoView;
class RollUpStrip;

// The main window: the menu bar and, in the middle, the button grid. It
// places itself by the configuration's window settings (docking, roll-up,
// the user's moves) and reports what the user does to it; the settings it
// reads, the controller writes, from what it reports.
class CMainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(const AppState& state);

    // The start is over: activation changes and moves are the user's now.
    void setInitialised();
    // The icon in the tray, where there is one (once; after the first paint).
    void showTrayIcon() { createTrayIcon(); }
    // Places and sizes the window by the configuration's window settings.
    void applyWindowSettings();
    void rollUp();
    void restoreFromRollUp();
    // A rolled-up window takes the auto-hide settings as they are now:
    // hidden in invisible mode or shown, its strip with its caption or not.
    void applyRollUpSettings();
    // Above the other windows by `TopMost`, through the window manager.
    void applyTopMost();
    // What the placement rules made of a move the window reported
    // (movedByUser): the place it goes back to, the layout against its edge.
    void answerUserMove(const MoveResult& result);
    bool rolledUp() const { return rolledUp_; }
    // The window manager is still answering the program's own placement.
    bool settling() const;
    // The tray icon's left click.
    void toggleWindowVisible();
    // Asked from the command line: shown in front (or the dialog open over
    // it), or hidden as the tray icon hides it.
    void showInFront();
    void hideToTray();
    // The start leaves the window hidden, in the tray, until it is asked for.
    void keepHiddenAtStart() { keptHidden_ = true; }

    // The caption, in the window and in the window manager's title.
    void setCaption(const QString& caption);
    // The strip of the rolled-up window, covering what it shows; null
    // before the first roll-up.
    QWidget* rollUpStrip() const;
    // The strip was pointed at or clicked: the window is asked back and
    // given the focus.
    void stripTouched();

    // The picture buttons of the menu bar, items of the bar itself: it is
    // as high as they are; the push-pin and the lock come first, the others
    // after the popups.
    void setMenuBarPictures(const std::vector<MenuBarPicture>& pictures, bool colour);
    // The popups of the menu bar, in their order: titles and enabling.
    void setMenuBarPopups(const std::vector<MenuBarPopup>& popups);
    // The menu bar as `MenuVisible` says (while the window is not rolled up).
    void setMenuBarShown(bool on);
    // The picture item with the command `id`; null when it is not shown.
    QAction* menuBarPicture(int id) const;
    // The tray icon's menu; it is filled by whoever fills the menu bar.
    QMenu* trayMenu() const { return trayMenu_; }

    // The grid in the middle of the window.
    void setView(CTarvoView* view);
    // The window manager's calls the window uses beyond Qt's; none until set.
    void setWindowManager(const WindowManagerCalls& calls) { windowManager_ = calls; }
    CTarvoView* view() const { return view_; }

Q_SIGNALS:
    // A picture of the menu bar was clicked.
    void commandRequested(int id);
    // The first file of a drop, with the slot of the grid it fell on (-1:
    // outside the buttons).
    // The dropped file's path, as the bytes of its name.
    void fileDropped(const QByteArray& path, int slot);
    // As each minute of the local clock begins (and once at the start).
    void clockTicked();
    // The window became active or lost the focus, once the start is over.
    void activationChanged(bool active, bool visible);
    // A right click on the menu bar outside its items.
    void menuBarRightClicked(const QPoint& globalPos);
    // The rolled-up window's strip was pointed at or clicked.
    void rolledUpStripTouched();
    // The menu bar gained or lost the room for its popups' long titles.
    void menuBarRoomChanged(bool longTitlesFit);
    void closing();
    // Its placement, in lengths as the configuration stores them. Placing
    // itself by the settings, the window docked at `edge` at `position`, or
    // found the size or place the settings keep.
    void docked(int edge, int position);
    void placementFound(const PlacementFound& found);
    // The user moved the window (answered by answerUserMove), or sized it
    // (the grid is fitted to the size by then).
    // `workArea` is that of the screen the window is on, in the same lengths.
    void movedByUser(const WindowRect& window, const WindowRect& workArea);
    void sizedByUser(int width, int height);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTick();
    void armClock();
    // The menu bar as the settings and the roll-up have it, taking its
    // height at once (the grid is laid out under it).
    void showMenuBar(bool on);
    // Whether the bar has room for the long titles, checked once the
    // changes of the moment are laid out.
    void checkMenuBarRoomLater();
    void checkMenuBarRoom();
    // Lengths as the configuration stores them, in the screen's pixels,
    // and as Qt places the window, in its device-independent ones.
    int stored(int length) const;
    int placed(int length) const;
    // The same for a place of the window (outer corner and size): the
    // corner counts the window manager's frame in the screen's pixels,
    // which a scale would round in Qt's.
    WindowRect stored(const WindowRect& place) const;
    WindowRect placed(const WindowRect& place) const;
    // The window manager's frame in the screen's pixels.
    QMargins screenFrame() const;
    // The grid laid out again for the window as it is now.
    void relayout();
    // The screen the window is on (or is being placed on) as the window
    // rules see it, for a window framed by `frame`.
    ScreenMetrics screenMetrics(const QMargins& frame) const;
    // The desktop's screens, in Qt's lengths, and the one the window is on.
    ScreenTable screenTable() const;
    ScreenArea currentScreen() const;
    // A place of the window (outer corner, inner size) with the window
    // manager's frame counted in its size.
    WindowRect outer(const WindowRect& place) const;
    // The screens were added, removed or changed: a window no longer on any
    // comes back onto the primary one, a docked or centred one is placed
    // again on its screen.
    void watchScreen(QScreen* screen);
    void followScreens();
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
    void showCaptionBar(bool on);
    // Changes a window flag without making the window anew.
    void setLiveWindowFlag(Qt::WindowType flag, bool on);

    const AppState& state_;
    CTarvoView* view_ = nullptr;
    QTimer* clock_;
    // The local minute the last tick was in; -1 before the first.
    qint64 shownMinute_ = -1;
    bool initialised_ = false;
    bool rolledUp_ = false;
    // Hidden from the start on, until first asked for.
    bool keptHidden_ = false;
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
    // While the settings place the window: where they put it, whose screen
    // the rules use.
    std::optional<WindowRect> placing_;
    QTimer* screensChanged_;
    int settleTicks_ = 0;
    int settleSteady_ = 0;
    bool captionBarShown_ = true;
    // Set once the window manager has framed the window the first time.
    bool framedOnce_ = false;
    std::vector<QAction*> pictures_;
    std::vector<MenuBarPicture> shownPictures_;
    bool colourPictures_ = true;
    // The window manager was asked to keep the window above the others.
    bool aboveAsked_ = false;
    // Whether the window manager has the window mapped, as last reported.
    bool exposed_ = false;
    QMenu* trayMenu_;
    bool trayMenuOpen_ = false;
    bool longTitlesFit_ = true;
    bool roomCheckPending_ = false;
    RollUpStrip* strip_ = nullptr;
    WindowManagerCalls windowManager_;
};

} // namespace tarvo
