// One Tarvo per user, checked with real processes: the helper program is a
// start of Tarvo reduced to its single-instance guard.

#include "platform/linux/single_instance.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {

// Generous: the waits end as soon as the awaited output or exit arrives.
constexpr int waitMs = 20'000;

// One start of the helper program.
class Start {
public:
    // The helper is started without waiting for it, so a program that cannot start shows up later,
    // when a wait finds the process not running.
    explicit Start(const QStringList& args,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        // A process takes its environment when it starts, so this has to come before start().
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(TARVO_SINGLE_INSTANCE_HELPER), args);
    }

    // Waits until the helper printed line on standard output.
    bool waitForLine(const QByteArray& line) {
        // Whole lines are compared, among them those collected by earlier waits, so a line that
        // came long ago is found at once.
        return waitFor(QProcess::StandardOutput, [&] { return lines().contains(line); });
    }

    // Waits until the helper printed a line starting with prefix; returns the rest.
    QByteArray waitForLineStarting(const QByteArray& prefix) {
        // Stays empty when the helper ends or the time runs out first; a caller reading a number
        // from it then gets 0.
        QByteArray rest;
        waitFor(QProcess::StandardOutput, [&] {
            for (const QByteArray& line : lines()) {
                if (line.startsWith(prefix)) {
                    rest = line.mid(prefix.size());
                    return true;
                }
            }
            return false;
        });
        return rest;
    }

    // Waits until the helper's standard error holds text.
    bool waitForError(const QByteArray& text) {
        // Searches the error text as a whole, not by lines, since a log message may have other
        // text around it.
        return waitFor(QProcess::StandardError, [&] { return err_.contains(text); });
    }

    // Waits for the exit; true when the helper exited by itself with code.
    bool exitsWith(int code) {
        // waitForFinished() returns false for a process that has already ended, so the state is
        // asked first; otherwise an early exit would look like a timeout.
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(waitMs)) {
            return false;
        }
        // Takes in what was printed up to the exit, so that lines() and errors() are complete for
        // checks made afterwards.
        collect();
        // The exit code means something only after a normal exit; a helper ended by a signal fails
        // here whatever its code.
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == code;
    }

    // Sends SIGKILL, so the helper runs no destructors and its lock file and socket stay behind.
    // Waiting for the end matters: the next start must find the process gone, not still dying.
    void kill() {
        process_.kill();
        process_.waitForFinished(waitMs);
    }

    // Shows what has been collected so far without reading from the process. Text ending in a
    // newline gives an empty last element: "primary\n" becomes "primary" and "".
    QList<QByteArray> lines() const { return out_.split('\n'); }
    QByteArray output() const { return out_; }
    QByteArray errors() const { return err_; }

private:
    // Collects, tests, and only then looks at the process state, so that output printed just
    // before an exit is still tested before the wait gives up.
    template <typename Done> bool waitFor(QProcess::ProcessChannel channel, Done done) {
        const QDeadlineTimer deadline(waitMs);
        // waitForReadyRead() answers for the current read channel alone; without this a wait for
        // error text would watch standard output.
        process_.setReadChannel(channel);
        for (;;) {
            collect();
            if (done()) {
                return true;
            }
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
                return false;
            }
            // Passing the remaining time keeps the whole wait within waitMs, however many pieces
            // the output comes in.
            process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
    }

    // Reading empties the process's buffers, so the text is appended here and kept for later
    // waits. Both channels are read, whichever one is being waited for.
    void collect() {
        out_ += process_.readAllStandardOutput();
        err_ += process_.readAllStandardError();
    }

    // Its destructor kills a helper that is still running, so a test that stops early leaves none
    // behind.
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

// Gives each test a new folder, so locks and sockets of different tests never meet. Helpers
// started through args() and SingleInstance objects made with key_ and folder_ compete for the
// same lock.
class SingleInstanceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // Key and folder come first because the helper reads them by position; options follow.
    QStringList args(const QStringList& more = {}) const {
        return QStringList{key_, folder_.path()} + more;
    }

    // Returned by pointer, since the QProcess inside Start can be neither copied nor moved.
    std::unique_ptr<Start> start(const QStringList& more = {}) {
        return std::make_unique<Start>(args(more));
    }

    // A later start that knocks and must be confirmed.
    void expectHandOverTo(Start& primary) {
        // Replaces the helper's own 3 seconds with 20, so that a slow machine does not fail the
        // test.
        auto second = start({QStringLiteral("--notify-timeout"), QString::number(waitMs)});
        EXPECT_TRUE(second->exitsWith(0)) << second->errors().constData();
        EXPECT_TRUE(second->lines().contains("handed over")) << second->output().constData();
        // The primary ends with 0 after an activation and with 3 when none comes, so both checks
        // together show that the knock arrived. The primary is used up afterwards.
        EXPECT_TRUE(primary.waitForLine("activated")) << primary.errors().constData();
        EXPECT_TRUE(primary.exitsWith(0));
    }

    // Removed with its contents after the test body's own objects are gone, so helpers held there
    // have ended by then.
    QTemporaryDir folder_;
    QString key_ = QStringLiteral("tarvo-tester");
};

TEST_F(SingleInstanceTest, SecondStartHandsOverToThePrimaryAndExits) {
    auto primary = start();
    // Without this wait the two starts would race, and the second could win the lock.
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->errors().constData();
    expectHandOverTo(*primary);
}

TEST_F(SingleInstanceTest, LockLeftByAKilledPrimaryIsRecovered) {
    // Never asked to become primary; it serves to work out the file names the helpers use.
    const tarvo::SingleInstance names(key_, folder_.path());
    auto crashed = start();
    ASSERT_TRUE(crashed->waitForLine("primary"));
    crashed->kill();
    // What the crash left behind is what the next start must cope with.
    ASSERT_TRUE(QFileInfo::exists(names.lockFileName()));
    // The server name is the path of the socket file, so it can be looked up like the lock file.
    ASSERT_TRUE(QFileInfo::exists(names.serverName()));

    auto next = start();
    ASSERT_TRUE(next->waitForLine("primary")) << next->output().constData();
    expectHandOverTo(*next);
}

// A started program can inherit open files from its parent, and with them a lock. Here it outlives
// the killed primary, and the next start must still become primary.
TEST_F(SingleInstanceTest, ProgramLaunchedByAKilledPrimaryDoesNotKeepTheLock) {
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    // 60 seconds outlasts the 20 second wait for the next primary, so the program is still running
    // when the lock is tried.
    auto crashed = start({QStringLiteral("--launch"), sleep, QStringLiteral("60")});
    const qint64 launched = crashed->waitForLineStarting("launched ").toLongLong();
    // Also keeps 0 from reaching the kill() below, which would signal the test's own process
    // group.
    ASSERT_GT(launched, 0) << crashed->errors().constData();
    // The launched program is detached, so ending the helper does not end it. A destructor does so
    // on an early return from a failed assertion too.
    struct EndLaunched {
        qint64 pid;
        ~EndLaunched() { ::kill(static_cast<pid_t>(pid), SIGKILL); }
    } endLaunched{launched};
    crashed->kill();

    auto next = start();
    ASSERT_TRUE(next->waitForLine("primary")) << next->output().constData();
    expectHandOverTo(*next);
}

TEST_F(SingleInstanceTest, SecondStartWaitsForThePrimaryToListen) {
    // The lock is taken but nobody listens yet, as in a primary between the two.
    const tarvo::SingleInstance names(key_, folder_.path());
    // The lock names this living test process as its holder, so it is not taken for a leftover.
    // The pointer allows releasing it in mid-test.
    auto held = std::make_unique<QLockFile>(names.lockFileName());
    ASSERT_TRUE(held->tryLock(0));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns on the debug messages of the guard, whose text the test waits for.
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("tarvo.singleinstance.debug=true"));
    Start second(args({QStringLiteral("--notify-timeout"), QString::number(waitMs)}), env);
    // Proves that the second start has lost the lock and begun knocking. Released earlier, the
    // lock could go to it instead.
    ASSERT_TRUE(second.waitForError("not listening yet")) << second.errors().constData();

    held.reset();
    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->output().constData();
    EXPECT_TRUE(second.exitsWith(0)) << second.errors().constData();
    EXPECT_TRUE(second.lines().contains("handed over"));
    EXPECT_TRUE(primary->waitForLine("activated"));
    EXPECT_TRUE(primary->exitsWith(0));
}

TEST_F(SingleInstanceTest, OldLockOfALivePrimaryIsNotTakenOver) {
    const tarvo::SingleInstance names(key_, folder_.path());
    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary"));
    // Tarvo runs for days; the age of its lock file must not hand it to another.
    QFile lock(names.lockFileName());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    // QLockFile by default treats a lock older than 30 seconds as possibly stale; two days is far
    // beyond that. The file must be open for its time to be set.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
    lock.close();

    expectHandOverTo(*primary);
}

TEST_F(SingleInstanceTest, HandOverFailsWhenNoInstanceAnswers) {
    const tarvo::SingleInstance names(key_, folder_.path());
    QLockFile held(names.lockFileName());
    ASSERT_TRUE(held.tryLock(0));

    // The lock holder never listens, so the knock runs out its time; 300 ms keeps the test short.
    Start second(args({QStringLiteral("--notify-timeout"), QStringLiteral("300")}));
    EXPECT_TRUE(second.exitsWith(1)) << second.output().constData();
    EXPECT_FALSE(second.lines().contains("handed over"));
}

TEST_F(SingleInstanceTest, DestroyedPrimaryReleasesLockAndSocket) {
    auto first = std::make_unique<tarvo::SingleInstance>(key_, folder_.path());
    tarvo::SingleInstance second(key_, folder_.path());
    ASSERT_TRUE(first->tryToBecomePrimary());
    EXPECT_TRUE(first->isPrimary());
    EXPECT_TRUE(QFileInfo::exists(first->lockFileName()));
    EXPECT_TRUE(QFileInfo::exists(first->serverName()));
    // The refused instance must stay usable, as it tries again below once the first is gone.
    EXPECT_FALSE(second.tryToBecomePrimary());
    EXPECT_FALSE(second.isPrimary());

    first.reset();
    // The same key and folder give the same names, so the second instance can tell where the first
    // one's files were.
    EXPECT_FALSE(QFileInfo::exists(second.lockFileName()));
    EXPECT_FALSE(QFileInfo::exists(second.serverName()));
    EXPECT_TRUE(second.tryToBecomePrimary());
    EXPECT_TRUE(QFileInfo::exists(second.serverName()));
}

TEST_F(SingleInstanceTest, EachKeyHasItsOwnLockAndSocketInTheFolder) {
    tarvo::SingleInstance alice(QStringLiteral("tarvo-alice"), folder_.path());
    tarvo::SingleInstance bob(QStringLiteral("tarvo-bob"), folder_.path());
    // A key that looks like a path still names files in the lock folder.
    tarvo::SingleInstance odd(QStringLiteral("../tarvo bob/ä"), folder_.path());
    // Three primaries at once in one process show that no two keys share a lock.
    EXPECT_TRUE(alice.tryToBecomePrimary());
    EXPECT_TRUE(bob.tryToBecomePrimary());
    EXPECT_TRUE(odd.tryToBecomePrimary());

    const QDir dir(folder_.path());
    for (const tarvo::SingleInstance* instance : {&alice, &bob, &odd}) {
        // Were the "../" of the odd key taken as a path, its file would lie outside the folder.
        EXPECT_EQ(QFileInfo(instance->lockFileName()).absoluteDir(), dir);
        EXPECT_EQ(QFileInfo(instance->serverName()).absoluteDir(), dir);
        EXPECT_TRUE(QFileInfo::exists(instance->lockFileName()));
        EXPECT_TRUE(QFileInfo::exists(instance->serverName()));
    }
    EXPECT_NE(alice.lockFileName(), bob.lockFileName());
    EXPECT_NE(alice.serverName(), bob.serverName());
    EXPECT_NE(bob.lockFileName(), odd.lockFileName());
}

// No folder can be made below a regular file, so no lock is possible; the start must then go on as
// primary rather than refuse to run.
TEST_F(SingleInstanceTest, FolderThatCannotHoldALockDoesNotStopTheProgram) {
    QFile file(folder_.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    tarvo::SingleInstance instance(key_, file.fileName() + QStringLiteral("/locks"));
    EXPECT_TRUE(instance.tryToBecomePrimary());
}

} // namespace

// Replaces the stock test main, because Qt's processes and local sockets need an application
// object that lives through the tests.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
