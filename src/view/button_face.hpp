#pragma once

#include "model/launch_button.hpp"
#include "state/pending_edit.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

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
