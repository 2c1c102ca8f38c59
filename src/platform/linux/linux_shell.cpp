#include "platform/linux/linux_shell.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "qt/qt_text.hpp"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace tarvo {

namespace {
using desktop::environment;
using desktop::programPathList;

std::optional<std::string> tool(std::string_view name) {
    return desktop::findOnPath(name, programPathList());
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid there), else the default below the home folder.
std::string baseFolder(const char* variable, const char* belowHome) {
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/') {
        return value;
    }
    return environment("HOME") + belowHome;
}

bool startTool(const std::string& program, const QStringList& arguments) {
    return QProcess::startDetached(toQString(program), arguments);
}

OpenResult xdgOpen(const std::string& target) {
    const std::optional<std::string> opener = tool("xdg-open");
    if (!opener) {
        return OpenResult::NoAssociation;
    }
    return startTool(*opener, QStringList{toQString(target)}) ? OpenResult::Started
                                                              : OpenResult::NoAssociation;
}

OpenResult missingResult(const std::string& target) {
    const QFileInfo info(toQString(target));
    return info.dir().exists() ? OpenResult::FileNotFound : OpenResult::PathNotFound;
}

// One short run of a helper tool; its first line of output, or nothing when
// it is missing, fails or hangs.
std::optional<std::string> queryTool(std::string_view name, const QStringList& arguments) {
    const std::optional<std::string> program = tool(name);
    if (!program) {
        return std::nullopt;
    }
    QProcess process;
    process.start(toQString(*program), arguments);
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    const QString answer = QString::fromLocal8Bit(process.readAllStandardOutput())
                               .section(QLatin1Char('\n'), 0, 0)
                               .trimmed();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return toBytes(answer);
}

// A desktop file id names "vendor-app.desktop" for applications/vendor/app.desktop
// as well as for the file of that very name.
std::optional<std::string> findDesktopFile(const std::string& id) {
    std::vector<std::string> names{id};
    for (std::size_t dash = id.find('-'); dash != std::string::npos;
         dash = id.find('-', dash + 1)) {
        std::string nested = id;
        nested[dash] = '/';
        names.push_back(nested);
    }
    for (const std::string& folder : desktop::applicationFolders()) {
        for (const std::string& name : names) {
            const std::string file = folder + "/" + name;
            if (files::isRegularFile(file)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

bool startFirst(const std::vector<std::pair<std::string_view, QStringList>>& candidates) {
    for (const auto& [name, arguments] : candidates) {
        if (const std::optional<std::string> program = tool(name)) {
            return startTool(*program, arguments);
        }
    }
    return false;
}
} // namespace

OpenResult LinuxShell::startProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory, ShowCommand) {
    if (program.empty()) {
        return OpenResult::FileNotFound;
    }
    if (!files::exists(program)) {
        return missingResult(program);
    }
    if (!files::isExecutableFile(program)) {
        return OpenResult::NotExecutable;
    }
    if (!directory.empty() && !files::isFolder(directory)) {
        return OpenResult::PathNotFound;
    }
    QStringList words;
    words.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& argument : arguments) {
        words.push_back(toQString(argument));
    }
    // The full path: a bare name would be looked up on PATH instead.
    const QString file = QFileInfo(toQString(program)).absoluteFilePath();
    return QProcess::startDetached(file, words, toQString(directory)) ? OpenResult::Started
                                                                      : OpenResult::NotExecutable;
}

OpenResult LinuxShell::openDocument(const std::string& path, ShowCommand) {
    if (path.empty()) {
        return OpenResult::FileNotFound;
    }
    if (!files::exists(path)) {
        return missingResult(path);
    }
    return xdgOpen(path);
}

OpenResult LinuxShell::openAddress(const std::string& address) {
    // Anything else would reach the opener as a file name.
    if (!isInternetAddress(address)) {
        return OpenResult::NoAssociation;
    }
    return xdgOpen(address);
}

std::optional<std::string> LinuxShell::findExecutable(const std::string& document) {
    if (!files::isRegularFile(document)) {
        return std::nullopt;
    }
    const std::optional<std::string> type = queryTool(
        "xdg-mime", {QStringLiteral("query"), QStringLiteral("filetype"), toQString(document)});
    if (!type) {
        return std::nullopt;
    }
    const std::optional<std::string> id = queryTool(
        "xdg-mime", {QStringLiteral("query"), QStringLiteral("default"), toQString(*type)});
    if (!id) {
        return std::nullopt;
    }
    const std::optional<std::string> entryFile = findDesktopFile(*id);
    if (!entryFile) {
        return std::nullopt;
    }
    const std::optional<std::string> contents = files::readAll(*entryFile);
    if (!contents) {
        return std::nullopt;
    }
    return desktop::programOfEntry(*contents, programPathList());
}

std::optional<std::string> LinuxShell::specialFolder(SpecialFolder folder) {
    std::string found;
    switch (folder) {
    case SpecialFolder::StartMenu:
    case SpecialFolder::Programs:
        found = baseFolder("XDG_DATA_HOME", "/.local/share") + "/applications";
        break;
    case SpecialFolder::StartUp:
        found = baseFolder("XDG_CONFIG_HOME", "/.config") + "/autostart";
        break;
    case SpecialFolder::SystemApplications:
        found = "/usr/share/applications";
        break;
    case SpecialFolder::SystemPrograms:
        found = "/usr/bin";
        break;
    }
    if (!files::isFolder(found)) {
        return std::nullopt;
    }
    return found;
}

bool LinuxShell::showItem(const std::string& path) {
    const QString absolute = QFileInfo(toQString(path)).absoluteFilePath();
    if (const std::optional<std::string> dbusSend = tool("dbus-send")) {
        // dbus-send splits array items at commas, so they are encoded too.
        QString uri = QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded());
        uri.replace(QLatin1Char(','), QStringLiteral("%2C"));
        QProcess process;
        process.start(toQString(*dbusSend),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--reply-timeout=3000"),
                       QStringLiteral("--dest=org.freedesktop.FileManager1"),
                       QStringLiteral("--type=method_call"),
                       QStringLiteral("/org/freedesktop/FileManager1"),
                       QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                       QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
        // Waiting for the answer tells a file manager that took the call from
        // a session without one; then the parent folder is the next best.
        if (process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0) {
            return true;
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
    }
    return xdgOpen(toBytes(QFileInfo(absolute).absolutePath())) == OpenResult::Started;
}

bool LinuxShell::openShellFolder(ShellFolder folder) {
    switch (folder) {
    case ShellFolder::ControlPanel:
        return startFirst({{"gnome-control-center", {}},
                           {"systemsettings", {}},
                           {"xfce4-settings-manager", {}},
                           {"lxqt-config", {}},
                           {"mate-control-center", {}}});
    case ShellFolder::Printers:
        return startFirst({{"system-config-printer", {}},
                           {"gnome-control-center", {QStringLiteral("printers")}}});
    case ShellFolder::DialUpNetworking:
        return startFirst({{"nm-connection-editor", {}}});
    }
    return false;
}

bool LinuxShell::screenSaverAvailable() {
    return tool("xdg-screensaver").has_value();
}

bool LinuxShell::startScreenSaver() {
    const std::optional<std::string> program = tool("xdg-screensaver");
    return program && startTool(*program, {QStringLiteral("activate")});
}

} // namespace tarvo
