#pragma once

#include "config/configuration_manager.hpp"
#include "model/services.hpp"
#include "platform/profile.hpp"
#include "state/app_state.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The About box's texts and the maker's site it opens.
struct AboutTexts {
    static constexpr std::string_view title = "About TARVO";
    static constexpr std::string_view versionLine = "TARVO       Version 9.0";
    static constexpr std::string_view line1 = "Quick-Launch Your Programs and Files";
    static constexpr std::string_view line2 = "and Keep Your Desktop Organized";
    static constexpr std::string_view okButton = "&OK";
    static constexpr std::string_view siteButton = "Norvane Software &Website";
    static constexpr std::string_view siteAddress = "https://www.norvane-software.example/tarvo/";
};
// The message when the maker's site cannot be opened, with the reason the
// shell gave.
Message siteUnreachableMessage(std::string_view address, std::string_view reason = {});
// The message when the profile cannot keep what the program records in it.
Message profileUnwritableMessage(const ProfileFailure& failure);
// Opens the maker's web site, telling the user when it cannot be opened.
void openMakersSite(AppState& state, const Services& services);

// The program's start and end, around the window: which folders and
// profile values it uses, what it brings over from an older version, what
// it offers on first use, and what it saves when it closes.
class Startup {
public:
    Startup(AppState& state, const Services& services, Profile& profile,
            ConfigurationManager& configurations);

    // Before the window exists: the program folder is the working folder.
    void begin(std::string_view workingFolder);
    // While the view first shows: the first-use migration and the load.
    // True when the starter categories are to be offered.
    bool firstDisplay();
    // The same, the load only begun, in `load`: the category shown first is
    // in place, the rest is for the load's steps and
    // ConfigurationManager::endStartupLoad().
    void beginFirstDisplay(std::unique_ptr<ConfigurationLoad>& load);
    // After the window shows: the starter offer (which leaves the
    // configuration modified, whatever the answer), a profile that cannot
    // be written, and, on first use, the tutorial offer. True when the user
    // wants the tutorial.
    bool finish(bool offerStarters);

    bool firstUse() const { return firstUse_; }

    // Copies configuration files (after asking) and icons of the newest older
    // version whose folder is recorded, never over existing files.
    void migrateFromOlderVersion();

private:
    MessageResult ask(Message message);

    AppState& state_;
    const Services& services_;
    Profile& profile_;
    ConfigurationManager& configurations_;
    bool firstUse_ = false;
    // Found as the start writes the profile; told once the window shows.
    std::optional<ProfileFailure> profileFailure_;
};

} // namespace tarvo
