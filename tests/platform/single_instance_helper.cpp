// A start of Tarvo reduced to its single-instance guard, for the tests:
//
//   single_instance_helper KEY LOCK_FOLDER [--notify-timeout MS] [--launch PROGRAM ARGS...]
//   single_instance_helper KEY LOCK_FOLDER --squat [MORE_FOLDERS...]
//   single_instance_helper KEY LOCK_FOLDER --send LINE
//
// LOCK_FOLDER "-" is the program's own choice of folder.
// As primary it prints "primary" and "lock PATH" (and "launched PID" after
// starting PROGRAM detached, as Tarvo starts the programs of its buttons),
// then waits for a later start: "activated" and exit 0, or exit 3 when none
// comes in 20 s. As a later start it prints "handed over" and exits 0; when
// the primary did not confirm it tries once more to be the primary, as Tarvo
// does, and exits 1 when it cannot.
//
// With --squat it is what another user could plant: in each folder a lock
// of the key's name it holds and a socket anyone may connect to, which
// answers every knock with the confirmation. It prints "squatting", then
// "knocked" for each knock it answers, and ends after 20 s.
//
// With --send it hands LINE to the primary as a later start would and
// prints what the primary said: "taken" (exit 0), "refused" (exit 4) or
// "no answer" (exit 1).

#include "platform/linux/single_instance.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int primaryTimeoutMs = 20'000;

void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Holds a lock and serves an answering socket in each folder.
int squat(const QString& key, const QStringList& folders) {
    std::vector<std::unique_ptr<QLockFile>> locks;
    std::vector<pollfd> sockets;
    for (const QString& folder : folders) {
        const tarvo::SingleInstance names(key, folder);
        QDir().mkpath(folder);
        locks.push_back(std::make_unique<QLockFile>(names.lockFileName()));
        if (!locks.back()->tryLock(0)) {
            std::fputs("single_instance_helper: cannot take the lock\n", stderr);
            return 2;
        }
        const QByteArray path = QFile::encodeName(names.serverName());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        ::unlink(path.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(path.constData(), 0777) != 0 || ::listen(fd, 8) != 0) {
            std::perror("single_instance_helper: cannot listen");
            return 2;
        }
        sockets.push_back({fd, POLLIN, 0});
    }
    say("squatting");
    while (::poll(sockets.data(), sockets.size(), primaryTimeoutMs) > 0) {
        for (pollfd& socket : sockets) {
            if ((socket.revents & POLLIN) == 0) {
                continue;
            }
            const int client = ::accept(socket.fd, nullptr, nullptr);
            if (client >= 0) {
                char knock[64];
                if (::recv(client, knock, sizeof knock, 0) > 0) {
                    say("knocked");
                    (void)!::send(client, "ok\n", 3, MSG_NOSIGNAL);
                }
                ::close(client);
            }
        }
    }
    return 0;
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
    const QString folder =
        args.at(2) == QStringLiteral("-") ? tarvo::SingleInstance::defaultLockFolder() : args.at(2);
    if (args.size() > 3 && args.at(3) == QStringLiteral("--squat")) {
        return squat(key, QStringList{folder} + args.mid(4));
    }
    if (args.size() == 5 && args.at(3) == QStringLiteral("--send")) {
        tarvo::SingleInstance instance(key, folder);
        switch (instance.handOver(args.at(4).toUtf8())) {
        case tarvo::SingleInstance::Answer::Taken:
            say("taken");
            return 0;
        case tarvo::SingleInstance::Answer::Refused:
            say("refused");
            return 4;
        case tarvo::SingleInstance::Answer::None:
            break;
        }
        say("no answer");
        return 1;
    }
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
        if (instance.notifyPrimary(notifyTimeoutMs)) {
            say("handed over");
            return 0;
        }
        if (!instance.tryToBecomePrimary()) {
            return 1;
        }
    }

    say("primary");
    say("lock " + QFile::encodeName(instance.lockFileName()));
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
