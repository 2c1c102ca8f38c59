/*
 * Makes new buttons from chosen files, a chosen folder, a typed address or a dropped file, and
 * works out the text they show. The four ways share one course: check the category and slot, get
 * the target, make the button in the model, fill it in, redraw its slot and record an undo step.
 * Text comes from a desktop entry's own name where there is one, and otherwise from a rule that
 * fits a name onto two short lines. Folders are also compared with the mount table, as drives get
 * a popup text in place of a button text. The model, settings and remembered dialog folders are
 * reached through the shared application state.
 */
#include "edit/adding.hpp"

#include "edit/undo.hpp"
#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "view/launching.hpp"

#include <cctype>

namespace tarvo {

namespace {

constexpr int maxNameLine = 9;
constexpr std::string_view shortcutPrefix = "Shortcut to";

// Strips spaces alone; tabs and other white space stay.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Lowers everything after the first character, later words included: "MY FILES" becomes "My
// files". A single character keeps its case. The casts matter because toupper and tolower are
// undefined for negative char values.
std::string capitalised(std::string_view word) {
    std::string out(trimBlanks(word));
    if (out.size() > 1) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        for (std::size_t i = 1; i < out.size(); ++i) {
            out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
        }
    }
    return out;
}

// Step 1 of the rule: the name the text is made of.
std::string nameOf(const LaunchButton& button) {
    if (button.isExe() || button.isDocument()) {
        std::string_view popup = button.popupText();
        std::string_view name;
        if (popup.empty()) {
            name = path::fileTitle(button.target());
        } else {
            const std::size_t dot = popup.find('.');
            // Cuts at the first dot, so "notes.v2.txt" gives "notes". A dot in front does not
            // count, which keeps ".profile" whole.
            name = (dot != std::string_view::npos && dot >= 1) ? popup.substr(0, dot) : popup;
        }
        name = trimBlanks(name);
        if (!name.empty() && name.find(shortcutPrefix) != std::string_view::npos) {
            name =
                trimBlanks(name.size() > shortcutPrefix.size() ? name.substr(shortcutPrefix.size())
                                                               : std::string_view());
        }
        return std::string(name);
    }
    if (button.isFolder()) {
        const std::string_view target = button.target();
        const std::string_view parent = path::parentFolder(target);
        // A folder path without a parent yields a name only if it starts with a separator. Testing
        // for an empty target first keeps front() from being called on nothing.
        if (parent.empty() && (target.empty() || !path::isSeparator(target.front()))) {
            return {};
        }
        return std::string(path::fileName(target));
    }
    return {};
}

// Undoes the octal escapes of a mount table field ("\040" for a blank).
std::string unescapeMountField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte, as \377 is 255. "\040" gives
        // 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three such digits after it is
        // copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            // Skips the three digits; the loop's own step passes the backslash.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Stops at one character, so that "/" remains "/" and does not become empty.
std::string_view withoutTrailingSeparators(std::string_view folder) {
    while (folder.size() > 1 && path::isSeparator(folder.back())) {
        folder.remove_suffix(1);
    }
    return folder;
}

// The folder must go on after the base with a separator and at least one more character:
// "/media/usb" is below "/media", while "/media", "/media/" and "/mediaset" are not. The size test
// also guards the index.
bool isBelow(std::string_view folder, std::string_view base) {
    return folder.size() > base.size() + 1 && folder.substr(0, base.size()) == base &&
           path::isSeparator(folder[base.size()]);
}

} // namespace

std::string defaultButtonTextOfName(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    if (name.size() <= maxNameLine) {
        return capitalised(name);
    }
    const std::size_t space = name.find(' ');
    // The space's index is the first word's length, so 9 still fits. A longer first word, a
    // leading space or a long name without spaces gives no text.
    if (space == std::string_view::npos || space == 0 || space > maxNameLine) {
        return {};
    }
    std::string text = capitalised(name.substr(0, space));
    const std::string_view rest = name.substr(space + 1);
    // A rest that is too long is dropped and the first word stands alone: "PICTURE COLLECTION"
    // gives "Picture", as "COLLECTION" has 10 characters.
    if (!rest.empty() && rest.size() <= maxNameLine) {
        text += "\\n" + capitalised(rest);
    }
    return text;
}

std::string desktopEntryButtonText(std::string_view name) {
    // Trimming comes first so that the space found below lies between words and the first line
    // cannot be empty.
    name = trimBlanks(name);
    const std::size_t space = name.find(' ');
    if (name.size() <= maxNameLine || space == std::string_view::npos) {
        return std::string(name);
    }
    return std::string(name.substr(0, space)) + "\\n" +
           std::string(trimBlanks(name.substr(space + 1)));
}

std::string defaultButtonText(const LaunchButton& button) {
    // An entry's Name is spelt as its makers spell it; the rule of names
    // is for file names, which the entry's file title is.
    if (button.isDesktopEntry()) {
        if (const std::optional<std::string> content =
                files::readAll(button.target(), files::desktopEntryFileLimit)) {
            const desktop::DesktopEntry entry = desktop::parseDesktopEntry(*content);
            if (!trimBlanks(entry.name).empty()) {
                return desktopEntryButtonText(entry.name);
            }
        }
    }
    // Also reached by a desktop entry that cannot be read or whose name is blank.
    return defaultButtonTextOfName(nameOf(button));
}

void applyDefaultButtonText(LaunchButton& button) {
    std::string text = defaultButtonText(button);
    // With no text to offer, the button keeps whatever text it has.
    if (!text.empty()) {
        button.setButtonText(text);
    }
}

std::vector<std::string> mountPointsOf(std::string_view mountTable) {
    std::vector<std::string> points;
    while (!mountTable.empty()) {
        const std::size_t end = mountTable.find('\n');
        std::string_view line = mountTable.substr(0, end);
        mountTable =
            end == std::string_view::npos ? std::string_view() : mountTable.substr(end + 1);
        LineScanner scanner(line);
        // The first field, what is mounted, is passed over; the second is the mount point. Escapes
        // are undone after the split, since a blank restored earlier would break
        // "/media/My\040Disk" in two.
        scanner.nextToken();
        const std::string_view where = scanner.nextToken();
        if (!where.empty()) {
            points.push_back(unescapeMountField(where));
        }
    }
    return points;
}

std::optional<std::string> drivePopupText(std::string_view folder,
                                          const std::vector<std::string>& mountPoints) {
    folder = withoutTrailingSeparators(folder);
    // The root is a drive whatever the mount table says, even when the table is empty.
    if (folder.size() == 1 && path::isSeparator(folder.front())) {
        return "Drive " + std::string(folder);
    }
    const bool underMountFolder =
        isBelow(folder, "/media") || isBelow(folder, "/run/media") || isBelow(folder, "/mnt");
    if (!underMountFolder) {
        return std::nullopt;
    }
    for (const std::string& point : mountPoints) {
        // Both sides are compared without trailing separators, so a chosen "/media/usb/" matches
        // the mount point "/media/usb" and gives "Drive usb". A plain folder below /media matches
        // no mount point and gets nothing.
        if (withoutTrailingSeparators(point) == folder) {
            return "Drive " + std::string(path::fileName(folder));
        }
    }
    return std::nullopt;
}

// Holds references to all four, which must outlive this object.
ButtonAdding::ButtonAdding(AppState& state, const Services& services, ActionSounds& sounds,
                           Launcher& launcher)
    : state_(state), services_(services), sounds_(sounds), launcher_(launcher) {}

MessageResult ButtonAdding::show(std::string_view text, std::string_view caption,
                                 MessageButtons buttons, MessageIcon icon) {
    return showMessage(state_, services_.ui,
                       Message{std::string(text), std::string(caption), buttons, icon});
}

bool ButtonAdding::storableOrReport(std::string_view path) {
    if (findUnstorableCharacter(path) == std::string_view::npos) {
        return true;
    }
    show(formatText(adding::unstorableNameText, showingUnstorableCharacters(path).c_str()),
         adding::unstorableNameCaption, MessageButtons::Ok, MessageIcon::Stop);
    return false;
}

std::optional<int> ButtonAdding::firstEmptySlotOrReport() {
    // A negative result means that no slot is free.
    const int slot = state_.model.findEmptySlot(-1, 0, true);
    if (slot < 0) {
        show(adding::categoryFullText, adding::categoryFullCaption, MessageButtons::Ok,
             MessageIcon::Stop);
        return std::nullopt;
    }
    return slot;
}

// Called once the button is filled in and its slot redrawn. A drop does not come through here,
// because it has already played the sound.
void ButtonAdding::recordAdd(std::string_view description, int slot) {
    sounds_.playActionSound(adding::addSound);
    beginChangeWithStep(state_, description, UndoStepKind::AddButton, -1, slot, true);
}

void ButtonAdding::addedIcon(int slot) {
    if (consolidateButtonIcon) {
        // The hook is given the category's real index, not the -1 that the model calls here use
        // for the current category.
        consolidateButtonIcon(state_.model.currentCategoryIndex(), slot);
    }
}

bool ButtonAdding::readShortcut(LaunchButton& button) {
    // The extension alone decides how the file is read; a file of any other kind is tried as an
    // Internet shortcut. The answer is then taken from what the button has become.
    if (path::hasExtension(button.target(), "desktop")) {
        button.readDesktopEntry();
    } else {
        button.readInternetShortcut();
    }
    return button.isUrl();
}

int ButtonAdding::addButtonsFromFiles(int slot, const std::optional<std::string>& startFolder) {
    if (!state_.model.currentCategory() || !state_.model.isSlotEmpty(-1, slot) || slot < 0 ||
        slot >= SLOTS_PER_CATEGORY) {
        return 0;
    }
    sounds_.playActionSound(fileBoxSoundName);
    FileBox box;
    box.title = adding::filesBoxTitle;
    box.filter = adding::filesBoxFilter;
    box.fileMustExist = true;
    box.pathMustExist = true;
    if (startFolder) {
        box.startFolder = *startFolder;
        // A given start folder takes the place of both remembered values, so the box opens on the
        // first filter.
        box.filterIndex = 1;
    } else {
        const std::string systemFolder =
            services_.shell.specialFolder(SpecialFolder::SystemApplications).value_or("");
        box.startFolder =
            state_.fileDialogs.rememberedFolder(FileDialogRow::ButtonApp, systemFolder);
        box.filterIndex = state_.fileDialogs.rememberedFilterIndex(FileDialogRow::ButtonApp,
                                                                   adding::filesBoxFilterCount);
    }
    FilesChoice choice;
    {
        // The braces end the modal scope as soon as the box closes, before any button is made or a
        // message shown.
        const ModalDialogScope modal(state_);
        choice = services_.ui.chooseFiles(box);
    }
    int added = 0;
    bool folderRemembered = false;
    for (const std::string& file : choice.files) {
        // The slot turns negative when the search at the end of the loop finds no more room; the
        // remaining files are then left out.
        if (slot < 0 || slot >= SLOTS_PER_CATEGORY) {
            break;
        }
        // A file that is gone or has a name that cannot be stored is skipped without using up the
        // slot.
        if (!files::exists(file) || !storableOrReport(file)) {
            continue;
        }
        // The first file that passes the checks sets the remembered folder, even if its button
        // cannot then be made.
        if (!folderRemembered) {
            folderRemembered = true;
            state_.fileDialogs.rememberFolder(FileDialogRow::ButtonApp, path::parentFolder(file));
        }
        LaunchButton* button =
            state_.model.newButtonInSlot(services_, -1, slot, {}, file, {}, 0, 1);
        if (!button) {
            break;
        }
        if (path::hasExtension(file, "desktop")) {
            button->readDesktopEntry();
        }
        stampCreatedToday(state_, services_.clock, -1, slot);
        applyDefaultButtonText(*button);
        if (ViewEvents* events = state_.model.viewEvents()) {
            events->redrawSlot(slot);
        }
        addedIcon(slot);
        recordAdd(change::addButtonViaFileSelection, slot);
        ++added;
        // Searches onwards from the slot just filled: starting at 3 with 4 occupied, the second
        // file goes to 5. Empty slots before the starting one are not used.
        slot = state_.model.findEmptySlot(-1, slot + 1, true);
    }
    if (!choice.files.empty()) {
        state_.model.markModified();
    }
    // Reached after a box closed without files, too, so a change of filter alone can mark the
    // configuration modified.
    if (state_.fileDialogs.rememberFilterIndex(FileDialogRow::ButtonApp, choice.filterIndex)) {
        state_.model.markModified();
    }
    return added;
}

bool ButtonAdding::addFolderButton(int slot) {
    if (!state_.model.currentCategory() || slot < 0 || slot >= SLOTS_PER_CATEGORY ||
        !state_.model.isSlotEmpty(-1, slot)) {
        return false;
    }
    sounds_.playActionSound(fileBoxSoundName);
    std::optional<std::string> folder;
    {
        const ModalDialogScope modal(state_);
        folder = services_.ui.chooseFolder(FolderBox{std::string(adding::folderBoxTitle), {}});
    }
    if (!folder || folder->empty() || !storableOrReport(*folder)) {
        return false;
    }
    std::vector<std::string> mounts;
    // The hook takes precedence over the system's table. If neither supplies one, the list stays
    // empty and "/" is the one folder still told as a drive.
    if (mountPoints) {
        mounts = mountPoints();
    } else if (const std::optional<std::string> table =
                   files::readAll("/proc/self/mounts", files::systemListFileLimit)) {
        mounts = mountPointsOf(*table);
    }
    const std::optional<std::string> drive = drivePopupText(*folder, mounts);
    LaunchButton* button =
        state_.model.newButtonInSlot(services_, -1, slot, drive.value_or(""), *folder, {}, 0, 2);
    if (!button) {
        return false;
    }
    stampCreatedToday(state_, services_.clock, -1, slot);
    // A drive gets no text of its own, as its name is no word.
    if (!drive) {
        applyDefaultButtonText(*button);
    }
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->redrawSlot(slot);
    }
    recordAdd(change::addFolderViaFolderSelection, slot);
    state_.model.markModified();
    return true;
}

bool ButtonAdding::addInternetAddressButton(int slot) {
    if (!state_.model.currentCategory() || slot < 0 || slot >= SLOTS_PER_CATEGORY ||
        !state_.model.isSlotEmpty(-1, slot)) {
        return false;
    }
    ValueInput input;
    input.title = adding::addressTitle;
    input.message = adding::addressMessage;
    input.label = adding::addressLabel;
    input.okText = adding::addressOkText;
    std::optional<std::string> address;
    {
        const ModalDialogScope modal(state_);
        address = services_.ui.askValue(input);
    }
    if (!address || address->empty()) {
        return false;
    }
    // The address is its name, too: the favorites, the Undo Changes dialog
    // and the tip show the name, and an empty one would show nothing.
    LaunchButton* button =
        state_.model.newButtonInSlot(services_, -1, slot, *address, *address, {}, 0, 1);
    if (!button) {
        return false;
    }
    // The button is made with the address as an ordinary target first; this call then sets it as a
    // URL.
    button->setUrlTarget(*address);
    stampCreatedToday(state_, services_.clock, -1, slot);
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->redrawSlot(slot);
    }
    recordAdd(change::addButtonForInternetAddress, slot);
    return true;
}

ButtonAdding::DropResult ButtonAdding::addDroppedFile(const std::string& path, int slot,
                                                      bool rolledUp) {
    // Comes before the category and slot checks, as a drop on the strip makes no button. It counts
    // as handled whether or not a backup was started.
    if (rolledUp) {
        if (state_.settings.FileBackupEnabled && startFileBackup) {
            startFileBackup(path);
        }
        return {true, std::nullopt};
    }
    if (!state_.model.currentCategory()) {
        return {};
    }
    if (!storableOrReport(path)) {
        // Handled, although no button was added: the user has already been told why.
        return {true, std::nullopt};
    }
    // Found once, up front, as it serves both a drop over no button and one on an occupied button.
    const int firstEmpty = state_.model.findEmptySlot(-1, 0, true);
    if (slot < 0 || slot >= SLOTS_PER_CATEGORY) {
        slot = firstEmpty;
    }
    if (slot >= 0 && !state_.model.isSlotEmpty(-1, slot)) {
        // An occupied program button is first offered the file to open. If that does not work out,
        // the drop goes on as for any other occupied slot.
        if (state_.model.buttonAt(-1, slot)->isExe() && launcher_.openWith(-1, slot, path)) {
            return {true, std::nullopt};
        }
        // The question is asked only when there is somewhere to put the file. Dropped on occupied
        // slot 2 with 5 free, Yes puts the button at 5 and No leaves the drop unhandled. With no
        // slot free, the negative value leads to the message below.
        if (firstEmpty >= 0) {
            if (show(adding::dropOccupiedText, adding::dropOccupiedCaption, MessageButtons::YesNo,
                     MessageIcon::Question) != MessageResult::Yes) {
                return {};
            }
        }
        slot = firstEmpty;
    }
    if (slot < 0) {
        show(adding::categoryFullDropText, adding::categoryFullCaption, MessageButtons::Ok,
             MessageIcon::Stop);
        return {};
    }
    sounds_.playActionSound(adding::addSound);
    LaunchButton* button = state_.model.newButtonInSlot(services_, -1, slot, {}, path, {}, 0, 1);
    if (!button) {
        return {};
    }
    // A button that became an Internet address skips both the default text and the date stamp.
    if (!readShortcut(*button)) {
        applyDefaultButtonText(*button);
        stampCreatedToday(state_, services_.clock, -1, slot);
    }
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->redrawSlot(slot);
    }
    addedIcon(slot);
    // The sound played before the button was made.
    beginChangeWithStep(state_, change::addButtonViaDragAndDrop, UndoStepKind::AddButton, -1, slot,
                        true);
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->showCurrentCategory();
    }
    state_.model.markModified();
    return {true, slot};
}

} // namespace tarvo
