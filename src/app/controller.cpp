#include "app/controller.hpp"

#include "app/app_commands.hpp"
#include "app/caption.hpp"
#include "app/configuration_commands.hpp"
#include "categories/category_rows.hpp"
#include "categories/organize_categories_form.hpp"
#include "categories/organize_favorites_form.hpp"
#include "categories/startup_category_form.hpp"
#include "edit/adding.hpp"
#include "edit/button_forms.hpp"
#include "edit/edit_commands.hpp"
#include "edit/undo.hpp"
#include "icons/consolidate.hpp"
#include "icons/icon_choice_commands.hpp"
#include "icons/icon_commands.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "options/default_sounds_form.hpp"
#include "options/option_commands.hpp"
#include "options/options_sheet.hpp"
#include "options/startup_link.hpp"
#include "schedule/alarm_message.hpp"
#include "schedule/schedule_commands.hpp"
#include "schedule/schedule_list_form.hpp"
#include "starter/starter_categories.hpp"
#include "starter/starter_commands.hpp"
#include "state/commands.hpp"
#include "tutorial/tutorial_commands.hpp"
#include "view/button_face.hpp"
#include "view/grid_layout.hpp"
#include "view/launch_commands.hpp"

#include <algorithm>
#include <utility>

namespace tarvo {

const CommandRow* AppController::find(int id) const {
    const auto found = std::find_if(commands_.begin(), commands_.end(),
                                    [id](const CommandRow& c) { return c.id == id; });
    return found == commands_.end() ? nullptr : &*found;
}

const CommandRange* AppController::findRange(int id) const {
    const auto found = std::find_if(ranges_.begin(), ranges_.end(), [id](const CommandRange& r) {
        return id >= r.first && id < r.end;
    });
    return found == ranges_.end() ? nullptr : &*found;
}

AppController::AppController(std::string programFolder, const Services& services, AppWindow& window)
    : workingFolder_(std::move(programFolder)), services_(services), window_(window),
      state_(workingFolder_), sounds_(state_, services.sounds),
      configurations_(state_, services_, *services.profile),
      startup_(state_, services_, *services.profile, configurations_),
      load_(
          startup_, configurations_, [this](std::function<void()> work) { post(std::move(work)); },
          [this](bool offerStarters) { afterStartupLoad(offerStarters); }),
      launcher_(state_, services_, sounds_), edits_(state_, services_, sounds_, edit_),
      adding_(state_, services_, sounds_, launcher_), categories_(state_, services.ui, sounds_),
      favorites_(state_, services_, sounds_), minuteWork_(state_, services.clock, minuteHooks()) {
    state_.model.setViewEvents(this);
    configurations_.starterSet = starterSet(*this);
    edits_.moveFocus = [this](int slot) { window_.focusSlot(slot); };
    adding_.consolidateButtonIcon = [this](int category, int slot) {
        consolidateButtonIconOrReport(state_, services_.ui, category, slot);
    };
    adding_.startFileBackup = [this](const std::string& path) { backUpPath(*this, path); };
    launcher_.addButtonsFrom = [this](const std::string& folder) {
        if (const std::optional<int> slot = adding_.firstEmptySlotOrReport()) {
            if (adding_.addButtonsFromFiles(*slot, folder) == 1) {
                afterAdding(*this, *slot);
            }
        }
    };
    // Each feature's commands, joined into the one table.
    CommandRows rows = appCommands(*this, services_.help);
    rows += configurationCommands(*this, configurations_);
    rows += launchCommands(*this, launcher_);
    rows += optionCommands(*this);
    rows += optionsSheetCommands(*this, [this] { return optionsHooks(); });
    rows += editCommands(*this, edits_, adding_, launcher_);
    rows += iconCommands(*this);
    rows += iconChoiceCommands(*this);
    rows += categoryRows(*this, categories_, favorites_, launcher_,
                         [this] { return configurations_.saveConfiguration(); });
    rows += scheduleCommands(*this, minuteWork_, edits_);
    rows += starterCommands(*this);
    rows += tutorialCommands(*this, [this] { window_.restoreFromRollUp(); });
    rows += backupCommands(*this);
    commands_ = std::move(rows.commands);
    ranges_ = std::move(rows.ranges);
}

// Detaches the view before the members go: the model is part of state_ and would otherwise still
// hold a pointer to a controller that is being taken apart.
AppController::~AppController() {
    state_.model.setViewEvents(nullptr);
}

void AppController::begin() {
    startup_.begin(workingFolder_);
}

void AppController::windowsMade() {
    rebuildMenus();
    updateCaption();
}

void AppController::firstDisplay() {
    load_.begin();
    updateCaption();
}

// Preparing the sounds waits while the start's load is still going; the flag makes
// afterStartupLoad() do it then.
void AppController::firstPainted() {
    if (loading()) {
        soundsAfterLoad_ = true;
    } else {
        sounds_.prepare();
    }
}

class AppController::Event {
public:
    explicit Event(AppController& controller) : controller_(controller) { ++controller_.events_; }
    ~Event() {
        if (--controller_.events_ == 0) {
            // A load marks the caption at each category it reads; the
            // window shows it once the event is over.
            controller_.updateCaption();
            controller_.endIfAsked();
        }
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

private:
    AppController& controller_;
};

template <typename Work> bool AppController::dispatch(Work&& work, bool evenWhileTheLoadWaits) {
    const Event event(*this);
    if (!load_.finishBeforeAnything() && !evenWhileTheLoadWaits) {
        return false;
    }
    work();
    return true;
}

void AppController::post(std::function<void()> work) {
    window_.post([this, work = std::move(work)] {
        const Event event(*this);
        work();
    });
}

void AppController::endWhenFree(std::function<void()> ended) {
    ended_ = std::move(ended);
    if (events_ == 0) {
        endIfAsked();
    }
}

std::string AppController::configurationFile() const {
    return configurationPath(state_, ConfigurationKind::Configuration);
}

void AppController::watchConfigurationFile(std::function<void(const std::string&)> watch) {
    watchFile_ = std::move(watch);
    if (watchFile_) {
        watchFile_(configurationFile());
    }
}

bool AppController::configurationFileChanged() {
    // Inside another event (a box of its own is open) the model is in use.
    if (events_ > 0 || load_.running()) {
        return false;
    }
    using DiskChange = ConfigurationManager::DiskChange;
    DiskChange change = DiskChange::Later;
    dispatch([this, &change] { change = configurations_.fileChangedOnDisk(); });
    return change != DiskChange::Later;
}

void AppController::tell(const Message& message) {
    const Event event(*this);
    showMessage(state_, services_.ui, message);
}

void AppController::remoteRequest(const RemoteRequest& request) {
    dispatch([&] {
        using Action = RemoteRequest::Action;
        // A dialog is the user's business: it comes to the front, and the
        // window stays as it is under it.
        if (state_.modalDialogOpen) {
            window_.showInFront();
            if (request.action != Action::Show) {
                showMessage(state_, services_.ui, requestWaitsMessage());
            }
            return;
        }
        switch (request.action) {
        case Action::Show:
            window_.showInFront();
            break;
        case Action::Hide:
            window_.hideToTray();
            break;
        case Action::Toggle:
            window_.toggleShown();
            break;
        case Action::Search:
            window_.showSearch(request.text);
            break;
        case Action::Category: {
            window_.showInFront();
            const int index = state_.model.findCategoryByName(request.text);
            if (index < 0) {
                showMessage(state_, services_.ui, unknownCategoryMessage(request.text));
            } else if (index != state_.model.currentCategoryIndex()) {
                showCategory(index);
                sounds_.playActionSound(changeCategorySoundName);
            }
            break;
        }
        }
        updateCaption();
    });
}

void AppController::applyToggleKey() {
    const std::string text = state_.settings.GlobalToggleKey;
    if (text == toggleKey_) {
        return;
    }
    toggleKey_ = text;
    if (text.empty()) {
        window_.grabToggleKey(std::nullopt);
        return;
    }
    const std::optional<KeyChord> chord = parseKeyChord(text);
    if (!chord) {
        window_.grabToggleKey(std::nullopt);
        showMessage(state_, services_.ui, invalidToggleKeyMessage(text));
        return;
    }
    if (const std::optional<Message> told =
            toggleKeyMessage(keyChordText(*chord), window_.grabToggleKey(chord))) {
        showMessage(state_, services_.ui, *told);
    }
}

void AppController::endIfAsked() {
    if (!ended_ || endPosted_ || events_ > 0 || state_.modalDialogOpen ||
        state_.loadingConfiguration || state_.savingConfiguration) {
        return;
    }
    // From the event loop, once the event that freed the program is over.
    endPosted_ = true;
    window_.post([this] {
        endPosted_ = false;
        if (events_ > 0 || state_.modalDialogOpen || state_.loadingConfiguration ||
            state_.savingConfiguration) {
            // Busy again: the end of what runs now asks once more.
            return;
        }
        const std::function<void()> ended = std::exchange(ended_, nullptr);
        execute(command::exit);
        ended();
    });
}

void AppController::afterStartupLoad(bool offerStarters) {
    if (soundsAfterLoad_) {
        soundsAfterLoad_ = false;
        sounds_.prepare();
    }
    // Edits are recorded from the first load on.
    state_.undoLog.restart();
    // The caption counted the categories read; now it shows the one shown.
    captionChanged();
    updateCaption();
    makeIconsFolderOrReport(state_, services_.ui);
    if (startup_.finish(offerStarters)) {
        runCommand(command::tutorial);
    }
    rebuildMenus();
    updateCaption();
    minuteWork_.raisePassedAlarms();
    applyToggleKey();
    window_.startSettled();
}

// --- what the user did ---

void AppController::execute(int id) {
    dispatch([&] {
        const CommandRow* row = find(id);
        if (!enabled(id, MenuPlace::MenuBar) &&
            !(row && row->refusesAloud && row->refusesAloud(MenuPlace::MenuBar))) {
            return;
        }
        if (row) {
            row->run();
        } else if (const CommandRange* range = findRange(id)) {
            range->run(id);
        }
        // A configuration just loaded may hold one-time alarms that passed,
        // and another toggle key.
        minuteWork_.raisePassedAlarms();
        applyToggleKey();
        refitGrid();
        updateCaption();
        // Whatever the command changed that the menu bar shows.
        rebuildMenus();
    });
}

void AppController::slotClicked(int slot) {
    dispatch([&] {
        switch (clickStep(edit_)) {
        case ClickStep::Launch:
            if (slot >= 0 && slot < SLOTS_PER_CATEGORY && state_.model.isSlotEmpty(-1, slot)) {
                sounds_.playActionSound(adding::clickSound);
                addButtons(*this, adding_, AddBy::Files, slot);
            } else {
                launcher_.pressCheck(slot);
            }
            break;
        case ClickStep::ChooseSource:
        case ClickStep::Complete:
            edits_.buttonClick(slot);
            break;
        }
        refitGrid();
        updateCaption();
    });
}

void AppController::slotRightClicked(int slot) {
    dispatch([&] {
        contextSlot_ = slot;
        if (edit_.active()) {
            slotClicked(slot);
            return;
        }
        // The button menu's texts are the button's: the menu is made anew each time.
        const std::vector<MenuItem> menu = slotMenu();
        if (!menu.empty()) {
            window_.showSlotMenu(menu);
        }
    });
}

void AppController::navigationKey(NavigationKey key) {
    dispatch([&] {
        const bool several = state_.model.categoryCount() > 1;
        switch (key) {
        case NavigationKey::Escape:
        case NavigationKey::Home:
            cancelPendingEdit();
            break;
        case NavigationKey::Up:
        case NavigationKey::PageUp:
            if (several) {
                tarvo::stepCategory(*this, -1);
            }
            break;
        case NavigationKey::Down:
        case NavigationKey::PageDown:
            if (several) {
                tarvo::stepCategory(*this, 1);
            }
            break;
        }
        updateCaption();
    });
}

std::vector<FoundButton> AppController::findButtons(const std::string& typed) const {
    return foundButtons(state_.model, typed);
}

void AppController::launchFound(ButtonLocation where) {
    dispatch([&] {
        if (!edit_.active() && state_.model.buttonAt(where.category, where.slot)) {
            launcher_.pressCheck(where.category, where.slot);
        }
        updateCaption();
    });
}

void AppController::showFound(ButtonLocation where) {
    dispatch([&] {
        if (!state_.model.buttonAt(where.category, where.slot)) {
            return;
        }
        const bool other = where.category != state_.model.currentCategoryIndex();
        showCategory(where.category);
        if (other) {
            sounds_.playActionSound(changeCategorySoundName);
        }
        window_.focusSlot(where.slot);
        updateCaption();
    });
}

void AppController::fileDropped(const std::string& path, int slot, bool rolledUp) {
    dispatch([&] {
        if (const std::optional<int> added = adding_.addDroppedFile(path, slot, rolledUp).addedAt) {
            afterAdding(*this, *added);
        }
        refitGrid();
        updateCaption();
    });
}

void AppController::clockTicked() {
    // The minute's work needs every launch and alarm; inside a box of the
    // load it waits, as it does during any load.
    dispatch(
        [this] {
            captionChanged();
            updateCaption();
            minuteWork_.tick();
            // The alarm picture follows the time; a medium may have come or gone.
            rebuildMenus();
            refitGrid();
            updateCaption();
        },
        true);
}

MinuteHooks AppController::minuteHooks() {
    MinuteHooks hooks;
    hooks.launch = [this](int category, int slot) {
        launcher_.launch(category, slot, LaunchOrigin::Schedule);
    };
    hooks.raiseAlarm = [this](const std::string& message) {
        window_.showAlarmMessage(alarmMessage(message, services_.clock.now()));
    };
    hooks.save = [this] { configurations_.saveConfiguration(); };
    hooks.playSound = [this](std::string_view name) { sounds_.playActionSound(name); };
    hooks.refreshScheduleList = [this] {
        if (state_.openScheduleList) {
            state_.openScheduleList->refill();
        }
    };
    hooks.rebuildIndicators = [this] { rebuildMenus(); };
    return hooks;
}

void AppController::activationChanged(bool active, bool visible) {
    // A box or dialog of the program's own takes the focus without rolling up.
    if (state_.modalDialogOpen) {
        return;
    }
    const bool skip = std::exchange(skipNextActivation_, false);
    if (skip || !state_.settings.AutoHide) {
        return;
    }
    if (active) {
        window_.restoreFromRollUp();
    } else if (visible && !state_.autoHideHeld) {
        // A window hidden from the tray has nothing to roll up.
        window_.rollUp();
    }
}

void AppController::rolledUpStripTouched() {
    // Whatever auto-hide says by now: a strip is no place to leave a window.
    if (!state_.modalDialogOpen) {
        window_.restoreFromRollUp();
    }
}

void AppController::menuBarRoomChanged(bool longTitlesFit) {
    if (longTitlesFit != longTitlesFit_) {
        longTitlesFit_ = longTitlesFit;
        rebuildMenus();
    }
}

void AppController::windowDocked(int edge, int position) {
    storeDock(state_.settings, edge, position);
}

void AppController::windowPlacementFound(const PlacementFound& found) {
    storePlacement(state_.settings, found);
}

MoveResult AppController::windowMovedByUser(const WindowRect& window, const WindowRect& workArea) {
    const MoveResult result = userMoved(state_.settings, window, workArea);
    if (result.modified) {
        state_.model.markModified();
    }
    return result;
}

void AppController::windowSizedByUser(int width, int height) {
    userSizingStarted(state_.settings);
    storeUserSize(state_.settings, width, height);
    state_.model.markModified();
}

bool AppController::closing() {
    // Only a whole model is ever saved.
    bool closes = false;
    dispatch([this, &closes] { closes = configurations_.saveBeforeClose(); });
    return closes;
}

// --- the grid ---

SlotFace AppController::faceOf(int slot) const {
    SlotFace face;
    const LaunchButton* button = state_.model.buttonAt(-1, slot);
    const int current = state_.model.currentCategoryIndex();
    if (button) {
        face.occupied = true;
        face.icon = button->icon();
        face.line1 = button->buttonTextLine1();
        face.line2 = button->buttonTextLine2();
    }
    face.name = slotAccessibleName(button, slot);
    face.description = slotAccessibleDescription(button);
    if (state_.settings.DisplayPopupText) {
        face.tip = popupTextFor(button, slot, editAsShown(edit_, current));
    }
    // The source of a pending edit is shown disabled in its own category only.
    face.enabled =
        !(edit_.sourceChosen() && edit_.sourceCategory == current && edit_.sourceSlot == slot);
    return face;
}

GridState AppController::gridState() const {
    return {state_.settings, slotsInUse(state_.model)};
}

// Sends the faces of all slots together with the grid, for changes that can touch any slot, such
// as another category or another pending edit.
void AppController::showAllSlots() {
    std::vector<SlotFace> faces;
    faces.reserve(SLOTS_PER_CATEGORY);
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        faces.push_back(faceOf(slot));
    }
    const GridState grid = gridState();
    // Remembers the count this layout was made for; refitGrid() compares with it, so each place
    // that sends a grid has to record it.
    slotsLaidOut_ = grid.slotsInUse;
    window_.showSlots(faces, grid);
}

// Cheap enough to call after every action. When the grid was laid out for 12 slots in use and
// there are now 13, it is laid out again; after a plain launch the counts are equal and nothing is
// sent.
void AppController::refitGrid() {
    if (slotsInUse(state_.model) != slotsLaidOut_) {
        layoutGrid();
    }
}

std::vector<MenuItem> AppController::slotMenu() const {
    if (contextSlot_ < 0 || contextSlot_ >= SLOTS_PER_CATEGORY) {
        return {};
    }
    const LaunchButton* button = contextButton();
    return button ? buttonMenu(button) : emptySlotMenu();
}

// Shows a category, or with -1 redraws the current one. An index in range that has no category
// leaves the current one in place but still redraws it. False comes back for an index outside the
// range, such as -2 or MAX_CATEGORIES, and then nothing changes.
bool AppController::showCategory(int index) {
    if (index < -1 || index >= MAX_CATEGORIES) {
        return false;
    }
    if (index >= 0 && state_.model.category(index)) {
        state_.model.setCurrentCategoryIndex(index);
    }
    // Once the main window is closing no more slots are sent to it.
    if (!state_.closingMainWindow) {
        showAllSlots();
    }
    captionChanged();
    updateCaption();
    return true;
}

// Sends the grid's measures without the faces, so it suits a change of settings or slot count;
// changed faces need redrawSlot() or showAllSlots().
void AppController::layoutGrid() {
    if (!state_.closingMainWindow) {
        const GridState grid = gridState();
        slotsLaidOut_ = grid.slotsInUse;
        window_.layoutGrid(grid);
    }
}

// Changes the pending edit together with all that shows it: tips and the disabled source on the
// slots, the greyed popups of the menu bar, and the caption. Assigning edit_ directly leaves those
// refreshes to the caller.
void AppController::setPendingEdit(const PendingEdit& edit) {
    edit_ = edit;
    showAllSlots();
    rebuildMenus();
    captionChanged();
    updateCaption();
}

bool AppController::cancelPendingEdit() {
    return edits_.cancelPending();
}

// --- what the model reports ---

void AppController::redrawSlot(int slot) {
    // A number outside the grid is ignored, so the model may report a slot without checking it
    // first.
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        window_.showSlot(slot, faceOf(slot));
    }
}

void AppController::showCurrentCategory() {
    showCategory(-1);
    // A load shows the category it filled first and reads on: that category
    // is painted now, once, and only the caption follows the rest.
    if (state_.loadingConfiguration && !state_.closingMainWindow) {
        window_.paintNow();
    }
}

void AppController::rebuildMenus() {
    std::vector<MenuBarPicture> pictures = menuBarPictures(state_.settings, menuBarFacts());
    const bool colour = state_.settings.MenuColorBitmaps;
    if (pictures != shownPictures_ || colour != shownColour_) {
        shownPictures_ = pictures;
        shownColour_ = colour;
        window_.setMenuBarPictures(pictures, colour);
    }
    std::vector<MenuBarPopup> popups =
        menuBarPopups(state_.settings, edit_.active(), longTitlesFit_);
    for (MenuBarPopup& popup : popups) {
        popup.enabled = popup.enabled && !load_.holdsBackPopup(popup.title);
    }
    if (popups != shownPopups_) {
        shownPopups_ = popups;
        window_.setMenuBarPopups(popups);
    }
}

// With toggle the setting is flipped first; without it the setting as it stands is applied, as
// after a load. The caller passes relayout as false when the grid is laid out by other means.
void AppController::setMenuBarVisible(bool toggle, bool relayout) {
    // Not marked modified here: whoever changes the setting for the user
    // (the options) does that; docking and loading only apply it.
    if (toggle) {
        state_.settings.MenuVisible = !state_.settings.MenuVisible;
    }
    window_.setMenuBarVisible(state_.settings.MenuVisible);
    // The popups an edit greys are the bar's while it shows, else the copy's.
    rebuildMenus();
    if (relayout) {
        layoutGrid();
    }
}

void AppController::categoryLoaded(int loaded, int) {
    // The load has put new buttons in place of those a pending edit named.
    edit_ = PendingEdit{};
    categoriesRead_ = loaded;
    // Pushed when the turn of the loop ends: a caption for every category
    // read within one turn would never reach the screen.
    captionChanged();
}

void AppController::modelReplaced() {
    // The buttons a pending edit named are gone with the old model.
    edit_ = PendingEdit{};
    rebuildMenus();
    window_.applyWindowSettings();
    setMenuBarVisible(false, false);
    captionChanged();
    if (watchFile_) {
        watchFile_(configurationFile());
    }
}

void AppController::configurationsChanged() {
    captionChanged();
    // A rename, or a save under another name, moves the configuration in use.
    if (watchFile_) {
        watchFile_(configurationFile());
    }
}

OptionsHooks AppController::optionsHooks() {
    OptionsHooks hooks;
    // The window reads its place and size from the settings.
    hooks.placeWindow = [this] { window_.applyWindowSettings(); };
    // Keep on Top alone: placing the window again would move it.
    hooks.applyTopMost = [this] { window_.applyTopMost(); };
    hooks.applyInvisibleMode = [this] { window_.applyRollUpSettings(); };
    hooks.showMenuBar = [this] { setMenuBarVisible(false, true); };
    hooks.rebuildMenuCaptions = [this] { rebuildMenus(); };
    hooks.rebuildMenuPictures = [this] { rebuildMenus(); };
    hooks.refreshCaption = [this] {
        captionChanged();
        updateCaption();
    };
    hooks.dateTimePreview = [this](int weekday, int date, int time) {
        return dateTimeText(state_.settings, services_.clock.now(), weekday, date, time);
    };
    hooks.startupLinkExists = [this] { return StartupLink(state_, services_).exists(); };
    hooks.createStartupLink = [this] { StartupLink(state_, services_).create(); };
    hooks.deleteStartupLink = [this] { StartupLink(state_, services_).remove(); };
    hooks.toggleKeyGrabbable = [this] { return window_.canGrabToggleKey(); };
    hooks.applyToggleKey = [this] { applyToggleKey(); };
    return hooks;
}

void AppController::refreshCaption() {
    captionChanged();
}

void AppController::updateCaption() {
    if (!captionStale_) {
        return;
    }
    captionStale_ = false;
    CaptionInputs inputs;
    inputs.edit = edit_;
    inputs.now = services_.clock.now();
    inputs.categoriesRead = categoriesRead_;
    inputs.specialCaptionFilePresent =
        files::exists(path::join(state_.programFolder, specialCaptionFile));
    const std::optional<std::string> caption = captionText(state_, inputs);
    if (caption && *caption != caption_) {
        caption_ = *caption;
        window_.setCaption(caption_);
    }
}

// --- the menus ---

bool AppController::knows(int id) const {
    return find(id) != nullptr || findRange(id) != nullptr;
}

bool AppController::enabled(int id, MenuPlace place) const {
    if (load_.holdsBack(find(id))) {
        return false;
    }
    const CommandRow* row = find(id);
    if (!row) {
        return findRange(id) != nullptr;
    }
    // The window and tray menus' copy may have rules of its own.
    if (place != MenuPlace::MenuBar && row->enabledInCopy) {
        return row->enabledInCopy();
    }
    return !row->enabled || row->enabled(place);
}

std::optional<bool> AppController::checked(int id) const {
    if (const CommandRow* row = find(id)) {
        return row->checked ? std::optional(row->checked()) : std::nullopt;
    }
    if (const CommandRange* range = findRange(id)) {
        return range->checked(id);
    }
    return std::nullopt;
}

bool AppController::popupEnabled(const std::string& title, MenuPlace place) const {
    if (load_.holdsBackPopup(title)) {
        return false;
    }
    return tarvo::popupEnabled(title, place, state_.settings, edit_.active());
}

// The items are made anew at each call and nothing is kept here, so a menu opened later follows
// categories, favorites and configurations that have changed since.
std::vector<MenuItem> AppController::listItems(MenuList list) const {
    switch (list) {
    case MenuList::Configurations:
        return configurationItems(configurations_.configurationNames());
    case MenuList::Categories:
        return categoryItems(state_.model);
    case MenuList::WindowCategories:
        return windowCategoryItems(state_.model);
    case MenuList::Favorites:
        return favoritesMenuItems(state_.favorites);
    case MenuList::None:
        break;
    }
    return {};
}

// --- what the rows work on ---

const Services& AppController::services() const {
    return services_;
}

void AppController::setContextSlot(int slot) {
    contextSlot_ = slot;
}

bool AppController::showForm(Form& form) {
    const ModalDialogScope modal(state_);
    return window_.showForm(form);
}

void AppController::closeWindow() {
    window_.closeWindow();
}

void AppController::runCommand(int id) {
    if (const CommandRow* row = find(id)) {
        row->run();
    }
}

void AppController::showLaunchSchedule() {
    showScheduleList(*this, minuteWork_, ScheduleMode::Launch);
}

void AppController::showAlarms() {
    showScheduleList(*this, minuteWork_, ScheduleMode::Alarm);
}

MenuBarFacts AppController::menuBarFacts() const {
    MenuBarFacts facts;
    facts.categoryCount = state_.model.categoryCount();
    facts.removableMedium =
        state_.settings.MenuShowADrive && services_.shell.removableMedium().has_value();
    facts.anyAlarm = anyAlarm(state_);
    facts.alarmDueSoon = facts.anyAlarm && alarmDueWithin(state_, services_.clock.now(), 5);
    facts.anyButtonSchedule = anyButtonSchedule(state_);
    facts.screenSaver = state_.settings.MenuShowScreenSaver && launcher_.screenSaverAvailable();
    return facts;
}

} // namespace tarvo
