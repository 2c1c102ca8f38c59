#pragma once

#include "app/controller.hpp"
#include "app/ui/qt_ui.hpp"
#include "qt/window_manager.hpp"
#include "state/app_window.hpp"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QDialog;
class QMenu;

namespace tarvo {

class CMainFrame;
class ConfigurationWatch;
class CTarvoView;
class MenuBuilder;

// The program's windows around its controller: makes the main window, the
// grid and the menus, connects what they report to the controller, and
// shows what the controller pushes.
class CTarvoApp final : public QObject, private AppWindow {
    Q_OBJECT
public:
    // `services` gives the platform's services, with the windows' boxes
    // (the Ui it is handed) among them.
    CTarvoApp(std::string programFolder, const std::function<Services(Ui&)>& services);
    ~CTarvoApp() override;

    // Starts the program: the profile, the configuration, the window, the
    // first-use offers.
    void start();
    bool started() const { return started_; }
    // The start leaves the window hidden in the tray (where there is one).
    void setStartHidden(bool hidden) { startHidden_ = hidden; }
    // How the toggle key is taken from every program (none: given back);
    // without it there is no such key.
    void setToggleKeyGrabber(std::function<KeyGrab(const std::optional<KeyChord>&)> grab) {
        grabKey_ = std::move(grab);
    }
    // The windowing system's calls the main window uses beyond Qt's (its
    // task bar entry, its frame, a round trip); before the start.
    void setWindowManager(const WindowManagerCalls& calls);
    // Asked to end by a signal: no one is left to answer, so the boxes and
    // dialogs up close and later ones answer by themselves; the program
    // closes as Exit closes it once nothing is under way, and the event
    // loops end.
    void endUnattended();

    // Shows the forms of type F by `show` in place of their dialog, for a
    // program that plays the user itself (the window-manager tests' probe).
    template <class F, class Show> void showFormsBy(Show show) { dialogs_.add<F>(std::move(show)); }

    AppController& controller() { return controller_; }
    AppState& state() { return controller_.state(); }
    QtUi& ui() { return ui_; }
    CMainFrame* mainFrame() const { return frame_.get(); }
    CTarvoView* view() const { return view_; }
    // A popup of the menu bar by its title ("Confi&gurations"); null when
    // there is none.
    QMenu* menuBarPopup(const QString& title) const;
    // The menus' items: the menu bar's popups and the tray's menu are
    // filled once the start has settled, or earlier as one of them opens or
    // a key is pressed; at once for a start hidden in the tray.
    bool menusComplete() const { return menusComplete_; }
    void completeMenus();

private:
    void showWindowMenu(const QPoint& globalPos);

    // AppWindow.
    void setCaption(const std::string& caption) override;
    void showSlots(const std::vector<SlotFace>& faces, const GridState& grid) override;
    void showSlot(int slot, const SlotFace& face) override;
    void layoutGrid(const GridState& grid) override;
    void focusSlot(int slot) override;
    void paintNow() override;
    void post(std::function<void()> work) override;
    void setMenuBarPictures(const std::vector<MenuBarPicture>& pictures, bool colour) override;
    void setMenuBarPopups(const std::vector<MenuBarPopup>& popups) override;
    void setMenuBarVisible(bool visible) override;
    void applyWindowSettings() override;
    void rollUp() override;
    void restoreFromRollUp() override;
    void applyRollUpSettings() override;
    void applyTopMost() override;
    void closeWindow() override;
    void showInFront() override;
    void hideToTray() override;
    void toggleShown() override;
    void showSearch(const std::string& text) override;
    KeyGrab grabToggleKey(const std::optional<KeyChord>& chord) override;
    bool canGrabToggleKey() const override { return static_cast<bool>(grabKey_); }
    bool showForm(Form& form) override;
    void showSlotMenu(const std::vector<MenuItem>& items) override;
    void showAlarmMessage(const AlarmMessage& message) override;
    void startSettled() override;
    // Once the window is painted (at once, hidden) and the start has
    // settled: what neither paint needs, the menus' items and the tray's icon.
    void afterFirstPaint();
    void whenPaintedAndSettled();

    // Each form's dialog: one line a dialog.
    void registerDialogs();

    QtUi ui_;
    Services services_;
    AppController controller_;
    std::unique_ptr<CMainFrame> frame_;
    CTarvoView* view_;
    MenuBuilder* menus_ = nullptr;
    // The menu bar's popups, made with their titles before the first paint.
    std::vector<QMenu*> barMenus_;
    bool menusComplete_ = false;
    bool painted_ = false;
    bool settled_ = false;
    bool restDone_ = false;
    // Completes the menus at the first key, before the shortcuts are looked up.
    QObject* menuKeys_ = nullptr;
    // The window menu, made with its first opening and brought up to date by
    // each later one.
    QPointer<QMenu> windowMenu_;
    // The Organize Favorites dialog while it is up: the properties of an
    // item open over it.
    QDialog* favoritesDialog_ = nullptr;
    FormRegistry dialogs_;
    // Where the right button was released over the grid: the slot's menu opens there.
    QPoint slotMenuPos_;
    bool started_ = false;
    bool startHidden_ = false;
    std::function<KeyGrab(const std::optional<KeyChord>&)> grabKey_;
    // The popups' titles and enabling as last given, for popups made after.
    std::vector<MenuBarPopup> popups_;
    // The schedule list while it is open: the schedule dialog opens over it.
    QPointer<QWidget> scheduleList_;
    // The settings sheet while it is open: the dialogs it opens go over it.
    QPointer<QWidget> optionsSheet_;
    // The configuration file, for changes made by other programs.
    ConfigurationWatch* configurationWatch_ = nullptr;
};

} // namespace tarvo
