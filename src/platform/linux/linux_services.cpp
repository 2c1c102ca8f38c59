/*
 * Builds the platform services as members of one object, so they share its lifetime, and hands
 * them out together through the LinuxServices interface.
 */
#include "platform/linux/linux_services.hpp"

#include "platform/linux/help_viewer.hpp"
#include "platform/linux/linux_shell.hpp"
#include "platform/linux/module_sound_player.hpp"
#include "platform/linux/qt_profile.hpp"
#include "platform/system_clock.hpp"

namespace tarvo {

namespace {

class Desktop final : public LinuxServices {
public:
    explicit Desktop(bool withHelp) {
        if (withHelp) {
            help_ = std::make_unique<HelpViewer>();
        }
    }

    PlatformServices services() override {
        // The help pointer is null when withHelp was false; both pointers are valid only while
        // this object lives.
        return {shell_, clock_, profile_, &player_, help_.get()};
    }

private:
    LinuxShell shell_;
    SystemClock clock_;
    QtProfile profile_;
    ModuleSoundPlayer player_;
    std::unique_ptr<HelpViewer> help_;
};

} // namespace

std::unique_ptr<LinuxServices> makeLinuxServices(bool withHelp) {
    return std::make_unique<Desktop>(withHelp);
}

} // namespace tarvo
