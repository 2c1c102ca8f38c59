#pragma once

#include "app/app_state.hpp"
#include "app/configuration_file.hpp"
#include "model/services.hpp"
#include "model/view_events.hpp"
#include "platform/profile.hpp"

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Whether a name can be the file title of a configuration: not empty once
// trimmed, no path separator, not "." or "..", no NUL, and short enough for
// every file of the configuration (maxConfigurationNameLength bytes).
bool isValidConfigurationName(std::string_view name);

// The named configurations of the program folder and the commands that
// create, save, load, rename and delete them.
class ConfigurationManager {
public:
    ConfigurationManager(AppState& state, const Services& services, Profile& profile);

    // The configurations of the program folder, without the companion files,
    // in name order.
    std::vector<std::string> configurationNames() const;
    int configurationCount() const { return static_cast<int>(configurationNames().size()); }

    // The name to open at start-up: the one last used when its file is still
    // there, else "Buttons".
    void chooseStartupConfiguration();
    // Loads the start-up configuration (the only one, when there is exactly
    // one). True when the starter categories should be offered.
    bool loadStartupConfiguration();
    // The same in steps (see ConfigurationLoad): begun, the category shown
    // first is in place and the window has the file's settings; each
    // stepStartupLoad() fills one more category and is false once none is
    // left; endStartupLoad() reads the rest and tells whether the starter
    // categories should be offered.
    void beginStartupLoad();
    // Reads the file of the configuration chosen to start with on a thread
    // of its own while the windows are made; beginStartupLoad() takes the
    // text from there when it loads that file.
    void readStartupFileAhead();
    bool startupLoadPending() const { return startupLoad_ != nullptr; }
    bool stepStartupLoad();
    bool endStartupLoad();

    // The common body of loading (`newConfiguration` false: `settings` says
    // whether the file's settings are read) and creating (`settings` says
    // whether the current settings are kept).
    void replaceModel(bool newConfiguration, bool settings);

    // False when the configuration in use was modified and could not be
    // saved first: then nothing changes.
    bool switchToConfiguration(std::string_view name);
    bool saveConfiguration();
    // True when the copy was written.
    bool saveConfigurationAs(std::string_view proposedName);
    void backupConfiguration();
    void loadConfigurationDialog();
    void createConfiguration();
    void renameConfigurationDialog();
    bool renameConfigurationFiles(std::string_view oldName, std::string_view newName);
    void deleteConfigurationDialog();
    bool deleteConfigurationFiles(std::string_view name);

    // "Want Some Buttons?": true on Yes.
    bool offerStarterCategories();
    // Save enabled: modified, or a window switch changed since the last save.
    bool canSave() const;
    // What the main window does when it closes: saves a modified
    // configuration. When that fails the user chooses to close without
    // saving or to stay; false when the window is to stay open.
    bool saveBeforeClose();

private:
    MessageResult ask(Message message);
    bool refuseName(std::string_view name);
    // Saves the configuration in use under its own name; over a file that is
    // kept because it cannot be read, offers Save As instead. True when the
    // configuration was written, there or under the other name.
    bool saveCurrent();
    // Deletes the file, telling the user when it cannot be deleted.
    bool removeFile(const std::string& file);
    std::optional<std::string> chooseConfigurationFile(FileBox box);
    void configurationsChanged();

    AppState& state_;
    const Services& services_;
    Profile& profile_;
    std::unique_ptr<ConfigurationLoad> startupLoad_;
    struct FileRead {
        std::string path;
        std::optional<ConfigurationText> text;
        std::error_code error;
    };
    std::future<FileRead> startupFile_;
};

} // namespace tarvo
