#pragma once

#include "state/command_context.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The ready-made buttons of Setup > Buttons > Add Special Buttons, in the
// order "All of the Above" adds them.
enum class SpecialButton {
    MyComputer,
    Explorer,
    ControlPanel,
    DialUpNetworking,
    Printers,
    WindowsFolder,
    StartMenu,
    StartUp,
};

struct SpecialButtonRow {
    SpecialButton which;
    int command;
    // Fixed: all but Explorer's are the special folder names buttons are
    // recognised by afterwards.
    std::string_view popupText;
    std::string_view parameters;
    int openMode; // 1 normal, 2 maximized
    // The button text for TextOnButtons 1 and 2 (lines joined by "\n").
    std::string_view oneLineText;
    std::string_view twoLineText;
    std::string_view undoDescription;
    // Said when the machine lacks the button's target.
    std::string_view missingText;
};

const std::array<SpecialButtonRow, 8>& specialButtonRows();
const SpecialButtonRow& specialButtonRow(SpecialButton which);

// The button text the special button gets with this TextOnButtons: none
// with 0; Explorer's always.
std::string specialButtonText(const SpecialButtonRow& row, int textOnButtons);

// What the special button opens on this machine: the file manager (My
// Computer, Explorer), the desktop's tool (Control Panel, Dial-Up
// Networking, Printers) or the folder; nothing when the machine has none.
std::optional<std::string> specialButtonTarget(Shell& shell, SpecialButton which);

namespace special {
inline constexpr std::string_view missingCaption = "No Button Added";
inline constexpr std::string_view notAddedText = "\r\n\r\nNo button was added.";
} // namespace special

// Adds the special button in the first empty slot of the current category;
// the slot, or nothing when the category is full or the machine lacks its
// target (with `tellMissing` the user is told of the missing target).
std::optional<int> addSpecialButton(CommandContext& c, SpecialButton which,
                                    bool tellMissing = false);
// "All of the Above": the eight, each into the then first empty slot, with
// the action sounds off; how many were added.
int addAllSpecialButtons(CommandContext& c);

// A button for a program or an installed desktop entry in the first empty
// slot of the current category, with its text whatever TextOnButtons says,
// recorded as a button added from a file box. Nothing when the target is
// missing or the category is full. An entry gives the button its name and
// icon, and its text when `buttonText` is empty.
struct ProgramButton {
    std::string target{};
    std::string popupText{};
    std::string buttonText{};
    std::string iconFile{};
    int iconIndex = 0;
    int openMode = 1;
    std::string parameters{};
};
std::optional<int> addProgramButton(CommandContext& c, const ProgramButton& button);
// The same button in the empty `slot`, stamped and redrawn, for a caller
// that records the change itself; null where addProgramButton adds none.
LaunchButton* placeProgramButton(CommandContext& c, const ProgramButton& button, int slot);

// Turns the action sounds off for as long as it lives.
class SoundsOff {
public:
    explicit SoundsOff(AppState& state) : state_(state), was_(state.settings.Sound) {
        state_.settings.Sound = false;
    }
    ~SoundsOff() { state_.settings.Sound = was_; }
    SoundsOff(const SoundsOff&) = delete;
    SoundsOff& operator=(const SoundsOff&) = delete;

private:
    AppState& state_;
    bool was_;
};

} // namespace tarvo
