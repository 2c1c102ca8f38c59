#pragma once

#include <span>
#include <string_view>

namespace tarvo {

// A control of a settings page, by the text it shows, and what F1 or a
// right click on it explains.
struct ControlHelp {
    std::string_view label;
    std::string_view text;
};

// The controls of a page (OptionsForm::Page) in their order on the page;
// empty for a page out of range.
std::span<const ControlHelp> optionsPageHelp(int page);
// The help of the control with that text on the page; empty when none.
std::string_view optionsHelpText(int page, std::string_view label);
// The help topic of a page, by its file name: what the sheet's Help button
// and F1 away from a control open. The sheet's own topic for a page out of
// range.
std::string_view optionsPageTopic(int page);

} // namespace tarvo
