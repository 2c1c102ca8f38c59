#include "platform/linux/linux_shell.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "platform/linux/process_start.hpp"
#include "platform/linux/removable_media.hpp"
#include "qt/qt_text.hpp"

#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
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

// The helper tools get their arguments (file names among them) as bytes,
// as the programs of buttons do.
bool startTool(const std::string& program, const std::vector<std::string>& arguments) {
    return startDetachedProcess(program, arguments, {}).started();
}

constexpr std::string_view openerName = "xdg-open";

OpenResult startOpener(const std::string& opener, const std::string& target) {
    if (startTool(opener, {target})) {
        return OpenResult::Started;
    }
    return {OpenResult::OpenerFailed, std::string(openerName)};
}

OpenResult xdgOpen(const std::string& target) {
    const std::optional<std::string> opener = tool(openerName);
    if (!opener) {
        return {OpenResult::NoOpener, std::string(openerName)};
    }
    return startOpener(*opener, target);
}

OpenResult missingResult(const std::string& target) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(target, error);
    return !error && files::isFolder(absolute.parent_path().string()) ? OpenResult::FileNotFound
                                                                      : OpenResult::PathNotFound;
}

// Why a program did not start, in the words the launch messages have.
OpenResult startFailure(const ProcessStart& start, const std::string& program) {
    switch (start.step) {
    case ProcessStart::Step::Started:
        return OpenResult::Started;
    case ProcessStart::Step::Folder:
        return OpenResult::PathNotFound;
    case ProcessStart::Step::Program:
        switch (start.error) {
        case ENOENT: // gone since it was looked at, or its interpreter is missing
            return files::exists(program) ? OpenResult::FileNotFound : missingResult(program);
        case ENOTDIR:
            return OpenResult::PathNotFound;
        default: // EACCES, ENOEXEC, ETXTBSY, ELOOP...
            return OpenResult::NotExecutable;
        }
    case ProcessStart::Step::System:
        break;
    }
    return OpenResult::NotExecutable;
}

// One short run of a helper tool, its arguments as bytes; its first line
// of output, or nothing when it is missing, fails or hangs.
std::optional<std::string> queryTool(std::string_view name,
                                     const std::vector<std::string>& arguments) {
    const std::optional<std::string> program = tool(name);
    if (!program) {
        return std::nullopt;
    }
    const std::optional<std::string> output = runForOutput(*program, arguments, 3000);
    if (!output) {
        return std::nullopt;
    }
    const std::string_view answer = trim(std::string_view(*output).substr(0, output->find('\n')));
    if (answer.empty()) {
        return std::nullopt;
    }
    return std::string(answer);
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

// Calls visit(item) for each item of a list separated by `separator`,
// empty ones left out, until it answers true; true when one did.
template <typename Visit> bool anyItem(std::string_view list, char separator, Visit visit) {
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        const std::string_view item = trim(list.substr(0, end));
        if (!item.empty() && visit(item)) {
            return true;
        }
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return false;
}

// Calls visit(group, key, value) for each "key=value" line of a key file
// (desktop entries, mimeapps.list, mimeinfo.cache) until it answers true;
// true when one did.
template <typename Visit> bool anyKey(std::string_view text, Visit visit) {
    std::string_view group;
    return anyItem(text, '\n', [&](std::string_view line) {
        if (line.front() == '#') {
            return false;
        }
        if (line.front() == '[') {
            group = line.back() == ']' ? line.substr(1, line.size() - 2) : std::string_view();
            return false;
        }
        const std::size_t equals = line.find('=');
        return equals != std::string_view::npos &&
               visit(group, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    });
}

// The names a file's type goes by in association files: its own, the types
// it is a kind of (every text is a text/plain), and their aliases.
std::vector<std::string> typeNames(const QMimeDatabase& database, const QMimeType& type) {
    std::vector<std::string> names;
    QStringList types = type.allAncestors();
    types.prepend(type.name());
    for (const QString& name : types) {
        names.push_back(toLowerAscii(toBytes(name)));
        for (const QString& alias : database.mimeTypeForName(name).aliases()) {
            names.push_back(toLowerAscii(toBytes(alias)));
        }
    }
    return names;
}

bool isOneOf(std::string_view name, const std::vector<std::string>& names) {
    for (const std::string& candidate : names) {
        if (equalsNoCase(name, candidate)) {
            return true;
        }
    }
    return false;
}

bool isDesktopFile(const std::filesystem::path& file) {
    return file.extension() == ".desktop";
}

// A folder's mimeinfo.cache stands for its desktop files unless one of them,
// or a folder they are in, changed after it was written (the folder's own
// time moves when the cache is renamed into place, hence the margin).
bool cacheIsCurrent(const std::filesystem::path& folder, const std::filesystem::path& cache) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(cache, error);
    if (error) {
        return false;
    }
    const fs::file_time_type newest = written + std::chrono::seconds(1);
    if (fs::last_write_time(folder, error) > newest || error) {
        return false;
    }
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if ((it->is_directory(error) || isDesktopFile(it->path())) &&
            it->last_write_time(error) > newest) {
            return false;
        }
    }
    return !error;
}

// Some application in this applications folder takes one of the types: by
// its mimeinfo.cache, or by the MimeType keys of its desktop files when it
// has no current cache.
bool folderTakes(const std::string& folder, const std::vector<std::string>& types) {
    namespace fs = std::filesystem;
    const fs::path cache = fs::path(folder) / "mimeinfo.cache";
    if (files::isRegularFile(cache.string()) && cacheIsCurrent(folder, cache)) {
        const std::optional<std::string> text =
            files::readAll(cache.string(), files::systemListFileLimit);
        return text && anyKey(*text, [&](std::string_view group, std::string_view key,
                                         std::string_view value) {
                   return group == "MIME Cache" && isOneOf(key, types) &&
                          anyItem(value, ';', [](std::string_view) { return true; });
               });
    }
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (!isDesktopFile(it->path()) || !it->is_regular_file(error)) {
            continue;
        }
        const std::optional<std::string> text =
            files::readAll(it->path().string(), files::desktopEntryFileLimit);
        if (text && anyKey(*text, [&](std::string_view group, std::string_view key,
                                      std::string_view value) {
                return group == "Desktop Entry" && key == "MimeType" &&
                       anyItem(value, ';',
                               [&](std::string_view type) { return isOneOf(type, types); });
            })) {
            return true;
        }
    }
    return false;
}

// The folders mimeapps.list files are read from, the one that wins first.
std::vector<std::string> associationListFolders() {
    std::vector<std::string> folders{baseFolder("XDG_CONFIG_HOME", "/.config")};
    anyItem(environment("XDG_CONFIG_DIRS", "/etc/xdg"), ':', [&](std::string_view folder) {
        if (folder.front() == '/') {
            folders.emplace_back(folder);
        }
        return false;
    });
    for (const std::string& folder : desktop::applicationFolders()) {
        folders.push_back(folder);
    }
    return folders;
}

// A mimeapps.list names an installed application as the default for, or
// as an added association of, one of the types.
bool listTakes(const std::string& file, const std::vector<std::string>& types) {
    const std::optional<std::string> text = files::readAll(file, files::systemListFileLimit);
    return text &&
           anyKey(*text, [&](std::string_view group, std::string_view key, std::string_view value) {
               return (group == "Default Applications" || group == "Added Associations") &&
                      isOneOf(key, types) && anyItem(value, ';', [](std::string_view id) {
                          return findDesktopFile(std::string(id)).has_value();
                      });
           });
}

// Whatever xdg-open falls back on outside the associations when it knows
// no desktop: a web browser, or a mailcap entry for the type.
bool openerHasFallback(const std::vector<std::string>& types) {
    if (!environment("BROWSER").empty()) {
        return true;
    }
    for (const char* browser :
         {"x-www-browser", "firefox", "iceweasel", "seamonkey", "mozilla", "epiphany", "konqueror",
          "chromium", "chromium-browser", "google-chrome", "www-browser", "links2", "elinks",
          "links", "lynx", "w3m"}) {
        if (tool(browser)) {
            return true;
        }
    }
    if (!tool("run-mailcap")) {
        return false;
    }
    const std::string home = environment("HOME");
    const std::string mailcaps = environment(
        "MAILCAPS", home + "/.mailcap:/etc/mailcap:/usr/etc/mailcap:/usr/local/etc/mailcap");
    return anyItem(mailcaps, ':', [&](std::string_view file) {
        const std::optional<std::string> text =
            files::readAll(std::string(file), files::systemListFileLimit);
        return text && anyItem(*text, '\n', [&](std::string_view line) {
                   const std::string_view type = trim(line.substr(0, line.find(';')));
                   if (type.empty() || type.front() == '#') {
                       return false;
                   }
                   if (isOneOf(type, types)) {
                       return true;
                   }
                   // "text/*" and a bare "text" take every text type.
                   const std::string_view major = type.substr(0, type.find('/'));
                   const bool wildcard =
                       type.size() == major.size() || type.substr(major.size()) == "/*";
                   if (!wildcard) {
                       return false;
                   }
                   for (const std::string& name : types) {
                       if (equalsNoCase(name.substr(0, name.find('/')), major)) {
                           return true;
                       }
                   }
                   return false;
               });
    });
}

// The type of a file or folder by its name and its first bytes, read from
// the path's own bytes: a QString of a name that is not text would name
// another file.
QMimeType typeOf(const QMimeDatabase& database, const std::string& path) {
    if (files::isFolder(path)) {
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    }
    const QString name = toQString(path::fileName(path));
    QByteArray start;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // As much as the type's magic rules look at.
        start.resize(16384);
        qsizetype got = 0;
        while (got < start.size()) {
            const ssize_t n =
                ::read(fd, start.data() + got, static_cast<std::size_t>(start.size() - got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += n;
        }
        start.truncate(got);
    }
    ::close(fd);
    return database.mimeTypeForFileNameAndData(name, start);
}

// The type of a file or folder that no program on this desktop opens, told
// before the opener is started: detached, its own failure is never seen.
// Something opens it when its type, a type it is a kind of or an alias of
// either has an installed application in a mimeapps.list, a mimeinfo.cache
// or the MimeType key of a desktop file, or when the opener has a fallback
// of its own. A doubt leaves it to the opener as before: a type that cannot
// be told, or an association removed again (removals are not read).
std::optional<std::string> typeNobodyOpens(const std::string& path) {
    const QMimeDatabase database;
    const QMimeType type = typeOf(database, path);
    if (!type.isValid()) {
        return std::nullopt;
    }
    const std::vector<std::string> types = typeNames(database, type);
    std::vector<std::string> desktops;
    anyItem(toLowerAscii(environment("XDG_CURRENT_DESKTOP")), ':', [&](std::string_view name) {
        desktops.emplace_back(name);
        return false;
    });
    for (const std::string& folder : associationListFolders()) {
        for (const std::string& desktop : desktops) {
            if (listTakes(folder + "/" + desktop + "-mimeapps.list", types)) {
                return std::nullopt;
            }
        }
        if (listTakes(folder + "/mimeapps.list", types)) {
            return std::nullopt;
        }
    }
    for (const std::string& folder : desktop::applicationFolders()) {
        if (folderTakes(folder, types)) {
            return std::nullopt;
        }
    }
    if (openerHasFallback(types)) {
        return std::nullopt;
    }
    return toBytes(type.name());
}

using ToolCandidates = std::vector<std::pair<std::string_view, std::vector<std::string>>>;

// The desktops' own tools for the shell folders, the first one found wins.
ToolCandidates shellFolderTools(ShellFolder folder) {
    switch (folder) {
    case ShellFolder::ControlPanel:
        return {{"gnome-control-center", {}},
                {"systemsettings", {}},
                {"xfce4-settings-manager", {}},
                {"lxqt-config", {}},
                {"mate-control-center", {}}};
    case ShellFolder::Printers:
        return {{"system-config-printer", {}}, {"gnome-control-center", {"printers"}}};
    case ShellFolder::DialUpNetworking:
        return {{"nm-connection-editor", {}}};
    }
    return {};
}

// The program of an installed application entry file: nothing when the
// file is not one, is hidden, or runs a program that is not installed.
std::optional<std::string> programOfInstalledEntry(const std::string& file,
                                                   const std::string& pathList) {
    const std::optional<std::string> contents = files::readAll(file, files::desktopEntryFileLimit);
    if (!contents) {
        return std::nullopt;
    }
    const desktop::DesktopEntry entry = desktop::parseDesktopEntry(*contents);
    if (entry.hidden || !entry.isApplication()) {
        return std::nullopt;
    }
    return desktop::programOfEntry(*contents, pathList);
}

// The same file once links are followed; the path itself when that fails.
std::string realFile(const std::string& file) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    return error ? file : real.string();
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
    // The path itself, made absolute: a bare name is never looked up on PATH.
    return startFailure(startDetachedProcess(program, arguments, directory), program);
}

OpenResult LinuxShell::openDocument(const std::string& path, ShowCommand) {
    if (path.empty()) {
        return OpenResult::FileNotFound;
    }
    if (!files::exists(path)) {
        return missingResult(path);
    }
    const std::optional<std::string> opener = tool(openerName);
    if (!opener) {
        return {OpenResult::NoOpener, std::string(openerName)};
    }
    if (std::optional<std::string> type = typeNobodyOpens(path)) {
        return {OpenResult::NoAssociation, std::move(*type)};
    }
    return startOpener(*opener, path);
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
    const std::optional<std::string> type = queryTool("xdg-mime", {"query", "filetype", document});
    if (!type) {
        return std::nullopt;
    }
    const std::optional<std::string> id = queryTool("xdg-mime", {"query", "default", *type});
    if (!id) {
        return std::nullopt;
    }
    const std::optional<std::string> entryFile = findDesktopFile(*id);
    if (!entryFile) {
        return std::nullopt;
    }
    const std::optional<std::string> contents =
        files::readAll(*entryFile, files::desktopEntryFileLimit);
    if (!contents) {
        return std::nullopt;
    }
    return desktop::programOfEntry(*contents, programPathList());
}

std::optional<std::string> LinuxShell::specialFolderPath(SpecialFolder folder) {
    // A base folder as baseFolder finds it; nothing when neither the variable
    // nor HOME names an absolute folder, which would put it below the root.
    const auto base = [](const char* variable,
                         const char* belowHome) -> std::optional<std::string> {
        const std::string value = environment(variable);
        const std::string home = environment("HOME");
        if ((value.empty() || value.front() != '/') && (home.empty() || home.front() != '/')) {
            return std::nullopt;
        }
        return baseFolder(variable, belowHome);
    };
    switch (folder) {
    case SpecialFolder::StartMenu:
    case SpecialFolder::Programs:
        if (auto data = base("XDG_DATA_HOME", "/.local/share")) {
            return *data + "/applications";
        }
        return std::nullopt;
    case SpecialFolder::StartUp:
        if (auto config = base("XDG_CONFIG_HOME", "/.config")) {
            return *config + "/autostart";
        }
        return std::nullopt;
    case SpecialFolder::SystemApplications:
        return "/usr/share/applications";
    case SpecialFolder::SystemPrograms:
        return "/usr/bin";
    }
    return std::nullopt;
}

std::optional<std::string> LinuxShell::specialFolder(SpecialFolder folder) {
    std::optional<std::string> found = specialFolderPath(folder);
    if (!found || !files::isFolder(*found)) {
        return std::nullopt;
    }
    return found;
}

std::optional<std::string> LinuxShell::runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        return std::nullopt;
    }
    return program.parent_path().string();
}

OpenResult LinuxShell::showItem(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(path, error).lexically_normal();
    if (error) {
        return OpenResult::PathNotFound;
    }
    if (const std::optional<std::string> dbusSend = tool("dbus-send")) {
        // The address is made from the name's bytes, every one outside the
        // unreserved set encoded: dbus-send splits array items at commas,
        // and a name need not be text.
        const std::string& bytes = absolute.native();
        const QString uri =
            QStringLiteral("file://") +
            QString::fromLatin1(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
                                    .toPercentEncoding("/"));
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
            return OpenResult::Started;
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
    }
    return xdgOpen(absolute.parent_path().string());
}

bool LinuxShell::openShellFolder(ShellFolder folder) {
    for (const auto& [name, arguments] : shellFolderTools(folder)) {
        if (const std::optional<std::string> program = tool(name)) {
            return startTool(*program, arguments);
        }
    }
    return false;
}

std::optional<std::string> LinuxShell::shellFolderTool(ShellFolder folder) {
    for (const auto& candidate : shellFolderTools(folder)) {
        if (std::optional<std::string> program = tool(candidate.first)) {
            return program;
        }
    }
    return std::nullopt;
}

std::optional<std::string> LinuxShell::fileManager() {
    const std::optional<std::string> id =
        queryTool("xdg-mime", {"query", "default", "inode/directory"});
    if (!id) {
        return std::nullopt;
    }
    const std::optional<std::string> entryFile = findDesktopFile(*id);
    if (!entryFile) {
        return std::nullopt;
    }
    return programOfInstalledEntry(*entryFile, programPathList());
}

std::optional<std::string> LinuxShell::installedEntry(std::string_view id) {
    // An id is a file name: anything with a folder in it is none.
    if (id.empty() || id.find('/') != std::string_view::npos ||
        !path::hasExtension(id, "desktop")) {
        return std::nullopt;
    }
    const std::optional<std::string> entryFile = findDesktopFile(std::string(id));
    if (!entryFile || !programOfInstalledEntry(*entryFile, programPathList())) {
        return std::nullopt;
    }
    return entryFile;
}

std::optional<std::string> LinuxShell::entryRunning(std::string_view program) {
    const std::string pathList = programPathList();
    const std::optional<std::string> installed = desktop::findOnPath(program, pathList);
    if (!installed || program.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string wanted = realFile(*installed);
    for (const std::string& folder : desktop::applicationFolders()) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator entries(folder, error);
        std::vector<std::string> found;
        for (; !error && entries != std::filesystem::recursive_directory_iterator();
             entries.increment(error)) {
            const std::string file = entries->path().string();
            if (path::hasExtension(file, "desktop") && files::isRegularFile(file)) {
                found.push_back(file);
            }
        }
        // The same entry whatever order the folder lists its files in.
        std::sort(found.begin(), found.end());
        for (const std::string& file : found) {
            const std::optional<std::string> runs = programOfInstalledEntry(file, pathList);
            if (runs && realFile(*runs) == wanted) {
                return file;
            }
        }
    }
    return std::nullopt;
}

InstalledApplications LinuxShell::installedApplications() {
    return desktop::listApplications(desktop::applicationFolders(),
                                     environment("XDG_CURRENT_DESKTOP"), programPathList());
}

bool LinuxShell::screenSaverAvailable() {
    return tool("xdg-screensaver").has_value();
}

OpenResult LinuxShell::startScreenSaver() {
    constexpr std::string_view saverTool = "xdg-screensaver";
    const std::optional<std::string> program = tool(saverTool);
    if (!program) {
        return {OpenResult::NoTool, std::string(saverTool)};
    }
    // It only asks the desktop or the X server and returns, so its answer is
    // waited for: a failure started detached would go unseen.
    QProcess process;
    process.start(toQString(*program), {QStringLiteral("activate")});
    if (!process.waitForStarted(3000)) {
        return {OpenResult::ToolFailed, std::string(saverTool)};
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {OpenResult::ToolFailed, std::string(saverTool)};
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return OpenResult::Started;
    }
    // Outside a desktop with a screen saver of its own it asks the X server
    // through xset, and fails without it.
    constexpr std::string_view serverTool = "xset";
    if (!tool(serverTool)) {
        return {OpenResult::NoTool, std::string(serverTool)};
    }
    return {OpenResult::ToolFailed, std::string(saverTool)};
}

std::optional<std::string> LinuxShell::removableMedium() {
    return firstRemovableMedium(removableMediaRoots());
}

} // namespace tarvo
