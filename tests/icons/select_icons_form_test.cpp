/*
 * The form that gives buttons new icons is driven here without a screen, together with the
 * icon-theme lookup behind it and the commands that open it. A form test builds a fixture with
 * fake boxes, sounds and events, then fills the form's list from a file, a folder or a theme,
 * picks an icon and a slot, and applies. Answers to a file or folder box have to be queued before
 * the call that opens it, and recorded sounds are cleared before the step whose sounds are
 * checked. Results are read from the form, the fakes, the button model and the undo log.
 */
#include "config/configuration_file.hpp"
#include "edit/edit_fixture.hpp"
#include "edit/undo.hpp"
#include "icons/icon_choice_commands.hpp"
#include "icons/icon_theme.hpp"
#include "icons/select_icons_form.hpp"
#include "state/commands.hpp"
#include "support/fake_command_context.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

std::string iconFixture(const std::string& name) {
    return std::string(TARVO_FIXTURES) + "/icons/" + name;
}

// A small icon theme below `base`: its index names the folders and their
// contexts, and each folder holds the given pictures.
void writeTheme(const TempDir& dir, const std::string& base, const std::string& name,
                const std::string& inherits,
                const std::vector<std::pair<std::string, std::string>>& folders,
                const std::vector<std::string>& pictures) {
    std::string index = "[Icon Theme]\nName=" + name + "\n";
    if (!inherits.empty()) {
        index += "Inherits=" + inherits + "\n";
    }
    // Every folder is followed by a comma, the last one too, so the reader has to cope with an
    // empty item at the end: "32x32/apps,32x32/places,".
    index += "Directories=";
    for (const auto& [folder, context] : folders) {
        index += folder + ",";
    }
    index += "\n\n";
    for (const auto& [folder, context] : folders) {
        // The context decides whether the folder's pictures are listed, so each folder gets a
        // section of its own.
        index += "[" + folder + "]\nSize=32\nContext=" + context + "\nType=Fixed\n\n";
    }
    dir.write(base + "/" + name + "/index.theme", index);
    for (const std::string& picture : pictures) {
        // The content is no real picture. Theme listing goes by folder, name and extension, so
        // this is enough.
        dir.write(base + "/" + name + "/" + picture, "picture");
    }
}

// Starts with a hicolor theme holding one application icon and one place icon, which makes
// folder-home and zebra-app appear in theme lists even when a test adds a theme of its own.
struct SelectIconsFixture : EditFixture {
    FakeCommandContext context{*this, &player};
    std::string themes = dir.makeFolder("share/icons");

    SelectIconsFixture() {
        writeTheme(dir, "share/icons", "hicolor", "",
                   {{"32x32/apps", "Applications"}, {"32x32/places", "Places"}},
                   {"32x32/apps/zebra-app.png", "32x32/places/folder-home.svg"});
    }
    // The list of theme folders is passed in, which keeps the icons installed on the machine out
    // of the results.
    SelectIconsForm form(std::string theme = "hicolor") {
        return SelectIconsForm(context, std::move(theme), {themes});
    }
    const LaunchButton* button(int slot) const { return state.model.buttonAt(-1, slot); }
};

// Builds the value that lists and buttons are compared with. An icon from a theme has the same
// shape: its bare name stands as the file, with index 0.
IconSource fileIcon(const std::string& file, int index) {
    IconSource icon;
    icon.kind = IconSource::Kind::File;
    icon.file = file;
    icon.index = index;
    return icon;
}

TEST(SelectIconsForm, ListsEverySlotUpToTheLastButtonWithBlanksBetween) {
    SelectIconsFixture f;
    f.put(0, 0, "First");
    f.put(0, 5, "Sixth", 1);
    // Drops what the setup may have played, so that the sound checked below is the one from
    // opening the form.
    f.player.played.clear();
    SelectIconsForm form = f.form();
    // The last button is in slot 5, which makes six entries, 0 to 5; slots after it are not
    // listed.
    ASSERT_EQ(form.buttons().size(), 6u);
    EXPECT_EQ(form.buttons()[0].icon, f.button(0)->icon());
    EXPECT_EQ(form.buttons()[5].icon, f.button(5)->icon());
    // An empty slot still gets an entry, so a position in the list equals the slot number and can
    // be used for selecting.
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(form.buttons()[static_cast<std::size_t>(slot)].icon.builtIn, BuiltInIcon::Blank)
            << slot;
        EXPECT_EQ(form.buttons()[static_cast<std::size_t>(slot)].icon.kind,
                  IconSource::Kind::BuiltIn);
    }
    EXPECT_EQ(form.caption(), " Select Icons");
    EXPECT_EQ(form.mode(), SelectIconsForm::Mode::None);
    EXPECT_TRUE(form.icons().empty());
    // -1 stands for no selection, both for icons and for slots.
    EXPECT_EQ(form.selectedIcon(), -1);
    EXPECT_EQ(form.selectedSlot(), -1);
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Change Category"});
    EXPECT_FALSE(f.ui.waitCursor);
}

TEST(SelectIconsForm, TheArrowsStepBetweenCategoriesWithoutWrappingAround) {
    SelectIconsFixture f;
    f.fill(0, 0, "AB");
    // A dot leaves its slot empty, so C lands in slot 2 and the category lists three entries.
    f.fill(1, 0, "..C");
    f.fill(2, 0, "D");
    SelectIconsForm form = f.form();
    const struct {
        int current;
        bool previous;
        bool next;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        // The category is changed in the model behind the form's back; enabling() has to follow it
        // without being told.
        f.state.model.setCurrentCategoryIndex(c.current);
        EXPECT_EQ(form.enabling().previous, c.previous) << c.current;
        EXPECT_EQ(form.enabling().next, c.next) << c.current;
    }

    f.state.model.setCurrentCategoryIndex(0);
    // Selected so that the change of category has something to clear: a slot number means another
    // button there.
    form.selectSlot(1);
    form.nextCategory();
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 1);
    EXPECT_EQ(f.context.calls.back(), "show category 1");
    EXPECT_EQ(form.buttons().size(), 3u); // slots 0 .. 2, the button in 2
    EXPECT_EQ(form.selectedSlot(), -1);
    EXPECT_FALSE(form.buttonPreview());
    form.nextCategory();
    form.nextCategory(); // already the last: nothing
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 2);
    EXPECT_EQ(form.buttons().size(), 1u);
    form.previousCategory();
    form.previousCategory();
    // One step more than there are categories before this one; the form stays at 0.
    form.previousCategory();
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 0);
    EXPECT_EQ(form.buttons().size(), 2u);
}

TEST(SelectIconsForm, FilesShowsTheIconsOfTheChosenFileAndRemembersTheBox) {
    SelectIconsFixture f;
    f.put(0, 0, "A");
    f.shell.folders[SpecialFolder::SystemApplications] = "/usr/share/applications";
    SelectIconsForm form = f.form();

    // The first box: the fallback folder and the first filter.
    const std::string program = iconFixture("three_groups.exe");
    // The answer of the fake box: the files chosen, and the filter it was left on.
    f.ui.fileChoices.push_back({{program}, 2});
    f.player.played.clear();
    EXPECT_TRUE(form.browseFiles());
    ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
    const FileBox& box = f.ui.fileBoxes[0];
    EXPECT_EQ(box.title, "Select a File Containing Icons");
    EXPECT_EQ(box.filter, "Icon Library Files (*.icl)|*.icl|Executable Files (*.exe)|*.exe|DLL "
                          "Files (*.dll)|*.dll|Icon Files (*.ico)|*.ico|All Files (*.*)|*.*|");
    EXPECT_EQ(box.defaultExtension, "exe");
    EXPECT_TRUE(box.fileMustExist && box.pathMustExist && box.oneFile);
    EXPECT_EQ(box.startFolder, "/usr/share/applications");
    // What the box was opened with, not the 2 it was left on; that shows up in the next box.
    EXPECT_EQ(box.filterIndex, 1);
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Open File Selection Box"});

    EXPECT_EQ(form.mode(), SelectIconsForm::Mode::File);
    EXPECT_EQ(form.caption(), " Icons in \"three_groups.exe\"");
    EXPECT_EQ(form.source(), program);
    // One item for each icon group, in the program's order. Icons from a file carry no label.
    EXPECT_EQ(form.icons(), (std::vector<SelectIconsForm::Item>{{fileIcon(program, 0), ""},
                                                                {fileIcon(program, 1), ""},
                                                                {fileIcon(program, 2), ""}}));
    EXPECT_TRUE(f.state.model.modified());

    // The next box starts where this one ended; a file without icons is
    // refused with its name, and the list stays as it was.
    const std::string empty = f.dir.write("plain/notes.exe", "MZ no icons");
    f.ui.fileChoices.push_back({{empty}, 4});
    EXPECT_FALSE(form.browseFiles());
    // The folder of the program chosen before replaces the fallback.
    EXPECT_EQ(f.ui.fileBoxes[1].startFolder, std::string(TARVO_FIXTURES) + "/icons");
    EXPECT_EQ(f.ui.fileBoxes[1].filterIndex, 2);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "No Icons in File");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "The selected file does not contain any icons\r\n\r\nFile:  " + empty);
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
    EXPECT_EQ(form.icons().size(), 3u);
    EXPECT_EQ(form.source(), program);

    // Cancel keeps the filter the box was left on.
    f.ui.fileChoices.push_back({{}, 5});
    EXPECT_FALSE(form.browseFiles());
    EXPECT_EQ(f.state.fileDialogs.rememberedFilterIndex(FileDialogRow::Icons, 5), 5);
    // This is the folder of the refused file: a choice is remembered even if it gives no icons,
    // and the cancelled box after it doesn't change that.
    EXPECT_EQ(f.state.fileDialogs.rememberedFolder(FileDialogRow::Icons, ""),
              f.dir.path() + test::nativePath("/plain"));
}

TEST(SelectIconsForm, FoldersShowsTheFirstIconOfEachIconFile) {
    SelectIconsFixture f;
    f.put(0, 0, "A");
    SelectIconsForm form = f.form();
    const std::string folder = f.dir.makeFolder("set");
    // Written before a.ico, though the list must come out sorted by name. The capital extension
    // counts as .ico too.
    const std::string b = f.dir.write("set/b.ICO", "ico");
    const std::string a = f.dir.write("set/a.ico", "ico");
    f.dir.write("set/readme.txt", "text");
    // A folder whose name ends like an icon file must not be listed.
    f.dir.makeFolder("set/sub.ico");
    f.ui.folders.push_back(folder);
    EXPECT_TRUE(form.browseFolder());
    ASSERT_EQ(f.ui.folderBoxes.size(), 1u);
    EXPECT_EQ(f.ui.folderBoxes[0].title, "Select a Folder Containing Icons");
    EXPECT_EQ(form.mode(), SelectIconsForm::Mode::Folder);
    EXPECT_EQ(form.caption(), " Icons in Folder " + folder);
    EXPECT_EQ(form.source(), folder);
    // The label is the file name without its extension. The files hold no valid icon, so the list
    // is made without reading them.
    EXPECT_EQ(form.icons(),
              (std::vector<SelectIconsForm::Item>{{fileIcon(a, 0), "a"}, {fileIcon(b, 0), "b"}}));

    const std::string none = f.dir.makeFolder("none");
    f.ui.folders.push_back(none);
    EXPECT_FALSE(form.browseFolder());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "No Icon Files in Folder");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "The selected folder does not contain any icon files (.ico)\r\n\r\nFolder:  " + none);
    // A folder without icon files leaves the earlier list and its source in place.
    EXPECT_EQ(form.source(), folder);
    EXPECT_EQ(form.icons().size(), 2u);
}

TEST(SelectIconsForm, ADroppedIconFileOrProgramIsShownAndOtherFilesAreNot) {
    SelectIconsFixture f;
    SelectIconsForm form = f.form();
    // The order matters: a refused file comes first, while nothing is shown, and another comes
    // last, after a list it must not disturb. LIB.DLL holds the bytes of the icon library under a
    // capital extension.
    const struct {
        std::string file;
        bool taken;
    } cases[] = {
        {f.dir.write("x/notes.txt", "text"), false},
        {iconFixture("two_sizes.ico"), true},
        {iconFixture("library.icl"), true},
        {f.dir.write("x/LIB.DLL", readFile(iconFixture("library.icl"))), true},
        {iconFixture("three_groups.exe"), true},
        {f.dir.write("x/pic.png", "png"), false},
    };
    // Follows the last file that was taken; it starts empty because the first case is refused.
    std::string shown;
    for (const auto& c : cases) {
        EXPECT_EQ(form.dropFile(c.file), c.taken) << c.file;
        if (c.taken) {
            shown = c.file;
        }
        EXPECT_EQ(form.source(), shown) << c.file;
    }
    // The three groups of three_groups.exe, the last file taken.
    EXPECT_EQ(form.icons().size(), 3u);
    // A file of the wrong type is refused without a message, unlike an icon file that turns out to
    // hold nothing.
    EXPECT_TRUE(f.ui.shown.empty());

    // One that holds no icons says so, as the file box does, and the list
    // stays.
    const std::string empty = f.dir.write("x/empty.ico", "not an icon");
    EXPECT_FALSE(form.dropFile(empty));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "No Icons in File");
    EXPECT_EQ(form.source(), shown);
    EXPECT_EQ(form.icons().size(), 3u);
}

TEST(SelectIconsForm, ApplyNeedsAnIconAndAButton) {
    SelectIconsFixture f;
    f.put(0, 0, "A");
    f.put(0, 2, "C");
    SelectIconsForm form = f.form();
    EXPECT_FALSE(form.enabling().apply);
    form.dropFile(iconFixture("three_groups.exe"));
    form.selectIcon(1);
    EXPECT_EQ(form.iconPreview(), fileIcon(iconFixture("three_groups.exe"), 1));
    // An icon alone is not enough; the slot is still missing.
    EXPECT_FALSE(form.enabling().apply);
    form.selectSlot(2);
    EXPECT_EQ(form.buttonPreview(), f.button(2)->icon());
    EXPECT_TRUE(form.enabling().apply);
    // An empty slot is no choice: it clears the button's selection.
    form.selectSlot(1);
    EXPECT_EQ(form.selectedSlot(), -1);
    EXPECT_FALSE(form.buttonPreview());
    EXPECT_FALSE(form.enabling().apply);
    // Calling apply() directly is refused too, so the rule doesn't rest on a disabled button.
    EXPECT_FALSE(form.apply());
    form.selectSlot(0);
    // The list has three icons. An index outside it clears the selection made earlier and doesn't
    // keep it.
    form.selectIcon(7); // past the list
    EXPECT_EQ(form.selectedIcon(), -1);
    EXPECT_FALSE(form.iconPreview());
    EXPECT_FALSE(form.enabling().apply);
    // A new list clears the icon's selection.
    form.selectIcon(0);
    // Index 0 would exist in the new list as well, but it would mean another icon.
    form.dropFile(iconFixture("two_sizes.ico"));
    EXPECT_EQ(form.selectedIcon(), -1);
    // The refused apply() left no undo record.
    EXPECT_TRUE(f.state.undoLog.empty());
}

TEST(SelectIconsForm, ApplyGivesTheIconAsOneUndoableChange) {
    const std::string program = iconFixture("three_groups.exe");
    // One case for each source of icons. The position in the list and the index within the file
    // differ: the folder's item 1 is b.ico, whose own index is 0. In the theme, item 1 is
    // zebra-app, after folder-home.
    const struct {
        const char* name;
        int icon;
        std::string file;
        int index;
    } cases[] = {
        {"file", 2, program, 2},
        {"folder", 1, "set/b.ico", 0},
        {"theme", 1, "zebra-app", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectIconsFixture f;
        f.put(0, 0, "A");
        LaunchButton* target = f.put(0, 5, "Sixth", 1);
        // Copied now, because applying is recorded as deleting and adding a button; afterwards the
        // button is looked up again by its slot and this pointer is left alone.
        const std::string oldFile = target->iconFile();
        const IconSource oldIcon = target->icon();
        ASSERT_FALSE(oldFile.empty());
        SelectIconsForm form = f.form();
        std::string file = c.file;
        if (std::string(c.name) == "file") {
            form.dropFile(program);
        } else if (std::string(c.name) == "folder") {
            f.dir.write("set/a.ico", "ico");
            // The form reports full paths, so the table's relative name gives way to the path that
            // was written.
            file = f.dir.write(c.file, "ico");
            f.ui.folders.push_back(f.dir.path() + test::nativePath("/set"));
            ASSERT_TRUE(form.browseFolder());
        } else {
            ASSERT_TRUE(form.showTheme());
        }
        form.selectIcon(c.icon);
        form.selectSlot(5);
        // From here on, sounds and redraws belong to apply().
        f.player.played.clear();
        f.events.redrawn.clear();
        ASSERT_TRUE(form.apply());

        const LaunchButton* given = f.button(5);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->iconFile(), file);
        EXPECT_EQ(given->iconIndex(), c.index);
        // Text and launch count must survive, although the undo steps describe a deletion and an
        // addition.
        EXPECT_EQ(given->popupText(), "Sixth");
        EXPECT_EQ(given->launchCount(), 4); // the same button, with its history
        EXPECT_EQ(form.buttons()[5].icon, given->icon());
        EXPECT_EQ(form.selectedIcon(), -1);
        EXPECT_EQ(form.selectedSlot(), -1);
        EXPECT_FALSE(form.iconPreview());
        EXPECT_FALSE(form.buttonPreview());
        EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Add"});
        EXPECT_TRUE(f.state.model.modified());
        // Slot 5 is reported twice, and no other slot is redrawn.
        EXPECT_EQ(f.events.redrawn, std::vector<int>({5, 5}));

        ASSERT_EQ(f.state.undoLog.size(), 1);
        // Refers into the undo log, so it may be used only until undoNewest() below takes the
        // record out.
        const UndoRecord& record = *f.state.undoLog.newest();
        EXPECT_EQ(record.description, "Set Button Icon");
        EXPECT_TRUE(record.isButtonChange);
        EXPECT_EQ(record.slot, 5);
        EXPECT_EQ(record.savedText, "Sixth");
        EXPECT_EQ(record.buttonIcon, oldIcon);
        // Both steps sit in one record, so a single undo reverts the whole change.
        ASSERT_EQ(record.steps.size(), 2u);
        EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButton);
        EXPECT_EQ(record.steps[1].kind, UndoStepKind::AddButton);

        // The saved file names the icon as it was given and reads back so.
        const std::string text = f.text();
        // For the first case this is "ICON 2 " and the program's path. Looking for the line end as
        // well makes sure that nothing follows the name.
        EXPECT_NE(text.find("ICON " + std::to_string(c.index) + " " + file + "\r\n"),
                  std::string::npos);
        {
            // A second, separate state, so what is read can come from the saved text alone.
            Fixture again;
            const std::string saved = again.dir.write("Buttons.cfg", text);
            loadConfiguration(again.state, again.services, saved);
            const LaunchButton* read = again.state.model.buttonAt(0, 5);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->iconFile(), file);
            EXPECT_EQ(read->iconIndex(), c.index);
        }

        // One undo brings back the former icon and empties the log.
        ASSERT_TRUE(undoNewest(f.state, f.ui));
        EXPECT_EQ(f.button(5)->iconFile(), oldFile);
        EXPECT_EQ(f.button(5)->icon(), oldIcon);
        EXPECT_TRUE(f.state.undoLog.empty());
    }
}

TEST(SelectIconsForm, AnIconWhoseFileWentAwayIsRefusedAloud) {
    SelectIconsFixture f;
    LaunchButton* target = f.put(0, 0, "A", 1);
    const std::string before = target->iconFile();
    // Holds real icon data, as dropping a file reads it.
    const std::string gone = f.dir.write("away/gone.ico", readFile(iconFixture("two_sizes.ico")));
    SelectIconsForm form = f.form();
    ASSERT_TRUE(form.dropFile(gone));
    form.selectIcon(0);
    form.selectSlot(0);
    // Removed after the choice was made, so apply() itself has to notice.
    std::filesystem::remove(gone);
    // Earlier steps may have marked the configuration as changed; cleared, it shows whether the
    // refused apply() does.
    f.state.model.setModified(false);
    EXPECT_FALSE(form.apply());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Icon File Missing");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "The file of the selected icon no longer exists, and the button keeps its "
              "icon:\r\n\r\n" +
                  gone);
    EXPECT_EQ(f.button(0)->iconFile(), before);
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_TRUE(form.enabling().apply); // the choice stands, for another try
}

TEST(SelectIconsForm, TheThemeListsItsIconsAndTheSearchNarrowsThem) {
    SelectIconsFixture f;
    // Plain has folder-home as hicolor does, which must give one item and not two. Its mime folder
    // has a context that isn't offered, so text-plain stays out.
    writeTheme(f.dir, "share/icons", "Plain", "hicolor",
               {{"apps", "Applications"}, {"places", "Places"}, {"mime", "MimeTypes"}},
               {"apps/Calculator.svg", "apps/editor.png", "places/folder-home.png",
                "mime/text-plain.png"});
    SelectIconsForm form = f.form("Plain");
    // The search is for themes, and no list is shown yet.
    EXPECT_FALSE(form.enabling().search);
    ASSERT_TRUE(form.showTheme());
    EXPECT_EQ(form.mode(), SelectIconsForm::Mode::Theme);
    EXPECT_EQ(form.caption(), " Icons in Theme Plain");
    EXPECT_EQ(form.source(), "Plain");
    EXPECT_TRUE(form.enabling().search);
    std::vector<std::string> labels;
    for (const SelectIconsForm::Item& item : form.icons()) {
        labels.push_back(item.label);
        // The label is also the name that will be stored as the button's icon file.
        EXPECT_EQ(item.icon, fileIcon(item.label, 0));
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Calculator", "editor", "folder-home", "zebra-app"}));

    form.selectIcon(0);
    // Matches Calculator although the case differs.
    form.setThemeFilter("CAL");
    EXPECT_EQ(form.icons().size(), 1u);
    EXPECT_EQ(form.icons()[0].label, "Calculator");
    // Cleared even though Calculator was item 0 before the search and still is.
    EXPECT_EQ(form.selectedIcon(), -1);
    form.setThemeFilter("nothing like it");
    // A search without a match shows an empty list and is no error.
    EXPECT_TRUE(form.icons().empty());
    form.setThemeFilter("");
    EXPECT_EQ(form.icons().size(), 4u);

    // A desktop without a theme folder of any kind says so.
    SelectIconsForm bare(f.context, "Plain", {f.dir.path() + "/nowhere"});
    // With no theme folder there isn't even a hicolor to fall back on, so the form stays as it was
    // opened.
    EXPECT_FALSE(bare.showTheme());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "No Icons in Theme");
    EXPECT_EQ(bare.mode(), SelectIconsForm::Mode::None);
}

// Top inherits Middle and Middle inherits Top, so the walk has to stop at themes it has already
// visited. Missing has no folder anywhere and is passed over. Hicolor is added although neither
// theme names it.
TEST(IconTheme, InheritedThemesAndHicolorAddTheirIconsOnce) {
    TempDir dir;
    const std::string home = dir.makeFolder("home/icons");
    const std::string system = dir.makeFolder("system/icons");
    // The theme's index in the first folder names its folders in both.
    writeTheme(dir, "home/icons", "Top", "Middle, Missing",
               {{"apps", "Applications"}, {"../../escape", "Applications"}}, {"apps/top.png"});
    // The second folder has no index for Top, yet this icon is found through the first one's. The
    // two files after it are left out: one isn't a picture, the other has a space in its name.
    dir.write("system/icons/Top/apps/second.svg", "x");
    dir.write("system/icons/Top/apps/notes.txt", "x");
    dir.write("system/icons/Top/apps/bad name.png", "x");
    // The context is written in small letters and still counts. Its top.xpm repeats a name that
    // Top already gave, and appears once.
    writeTheme(dir, "system/icons", "Middle", "Top", {{"48/places", "places"}},
               {"48/places/top.xpm", "48/places/user-home.png"});
    // Status is not among the contexts listed, so battery is missing from the result.
    writeTheme(dir, "system/icons", "hicolor", "", {{"a", "Applications"}, {"s", "Status"}},
               {"a/base.png", "s/battery.png"});
    // From home/icons/Top the folder "../../escape" leads here. The file exists, so its absence
    // from the result shows that such a folder is not followed.
    dir.write("home/escape/outside.png", "x");
    EXPECT_EQ(icons::themeIconNames("Top", {home, system}),
              (std::vector<std::string>{"base", "second", "top", "user-home"}));
    // Unknown: hicolor's alone.
    EXPECT_EQ(icons::themeIconNames("Nothing", {home, system}), std::vector<std::string>{"base"});
}

// The values are passed as arguments, so the test's own environment plays no part. Empty settings
// give the usual defaults. A relative path is skipped, a closing slash isn't doubled, and "/"
// gives "/icons". With no home and a relative data folder, the data directories alone remain.
TEST(IconTheme, FoldersFollowTheEnvironment) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* dataDirs;
        std::vector<std::string> folders;
    } cases[] = {
        {"",
         "/home/u",
         "",
         {"/home/u/.icons", "/home/u/.local/share/icons", "/usr/local/share/icons",
          "/usr/share/icons"}},
        {"/data/",
         "/home/u",
         "/opt/share:relative:/",
         {"/home/u/.icons", "/data/icons", "/opt/share/icons", "/icons"}},
        {"relative", "", "/x", {"/x/icons"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(icons::iconThemeFolders(c.dataHome, c.home, c.dataDirs), c.folders)
            << c.dataHome << " " << c.dataDirs;
    }
}

// A name may contain dots, dashes, underscores and plus signs, but may not start with a dot or a
// dash. Separators and spaces rule it out, and so does an ending such as .ico or .EXE, which marks
// a file.
TEST(IconTheme, AButtonKeepsAThemeNameAsItsIconFile) {
    const struct {
        const char* name;
        bool themeName;
    } cases[] = {
        {"accessories-calculator", true},
        {"org.example.App", true},
        {"gtk+_2", true},
        {"", false},
        {"-dash", false},
        {".hidden", false},
        {"/usr/share/x.png", false},
        {"a/b", false},
        {"with space", false},
        {"tools.ico", false},
        {"prog.EXE", false},
        {"C:\\x\\y", false},
    };
    Fixture f;
    for (const auto& c : cases) {
        EXPECT_EQ(isIconThemeName(c.name), c.themeName) << c.name;
        auto button = LaunchButton::create(f.services, "B", test::shellProgram, c.name, 0);
        if (c.themeName) {
            EXPECT_EQ(button->iconFile(), c.name);
            EXPECT_EQ(button->icon(), fileIcon(c.name, 0));
        } else {
            // Such text is not stored as it was given. For the empty name this means that the
            // button still ends up with some icon file.
            EXPECT_NE(button->iconFile(), c.name);
        }
    }
    // Valid characters throughout, so it is the length that is refused.
    EXPECT_FALSE(isIconThemeName(std::string(256, 'a')));
}

TEST(IconChoiceCommands, BothOpenSelectIconsWithNoButtonChosen) {
    SelectIconsFixture f;
    CommandRows rows = iconChoiceCommands(f.context);
    const CommandRow* setIcons = rowOf(rows, command::setIcons);
    const CommandRow* changeIcon = rowOf(rows, command::buttonChangeIcon);
    ASSERT_TRUE(setIcons && changeIcon);
    // Set Icons wants a button in the category and no edit pending.
    EXPECT_FALSE(setIcons->enabled(MenuPlace::MenuBar));
    f.put(0, 3, "D", 1);
    EXPECT_TRUE(setIcons->enabled(MenuPlace::MenuBar));
    f.context.edit.mode = EditMode::Move;
    EXPECT_FALSE(setIcons->enabled(MenuPlace::MenuBar));
    // Ends the pending move, so the checks of the other command start without one.
    f.context.edit = PendingEdit{};

    // Change Icon: on a button that shows an icon of its own.
    f.context.slot = 3;
    EXPECT_TRUE(changeIcon->enabled(MenuPlace::MenuBar));
    // Made with neither a program nor an icon file, so it has no icon of its own to change. As the
    // last button it also brings the form's list to five slots.
    f.state.model.placeButton(0, 4, LaunchButton::create(f.services, "E", "", "", 0));
    f.context.slot = 4;
    EXPECT_FALSE(changeIcon->enabled(MenuPlace::MenuBar));

    for (const CommandRow* row : {setIcons, changeIcon}) {
        int shown = 0;
        // Stands in for the user: it is called with the form when the command opens it. The
        // counter proves that it ran, since checks inside it would otherwise be skipped unnoticed.
        f.context.script<SelectIconsForm>([&](SelectIconsForm& form) {
            ++shown;
            // The context still points at slot 4, but the form doesn't take it over as its
            // selection.
            EXPECT_EQ(form.selectedSlot(), -1);
            EXPECT_EQ(form.buttons().size(), 5u);
        });
        f.context.calls.clear();
        row->run();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(f.context.calls, std::vector<std::string>{"form select icons"});
    }
}

} // namespace
} // namespace tarvo::test
