/*
 * Builds the Help menu's command rows around one shared tutorial form. Running the tutorial row
 * opens the form, brings the main window back and then shows the form's window; the row stays
 * disabled while the form is open. The rows refer to the context and its state, so both must
 * outlive them.
 */
#include "tutorial/tutorial_commands.hpp"

#include "state/commands.hpp"
#include "tutorial/quick_help.hpp"
#include "tutorial/tutorial_form.hpp"

#include <memory>
#include <utility>

namespace tarvo {

CommandRows tutorialCommands(CommandContext& c, std::function<void()> showMainWindow) {
    // One tutorial at most; it stays with the rows, its window comes and goes.
    auto tutorial = std::make_shared<TutorialForm>(c.state());
    // The context is captured by reference and the topic by value; the message is built anew at
    // each run.
    const auto quickHelpRow = [&c](int id, QuickHelp topic) {
        return CommandRow{
            .id = id,
            .run = [&c,
                    topic] { showMessage(c.state(), c.services().ui, quickHelpMessage(topic)); },
            .availableDuringLoad = true};
    };
    CommandRows rows;
    rows.commands = {
        {.id = command::tutorial,
         .run =
             [&c, tutorial, showMainWindow = std::move(showMainWindow)] {
                 // Remembered before open() changes it, so a failed showForm closes only a
                 // tutorial that this run opened. Closing also gives auto-hide its earlier hold
                 // back.
                 const bool opening = !tutorial->isOpen();
                 if (opening) {
                     tutorial->open();
                     if (showMainWindow) {
                         showMainWindow();
                     }
                 }
                 // A window without the tutorial's dialog leaves nothing held.
                 if (!c.showForm(*tutorial) && opening) {
                     tutorial->close();
                 }
             },
         .enabled = [tutorial](MenuPlace) { return !tutorial->isOpen(); },
         .availableDuringLoad = true},
        quickHelpRow(command::quickHelpConfigurations, QuickHelp::Configurations),
        quickHelpRow(command::quickHelpButtons, QuickHelp::Buttons),
        quickHelpRow(command::quickHelpCategories, QuickHelp::Categories),
        quickHelpRow(command::quickHelpTrayIcon, QuickHelp::TrayIcon),
    };
    return rows;
}

} // namespace tarvo
