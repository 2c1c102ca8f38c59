// Tarvo: a small window of launch buttons on the desktop.

#include "app/display_session.hpp"
#include "app/ui/tarvo_app.hpp"
#include "platform/linux/help_viewer.hpp"
#include "platform/linux/qt_text.hpp"
#include "platform/linux/single_instance.hpp"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char** argv) {
    // Before the application object exists: on Wayland the program asks for
    // X11 (XWayland), where it can place its window.
    const tarvo::DisplayChoice display =
        tarvo::chooseDisplay(qEnvironmentVariable("XDG_SESSION_TYPE").toStdString(),
                             qEnvironmentVariable("DISPLAY").toStdString(),
                             qEnvironmentVariable("QT_QPA_PLATFORM").toStdString());
    if (display.platform) {
        qputenv("QT_QPA_PLATFORM", QByteArray(display.platform->data(),
                                              static_cast<qsizetype>(display.platform->size())));
    }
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
    if (display.warning) {
        tarvo::showMessage(tarvo.state(), tarvo.ui(), *display.warning);
    }
    return QApplication::exec();
}
