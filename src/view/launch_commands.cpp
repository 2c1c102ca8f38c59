/*
 * Builds the table that ties command ids to the launcher's actions. A row carries what to run and,
 * where needed, a test for being enabled and a mark that it is available during loading. The tests
 * and actions look at the context and launcher when they are called, not when the table is built.
 * Both are captured by reference and must outlive the returned rows.
 */
#include "view/launch_commands.hpp"

#include "state/commands.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

namespace {
// The menu bar's removable-medium picture, clicked after the medium went.
constexpr std::string_view noMediumCaption = "No Removable Medium";
constexpr std::string_view noMediumText = "No removable medium is mounted now.";
} // namespace

CommandRows launchCommands(CommandContext& c, Launcher& launcher) {
    Launcher& l = launcher;
    // One test copied into several rows. It ignores the menu place, so the answer is the same
    // wherever the command appears.
    auto noEdit = [&c](MenuPlace) { return c.noEditPending(); };
    CommandRows rows;
    // The named members must stay in the order CommandRow-style aggregates declare them, as C++20
    // requires. A member left out keeps its default.
    rows.commands = {
        {.id = command::webBrowser,
         .run = [&l] { l.openWebBrowser(); },
         .enabled = [&l](MenuPlace) { return l.webBrowser().has_value(); },
         .availableDuringLoad = true},
        // It launches a button, which a pending two-click edit never does.
        {.id = command::emailUtility,
         .run = [&l] { l.openEmailUtility(); },
         .enabled = noEdit,
         .availableDuringLoad = true},
        {.id = command::startScreenSaver,
         .run = [&l] { l.startScreenSaver(); },
         .enabled = [&l](MenuPlace) { return l.screenSaverAvailable(); },
         .availableDuringLoad = true},
        {.id = command::screenSaverPicture,
         .run = [&l] { l.startScreenSaver(); },
         .availableDuringLoad = true},
        {.id = command::viewStartMenuFolder,
         .run = [&l] { l.viewStartMenuFolder(); },
         .enabled = noEdit},
        {.id = command::viewProgramsFolder,
         .run = [&l] { l.viewProgramsFolder(); },
         .enabled = noEdit},
        {.id = command::viewWindowsFolder,
         .run = [&l] { l.viewWindowsFolder(); },
         .enabled = noEdit},
        {.id = command::removableMediumPicture,
         .run =
             [&c, &l] {
                 // Asked again at the click, since the picture may be older than the medium's
                 // removal.
                 if (const std::optional<std::string> medium =
                         c.services().shell.removableMedium()) {
                     l.openFolder(*medium);
                 } else {
                     // Taken out since the picture was shown.
                     showMessage(c.state(), c.services().ui,
                                 message(noMediumText, noMediumCaption, MessageButtons::Ok,
                                         MessageIcon::Exclamation));
                 }
             }},
        // The button menu's Find, on the right-clicked button.
        {.id = command::findFileOrFolder,
         .run =
             [&c, &l] {
                 // The enabled test below asks menuButton, not contextButton, so it does not vouch
                 // for this pointer; without a button nothing happens.
                 if (const LaunchButton* b = c.contextButton()) {
                     l.findFileOrFolder(*b);
                 }
             },
         .enabled = [&c](MenuPlace) { return c.menuButton() != nullptr; }},
    };
    return rows;
}

} // namespace tarvo
