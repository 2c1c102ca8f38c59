/*
 * Supplies the rows for two backup commands, one opening the backup form without a path and one
 * opening it for the target of the menu's button. The button's command takes its path from one
 * helper both when it is enabled and when it runs, so the two follow the same rule.
 */
#include "backup/backup_commands.hpp"

#include "backup/file_backup_form.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "state/commands.hpp"

namespace tarvo {

namespace {

// The path a button's Backup copies: its target, in the program folder
// when the target is relative; none for an Internet address.
std::string backupPathOf(const CommandContext& c) {
    const LaunchButton* button = c.menuButton();
    if (!button || button->isUrl() || button->target().empty()) {
        return {};
    }
    const std::string& target = button->target();
    return files::toPath(target).is_absolute() ? target
                                               : path::join(c.state().programFolder, target);
}

} // namespace

void backUpPath(CommandContext& c, const std::string& path) {
    FileBackupForm form(c.state(), c.services().ui, c.sounds(), path, true);
    c.showForm(form);
}

// The handlers hold `c` by reference, so it must outlive the returned rows.
CommandRows backupCommands(CommandContext& c) {
    CommandRows rows;
    rows.commands = {
        {.id = command::fileBackupUtility,
         .run =
             [&c] {
                 FileBackupForm form(c.state(), c.services().ui, c.sounds());
                 c.showForm(form);
             }},
        {.id = command::buttonBackup,
         .run =
             [&c] {
                 // Worked out again at the run; an empty path opens no form.
                 const std::string path = backupPathOf(c);
                 if (!path.empty()) {
                     backUpPath(c, path);
                 }
             },
         .enabled = [&c](MenuPlace) { return !backupPathOf(c).empty(); }},
    };
    return rows;
}

} // namespace tarvo
