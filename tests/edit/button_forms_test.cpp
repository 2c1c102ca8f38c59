/*
 * Tests the forms behind three button dialogs against a real model, with queued file box answers
 * and recorded shell calls, messages and sounds. The properties form edits a working copy and
 * reaches the model only through apply(), which swaps the button and logs one undo record, or
 * keeps a changed favorites item for takeNewItem(). The text form works the other way round: it
 * writes each edit straight into the model and has to put the old text back on cancel(). Tests
 * usually clear the modified flag or the recorded sounds after the setup, so that later checks see
 * only what the form did.
 */
#include "edit/button_forms.hpp"
#include "edit/edit_fixture.hpp"
#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "support/platform.hpp"
#include "view/launching.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using Fields = ButtonPropertiesForm::Fields;

// The launcher is built from members of the base, which C++ constructs before any member declared
// here.
struct FormFixture : test::EditFixture {
    Launcher launcher{state, services, sounds};
    std::string systemFolder = dir.makeFolder("system");

    // With favorites set, the form treats the button as a favorites item and never touches a slot.
    // The form is returned as a temporary, so it is built directly in the caller's variable.
    ButtonPropertiesForm form(const LaunchButton& button, bool favorites = false) {
        return ButtonPropertiesForm(state, services, sounds, launcher, button, favorites,
                                    systemFolder);
    }
    // Looks in category 0 and dereferences without a check, so the slot must have been filled
    // first.
    ButtonPropertiesForm formOn(int slot) { return form(*state.model.buttonAt(0, slot)); }
};

TEST(JoinedButtonText, TwoLinesMeetAtABackslashN) {
    // The separator is the two characters backslash and n, not a line break, and it appears only
    // between two texts that are not empty. "Run" with "" therefore gives "Run" with nothing
    // trailing.
    const struct {
        const char* line1;
        const char* line2;
        const char* joined;
    } cases[] = {
        {"Run", "Shell", "Run\\nShell"}, {"Run", "", "Run"}, {"", "Shell", "Shell"}, {"", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(joinedButtonText(c.line1, c.line2), c.joined) << c.line1 << "|" << c.line2;
    }
}

TEST(ButtonPropertiesForm, OpensWithTheButtonsFields) {
    FormFixture f;
    LaunchButton* b = f.put(0, 4, "Shell");
    b->setParameters("-c true");
    const std::string folder = f.dir.makeFolder("work");
    b->setDirectory(folder);
    // The file has to exist and end in .wav, or the play control expected below would be off.
    const std::string sound = f.dir.write("ding.wav", "RIFF");
    b->setSoundFile(sound);
    b->setOpenMode(3);
    const ButtonPropertiesForm form = f.formOn(4);
    // The stored button text "Shell\nline" comes apart into the two line fields, while the popup
    // text is the plain "Shell". The date comes from the fixture's put().
    EXPECT_EQ(form.fields(), (Fields{"Exe File:", test::shellProgram, "Shell", "Shell", "line",
                                     "-c true", folder, sound, 3, true, "01/15/2024"}));
    // The one control that is off is Apply, because nothing has been edited yet.
    EXPECT_EQ(form.enabling(), (ButtonPropertiesForm::Enabling{false, true, true, true, true}));
    EXPECT_FALSE(form.changed());
    EXPECT_EQ(form.icon(), b->icon());
}

TEST(ButtonPropertiesForm, LabelsTheTargetByKindAndChecksTheOpenMode) {
    FormFixture f;
    // The empty kind in the last row shows the fallback: a button that has no kind is labelled
    // like a program.
    const struct {
        const char* kind;
        const char* label;
    } labels[] = {{"folder", "Folder:"}, {"drive", "Drive:"}, {"document", "Document:"},
                  {"exe", "Exe File:"},  {"url", "Address:"}, {"", "Exe File:"}};
    for (const auto& c : labels) {
        LaunchButton* b = f.put(0, 0, "B");
        b->setKind(c.kind);
        EXPECT_EQ(f.formOn(0).fields().targetLabel, c.label) << c.kind;
        // The slot is emptied so that each turn starts from a new button and no kind carries over.
        removeButton(f.state, 0, 0);
    }
    // A program's desktop entry is no program file (and a document where
    // desktop entries are not the desktop's).
    const std::string entry =
        f.dir.write("apps/viewer.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    // The kind is not set by hand here, so the label depends on what create() makes of the
    // .desktop file.
    f.state.model.placeButton(0, 0, LaunchButton::create(f.services, "Viewer", entry, "", 0));
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->isDesktopEntry(), desktop::entriesHere);
    // The expectation follows the platform constant, so the same file must read "Desktop Entry:"
    // on one platform and "Document:" on another.
    EXPECT_EQ(f.formOn(0).fields().targetLabel,
              desktop::entriesHere ? "Desktop Entry:" : "Document:");
    removeButton(f.state, 0, 0);
    const struct {
        int mode;
        int checked;
    } modes[] = {{1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : modes) {
        f.put(0, 0, "B")->setOpenMode(c.mode);
        EXPECT_EQ(f.formOn(0).fields().openMode, c.checked) << c.mode;
        removeButton(f.state, 0, 0);
    }
}

TEST(ButtonPropertiesForm, HidesCreatedForAButtonWithoutADate) {
    FormFixture f;
    // An empty date is the mark for "not known", and the form then hides the created line instead
    // of showing it blank.
    f.put(0, 0, "Old")->setCreatedDate("");
    EXPECT_FALSE(f.formOn(0).fields().createdShown);
}

TEST(ButtonPropertiesForm, EnablesItsControlsByTheFields) {
    FormFixture f;
    const std::string wav = f.dir.write("a.wav", "RIFF");
    const std::string upperWav = f.dir.write("b.WAV", "RIFF");
    const std::string text = f.dir.write("c.txt", "x");
    // Clearing follows the text shown, while playing also needs an existing file with a wave
    // ending in either letter case. So "gone.wav" can be cleared but not played, and "b.WAV" can
    // be played.
    const struct {
        const char* popupText;
        std::string sound;
        bool popupEnabled;
        bool soundClear;
        bool play;
    } cases[] = {
        {"Shell", wav, true, true, true},
        {"Shell", upperWav, true, true, true},
        {"Shell", text, true, true, false},                   // not a wave file
        {"Shell", f.dir.file("gone.wav"), true, true, false}, // no such file
        {"Shell", "", true, false, false},
        {"Printers", "", false, false, false}, // a special folder keeps its name
        {"control panel", "", false, false, false},
    };
    for (const auto& c : cases) {
        // The name given to put() is also the popup text, which is how "Printers" and "control
        // panel" get their name edit locked, whatever the letter case.
        f.put(0, 0, c.popupText);
        ButtonPropertiesForm form = f.formOn(0);
        // The sound goes in through the file box, since the form shows a path picked there even
        // when the file is missing. Rows without a sound must not open the box, as no answer is
        // queued for them.
        if (!c.sound.empty()) {
            f.ui.files.push_back(c.sound);
            form.browseSound();
        }
        const ButtonPropertiesForm::Enabling e = form.enabling();
        EXPECT_EQ(e.popupText, c.popupEnabled) << c.popupText;
        EXPECT_EQ(e.soundClear, c.soundClear) << c.sound;
        EXPECT_EQ(e.play, c.play) << c.sound;
        EXPECT_FALSE(e.directoryClear);
        removeButton(f.state, 0, 0);
    }
}

TEST(ButtonPropertiesForm, EveryEditGoesIntoTheCopyAndEnablesApply) {
    FormFixture f;
    const std::string folder = f.dir.makeFolder("work");
    // Each row pairs an edit with a check that must hold for the working copy and fail for the
    // button. The lambdas capture nothing, so that they convert to plain function pointers, and
    // the folder is passed in for that reason.
    const struct {
        const char* what;
        void (*edit)(ButtonPropertiesForm&, const std::string& folder);
        bool (*holds)(const LaunchButton&);
    } edits[] = {
        {"popup text", [](ButtonPropertiesForm& p, const std::string&) { p.setPopupText("New"); },
         [](const LaunchButton& b) { return b.popupText() == "New"; }},
        {"line 1", [](ButtonPropertiesForm& p, const std::string&) { p.setLine1("Top"); },
         [](const LaunchButton& b) { return b.buttonText() == "Top\\nline"; }},
        {"line 2 cleared", [](ButtonPropertiesForm& p, const std::string&) { p.setLine2(""); },
         [](const LaunchButton& b) { return b.buttonText() == "A"; }},
        {"parameters", [](ButtonPropertiesForm& p, const std::string&) { p.setParameters("-x"); },
         [](const LaunchButton& b) { return b.parameters() == "-x"; }},
        {"maximized", [](ButtonPropertiesForm& p, const std::string&) { p.setOpenMode(2); },
         [](const LaunchButton& b) { return b.openMode() == 2; }},
        {"directory",
         [](ButtonPropertiesForm& p, const std::string& dir) { p.directoryChosen(dir); },
         [](const LaunchButton& b) { return !b.directory().empty(); }},
    };
    for (const auto& e : edits) {
        const LaunchButton* original = f.put(0, 0, "A");
        // Filling the slot belongs to the setup, so the flag is cleared here; if it is set
        // afterwards, the edit leaked into the model.
        f.state.model.setModified(false);
        ButtonPropertiesForm form = f.formOn(0);
        e.edit(form, folder);
        EXPECT_FALSE(f.state.model.modified()) << e.what;
        EXPECT_TRUE(form.changed()) << e.what;
        EXPECT_TRUE(form.enabling().apply) << e.what;
        EXPECT_TRUE(e.holds(form.workingCopy())) << e.what;
        EXPECT_FALSE(e.holds(*original)) << e.what << ": the button itself is untouched";
        removeButton(f.state, 0, 0);
    }
}

TEST(ButtonPropertiesForm, AFolderOrSoundThatIsNotThereShowsButIsNotKept) {
    FormFixture f;
    f.put(0, 0, "A");
    ButtonPropertiesForm form = f.formOn(0);

    // The button has no directory, so there is no folder to start from. The opening sound is
    // played by this call, before a folder is chosen.
    EXPECT_EQ(form.startDirectoryBrowse(), "");
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Open File Selection Box"});
    // The form keeps two values apart: the text on show, which takes any path, and the working
    // copy, which takes only a folder that exists. The clear control goes by the text, so a bad
    // path can still be removed.
    form.directoryChosen("/no/such/folder");
    EXPECT_EQ(form.fields().directory, "/no/such/folder");
    EXPECT_EQ(form.workingCopy().directory(), "");
    EXPECT_TRUE(form.enabling().directoryClear);
    form.clearDirectory();
    EXPECT_EQ(form.fields().directory, "");
    EXPECT_FALSE(form.enabling().directoryClear);

    const std::string notWave = f.dir.write("tunes/song.mp3", "ID3");
    f.ui.files.push_back(notWave);
    // True means that the user picked a file, not that it was accepted: the mp3 is shown, but the
    // working copy stays without a sound.
    EXPECT_TRUE(form.browseSound());
    EXPECT_EQ(form.fields().soundFile, notWave);
    EXPECT_EQ(form.workingCopy().soundFile(), "");
    form.clearSound();
    EXPECT_EQ(form.fields().soundFile, "");
    // Directory and sound are both empty again, as at the start, yet the form still counts as
    // changed. It remembers that edits were made and does not compare the values.
    EXPECT_TRUE(form.changed());
}

TEST(ButtonPropertiesForm, TheSoundBoxStartsAtTheSoundThenTheRememberedFolder) {
    FormFixture f;
    f.put(0, 0, "A");
    f.state.model.setModified(false);
    ButtonPropertiesForm form = f.formOn(0);

    // An empty optional stands for a cancelled box. It must leave the form, the model and the
    // remembered folder as they were.
    f.ui.files.push_back(std::nullopt); // cancelled
    EXPECT_FALSE(form.browseSound());
    ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
    // Read this reference only before the next browse, which adds another box to the list and may
    // move the ones already there.
    const FileBox& box = f.ui.fileBoxes[0];
    EXPECT_EQ(box.title, "Select the Sound File to Play upon Launch");
    EXPECT_EQ(box.filter, "Wav Files (*.wav)|*.wav|All Files (*.*)|*.*|");
    EXPECT_EQ(box.defaultExtension, "exe");
    EXPECT_TRUE(box.fileMustExist && box.pathMustExist);
    // The last choice of three: the button has no sound and no folder has been remembered yet, so
    // the box starts in the system folder.
    EXPECT_EQ(box.startFolder, f.systemFolder);
    EXPECT_TRUE(f.ui.boxesModal[0]);
    EXPECT_FALSE(form.changed());
    EXPECT_FALSE(f.state.model.modified());

    const std::string sound = f.dir.write("tunes/ding.wav", "RIFF");
    f.ui.files.push_back(sound);
    EXPECT_TRUE(form.browseSound());
    EXPECT_EQ(form.workingCopy().soundFile(), sound);
    // Picking tunes/ding.wav stores its folder, not the file, under the row for this box. This
    // happens at once, without apply().
    EXPECT_EQ(f.state.fileDialogs.rememberedFolder(FileDialogRow::PropsSound, ""),
              f.dir.file("tunes"));
    EXPECT_TRUE(f.state.model.modified()); // the remembered folder is saved

    // Another button without a sound starts where the last one was found;
    // one with a sound, at its sound.
    f.put(0, 1, "B");
    EXPECT_EQ(f.formOn(1).soundBox().startFolder, f.dir.file("tunes"));
    const std::string other = f.dir.write("other/bell.wav", "RIFF");
    // Set on the model's button after the earlier form is gone; the next formOn() makes a new form
    // that reads it.
    f.state.model.buttonAt(0, 1)->setSoundFile(other);
    EXPECT_EQ(f.formOn(1).soundBox().startFolder, f.dir.file("other"));
}

TEST(ButtonPropertiesForm, PlaysTheSoundOnlyWhileActionSoundsAreOn) {
    FormFixture f;
    f.put(0, 0, "A");
    ButtonPropertiesForm form = f.formOn(0);
    const std::string sound = f.dir.write("ding.wav", "RIFF");
    f.ui.files.push_back(sound);
    form.browseSound();
    // Browsing may itself play sounds, so the list is emptied to leave only what playSound() adds.
    f.player.played.clear();

    form.playSound();
    EXPECT_EQ(f.player.played, std::vector<std::string>{sound});
    // The setting is switched off while the form is open, which shows that it is read at each call
    // and not once at the start. The count staying at 1 means nothing more was played.
    f.state.settings.Sound = false;
    form.playSound();
    EXPECT_EQ(f.player.played.size(), 1u);
}

TEST(ButtonPropertiesForm, TheIconShowsTheTargetInTheFileManager) {
    FormFixture f;
    f.put(0, 0, "A");
    f.formOn(0).showTarget();
    EXPECT_EQ(f.shell.shown, std::vector<std::string>{test::shellProgram});

    // A target that does not exist must never reach the shell: the list stays at one entry and a
    // message appears instead.
    f.put(0, 1, "Gone")->setTarget(f.dir.file("gone.exe"));
    f.formOn(1).showTarget();
    EXPECT_EQ(f.shell.shown.size(), 1u);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Bad Button");
}

TEST(ButtonPropertiesForm, ApplyReplacesTheButtonKeepingItsHistoryAndCanBeUndone) {
    FormFixture f;
    // This variant of put() gives open mode 2, four launches and a schedule, so there is a history
    // that the swap could lose.
    f.put(0, 5, "A", 1); // maximized, with a schedule
    f.state.model.setModified(false);
    // The whole state as text, so the undo at the end can be checked against everything and not
    // just the open mode.
    const std::string before = f.text();
    ButtonPropertiesForm form = f.formOn(5);
    form.setOpenMode(3);
    f.player.played.clear();
    form.apply();

    // The button is fetched again because apply() puts a new object into the slot, and a pointer
    // taken earlier would no longer be good.
    const LaunchButton* b = f.state.model.buttonAt(0, 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->openMode(), 3);
    // Date, count and schedule are not edited by the form, so they have to be carried over to the
    // new button.
    EXPECT_EQ(b->createdDate(), "02/15/2024");
    EXPECT_EQ(b->launchCount(), 4);
    EXPECT_NE(b->schedule(), nullptr);
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Generic Button Click"});
    EXPECT_EQ(f.events.redrawn.back(), 5);

    ASSERT_EQ(f.state.undoLog.size(), 1);
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Change Button Properties");
    EXPECT_TRUE(record.isButtonChange);
    EXPECT_EQ(record.slot, 5);
    // Both halves of the swap sit in one record, so a single undo brings the old button back. As
    // two records, the first undo would leave the job half done.
    ASSERT_EQ(record.steps.size(), 2u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButton);
    EXPECT_EQ(record.steps[1].kind, UndoStepKind::AddButton);

    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.state.model.buttonAt(0, 5)->openMode(), 2);
    EXPECT_EQ(f.text(), before);
}

TEST(ButtonPropertiesForm, ApplyWithoutChangesLeavesEverything) {
    FormFixture f;
    const LaunchButton* b = f.put(0, 0, "A");
    f.state.model.setModified(false);
    ButtonPropertiesForm form = f.formOn(0);
    form.apply();
    // Compares addresses, not contents: without changes the slot must keep the very same object,
    // and not get an equal copy with an undo record.
    EXPECT_EQ(f.state.model.buttonAt(0, 0), b);
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_TRUE(f.player.played.empty());
}

TEST(ButtonPropertiesForm, AnInternetAddressButtonStaysOneWhenRenamed) {
    FormFixture f;
    LaunchButton* b = f.put(0, 0, "Site");
    b->setUrlTarget("https://example.org/");
    ASSERT_TRUE(b->isUrl());
    ButtonPropertiesForm form = f.formOn(0);
    // Only the text changes, but apply() replaces the whole button, so the address kind has to
    // survive the copy too.
    form.setPopupText("Renamed");
    form.apply();
    EXPECT_TRUE(f.state.model.buttonAt(0, 0)->isUrl());
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Renamed");
}

TEST(ButtonPropertiesForm, AFavoritesItemIsHandedBackNotPutInASlot) {
    FormFixture f;
    const std::unique_ptr<LaunchButton> item =
        LaunchButton::createFavoritesItem(f.services, "Item", test::shellProgram, 1);
    // The number ties the item to its place among the favorites, so the item made by apply() must
    // carry it on.
    item->setFavoritesItemNumber(34003);

    // The item shows its own picture, an address its address's.
    ButtonPropertiesForm unchanged = f.form(*item, true);
    EXPECT_EQ(unchanged.icon(), item->icon());
    const std::unique_ptr<LaunchButton> site =
        LaunchButton::createFavoritesItem(f.services, "Site", "https://example.org/", 1);
    site->setUrlTarget("https://example.org/");
    EXPECT_EQ(f.form(*site, true).icon().builtIn, BuiltInIcon::InternetAddress);
    EXPECT_EQ(f.form(*site, true).fields().targetLabel, "Address:");
    unchanged.apply();
    // Null tells the caller that nothing was changed and the old item stays in use.
    EXPECT_EQ(unchanged.takeNewItem(), nullptr);

    ButtonPropertiesForm form = f.form(*item, true);
    form.setParameters("-c true");
    form.apply();
    // Ownership passes to the caller, who puts the new item in place of the old one. The form
    // leaves the original item, the model and the undo log alone.
    const std::unique_ptr<LaunchButton> result = form.takeNewItem();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->parameters(), "-c true");
    EXPECT_EQ(result->favoritesItemNumber(), 34003);
    EXPECT_EQ(item->parameters(), "");
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ButtonTextForm, AppliesAsTypedAndCancelPutsTheTextBack) {
    FormFixture f;
    f.put(0, 2, "Run");
    f.state.model.setModified(false);
    ButtonTextForm form(f.state, 2);
    EXPECT_EQ(form.line1(), "Run");
    EXPECT_EQ(form.line2(), "line");
    EXPECT_FALSE(form.changed());

    // Setting the text it already has must not mark the model as modified, although this form
    // writes at once.
    form.setLine1("Run"); // typed back to what it was
    EXPECT_FALSE(f.state.model.modified());
    form.setLine2("");
    EXPECT_EQ(f.state.model.buttonAt(0, 2)->buttonText(), "Run");
    EXPECT_TRUE(form.changed());
    EXPECT_TRUE(f.state.model.modified());
    form.setLine1("Go");
    EXPECT_EQ(f.state.model.buttonAt(0, 2)->buttonText(), "Go");
    // Earlier edits redraw as well; emptied here, the list shows that cancel() redraws its slot
    // exactly once.
    f.events.redrawn.clear();

    form.cancel();
    EXPECT_EQ(f.state.model.buttonAt(0, 2)->buttonText(), "Run\\nline");
    EXPECT_EQ(f.events.redrawn, std::vector<int>{2});
    EXPECT_FALSE(form.changed());
    EXPECT_TRUE(f.state.model.modified()); // never cleared here
    EXPECT_TRUE(f.state.undoLog.empty());
}

TEST(ButtonTextForm, LineTwoOnlyWithTwoLinesOnButtons) {
    FormFixture f;
    f.put(0, 0, "A");
    // The first element names the pair type and the others take it over. The number is how many
    // text lines buttons show, and only 2 makes room for a second.
    for (const auto& [lines, enabled] : {std::pair{0, false}, {1, false}, {2, true}}) {
        f.state.settings.TextOnButtons = lines;
        EXPECT_EQ(ButtonTextForm(f.state, 0).line2Enabled(), enabled) << lines;
    }
}

TEST(ButtonTextForm, ClearingTheOnlyLineLeavesNoText) {
    FormFixture f;
    f.state.settings.TextOnButtons = 1;
    f.put(0, 0, "A")->setButtonText("Alone");
    ButtonTextForm form(f.state, 0);
    EXPECT_EQ(form.line2(), "");
    form.setLine1("");
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->buttonText(), "");
    EXPECT_TRUE(form.changed());
}

TEST(ButtonTextForm, AnEmptySlotHasNoForm) {
    FormFixture f;
    // Nothing was put into slot 7. The form can still be constructed there and reports the empty
    // slot through valid().
    EXPECT_FALSE(ButtonTextForm(f.state, 7).valid());
}

TEST(ButtonUsage, ShowsTheDatesAndTheCount) {
    FormFixture f;
    LaunchButton* used = f.put(0, 0, "Used");
    LaunchButton* fresh = f.put(0, 1, "Fresh");
    // The second button has neither dates nor launches. A missing created date reads "unknown",
    // while a missing last launch stays blank.
    fresh->setCreatedDate("");
    fresh->setUsage(0, "");
    const struct {
        const LaunchButton* button;
        const char* created;
        const char* last;
        // The count is compared as text, since the summary hands out strings ready for display:
        // zero launches give "0", not an empty string.
        const char* launches;
    } cases[] = {{used, "01/15/2024", "11/01/2026", "3"}, {fresh, "unknown", "", "0"}};
    for (const auto& c : cases) {
        const ButtonUsage usage = buttonUsage(*c.button);
        EXPECT_EQ(usage.created, c.created);
        EXPECT_EQ(usage.lastLaunch, c.last);
        EXPECT_EQ(usage.launches, c.launches);
        EXPECT_EQ(usage.icon, c.button->icon());
    }
}

} // namespace
} // namespace tarvo
