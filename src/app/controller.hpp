#pragma once

#include "app/menus.hpp"
#include "app/remote_control.hpp"
#include "app/start_load.hpp"
#include "app/startup.hpp"
#include "app/window_rules.hpp"
#include "backup/backup_commands.hpp"
#include "categories/category_commands.hpp"
#include "categories/favorites_commands.hpp"
#include "config/configuration_manager.hpp"
#include "edit/adding.hpp"
#include "edit/button_edits.hpp"
#include "model/services.hpp"
#include "model/view_events.hpp"
#include "options/options_pages.hpp"
#include "schedule/minute_work.hpp"
#include "schedule/schedule_form.hpp"
#include "state/app_state.hpp"
#include "state/app_window.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "state/pending_edit.hpp"
#include "state/sounds.hpp"
#include "view/button_search.hpp"
#include "view/launching.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The program's state and every command on it. The windows report what the
// user did; the controller changes the state and tells the windows what to
// show. Commands are rows of one table, joined from the rows each feature
// gives (state/command_row.hpp); the rows work on the controller through
// CommandContext.
class AppController final : public MenuState, private ViewEvents, private CommandContext {
public:
    // `services.profile` is required.
    AppController(std::string programFolder, const Services& services, AppWindow& window);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // Before the window exists: the profile and the configuration to load.
    void begin();
    // The windows exist: they are given what they show before they first
    // show (the menu bar its pictures, so it has its height at once).
    void windowsMade();
    // Once the window shows: the load begins with the start-up category,
    // which is shown; the rest follows from the window's event loop
    // (AppWindow::post), and the first-use offers follow the end of the load.
    void firstDisplay();
    // While the start's load is under way: the commands that need the whole
    // model are disabled, and whatever the user does (a command, a click, a
    // key, a drop, a close) and the clock's tick wait for its end: the load
    // is finished first.
    bool loading() const { return load_.running(); }
    // The grid is on the screen: the sounds are made ready (the sound module
    // loaded and the device opened, off the GUI thread) once the start's load
    // has ended too, so that loading the module's libraries does not compete
    // with the load and its threads for the processor and the disk.
    void firstPainted();

    // What the user did.
    void execute(int id);
    void slotClicked(int slot);
    // The right button released over a slot: while an edit is pending the
    // release is its click; otherwise the slot's menu opens (with the edit
    // operations).
    void slotRightClicked(int slot);
    // The slot the button commands act on.
    int contextSlot() const override { return contextSlot_; }
    // The menu the right-clicked slot opens: the button menu with the
    // texts for its button, or the empty-slot menu; nothing over no slot.
    std::vector<MenuItem> slotMenu() const;
    void navigationKey(NavigationKey key);
    // Find by typing: open only with no edit pending and the load done; the
    // buttons of every category that match, best first; the one chosen
    // launches as a click on it would, or is shown in its category.
    bool searchAllowed() const { return !edit_.active() && !loading(); }
    std::vector<FoundButton> findButtons(const std::string& typed) const;
    void launchFound(ButtonLocation where);
    void showFound(ButtonLocation where);
    // The first file of a drop, on `slot` of the grid (-1: outside the
    // buttons), `rolledUp` while the window is rolled up to its strip.
    void fileDropped(const std::string& path, int slot, bool rolledUp);
    // The clock's tick, as a minute begins: the caption, then the minute's
    // work (chimes, due launches, alarms). It runs again inside an alarm
    // message that stays open into the next minute.
    void clockTicked();
    // The main window became active or lost the focus; `visible` false when
    // it is hidden (from the tray).
    void activationChanged(bool active, bool visible);
    // The strip of the rolled-up window was pointed at or clicked: it
    // comes back as activation brings it back.
    void rolledUpStripTouched();
    // Whether the menu bar has room for the long titles of its popups.
    void menuBarRoomChanged(bool longTitlesFit);
    // The main window's placement, as it reports it (lengths as the
    // configuration stores them): the settings follow the placement rules.
    // Placing the window by its settings docked it, or found the size or
    // place they keep; neither is a change of the configuration.
    void windowDocked(int edge, int position);
    void windowPlacementFound(const PlacementFound& found);
    // The user moved the window to `window`, on the screen whose work area
    // is `workArea`: where it must go back to, if anywhere, and whether it
    // lays out again against its edge.
    MoveResult windowMovedByUser(const WindowRect& window, const WindowRect& workArea = {});
    // The user sized the window, and the grid was fitted to the new size:
    // the size the window's placement keeps.
    void windowSizedByUser(int width, int height);
    // The next activation change comes from a window of the program's own
    // (help) and is no reason to roll up.
    void skipNextActivation() override { skipNextActivation_ = true; }
    // The main window is asked to close: the configuration is saved first.
    // False when the close is refused (the save failed and the user chose to
    // stay); then the window stays open.
    bool closing();
    // Asked to end from outside (a signal): the program closes as Exit
    // closes it once nothing is under way: no event of the windows or the
    // clock is running (nor a box or dialog one opened), no load and no
    // save. Then `ended` runs. The boxes that come meanwhile are for the
    // windows to answer by themselves.
    void endWhenFree(std::function<void()> ended);
    // The file of the configuration in use, which the windows watch: `watch`
    // is told of it whenever the configuration in use may have changed.
    std::string configurationFile() const;
    void watchConfigurationFile(std::function<void(const std::string&)> watch);
    // That file changed on disk and has settled: read again, or asked about,
    // as ConfigurationManager::fileChangedOnDisk() does. False when it is to
    // be looked at again later, as something is under way now.
    bool configurationFileChanged();
    // A message of the program's root, shown as an event of its own.
    void tell(const Message& message);
    // What a later start asked for on its command line.
    void remoteRequest(const RemoteRequest& request);
    // The toggle key as `GlobalToggleKey` names it now: taken when it
    // changed, and a key that cannot be taken told.
    void applyToggleKey();

    // Makes the category current and shows it; -1 shows the current one again.
    bool showCategory(int index) override;
    // Lays the grid out again by the current settings.
    void layoutGrid() override;
    // Flips `MenuVisible` when `toggle`, then attaches or takes off the menu
    // bar as it says; lays the grid out again when `relayout`.
    void setMenuBarVisible(bool toggle, bool relayout);

    // The menus' questions.
    bool enabled(int id, MenuPlace place) const override;
    std::optional<bool> checked(int id) const override;
    std::vector<MenuItem> listItems(MenuList list) const override;
    bool popupEnabled(const std::string& title, MenuPlace place) const override;
    // Whether the table or one of its ranges has the command.
    bool knows(int id) const;

    AppState& state() override { return state_; }
    const AppState& state() const override { return state_; }
    const PendingEdit& pendingEdit() const override { return edit_; }
    // Arms an edit, or gives it its source (the edit operations do this).
    void setPendingEdit(const PendingEdit& edit);
    ConfigurationManager& configurations() { return configurations_; }
    Launcher& launcher() { return launcher_; }
    ActionSounds& sounds() override { return sounds_; }
    ButtonEdits& edits() { return edits_; }
    ButtonAdding& adding() { return adding_; }
    CategoryCommands& categories() { return categories_; }
    FavoritesCommands& favorites() { return favorites_; }
    MinuteWork& minuteWork() { return minuteWork_; }
    // How a slot of the current category looks now.
    SlotFace faceOf(int slot) const;

    // The schedule list's two modes: the launches and the alarms.
    void showLaunchSchedule();
    void showAlarms();

private:
    const CommandRow* find(int id) const;
    const CommandRange* findRange(int id) const;

    // CommandContext: what the rows work on besides the above.
    const Services& services() const override;
    void setContextSlot(int slot) override;
    bool showForm(Form& form) override;
    void closeWindow() override;
    void runCommand(int id) override;

    // ViewEvents: what the model and the configuration code report.
    void redrawSlot(int slot) override;
    void showCurrentCategory() override;
    void rebuildMenus() override;
    void categoryLoaded(int loaded, int total) override;
    void modelReplaced() override;
    void configurationsChanged() override;
    void refreshCaption() override;
    // What the settings sheet asks of the window and the menus.
    OptionsHooks optionsHooks();

    // The caption is worked out once, when the event that changed it ends.
    void captionChanged() { captionStale_ = true; }
    void updateCaption();
    void showAllSlots();
    // Re-fits the grid's rows when an edit moved the last button.
    void refitGrid() override;
    GridState gridState() const;
    bool cancelPendingEdit();

    // One event from the windows or the clock, or a step of the start's
    // load, while it runs; at the end of the outermost one an end asked for
    // from outside follows.
    class Event;
    // Every event of the windows and the clock runs its work through here:
    // the start's load is finished first. The work is not run when the
    // load cannot be finished yet (a box of the load's own is open, and
    // that wait is what the event came from), unless `evenWhileTheLoadWaits`.
    // True when the work ran.
    template <typename Work> bool dispatch(Work&& work, bool evenWhileTheLoadWaits = false);
    // The start's load runs its steps as events from the event loop.
    void post(std::function<void()> work);
    // Ends the program when asked to and nothing is under way.
    void endIfAsked();
    // After the start's load: the undo log, the first-use offers, the menus.
    void afterStartupLoad(bool offerStarters);

    // What the pictures after "&Help" show now.
    MenuBarFacts menuBarFacts() const;
    // What the minute's work does through the program: launches, alarm
    // messages, the save, sounds, the schedule list and the menu bar.
    MinuteHooks minuteHooks();

    std::string workingFolder_;
    Services services_;
    AppWindow& window_;
    AppState state_;
    ActionSounds sounds_;
    ConfigurationManager configurations_;
    Startup startup_;
    StartLoad load_;
    Launcher launcher_;
    PendingEdit edit_;
    ButtonEdits edits_;
    ButtonAdding adding_;
    CategoryCommands categories_;
    FavoritesCommands favorites_;
    MinuteWork minuteWork_;
    std::vector<CommandRow> commands_;
    std::vector<CommandRange> ranges_;
    int categoriesRead_ = 0;
    int slotsLaidOut_ = -1;
    int contextSlot_ = -1;
    bool captionStale_ = false;
    bool skipNextActivation_ = false;
    // The events running now, the outermost counted too.
    int events_ = 0;
    // An end asked for from outside, and whether it is already posted.
    std::function<void()> ended_;
    bool endPosted_ = false;
    std::function<void(const std::string&)> watchFile_;
    // The grid was painted while the start's load was under way.
    bool soundsAfterLoad_ = false;
    std::string caption_;
    // What the menu bar was last given, so it is given only what changed.
    std::optional<std::vector<MenuBarPicture>> shownPictures_;
    bool shownColour_ = false;
    std::optional<std::vector<MenuBarPopup>> shownPopups_;
    bool longTitlesFit_ = true;
    // The toggle key's text as last applied.
    std::string toggleKey_;
};

} // namespace tarvo
