#pragma once

// The Icons folder in the program folder: copies of the buttons' icons, one
// small icon file each, so that drawing a button need not read the program
// its icon comes from.
//
//   Icons/<title>.ico          an icon file, copied once
//   Icons/<title>_<index>.ico  icon <index> of a program "<title>.exe"

#include "model/ui.hpp"
#include "state/app_state.hpp"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvo {

namespace consolidating {
inline constexpr std::string_view folderName = "Icons";

inline constexpr std::string_view questionCaption = "Consolidate Icons?";
inline constexpr std::string_view questionText =
    "Tarvo will try to extract the icon for each application and "
    "store it in a common folder. This can cause the program to load faster "
    "each time it is started. Confirm that you want to consolidate icons.";

// The folder could not be made when the program started.
inline constexpr std::string_view folderNotMadeCaption = "Icons Folder Not Created";
inline constexpr std::string_view folderNotMadeText =
    "Tarvo could not create the folder that keeps copies of the buttons' icons:\r\n\r\n";
inline constexpr std::string_view folderNotMadeAdvice =
    "\r\n\r\nThe buttons keep their icons where they are.";

// Copies that could not be read or written: one line each, the file and why.
inline constexpr std::string_view notCopiedCaption = "Icons Not Copied";
inline constexpr std::string_view notCopiedText =
    "Tarvo could not copy these icons into the Icons folder; their buttons keep "
    "the icons they had:\r\n\r\n";
// Beyond this many lines the rest are counted.
inline constexpr std::size_t notCopiedLines = 10;
inline constexpr const char* notCopiedMoreText = "and %d more";
} // namespace consolidating

// The Icons folder of a program folder.
std::string iconsFolder(std::string_view programFolder);
// Makes the folder when it is missing; the system's reason when it cannot
// (a file of that name is in the way: file_exists).
std::error_code makeIconsFolder(std::string_view programFolder);
// The same at the program's start, a failure told the user.
void makeIconsFolderOrReport(AppState& state, Ui& ui);

// What ConsolidateIcon came to: the icon file to use, or none; and when a
// file could not be read or written, which one and why.
struct IconCopy {
    std::string file;
    std::string failedFile;
    std::error_code error;

    bool failed() const { return static_cast<bool>(error); }
};

// The icon file in the Icons folder for icon `iconIndex` of `sourceFile`:
// - an ".ico" file is copied to Icons/<title>.ico; a file already there is
//   used as it is;
// - an ".exe" program's icon group is written to Icons/<title>_<index>.ico
//   when that file does not exist yet; when it does (another program of the
//   same name may have written it) there is none, and the button keeps its
//   program;
// - any other file (".dll", ".icl"), a missing one, a negative index and an
//   icon the program does not have give none.
// Nothing is ever written over an existing file, and a failed write leaves
// no file behind.
IconCopy consolidateIcon(std::string_view programFolder, std::string_view sourceFile,
                         int iconIndex);

// Points the button in that slot at its copy in the Icons folder (index 0),
// marks the configuration modified and redraws the slot. Nothing is
// recorded for undo.
IconCopy consolidateButtonIcon(AppState& state, int categoryIndex, int slot);

// The failures in one message; none when there are none.
std::optional<Message> notCopiedMessage(const std::vector<IconCopy>& failures);

// ConsolidateButtonIcon for one new button, a failure told the user.
void consolidateButtonIconOrReport(AppState& state, Ui& ui, int categoryIndex, int slot);

// "Consolidate Icons...": asks, then every button of every category, in
// table and slot order; the failures told in one message.
void consolidateIcons(AppState& state, Ui& ui);

} // namespace tarvo
