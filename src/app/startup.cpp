/*
 * Carries a start from the profile to the first display and its closing questions. begin() sets up
 * the state, records the program's folder and learns whether this is a first use; the first
 * display then brings files over from an older version if it is, and loads the configuration;
 * finish() settles the modified mark and shows the boxes that had to wait. The calls must come in
 * that order, because firstUse_ and profileFailure_ are set by begin() and read by the later ones.
 * The display can run in one call or be spread over the event loop by StartLoad.
 */
#include "app/startup.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "view/launching.hpp"

#include <filesystem>
#include <vector>

namespace tarvo {

namespace {

namespace fs = std::filesystem;

// Also the name under which older versions' folders are looked up, so renaming it would cut
// migrateFromOlderVersion() off from them.
constexpr std::string_view pathValue = "TarvoPath";
constexpr std::string_view firstUseValue = "TarvoFirstUse";

// The texts with placeholders are C strings, as formatText takes them; the fixed ones are string
// views. The three numbers here are the count, the older version and the new one, and the
// arguments must keep that order.
constexpr const char* copyQuestionText =
    "%d TARVO configuration file(s) (\"cfg\") exist in the folder containing version %d of the "
    "program.\r\n\r\n"
    "Would you like them copied to the folder that contains the new version (v%d) of the "
    "program?";
constexpr const char* copyQuestionCaption = "Copy Files from Version %d?";
constexpr const char* copiedText =
    "%d TARVO configuration file(s) (\"cfg\") have been copied from the folder containing "
    "version %d "
    "files to the folder for the new version (v%d) of the program.";
constexpr std::string_view copiedCaption = "Configuration Files Copied";
constexpr const char* tutorialText =
    "WELCOME to TARVO Version %d.0!\r\n\r\n"
    "This is the first time that you have used this version of the "
    "program. A tutorial is available to help you learn how "
    "to use the program's basic features.\r\n\r\n"
    "(You can use the tutorial at any time in the future by selecting "
    "the \"Tutorial\" command in the \"Help\" menu.)\r\n\r\n"
    "Would you like to use the TARVO tutorial?";
constexpr std::string_view tutorialCaption = "Use TARVO Tutorial?";
constexpr std::string_view siteUnreachableText =
    "Unable to connect to the Norvane Software web site:\r\n\r\n";
constexpr std::string_view siteUnreachableCaption = "Can't Connect to WebSite";
// Without it a first use would look like a first use at every start.
constexpr const char* profileUnwritableText =
    "Unable to save the TARVO settings in the file %s: %s.\r\n\r\n"
    "The program works as usual, but what it records for its next start (such as the "
    "configuration in use, and that this version has been used before) will be lost when it "
    "closes.";
constexpr std::string_view profileUnwritableCaption = "Settings Can't Be Saved";
constexpr std::string_view unknownProfileFailure = "the file could not be written";

// Files of `folder` with that extension whose names `into` does not hold yet.
std::vector<fs::path> missingFiles(const fs::path& folder, std::string_view extension,
                                   const fs::path& into) {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error code keeps a folder that is missing or unreadable from throwing: the loop does not
    // run, or ends early, and what was found so far is returned. Subfolders are not entered.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = files::pathText(it->path().filename());
        // Kept apart from `ec`, which the loop's condition tests: trouble with one entry must not
        // end the search.
        std::error_code probe;
        if (it->is_regular_file(probe) && path::hasExtension(name, extension) &&
            !fs::exists(into / it->path().filename(), probe)) {
            found.push_back(it->path());
        }
    }
    return found;
}

} // namespace

// Nothing is put between address and reason, so the reason has to bring any break it wants.
Message siteUnreachableMessage(std::string_view address, std::string_view reason) {
    return Message{std::string(siteUnreachableText) + std::string(address) + std::string(reason),
                   std::string(siteUnreachableCaption), MessageButtons::Ok, MessageIcon::Stop};
}

Message profileUnwritableMessage(const ProfileFailure& failure) {
    const std::string reason =
        failure.reason.empty() ? std::string(unknownProfileFailure) : failure.reason;
    return Message{formatText(profileUnwritableText, failure.file.c_str(), reason.c_str()),
                   std::string(profileUnwritableCaption), MessageButtons::Ok,
                   MessageIcon::Exclamation};
}

// A started opening shows nothing; every other result ends in a box with its reason.
void openMakersSite(AppState& state, const Services& services) {
    const std::string address(AboutTexts::siteAddress);
    const OpenResult result = services.shell.openAddress(address);
    if (result != OpenResult::Started) {
        showMessage(state, services.ui,
                    siteUnreachableMessage(address, openFailureReason(result, false)));
    }
}

Startup::Startup(AppState& state, const Services& services, Profile& profile,
                 ConfigurationManager& configurations)
    : state_(state), services_(services), profile_(profile), configurations_(configurations) {}

MessageResult Startup::ask(Message message) {
    return showMessage(state_, services_.ui, message);
}

void Startup::begin(std::string_view workingFolder) {
    state_.loadingConfiguration = true;
    state_.model.setModified(false);
    resetSettingsToDefaults(state_);
    state_.alarms.clear();
    state_.programFolder = workingFolder;
    profile_.writeString(pathValue, state_.programFolder);
    // The 1 is for a profile without this entry, which counts as a first use. The entry is cleared
    // right away, while firstUse_ keeps the answer for the rest of this start.
    firstUse_ = profile_.readInt(firstUseValue, 1) != 0;
    if (firstUse_) {
        profile_.writeInt(firstUseValue, 0);
    }
    // Asked after both writes above, so that it can cover them. The failure is only kept here;
    // finish() shows it once the load is over.
    profileFailure_ = profile_.checkWrites();
    state_.sounds.reset(state_.programFolder);
    configurations_.chooseStartupConfiguration();
    // A first use may bring files over before the load: then the load reads
    // what is there by then.
    if (!firstUse_) {
        configurations_.readStartupFileAhead();
    }
}

// The whole load in one call. No step is run between beginning and end, so endStartupLoad has to
// cope with a load that still has categories to read, as it does when StartLoad is made to finish
// early. The result is the offerStarters that finish() takes.
bool Startup::firstDisplay() {
    std::unique_ptr<ConfigurationLoad> load;
    beginFirstDisplay(load);
    return configurations_.endStartupLoad(*load);
}

// The migration comes first, so that the load finds the files it copied. While it asks its
// questions `load` is still as the caller passed it, so StartLoad does not count as running yet.
void Startup::beginFirstDisplay(std::unique_ptr<ConfigurationLoad>& load) {
    if (firstUse_) {
        migrateFromOlderVersion();
    }
    configurations_.beginStartupLoad(load);
}

bool Startup::finish(bool offerStarters) {
    // This overwrites the modified mark, so it must come before the starter categories, which set
    // it again. Without them the model counts as modified only if past entries were dropped.
    state_.model.setModified(state_.pastEntriesDropped);
    if (offerStarters) {
        configurations_.offerStarterCategories();
        state_.model.markModified();
    }
    state_.recordSavedWindowSwitches();
    if (profileFailure_) {
        ask(profileUnwritableMessage(*profileFailure_));
        // Cleared once shown, so the box cannot come a second time.
        profileFailure_.reset();
    }
    if (!firstUse_) {
        return false;
    }
    // True only when a first-time user answers Yes, which asks the caller for the tutorial.
    return ask(Message{formatText(tutorialText, programVersion), std::string(tutorialCaption),
                       MessageButtons::YesNo, MessageIcon::Information}) == MessageResult::Yes;
}

// Looks for the folder of the newest older version that recorded one, and copies from it what the
// new folder lacks.
void Startup::migrateFromOlderVersion() {
    int version = programVersion - 1;
    std::string old;
    // Counts down and stops at the first version with a path, so a newer folder hides the older
    // ones. With none found, version ends at 0 and `old` is empty.
    for (; version >= 1; --version) {
        old = profile_.readOlderString(version, pathValue);
        if (!old.empty()) {
            break;
        }
    }
    // Versions below 5 are not migrated: if the newest path found is version 4's, nothing is
    // copied. The same folder under both versions needs no copying either.
    if (version < 5 || old.empty() || path::samePath(old, state_.programFolder)) {
        return;
    }
    const fs::path from = files::toPath(old);
    const fs::path into = files::toPath(state_.programFolder);

    const std::vector<fs::path> configurations = missingFiles(from, "cfg", into);
    if (!configurations.empty()) {
        const int count = static_cast<int>(configurations.size());
        const MessageResult answer =
            ask(Message{formatText(copyQuestionText, count, version, programVersion),
                        formatText(copyQuestionCaption, version), MessageButtons::YesNo,
                        MessageIcon::Information});
        if (answer == MessageResult::Yes) {
            for (const fs::path& file : configurations) {
                std::error_code ec;
                // The list was made before the question was answered, so a file that has appeared
                // in the new folder since then is kept.
                fs::copy_file(file, into / file.filename(), fs::copy_options::skip_existing, ec);
            }
            ask(Message{formatText(copiedText, count, version, programVersion),
                        std::string(copiedCaption), MessageButtons::Ok, MessageIcon::Exclamation});
        }
    }

    std::error_code ec;
    // Icons are copied without a question, whether or not there were configurations to copy and
    // whatever the answer was. Only those directly in the folder and missing from the new one are
    // taken.
    if (fs::is_directory(from / "Icons", ec)) {
        fs::create_directories(into / "Icons", ec);
        for (const fs::path& icon : missingFiles(from / "Icons", "ico", into / "Icons")) {
            fs::copy_file(icon, into / "Icons" / icon.filename(), fs::copy_options::skip_existing,
                          ec);
        }
    }
}

} // namespace tarvo
