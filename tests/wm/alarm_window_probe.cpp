// A window of its own, then, once the file named by the argument exists, a
// raised alarm as the program shows one, until its OK.

#include "schedule/ui/schedule_dialogs.hpp"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QString trigger = QString::fromLocal8Bit(argv[1]);
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("alarm-owner"));
    owner.resize(300, 200);
    owner.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &owner, [&] {
        if (!QFile::exists(trigger)) {
            return;
        }
        poll.stop();
        tarvo::runAlarmMessage(tarvo::alarmMessage("Go to Airport", {2026, 12, 18, 9, 5, 0}));
        app.quit();
    });
    poll.start(50);
    return app.exec();
}
