// A start of Tarvo reduced to its single-instance guard, for the tests:
//
//   single_instance_helper KEY LOCK_FOLDER [--notify-timeout MS] [--launch PROGRAM ARGS...]
//
// As primary it prints "primary" (and "launched PID" after starting PROGRAM
// detached, as Tarvo starts the programs of its buttons), then waits for a
// later start: "activated" and exit 0, or exit 3 when none comes in 20 s.
// As a later start it prints "handed over" and exits 0, or exits 1 when the
// primary did not confirm.

#include "platform/linux/single_instance.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int primaryTimeoutMs = 20'000;

void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: single_instance_helper KEY LOCK_FOLDER [--notify-timeout MS] "
                   "[--launch PROGRAM ARGS...]\n",
                   stderr);
        return 2;
    }
    const QString key = args.at(1);
    const QString folder = args.at(2);
    int notifyTimeoutMs = 3000;
    QStringList launch;
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (args.at(i) == QStringLiteral("--notify-timeout") && i + 1 < args.size()) {
            notifyTimeoutMs = args.at(++i).toInt();
        } else if (args.at(i) == QStringLiteral("--launch") && i + 1 < args.size()) {
            launch = args.mid(i + 1);
            break;
        } else {
            std::fputs("single_instance_helper: unknown argument\n", stderr);
            return 2;
        }
    }

    tarvo::SingleInstance instance(key, folder);
    if (!instance.tryToBecomePrimary()) {
        if (!instance.notifyPrimary(notifyTimeoutMs)) {
            return 1;
        }
        say("handed over");
        return 0;
    }

    say("primary");
    if (!launch.isEmpty()) {
        qint64 pid = 0;
        if (!QProcess::startDetached(launch.first(), launch.mid(1), QString(), &pid)) {
            std::fputs("single_instance_helper: cannot launch\n", stderr);
            return 2;
        }
        say("launched " + QByteArray::number(pid));
    }
    QObject::connect(&instance, &tarvo::SingleInstance::activationRequested, &app, [&app] {
        say("activated");
        app.exit(0);
    });
    QTimer::singleShot(primaryTimeoutMs, &app, [&app] { app.exit(3); });
    return app.exec();
}
