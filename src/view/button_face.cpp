/*
 * Decides what a button slot says: its popup text and where its caption lines are drawn.
 * popupTextFor chooses first by whether the slot holds a button, then by edit mode, then by
 * whether a source has been chosen, and leaves the wording to described. textBands is independent
 * of that and only divides the button's height. Neither keeps state between calls.
 */
#include "view/button_face.hpp"

#include "model/text.hpp"

namespace tarvo {

namespace {

// The button's name in quotes between prefix and suffix (alone when both
// are empty), or the fallback when it has none.
std::string described(std::string_view prefix, std::string_view fallback, std::string_view suffix,
                      const LaunchButton* button) {
    // Trimming serves only the test, so a name of nothing but blanks counts as none, while a real
    // name keeps its outer spaces. For a name Editor, "Move " and " Here" give Move "Editor" Here.
    if (!button || trim(button->popupText()).empty()) {
        return std::string(fallback);
    }
    if (prefix.empty() && suffix.empty()) {
        return button->popupText();
    }
    return std::string(prefix) + "\"" + button->popupText() + "\"" + std::string(suffix);
}

} // namespace

std::string popupTextFor(const LaunchButton* button, int slot, const PendingEdit& edit) {
    const bool chosen = edit.source != nullptr;
    const bool isSource = chosen && slot == edit.sourceSlot;
    // An empty slot can only be a destination, so Move and Copy have no tip until a source is
    // chosen, and CopyIcon has none at all.
    if (!button) {
        switch (edit.mode) {
        case EditMode::None:
            return "Press to Create a Button Here";
        case EditMode::Move:
            return chosen
                       ? described("Move ", "Move the Selected Button Here", " Here", edit.source)
                       : std::string();
        case EditMode::Copy:
            return chosen
                       ? described("Copy ", "Copy the Selected Button Here", " Here", edit.source)
                       : std::string();
        case EditMode::CopyIcon:
            return {};
        }
        return {};
    }
    switch (edit.mode) {
    case EditMode::None:
        // With prefix and suffix both empty, the name appears without quotes.
        return described("", button->isExe() ? "Launch this Application" : "Open this File", "",
                         button);
    case EditMode::Move:
        // Before a source is chosen the tip names the button under the cursor. Afterwards it names
        // the source, which is why edit.source is passed below.
        if (!chosen) {
            return described("Move ", "Move this Button", " Here", button);
        }
        return isSource ? "This Button Will be Moved"
                        : described("Move ", "Move the Selected Button Here", " Here", edit.source);
    case EditMode::Copy:
        if (!chosen) {
            return described("Copy ", "Copy this Button", " Here", button);
        }
        // An occupied slot other than the source gets no tip here, unlike in Move and CopyIcon.
        return isSource ? "This Button Will be Copied" : std::string();
    case EditMode::CopyIcon:
        if (!chosen) {
            // A button whose icon comes from the shell is not offered as an icon source.
            return button->iconFromShell()
                       ? std::string()
                       : described("Copy the Icon of ", "Copy The Icon of this Button", " Here",
                                   button);
        }
        return isSource
                   ? "This Button's Icon Will be Copied"
                   : described("Copy the Icon of ", "Copy the Icon of the Selected Button Here",
                               " Here", edit.source);
    }
    return {};
}

// The bands hold views of line1 and line2, so the caller's texts must outlive the result.
std::vector<TextBand> textBands(int height, int textOnButtons, std::string_view line1,
                                std::string_view line2) {
    // Two pixels below the icon's lower edge, which is iconTop + iconSize = 36. It has to follow
    // if either changes.
    constexpr int textTop = 38;
    if (textOnButtons <= 0) {
        return {};
    }
    if (textOnButtons == 1 || line2.empty()) {
        return {TextBand{textTop, height - 2, line1}};
    }
    // A height of 72 gives h = 15 and bands 38-53 and 53-68. Heights of 43 or less leave h at 0 or
    // below, and no text is placed.
    const int h = (height - 42) / 2;
    if (h <= 0) {
        return {};
    }
    std::vector<TextBand> bands;
    if (!line1.empty()) {
        bands.push_back(TextBand{textTop, textTop + h, line1});
    }
    // The second line keeps the lower band even when the first is empty.
    bands.push_back(TextBand{textTop + h, textTop + 2 * h, line2});
    return bands;
}

} // namespace tarvo
