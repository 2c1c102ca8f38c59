#include "view/launching.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <array>

namespace tarvo {

namespace {

constexpr std::string_view badButtonText = "Unable to find the file:\r\n\r\n";
constexpr std::string_view badButtonCaption = "Bad Button";
constexpr std::string_view addressFailedText = "Unable to connect to the Internet address:\r\n\r\n";
constexpr std::string_view addressFailedCaption = "Can't Connect to Internet Address";
constexpr std::string_view launchFailedCaption = "Launch Failed";
constexpr std::string_view fileNotFoundText = "Unable to Find the File:\r\n\r\n";
constexpr std::string_view pathNotFoundText = "Unable to Find the Path:\r\n\r\n";
constexpr std::string_view badFormatText = "Invalid \".exe\" Format for File:\r\n\r\n";
constexpr std::string_view openFailedText = "Unable to Open the File:\r\n\r\n";
constexpr std::string_view noEmailText =
    "Unable to Open Your E-Mail Utility\r\n\r\n"
    "Create a button in any category which launches your e-mail "
    "utility. Then, right-click on the button and select the \"Properties\" command, "
    "enter the string \"E-Mail\" in the dialog that pops up and press \"OK\". "
    "This will enable you to open your e-mail utility "
    "using the \"E-Mail Utility\" command in the \"Open\" menu.";
constexpr std::string_view noEmailCaption = "Create E-Mail Utility Button";

struct SpecialShellFolder {
    std::string_view popupText;
    ShellFolder folder;
};
constexpr std::array<SpecialShellFolder, 3> specialShellFolders = {{
    {"Control Panel", ShellFolder::ControlPanel},
    {"Dial-Up Networking", ShellFolder::DialUpNetworking},
    {"Printers", ShellFolder::Printers},
}};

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

Message stop(std::string_view text, std::string_view target, std::string_view caption) {
    return Message{std::string(text) + std::string(target), std::string(caption),
                   MessageButtons::Ok, MessageIcon::Stop};
}

} // namespace

std::string quoteArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    for (char c : argument) {
        quoted += c == '"' ? std::string("\"\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

Launcher::Launcher(AppState& state, const Services& services)
    : state_(state), services_(services) {}

bool Launcher::targetPresent(const LaunchButton& button) const {
    return files::exists(button.target()) || path::isDriveRoot(button.target());
}

bool Launcher::pressCheck(int slot) {
    LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button) {
        return false;
    }
    if (!button->isUrl() && !targetPresent(*button)) {
        showMessage(state_, services_.ui, stop(badButtonText, button->target(), badButtonCaption));
        return false;
    }
    launch(-1, slot, LaunchOrigin::Click);
    return true;
}

void Launcher::launch(int category, int slot, LaunchOrigin origin) {
    if (LaunchButton* button = state_.model.buttonAt(category, slot)) {
        run(*button, category, slot, false, origin);
    }
}

void Launcher::launchItem(LaunchButton& item) {
    run(item, 0, 0, true, LaunchOrigin::Schedule);
}

void Launcher::sound(int category, int slot, bool direct) {
    if (!direct && playLaunchSound) {
        playLaunchSound(category, slot);
    }
}

void Launcher::recordUsage(LaunchButton& button) {
    button.recordLaunch(services_.clock);
    state_.model.markModified();
}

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

void Launcher::run(LaunchButton& button, int category, int slot, bool direct, LaunchOrigin origin) {
    Shell& shell = services_.shell;
    if (button.isUrl()) {
        if (shell.open(button.target(), {}, {}, ShowCommand::Normal) <= 32) {
            showMessage(state_, services_.ui,
                        stop(addressFailedText, button.target(), addressFailedCaption));
        }
        return;
    }
    if (!targetPresent(button)) {
        return;
    }
    int result = openResult::started;
    if (button.isFolder() || button.isDrive()) {
        for (const SpecialShellFolder& special : specialShellFolders) {
            if (button.hasPopupText(special.popupText)) {
                // The desktop's own tool stands for these; its answer is not examined.
                sound(category, slot, direct);
                shell.openShellFolder(special.folder);
                recordUsage(button);
                return;
            }
        }
        sound(category, slot, direct);
        result = shell.open(button.target(), {}, {}, showCommandOf(button.openMode()));
    } else if (button.isDocument()) {
        sound(category, slot, direct);
        result = shell.open(button.target(), {}, {}, ShowCommand::Maximized);
    } else {
        // The program starts in its folder; Tarvo's own stays the program folder.
        sound(category, slot, direct);
        result = shell.open(button.target(), button.parameters(), startFolder(button),
                            showCommandOf(button.openMode()));
    }
    recordUsage(button);
    if (!direct && !resultCheck(result, button) && origin == LaunchOrigin::Click) {
        reportFailure(result, button);
    }
}

bool Launcher::resultCheck(int result, const LaunchButton& button) const {
    return result > 32 || button.isDrive();
}

void Launcher::reportFailure(int result, const LaunchButton& button) {
    std::string_view text = openFailedText;
    if (result == openResult::fileNotFound) {
        text = fileNotFoundText;
    } else if (result == openResult::pathNotFound) {
        text = pathNotFoundText;
    } else if (result == openResult::notExecutable) {
        text = badFormatText;
    }
    showMessage(state_, services_.ui, stop(text, button.target(), launchFailedCaption));
}

bool Launcher::openWith(int category, int slot, const std::string& droppedPath) {
    LaunchButton* button = state_.model.buttonAt(category, slot);
    if (!button || !button->isExe()) {
        return false;
    }
    // The dropped file is an argument of its own, before the button's.
    std::string parameters = quoteArgument(droppedPath);
    if (!button->parameters().empty()) {
        parameters += " " + button->parameters();
    }
    const int result = services_.shell.open(button->target(), parameters, startFolder(*button),
                                            showCommandOf(button->openMode()));
    if (!resultCheck(result, *button)) {
        return false;
    }
    sound(category, slot, false);
    recordUsage(*button);
    return true;
}

void Launcher::findFileOrFolder(const LaunchButton& button) {
    services_.shell.showItem(button.target());
}

void Launcher::findFromProperties(const LaunchButton& button) {
    if (button.isUrl()) {
        return;
    }
    if (!files::exists(button.target())) {
        showMessage(state_, services_.ui, stop(badButtonText, button.target(), badButtonCaption));
        return;
    }
    services_.shell.showItem(button.target());
}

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
        services_.shell.open(*program, {}, {}, ShowCommand::Maximized);
    }
}

void Launcher::openEmailUtility() {
    for (int category = 0; category < MAX_CATEGORIES; ++category) {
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
    services_.shell.startScreenSaver();
}

void Launcher::viewFolder(SpecialFolder folder) {
    if (playActionSound) {
        playActionSound("Open File Selection Box");
    }
    // The folder's window takes the focus: the main window must not roll up.
    state_.settings.AutoHide = false;
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->rebuildMenus();
    }
    if (const auto found = services_.shell.specialFolder(folder)) {
        services_.shell.open(*found, {}, {}, ShowCommand::Normal);
    }
}

void Launcher::viewStartMenuFolder() {
    viewFolder(SpecialFolder::StartMenu);
}

void Launcher::viewProgramsFolder() {
    viewFolder(SpecialFolder::Programs);
}

void Launcher::viewWindowsFolder() {
    if (playActionSound) {
        playActionSound("Open File Selection Box");
    }
    if (addButtonsFrom) {
        addButtonsFrom(services_.shell.specialFolder(SpecialFolder::SystemApplications)
                           .value_or(state_.programFolder));
    }
}

} // namespace tarvo
