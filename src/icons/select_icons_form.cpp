/*
 * Holds the state and rules of a dialog that puts an icon on a launch button, with no widget code
 * of its own. A source (a file, a folder or a theme) is read and checked first; then the mode and
 * its data are stored, and fillIcons() rebuilds the icon list from them. The button list mirrors
 * the slots of the current category in the same way. Rebuilding a list drops its selection, since
 * the old index would point into other rows. apply() needs a selection in both lists; it swaps a
 * changed copy of the button into the model, after opening an undo step.
 */
#include "icons/select_icons_form.hpp"

#include "edit/adding.hpp"
#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "icons/icon_files.hpp"
#include "icons/icon_theme.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "state/sounds.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace tarvo {

namespace {

// Replaces the first "%s" alone, so a name that itself contains "%s" is not expanded again. With
// the pattern " Icons in Theme %s" and the name "hicolor" the result is " Icons in Theme hicolor";
// a pattern without "%s" comes back unchanged.
std::string withName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

// The folder's ".ico" files, in any case, by name.
std::vector<std::string> iconFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    // With an error code the iterator reports failure here instead of throwing. A folder that
    // can't be opened gives an empty list, which browseFolder() reports like a folder without icon
    // files; an error on the way ends the loop and keeps what was found so far.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string file = it->path().string();
        if (path::hasExtension(file, "ico") && files::isRegularFile(file)) {
            found.push_back(file);
        }
    }
    // A directory is read in no fixed order, so the sort makes the rows repeatable. It compares
    // the whole path by character code: "B.ico" comes before "a.ico".
    std::sort(found.begin(), found.end());
    return found;
}

// For a theme's icon, `file` is the bare icon name and not a path; fillIcons() passes it that way
// and apply() relies on it.
IconSource fileIcon(std::string file, int index) {
    IconSource icon;
    icon.kind = IconSource::Kind::File;
    icon.file = std::move(file);
    icon.index = index;
    return icon;
}

// Stands in for an empty slot in the button list, so that the row numbers stay equal to the slot
// numbers.
IconSource blankIcon() {
    IconSource icon;
    icon.builtIn = BuiltInIcon::Blank;
    return icon;
}

} // namespace

SelectIconsForm::SelectIconsForm(CommandContext& context, std::string themeName,
                                 std::vector<std::string> themeFolders)
    : Form("select icons"), c_(context), themeFolders_(std::move(themeFolders)) {
    setThemeName(std::move(themeName));
    // The buttons are listed from the start, while the icon list stays empty until a source is
    // chosen. This first filling plays the change-category sound as well.
    fillButtons();
}

// Changes the name alone. Icons already listed stay as they are until showTheme() reads the theme
// again.
void SelectIconsForm::setThemeName(std::string name) {
    themeName_ = name.empty() ? std::string("hicolor") : std::move(name);
}

// Worked out afresh from the model and the selections at each call, so there is no stored flag to
// keep in step. With three categories, index 2 turns `next` off, since 2 < 3 - 1 is false. The
// category steps and apply() test these values too, so a call that bypasses the buttons meets the
// same limits.
SelectIconsForm::Enabling SelectIconsForm::enabling() const {
    const LaunchModel& model = c_.state().model;
    Enabling e;
    e.previous = model.currentCategoryIndex() > 0;
    e.next = model.currentCategoryIndex() < model.categoryCount() - 1;
    e.apply = selectedIcon_ >= 0 && selectedSlot_ >= 0;
    e.search = mode_ == Mode::Theme;
    return e;
}

FileBox SelectIconsForm::fileBox() const {
    const AppState& state = c_.state();
    FileBox box;
    box.title = fileBoxTitle;
    box.filter = fileBoxFilter;
    box.defaultExtension = fileBoxExtension;
    box.fileMustExist = true;
    box.pathMustExist = true;
    box.oneFile = true;
    // The default for the remembered folder: the system's applications folder or, where the shell
    // names none, the program's own folder.
    const std::string systemFolder = c_.services()
                                         .shell.specialFolder(SpecialFolder::SystemApplications)
                                         .value_or(state.programFolder);
    box.startFolder = state.fileDialogs.rememberedFolder(FileDialogRow::Icons, systemFolder);
    box.filterIndex = state.fileDialogs.rememberedFilterIndex(FileDialogRow::Icons, fileBoxFilters);
    return box;
}

bool SelectIconsForm::browseFiles() {
    c_.sounds().playActionSound(fileBoxSoundName);
    AppState& state = c_.state();
    const FileBox box = fileBox();
    const FilesChoice choice = c_.services().ui.chooseFiles(box);
    bool shown = false;
    if (!choice.files.empty()) {
        const std::string& file = choice.files.front();
        // Remembered before the file is examined, so a file without icons still moves the folder
        // the next file box starts in. The model is marked modified only when the call returns
        // true.
        if (state.fileDialogs.rememberFolder(FileDialogRow::Icons, path::parentFolder(file))) {
            state.model.markModified();
        }
        if (icons::iconCount(file) > 0) {
            shown = showFile(file);
        } else {
            showMessage(state, c_.services().ui,
                        message(std::string(noIconsText) + file, noIconsCaption, MessageButtons::Ok,
                                MessageIcon::Stop));
            // Leaves before the mode or the list is touched, so the icons shown earlier stay,
            // along with their selection.
            return false;
        }
    }
    // The filter is kept on Cancel too, and after a file with icons.
    if (state.fileDialogs.rememberFilterIndex(FileDialogRow::Icons, choice.filterIndex)) {
        state.model.markModified();
    }
    return shown;
}

bool SelectIconsForm::browseFolder() {
    c_.sounds().playActionSound(fileBoxSoundName);
    const std::optional<std::string> folder =
        c_.services().ui.chooseFolder(FolderBox{std::string(folderBoxTitle), {}});
    if (!folder) {
        return false;
    }
    // Collected in a local list first: a cancelled box or a folder without icon files leaves the
    // current source and its rows in place.
    std::vector<std::string> found = iconFilesIn(*folder);
    if (found.empty()) {
        showMessage(c_.state(), c_.services().ui,
                    message(std::string(noIconFilesText) + *folder, noIconFilesCaption,
                            MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    mode_ = Mode::Folder;
    folder_ = *folder;
    iconFiles_ = std::move(found);
    fillIcons();
    return true;
}

bool SelectIconsForm::dropFile(std::string_view file) {
    // The extension decides before the file is examined. A file with one of these four that holds
    // no icons gets a message; one with another extension returns false without a word.
    // browseFiles() makes no such test and goes by the icon count alone.
    for (std::string_view ext : {"ico", "dll", "exe", "icl"}) {
        if (path::hasExtension(file, ext)) {
            if (icons::iconCount(file) > 0) {
                return showFile(file);
            }
            reportNoIcons(file);
            return false;
        }
    }
    return false;
}

void SelectIconsForm::reportNoIcons(std::string_view file) {
    showMessage(c_.state(), c_.services().ui,
                message(std::string(noIconsText) + std::string(file), noIconsCaption,
                        MessageButtons::Ok, MessageIcon::Stop));
}

// Callers have already found at least one icon in the file, which is why this has no failure path.
// The count is stored because fillIcons() makes one row for each index below it.
bool SelectIconsForm::showFile(std::string_view file) {
    mode_ = Mode::File;
    file_ = file;
    fileIcons_ = icons::iconCount(file);
    fillIcons();
    return true;
}

bool SelectIconsForm::showTheme() {
    std::vector<std::string> names;
    {
        const WaitCursor waiting(c_.services().ui);
        names = icons::themeIconNames(themeName_, themeFolders_);
    }
    if (names.empty()) {
        showMessage(c_.state(), c_.services().ui,
                    message(std::string(noThemeIconsText) + themeName_, noThemeIconsCaption,
                            MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    mode_ = Mode::Theme;
    // Keeps the full, unfiltered list, so that a shorter search text can bring names back without
    // reading the theme again.
    themeNames_ = std::move(names);
    fillIcons();
    return true;
}

// The text is stored in every mode but filters only theme icons. Text set while a file is shown
// takes effect at the next showTheme().
void SelectIconsForm::setThemeFilter(std::string_view text) {
    filter_ = text;
    if (mode_ == Mode::Theme) {
        fillIcons();
    }
}

// Rebuilds the rows from the stored data of the current mode, so that data must be set before the
// call. Mode::None leaves the caption and the source untouched.
void SelectIconsForm::fillIcons() {
    const WaitCursor waiting(c_.services().ui);
    icons_.clear();
    shownNames_.clear();
    switch (mode_) {
    case Mode::None:
        break;
    case Mode::File:
        for (int i = 0; i < fileIcons_; ++i) {
            // Row i is icon i of the file; apply() depends on this to turn the selected row into
            // an icon index.
            icons_.push_back({fileIcon(file_, i), {}});
        }
        caption_ = withName(fileCaption, path::fileName(file_));
        source_ = file_;
        break;
    case Mode::Folder:
        for (const std::string& file : iconFiles_) {
            icons_.push_back({fileIcon(file, 0), std::string(path::fileTitle(file))});
        }
        caption_ = withName(folderCaption, folder_);
        source_ = folder_;
        break;
    case Mode::Theme: {
        const std::string wanted = toLowerAscii(filter_);
        for (const std::string& name : themeNames_) {
            // Both sides are lowered before the search, and the text may stand anywhere in the
            // name: "FOX" finds "firefox". An empty text lets every name through.
            if (wanted.empty() || toLowerAscii(name).find(wanted) != std::string::npos) {
                shownNames_.push_back(name);
                icons_.push_back({fileIcon(name, 0), name});
            }
        }
        caption_ = withName(themeCaption, themeName_);
        source_ = themeName_;
        break;
    }
    }
    // The old index and preview belong to the rows just replaced. Without this reset apply() could
    // give the button an icon the user never picked.
    iconPreview_.reset();
    selectedIcon_ = -1;
}

void SelectIconsForm::fillButtons() {
    {
        const WaitCursor waiting(c_.services().ui);
        buttons_.clear();
        const LaunchModel& model = c_.state().model;
        const int last = model.lastUsedSlot(-1);
        // Empty slots up to the last used one get a row too, so row n is slot n. With buttons in
        // slots 0 and 3 there are four rows, and rows 1 and 2 are blank. A last slot of -1 gives
        // no rows.
        for (int slot = 0; slot <= last; ++slot) {
            const LaunchButton* button = model.buttonAt(-1, slot);
            buttons_.push_back({button ? button->icon() : blankIcon(),
                                button ? button->popupText() : std::string()});
        }
    }
    buttonPreview_.reset();
    selectedSlot_ = -1;
    c_.sounds().playActionSound(changeCategorySoundName);
}

// An index outside the list, such as the -1 the dialog sends for no selection, clears the
// selection and its preview.
void SelectIconsForm::selectIcon(int index) {
    if (index < 0 || index >= static_cast<int>(icons_.size())) {
        selectedIcon_ = -1;
        iconPreview_.reset();
        return;
    }
    selectedIcon_ = index;
    iconPreview_ = icons_[static_cast<std::size_t>(index)].icon;
}

void SelectIconsForm::selectSlot(int slot) {
    const LaunchButton* button = c_.state().model.buttonAt(-1, slot);
    // An empty slot counts as no selection although its row exists, because apply() needs a button
    // to copy. The dialog reads selectedSlot() afterwards to learn that the row was refused.
    if (slot < 0 || slot >= static_cast<int>(buttons_.size()) || !button) {
        selectedSlot_ = -1;
        buttonPreview_.reset();
        return;
    }
    selectedSlot_ = slot;
    buttonPreview_ = button->icon();
}

// The model's index must change first, since fillButtons() lists the category that is current at
// that moment. The selected slot is dropped but the selected icon stays, so one icon can be chosen
// and then given to a button of another category.
void SelectIconsForm::showCategory(int index) {
    c_.state().model.setCurrentCategoryIndex(index);
    c_.showCategory(index);
    fillButtons();
}

void SelectIconsForm::previousCategory() {
    if (enabling().previous) {
        showCategory(c_.state().model.currentCategoryIndex() - 1);
    }
}

void SelectIconsForm::nextCategory() {
    if (enabling().next) {
        showCategory(c_.state().model.currentCategoryIndex() + 1);
    }
}

// Does no range check: `index` must be a valid row. apply() calls it only after enabling() has
// confirmed a selection.
std::string SelectIconsForm::iconFileOf(int index) const {
    return icons_[static_cast<std::size_t>(index)].icon.file;
}

bool SelectIconsForm::apply() {
    AppState& state = c_.state();
    // Looked up again in the model instead of being kept from selectSlot(), so a slot that has
    // become empty since then is refused below.
    const LaunchButton* button = state.model.buttonAt(-1, selectedSlot_);
    if (!enabling().apply || !button) {
        return false;
    }
    const std::string file = iconFileOf(selectedIcon_);
    // Only a file's rows stand for several icons of one source: row 5 of a library is its icon 5.
    // In folder and theme mode each row is a source of its own, so its icon is number 0 whatever
    // the row.
    const int index = mode_ == Mode::File ? selectedIcon_ : 0;
    // A theme's icon is stored by name, so there is no path to test. For the other modes the file
    // may have gone since it was listed; the selections then stay as they are.
    if (mode_ != Mode::Theme && !files::isRegularFile(file)) {
        showMessage(state, c_.services().ui,
                    message(std::string(sourceGoneText) + file, sourceGoneCaption,
                            MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    // The change is made on a copy, and the button in the model stays untouched until
    // replaceButton().
    std::unique_ptr<LaunchButton> copy = button->duplicate();
    const int slot = selectedSlot_;
    const int category = state.model.currentCategoryIndex();
    // Comes after all the checks, so a refused call opens no undo step, and before
    // replaceButton(), so the step starts while the old button is still in its slot.
    beginChange(state, change::setButtonIcon, category, slot, true);
    copy->setIconFile(file);
    copy->setIconIndex(index);
    const LaunchButton* placed = replaceButton(state, category, slot, std::move(copy));
    c_.sounds().playActionSound(adding::addSound);
    state.model.markModified();
    if (placed) {
        // Renews this one row instead of calling fillButtons(), which would rebuild the whole list
        // and play the change-category sound.
        buttons_[static_cast<std::size_t>(slot)].icon = placed->icon();
    }
    // Both choices end with the change, so another apply() does nothing until an icon and a button
    // are selected again. The dialog clears its two lists to match.
    iconPreview_.reset();
    buttonPreview_.reset();
    selectedIcon_ = -1;
    selectedSlot_ = -1;
    return true;
}

std::string_view SelectIconsForm::helpText(Control control) {
    // There is no default case, so a compiler can warn when a new Control lacks its text. The
    // views point to string literals and stay valid for the whole run.
    switch (control) {
    case Control::Source:
        return "The file, folder or icon theme whose icons are listed below.";
    case Control::Files:
        return "Chooses a file that holds icons: an icon file (.ico), an icon library (.icl) or "
               "a Windows program or library (.exe, .dll). Its icons are listed below. You can "
               "also drop such a file on this dialog.";
    case Control::Folders:
        return "Chooses a folder of icon files (.ico): the first icon of each file is listed "
               "below.";
    case Control::Theme:
        return "Lists the application and place icons of the desktop's icon theme. A button "
               "given one of them keeps the icon's name and follows the theme.";
    case Control::Search:
        return "Shows only the theme's icons whose names hold this text.";
    case Control::IconList:
        return "The icons of the chosen file, folder or theme. Select the icon to give to a "
               "button.";
    case Control::IconPreview:
        return "The selected icon.";
    case Control::Apply:
        return "Gives the selected icon to the selected button. Undo Changes takes it back.";
    case Control::ButtonList:
        return "The buttons of the current category, in slot order; empty slots are blank. "
               "Select the button to receive the icon.";
    case Control::ButtonPreview:
        return "The selected button's icon.";
    case Control::Previous:
        return "Shows the buttons of the previous category.";
    case Control::Next:
        return "Shows the buttons of the next category.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    case Control::Cancel:
        return "Closes the dialog. Icons already given to buttons stay.";
    }
    return {};
}

} // namespace tarvo
