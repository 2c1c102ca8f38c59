/*
 * Creates and deletes the autostart entry, asking the user before either. Whether the link exists
 * is read from disk each time and not stored, so apply() compares the wanted state with the file
 * and goes on to create() or remove() only when they differ. Both return what the disk shows, so
 * the caller's box stays right after a No or an error. create() settles the folder, then the
 * script, and writes the file last.
 */
#include "options/startup_link.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "platform/profile.hpp"
#include "platform/shell.hpp"

#include <filesystem>
#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

// The characters that make an Exec word need quotes.
constexpr std::string_view reservedInExec = " \t\n\"'\\><~|&;$*?#()`";

} // namespace

std::string StartupLink::path() const {
    const std::optional<std::string> folder =
        services_.shell.specialFolderPath(SpecialFolder::StartUp);
    if (!folder || folder->empty()) {
        return {};
    }
    return path::join(*folder, std::string(fileStem) + std::to_string(programVersion) +
                                   std::string(fileExtension));
}

bool StartupLink::exists() const {
    const std::string file = path();
    return !file.empty() && files::exists(file);
}

bool StartupLink::apply(bool wanted) {
    // With the link on disk, apply(true) ends here and apply(false) goes on to remove(); without
    // it, apply(false) ends here and apply(true) goes on to create().
    if (wanted == exists()) {
        return wanted;
    }
    return wanted ? create() : remove();
}

MessageResult StartupLink::show(const Message& message) {
    return showMessage(state_, services_.ui, message);
}

std::optional<std::string> StartupLink::findScript() const {
    if (const std::optional<std::string> folder = services_.shell.runningProgramFolder()) {
        const std::string beside = path::join(*folder, std::string(scriptName));
        // A file of that name which cannot be executed is passed over, and the search goes on
        // along PATH.
        if (files::isExecutableFile(beside)) {
            return beside;
        }
    }
    return desktop::findOnPath(scriptName, desktop::programPathList());
}

std::optional<std::string> StartupLink::askForScript(const std::string& expected) {
    show(message(std::string(notFoundText) + expected + std::string(notFoundAdvice),
                 notFoundCaption, MessageButtons::Ok, MessageIcon::Stop));
    FileBox box;
    box.kind = FileBox::Kind::Open;
    box.title = fileBoxTitle;
    box.filter = fileBoxFilter;
    box.fileMustExist = true;
    box.pathMustExist = true;
    if (files::isFolder(state_.programFolder)) {
        box.startFolder = state_.programFolder;
    }
    std::optional<std::string> chosen;
    {
        // The scope covers the file box alone; it ends before the message below, which show()
        // opens with state_ itself.
        const ModalDialogScope modal(state_);
        chosen = services_.ui.chooseFile(box);
    }
    // Cancel leaves `chosen` empty, so this check is skipped and the caller gets nothing, with no
    // second message.
    if (chosen && !files::isExecutableFile(*chosen)) {
        show(message(std::string(notProgramText) + *chosen + std::string(notProgramAdvice),
                     notFoundCaption, MessageButtons::Ok, MessageIcon::Stop));
        return std::nullopt;
    }
    return chosen;
}

bool StartupLink::reportNotCreated(const std::string& where, const std::string& reason) {
    // Without a place its line and the blank line after it are left out, so the reason follows the
    // heading text directly.
    const std::string place = where.empty() ? std::string() : where + "\r\n\r\n";
    show(message(std::string(notCreatedText) + place + reason, notCreatedCaption,
                 MessageButtons::Ok, MessageIcon::Stop));
    return exists();
}

bool StartupLink::create() {
    if (show(message(createQuestion, createCaption, MessageButtons::YesNo,
                     MessageIcon::Exclamation)) != MessageResult::Yes) {
        return exists();
    }
    // The folder comes before the script, so nobody is sent to the file box for a link that has
    // nowhere to go.
    const std::string file = path();
    if (file.empty()) {
        return reportNotCreated({}, std::string(noFolderReason));
    }
    std::optional<std::string> script = findScript();
    if (!script) {
        const std::string expected =
            path::join(services_.shell.runningProgramFolder().value_or(state_.programFolder),
                       std::string(scriptName));
        script = askForScript(expected);
        if (!script) {
            return exists();
        }
    }
    const std::string folder(path::parentFolder(file));
    std::error_code error;
    // The autostart folder may not be there yet; one that already exists is no error here.
    fs::create_directories(files::toPath(folder), error);
    if (error) {
        return reportNotCreated(folder, error.message());
    }
    // The script may lie anywhere, but the entry's working folder is the program folder from the
    // state, not the script's own.
    error = files::replaceAtomically(file, entryText(*script, state_.programFolder));
    if (error) {
        return reportNotCreated(file, error.message());
    }
    if (!exists()) {
        return false;
    }
    show(message(createdText, createdCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    return true;
}

bool StartupLink::remove() {
    if (show(message(deleteQuestion, deleteCaption, MessageButtons::YesNo,
                     MessageIcon::Exclamation)) != MessageResult::Yes) {
        return exists();
    }
    const std::string file = path();
    std::error_code error;
    // A folder of that name is no link of ours: it stays, and the user hears why.
    if (files::isFolder(file)) {
        error = std::make_error_code(std::errc::is_a_directory);
    } else {
        // A file that is already gone gives no error and counts as deleted. An empty folder would
        // be deleted too, hence the test above.
        fs::remove(files::toPath(file), error);
    }
    if (error) {
        show(message(std::string(notDeletedText) + file + "\r\n\r\n" + error.message(),
                     notDeletedCaption, MessageButtons::Ok, MessageIcon::Stop));
        return exists();
    }
    show(message(deletedText, deletedCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    return exists();
}

// Quotes are added only when needed, but a percent sign is doubled either way: a%b becomes a%%b
// without quotes, and "my app" gets them for its blank. An empty word becomes a pair of quotes, so
// it still counts as a word.
std::string StartupLink::execWord(std::string_view word) {
    std::string out;
    const bool quoted =
        word.empty() || word.find_first_of(reservedInExec) != std::string_view::npos;
    if (quoted) {
        out += '"';
    }
    for (const char c : word) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        // All four characters are in reservedInExec, so a word that holds one is quoted by the
        // time this runs.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            out += '\\';
        }
        out += c;
    }
    if (quoted) {
        out += '"';
    }
    return out;
}

// Works on the finished value, so backslashes from execWord() are doubled: the word a$b leaves
// execWord() as "a\$b" and ends up in the file as "a\\$b".
std::string StartupLink::escapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Only a blank in first or last place becomes \s; those in between stay as they are.
            out += i == 0 || i + 1 == value.size() ? "\\s" : " ";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string StartupLink::entryText(std::string_view script, std::string_view folder) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Tarvo " +
                       std::to_string(programVersion) + "\n";
    // The order matters: a reader undoes the string escapes first and splits the Exec words after
    // that. Path is a plain string and gets only the string escapes.
    text += "Exec=" + escapeValue(execWord(script)) + "\n";
    text += "Path=" + escapeValue(folder) + "\n";
    return text;
}

} // namespace tarvo
