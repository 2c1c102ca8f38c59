/*
 * Checks how the icons of launch buttons are copied into one Icons folder and what the buttons
 * refer to afterwards. Source programs and icon files lie in one temporary folder, the Icons
 * folder in another, so a button's path shows whether it was moved to a copy. The early tests
 * drive the whole pass over the model, with its question and its report; the next ones call the
 * copying of a single icon directly to provoke failures. The last group goes through the
 * controller, where starting makes the folder and adding a button copies its icon. Answers and
 * file choices are queued before the call that uses them.
 */
#include "icons/consolidate.hpp"
#include "icons/icon_writer.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Ends in a slash, so a fixture's name is appended as it is.
const std::string fixtures = std::string(TARVO_FIXTURES) + "/icons/";

// Gives the names in a folder, sorted because a directory iterator promises no order. Errors end
// the loop instead of throwing, so a missing folder reads as an empty one; a test that must tell
// the two apart has to check that the folder exists.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A program folder with programs and icon files elsewhere on the disk.
struct ConsolidateFixture : test::Fixture {
    // Must stay above the strings below: members are initialized in the order of their
    // declaration, and each of those initializers writes into this folder.
    test::TempDir elsewhere;
    std::string viewer = copy("icons.exe", "Viewer.exe");
    std::string paint = copy("three_groups.exe", "Paint.exe");
    std::string library = copy("library.icl", "Library.icl");
    std::string tools = copy("three_groups.exe", "Tools.dll");
    std::string sixteen = copy("sixteen_colors.ico", "Sixteen.ico");
    std::string twoSizes = copy("two_sizes.ico", "TwoSizes.ico");
    std::string document = elsewhere.write("notes.txt", "notes");

    // The tests place buttons in categories 0 and 1, so both must be there first.
    ConsolidateFixture() {
        state.model.newCategory(0, "First");
        state.model.newCategory(1, "Second");
    }
    // Copies a fixture under a new name and returns its path. The name matters because the copies
    // in the Icons folder are named after it. Copying onto an existing file throws, so each name
    // can be used once per fixture.
    std::string copy(const std::string& fixture, const std::string& name) {
        const std::string to = elsewhere.file("programs/" + name);
        fs::create_directories(fs::path(to).parent_path());
        fs::copy_file(fixtures + fixture, to);
        return to;
    }
    // A document button whose icon is icon `index` of `iconFile`.
    LaunchButton* button(int category, int slot, const std::string& iconFile, int index) {
        return state.model.newButtonInSlot(services, category, slot, {}, document, iconFile, index,
                                           1);
    }
    // With no name this is the Icons folder itself, otherwise the path of a file in it.
    std::string icons(const std::string& name = {}) const {
        return name.empty() ? dir.file("Icons") : dir.file("Icons/" + name);
    }
};

// The bytes expected in a program's copy: the whole icon group, put through the same writer, not
// just one of its images. An index without a group gives an empty string.
std::string programIconBytes(const std::string& program, int index) {
    const auto group = icons::extractIconGroup(program, index);
    return group ? icons::iconFileBytes(*group) : std::string();
}

// All buttons exist before the single pass, so the table also shows what earlier buttons do to
// later ones. A program's icon goes to name_index.ico and the button's index becomes 0: icon 2 of
// Viewer.exe ends as icon 0 of Viewer_2.ico. When that copy is already there, the second button
// keeps the program, whereas a button with an icon file is moved to the copy that is there.
TEST(ConsolidateIcons, GivesEachButtonItsCopyByTheRules) {
    ConsolidateFixture f;
    // Deliberately not an icon: if the pass overwrote the file, the text checked below would be
    // gone.
    f.dir.write("Icons/Sixteen.ico", "already here");
    struct Case {
        const char* what;
        int category, slot;
        std::string source;
        int index;
        std::string file; // the button's icon file afterwards (index 0 when it changed)
        int indexAfter;
    } cases[] = {
        {"a program's icon", 0, 0, f.viewer, 0, f.icons("Viewer_0.ico"), 0},
        {"the same program and index again", 0, 1, f.viewer, 0, f.viewer, 0},
        {"another icon of the program", 1, 4, f.viewer, 2, f.icons("Viewer_2.ico"), 0},
        {"an index past the last group", 0, 2, f.paint, 3, f.paint, 3},
        {"a library", 0, 3, f.library, 1, f.library, 1},
        {"a module that is no program", 0, 4, f.tools, 1, f.tools, 1},
        {"an icon file whose copy is there", 1, 0, f.sixteen, 0, f.icons("Sixteen.ico"), 0},
        {"an icon file", 1, 1, f.twoSizes, 0, f.icons("TwoSizes.ico"), 0},
        {"the same icon file again", 1, 2, f.twoSizes, 0, f.icons("TwoSizes.ico"), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.button(c.category, c.slot, c.source, c.index)) << c.what;
    }
    // Read after the buttons are made, so that only entries added by the pass could make a
    // difference.
    const int undoBefore = f.state.undoLog.size();
    // Cleared here so that the flag found set at the end comes from the pass and not from making
    // the buttons.
    f.state.model.setModified(false);

    f.ui.answers = {MessageResult::Yes};
    consolidateIcons(f.state, f.ui);

    // Only the question was shown. Buttons that keep their icon, such as those of the library or
    // the module, do not count as failures and bring no report.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& question = f.ui.shown[0].message;
    EXPECT_EQ(question.caption, "Consolidate Icons?");
    EXPECT_EQ(question.text, "Tarvo will try to extract the icon for each application and store "
                             "it in a common folder. This can cause the program to load faster "
                             "each time it is started. Confirm that you want to consolidate "
                             "icons.");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);

    for (const Case& c : cases) {
        const LaunchButton* b = f.state.model.buttonAt(c.category, c.slot);
        EXPECT_EQ(b->iconFile(), c.file) << c.what;
        EXPECT_EQ(b->iconIndex(), c.indexAfter) << c.what;
    }
    // A program's copy is written from its icon group, while an icon file is copied byte for byte.
    EXPECT_EQ(test::readFile(f.icons("Viewer_0.ico")), programIconBytes(f.viewer, 0));
    EXPECT_EQ(test::readFile(f.icons("Viewer_2.ico")), programIconBytes(f.viewer, 2));
    EXPECT_EQ(test::readFile(f.icons("TwoSizes.ico")), test::readFile(f.twoSizes));
    EXPECT_EQ(test::readFile(f.icons("Sixteen.ico")), "already here");
    // The full listing also proves that nothing was written for Paint, Library or Tools and that
    // no temporary file stayed behind.
    EXPECT_EQ(entriesOf(f.icons()), (std::vector<std::string>{"Sixteen.ico", "TwoSizes.ico",
                                                              "Viewer_0.ico", "Viewer_2.ico"}));
    // The pass marks the model as changed, yet leaves no undo entry.
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.state.undoLog.size(), undoBefore);
}

TEST(ConsolidateIcons, NoChangesNothing) {
    ConsolidateFixture f;
    f.button(0, 0, f.viewer, 0);
    f.state.model.setModified(false);
    f.ui.answers = {MessageResult::No};
    consolidateIcons(f.state, f.ui);
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->iconFile(), f.viewer);
    // The folder must not appear either, so the answer has to be asked for before anything touches
    // the disk.
    EXPECT_FALSE(fs::exists(f.icons()));
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ConsolidateIcons, AButtonShowingItsCopyIsNoChange) {
    ConsolidateFixture f;
    f.button(0, 0, f.viewer, 1);
    // The first call makes the copy and points the button at it, which sets the modified flag; it
    // is cleared before the second call.
    ASSERT_EQ(consolidateButtonIcon(f.state, 0, 0).file, f.icons("Viewer_1.ico"));
    f.state.model.setModified(false);
    // Its copy is an icon file that is its own copy.
    EXPECT_EQ(consolidateButtonIcon(f.state, 0, 0).file, f.icons("Viewer_1.ico"));
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ConsolidateIcons, FilesThatCannotBeWrittenAreToldOnceWithTheReason) {
    ConsolidateFixture f;
    // A file where the Icons folder belongs.
    f.dir.write("Icons", "not a folder");
    // Three buttons, two sources, one cause: all of them fail on the folder itself. The report
    // must therefore hold a single line that names the folder, not one line per button.
    f.button(0, 0, f.viewer, 0);
    f.button(0, 1, f.twoSizes, 0);
    f.button(1, 0, f.viewer, 1);
    f.state.model.setModified(false);

    f.ui.answers = {MessageResult::Yes};
    consolidateIcons(f.state, f.ui);
    // Box 0 is the question, box 1 the report.
    ASSERT_EQ(f.ui.shown.size(), 2u);
    const Message& report = f.ui.shown[1].message;
    EXPECT_EQ(report.caption, "Icons Not Copied");
    EXPECT_EQ(report.text, "Tarvo could not copy these icons into the Icons folder; their "
                           "buttons keep the icons they had:\r\n\r\n" +
                               f.icons() + ": " +
                               std::make_error_code(std::errc::file_exists).message() + "\r\n");
    EXPECT_EQ(report.icon, MessageIcon::Exclamation);
    // A failed copy leaves the button's old path in place, and with no button changed the model
    // stays unmodified.
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->iconFile(), f.viewer);
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->iconFile(), f.twoSizes);
    EXPECT_EQ(test::readFile(f.icons()), "not a folder");
    EXPECT_FALSE(f.state.model.modified());

    // Many failures: the first ten and a count.
    std::vector<IconCopy> failures(13);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // Distinct names keep these failures from being merged into one line. With 13 of them,
        // file0 to file9 are listed and 13 - 10 = 3 are only counted.
        failures[i].failedFile = "file" + std::to_string(i);
        failures[i].error = std::make_error_code(std::errc::permission_denied);
    }
    const std::string text = notCopiedMessage(failures)->text;
    EXPECT_NE(text.find("file9: "), std::string::npos);
    EXPECT_EQ(text.find("file10"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\nand 3 more\r\n")) << text;
    // No failures give no message at all, rather than an empty one.
    EXPECT_FALSE(notCopiedMessage({}));
}

// The write is cut short by a file-size limit (EFBIG) in a child process:
// no icon file and no temporary file are left, and a second try writes it.
TEST(ConsolidateIcon, AWriteThatFailsHalfwayLeavesNoFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no file-size limit (setrlimit) to cut a write short";
#else
    ConsolidateFixture f;
    // The folder is made before the limit applies, so that the child can only fail on the icon
    // file.
    ASSERT_FALSE(makeIconsFolder(f.dir.path()));
    // The icon has to be larger than the 4096 bytes allowed below, otherwise the write would
    // succeed and nothing would be tested.
    ASSERT_GT(programIconBytes(f.viewer, 0).size(), 8192u);
    // The limit and the signal setting hold for a whole process, so they are set in a child and
    // the other tests keep running without them.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal ends the process when the limit is passed. Ignored, it lets the
        // write return EFBIG, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &size);
        // The child reports through its exit status, which keeps only eight bits: the error's
        // value when the result is as expected, 0 when it is not. It leaves by _exit, so it
        // neither goes on to the remaining tests nor runs exit handlers inherited from the parent.
        const IconCopy copy = consolidateIcon(f.dir.path(), f.viewer, 0);
        ::_exit(copy.file.empty() && copy.failedFile == f.icons("Viewer_0.ico")
                    ? copy.error.value() & 0xff
                    : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_TRUE(entriesOf(f.icons()).empty());

    // The parent has no limit, so the same call now succeeds; leftovers of the first try would
    // have shown in the listing above.
    const IconCopy copy = consolidateIcon(f.dir.path(), f.viewer, 0);
    EXPECT_EQ(copy.file, f.icons("Viewer_0.ico"));
    EXPECT_EQ(test::readFile(copy.file), programIconBytes(f.viewer, 0));
#endif
}

TEST(ConsolidateIcon, ReadOnlyIconsFolder) {
#if defined(_WIN32)
    GTEST_SKIP() << "a folder's read-only attribute does not stop new files on Windows, and "
                    "Wine keeps no access lists";
#else
    // Permission bits do not hold root back, so the write would succeed there.
    if (test::runningAsRoot()) {
        GTEST_SKIP() << "root writes anywhere";
    }
    ConsolidateFixture f;
    // Mode 0555 lets the folder be listed and entered but takes no new files. Write access is
    // given back right after the call, before anything is checked.
    ASSERT_FALSE(makeIconsFolder(f.dir.path()));
    ::chmod(f.icons().c_str(), 0555);
    const IconCopy copy = consolidateIcon(f.dir.path(), f.viewer, 0);
    ::chmod(f.icons().c_str(), 0755);
    // Unlike the blocked folder above, the failure names the icon file, since the folder itself is
    // there.
    EXPECT_EQ(copy.error, std::errc::permission_denied);
    EXPECT_EQ(copy.failedFile, f.icons("Viewer_0.ico"));
    EXPECT_TRUE(entriesOf(f.icons()).empty());
#endif
}

// Nothing to copy is not a failure: the result has neither a file nor an error. That covers a
// missing program, a negative index, a name without an extension and a file that holds no icons.
TEST(ConsolidateIcon, SourcesWithoutAUsableNameGiveNone) {
    ConsolidateFixture f;
    const std::string noExtension = f.elsewhere.write("programs/viewer", "x");
    const struct {
        std::string source;
        int index;
    } cases[] = {
        {f.elsewhere.file("programs/Missing.exe"), 0},
        {f.viewer, -1},
        {noExtension, 0},
        {f.document, 0},
    };
    for (const auto& c : cases) {
        const IconCopy copy = consolidateIcon(f.dir.path(), c.source, c.index);
        EXPECT_TRUE(copy.file.empty()) << c.source;
        EXPECT_FALSE(copy.failed()) << c.source;
    }
    // Such sources are turned away before the folder is made.
    EXPECT_FALSE(fs::exists(f.icons()));
}

// --- in the program ---

// One button, so that no starter buttons are offered.
const std::string oneCategory =
    test::configurationHeader() + "BUTTONS\r\nCATEGORY Main\r\nBUTTON 10 /bin/sh\r\nend\r\n";

// Each block starts a controller of its own, because the folder is made during the start. The
// obstacle in the second one must therefore be written before start is called.
TEST(IconsFolder, IsMadeAtStartAndAFailureIsTold) {
    {
        test::ControllerFixture f;
        f.start(oneCategory);
        EXPECT_TRUE(fs::is_directory(f.dir.file("Icons")));
        EXPECT_TRUE(f.ui.shown.empty());
        // Making the folder is no change to the configuration.
        EXPECT_FALSE(f.state().model.modified());
    }
    {
        test::ControllerFixture f;
        f.dir.write("Icons", "in the way");
        f.start(oneCategory);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        const Message& box = f.ui.shown[0].message;
        EXPECT_EQ(box.caption, "Icons Folder Not Created");
        EXPECT_EQ(box.text, "Tarvo could not create the folder that keeps copies of the buttons' "
                            "icons:\r\n\r\n" +
                                f.dir.file("Icons") + "\r\n\r\n" +
                                std::make_error_code(std::errc::file_exists).message() +
                                "\r\n\r\nThe buttons keep their icons where they are.");
        EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
        // The file in the way is neither replaced nor emptied.
        EXPECT_EQ(test::readFile(f.dir.file("Icons")), "in the way");
    }
}

// Takes both ways of adding a program. The one from the file box lands in slot 0, the dropped one
// in slot 5, the slot given with the drop.
TEST(IconsFolder, ButtonsAddedFromTheFileBoxOrByADropGetTheirIconCopied) {
    test::ControllerFixture f;
    test::TempDir elsewhere;
    const std::string viewer = elsewhere.file("Viewer.exe");
    const std::string paint = elsewhere.file("Paint.exe");
    fs::copy_file(fixtures + "icons.exe", viewer);
    fs::copy_file(fixtures + "three_groups.exe", paint);
    f.start(oneCategory);

    // Queued first, because the command asks for the files while it runs.
    f.ui.fileChoices = {FilesChoice{{viewer}, 1}};
    f.controller.execute(command::addApplication);
    f.controller.fileDropped(paint, 5, false);

    const LaunchButton* added = f.state().model.buttonAt(-1, 0);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->iconFile(), f.dir.file("Icons/Viewer_0.ico"));
    EXPECT_EQ(added->iconIndex(), 0);
    const LaunchButton* dropped = f.state().model.buttonAt(-1, 5);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->iconFile(), f.dir.file("Icons/Paint_0.ico"));
    EXPECT_EQ(test::readFile(f.dir.file("Icons/Paint_0.ico")), programIconBytes(paint, 0));
    // Adding records its undo changes; the copy records none of its own.
    EXPECT_EQ(f.state().undoLog.size(), 2);
}

TEST(IconsFolder, ConsolidateIconsIsACommandOfItsOwn) {
    test::ControllerFixture f;
    f.start(oneCategory);
    // Answering No keeps this to the question; the copying has its own tests above.
    f.ui.answers = {MessageResult::No};
    f.controller.execute(command::consolidateIcons);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Consolidate Icons?");
}

} // namespace
} // namespace tarvo
