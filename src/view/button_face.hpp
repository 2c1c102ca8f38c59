#pragma once

#include "model/launch_button.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The two-click edit waiting for its second click, as far as the grid shows it.
enum class EditMode { None, Move, Copy, CopyIcon };
struct PendingEdit {
    EditMode mode = EditMode::None;
    int sourceSlot = -1; // -1 before the first click
    const LaunchButton* source = nullptr;
    int sourceCategory = -1;
};

// Esc, Home, a load and the refusal to move end an edit before its second
// click. Nothing when no edit was pending; otherwise the edit is cleared and
// the result is the slot of the current category whose button is shown
// enabled again (the chosen source, when it lies there), or -1.
std::optional<int> cancelEdit(PendingEdit& edit, int currentCategory);

// The popup text of a slot: what the cursor resting on it shows; empty for
// no tip.
std::string popupTextFor(const LaunchButton* button, int slot, const PendingEdit& edit);

// A line of button text and the band of the button it is centred in.
struct TextBand {
    int top = 0;
    int bottom = 0;
    std::string_view text;
    friend bool operator==(const TextBand&, const TextBand&) = default;
};
// Where the text of a drawn button goes, for a button `height` pixels high.
std::vector<TextBand> textBands(int height, int textOnButtons, std::string_view line1,
                                std::string_view line2);

// The icon is drawn 32 x 32, centred, this far below the top.
inline constexpr int iconSize = 32;
inline constexpr int iconTop = 4;

} // namespace tarvo
