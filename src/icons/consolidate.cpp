/*
 * Copies the icons that buttons show into one folder and points the buttons at the copies.
 * consolidateIcons walks the buttons and consolidateButtonIcon handles one: it passes the button's
 * icon to consolidateIcon, which picks by extension between a plain file copy and writing out one
 * icon group of a program. The outcome travels back as an IconCopy with three cases: a file to
 * use, an error with the file it concerns, or neither, when there is nothing to do. A button is
 * changed after its copy is known to exist, so a failure leaves it as it was.
 */
#include "icons/consolidate.hpp"

#include "icons/icon_files.hpp"
#include "icons/icon_writer.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <filesystem>

namespace tarvo {

namespace {

namespace fs = std::filesystem;

// The file stays empty, which tells consolidateButtonIcon to leave the button alone.
IconCopy failure(std::string file, std::error_code error) {
    IconCopy copy;
    copy.failedFile = std::move(file);
    copy.error = error;
    return copy;
}

IconCopy found(std::string file) {
    IconCopy copy;
    copy.file = std::move(file);
    return copy;
}

// Anything at the path, a link that leads nowhere too.
bool taken(const std::string& p) {
    // symlink_status looks at the link itself, where status would follow it and report a dangling
    // link as absent. A lookup that fails does not throw and counts as not taken.
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

IconCopy copyIconFile(std::string_view programFolder, std::string_view sourceFile,
                      const std::string& target) {
    if (files::isRegularFile(target)) {
        return found(target);
    }
    std::error_code error;
    // Read before the folder is made, so a source that cannot be read does not leave an empty
    // Icons folder behind.
    const auto bytes = files::readAll(std::string(sourceFile), icons::maxFileBytes, &error);
    if (!bytes) {
        return failure(std::string(sourceFile), error);
    }
    if ((error = makeIconsFolder(programFolder))) {
        return failure(iconsFolder(programFolder), error);
    }
    error = files::createAtomically(target, *bytes);
    if (error == std::errc::file_exists) {
        // Made meanwhile: used as it is, as one found before.
        return files::isRegularFile(target) ? found(target) : IconCopy{};
    }
    return error ? failure(target, error) : found(target);
}

IconCopy writeProgramIcon(std::string_view programFolder, std::string_view sourceFile,
                          int iconIndex, const std::string& target) {
    // Tested ahead of the read, so a taken name costs no parsing of the program. A file made
    // between this test and the write ends the same way below.
    if (taken(target)) {
        return {};
    }
    // The whole group is read before the file is made, so an icon that
    // cannot be read leaves no file.
    std::error_code error;
    const auto group = icons::extractIconGroup(sourceFile, iconIndex, &error);
    if (!group) {
        // Without an error code the missing group is passed on as no copy, which is not reported
        // as a failure.
        return error ? failure(std::string(sourceFile), error) : IconCopy{};
    }
    if ((error = makeIconsFolder(programFolder))) {
        return failure(iconsFolder(programFolder), error);
    }
    error = icons::writeIconFile(*group, target);
    if (error == std::errc::file_exists) {
        return {};
    }
    return error ? failure(target, error) : found(target);
}

} // namespace

std::string iconsFolder(std::string_view programFolder) {
    return path::join(programFolder, consolidating::folderName);
}

std::error_code makeIconsFolder(std::string_view programFolder) {
    const std::string folder = iconsFolder(programFolder);
    if (files::isFolder(folder)) {
        return {};
    }
    std::error_code error;
    // One level is made, so the program folder itself must exist.
    fs::create_directory(folder, error);
    // create_directory need not report an error when the name already exists, so a plain file of
    // that name is found by looking again.
    if (!error && !files::isFolder(folder)) {
        error = std::make_error_code(std::errc::file_exists);
    }
    return error;
}

void makeIconsFolderOrReport(AppState& state, Ui& ui) {
    if (const std::error_code error = makeIconsFolder(state.programFolder)) {
        showMessage(state, ui,
                    message(std::string(consolidating::folderNotMadeText) +
                                iconsFolder(state.programFolder) + "\r\n\r\n" + error.message() +
                                std::string(consolidating::folderNotMadeAdvice),
                            consolidating::folderNotMadeCaption, MessageButtons::Ok,
                            MessageIcon::Exclamation));
    }
}

IconCopy consolidateIcon(std::string_view programFolder, std::string_view sourceFile,
                         int iconIndex) {
    const std::string_view title = path::fileTitle(sourceFile);
    if (iconIndex < 0 || !files::exists(sourceFile) || path::extension(sourceFile).empty() ||
        title.empty()) {
        return {};
    }
    const std::string folder = iconsFolder(programFolder);
    if (path::hasExtension(sourceFile, "ico")) {
        // The index plays no part in the name here: star.ico goes to Icons/star.ico.
        return copyIconFile(programFolder, sourceFile,
                            path::join(folder, std::string(title) + ".ico"));
    }
    if (path::hasExtension(sourceFile, "exe")) {
        // Icon 2 of tool.exe goes to Icons/tool_2.ico, so different icons of one program get files
        // of their own.
        return writeProgramIcon(
            programFolder, sourceFile, iconIndex,
            path::join(folder, std::string(title) + "_" + std::to_string(iconIndex) + ".ico"));
    }
    return {};
}

IconCopy consolidateButtonIcon(AppState& state, int categoryIndex, int slot) {
    LaunchButton* button = state.model.buttonAt(categoryIndex, slot);
    if (!button || button->iconFile().empty() || !files::exists(button->iconFile())) {
        return {};
    }
    IconCopy copy = consolidateIcon(state.programFolder, button->iconFile(), button->iconIndex());
    // Covers the failed and the empty outcome alike; the button is still untouched here.
    if (copy.file.empty() || !files::exists(copy.file)) {
        return copy;
    }
    // A button that already shows its copy is left as it is, unmodified.
    if (button->iconFile() == copy.file && button->iconIndex() == 0) {
        // This lets the command run again without effect: a button on Icons/tool_2.ico asks for a
        // copy of that file, whose target is the same path.
        return copy;
    }
    // The copy holds a single icon, so the old index, say 2, has to become 0 together with the
    // change of file.
    button->setIconFile(copy.file);
    button->setIconIndex(0);
    state.model.markModified();
    const int current = state.model.currentCategoryIndex();
    // A redraw is needed just for the category on view, which -1 also names; there may be no view
    // attached.
    if (ViewEvents* events = state.model.viewEvents();
        events && (categoryIndex == -1 || categoryIndex == current)) {
        events->redrawSlot(slot);
    }
    return copy;
}

std::optional<Message> notCopiedMessage(const std::vector<IconCopy>& failures) {
    if (failures.empty()) {
        return std::nullopt;
    }
    std::string text(consolidating::notCopiedText);
    // With 12 failures, ten lines are listed and the text ends in "and 2 more".
    const std::size_t shown = std::min(failures.size(), consolidating::notCopiedLines);
    for (std::size_t i = 0; i < shown; ++i) {
        text += failures[i].failedFile + ": " + failures[i].error.message() + "\r\n";
    }
    if (failures.size() > shown) {
        text +=
            formatText(consolidating::notCopiedMoreText, static_cast<int>(failures.size() - shown));
        text += "\r\n";
    }
    return message(text, consolidating::notCopiedCaption, MessageButtons::Ok,
                   MessageIcon::Exclamation);
}

void consolidateButtonIconOrReport(AppState& state, Ui& ui, int categoryIndex, int slot) {
    IconCopy copy = consolidateButtonIcon(state, categoryIndex, slot);
    if (copy.failed()) {
        // The list holds one failure, so notCopiedMessage returns a message and can be
        // dereferenced.
        showMessage(state, ui, *notCopiedMessage({std::move(copy)}));
    }
}

void consolidateIcons(AppState& state, Ui& ui) {
    if (showMessage(state, ui,
                    message(consolidating::questionText, consolidating::questionCaption,
                            MessageButtons::YesNo, MessageIcon::Exclamation)) !=
        MessageResult::Yes) {
        return;
    }
    std::vector<IconCopy> failures;
    ui.setWaitCursor(true);
    for (int category = 0; category < MAX_CATEGORIES; ++category) {
        // A position in the category table may be vacant.
        if (!state.model.category(category)) {
            continue;
        }
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            IconCopy copy = consolidateButtonIcon(state, category, slot);
            // Buttons of one program, or an Icons folder that cannot be
            // written, fail alike: each file is told once.
            if (copy.failed() &&
                std::none_of(failures.begin(), failures.end(), [&](const IconCopy& told) {
                    return told.failedFile == copy.failedFile;
                })) {
                failures.push_back(std::move(copy));
            }
        }
    }
    // Put back before the report, so the message does not appear under the wait cursor.
    ui.setWaitCursor(false);
    if (const std::optional<Message> report = notCopiedMessage(failures)) {
        showMessage(state, ui, *report);
    }
}

} // namespace tarvo
