// Add Installed Applications through the controller, on a desktop whose
// installed applications the fake shell lists (their entries real files).

#include "app/controller.hpp"
#include "starter/installed_applications_form.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::configurationHeader;
using test::ControllerFixture;

// A category "Work" with buttons at the given slots (1-based, as the file
// has them), and four applications installed: Calculator, Editor, Paint
// and Terminal.
struct InstalledFixture : ControllerFixture {
    // Everything the shell and the disk offer is prepared before start() runs on the configuration
    // text. A slot in occupied counts from 1, so {1, 3, 6} fills slots 0, 2 and 5 in memory.
    explicit InstalledFixture(const std::vector<int>& occupied, int textOnButtons = 0) {
        dir.write("Tarvo_Add.wav", "RIFF");
        const auto application = [this](const std::string& id, const std::string& name,
                                        const std::string& comment) {
            const std::string file =
                dir.write("share/applications/" + id,
                          "[Desktop Entry]\nType=Application\nName=" + name +
                              "\nComment=" + comment + "\nIcon=" + id + "\nExec=/bin/true\n");
            // The shell's list is filled by hand and is separate from the files just written. A
            // test can therefore delete a file and still have its entry listed, or clear the list
            // and leave the files.
            shell.installed.applications.push_back({id, file, name, comment, id});
        };
        application("org.example.Calculator.desktop", "Calculator", "Adds up numbers");
        application("editor.desktop", "Editor", "Edits text files");
        application("paint.desktop", "Paint", "Draws pictures");
        application("terminal.desktop", "Terminal", "Runs commands in a shell");
        std::string file = configurationHeader() + "SETTINGS\r\nTextOnButtons " +
                           std::to_string(textOnButtons) +
                           "\r\nEND\r\nBUTTONS\r\nCATEGORY Work\r\n";
        for (int slot : occupied) {
            file += "BUTTON " + std::to_string(slot) + " /bin/sh\r\nend\r\n";
        }
        start(file);
        // Forgets whatever was played during the start, so that a test counts only the sounds of
        // its own commands.
        player.played.clear();
    }
    // Takes the slot as it is in memory, from 0, unlike the constructor. The result is null for an
    // empty slot.
    const LaunchButton* at(int slot) { return state().model.buttonAt(-1, slot); }
    std::string entry(const std::string& id) { return dir.file("share/applications/" + id); }
    // The names of the applications the form shows.
    static std::vector<std::string> shownNames(const InstalledApplicationsForm& form) {
        // shown() gives indexes into applications(), not the entries themselves, so each one is
        // looked up. The same indexes are what choose() and chosen() take, whatever the search has
        // hidden.
        std::vector<std::string> names;
        for (int application : form.shown()) {
            names.push_back(form.applications()[static_cast<std::size_t>(application)].name);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(InstalledApplications, TheSearchNarrowsTheListAndTheChoiceOutlivesIt) {
    InstalledFixture f({1});
    bool played = false;
    f.window.script<InstalledApplicationsForm>([&](InstalledApplicationsForm& form) {
        played = true;
        EXPECT_EQ(InstalledFixture::shownNames(form),
                  (Names{"Calculator", "Editor", "Paint", "Terminal"}));
        // The cases run in turn on one form, so each search has to replace the one before it.
        // "EDIT" shows that case does not matter, and two blanks count as no search. Of "text
        // shell" the first word fits only Editor and the second only Terminal; as one application
        // must match every word, nothing is shown.
        const struct {
            const char* search;
            Names shown;
        } cases[] = {
            {"", {"Calculator", "Editor", "Paint", "Terminal"}},
            {"EDIT", {"Editor"}},
            {"  ", {"Calculator", "Editor", "Paint", "Terminal"}},
            // The comment and the desktop file id count, each word anywhere.
            {"pictures", {"Paint"}},
            {"org.example", {"Calculator"}},
            {"draws PICT", {"Paint"}},
            {"shell run", {"Terminal"}},
            {"text shell", {}},
            {"zzz", {}},
        };
        for (const auto& c : cases) {
            form.setSearch(c.search);
            EXPECT_EQ(InstalledFixture::shownNames(form), c.shown) << c.search;
        }
        // Still holds the state left by the last case, "zzz", which matches nothing.
        EXPECT_EQ(form.status(), InstalledApplicationsForm::noMatchText);

        form.setSearch("edit");
        // The search has left one row, so front() is Editor, index 1; after the next search it is
        // Paint, index 2. The choice hangs on the application and not on its row, so both are
        // still chosen when the search is emptied.
        form.choose(form.shown().front(), true);
        form.setSearch("paint");
        form.choose(form.shown().front(), true);
        form.setSearch("");
        EXPECT_EQ(form.chosenCount(), 2);
        EXPECT_TRUE(form.chosen(1));
        EXPECT_TRUE(form.chosen(2));
        // A category has 100 slots and one is taken.
        EXPECT_EQ(form.status(), "Chosen: 2    Empty slots: 99");
        EXPECT_EQ(form.tipOf(3), "Runs commands in a shell");
        EXPECT_EQ(form.iconOf(0), (IconSource{.kind = IconSource::Kind::DesktopEntry,
                                              .file = f.entry("org.example.Calculator.desktop")}));
        EXPECT_TRUE(form.unlistedNote().empty());
    });
    // The script runs inside this call. The played flag proves that it did, for otherwise its
    // expectations would be skipped unnoticed. It returns without add(), which counts as
    // cancelling.
    f.controller.execute(command::addInstalledApplications);
    EXPECT_TRUE(played);
    EXPECT_EQ(f.window.dialogs, (Names{"installed applications"}));
    // Cancelled: nothing changed.
    EXPECT_EQ(f.state().model.buttonCount(-1), 1);
    EXPECT_TRUE(f.state().undoLog.empty());
}

// From the Setup menu the buttons take the first empty slots, from the
// empty-slot menu that slot and the empty ones after it; either way one
// Add is one change, which one undo takes back whole.
TEST(InstalledApplications, TheChosenFillTheNextEmptySlotsAsOneChange) {
    // Where the platform has no desktop entries the buttons cannot be made from them, so the test
    // is skipped rather than failed. The search test above needs no such check because it adds
    // nothing.
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    const struct {
        int command;
        int contextSlot;
        std::vector<int> slots;
    } cases[] = {
        {command::addInstalledApplications, -1, {1, 3, 4}},
        {command::slotAddInstalledApplications, 3, {3, 4, 6}},
    };
    for (const auto& c : cases) {
        // Buttons at 0, 2 and 5 in memory.
        InstalledFixture f({1, 3, 6});
        f.window.script<InstalledApplicationsForm>([](InstalledApplicationsForm& form) {
            // Paint, index 2, is left out, so the results must follow the choice and not simply
            // the first three of the list.
            for (int application : {0, 1, 3}) {
                form.choose(application, true);
            }
            EXPECT_TRUE(form.canAdd());
            EXPECT_TRUE(form.add());
        });
        // A context slot of -1 marks the case that comes from the Setup menu, where no slot has
        // been clicked.
        if (c.contextSlot >= 0) {
            f.controller.slotRightClicked(c.contextSlot);
        }
        f.controller.execute(c.command);

        const Names names = {"Calculator", "Editor", "Terminal"};
        const Names ids = {"org.example.Calculator.desktop", "editor.desktop", "terminal.desktop"};
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            const LaunchButton* button = f.at(c.slots[i]);
            // Stops the test on a null button before the lines below read through it.
            ASSERT_TRUE(button) << c.slots[i];
            EXPECT_EQ(button->target(), f.entry(ids[i]));
            EXPECT_EQ(button->popupText(), names[i]);
            EXPECT_TRUE(button->isDesktopEntry());
            EXPECT_EQ(button->createdDate(), "12/18/2026") << "stamped";
        }
        // Three buttons were there and three were added.
        EXPECT_EQ(f.state().model.buttonCount(-1), 6);
        EXPECT_TRUE(f.state().model.modified());
        // A single sound for the whole Add, not one for each button.
        EXPECT_EQ(f.player.played, (Names{f.dir.file("Tarvo_Add.wav")})) << "one sound";
        // More than one button: no Button Text dialog.
        EXPECT_EQ(f.window.dialogs, (Names{"installed applications"}));
        ASSERT_EQ(f.state().undoLog.size(), 1);
        const UndoRecord& record = f.state().undoLog.records().front();
        EXPECT_EQ(record.description, change::addInstalledApplications);
        // The one record carries the slot and the name of the first button added, with a step for
        // each of the three.
        EXPECT_EQ(record.slot, c.slots.front());
        EXPECT_EQ(record.savedText, "Calculator");
        ASSERT_EQ(record.steps.size(), 3u);

        f.controller.execute(command::undoLastChange);
        EXPECT_EQ(f.state().model.buttonCount(-1), 3);
        for (int slot : c.slots) {
            // The undo must empty exactly the slots that were filled; the count above shows that
            // the three earlier buttons are still there.
            EXPECT_TRUE(f.state().model.isSlotEmpty(-1, slot)) << slot;
        }
        EXPECT_TRUE(f.state().undoLog.empty());
    }
}

// More chosen than there is room for: as many as fit, and the user told
// how many; an entry gone since the list was made is named, not added.
TEST(InstalledApplications, WhatFindsNoSlotOrNoEntryIsTold) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    std::vector<int> occupied;
    // Slots 1 to 98 of the file are 0 to 97 in memory, which leaves just 98 and 99 empty.
    for (int slot = 1; slot <= 98; ++slot) {
        occupied.push_back(slot);
    }
    InstalledFixture f(occupied);
    // Must come after the fixture is built, which writes the file and lists the entry. Editor can
    // then still be chosen in the form, and its absence comes out only when it is added.
    std::filesystem::remove(f.entry("editor.desktop"));
    f.window.script<InstalledApplicationsForm>([](InstalledApplicationsForm& form) {
        EXPECT_EQ(form.emptySlots(), 2);
        for (int application : {0, 1, 2, 3}) {
            form.choose(application, true);
        }
        EXPECT_EQ(form.status(), "Chosen: 4    Empty slots: 2");
        // True although two of the four find no place: the form accepts the choice, and what could
        // not be added is told afterwards in messages.
        EXPECT_TRUE(form.add());
    });
    f.controller.execute(command::addInstalledApplications);
    EXPECT_EQ(f.at(98)->popupText(), "Calculator");
    // Editor's missing entry uses up no slot, so Paint moves into the last one and it is Terminal
    // that finds the category full.
    EXPECT_EQ(f.at(99)->popupText(), "Paint");
    ASSERT_EQ(f.ui.shown.size(), 2u);
    // The order matters to the user as well: first the entry that was gone, then the lack of room.
    // The second message counts 2 of 4, so Editor is among those chosen but not added.
    EXPECT_EQ(f.ui.shown[0].message.caption, "Applications Not Added");
    EXPECT_EQ(f.ui.shown[0].message.text, "These applications were not added:\r\n\r\nEditor: its "
                                          "entry " +
                                              f.entry("editor.desktop") + " is no longer there");
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    EXPECT_EQ(f.ui.shown[1].message.caption, "Category is Full");
    EXPECT_EQ(f.ui.shown[1].message.text,
              "2 of the 4 applications chosen were added: the category is full.");
    EXPECT_EQ(f.state().undoLog.size(), 1);

    // Full now: the Setup command is greyed.
    EXPECT_FALSE(f.controller.enabled(command::addInstalledApplications, MenuPlace::MenuBar));
    // Running the greyed command anyway must do nothing; the count of dialogs stays at the one
    // opened before.
    f.controller.execute(command::addInstalledApplications);
    EXPECT_EQ(f.window.dialogs.size(), 1u);
}

TEST(InstalledApplications, TheCommandsWaitForAnEmptySlotAndNoPendingEdit) {
    InstalledFixture f({1});
    EXPECT_TRUE(f.controller.enabled(command::addInstalledApplications, MenuPlace::MenuBar));
    // Slot 0 holds the button, so the slot's own command is off there, and it comes on for the
    // empty slot 4.
    f.controller.slotRightClicked(0);
    EXPECT_FALSE(f.controller.enabled(command::slotAddInstalledApplications, MenuPlace::MenuBar));
    f.controller.slotRightClicked(4);
    EXPECT_TRUE(f.controller.enabled(command::slotAddInstalledApplications, MenuPlace::MenuBar));
    f.controller.slotRightClicked(0);
    // Starts a move that is still waiting for its target. There are plenty of empty slots, so it
    // is the pending move alone that turns the command off.
    f.controller.execute(command::buttonMove);
    EXPECT_FALSE(f.controller.enabled(command::addInstalledApplications, MenuPlace::MenuBar));
}

// One button added, with text on the buttons: its Button Text dialog
// follows, as after any one button added from a menu.
TEST(InstalledApplications, OneButtonAddedOpensItsButtonText) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    // No buttons at all, and text on the buttons switched on by the second argument. Slot 0 is
    // then the first empty one.
    InstalledFixture f({}, 2);
    f.window.script<InstalledApplicationsForm>([](InstalledApplicationsForm& form) {
        form.choose(2, true);
        EXPECT_TRUE(form.add());
    });
    f.controller.execute(command::addInstalledApplications);
    EXPECT_EQ(f.at(0)->popupText(), "Paint");
    // The text dialog comes second, once the first has closed and the button exists.
    EXPECT_EQ(f.window.dialogs, (Names{"installed applications", "text"}));
}

TEST(InstalledApplications, EntriesThatCouldNotBeUsedAreNamedWithTheReason) {
    InstalledFixture f({1});
    using Why = UnlistedEntry::Why;
    // The fixture has already listed its four applications, so they are removed here to leave a
    // list with nothing but unusable entries.
    f.shell.installed.applications.clear();
    // One entry for each reason. The third value is a detail that the note puts in brackets for a
    // file that cannot be read and for a bad Exec; the other two reasons stand without one.
    f.shell.installed.unlisted = {{"/a/one.desktop", Why::Unreadable, "Permission denied"},
                                  {"/a/two.desktop", Why::NotAnEntry, ""},
                                  {"/a/three.desktop", Why::NoName, ""},
                                  {"/a/four.desktop", Why::BadExec, "\"run"}};
    f.window.script<InstalledApplicationsForm>([](InstalledApplicationsForm& form) {
        EXPECT_EQ(form.unlistedNote(), "These entries could not be used and are not listed:\n"
                                       "/a/one.desktop: it cannot be read (Permission denied)\n"
                                       "/a/two.desktop: it is not a desktop entry\n"
                                       "/a/three.desktop: it has no Name\n"
                                       "/a/four.desktop: its Exec names no program (\"run)");
        // An empty installation has a text of its own, apart from the one for a search without a
        // match.
        EXPECT_EQ(form.status(), InstalledApplicationsForm::noneInstalledText);
        EXPECT_FALSE(form.canAdd());
        // With nothing chosen add() refuses and returns false, so no message and no undo record
        // may follow.
        EXPECT_FALSE(form.add());
    });
    f.controller.execute(command::addInstalledApplications);
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.state().undoLog.empty());
}

} // namespace
} // namespace tarvo
