// Tarvo: a small window of launch buttons on the desktop.

#include "app/display_session.hpp"
#include "app/remote_control.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "platform/linux/global_key.hpp"
#include "platform/linux/linux_services.hpp"
#include "platform/linux/single_instance.hpp"
#include "platform/linux/termination_signals.hpp"
#include "platform/linux/x11_window.hpp"
#include "qt/qt_text.hpp"
#include "qt/show_report.hpp"
#include "qt/toolkit_options.hpp"
#include "state/commands.hpp"
#include "view/ui/icon_provider.hpp"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// The program, which the small `tarvo` loads (src/launcher.cpp) when the
// start has more to do than hand a request to the running one.
extern "C" __attribute__((visibility("default"))) int tarvoProgramMain(int argc, char** argv) {
    // The options first: --help and a bad option need no display.
    const tarvo::CommandLine commandLine = tarvo::parseCommandLine(
        std::vector<std::string>(argv + std::min(argc, 1), argv + argc), tarvo::qtOptions);
    if (const std::optional<int> code = tarvo::answerWithoutProgram(commandLine)) {
        return *code;
    }
    const tarvo::RemoteRequest& request = commandLine.request;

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
    // The menu bar stays in the window, with its pictures and roll-up; not
    // looking for a desktop's global menu also spares the start a wait for
    // the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Norvane Software"));

    // Asked to end (a log-out, kill, Ctrl+C in a terminal), the program
    // closes as Exit closes it, saving a changed configuration without
    // asking. In place before the program listens for later starts, and
    // before the sound player starts, so no library takes over the signals.
    tarvo::TerminationSignals termination;

    // One Tarvo per user: a second start hands over to the first.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = QDir::home().dirName();
    }
    tarvo::SingleInstance instance(QStringLiteral("tarvo-") + user);
    instance.setRequestFilter([](const QByteArray& line) {
        return tarvo::decodeRequest(line.toStdString()).has_value();
    });
    if (!instance.tryToBecomePrimary()) {
        // A start without options knocks as earlier versions did, so that
        // one of those running still comes to the front.
        const QByteArray knock = argc > 1 ? QByteArray::fromStdString(tarvo::encodeRequest(request))
                                          : QByteArrayLiteral("activate");
        switch (instance.handOver(knock)) {
        case tarvo::SingleInstance::Answer::Taken:
            return 0;
        case tarvo::SingleInstance::Answer::Refused:
            std::fwrite(tarvo::requestNotTakenText.data(), 1, tarvo::requestNotTakenText.size(),
                        stderr);
            return 1;
        case tarvo::SingleInstance::Answer::None:
            break;
        }
        // The first one may have just ended.
        if (!instance.tryToBecomePrimary()) {
            return 1;
        }
    }

    // The icon theme's answers for the first screen, kept from the last start.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    tarvo::IconProvider::rememberThemeAnswersIn(cache + QStringLiteral("/tarvo"));

    // The program folder is the folder the program starts in, as the bytes
    // of its path: read as text, a name that is none would name another.
    std::error_code noFolder;
    std::string programFolder = std::filesystem::current_path(noFolder).string();
    if (noFolder) {
        std::fprintf(stderr, "tarvo: the folder it started in cannot be read: %s\n",
                     noFolder.message().c_str());
        return 1;
    }
    const std::unique_ptr<tarvo::LinuxServices> desktop = tarvo::makeLinuxServices();
    tarvo::CTarvoApp tarvo(std::move(programFolder),
                           [&desktop](tarvo::Ui& ui) { return desktop->services(ui); });
    tarvo.setWindowManager(tarvo::x11::windowManagerCalls());
    QObject::connect(&instance, &tarvo::SingleInstance::requestReceived, &tarvo,
                     [&tarvo](const QByteArray& line) {
                         if (const auto asked = tarvo::decodeRequest(line.toStdString())) {
                             tarvo.controller().remoteRequest(*asked);
                         }
                     });
    // The toggle key of the settings, on X11.
    tarvo::GlobalKey toggleKey;
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        tarvo.setToggleKeyGrabber([&toggleKey](const std::optional<tarvo::KeyChord>& chord) {
            if (!chord) {
                toggleKey.release();
                return tarvo::KeyGrab::Taken;
            }
            return toggleKey.grab(*chord);
        });
    }
    QObject::connect(&toggleKey, &tarvo::GlobalKey::pressed, &tarvo, [&tarvo] {
        tarvo.controller().remoteRequest({tarvo::RemoteRequest::Action::Toggle, {}});
    });
    // Started for --hide or --toggle, the program begins in the tray.
    tarvo.setStartHidden(tarvo::startsHidden(request));

    // Asked to end with a box or dialog up, the program closes it, and every
    // later box answers by itself: no one is left to answer. Exit runs once
    // those boxes have gone back to their callers and the load or save they
    // were part of is over; in the midst of either the save would be refused.
    bool asked = false;
    QObject::connect(&termination, &tarvo::TerminationSignals::terminationRequested, &tarvo,
                     [&tarvo, &asked] {
                         if (std::exchange(asked, true)) {
                             return;
                         }
                         tarvo.endUnattended();
                     });
    tarvo.start();
    // For bench/show-bench only: the window's shows reported, and its
    // click the tray icon's.
    tarvo::reportShowsIfAsked(*tarvo.mainFrame(), [frame = tarvo.mainFrame()] {
        if (auto* tray = frame->findChild<QSystemTrayIcon*>()) {
            Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
        }
    });
    if (display.warning) {
        tarvo.controller().tell(*display.warning);
    }
    // What the start was asked besides: a category or a search.
    if (request.action == tarvo::RemoteRequest::Action::Category ||
        request.action == tarvo::RemoteRequest::Action::Search) {
        QTimer::singleShot(0, &tarvo,
                           [&tarvo, request] { tarvo.controller().remoteRequest(request); });
    }
    // A signal taken while a box of the start was open: the main loop, not
    // yet running then, runs the end first.
    return QApplication::exec();
}
