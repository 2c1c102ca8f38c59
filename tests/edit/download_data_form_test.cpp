// The download notes of a button: the Save rule, the Go! buttons, and the
// notes through the dialog's command and the configuration file.

#include "config/configuration_file.hpp"
#include "edit/download_data_form.hpp"
#include "edit/edit_fixture.hpp"
#include "state/commands.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tarvo {
namespace {

using Field = DownloadDataForm::Field;

// Two buttons cover both starting points of the form, and every test gets a pair of its own.
struct NotesFixture : test::EditFixture {
    // A button without notes in slot 0, one with notes in slot 1.
    NotesFixture() {
        put(0, 0, "Bare");
        DownloadInfo info;
        info.zipFile = "Tool-2.zip";
        info.authorUrl = "https://example.org/Author";
        // Stored on the button but not edited by any test through the form, so it shows whether a
        // save drops what the user did not touch.
        info.downloadSite = "Old Site";
        info.registrationCode = "abc-123";
        put(0, 1, "Noted")->setDownloadInfo(info);
        // Filling the slots is setup; with the flag cleared, a modified model later on can only
        // come from the form.
        state.model.setModified(false);
    }
    // Dereferences without a check, so only the filled slots 0 and 1 may be asked for.
    DownloadDataForm form(int slot) {
        return DownloadDataForm(state, services, *state.model.buttonAt(0, slot));
    }
};

TEST(DownloadDataForm, OpensWithTheButtonsTargetAndNotes) {
    NotesFixture f;
    const DownloadDataForm bare = f.form(0);
    EXPECT_EQ(bare.target(), test::shellProgram);
    for (const Field field : DownloadDataForm::fields) {
        EXPECT_EQ(bare.text(field), "");
    }
    // A default Enabling has everything off: there is no change to save and no address to go to.
    EXPECT_EQ(bare.enabling(), DownloadDataForm::Enabling{});

    const DownloadDataForm noted = f.form(1);
    EXPECT_EQ(noted.text(Field::ZipFile), "Tool-2.zip");
    EXPECT_EQ(noted.text(Field::AuthorUrl), "https://example.org/Author");
    EXPECT_EQ(noted.text(Field::RegistrationCode), "abc-123");
    // The one control that is on is the Go! for the author's address, because these notes have
    // that address but no download address.
    EXPECT_EQ(noted.enabling(), (DownloadDataForm::Enabling{false, true, false}));
}

// Save is there for a real change of a note: letter case alone is none, and
// a button without notes needs one that is not empty.
TEST(DownloadDataForm, SaveIsEnabledByAChangeBeyondLetterCase) {
    // Each text is compared with the stored note. "TOOL-2.ZIP" equals "Tool-2.zip" apart from case
    // and does not count, "abc-1234" has one more character and does, and emptying a filled note
    // is a change as well.
    const struct {
        int slot;
        Field field;
        const char* text;
        bool save;
    } cases[] = {
        {0, Field::Version, "1", true},
        {0, Field::DownloadDate, "01/02/2026", true},
        {0, Field::RegistrationCode, "", false},
        {1, Field::ZipFile, "TOOL-2.ZIP", false},
        {1, Field::AuthorUrl, "HTTPS://EXAMPLE.ORG/author", false},
        {1, Field::RegistrationCode, "ABC-123", false},
        {1, Field::ZipFile, "Tool-3.zip", true},
        {1, Field::ZipFile, "", true},
        {1, Field::Author, "Someone", true},
        {1, Field::RegistrationCode, "abc-1234", true},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps one row's edit away from the next.
        NotesFixture f;
        DownloadDataForm form = f.form(c.slot);
        const std::string before = form.text(c.field);
        form.setText(c.field, c.text);
        EXPECT_EQ(form.enabling().save, c.save)
            << "slot " << c.slot << ", " << DownloadDataForm::label(c.field) << " " << c.text;
        // Typed back to what it was, there is nothing to save.
        form.setText(c.field, before);
        EXPECT_FALSE(form.enabling().save) << DownloadDataForm::label(c.field);
    }
}

TEST(DownloadDataForm, SaveStoresTheNineFieldsAndKeepsTheSite) {
    NotesFixture f;
    DownloadDataForm noted = f.form(1);
    // Three kinds of edit go into one save: a note emptied, a note added and a note changed in
    // letter case only. The last would not enable Save by itself.
    noted.setText(Field::ZipFile, "");
    noted.setText(Field::Version, "2.1");
    noted.setText(Field::AuthorUrl, "HTTPS://EXAMPLE.ORG/AUTHOR");
    noted.save();
    DownloadInfo expected;
    expected.version = "2.1";
    expected.authorUrl = "HTTPS://EXAMPLE.ORG/AUTHOR"; // saved with the rest as typed
    // Save has to start from the stored notes, not from a blank set, or this value would be lost.
    expected.downloadSite = "Old Site";
    expected.registrationCode = "abc-123";
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->downloadInfo(), expected);
    EXPECT_TRUE(f.state.model.modified());
    // Unlike a change of the button's properties, saving notes leaves nothing to undo.
    EXPECT_TRUE(f.state.undoLog.empty());

    // A button without notes gets them on its first save.
    DownloadDataForm bare = f.form(0);
    bare.setText(Field::Author, "Someone");
    bare.save();
    DownloadInfo made;
    made.author = "Someone";
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->downloadInfo(), made);

    // Closed without Save, the form changes nothing.
    f.state.model.setModified(false);
    {
        // The inner block destroys the form before the checks, so a write on closing would be
        // noticed too.
        DownloadDataForm dropped = f.form(1);
        dropped.setText(Field::Version, "9");
    }
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->downloadInfo(), expected);
    EXPECT_FALSE(f.state.model.modified());
}

// Each Go! opens its own edit's address, as typed now; a refusal is told
// with the reason and the dialog goes on.
TEST(DownloadDataForm, GoOpensTheAddressOrSaysWhyItCannot) {
    NotesFixture f;
    DownloadDataForm form = f.form(1);
    form.setText(Field::DownloadUrl, " www.example.org/tool-2.zip ");
    EXPECT_TRUE(form.goAuthorUrl());
    EXPECT_TRUE(form.goDownloadUrl());
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0].intent, test::FakeShell::Intent::Address);
    EXPECT_EQ(f.shell.opened[0].target, "https://example.org/Author");
    EXPECT_EQ(f.shell.opened[1].target, "http://www.example.org/tool-2.zip");
    EXPECT_TRUE(f.ui.shown.empty());

    // From here on the fake shell refuses every open, and the name given with the refusal turns up
    // in the message text.
    f.shell.answer = OpenResult{OpenResult::NoOpener, "xdg-open"};
    EXPECT_FALSE(form.goAuthorUrl());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& told = f.ui.shown[0].message;
    EXPECT_EQ(told.caption, "Can't Connect to WebSite");
    EXPECT_EQ(told.text, "Unable to connect to:\r\n\r\nhttps://example.org/Author\r\n\r\n"
                         "The desktop's opener (xdg-open) is not installed.");
    EXPECT_EQ(told.icon, MessageIcon::Stop);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    // Opening addresses stores nothing, even with the unsaved download address still in the form.
    EXPECT_FALSE(f.state.model.modified());
}

TEST(AddressToOpen, TakesWhatTheBrowserWouldTake) {
    const struct {
        const char* typed;
        const char* opened;
    } cases[] = {
        {"https://example.org/a b", "https://example.org/a b"},
        {"  ftp://example.org/x.zip\t", "ftp://example.org/x.zip"},
        {"WWW.example.org", "http://WWW.example.org"},
        {"ftp.example.org/pub", "ftp://ftp.example.org/pub"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        // Left for the shell to refuse as it stands.
        {"example.org", "example.org"},
        {"-www.example.org", "-www.example.org"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addressToOpen(c.typed), c.opened) << c.typed;
    }
}

// From the button menu to the file and back: the dialog's command, a save
// of the configuration, and the file read again.
TEST(DownloadDataCommand, NotesRoundTripThroughTheFileWithTheSiteKept) {
    test::ControllerFixture f;
    // The site is in the file from the start, so it has to pass through loading, editing, saving
    // and loading again.
    f.start("TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
            "ZIP_FILE_NAME shell.zip\r\nAUTHOR_URL https://example.org/\r\n"
            "SHAREWARE_SITE The Archive\r\nREGISTRATION_CODE R-1\r\nend\r\n");
    f.state().model.setModified(false);
    const std::string propertiesSound = f.dir.write("props.wav", "RIFF");
    // The row is looked up by name, so the test does not depend on the order of the table. A file
    // of its own makes the sound recognisable below.
    for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
        if (f.state().sounds.row(i).name == "Properties") {
            f.state().sounds.row(i).currentFile = propertiesSound;
        }
    }
    bool modal = false;
    // The script runs while the command has the dialog open. The modal flag is copied inside it,
    // because the flag is down again once the command returns.
    f.window.script<DownloadDataForm>([&](DownloadDataForm& form) {
        modal = f.state().modalDialogOpen;
        EXPECT_EQ(form.text(Field::ZipFile), "shell.zip");
        form.setText(Field::Version, "5.2");
        form.setText(Field::RegistrationCode, "");
        form.save();
    });
    // Must come before the command, which takes no slot itself: the right click tells it which
    // button is meant.
    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonDownloadData);
    EXPECT_EQ(f.window.dialogs, std::vector<std::string>{"download data"});
    EXPECT_TRUE(modal);
    EXPECT_FALSE(f.state().modalDialogOpen);
    ASSERT_FALSE(f.player.played.empty());
    EXPECT_EQ(f.player.played.front(), propertiesSound);
    EXPECT_TRUE(f.state().model.modified());

    f.controller.execute(command::configurationSave);
    // Binary mode keeps the \r\n line ends as written, so that the search below matches on every
    // platform.
    std::ifstream file(f.dir.file("Buttons.cfg"), std::ios::binary);
    const std::optional<std::string> saved =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The new version line has to stand between the file name and the author's address, so one
    // search checks both the values and their order.
    EXPECT_NE(saved->find("ZIP_FILE_NAME shell.zip\r\nZIP_FILE_VERSION 5.2\r\n"
                          "AUTHOR_URL https://example.org/\r\nSHAREWARE_SITE The Archive\r\n"),
              std::string::npos)
        << *saved;
    // A note that was emptied is left out of the file altogether, key included.
    EXPECT_EQ(saved->find("REGISTRATION_CODE"), std::string::npos);

    // A second, separate state, so that the values compared can only have come from the file.
    test::Fixture again;
    loadConfiguration(again.state, again.services, f.dir.file("Buttons.cfg"));
    const LaunchButton* read = again.state.model.buttonAt(0, 0);
    ASSERT_NE(read, nullptr);
    DownloadInfo expected;
    expected.zipFile = "shell.zip";
    expected.version = "5.2";
    expected.authorUrl = "https://example.org/";
    expected.downloadSite = "The Archive";
    EXPECT_EQ(read->downloadInfo(), expected);

    // Cancel (the dialog closed without Save) leaves the notes as stored.
    f.state().model.setModified(false);
    // This script changes a note and returns without save(), which is all that Cancel amounts to
    // here.
    f.window.script<DownloadDataForm>(
        [&](DownloadDataForm& form) { form.setText(Field::ZipFile, "other.zip"); });
    f.controller.execute(command::buttonDownloadData);
    EXPECT_EQ(f.state().model.buttonAt(0, 0)->downloadInfo(), expected);
    EXPECT_FALSE(f.state().model.modified());
}

} // namespace
} // namespace tarvo
