/*
 * Turns a button or an Open menu command into a request to the shell, and turns a failed request
 * into a message box. Clicks, scheduled launches and favorites items meet in run, which sorts the
 * button by kind and then plays the sound, records the use or reports the failure. A file dropped
 * on a program button takes a shorter way through openWith, and both ways share startApplication
 * and, for desktop entries, runEntry. Those helpers show nothing themselves: they hand back a
 * LaunchOutcome, and reportFailure makes the text from it.
 */
#include "view/launching.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <filesystem>
#include <system_error>

namespace tarvo {

namespace {

// The first lines that introduce a subject end in a blank line and the reasons begin with one, so
// stop can join the three parts without adding anything between them.
constexpr std::string_view badButtonText = "Unable to find the file:\r\n\r\n";
constexpr std::string_view badButtonCaption = "Bad Button";
constexpr std::string_view addressFailedText = "Unable to connect to the Internet address:\r\n\r\n";
constexpr std::string_view addressFailedCaption = "Can't Connect to Internet Address";
constexpr std::string_view launchFailedCaption = "Launch Failed";
// A launch that went by itself at its time says so, so that the box that
// waits for the user when they come back tells what it is about.
constexpr std::string_view scheduledFailedCaption = "Scheduled Launch Failed";
constexpr std::string_view fileNotFoundText = "Unable to Find the File:\r\n\r\n";
constexpr std::string_view pathNotFoundText = "Unable to Find the Path:\r\n\r\n";
constexpr std::string_view badFormatText = "Invalid \".exe\" Format for File:\r\n\r\n";
constexpr std::string_view openFailedText = "Unable to Open the File:\r\n\r\n";
constexpr std::string_view noTerminalText = "Unable to Find a Terminal to Run the File:\r\n\r\n";
// Why a file, folder or address did not open, after the subject.
constexpr const char* noOpenerReason = "\r\n\r\nThe desktop's opener (%s) is not installed.";
// The reasons declared as const char* are formats for formatText and take exactly one string, the
// detail of the shell's answer or the text of a read error.
constexpr const char* openerFailedReason =
    "\r\n\r\nThe desktop's opener (%s) could not be started.";
constexpr const char* noToolReason = "\r\n\r\nThe desktop's tool %s is not installed.";
constexpr const char* toolFailedReason = "\r\n\r\nThe desktop's tool %s failed.";
constexpr const char* noProgramForTypeReason =
    "\r\n\r\nNo program on this computer is set to open files of this type (%s).";
constexpr const char* noProgramForFoldersReason =
    "\r\n\r\nNo program on this computer is set to open folders (%s).";
constexpr std::string_view noProgramReason =
    "\r\n\r\nNo program on this computer is set to open it.";
// A desktop entry that cannot run for what is in it, or around it.
constexpr std::string_view badEntryText = "Unable to Run the Desktop Entry:\r\n\r\n";
constexpr const char* unreadableReason = "\r\n\r\nThe file cannot be read: %s.";
// The size is spelled out here, while runEntry reads with files::desktopEntryFileLimit, so a
// change to that limit needs a change to this sentence.
constexpr std::string_view tooLargeEntryReason =
    "\r\n\r\nThe file is larger than a desktop entry can be (1 MiB), so it is not read.";
constexpr std::string_view unclosedQuoteReason =
    "\r\n\r\nIts Exec line opens a double quote and does not close it.";
// This text is copied as it stands and does not go through formatText, so its %f reaches the user
// literally.
constexpr std::string_view fieldCodeProgramReason =
    "\r\n\r\nIts Exec line has a field code (such as %f) where the program's name belongs.";
constexpr std::string_view noProgramInEntryReason =
    "\r\n\r\nIt names no program to run: its Exec line is empty or missing.";
constexpr std::string_view noShellFolderToolReason =
    "\r\n\r\nNo program on this computer could open it.";
constexpr std::string_view noEmailText =
    "Unable to Open Your E-Mail Utility\r\n\r\n"
    "Create a button in any category which launches your e-mail "
    "utility. Then, right-click on the button and select the \"Properties\" command, "
    "type \"E-Mail\" in the \"Popup Text\" field of the \"Button Properties\" dialog "
    "that pops up and press \"Apply\". "
    "This will enable you to open your e-mail utility "
    "using the \"E-Mail Utility\" command in the \"Open\" menu.";
constexpr std::string_view noEmailCaption = "Create E-Mail Utility Button";
constexpr std::string_view screenSaverFailedText = "Unable to Start the Screen Saver";
constexpr std::string_view screenSaverFailedCaption = "Screen Saver";
constexpr std::string_view findFailedText = "Unable to Show the File or Folder:\r\n\r\n";
constexpr std::string_view findFailedCaption = "Find Failed";
constexpr std::string_view noFolderText = "Unable to Find the Folder:\r\n\r\n";
constexpr std::string_view noFolderReason = "\r\n\r\nIt does not exist on this computer.";
// The View Apps In folders by the names their menu items give them.
constexpr std::string_view startMenuFolderName = "Start Menu";
constexpr std::string_view programsFolderName = "Start Menu/Programs";

// Mode 2 is maximized and 3 is minimized; any other number, an unexpected one included, opens a
// normal window.
ShowCommand showCommandOf(int openMode) {
    switch (openMode) {
    case 2:
        return ShowCommand::Maximized;
    case 3:
        return ShowCommand::Minimized;
    default:
        return ShowCommand::Normal;
    }
}

// Joins first line, subject and reason into one text. With openFailedText, "/tmp/a.xyz" and
// noProgramReason the user sees three paragraphs; without a reason the text ends at the subject.
Message stop(std::string_view text, std::string_view target, std::string_view caption,
             std::string_view reason = {}) {
    return Message{std::string(text) + std::string(target) + std::string(reason),
                   std::string(caption), MessageButtons::Ok, MessageIcon::Stop};
}

} // namespace

std::string openFailureReason(const OpenResult& result, bool folder) {
    switch (result.code) {
    case OpenResult::NoAssociation:
        // Without a detail there is nothing to put in the parentheses of the longer sentences, so
        // the general one is used for files and folders alike.
        if (result.detail.empty()) {
            return std::string(noProgramReason);
        }
        return formatText(folder ? noProgramForFoldersReason : noProgramForTypeReason,
                          result.detail.c_str());
    case OpenResult::NoOpener:
        return formatText(noOpenerReason, result.detail.c_str());
    case OpenResult::OpenerFailed:
        return formatText(openerFailedReason, result.detail.c_str());
    case OpenResult::NoTool:
        return formatText(noToolReason, result.detail.c_str());
    case OpenResult::ToolFailed:
        return formatText(toolFailedReason, result.detail.c_str());
    // These codes give no reason: reportFailure has a first line of its own for the three
    // failures, and Started is no failure.
    case OpenResult::Started:
    case OpenResult::FileNotFound:
    case OpenResult::PathNotFound:
    case OpenResult::NotExecutable:
        break;
    }
    return {};
}

namespace {

// The entry file as %k names it: the program may start in another folder.
std::string absoluteLocation(const std::string& file) {
    // The error_code overload keeps a failure from throwing; the name is then used as it was
    // given.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(files::toPath(file), error);
    return error ? file : files::pathText(absolute);
}

// Runs what a desktop entry says, with the button's additions:
// - an application entry runs its Exec, with a dropped file filling the
//   file field codes, or after the Exec's words when it has none; the
//   button's own parameters come last;
// - it starts in the button's folder when the button has one (the user's
//   choice for this button), else in the entry's Path, else in the user's
//   home folder, as desktop launchers start it (the folder of the program
//   it runs when there is no home folder);
// - Terminal=true runs all that in the user's terminal emulator;
// - a link entry opens its address, any other kind of entry is opened as a
//   document; neither takes a dropped file.
LaunchOutcome runEntry(Shell& shell, const LaunchButton& button, const std::string* dropped) {
    const std::string& target = button.target();
    const ShowCommand show = showCommandOf(button.openMode());
    std::error_code readError;
    const std::optional<std::string> text =
        files::readAll(target, files::desktopEntryFileLimit, &readError);
    if (!text) {
        // The result code only marks this as a failure. What the user reads comes from the trouble
        // and readError, which reportFailure puts before the code.
        LaunchOutcome outcome{OpenResult::NoAssociation, target,
                              LaunchOutcome::Trouble::Unreadable};
        outcome.readError = readError;
        return outcome;
    }
    const desktop::DesktopEntry entry = desktop::parseDesktopEntry(*text);
    if (!entry.isApplication()) {
        // A link or a document entry has no command line to put the file in. openWith gets the
        // failure and returns false without opening the entry itself.
        if (dropped) {
            return {OpenResult::NotExecutable, target};
        }
        if (entry.isLink()) {
            return {shell.openAddress(entry.url), target};
        }
        return {shell.openDocument(target, show), target};
    }

    // These are the values the field codes of the Exec line may ask for. The dropped file goes in
    // before expansion, so that a file code can take it; with no dropped file the list stays
    // empty.
    desktop::ExecFields fields;
    if (dropped) {
        fields.files.push_back(*dropped);
    }
    fields.icon = entry.icon;
    fields.name = entry.name;
    fields.location = absoluteLocation(target);
    desktop::ExecProblem problem = desktop::ExecProblem::None;
    const std::optional<desktop::ExecCommand> command =
        desktop::expandExec(entry.exec, fields, &problem);
    // Each problem of the Exec line becomes a trouble with its own sentence. None is handled like
    // NoProgram, so an expansion that fails without naming a problem still gets an explanation.
    if (!command) {
        LaunchOutcome outcome{OpenResult::NotExecutable, target};
        switch (problem) {
        case desktop::ExecProblem::UnclosedQuote:
            outcome.trouble = LaunchOutcome::Trouble::UnclosedQuote;
            break;
        case desktop::ExecProblem::FieldCodeProgram:
            outcome.trouble = LaunchOutcome::Trouble::FieldCodeProgram;
            break;
        case desktop::ExecProblem::NoProgram:
        case desktop::ExecProblem::None:
            outcome.trouble = LaunchOutcome::Trouble::NoProgram;
            break;
        }
        return outcome;
    }
    const std::string pathList = desktop::programPathList();
    const std::string& named = command->words.front();
    // A bare name such as "viewer" must be found on the path list, else the failure names that
    // word and not the entry file.
    const std::optional<std::string> found = desktop::findOnPath(named, pathList);
    if (!found && named.find('/') == std::string::npos) {
        return {OpenResult::FileNotFound, named};
    }
    // A path that names no program goes on as it is: the shell tells what
    // is missing.
    std::string program = found.value_or(named);
    // The first word is the program, the rest are its arguments. With Exec words "viewer --new",
    // no file code, a dropped "/tmp/a.txt" and the button parameter "-q", the arguments become
    // "--new", "/tmp/a.txt", "-q".
    std::vector<std::string> arguments(command->words.begin() + 1, command->words.end());
    // When the Exec has a file code, expandExec was already given the file, and adding it here
    // would pass it twice.
    if (dropped && !command->hasFileCode) {
        arguments.push_back(*dropped);
    }
    for (std::string& parameter : splitParameters(button.parameters())) {
        arguments.push_back(std::move(parameter));
    }

    // The folder is settled before the terminal is put in front, because the last fallback needs
    // the path of the entry's own program and not that of the terminal.
    std::string directory = button.directory();
    if (directory.empty() && !entry.path.empty()) {
        // A Path that is not a folder stops the launch and is named as the subject, instead of the
        // program starting somewhere the entry did not ask for. A button with its own folder never
        // gets to this check.
        if (!files::isFolder(entry.path)) {
            return {OpenResult::PathNotFound, entry.path};
        }
        directory = entry.path;
    }
    if (directory.empty()) {
        directory = desktop::environment("HOME");
        if (directory.empty() || !files::isFolder(directory)) {
            directory = path::parentFolder(program);
        }
    }

    // The terminal's words go in front of the whole command. If they are "xterm -e", the program
    // "/usr/bin/top" and its argument "-d", then "xterm" becomes the program and "-e",
    // "/usr/bin/top", "-d" its arguments. The old arguments must be copied into the list before
    // they are assigned anew.
    if (entry.terminal) {
        std::optional<std::vector<std::string>> terminal =
            desktop::terminalCommand(desktop::environment("TERMINAL"), pathList);
        if (!terminal) {
            return {OpenResult::NoAssociation, target, LaunchOutcome::Trouble::NoTerminal};
        }
        terminal->push_back(std::move(program));
        terminal->insert(terminal->end(), arguments.begin(), arguments.end());
        program = terminal->front();
        arguments.assign(terminal->begin() + 1, terminal->end());
    }
    // The subject is what was really started, so for a terminal entry a failure names the terminal
    // emulator.
    return {shell.startProgram(program, arguments, directory, show), program};
}

// Starts an application button's program: the dropped file, when there is
// one, is an argument of its own before the button's parameters.
LaunchOutcome startApplication(Shell& shell, const LaunchButton& button,
                               const std::string* dropped) {
    // A desktop entry is a text that describes a command, so it is read and expanded instead of
    // being started as a program.
    if (button.isDesktopEntry()) {
        return runEntry(shell, button, dropped);
    }
    std::vector<std::string> arguments;
    if (dropped) {
        arguments.push_back(*dropped);
    }
    for (std::string& parameter : splitParameters(button.parameters())) {
        arguments.push_back(std::move(parameter));
    }
    // openWith comes here without checking the target. For a target that is gone startFolder may
    // give an empty folder, and the shell's answer tells what is missing.
    return {shell.startProgram(button.target(), arguments, Launcher::startFolder(button),
                               showCommandOf(button.openMode())),
            button.target()};
}

} // namespace

Launcher::Launcher(AppState& state, const Services& services, ActionSounds& sounds)
    : state_(state), services_(services), sounds_(sounds) {}

// A drive root counts as present even when files::exists denies it, so the attempt to open it is
// left to the shell.
bool Launcher::targetPresent(const LaunchButton& button) const {
    return files::exists(button.target()) || path::isDriveRoot(button.target());
}

// Returns true once the launch was tried, not once it succeeded: launch reports its own failures.
// An empty slot gives false without a message, a missing target gives false after one. Addresses
// skip the check because they name no file.
bool Launcher::pressCheck(int category, int slot) {
    LaunchButton* button = state_.model.buttonAt(category, slot);
    if (!button) {
        return false;
    }
    if (!button->isUrl() && !targetPresent(*button)) {
        showMessage(state_, services_.ui, stop(badButtonText, button->target(), badButtonCaption));
        return false;
    }
    launch(category, slot, LaunchOrigin::Click);
    return true;
}

// An empty slot is passed over in silence, so a caller need not check it first.
void Launcher::launch(int category, int slot, LaunchOrigin origin) {
    if (LaunchButton* button = state_.model.buttonAt(category, slot)) {
        run(*button, category, slot, false, origin);
    }
}

// A favorites item has no slot. The zeros are placeholders that go unused, because direct keeps
// sound from looking at them.
void Launcher::launchItem(LaunchButton& item, LaunchOrigin origin) {
    run(item, 0, 0, true, origin);
}

void Launcher::sound(int category, int slot, bool direct) {
    if (!direct) {
        sounds_.playLaunchSound(category, slot);
    }
}

// The launch is a change to the button's own data, so the model has to be marked as modified along
// with it.
void Launcher::recordUsage(LaunchButton& button) {
    button.recordLaunch(services_.clock);
    state_.model.markModified();
}

// The button's own folder is returned unchecked. Otherwise a drive root starts in itself, a target
// that does not exist gives an empty string, and any other target gives the folder that holds it.
std::string Launcher::startFolder(const LaunchButton& button) {
    if (!button.directory().empty()) {
        return button.directory();
    }
    const std::string& target = button.target();
    if (path::isDriveRoot(target)) {
        return target;
    }
    if (!files::exists(target)) {
        return {};
    }
    return std::string(path::parentFolder(target));
}

// The common way of clicks, schedules and favorites items. The origin changes just the caption of
// a failure, and direct just silences the sound; category and slot serve to choose that sound.
void Launcher::run(LaunchButton& button, int category, int slot, bool direct, LaunchOrigin origin) {
    Shell& shell = services_.shell;
    const bool scheduled = origin == LaunchOrigin::Schedule;
    if (button.isUrl()) {
        // An address is handled apart from everything below: it plays no launch sound and is not
        // recorded as used, whether it opens or not.
        const OpenResult result = shell.openAddress(button.target());
        if (result != OpenResult::Started) {
            reportAddressFailure(result, button.target());
        }
        return;
    }
    // A click on a slot checked the target before; a scheduled launch and a
    // chosen favorites item are checked here.
    if (!targetPresent(button)) {
        showMessage(state_, services_.ui,
                    stop(badButtonText, button.target(),
                         scheduled ? scheduledFailedCaption : badButtonCaption));
        return;
    }
    LaunchOutcome outcome;
    if (button.isFolder() || button.isDrive()) {
        // The special folders are recognized by the button's popup text, not by its target. One
        // without a shellFolder is opened like an ordinary folder below.
        const SpecialFolderName* special = specialFolderNamed(button.popupText());
        if (special && special->shellFolder) {
            // The desktop's own tool stands for these.
            sound(category, slot, direct);
            if (shell.openShellFolder(*special->shellFolder)) {
                recordUsage(button);
            } else {
                // The popup text is the subject here, since it is the name that chose the tool and
                // the target was not opened.
                showMessage(state_, services_.ui,
                            stop(openFailedText, button.popupText(),
                                 scheduled ? scheduledFailedCaption : launchFailedCaption,
                                 noShellFolderToolReason));
            }
            return;
        }
        sound(category, slot, direct);
        outcome = {shell.openDocument(button.target(), showCommandOf(button.openMode())),
                   button.target()};
        // Makes the reason for a missing association speak of folders instead of file types.
        outcome.folder = true;
    } else if (button.isDocument()) {
        // Documents open maximized whatever the button's open mode says; folders, drives and
        // programs follow that mode.
        sound(category, slot, direct);
        outcome = {shell.openDocument(button.target(), ShowCommand::Maximized), button.target()};
    } else {
        // The program starts in its folder; Tarvo's own stays the program folder.
        sound(category, slot, direct);
        outcome = startApplication(shell, button, nullptr);
    }
    // Only what opened counts as used; a drive's failure passes the result
    // check, but nothing opened either.
    if (outcome.result == OpenResult::Started) {
        recordUsage(button);
    } else if (!resultCheck(outcome.result, button)) {
        reportFailure(outcome, scheduled ? scheduledFailedCaption : launchFailedCaption);
    }
}

// Tells whether a result needs no further handling. A drive passes even when it failed, so run
// neither records its use nor shows a message.
bool Launcher::resultCheck(const OpenResult& result, const LaunchButton& button) const {
    return result == OpenResult::Started || button.isDrive();
}

// The result code picks the first line, then a trouble found by the launcher replaces it. An
// unclosed quote, for instance, arrives as NotExecutable, but the user reads badEntryText and the
// reason about the quote instead of badFormatText.
void Launcher::reportFailure(const LaunchOutcome& outcome, std::string_view caption) {
    std::string_view text = openFailedText;
    switch (outcome.result.code) {
    case OpenResult::FileNotFound:
        text = fileNotFoundText;
        break;
    case OpenResult::PathNotFound:
        text = pathNotFoundText;
        break;
    case OpenResult::NotExecutable:
        text = badFormatText;
        break;
    case OpenResult::Started:
    case OpenResult::NoAssociation:
    case OpenResult::NoOpener:
    case OpenResult::OpenerFailed:
    case OpenResult::NoTool:
    case OpenResult::ToolFailed:
        break;
    }
    std::string reason;
    switch (outcome.trouble) {
    // The first line already says everything here, so the reason stays empty.
    case LaunchOutcome::Trouble::NoTerminal:
        text = noTerminalText;
        break;
    case LaunchOutcome::Trouble::Unreadable:
        text = badEntryText;
        // A file over the size limit has its own sentence; any other read error is told in the
        // system's words.
        reason = outcome.readError == files::ReadError::TooLarge
                     ? std::string(tooLargeEntryReason)
                     : formatText(unreadableReason, outcome.readError.message().c_str());
        break;
    case LaunchOutcome::Trouble::UnclosedQuote:
        text = badEntryText;
        reason = unclosedQuoteReason;
        break;
    case LaunchOutcome::Trouble::FieldCodeProgram:
        text = badEntryText;
        reason = fieldCodeProgramReason;
        break;
    case LaunchOutcome::Trouble::NoProgram:
        text = badEntryText;
        reason = noProgramInEntryReason;
        break;
    // With no trouble of the launcher's own, the reason comes from the shell's answer.
    case LaunchOutcome::Trouble::None:
        reason = openFailureReason(outcome.result, outcome.folder);
        break;
    }
    showMessage(state_, services_.ui, stop(text, outcome.subject, caption, reason));
}

void Launcher::reportAddressFailure(const OpenResult& result, const std::string& address) {
    showMessage(
        state_, services_.ui,
        stop(addressFailedText, address, addressFailedCaption, openFailureReason(result, false)));
}

// Returns false, with no message, for an empty slot, a button that is no program and a failed
// start, so telling the user is left to the caller. Unlike in run, the sound comes after the
// start, and a refused file makes none.
bool Launcher::openWith(int category, int slot, const std::string& droppedPath) {
    LaunchButton* button = state_.model.buttonAt(category, slot);
    if (!button || !button->isExe()) {
        return false;
    }
    const LaunchOutcome outcome = startApplication(services_.shell, *button, &droppedPath);
    if (!resultCheck(outcome.result, *button)) {
        return false;
    }
    sound(category, slot, false);
    recordUsage(*button);
    return true;
}

void Launcher::findFileOrFolder(const LaunchButton& button) {
    showItem(button.target());
}

// The item may be a file, but showing it is a matter of its folder, so the reason is asked for in
// the words for folders.
void Launcher::showItem(const std::string& item) {
    const OpenResult result = services_.shell.showItem(item);
    if (result != OpenResult::Started) {
        showMessage(state_, services_.ui,
                    stop(findFailedText, item, findFailedCaption, openFailureReason(result, true)));
    }
}

// Differs from findFileOrFolder in what it checks first: an address is ignored, and a missing
// target is told as a bad button before the shell is asked.
void Launcher::findFromProperties(const LaunchButton& button) {
    if (button.isUrl()) {
        return;
    }
    if (!files::exists(button.target())) {
        showMessage(state_, services_.ui, stop(badButtonText, button.target(), badButtonCaption));
        return;
    }
    showItem(button.target());
}

// Finds the browser by asking which program opens a web page in the program folder. The page must
// exist as a regular file to be asked about; the second name is tried when the first is missing or
// has no program.
std::optional<std::string> Launcher::webBrowser() const {
    for (std::string_view dummy : {"Dummy.htm", "Dummy.html"}) {
        const std::string file = path::join(state_.programFolder, dummy);
        if (files::isRegularFile(file)) {
            if (auto program = services_.shell.findExecutable(file)) {
                return program;
            }
        }
    }
    return std::nullopt;
}

void Launcher::openWebBrowser() {
    if (const auto program = webBrowser()) {
        // The browser starts without arguments and with an empty start folder.
        const OpenResult result =
            services_.shell.startProgram(*program, {}, {}, ShowCommand::Maximized);
        if (result != OpenResult::Started) {
            reportFailure({result, *program}, launchFailedCaption);
        }
    }
}

// Takes the first button with the popup text "E-Mail", going through the categories in order. The
// search ends there even if its target is missing, so a later category's button is not tried
// instead. The advice on creating such a button appears when no category has one.
void Launcher::openEmailUtility() {
    for (int category = 0; category < MAX_CATEGORIES; ++category) {
        // The category is checked before it is searched; a missing one counts as having no such
        // button.
        const int slot = state_.model.category(category)
                             ? state_.model.findButtonByPopupText(category, "E-Mail")
                             : -1;
        if (slot < 0) {
            continue;
        }
        LaunchButton* button = state_.model.buttonAt(category, slot);
        if (!button->isUrl() && !targetPresent(*button)) {
            showMessage(state_, services_.ui,
                        stop(badButtonText, button->target(), badButtonCaption));
            return;
        }
        launch(category, slot, LaunchOrigin::Click);
        return;
    }
    showMessage(state_, services_.ui,
                Message{std::string(noEmailText), std::string(noEmailCaption), MessageButtons::Ok,
                        MessageIcon::Exclamation});
}

bool Launcher::screenSaverAvailable() const {
    return services_.shell.screenSaverAvailable();
}

void Launcher::startScreenSaver() {
    const OpenResult result = services_.shell.startScreenSaver();
    if (result != OpenResult::Started) {
        // There is no file to name, so the subject is empty and the reason follows the first line
        // directly.
        showMessage(state_, services_.ui,
                    stop(screenSaverFailedText, {}, screenSaverFailedCaption,
                         openFailureReason(result, false)));
    }
}

// The auto-hide switch is the user's: the folder's window taking the focus
// rolls the main window up as any launch does.
void Launcher::viewFolder(SpecialFolder folder, std::string_view name) {
    sounds_.playActionSound(fileBoxSoundName);
    if (const auto found = services_.shell.specialFolder(folder)) {
        openFolder(*found);
    } else {
        showMessage(state_, services_.ui,
                    stop(noFolderText, name, launchFailedCaption, noFolderReason));
    }
}

// Opening a folder this way records no use, since no button is involved.
void Launcher::openFolder(const std::string& folder) {
    LaunchOutcome outcome{services_.shell.openDocument(folder, ShowCommand::Normal), folder};
    outcome.folder = true;
    if (outcome.result != OpenResult::Started) {
        reportFailure(outcome, launchFailedCaption);
    }
}

void Launcher::viewStartMenuFolder() {
    viewFolder(SpecialFolder::StartMenu, startMenuFolderName);
}

void Launcher::viewProgramsFolder() {
    viewFolder(SpecialFolder::Programs, programsFolderName);
}

void Launcher::viewWindowsFolder() {
    sounds_.playActionSound(fileBoxSoundName);
    // The file box belongs to the owner of this callback; while none is set, the command plays
    // just its sound. If the shell knows no applications folder, the box starts in the program
    // folder.
    if (addButtonsFrom) {
        addButtonsFrom(services_.shell.specialFolder(SpecialFolder::SystemApplications)
                           .value_or(state_.programFolder));
    }
}

} // namespace tarvo
