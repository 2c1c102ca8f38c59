/*
 * Builds the ready-made buttons for folders, the file manager and desktop tools, and also buttons
 * for arbitrary programs. A constant table supplies each special button's texts, open mode, undo
 * description and message. Adding one looks up an empty slot, asks the Shell for a target that
 * exists now, creates the button in the model, and only then stamps it, records the undo step and
 * marks the model modified. Explorer goes through the program-button path instead, which checks
 * the target and slot itself. Functions that add report failure with an empty result and leave
 * telling the user to the caller, except when asked to show the missing-target message.
 */
#include "starter/special_buttons.hpp"

#include "edit/adding.hpp"
#include "edit/undo.hpp"
#include "model/files.hpp"
#include "model/text.hpp"
#include "state/commands.hpp"
#include "state/sounds.hpp"

namespace tarvo {

namespace {

// Indexed by the enum value in specialButtonRow, so the rows must stand in the order of the
// SpecialButton enumerators. The line break in the two-line texts is written as a backslash
// followed by an n, two characters and not a newline.
constexpr std::array<SpecialButtonRow, 8> rows = {{
    {SpecialButton::MyComputer, command::addMyComputer, "My Computer", "/", 2, "My Cmptr",
     "My\\nComputer", change::addMyComputerFolder,
     "No file manager is installed: the desktop names no application that opens folders."},
    {SpecialButton::Explorer, command::addExplorer, "Windows Explorer", "", 2, "Windows\\nExplorer",
     "Windows\\nExplorer", change::addButtonViaFileSelection,
     "No file manager is installed: the desktop names no application that opens folders."},
    {SpecialButton::ControlPanel, command::addControlPanel, "Control Panel", "", 1, "Ctrl Panel",
     "Control\\nPanel", change::addControlPanelFolder,
     "No settings tool of a desktop is installed on this computer."},
    {SpecialButton::DialUpNetworking, command::addDialUpNetworking, "Dial-Up Networking", "", 1,
     "Dial-Up", "Dial-Up\\nNetwork", change::addDialUpNetworkingFolder,
     "No editor of network connections is installed on this computer."},
    {SpecialButton::Printers, command::addPrinters, "Printers", "", 1, "Printers", "Printers",
     change::addPrintersFolder, "No printer settings tool is installed on this computer."},
    {SpecialButton::WindowsFolder, command::addWindowsFolder, "Windows Folder", "", 1, "Windows",
     "Windows\\nFolder", change::addWindowsFolder,
     "The system's folder of applications does not exist on this computer."},
    {SpecialButton::StartMenu, command::addStartMenuFolder, "Start Menu Folder", "", 1, "Start",
     "Start\\nMenu", change::addStartMenuFolder,
     "Your own folder of applications (applications in your data folder, where the menus "
     "of the desktop find what you install for yourself) does not exist."},
    {SpecialButton::StartUp, command::addStartUpFolder, "Start-Up Folder", "", 1, "Start-Up",
     "Start-Up\\nFolder", change::addStartUpFolder,
     "Your autostart folder (autostart in your configuration folder, which the desktop "
     "starts programs from as you log in) does not exist."},
}};

} // namespace

const std::array<SpecialButtonRow, 8>& specialButtonRows() {
    return rows;
}

// A plain array lookup without a bounds check: StartMenu has value 6 and gives the seventh row. A
// new enumerator needs its row at the same position, and the array size of 8 changed in both
// places.
const SpecialButtonRow& specialButtonRow(SpecialButton which) {
    return rows[static_cast<std::size_t>(which)];
}

std::string specialButtonText(const SpecialButtonRow& row, int textOnButtons) {
    // Explorer skips the setting, so its text is the same for 0, 1 and 2.
    if (row.which == SpecialButton::Explorer) {
        return std::string(row.twoLineText);
    }
    switch (textOnButtons) {
    case 1:
        return std::string(row.oneLineText);
    case 2:
        return std::string(row.twoLineText);
    // With 0 or any other value the text is empty, which addSpecialButton takes as a sign not to
    // set a text at all.
    default:
        return {};
    }
}

// Asks the Shell by kind of button: file manager, settings tool or folder. The answer is then
// checked on disk, so a path the Shell reports but that no longer exists counts as missing.
std::optional<std::string> specialButtonTarget(Shell& shell, SpecialButton which) {
    std::optional<std::string> target;
    switch (which) {
    case SpecialButton::MyComputer:
    case SpecialButton::Explorer:
        target = shell.fileManager();
        break;
    case SpecialButton::ControlPanel:
        target = shell.shellFolderTool(ShellFolder::ControlPanel);
        break;
    case SpecialButton::DialUpNetworking:
        target = shell.shellFolderTool(ShellFolder::DialUpNetworking);
        break;
    case SpecialButton::Printers:
        target = shell.shellFolderTool(ShellFolder::Printers);
        break;
    case SpecialButton::WindowsFolder:
        target = shell.specialFolder(SpecialFolder::SystemApplications);
        break;
    case SpecialButton::StartMenu:
        target = shell.specialFolder(SpecialFolder::StartMenu);
        break;
    case SpecialButton::StartUp:
        target = shell.specialFolder(SpecialFolder::StartUp);
        break;
    }
    // A button is only made for what is there now.
    if (!target || target->empty() || !files::exists(*target)) {
        return std::nullopt;
    }
    return target;
}

// Makes the button but records no undo step, plays no sound and does not mark the model modified;
// those are left to the caller.
LaunchButton* placeProgramButton(CommandContext& c, const ProgramButton& program, int slot) {
    AppState& state = c.state();
    const Services& services = c.services();
    // All checks come before the button is created, so a refusal leaves the model untouched. A
    // negative slot, which is what a failed search for an empty slot gives, is refused here too.
    if (slot < 0 || slot >= SLOTS_PER_CATEGORY || !state.model.isSlotEmpty(-1, slot) ||
        program.target.empty() || !files::exists(program.target) ||
        findUnstorableCharacter(program.target) != std::string_view::npos) {
        return nullptr;
    }
    LaunchButton* button =
        state.model.newButtonInSlot(services, -1, slot, program.popupText, program.target,
                                    program.iconFile, program.iconIndex, program.openMode);
    if (!button) {
        return nullptr;
    }
    std::string text = program.buttonText;
    // The entry has to be read before defaultButtonText is asked, as the default is worked out
    // from the button. A text given by the caller wins over that default.
    if (button->isDesktopEntry()) {
        button->readDesktopEntry();
        if (text.empty()) {
            text = defaultButtonText(*button);
        }
    }
    // Parameters and text from the caller are applied after the entry has been read, so they have
    // the last word. Empty ones are skipped and leave the button as it is.
    if (!program.parameters.empty()) {
        button->setParameters(program.parameters);
    }
    if (!text.empty()) {
        button->setButtonText(text);
    }
    // There may be no view attached to the model, in which case nothing is redrawn.
    if (ViewEvents* events = state.model.viewEvents()) {
        events->redrawSlot(slot);
    }
    stampCreatedToday(state, services.clock, -1, slot);
    return button;
}

std::optional<int> addProgramButton(CommandContext& c, const ProgramButton& program) {
    AppState& state = c.state();
    // The result is passed on unchecked, because placeProgramButton refuses a slot below 0.
    const int slot = state.model.findEmptySlot(-1, 0, true);
    if (!placeProgramButton(c, program, slot)) {
        return std::nullopt;
    }
    c.sounds().playActionSound(adding::addSound);
    // The undo step names the slot, so it is recorded only once the button is really there.
    beginChangeWithStep(state, change::addButtonViaFileSelection, UndoStepKind::AddButton, -1, slot,
                        true);
    state.model.markModified();
    c.refitGrid();
    return slot;
}

// A full category returns nothing and shows no message, even with tellMissing; only a target that
// can't be used is reported.
std::optional<int> addSpecialButton(CommandContext& c, SpecialButton which, bool tellMissing) {
    AppState& state = c.state();
    const SpecialButtonRow& row = specialButtonRow(which);
    const int slot = state.model.findEmptySlot(-1, 0, true);
    if (slot < 0) {
        return std::nullopt;
    }
    const std::optional<std::string> target = specialButtonTarget(c.services().shell, which);
    // A target with a character that can't be stored is handled like a missing one and gives the
    // same message.
    if (!target || findUnstorableCharacter(*target) != std::string_view::npos) {
        if (tellMissing) {
            showMessage(state, c.services().ui,
                        message(std::string(row.missingText) + std::string(special::notAddedText),
                                special::missingCaption, MessageButtons::Ok,
                                MessageIcon::Exclamation));
        }
        return std::nullopt;
    }
    // addProgramButton searches for the empty slot again, and since nothing has been placed yet it
    // starts from the same state. The 0 passed for the text setting has no effect on Explorer.
    if (which == SpecialButton::Explorer) {
        return addProgramButton(c, {.target = *target,
                                    .popupText = std::string(row.popupText),
                                    .buttonText = specialButtonText(row, 0),
                                    .openMode = row.openMode});
    }
    LaunchButton* button = state.model.newButtonInSlot(c.services(), -1, slot, row.popupText,
                                                       *target, {}, 0, row.openMode);
    if (!button) {
        return std::nullopt;
    }
    if (!row.parameters.empty()) {
        button->setParameters(row.parameters);
    }
    // The text follows the user's TextOnButtons setting at the time of adding: for Control Panel,
    // 1 gives the one-line text, 2 the two-line text and 0 none.
    const std::string text = specialButtonText(row, state.settings.TextOnButtons);
    if (!text.empty()) {
        button->setButtonText(text);
    }
    stampCreatedToday(state, c.services().clock, -1, slot);
    beginChangeWithStep(state, row.undoDescription, UndoStepKind::AddButton, -1, slot, true);
    state.model.markModified();
    c.sounds().playActionSound(adding::addSound);
    c.layoutGrid();
    return slot;
}

int addAllSpecialButtons(CommandContext& c) {
    // Restores the user's sound setting when the function is left, whichever way that happens.
    const SoundsOff quiet(c.state());
    int added = 0;
    for (const SpecialButtonRow& row : specialButtonRows()) {
        // Missing targets are passed over without a message, as tellMissing stays false. Each call
        // looks for an empty slot anew, so a skipped button leaves no gap: with enough room and
        // five of the eight targets present, five are added and 5 is returned.
        if (addSpecialButton(c, row.which)) {
            ++added;
        }
    }
    return added;
}

} // namespace tarvo
