#pragma once

// The real program in the Qt tests: its windows over the Linux services
// (without a help window), in a program folder of the test's own.

#include "app/ui/tarvo_app.hpp"
#include "platform/linux/linux_services.hpp"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <memory>

namespace tarvo::test {

struct Program {
    explicit Program(const QString& folder)
        : services(makeLinuxServices(false)), app(folder.toStdString(), services->services()) {}
    std::unique_ptr<LinuxServices> services;
    CTarvoApp app;
};

// Writes the folder's Buttons.cfg and, in the profile below `profileHome`
// (the test's XDG_CONFIG_HOME), marks a user who has started the program
// before, so no first-use questions come.
inline bool prepareKnownUser(const QString& folder, const QString& profileHome,
                             const QByteArray& configuration) {
    QFile buttons(folder + QStringLiteral("/Buttons.cfg"));
    if (!buttons.open(QIODevice::WriteOnly) || buttons.write(configuration) < 0) {
        return false;
    }
    buttons.close();
    QSettings profile(profileHome + QStringLiteral("/Norvane Software/Tarvo/9.0/Tarvo.ini"),
                      QSettings::IniFormat);
    profile.setValue(QStringLiteral("Settings/TarvoFirstUse"), 0);
    profile.sync();
    return profile.status() == QSettings::NoError;
}

} // namespace tarvo::test
