#include "app/controller.hpp"

#include "app/caption.hpp"
#include "app/commands.hpp"
#include "edit/adding.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "view/button_face.hpp"
#include "view/button_layout_form.hpp"
#include "view/grid_layout.hpp"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {
constexpr std::string_view changeCategorySound = "Change Category";
} // namespace

const std::vector<AppController::Command>& AppController::commands() {
    using C = AppController;
    static const std::vector<Command> table = {
        {command::configurationCreate, &C::createConfiguration},
        {command::configurationSave, &C::saveConfiguration, &C::canSave},
        {command::configurationSaveAs, &C::saveConfigurationAs},
        {command::configurationBackup, &C::backupConfiguration},
        {command::configurationLoad, &C::loadConfiguration},
        {command::configurationRename, &C::renameConfiguration},
        {command::configurationDelete, &C::deleteConfiguration, &C::severalConfigurations},
        {command::helpTopics, &C::helpTopics},
        {command::about, &C::about},
        {command::website, &C::website},
        {command::exit, &C::exit},
        {command::webBrowser, &C::webBrowser, &C::browserFound},
        {command::emailUtility, &C::emailUtility},
        {command::startScreenSaver, &C::startScreenSaver, &C::screenSaverAvailable},
        {command::viewStartMenuFolder, &C::viewStartMenuFolder, &C::noEditPending},
        {command::viewProgramsFolder, &C::viewProgramsFolder, &C::noEditPending},
        {command::viewWindowsFolder, &C::viewWindowsFolder, &C::noEditPending},
        {command::actionSounds, &C::actionSounds},
        {command::settings, &C::settings},
        {command::autoHidePicture, &C::flipAutoHide},
        {command::lockPicture, &C::flipLock},
    };
    return table;
}

const std::vector<AppController::CommandRange>& AppController::ranges() {
    using C = AppController;
    static const std::vector<CommandRange> table = {
        {command::firstWindowMenuCategory, command::endWindowMenuCategories,
         &C::chooseWindowCategory, &C::isCurrentCategory},
        {command::firstConfiguration, command::endConfigurations, &C::chooseConfiguration,
         &C::isCurrentConfiguration},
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

AppController::AppController(std::string programFolder, const PlatformServices& platform,
                             Ui& ui, AppWindow& window)
    : workingFolder_(std::move(programFolder)), platform_(platform), ui_(ui),
      services_{platform.shell, platform.clock, ui, platform.sounds}, window_(window),
      state_(workingFolder_), sounds_(state_, platform.sounds),
      configurations_(state_, services_, platform.profile),
      startup_(state_, services_, platform.profile, configurations_),
      launcher_(state_, services_) {
    launcher_.playLaunchSound = [this](int category, int slot) {
        sounds_.playLaunchSound(category, slot);
    };
    launcher_.playActionSound = [this](std::string_view name) { sounds_.playActionSound(name); };
    state_.model.setViewEvents(this);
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
    const bool offerStarters = startup_.firstDisplay();
    updateCaption();
    if (startup_.finish(offerStarters)) {
        // The tutorial opens here once it is part of the program.
    }
    rebuildMenus();
    updateCaption();
}

// --- what the user did ---

void AppController::execute(int id) {
    if (!enabled(id, MenuPlace::MenuBar)) {
        return;
    }
    if (const Command* row = find(id)) {
        (this->*row->run)();
    } else if (const CommandRange* range = findRange(id)) {
        (this->*range->run)(id);
    }
    updateCaption();
}

void AppController::slotClicked(int slot) {
    switch (clickStep(edit_)) {
    case ClickStep::Launch:
        launcher_.pressCheck(slot);
        break;
    case ClickStep::ChooseSource:
    case ClickStep::Complete:
        // The two-click edits arrive with the edit operations.
        break;
    }
    updateCaption();
}

void AppController::navigationKey(NavigationKey key) {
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
}

void AppController::fileDropped(const std::string& path, int slot) {
    addDroppedFile(state_, services_, path, slot);
    updateCaption();
}

void AppController::clockTicked() {
    captionChanged();
    updateCaption();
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

void AppController::closing() {
    configurations_.saveBeforeClose();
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
    window_.showSlots(faces, gridState());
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
        window_.layoutGrid(gridState());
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
    sounds_.playActionSound(changeCategorySound);
}

bool AppController::cancelPendingEdit() {
    if (!cancelEdit(edit_, state_.model.currentCategoryIndex())) {
        return false;
    }
    showAllSlots();
    rebuildMenus();
    captionChanged();
    return true;
}

// --- what the model reports ---

void AppController::redrawSlot(int slot) {
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        window_.showSlot(slot, faceOf(slot));
    }
}

void AppController::showCurrentCategory() {
    showCategory(-1);
}

void AppController::rebuildMenus() {
    window_.setMenuBarPictures(leadingMenuBarPictures(state_.settings),
                               state_.settings.MenuColorBitmaps);
}

void AppController::categoryLoaded(int loaded, int) {
    categoriesRead_ = loaded;
    captionChanged();
    updateCaption();
    window_.paintNow();
}

void AppController::modelReplaced() {
    rebuildMenus();
    window_.applyWindowSettings();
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
    inputs.now = platform_.clock.now();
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
    const Command* row = find(id);
    if (!row) {
        return findRange(id) != nullptr;
    }
    return row->enabled == nullptr || (this->*row->enabled)(place);
}

std::optional<bool> AppController::checked(int id) const {
    if (const Command* row = find(id)) {
        return row->checked ? std::optional((this->*row->checked)()) : std::nullopt;
    }
    if (const CommandRange* range = findRange(id)) {
        return (this->*range->checked)(id);
    }
    return std::nullopt;
}

std::vector<MenuItem> AppController::listItems(MenuList list) const {
    switch (list) {
    case MenuList::Configurations:
        return configurationItems(configurations_.configurationNames());
    case MenuList::WindowCategories:
        return windowCategoryItems(state_.model);
    case MenuList::None:
        break;
    }
    return {};
}

bool AppController::noEditPending(MenuPlace) const {
    return !edit_.active();
}

bool AppController::canSave(MenuPlace) const {
    return configurations_.canSave();
}

bool AppController::severalConfigurations(MenuPlace) const {
    return configurations_.configurationCount() > 1;
}

bool AppController::browserFound(MenuPlace) const {
    return launcher_.webBrowser().has_value();
}

bool AppController::screenSaverAvailable(MenuPlace) const {
    return launcher_.screenSaverAvailable();
}

bool AppController::isCurrentCategory(int id) const {
    const std::optional<int> index = categoryForWindowMenuCommand(state_.model, id);
    return index && *index == state_.model.currentCategoryIndex();
}

bool AppController::isCurrentConfiguration(int id) const {
    const std::optional<std::string> name =
        configurationForCommand(configurations_.configurationNames(), id);
    return name && equalsNoCase(*name, state_.currentConfigurationName);
}

// --- the handlers ---

void AppController::createConfiguration() {
    configurations_.createConfiguration();
}

void AppController::saveConfiguration() {
    configurations_.saveConfiguration();
}

void AppController::saveConfigurationAs() {
    configurations_.saveConfigurationAs({});
}

void AppController::backupConfiguration() {
    configurations_.backupConfiguration();
}

void AppController::loadConfiguration() {
    configurations_.loadConfigurationDialog();
}

void AppController::renameConfiguration() {
    configurations_.renameConfigurationDialog();
}

void AppController::deleteConfiguration() {
    configurations_.deleteConfigurationDialog();
}

void AppController::helpTopics() {
    if (platform_.help) {
        skipNextActivation();
        platform_.help->showContents();
    }
}

void AppController::about() {
    const ModalDialogScope modal(state_);
    window_.runAboutBox();
}

void AppController::website() {
    openMakersSite(state_, services_);
}

void AppController::exit() {
    window_.closeWindow();
}

void AppController::webBrowser() {
    launcher_.openWebBrowser();
}

void AppController::emailUtility() {
    launcher_.openEmailUtility();
}

void AppController::startScreenSaver() {
    launcher_.startScreenSaver();
}

void AppController::viewStartMenuFolder() {
    launcher_.viewStartMenuFolder();
}

void AppController::viewProgramsFolder() {
    launcher_.viewProgramsFolder();
}

void AppController::viewWindowsFolder() {
    launcher_.viewWindowsFolder();
}

void AppController::actionSounds() {
    DefaultSoundsForm form(state_, sounds_, ui_,
                           platform_.shell.specialFolder(SpecialFolder::SystemApplications)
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

void AppController::flipAutoHide() {
    // Not a change of the configuration: saving compares the switch with
    // its value at the last save or load.
    const LaunchModel::Unmarked unmarked(state_.model);
    sounds_.playActionSound("Generic Button Click");
    state_.settings.AutoHide = !state_.settings.AutoHide;
    rebuildMenus();
}

void AppController::flipLock() {
    const LaunchModel::Unmarked unmarked(state_.model);
    sounds_.playActionSound("Generic Button Click");
    state_.settings.LockWindowPosition = !state_.settings.LockWindowPosition;
    rebuildMenus();
}

void AppController::chooseWindowCategory(int id) {
    if (const std::optional<int> category = categoryForWindowMenuCommand(state_.model, id)) {
        sounds_.playActionSound(changeCategorySound);
        showCategory(*category);
    }
}

void AppController::chooseConfiguration(int id) {
    const std::optional<std::string> name =
        configurationForCommand(configurations_.configurationNames(), id);
    if (name && !equalsNoCase(*name, state_.currentConfigurationName)) {
        configurations_.switchToConfiguration(*name);
    }
}

} // namespace tarvo
