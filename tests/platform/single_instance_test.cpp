// One Tarvo per user, checked with real processes: the helper program is a
// start of Tarvo reduced to its single-instance guard.

#include "platform/linux/quick_hand_over.hpp"
#include "platform/linux/single_instance.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Generous: the waits end as soon as the awaited output or exit arrives.
constexpr int waitMs = 20'000;

// One start of the helper program.
class Start {
public:
    // inChild runs in the child before the helper starts (a descriptor
    // limit, another user).
    explicit Start(const QStringList& args,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                   const std::function<void()>& inChild = {}) {
        process_.setProcessEnvironment(env);
        if (inChild) {
            process_.setChildProcessModifier(inChild);
        }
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

    // Takes in what the helper writes for ms milliseconds (at least once).
    void listen(int ms) {
        const QDeadlineTimer deadline(ms);
        process_.setReadChannel(QProcess::StandardError);
        do {
            process_.waitForReadyRead(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
            collect();
        } while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning);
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

TEST_F(SingleInstanceTest, ALineThePrimaryDoesNotTakeIsRefusedAndChangesNothing) {
    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->errors().constData();
    // The helper's primary takes only the knock; anything else is refused
    // in so many words, and it goes on waiting for the knock.
    for (const char* line : {"TARVO/1 SHOW", "activate now", "x"}) {
        auto sender = start({QStringLiteral("--send"), QString::fromLatin1(line)});
        EXPECT_TRUE(sender->exitsWith(4)) << line << ": " << sender->output().constData();
        EXPECT_TRUE(sender->lines().contains("refused")) << line;
    }
    EXPECT_FALSE(primary->lines().contains("activated"));
    auto sender = start({QStringLiteral("--send"), QStringLiteral("activate")});
    EXPECT_TRUE(sender->exitsWith(0)) << sender->output().constData();
    EXPECT_TRUE(primary->waitForLine("activated")) << primary->errors().constData();
    EXPECT_TRUE(primary->exitsWith(0));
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

// The hand-over of a later start that loads no toolkit: the same socket,
// the same answers, the same trust.
TEST_F(SingleInstanceTest, QuickHandOverFindsTheSocketAsTheInstanceNamesIt) {
    const std::string folder = QFile::encodeName(folder_.path()).toStdString();
    EXPECT_EQ(
        tarvo::quickSocketPath(key_.toStdString(), folder),
        QFile::encodeName(tarvo::SingleInstance(key_, folder_.path()).serverName()).toStdString());
    // Names the instance would change or place elsewhere are left to it.
    const std::string longKey(65, 'k');
    for (const auto& [key, place] : std::vector<std::pair<std::string, std::string>>{
             {"tarvo-j\xc3\xa9r\xc3\xb4me", folder},
             {"tarvo-a/b", folder},
             {"tarvo-", "relative/run"},
             {"tarvo-a", folder + "/"},
             {"tarvo-a", folder + "/./x"},
             {"tarvo-a", folder + "/../x"},
             {"tarvo-a", folder + "//x"},
             {"tarvo-" + longKey, folder},
             {"tarvo-a", "/" + std::string(90, 'd')},
         }) {
        EXPECT_EQ(tarvo::quickSocketPath(key, place), std::nullopt) << key << " in " << place;
    }
}

TEST_F(SingleInstanceTest, QuickHandOverGetsThePrimarysAnswer) {
    const std::string socket =
        QFile::encodeName(tarvo::SingleInstance(key_, folder_.path()).serverName()).toStdString();
    // None running, and a socket left by one that is gone: nothing is sent.
    EXPECT_EQ(tarvo::quickHandOver(socket, "activate", waitMs), tarvo::QuickAnswer::NotThere);
    auto crashed = start();
    ASSERT_TRUE(crashed->waitForLine("primary")) << crashed->errors().constData();
    crashed->kill();
    EXPECT_EQ(tarvo::quickHandOver(socket, "activate", waitMs), tarvo::QuickAnswer::NotThere);

    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->errors().constData();
    EXPECT_EQ(tarvo::quickHandOver(socket, "TARVO/1 SHOW", waitMs), tarvo::QuickAnswer::Refused);
    EXPECT_FALSE(primary->lines().contains("activated"));
    EXPECT_EQ(tarvo::quickHandOver(socket, "activate", waitMs), tarvo::QuickAnswer::Taken);
    EXPECT_TRUE(primary->waitForLine("activated")) << primary->errors().constData();
    EXPECT_TRUE(primary->exitsWith(0));
}

TEST_F(SingleInstanceTest, QuickHandOverAsksNoSocketInAFolderOthersMayEnter) {
    const std::string socket =
        QFile::encodeName(tarvo::SingleInstance(key_, folder_.path()).serverName()).toStdString();
    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->errors().constData();
    const QByteArray folder = QFile::encodeName(folder_.path());
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_EQ(tarvo::quickHandOver(socket, "activate", waitMs), tarvo::QuickAnswer::NotThere);
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    primary->listen(100);
    EXPECT_FALSE(primary->lines().contains("activated"));
    // Not a socket at all: a file in its place.
    primary->kill();
    QFile::remove(QString::fromStdString(socket));
    QFile planted(QString::fromStdString(socket));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    EXPECT_EQ(tarvo::quickHandOver(socket, "activate", waitMs), tarvo::QuickAnswer::NotThere);
}

// The folder the program takes when the session names no runtime folder:
// its own in the temporary folder, refused when it is not the user's alone.
class DefaultFolderTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        SingleInstanceTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        env_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env_.insert(QStringLiteral("TMPDIR"), temp_.path());
    }

    // A start that chooses its folder itself.
    std::unique_ptr<Start> start(const QStringList& more = {}) {
        return std::make_unique<Start>(QStringList{key_, QStringLiteral("-")} + more, env_);
    }

    QString own() const { return temp_.filePath(QStringLiteral("tarvo-%1").arg(::geteuid())); }

    QTemporaryDir temp_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(DefaultFolderTest, WithoutARuntimeFolderTheUsersOwnFolderIsMade) {
    auto primary = start();
    ASSERT_TRUE(primary->waitForLine("primary")) << primary->errors().constData();
    EXPECT_EQ(primary->waitForLineStarting("lock "),
              QFile::encodeName(own() + QStringLiteral("/tarvo-tester.lock")));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(own()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    auto second = start({QStringLiteral("--notify-timeout"), QString::number(waitMs)});
    EXPECT_TRUE(second->exitsWith(0)) << second->errors().constData();
    EXPECT_TRUE(second->lines().contains("handed over"));
    EXPECT_TRUE(primary->waitForLine("activated"));
    EXPECT_TRUE(primary->exitsWith(0));
}

TEST_F(DefaultFolderTest, AFolderThatIsALinkOrOpenToOthersIsRefused) {
    const struct {
        const char* name;
        std::function<void(const QString& own, const QString& elsewhere)> plant;
        const char* why;
    } cases[] = {
        {"a link to a private folder",
         [](const QString& own, const QString& elsewhere) {
             ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                 QFile::encodeName(own).constData()),
                       0);
         },
         "it is a symbolic link"},
        {"a folder others may enter",
         [](const QString& own, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
         },
         "others have rights on it (mode 0755)"},
        {"a file",
         [](const QString& own, const QString&) {
             QFile file(own);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "it is not a folder"},
    };
    for (const auto& c : cases) {
        QFile::remove(own());
        QDir(own()).removeRecursively();
        const QString elsewhere = temp_.filePath(QStringLiteral("elsewhere"));
        QDir(elsewhere).removeRecursively();
        c.plant(own(), elsewhere);

        auto primary = start();
        EXPECT_TRUE(primary->waitForLine("primary")) << c.name;
        EXPECT_TRUE(primary->waitForError(c.why))
            << c.name << ": " << primary->errors().constData();
        EXPECT_TRUE(primary->errors().contains("running without the one-instance guard")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/tarvo-tester.lock"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(own() + QStringLiteral("/tarvo-tester.lock"))) << c.name;
        primary->kill();
    }
}

// Another user's lock and answering socket where this user's start looks
// for them. Needs root, to be that other user.
class ForeignOwnerTest : public DefaultFolderTest {
protected:
    static constexpr uid_t otherUser = 65534;

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can act as a second user (uid 65534) here";
        }
        DefaultFolderTest::SetUp();
        // Like /tmp: anyone may make files in it.
        ASSERT_EQ(::chmod(QFile::encodeName(temp_.path()).constData(), 01777), 0);
    }

    void TearDown() override {
        if (squatter_) {
            squatter_->kill();
        }
    }

    // The other user's process holding a lock and an answering socket in
    // each of folders (made by it when missing).
    void squat(const QStringList& folders) {
        squatter_ = std::make_unique<Start>(
            QStringList{key_, folders.front(), QStringLiteral("--squat")} + folders.mid(1),
            QProcessEnvironment::systemEnvironment(), [] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(otherUser) != 0 ||
                    ::setuid(otherUser) != 0) {
                    ::_exit(126);
                }
            });
        ASSERT_TRUE(squatter_->waitForLine("squatting")) << squatter_->errors().constData();
    }

    // A start with these arguments goes on as the primary, having said why
    // it did not hand over, and without knocking on the other's socket.
    void expectStartGoesOn(Start& victim, const char* why, const char* name) {
        EXPECT_TRUE(victim.waitForLine("primary"))
            << name << ": " << victim.output().constData() << victim.errors().constData();
        EXPECT_TRUE(victim.errors().contains(why)) << name << ": " << victim.errors().constData();
        squatter_->listen(0);
        EXPECT_FALSE(squatter_->lines().contains("knocked")) << name;
        victim.kill();
        squatter_->kill();
    }

    QString path(const QString& name) const { return temp_.filePath(name); }

    std::unique_ptr<Start> squatter_;
};

TEST_F(ForeignOwnerTest, AnotherUsersFallbackFolderIsRefused) {
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* why;
    } cases[] = {
        // Every place a start of the user has looked in: the temporary
        // folder itself, the user's folder in it, and Qt's own choice made
        // unusable.
        {"squatted folder",
         [this] {
             const passwd* user = ::getpwuid(::geteuid());
             ASSERT_NE(user, nullptr);
             const QByteArray qtRuntime =
                 QFile::encodeName(path(QStringLiteral("runtime-"))) + user->pw_name;
             ASSERT_EQ(::mkdir(qtRuntime.constData(), 0700), 0);
             ASSERT_EQ(::chown(qtRuntime.constData(), otherUser, otherUser), 0);
             squat({temp_.path(), own()});
         },
         "it belongs to user 65534"},
        {"link to a squatted folder",
         [this] {
             squat({path(QStringLiteral("elsewhere"))});
             ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(),
                                 QFile::encodeName(own()).constData()),
                       0);
             ASSERT_EQ(::lchown(QFile::encodeName(own()).constData(), otherUser, otherUser), 0);
         },
         "it is a symbolic link"},
        {"the user's folder left open",
         [this] {
             ASSERT_EQ(::mkdir(QFile::encodeName(own()).constData(), 0700), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(own()).constData(), 0777), 0);
             squat({own()});
         },
         "others have rights on it (mode 0777)"},
    };
    for (const auto& c : cases) {
        for (const QString& name : QDir(temp_.path())
                                       .entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                  QDir::NoDotAndDotDot)) {
            const QString file = path(name);
            if (!QFile::remove(file)) {
                QDir(file).removeRecursively();
            }
        }
        c.plant();
        if (HasFatalFailure()) {
            return;
        }
        auto victim = start({QStringLiteral("--notify-timeout"), QStringLiteral("300")});
        expectStartGoesOn(*victim, c.why, c.name);
        EXPECT_TRUE(victim->errors().contains("not using the lock folder")) << c.name;
    }
}

TEST_F(ForeignOwnerTest, AnotherUsersRuntimeFolderIsRefused) {
    squat({path(QStringLiteral("run"))});
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    auto victim = start({QStringLiteral("--notify-timeout"), QStringLiteral("300")});
    EXPECT_EQ(victim->waitForLineStarting("lock "),
              QFile::encodeName(own() + QStringLiteral("/tarvo-tester.lock")));
    EXPECT_TRUE(QFileInfo::exists(own() + QStringLiteral("/tarvo-tester.lock")));
    expectStartGoesOn(*victim, "the runtime folder", "runtime folder");
    EXPECT_TRUE(victim->errors().contains("it belongs to user 65534"));
}

// In the user's own folder, with the user's lock held: a socket another
// user made, or serves, is not asked.
TEST_F(ForeignOwnerTest, AnotherUsersSocketIsNotAsked) {
    const struct {
        const char* name;
        bool socketFileOfTheUser;
        const char* why;
    } cases[] = {
        {"socket file of another user", false, "it belongs to user 65534"},
        {"socket served by another user", true,
         "the process listening there belongs to user 65534"},
    };
    for (const auto& c : cases) {
        const QString planted = path(QStringLiteral("planted"));
        squat({planted});
        const tarvo::SingleInstance there(key_, planted);
        const tarvo::SingleInstance names(key_, folder_.path());
        QFile::remove(names.serverName());
        ASSERT_EQ(::rename(QFile::encodeName(there.serverName()).constData(),
                           QFile::encodeName(names.serverName()).constData()),
                  0);
        if (c.socketFileOfTheUser) {
            ASSERT_EQ(::lchown(QFile::encodeName(names.serverName()).constData(), 0, 0), 0);
        }
        QLockFile held(names.lockFileName());
        ASSERT_TRUE(held.tryLock(0));

        // The quick way asks it neither.
        EXPECT_EQ(tarvo::quickHandOver(QFile::encodeName(names.serverName()).toStdString(),
                                       "activate", waitMs),
                  tarvo::QuickAnswer::NotThere)
            << c.name;
        Start victim(args({QStringLiteral("--notify-timeout"), QString::number(waitMs)}));
        expectStartGoesOn(victim, c.why, c.name);
        EXPECT_TRUE(victim.errors().contains("not handing over to")) << c.name;
        QDir(planted).removeRecursively();
    }
}

// Out of descriptors, a waiting connection keeps the socket readable: the
// primary rests rather than spin and log without end, and takes knocks again
// once descriptors are free.
TEST_F(SingleInstanceTest, AConnectionFloodOutOfDescriptorsDoesNotSpin) {
#ifdef __SANITIZE_ADDRESS__
    // Their type checks open a pipe, and abort the primary when they cannot.
    GTEST_SKIP() << "the sanitizers need descriptors of their own, which the flood takes";
#endif
    Start primary(args(), QProcessEnvironment::systemEnvironment(), [] {
        const rlimit few{32, 32};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    ASSERT_TRUE(primary.waitForLine("primary")) << primary.errors().constData();

    const tarvo::SingleInstance names(key_, folder_.path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(names.serverName());
    ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(),
                static_cast<std::size_t>(socketPath.size()));
    // Silent clients: each holds one of the primary's descriptors until the
    // knock's own time runs out; once the primary has none left, the rest
    // fill the backlog and wait there.
    std::vector<int> clients;
    bool flooded = false;
    for (int i = 0; i < 500 && !flooded; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            clients.push_back(fd);
        } else {
            ::close(fd);
            flooded = primary.errors().contains("Too many open files");
        }
        primary.listen(0);
    }
    ASSERT_TRUE(flooded) << primary.errors().constData();

    QElapsedTimer held;
    held.start();
    primary.listen(1000);
    const qint64 heldMs = held.elapsed();
    const qsizetype lines = primary.errors().count("cannot take a knock");
    // A spin writes thousands of lines a second; at most ten is a rest.
    EXPECT_LE(lines, heldMs / 100 + 2) << lines << " lines in " << heldMs << " ms";

    for (const int fd : clients) {
        ::close(fd);
    }
    expectHandOverTo(primary);
}

} // namespace

// Replaces the stock test main, because Qt's processes and local sockets need an application
// object that lives through the tests.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
