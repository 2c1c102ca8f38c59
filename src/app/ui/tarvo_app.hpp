#pragma once

#include "app/startup.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/qt_ui.hpp"
#include "app/app_state.hpp"
#include "app/configuration_manager.hpp"
#include "options/sounds.hpp"
#include "platform/help.hpp"
#include "platform/linux/linux_shell.hpp"
#include "platform/linux/module_sound_player.hpp"
#include "platform/linux/qt_profile.hpp"
#include "platform/system_clock.hpp"
#include "view/launching.hpp"

#include <QObject>
#include <memory>

namespace tarvo {

// The application: the state of the run, its services, and the main window.
class CTarvoApp final : public QObject {
    Q_OBJECT
public:
    // `help` may be null: the program then has no help window of its own.
    CTarvoApp(std::string programFolder, std::unique_ptr<Help> help);
    ~CTarvoApp() override;

    // Starts the program: the profile, the configuration, the window, the
    // first-use offers. False when the window cannot be made.
    bool start();
    void executeCommand(int id);
    // Shows the window in front, for a second start that handed over.
    void bringToFront();

    AppState& state() { return state_; }
    CMainFrame* mainFrame() const { return frame_.get(); }
    ConfigurationManager& configurations() { return configurations_; }
    Launcher& launcher() { return launcher_; }
    Ui& ui() { return ui_; }

private:
    std::vector<MenuItem> menu(CMainFrame::Popup which);
    std::optional<std::string> caption(int categoriesRead) const;
    void showHelpContents();
    void showAbout();
    void showDefaultSounds();
    void showButtonLayout();
    // The main menu's popups, for the window menu.
    std::vector<MenuItem> mainMenuCopy();

    std::string workingFolder_;
    SystemClock clock_;
    LinuxShell shell_;
    QtUi ui_;
    QtProfile profile_;
    ModuleSoundPlayer player_;
    std::unique_ptr<Help> help_;
    AppState state_;
    Services services_;
    ActionSounds sounds_;
    ConfigurationManager configurations_;
    Startup startup_;
    Launcher launcher_;
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace tarvo
