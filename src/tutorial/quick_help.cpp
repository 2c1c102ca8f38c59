/*
 * Turns a Quick Help topic into a message with a single OK button, pairing each text with its
 * caption; the last topic leaves the switch for the final return, so every path yields a message.
 */
#include "tutorial/quick_help.hpp"

namespace tarvo {

Message quickHelpMessage(QuickHelp topic) {
    // Text comes before caption; swapped arguments would still compile.
    const auto note = [](std::string_view text, std::string_view caption) {
        return message(text, caption, MessageButtons::Ok, MessageIcon::Information);
    };
    switch (topic) {
    case QuickHelp::Configurations:
        return note(quickHelp::configurationsText, quickHelp::configurationsCaption);
    case QuickHelp::Buttons:
        return note(quickHelp::buttonsText, quickHelp::buttonsCaption);
    case QuickHelp::Categories:
        return note(quickHelp::categoriesText, quickHelp::categoriesCaption);
    case QuickHelp::TrayIcon:
        break;
    }
    return note(quickHelp::trayIconText, quickHelp::trayIconCaption);
}

} // namespace tarvo
