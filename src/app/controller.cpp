#include "app/controller.hpp"

#include "app/caption.hpp"
#include "app/commands.hpp"
#include "categories/organize_categories_form.hpp"
#include "categories/organize_favorites_form.hpp"
#include "categories/startup_category_form.hpp"
#include "edit/adding.hpp"
#include "edit/button_forms.hpp"
#include "edit/undo.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "schedule/alarm_message.hpp"
#include "schedule/schedule_list_form.hpp"
#include "view/button_face.hpp"
#include "view/button_layout_form.hpp"
#include "view/grid_layout.hpp"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {
// The menu bar's removable-medium picture, clicked after the medium went.
constexpr std::string_view noMediumCaption = "No Removable Medium";
constexpr std::string_view noMediumText = "No removable medium is mounted now.";
} // namespace

// The rules the rows share.
namespace rule {
bool noEditPending(const AppController& c, MenuPlace) {
    return !c.pendingEdit().active();
}

// The two context menus open only while no edit is pending.
const LaunchButton* menuButton(const AppController& c) {
    return c.pendingEdit().active() ? nullptr : c.state().model.buttonAt(-1, c.contextSlot());
}
bool onButton(const AppController& c, MenuPlace) {
    return menuButton(c) != nullptr;
}
bool onEmptySlot(const AppController& c, MenuPlace) {
    const int slot = c.contextSlot();
    return !c.pendingEdit().active() && slot >= 0 && slot < SLOTS_PER_CATEGORY &&
           c.state().model.isSlotEmpty(-1, slot);
}
bool canCopyIcon(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && !b->iconFromShell() && !b->iconFile().empty();
}
bool canShift(const AppController& c, bool forward) {
    return menuButton(c) && c.state().model.findEmptySlot(-1, c.contextSlot(), forward) >= 0;
}
bool canEditPopupText(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && c.state().settings.DisplayPopupText && !b->isSpecialFolder();
}
bool hasIconFile(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && !b->iconFile().empty();
}
bool showsOwnIcon(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && !(b->icon().kind == IconSource::Kind::BuiltIn &&
                  b->icon().builtIn == BuiltInIcon::DefaultButton);
}
bool isApplication(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && b->isExe();
}
bool isApplicationOrDocument(const AppController& c, MenuPlace) {
    const LaunchButton* b = menuButton(c);
    return b && (b->isExe() || b->isDocument());
}
bool canAdd(const AppController& c, MenuPlace place) {
    return noEditPending(c, place) && c.state().model.findEmptySlot(-1, 0, true) >= 0;
}
bool canCreateCategory(const AppController& c, MenuPlace place) {
    return noEditPending(c, place) && c.state().model.firstFreeCategoryIndex() >= 0;
}
bool severalCategories(const AppController& c, MenuPlace place) {
    return noEditPending(c, place) && c.state().model.categoryCount() >= 2;
}
bool beforeLastButton(const AppController& c, MenuPlace place) {
    return onEmptySlot(c, place) && c.contextSlot() < c.state().model.lastUsedSlot(-1);
}
bool canAddAllSpecial(const AppController& c, MenuPlace) {
    // The eight special buttons need eight empty slots.
    return c.state().model.buttonCount(-1) <= SLOTS_PER_CATEGORY - 8;
}
bool hasButtons(const AppController& c, MenuPlace place) {
    return noEditPending(c, place) && c.state().model.buttonCount(-1) > 0;
}
bool hasSchedules(const AppController& c, MenuPlace place) {
    return noEditPending(c, place) && anyButtonSchedule(c.state());
}

} // namespace rule

const std::vector<AppController::Command>& AppController::commands() {
    using C = AppController;
    static const std::vector<Command> table = {
        {command::configurationCreate, [](C& c) { c.configurations_.createConfiguration(); }},
        {command::configurationSave, [](C& c) { c.configurations_.saveConfiguration(); },
         [](const C& c, MenuPlace) { return c.configurations_.canSave(); }},
        {command::configurationSaveAs, [](C& c) { c.configurations_.saveConfigurationAs({}); }},
        {command::configurationBackup, [](C& c) { c.configurations_.backupConfiguration(); }},
        {command::configurationLoad, [](C& c) { c.configurations_.loadConfigurationDialog(); }},
        {command::configurationRename, [](C& c) { c.configurations_.renameConfigurationDialog(); }},
        {command::configurationDelete, [](C& c) { c.configurations_.deleteConfigurationDialog(); },
         [](const C& c, MenuPlace) { return c.configurations_.configurationCount() > 1; }},
        {command::helpTopics, [](C& c) { c.helpTopics(); }},
        {command::about, [](C& c) { c.about(); }},
        {command::website, [](C& c) { openMakersSite(c.state_, c.services_); }},
        {command::exit, [](C& c) { c.window_.closeWindow(); }},
        {command::webBrowser, [](C& c) { c.launcher_.openWebBrowser(); },
         [](const C& c, MenuPlace) { return c.launcher_.webBrowser().has_value(); }},
        // It launches a button, which a pending two-click edit never does.
        {command::emailUtility, [](C& c) { c.launcher_.openEmailUtility(); }, rule::noEditPending},
        {command::startScreenSaver, [](C& c) { c.launcher_.startScreenSaver(); },
         [](const C& c, MenuPlace) { return c.launcher_.screenSaverAvailable(); }},
        {command::addApplication, [](C& c) { c.add(AddBy::Files, -1); }, rule::canAdd},
        {command::addFolder, [](C& c) { c.add(AddBy::Folder, -1); }, rule::canAdd},
        // Refuses a full category with a message rather than greyed out.
        {command::addInternetAddress, [](C& c) { c.add(AddBy::Address, -1); }, rule::noEditPending},
        {command::viewStartMenuFolder, [](C& c) { c.launcher_.viewStartMenuFolder(); },
         rule::noEditPending},
        {command::viewProgramsFolder, [](C& c) { c.launcher_.viewProgramsFolder(); },
         rule::noEditPending},
        {command::viewWindowsFolder, [](C& c) { c.launcher_.viewWindowsFolder(); },
         rule::noEditPending},
        {command::actionSounds, [](C& c) { c.actionSounds(); }},
        {command::settings, [](C& c) { c.settings(); }},
        {command::autoHidePicture, [](C& c) { c.flipWindowSwitch(c.state_.settings.AutoHide); }},
        {command::lockPicture,
         [](C& c) { c.flipWindowSwitch(c.state_.settings.LockWindowPosition); }},
        {command::undoChanges, [](C& c) { c.undoChanges(); },
         [](const C& c, MenuPlace) { return UndoChangesForm::available(c.state_, c.edit_); }},
        {command::undoLastChange, [](C& c) { undoNewest(c.state_, c.ui_); },
         [](const C& c, MenuPlace) { return UndoChangesForm::available(c.state_, c.edit_); }},

        // The Setup menu's buttons, icons, schedule and alarms. The rows
        // that say "Not Available Yet" stand for features still to come.
        {command::addMyComputer, [](C& c) { c.notBuiltYet("Add Special Buttons: My Computer"); },
         rule::canAdd},
        {command::addExplorer, [](C& c) { c.notBuiltYet("Add Special Buttons: Explorer"); },
         rule::canAdd},
        {command::addControlPanel,
         [](C& c) { c.notBuiltYet("Add Special Buttons: Control Panel"); }, rule::canAdd},
        {command::addDialUpNetworking,
         [](C& c) { c.notBuiltYet("Add Special Buttons: Dial-Up Networking"); }, rule::canAdd},
        {command::addPrinters, [](C& c) { c.notBuiltYet("Add Special Buttons: Printers"); },
         rule::canAdd},
        {command::addWindowsFolder, [](C& c) { c.notBuiltYet("Add Special Buttons: Windows"); },
         rule::canAdd},
        {command::addStartMenuFolder,
         [](C& c) { c.notBuiltYet("Add Special Buttons: Start Menu"); }, rule::canAdd},
        {command::addStartUpFolder, [](C& c) { c.notBuiltYet("Add Special Buttons: Start-Up"); },
         rule::canAdd},
        {command::addAllSpecialButtons,
         [](C& c) { c.notBuiltYet("Add Special Buttons: All of the Above"); },
         rule::canAddAllSpecial},
        {command::setIcons, [](C& c) { c.notBuiltYet("Set Icons"); }, rule::hasButtons},
        {command::consolidateIcons, [](C& c) { c.notBuiltYet("Consolidate Icons"); }},
        {command::showSchedule, [](C& c) { c.showLaunchSchedule(); }, rule::hasSchedules},
        {command::enableScheduledLaunches, [](C& c) { c.minuteWork_.toggleScheduledLaunches(); },
         rule::hasSchedules, [](const C& c) { return c.state_.settings.EnableScheduledLaunches; }},
        {command::alarms, [](C& c) { c.showAlarms(); }, rule::noEditPending},

        // The Help menu's quick help and tutorial.
        {command::quickHelpConfigurations,
         [](C& c) { c.notBuiltYet("Quick Help: Configurations"); }},
        {command::quickHelpButtons, [](C& c) { c.notBuiltYet("Quick Help: Create Buttons"); }},
        {command::quickHelpCategories,
         [](C& c) { c.notBuiltYet("Quick Help: Change Categories"); }},
        {command::quickHelpTrayIcon, [](C& c) { c.notBuiltYet("Quick Help: Taskbar Icon"); }},
        // Enabled while the tutorial is not running, which is always until it exists.
        {command::tutorial, [](C& c) { c.notBuiltYet("Tutorial"); }},

        // The pictures after the Help menu.
        {command::homePicture, [](C& c) { c.showStartupCategory(); }},
        {command::removableMediumPicture, [](C& c) { c.openRemovableMedium(); }},
        {command::alarmsPicture,
         [](C& c) {
             c.sounds_.playActionSound(buttonClickSoundName);
             c.showAlarms();
         }},
        {command::schedulePicture,
         [](C& c) {
             c.sounds_.playActionSound(buttonClickSoundName);
             c.showLaunchSchedule();
         }},
        {command::screenSaverPicture, [](C& c) { c.launcher_.startScreenSaver(); }},
        {command::previousCategoryPicture, [](C& c) { c.stepCategory(-1); }},
        {command::nextCategoryPicture, [](C& c) { c.stepCategory(1); }},

        // The Categories menu.
        // Greyed for want of room, Create says so; Delete, on the only category.
        {command::categoryCreate, [](C& c) { c.categories_.create(); }, rule::canCreateCategory,
         nullptr, rule::noEditPending},
        {command::categoryRename, [](C& c) { c.categories_.rename(); }, rule::noEditPending},
        {command::categoryDelete,
         [](C& c) { c.categories_.confirmDeleteCategory(c.state_.model.currentCategoryIndex()); },
         rule::severalCategories, nullptr, rule::noEditPending},
        {command::categoryOrganize, [](C& c) { c.organizeCategories(); }, rule::severalCategories},
        {command::categoryStartup, [](C& c) { c.startupCategory(); }},

        // The favorites.
        {command::organizeFavorites, [](C& c) { c.organizeFavorites(); },
         [](const C& c, MenuPlace) { return c.state_.favorites.exists(); }},
        {command::addCurrentCategoryToFavorites, [](C& c) { c.favorites_.addCurrentCategory(); },
         [](const C& c, MenuPlace) { return c.favorites_.canAddCurrentCategory(); }},
        {command::buttonAddToFavorites,
         [](C& c) {
             if (const LaunchButton* b = c.contextButton()) {
                 c.favorites_.addButton(*b);
             }
         },
         [](const C& c, MenuPlace p) {
             return rule::onButton(c, p) && c.state_.model.buttonCount(-1) > 0;
         }},

        // The button menu, on the right-clicked button.
        {command::buttonDelete, [](C& c) { c.edits_.deleteButton(c.contextSlot_); },
         rule::onButton},
        {command::buttonCopy, [](C& c) { c.edits_.startEdit(EditMode::Copy, c.contextSlot_); },
         rule::onButton},
        {command::buttonCopyIcon,
         [](C& c) { c.edits_.startEdit(EditMode::CopyIcon, c.contextSlot_); }, rule::canCopyIcon},
        {command::buttonMove, [](C& c) { c.edits_.startEdit(EditMode::Move, c.contextSlot_); },
         rule::onButton},
        {command::buttonShiftRight, [](C& c) { c.edits_.shiftRight(c.contextSlot_); },
         [](const C& c, MenuPlace) { return rule::canShift(c, true); }},
        {command::buttonShiftLeft, [](C& c) { c.edits_.shiftLeft(c.contextSlot_); },
         [](const C& c, MenuPlace) { return rule::canShift(c, false); }},
        {command::buttonProperties, [](C& c) { c.buttonProperties(); }, rule::onButton},
        {command::buttonIconInfo, [](C& c) { c.edits_.showIconInfo(c.contextSlot_); },
         rule::hasIconFile},
        {command::buttonPopupText, [](C& c) { c.edits_.editPopupText(c.contextSlot_); },
         rule::canEditPopupText},
        {command::buttonText, [](C& c) { c.buttonText(); },
         [](const C& c, MenuPlace p) {
             return rule::onButton(c, p) && c.state_.settings.TextOnButtons > 0;
         }},
        {command::buttonChangeIcon, [](C& c) { c.notBuiltYet("Change Icon"); }, rule::showsOwnIcon},
        {command::buttonDownloadData, [](C& c) { c.notBuiltYet("Download Data"); },
         rule::isApplicationOrDocument},
        {command::buttonScheduleLaunch, [](C& c) { c.scheduleLaunch(); }, rule::isApplication},
        {command::buttonLaunchMaximized,
         [](C& c) { c.edits_.toggleLaunchMaximized(c.contextSlot_); }, rule::onButton,
         [](const C& c) {
             const LaunchButton* b = c.contextButton();
             return b && b->openMode() == 2;
         }},
        {command::findFileOrFolder,
         [](C& c) {
             if (const LaunchButton* b = c.contextButton()) {
                 c.launcher_.findFileOrFolder(*b);
             }
         },
         rule::onButton},
        {command::buttonUsage, [](C& c) { c.buttonUsage(); }, rule::onButton},

        // The empty-slot menu, on the right-clicked slot.
        {command::slotAddApplication, [](C& c) { c.add(AddBy::Files, c.contextSlot_); },
         rule::onEmptySlot},
        {command::slotAddFolder, [](C& c) { c.add(AddBy::Folder, c.contextSlot_); },
         rule::onEmptySlot},
        {command::slotAddInternetAddress, [](C& c) { c.add(AddBy::Address, c.contextSlot_); },
         rule::onEmptySlot},
        {command::slotRemoveGap, [](C& c) { c.edits_.removeGap(c.contextSlot_); },
         rule::beforeLastButton},
    };
    return table;
}

const std::vector<AppController::CommandRange>& AppController::ranges() {
    using C = AppController;
    static const std::vector<CommandRange> table = {
        // The favorites: every number of the range is enabled.
        {command::firstFavorite, command::endFavorites, [](C& c, int id) { c.chooseFavorite(id); },
         [](const C&, int) { return false; }},
        {command::firstWindowMenuCategory, command::endWindowMenuCategories,
         [](C& c, int id) { c.chooseWindowCategory(id); },
         [](const C& c, int id) {
             const std::optional<int> index = categoryForWindowMenuCommand(c.state_.model, id);
             return index && *index == c.state_.model.currentCategoryIndex();
         }},
        {command::firstCategory, command::endCategories, [](C& c, int id) { c.chooseCategory(id); },
         [](const C& c, int id) {
             const std::optional<int> index = categoryForCommand(c.state_.model, id);
             return index && *index == c.state_.model.currentCategoryIndex();
         }},
        {command::firstConfiguration, command::endConfigurations,
         [](C& c, int id) { c.chooseConfiguration(id); },
         [](const C& c, int id) {
             const std::optional<std::string> name =
                 configurationForCommand(c.configurations_.configurationNames(), id);
             return name && equalsNoCase(*name, c.state_.currentConfigurationName);
         }},
    };
    return table;
}

const AppController::Command* AppController::find(int id) {
    const auto& table = commands();
    const auto found =
        std::find_if(table.begin(), table.end(), [id](const Command& c) { return c.id == id; });
    return found == table.end() ? nullptr : &*found;
}

const AppController::CommandRange* AppController::findRange(int id) {
    const auto& table = ranges();
    const auto found = std::find_if(table.begin(), table.end(), [id](const CommandRange& r) {
        return id >= r.first && id < r.end;
    });
    return found == table.end() ? nullptr : &*found;
}

AppController::AppController(std::string programFolder, const Services& services, AppWindow& window)
    : workingFolder_(std::move(programFolder)), services_(services), ui_(services.ui),
      window_(window), state_(workingFolder_), sounds_(state_, services.sounds),
      configurations_(state_, services_, *services.profile),
      startup_(state_, services_, *services.profile, configurations_),
      load_(
          startup_, configurations_, [this](std::function<void()> work) { post(std::move(work)); },
          [this](bool offerStarters) { afterStartupLoad(offerStarters); }),
      launcher_(state_, services_, sounds_), edits_(state_, services_, sounds_, edit_),
      adding_(state_, services_, sounds_, launcher_), categories_(state_, services.ui, sounds_),
      favorites_(state_, services_, sounds_), minuteWork_(state_, services.clock, minuteHooks()) {
    state_.model.setViewEvents(this);
    edits_.moveFocus = [this](int slot) { window_.focusSlot(slot); };
    launcher_.addButtonsFrom = [this](const std::string& folder) {
        if (const std::optional<int> slot = adding_.firstEmptySlotOrReport()) {
            if (adding_.addButtonsFromFiles(*slot, folder) == 1) {
                addedAt(*slot);
            }
        }
    };
}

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
}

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

void AppController::tell(const Message& message) {
    const Event event(*this);
    showMessage(state_, ui_, message);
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
    if (startup_.finish(offerStarters)) {
        // The tutorial opens here once it is part of the program.
    }
    rebuildMenus();
    updateCaption();
    minuteWork_.raisePassedAlarms();
}

// --- what the user did ---

void AppController::execute(int id) {
    dispatch([&] {
        const Command* row = find(id);
        if (!enabled(id, MenuPlace::MenuBar) &&
            !(row && row->refusesAloud && row->refusesAloud(*this, MenuPlace::MenuBar))) {
            return;
        }
        if (row) {
            row->run(*this);
        } else if (const CommandRange* range = findRange(id)) {
            range->run(*this, id);
        }
        // A configuration just loaded may hold one-time alarms that passed.
        minuteWork_.raisePassedAlarms();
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
                add(AddBy::Files, slot);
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
                stepCategory(-1);
            }
            break;
        case NavigationKey::Down:
        case NavigationKey::PageDown:
            if (several) {
                stepCategory(1);
            }
            break;
        }
        updateCaption();
    });
}

void AppController::fileDropped(const std::string& path, int slot, bool rolledUp) {
    dispatch([&] {
        if (const std::optional<int> added = adding_.addDroppedFile(path, slot, rolledUp).addedAt) {
            addedAt(*added);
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
    } else if (visible) {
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

MoveResult AppController::windowMovedByUser(const WindowRect& window) {
    const MoveResult result = userMoved(state_.settings, window);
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

void AppController::showAllSlots() {
    std::vector<SlotFace> faces;
    faces.reserve(SLOTS_PER_CATEGORY);
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        faces.push_back(faceOf(slot));
    }
    const GridState grid = gridState();
    slotsLaidOut_ = grid.slotsInUse;
    window_.showSlots(faces, grid);
}

void AppController::refitGrid() {
    if (slotsInUse(state_.model) != slotsLaidOut_) {
        layoutGrid();
    }
}

const LaunchButton* AppController::contextButton() const {
    return state_.model.buttonAt(-1, contextSlot_);
}

std::vector<MenuItem> AppController::slotMenu() const {
    if (contextSlot_ < 0 || contextSlot_ >= SLOTS_PER_CATEGORY) {
        return {};
    }
    const LaunchButton* button = contextButton();
    return button ? buttonMenu(button) : emptySlotMenu();
}

bool AppController::showCategory(int index) {
    if (index < -1 || index >= MAX_CATEGORIES) {
        return false;
    }
    if (index >= 0 && state_.model.category(index)) {
        state_.model.setCurrentCategoryIndex(index);
    }
    if (!state_.closingMainWindow) {
        showAllSlots();
    }
    captionChanged();
    updateCaption();
    return true;
}

void AppController::layoutGrid() {
    if (!state_.closingMainWindow) {
        const GridState grid = gridState();
        slotsLaidOut_ = grid.slotsInUse;
        window_.layoutGrid(grid);
    }
}

void AppController::setPendingEdit(const PendingEdit& edit) {
    edit_ = edit;
    showAllSlots();
    rebuildMenus();
    captionChanged();
    updateCaption();
}

void AppController::stepCategory(int step) {
    const int count = state_.model.categoryCount();
    const int next = (state_.model.currentCategoryIndex() + step + count) % count;
    showCategory(next);
    sounds_.playActionSound(changeCategorySoundName);
}

bool AppController::cancelPendingEdit() {
    return edits_.cancelPending();
}

// --- what the model reports ---

void AppController::redrawSlot(int slot) {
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
    captionChanged();
    updateCaption();
}

void AppController::modelReplaced() {
    // The buttons a pending edit named are gone with the old model.
    edit_ = PendingEdit{};
    rebuildMenus();
    window_.applyWindowSettings();
    setMenuBarVisible(false, false);
    captionChanged();
}

void AppController::configurationsChanged() {
    captionChanged();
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

std::optional<bool> AppController::enabledInCopy(int id) const {
    const bool noEdit = !edit_.active();
    switch (id) {
    case command::configurationCreate:
    case command::configurationSaveAs:
    case command::configurationBackup:
    case command::configurationRename:
        return noEdit;
    case command::configurationLoad:
    case command::configurationDelete:
        return noEdit && configurations_.configurationCount() > 1;
    case command::configurationSave:
        // The window switches alone do not count here.
        return state_.model.modified();
    default:
        return std::nullopt;
    }
}

bool AppController::enabled(int id, MenuPlace place) const {
    if (load_.holdsBack(id)) {
        return false;
    }
    if (place != MenuPlace::MenuBar) {
        if (const std::optional<bool> copy = enabledInCopy(id)) {
            return *copy;
        }
    }
    const Command* row = find(id);
    if (!row) {
        return findRange(id) != nullptr;
    }
    return row->enabled == nullptr || row->enabled(*this, place);
}

std::optional<bool> AppController::checked(int id) const {
    if (const Command* row = find(id)) {
        return row->checked ? std::optional(row->checked(*this)) : std::nullopt;
    }
    if (const CommandRange* range = findRange(id)) {
        return range->checked(*this, id);
    }
    return std::nullopt;
}

bool AppController::popupEnabled(const std::string& title, MenuPlace place) const {
    if (load_.holdsBackPopup(title)) {
        return false;
    }
    return tarvo::popupEnabled(title, place, state_.settings, edit_.active());
}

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

// --- the handlers ---

void AppController::helpTopics() {
    if (services_.help) {
        skipNextActivation();
        services_.help->showContents();
    }
}

void AppController::about() {
    const ModalDialogScope modal(state_);
    window_.runAboutBox();
}

void AppController::actionSounds() {
    DefaultSoundsForm form(state_, sounds_, ui_,
                           services_.shell.specialFolder(SpecialFolder::SystemApplications)
                               .value_or(state_.programFolder));
    const ModalDialogScope modal(state_);
    window_.runDefaultSounds(form);
}

void AppController::settings() {
    // The layout dialog stands in for the settings until the options pages
    // exist; it is the part of them the grid needs.
    ButtonLayoutForm form(
        state_, ui_, [this](std::string_view name) { sounds_.playActionSound(name); },
        [this] { layoutGrid(); });
    const ModalDialogScope modal(state_);
    window_.runButtonLayout(form);
}

void AppController::undoChanges() {
    // The form pauses recording for as long as the dialog is up; the
    // undos push the grid, caption and menus as they go.
    UndoChangesForm form(state_, ui_);
    const ModalDialogScope modal(state_);
    window_.runUndoChanges(form);
}

void AppController::startupCategory() {
    StartupCategoryForm form(state_, ui_, sounds_);
    const std::string before = state_.settings.CategoryOnEntry;
    {
        const ModalDialogScope modal(state_);
        window_.runStartupCategory(form);
    }
    // The Home button of the menu bar goes to the start-up category.
    if (state_.settings.CategoryOnEntry != before) {
        rebuildMenus();
    }
}

void AppController::organizeCategories() {
    OrganizeCategoriesForm form(state_, sounds_, categories_);
    {
        const ModalDialogScope modal(state_);
        window_.runOrganizeCategories(form);
    }
    rebuildMenus();
}

void AppController::organizeFavorites() {
    OrganizeFavoritesForm::Hooks hooks;
    hooks.save = [this] { return configurations_.saveConfiguration(); };
    hooks.readBack = [this] { return favorites_.readBack(); };
    hooks.properties = [this](const LaunchButton& item) {
        ButtonPropertiesForm form(state_, services_, sounds_, launcher_, item, true,
                                  services_.shell.specialFolder(SpecialFolder::SystemApplications)
                                      .value_or(state_.programFolder));
        window_.runButtonProperties(form);
        return form.takeNewItem();
    };
    OrganizeFavoritesForm form(state_, services_, sounds_, std::move(hooks));
    const ModalDialogScope modal(state_);
    window_.runOrganizeFavorites(form);
}

void AppController::chooseFavorite(int id) {
    if (LaunchButton* item = state_.favorites.findItemByCommand(id)) {
        launcher_.launchItem(*item, LaunchOrigin::Click);
    }
}

void AppController::buttonProperties() {
    const LaunchButton* button = contextButton();
    if (!button) {
        return;
    }
    sounds_.playActionSound(propertiesSoundName);
    ButtonPropertiesForm form(state_, services_, sounds_, launcher_, *button, false,
                              services_.shell.specialFolder(SpecialFolder::SystemApplications)
                                  .value_or(state_.programFolder));
    const ModalDialogScope modal(state_);
    window_.runButtonProperties(form);
}

void AppController::buttonText() {
    ButtonTextForm form(state_, contextSlot_);
    if (form.valid()) {
        const ModalDialogScope modal(state_);
        window_.runButtonText(form);
    }
}

void AppController::buttonUsage() {
    if (const LaunchButton* button = contextButton()) {
        const ModalDialogScope modal(state_);
        window_.runButtonUsage(tarvo::buttonUsage(*button));
    }
}

void AppController::flipWindowSwitch(bool& on) {
    // Not a change of the configuration: saving compares the switch with
    // its value at the last save or load.
    const LaunchModel::Unmarked unmarked(state_.model);
    sounds_.playActionSound(buttonClickSoundName);
    on = !on;
    rebuildMenus();
}

void AppController::showStartupCategory() {
    sounds_.playActionSound(changeCategorySoundName);
    const int index = state_.settings.CategoryOnEntry.empty()
                          ? -1
                          : state_.model.findCategoryByName(state_.settings.CategoryOnEntry);
    showCategory(index >= 0 && state_.model.category(index) ? index : 0);
}

void AppController::openRemovableMedium() {
    if (const std::optional<std::string> medium = services_.shell.removableMedium()) {
        launcher_.openFolder(*medium);
    } else {
        // Taken out since the picture was shown.
        showMessage(
            state_, ui_,
            message(noMediumText, noMediumCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    }
}

void AppController::notBuiltYet(std::string_view name) {
    showMessage(state_, ui_, notAvailableYet(name));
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

void AppController::chooseWindowCategory(int id) {
    if (const std::optional<int> category = categoryForWindowMenuCommand(state_.model, id)) {
        sounds_.playActionSound(changeCategorySoundName);
        showCategory(*category);
    }
}

void AppController::chooseCategory(int id) {
    if (const std::optional<int> category = categoryForCommand(state_.model, id)) {
        showCategory(*category);
        sounds_.playActionSound(changeCategorySoundName);
    }
}

void AppController::add(AddBy by, int slot) {
    if (slot < 0) {
        const std::optional<int> first = adding_.firstEmptySlotOrReport();
        if (!first) {
            return;
        }
        slot = *first;
    }
    bool one = false;
    switch (by) {
    case AddBy::Files:
        one = adding_.addButtonsFromFiles(slot) == 1;
        break;
    case AddBy::Folder:
        one = adding_.addFolderButton(slot);
        break;
    case AddBy::Address:
        one = adding_.addInternetAddressButton(slot);
        break;
    }
    if (one) {
        addedAt(slot);
    }
}

void AppController::addedAt(int slot) {
    refitGrid();
    if (state_.settings.TextOnButtons > 0 && !state_.model.isSlotEmpty(-1, slot)) {
        contextSlot_ = slot;
        if (const Command* text = find(command::buttonText)) {
            text->run(*this);
        }
    }
}

void AppController::chooseConfiguration(int id) {
    const std::optional<std::string> name =
        configurationForCommand(configurations_.configurationNames(), id);
    if (name && !equalsNoCase(*name, state_.currentConfigurationName)) {
        configurations_.switchToConfiguration(*name);
    }
}

// --- the schedule and alarm dialogs ---

void AppController::scheduleLaunch() {
    const LaunchButton* button = contextButton();
    if (!button) {
        return;
    }
    if (button->schedule()) {
        edits_.cancelScheduledLaunch(contextSlot_);
        return;
    }
    ScheduleForm form = ScheduleForm::forLaunch(state_, services_, sounds_, -1, contextSlot_);
    const ModalDialogScope modal(state_);
    window_.runSchedule(form);
}

void AppController::showLaunchSchedule() {
    showScheduleList(ScheduleMode::Launch);
}

void AppController::showAlarms() {
    showScheduleList(ScheduleMode::Alarm);
}

void AppController::showScheduleList(ScheduleMode mode) {
    ScheduleListForm form(state_, services_, sounds_, minuteWork_, mode);
    form.runSchedule = [this](ScheduleForm& schedule) { window_.runSchedule(schedule); };
    const ModalDialogScope modal(state_);
    window_.runScheduleList(form);
}

} // namespace tarvo
