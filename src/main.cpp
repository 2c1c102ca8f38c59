// Tarvo: a small window of launch buttons on the desktop.

#include "app/ui/tarvo_app.hpp"
#include "platform/linux/help_viewer.hpp"
#include "platform/linux/qt_text.hpp"
#include "platform/linux/single_instance.hpp"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Norvane Software"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvo.svg")));

    // One Tarvo per user: a second start hands over to the first.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = QDir::home().dirName();
    }
    tarvo::SingleInstance instance(QStringLiteral("tarvo-") + user);
    if (!instance.tryToBecomePrimary()) {
        if (instance.notifyPrimary()) {
            return 0;
        }
        // The first one may have just ended.
        if (!instance.tryToBecomePrimary()) {
            return 1;
        }
    }

    // The program folder is the folder the program starts in.
    tarvo::CTarvoApp tarvo(tarvo::toBytes(QDir::currentPath()),
                           std::make_unique<tarvo::HelpViewer>());
    QObject::connect(&instance, &tarvo::SingleInstance::activationRequested, &tarvo,
                     &tarvo::CTarvoApp::bringToFront);
    if (!tarvo.start()) {
        return 1;
    }
    return QApplication::exec();
}
