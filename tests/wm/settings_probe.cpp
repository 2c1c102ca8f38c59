// The program as main.cpp makes it, with the settings sheet played by a
// script: once the file named by SETTINGS_PROBE_REQUEST holds a line, the
// sheet's command runs, the script does what the line says on its page and
// presses OK, and the file is emptied again. The lines:
//   top 1 | top 0          "Keep on Top" on the Window Options page
//   invisible 1 | invisible 0   its "Make Invisible on Auto-Hide"
//   dock left|top|bottom|right   that docking button of Window Placement

#include "app/ui/tarvo_app.hpp"
#include "options/options_sheet.hpp"
#include "platform/linux/linux_services.hpp"
#include "platform/linux/x11_window.hpp"
#include "state/commands.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Button = tarvo::WindowPlacementPage::Button;

// What the line asks of the sheet; false for a line it does not know.
bool play(tarvo::OptionsForm& form, const std::string& line) {
    const std::map<std::string, Button> docks = {{"dock left", Button::Left},
                                                 {"dock top", Button::Top},
                                                 {"dock bottom", Button::Bottom},
                                                 {"dock right", Button::Right}};
    if (line == "top 1" || line == "top 0") {
        form.setActivePage(tarvo::OptionsForm::WindowOptions);
        form.windowOptions().setKeepOnTop(line == "top 1");
    } else if (line == "invisible 1" || line == "invisible 0") {
        form.setActivePage(tarvo::OptionsForm::WindowOptions);
        form.windowOptions().setInvisibleOnAutoHide(line == "invisible 1");
    } else if (const auto dock = docks.find(line); dock != docks.end()) {
        form.setActivePage(tarvo::OptionsForm::WindowPlacement);
        form.placement().press(dock->second);
    } else {
        return false;
    }
    form.ok();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Norvane Software"));
    const QString request = qEnvironmentVariable("SETTINGS_PROBE_REQUEST");
    if (request.isEmpty()) {
        std::fprintf(stderr, "settings_probe: SETTINGS_PROBE_REQUEST is not set\n");
        return 2;
    }

    const std::unique_ptr<tarvo::LinuxServices> desktop = tarvo::makeLinuxServices();
    tarvo::CTarvoApp tarvo(QDir::currentPath().toStdString(),
                           [&desktop](tarvo::Ui& ui) { return desktop->services(ui); });
    tarvo.setWindowManager(tarvo::x11::windowManagerCalls());
    std::string line;
    tarvo.showFormsBy<tarvo::OptionsForm>([&line](tarvo::OptionsForm& form) {
        if (!play(form, line)) {
            std::fprintf(stderr, "settings_probe: no such request: %s\n", line.c_str());
            form.cancel();
        }
    });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &tarvo, [&] {
        QFile file(request);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        line = file.readLine().trimmed().toStdString();
        file.close();
        if (line.empty()) {
            return;
        }
        tarvo.controller().execute(tarvo::command::settings);
        // Emptied, the file says the request was carried out.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    });
    poll.start(50);
    tarvo.start();
    return QApplication::exec();
}
