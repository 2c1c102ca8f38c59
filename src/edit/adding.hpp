#pragma once

#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class Launcher;

// The two-line text a new application, document or
// folder button gets from its name ("PICTURE VIEWER" gives "Picture\nViewer"),
// lines joined by backslash and "n". Empty for no text.
std::string defaultButtonText(const LaunchButton& button);
// The text made of a name: one word of up to nine characters, or a first
// word of up to nine and, when it is short enough, the rest.
std::string defaultButtonTextOfName(std::string_view name);
// The text of a button for a desktop entry, from the entry's Name as it
// stands: its case kept and no word dropped, a long name over two lines
// from its first space ("mpv Media Player" gives "mpv\nMedia Player").
// defaultButtonText gives it for an application entry with a Name.
std::string desktopEntryButtonText(std::string_view name);
// Puts the default text on the button when there is one.
void applyDefaultButtonText(LaunchButton& button);

// The places a drive is mounted at, from a mount table in the form of
// /proc/self/mounts (octal escapes undone).
std::vector<std::string> mountPointsOf(std::string_view mountTable);
// The popup text of a folder button for a drive root: "/" itself, or a
// mount point below /media, /run/media or /mnt, "Drive " and its name.
// Nothing for any other folder.
std::optional<std::string> drivePopupText(std::string_view folder,
                                          const std::vector<std::string>& mountPoints);

// The add operations' texts.
namespace adding {
inline constexpr std::string_view categoryFullText =
    "All buttons are in use in the current category";
inline constexpr std::string_view categoryFullDropText =
    "All buttons are in use in the current category.";
inline constexpr std::string_view categoryFullCaption = "Category is Full";
inline constexpr std::string_view dropOccupiedText =
    "The button on which you dropped the file is occupied.\r\n\r\n"
    "Would you like the file placed on the first empty button?";
inline constexpr std::string_view dropOccupiedCaption = "Drop onto First Empty Button?";
inline constexpr std::string_view filesBoxTitle = "Select Files for Buttons";
// Desktop entries and programs without an extension come first.
inline constexpr std::string_view filesBoxFilter =
    "Applications and All Files (*.desktop *)|*.desktop;*"
    "|Executable Files (*.exe)|*.exe"
    "|Word Documents (*.doc)|*.doc"
    "|Powerpoint Documents (*.ppt)|*.ppt"
    "|Excel Documents (*.xls)|*.xls"
    "|Publisher Documents (*.pub)|*.pub"
    "|Notepad Files (*.txt)|*.txt"
    "|All Files (*.*)|*.*|";
inline constexpr int filesBoxFilterCount = 8;
inline constexpr std::string_view folderBoxTitle = "Select a Folder for the Button";
inline constexpr std::string_view addressTitle = "Button to Internet Site";
inline constexpr std::string_view addressMessage =
    "Please enter the Internet address that you want to go to when the button is pressed.";
inline constexpr std::string_view addressLabel = "Address";
inline constexpr std::string_view addressOkText = "Create";
// A file or folder whose path holds a character no configuration file may
// hold (a line feed, a Ctrl-Z: isUnstorableCharacter) gets no button; the
// path is shown with that character written out.
inline constexpr const char* unstorableNameText =
    "The configuration file cannot hold the name\r\n\r\n%s\r\n\r\nas it holds a control "
    "character. Rename the file or folder to make a button for it.";
inline constexpr std::string_view unstorableNameCaption = "Name Not Allowed";
inline constexpr std::string_view addSound = "Add";
inline constexpr std::string_view clickSound = buttonClickSoundName;
} // namespace adding

// Adding buttons to the current category: from a file box (several files
// at once), from the folder browser, by an Internet address, and by a drop
// on the window. Each button added is one undo change ("Add Button"), plays
// "Add" and leaves the configuration modified; its slot is redrawn through
// the model's view events. Slots are of the current category.
class ButtonAdding {
public:
    ButtonAdding(AppState& state, const Services& services, ActionSounds& sounds,
                 Launcher& launcher);

    // Points a new button's icon at its copy in the Icons folder (the
    // controller sets it; empty, buttons keep their icon source).
    std::function<void(int category, int slot)> consolidateButtonIcon;
    // A file dropped on the rolled-up window, with file backups on. Empty
    // until the backup utility is part of the program.
    std::function<void(const std::string& path)> startFileBackup;
    // The mount table drive roots are told by; /proc/self/mounts unless set.
    std::function<std::vector<std::string>()> mountPoints;

    // The slot the Setup menu's commands add at: the first empty one, or,
    // with "Category is Full" shown, nothing.
    std::optional<int> firstEmptySlotOrReport();

    // Buttons for the files chosen in a file box: how many were added, from
    // `slot` on into the empty
    // slots after it. With `startFolder` the box starts there on its first
    // filter; otherwise where it was last left.
    int addButtonsFromFiles(int slot, const std::optional<std::string>& startFolder = {});
    // A button for the folder chosen in the folder browser, at `slot`.
    bool addFolderButton(int slot);
    // A button for the Internet address the user enters, at `slot`.
    bool addInternetAddressButton(int slot);

    // A button for the first file of a drop on `slot` (-1: over no
    // button); `rolledUp` while the window is rolled up to its strip. The
    // slot that received a button, when one did.
    struct DropResult {
        bool handled = false;
        std::optional<int> addedAt;
    };
    DropResult addDroppedFile(const std::string& path, int slot, bool rolledUp);

private:
    // The steps every added button shares: its undo change, its sound.
    void recordAdd(std::string_view description, int slot);
    void addedIcon(int slot);
    // Reads what a desktop entry or an Internet shortcut says; true when
    // the button became an Internet-address button.
    bool readShortcut(LaunchButton& button);
    MessageResult show(std::string_view text, std::string_view caption, MessageButtons buttons,
                       MessageIcon icon);
    // False, with the user told, when the configuration file cannot hold the path.
    bool storableOrReport(std::string_view path);

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
    Launcher& launcher_;
};

} // namespace tarvo
