#pragma once

// The real program in the Qt tests: its windows over the Linux services
// (without a help window), in a program folder of the test's own.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "platform/linux/linux_services.hpp"
#include "ui/widgets.hpp"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::test {

struct Program {
    // With a clock, the program reads the time from it (which then outlives
    // the program) instead of the system's.
    explicit Program(const QString& folder, const Clock* clock = nullptr)
        : services(makeLinuxServices(false, clock)),
          app(folder.toStdString(), [this](Ui& ui) { return services->services(ui); }) {}
    std::unique_ptr<LinuxServices> services;
    CTarvoApp app;
};

// Starts the program and runs its event loop until the start's load, and
// what follows it (the first-use offers, the menus' items), is done.
inline void startLoaded(CTarvoApp& app) {
    app.start();
    QElapsedTimer waited;
    waited.start();
    while ((app.controller().loading() || !app.menusComplete()) && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// startLoaded, then the main window exposed and made active: the window,
// or null when it did not become active.
inline CMainFrame* startActive(CTarvoApp& app) {
    startLoaded(app);
    CMainFrame* frame = app.mainFrame();
    if (!QTest::qWaitForWindowExposed(frame)) {
        return nullptr;
    }
    frame->activateWindow();
    return QTest::qWaitForWindowActive(frame) ? frame : nullptr;
}

// The lines of a list, top to bottom.
inline QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines.push_back(list->item(i)->text());
    }
    return lines;
}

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

// The same for a program folder and a profile home of the test's own, with
// XDG_CONFIG_HOME pointed at the profile home; false when either folder
// could not be made or the files not written.
inline bool useKnownUser(const QTemporaryDir& folder, const QTemporaryDir& profileHome,
                         const QByteArray& configuration) {
    if (!folder.isValid() || !profileHome.isValid()) {
        return false;
    }
    qputenv("XDG_CONFIG_HOME", profileHome.path().toLocal8Bit());
    return prepareKnownUser(folder.path(), profileHome.path(), configuration);
}

// Runs each step, in turn, on the next window that comes up: a modal one, or
// with `PopupsFirst` a popup menu before that; once per window, recording
// the windows' titles. The polling goes on inside the nested loops a step
// opens; the context object, declared last, ends the pending timer first.
class Steps {
public:
    using Step = std::function<void(QWidget*)>;
    enum class Windows { Modal, PopupsFirst };
    explicit Steps(std::vector<Step> steps) : Steps(Windows::Modal, std::move(steps)) {}
    Steps(Windows windows, std::vector<Step> steps) : steps_(std::move(steps)), windows_(windows) {
        poll();
    }
    bool done() const { return next_ == steps_.size(); }

    QStringList titles;

private:
    void poll() {
        QTimer::singleShot(20, &context_, [this] {
            poll();
            QWidget* up =
                windows_ == Windows::PopupsFirst ? QApplication::activePopupWidget() : nullptr;
            if (!up) {
                up = QApplication::activeModalWidget();
            }
            if (up && up != last_ && next_ < steps_.size()) {
                last_ = up;
                titles.push_back(up->windowTitle());
                steps_[next_++](up);
            }
        });
    }

    std::vector<Step> steps_;
    Windows windows_;
    std::size_t next_ = 0;
    QPointer<QWidget> last_;
    QObject context_;
};

} // namespace tarvo::test
