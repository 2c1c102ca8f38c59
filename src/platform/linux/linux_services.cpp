/*
 * Owns one set of desktop services and lends them out as a bundle holding pointers into the owner,
 * which must therefore outlive it.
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
    Desktop(bool withHelp, const Clock* clock) : clock_(clock ? *clock : systemClock_) {
        if (withHelp) {
            help_ = std::make_unique<HelpViewer>();
        }
    }

    Services services(Ui& ui) override {
        // The help pointer is null when withHelp was false.
        return {shell_, clock_, ui, &player_, &profile_, help_.get()};
    }

private:
    LinuxShell shell_;
    SystemClock systemClock_;
    // Without a caller's clock this refers to systemClock_ beside it, so a copied Desktop would
    // still read the original's.
    const Clock& clock_;
    QtProfile profile_;
    ModuleSoundPlayer player_;
    std::unique_ptr<HelpViewer> help_;
};

} // namespace

std::unique_ptr<LinuxServices> makeLinuxServices(bool withHelp, const Clock* clock) {
    return std::make_unique<Desktop>(withHelp, clock);
}

} // namespace tarvo
