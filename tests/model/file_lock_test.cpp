/*
 * Checks locking through a lock file and the stamps that tell whether a file has changed. The lock
 * tests open one file repeatedly within a single process: while one attempt holds the lock, later
 * ones must fail and report the holder from the text in the file. The stamp test compares
 * snapshots of one file before and after it is changed.
 */
#include "model/files.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Outcome = files::LockAttempt::Outcome;

TEST(FileLock, IsHeldUntilReleasedAndNamesItsHolder) {
    test::TempDir dir;
    const std::string lockFile = dir.file(".Buttons.cfg.lock");
    files::LockAttempt first = files::tryLock(lockFile);
    ASSERT_EQ(first.outcome, Outcome::Taken) << first.error.message();
    EXPECT_TRUE(first.lock.held());
    EXPECT_EQ(first.lock.path(), lockFile);

    // A second open of the file is another holder, as another process is.
    const files::LockAttempt second = files::tryLock(lockFile);
    EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
    EXPECT_FALSE(second.lock.held());
    // Host and process number come from the text that the first attempt wrote into the file, so
    // the holder reported here is this very process.
    EXPECT_EQ(second.holder.pid, static_cast<long>(::getpid()));
    EXPECT_EQ(second.holder.host, files::thisProcess().host);
    EXPECT_FALSE(second.holder.host.empty());

    // Moved, it stays held; released, it is free again and the file stays.
    files::FileLock moved = std::move(first.lock);
    // Reads the moved-from lock on purpose: it must have given up its hold, leaving `moved` as the
    // only owner.
    EXPECT_FALSE(first.lock.held());
    EXPECT_EQ(files::tryLock(lockFile).outcome, Outcome::HeldElsewhere);
    moved.release();
    EXPECT_FALSE(moved.held());
    EXPECT_EQ(files::tryLock(lockFile).outcome, Outcome::Taken);
    EXPECT_TRUE(fs::exists(lockFile));
}

TEST(FileLock, TakesOnlyWhatHolderTextItCanShow) {
    test::TempDir dir;
    struct Case {
        const char* text;
        const char* host;
        long pid;
    };
    // Only the control character is removed from a host: ESC goes, `[2J` stays. A process number
    // must be numeric throughout, so `12x` gives 0, as does a missing line.
    const Case cases[] = {
        {"host alpha\npid 4242\n", "alpha", 4242},
        {"host be\x1b[2Jta\npid 12x\n", "be[2Jta", 0},
        {"", "", 0},
        {"garbage without lines", "", 0},
    };
    for (const Case& c : cases) {
        const std::string lockFile = dir.write(".X.cfg.lock", c.text);
        // Has to stay in scope until the end of the round, so that the second attempt finds the
        // lock taken. Its destruction then frees the lock, which the next round needs for the same
        // file name.
        files::LockAttempt holder = files::tryLock(lockFile);
        ASSERT_EQ(holder.outcome, Outcome::Taken);
        // The holder rewrote it: put the case's text back for the next one.
        dir.write(".X.cfg.lock", c.text);
        const files::LockAttempt other = files::tryLock(lockFile);
        EXPECT_EQ(other.outcome, Outcome::HeldElsewhere) << c.text;
        EXPECT_EQ(other.holder.host, c.host) << c.text;
        EXPECT_EQ(other.holder.pid, c.pid) << c.text;
    }
}

TEST(FileLock, FollowsNoLinkAndTakesNothingWhereNoneCanBeHad) {
    test::TempDir dir;
    const std::string target = dir.write("target", "keep");
    const std::string link = dir.file(".Linked.cfg.lock");
    if (test::symbolicLinksWork) {
        fs::create_symlink(target, link);
        const files::LockAttempt linked = files::tryLock(link);
        EXPECT_EQ(linked.outcome, Outcome::NotLockable);
        EXPECT_FALSE(linked.lock.held());
        // Taking a lock writes the holder's text into the file, so unchanged contents show that
        // the link was not followed.
        EXPECT_EQ(test::readFile(target), "keep");
    }
    // A folder in its place is no lock file either.
    dir.makeFolder(".Folder.cfg.lock");
    EXPECT_EQ(files::tryLock(dir.file(".Folder.cfg.lock")).outcome, Outcome::NotLockable);

    const files::LockAttempt missingFolder = files::tryLock(dir.file("absent/.B.cfg.lock"));
    EXPECT_EQ(missingFolder.outcome, Outcome::NotLockable);
    EXPECT_TRUE(missingFolder.error);
}

TEST(FileStamp, ChangesWithTheFileAndOnlyThen) {
    test::TempDir dir;
    const std::string file = dir.write("Buttons.cfg", "one");
    const files::FileStamp loaded = files::stampOf(file);
    EXPECT_TRUE(loaded.present);
    EXPECT_EQ(files::stampOf(file), loaded);

    // The same size written in place, and a new file put in its place.
    dir.write("Buttons.cfg", "two");
    // `one` and `two` have the same length, and two quick writes can get the same timestamp, so
    // the time is moved on explicitly.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_NE(files::stampOf(file), loaded);
    const files::FileStamp rewritten = files::stampOf(file);
    // Writes the bytes that are already there, so only the exchange of the file itself can change
    // the stamp. An empty error code means success, hence ASSERT_FALSE.
    ASSERT_FALSE(files::replaceAtomically(file, "two"));
    EXPECT_NE(files::stampOf(file), rewritten);

    EXPECT_FALSE(files::stampOf(dir.file("absent.cfg")).present);
}

} // namespace
} // namespace tarvo
