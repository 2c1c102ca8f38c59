/*
 * Exercises the favorites menu at two levels. A `FavoritesItem` is read from a button and the
 * places of its texts in the loaded bytes; it either stays packed, relying on those bytes, or
 * keeps a `LaunchButton`. A `FavoritesTree` owns menus whose entries hold such an item or a
 * submenu, and gives each inserted item a menu command number from a limited range. The tests
 * follow items from packed to unpacked, and entries through insertion, removal and reinsertion,
 * including what happens when the numbers run out.
 */
#include "state/favorites_menu.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>
#include <set>

namespace tarvo {
namespace {

std::unique_ptr<LaunchButton> item(const std::string& name) {
    auto b = std::make_unique<LaunchButton>();
    b->setPopupText(name);
    return b;
}

// Every field a button has, as text, to tell two buttons apart.
std::string fieldsOf(const LaunchButton& b) {
    // The separators keep neighbouring fields apart, so "ab" next to "c" differs from "a" next to
    // "bc". Of a schedule only its presence is recorded, not its contents.
    const IconSource icon = b.icon();
    std::string out = b.target() + "|" + b.popupText() + "|" + b.buttonText() + "|" +
                      b.parameters() + "|" + b.directory() + "|" + b.soundFile() + "|" +
                      b.iconFile() + "|" + b.kind() + "|" + b.createdDate() + "|" +
                      b.lastLaunchDate() + "|" + std::to_string(b.launchCount()) + "|" +
                      std::to_string(b.iconIndex()) + "|" + std::to_string(b.openMode()) + "|" +
                      std::to_string(b.favoritesItemNumber()) + "|" +
                      std::to_string(static_cast<int>(icon.kind)) + "/" +
                      std::to_string(static_cast<int>(icon.builtIn)) + "/" + icon.file + "/" +
                      std::string(1, icon.driveLetter) + "|" + (b.includeInBackup() ? "b" : "-") +
                      (b.iconFromShell() ? "s" : "-") + (b.schedule() ? "S" : "-") + "|";
    for (std::size_t i = 0; i < downloadFields.size(); ++i) {
        out += std::string(b.downloadField(i)) + ",";
    }
    return out + (b.hasDownloadInfo() ? "D" : "-");
}

// Where `text` first is in `bytes` after `from`: a view into them, as the
// reader's views are.
std::string_view in(const std::string& bytes, std::string_view text, std::size_t from = 0) {
    // When the key searched for is absent, callers pass npos as `from`; the search then finds
    // nothing, even for an empty text, and the result is a null view.
    const std::size_t at = bytes.find(text, from);
    return at == std::string::npos ? std::string_view{}
                                   : std::string_view(bytes).substr(at, text.size());
}

// An item read as a load reads one: the button made of its lines and where
// they are in the bytes, which end with the last of them.
TEST(FavoritesItem, KeepsItsTextsInTheBytesAndGivesTheSameButtonBack) {
    test::Fixture f;
    const std::string folder = f.dir.path();
    const std::string wav = f.dir.write("chime.wav", "RIFF");
    // Length alone does not prevent packing: this name stays packed.
    const std::string longName(100000, 'n');
    // 3 << 20 is 3,145,728 characters, placed between target and name to push them too far apart.
    const std::string farAway(3 << 20, 'p');
    // The file's bytes, the values expected from them and whether the item should be packed. The
    // defaults describe a plain file item, so a row spells out only what differs.
    struct Case {
        const char* what;
        std::string bytes;
        std::string target, name, parameters, directory, sound;
        bool url = false;
        bool packed = true;
        int openMode = 1;
        bool download = false, noBackup = false, schedule = false;
    };
    const std::vector<Case> cases = {
        {"an address, its name last in the bytes", "ITEM_URL https://example.org/a\r\nNAME Site",
         "https://example.org/a", "Site", "", "", "", true},
        {"an address named nothing", "ITEM_URL https://example.org/b\r\nend",
         "https://example.org/b", "", "", "", "", true},
        {"a missing file, its name before its target",
         "NAME Gone\r\nOPEN Maximized\r\nITEM /no/such/file \r\nend\r\n", "/no/such/file", "Gone",
         "", "", "", false, true, 2},
        {"a quoted name", "ITEM /bin/sh\r\nNAME \"  padded  \"\r\nend\r\n", "/bin/sh", "  padded  ",
         "", "", "", false, true},
        {"every field",
         "ITEM /bin/sh\r\nNAME Shell\r\nPARAMETERS -c \"true\"\r\nDIRECTORY " + folder +
             "\r\nSOUND " + wav + "\r\nZIP_FILE_NAME z.zip\r\nAUTHOR Me\r\nNO_BACKUP\r\nend\r\n",
         "/bin/sh", "Shell", "-c \"true\"", folder, wav, false, true, 1, true, true},
        {"a very long name", "ITEM /bin/sh\r\nNAME " + longName + "\r\nend\r\n", "/bin/sh",
         longName, "", "", ""},
        // Too far for the compact form to say where it begins: a button.
        {"a name far from its target",
         "ITEM /bin/sh\r\nPARAMETERS " + farAway + "\r\nNAME far\r\nend\r\n", "/bin/sh", "far",
         farAway, "", "", false, false},
        {"a schedule", "ITEM /bin/sh\r\nNAME Timed\r\nend\r\n", "/bin/sh", "Timed", "", "", "",
         false, false, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FavoritesItem::Lines lines;
        // Each search starts at the line's key, or after the first space for the target, so that
        // an equal text earlier in the bytes is not taken by mistake.
        lines.target = in(c.bytes, c.target, c.bytes.find(' '));
        lines.name = in(c.bytes, c.name, c.bytes.find("NAME"));
        lines.parameters = in(c.bytes, c.parameters, c.bytes.find("PARAMETERS"));
        lines.directory = in(c.bytes, c.directory, c.bytes.find("DIRECTORY"));
        lines.sound = in(c.bytes, c.sound, c.bytes.find("SOUND"));
        DownloadTexts download{};
        if (c.download) {
            // The same views go to the button and to the lines, as both must describe the same
            // fields: 1 is the zip file's name and 5 the author.
            download[1] = lines.download[1] = in(c.bytes, "z.zip");
            download[5] = lines.download[5] = in(c.bytes, "Me");
        }
        // Builds the button as a load would. It is called twice, since `read` takes ownership of
        // the one it gets and a second is needed to compare against.
        auto made = [&] {
            // An address is created with an empty target and set afterwards through
            // `setUrlTarget`, which makes it an address and not a file.
            auto b = LaunchButton::createFavoritesItem(f.services, c.name, c.url ? "" : c.target,
                                                       c.openMode, nullptr, "12/18/2026");
            if (c.url) {
                b->setUrlTarget(c.target);
            }
            b->setParameters(c.parameters);
            b->setDirectory(c.directory);
            b->setSoundFile(c.sound);
            if (c.download) {
                b->setDownloadInfo(download);
            }
            b->setIncludeInBackup(!c.noBackup);
            if (c.schedule) {
                b->setSchedule(std::make_unique<LaunchSchedule>());
            }
            b->setFavoritesItemNumber(34003);
            return b;
        };
        const std::string expected = fieldsOf(*made());
        FavoritesItem item = FavoritesItem::read(made(), lines);
        ASSERT_TRUE(item);
        EXPECT_EQ(item.isPacked(), c.packed);
        EXPECT_EQ(item.target(), c.target);
        EXPECT_EQ(item.popupText(), c.name);
        EXPECT_EQ(item.isUrl(), c.url);
        EXPECT_EQ(item.favoritesItemNumber(), 34003);
        std::string read;
        // The button is lent for the duration of the call, so its fields are copied out as text
        // and no pointer to it is kept.
        item.withButton([&](const LaunchButton& b) { read = fieldsOf(b); });
        EXPECT_EQ(read, expected);
        EXPECT_EQ(item.isPacked(), c.packed) << "reading made no button of its own";

        // Numbered again, then asked for its button: its own from then on.
        item.setFavoritesItemNumber(34499);
        // Taken before `get`, which replaces the packed form with a real button.
        const void* before = item.identity();
        LaunchButton* own = item.get();
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(item.isPacked());
        EXPECT_EQ(item.identity(), static_cast<const void*>(own));
        // A packed item changes its identity when it gets its button, while one that already held
        // a button keeps it. Code that remembers an identity must therefore take it again after
        // `get`.
        EXPECT_EQ(before == item.identity(), !c.packed);
        // Puts back the number changed above, so that the comparison covers all the other fields,
        // and does so through the button, which now belongs to the item.
        own->setFavoritesItemNumber(34003);
        EXPECT_EQ(fieldsOf(*own), expected);
        EXPECT_EQ(item.get(), own);
    }
}

// Lines the compact form cannot find again as the reader found them keep
// the button: a name the load did not take from its line, a view that is
// not into the bytes.
TEST(FavoritesItem, TextsNotFoundAgainKeepTheButton) {
    test::Fixture f;
    const std::string bytes = "ITEM /bin/sh\r\nNAME Shell  x\r\nend\r\n";
    const std::string elsewhere = "Shell";
    // The first view stops in the middle of its line, whose full name is "Shell  x", so reading
    // that line again would give another name. The second has the right text but points into a
    // different string.
    for (const std::string_view name : {in(bytes, "Shell"), std::string_view(elsewhere)}) {
        FavoritesItem::Lines lines;
        lines.target = in(bytes, "/bin/sh");
        lines.name = name;
        FavoritesItem item =
            FavoritesItem::read(LaunchButton::createFavoritesItem(f.services, "Shell", "/bin/sh", 1,
                                                                  nullptr, "12/18/2026"),
                                lines);
        EXPECT_FALSE(item.isPacked());
        EXPECT_EQ(item.popupText(), "Shell");
    }
}

// A submenu is kept where an item would be: the entry is no item then, and
// the tree finds, moves and destroys it as before.
TEST(FavoritesTree, AnEntryHoldsASubmenuOrAnItemInOnePlace) {
    // The size is required only where pointers have 8 bytes; elsewhere the second condition makes
    // the assertion pass.
    static_assert(sizeof(FavoritesMenu::Entry) == 16 || sizeof(void*) != 8);
    FavoritesTree tree;
    tree.reset();
    auto sub = tree.createMenu("Sub", tree.root());
    // Kept to recognise the menu after its owning pointer has been moved into the tree.
    FavoritesMenu* menu = sub.get();
    ASSERT_TRUE(tree.insertSubmenu(std::move(sub), nullptr));
    const FavoritesMenu::Entry& e = tree.root()->entries[0];
    EXPECT_TRUE(e.isSubmenu());
    EXPECT_EQ(e.submenu(), menu);
    EXPECT_FALSE(e.item);
    EXPECT_EQ(e.item.get(), nullptr);
    EXPECT_EQ(e.item.popupText(), "");
    EXPECT_EQ(tree.itemCount(), 0);
    EXPECT_EQ(tree.findEntry(menu), std::make_pair(tree.root(), 0));
    // With false the entry is handed back to the caller with its submenu intact, so it can be
    // inserted again; with true, as below, it is destroyed.
    FavoritesMenu::Entry taken = tree.removeEntry(tree.root(), 0, false);
    EXPECT_EQ(taken.submenu(), menu);
    ASSERT_TRUE(tree.insertEntry(taken, nullptr, -1));
    tree.removeEntry(tree.root(), 0, true);
    // Index 0 is the root. The destroyed menu leaves a null in its place, so anyone walking the
    // list has to expect nulls.
    EXPECT_EQ(tree.menuList()[1], nullptr);
}

TEST(FavoritesTree, ResetMakesAnEmptyRoot) {
    FavoritesTree tree;
    EXPECT_FALSE(tree.exists());
    tree.reset();
    ASSERT_TRUE(tree.exists());
    EXPECT_EQ(tree.menuList().size(), 1u);
    EXPECT_EQ(tree.root()->level, 1);
    EXPECT_EQ(tree.root()->name, "");
    EXPECT_FALSE(tree.hasEntries());
    EXPECT_EQ(tree.nextFavoritesCommand(), 34000);
}

TEST(FavoritesTree, InsertingNumbersItemsAndMakesTheRootWhenNeeded) {
    FavoritesTree tree;
    // No reset comes first: the insertion itself creates the root.
    ASSERT_TRUE(tree.insertItem(item("one"), nullptr));
    ASSERT_TRUE(tree.exists());
    // Inserted in front of "one" but numbered after it: numbers follow the order of insertion, not
    // the position in the menu.
    ASSERT_TRUE(tree.insertItem(item("zero"), nullptr, 0));
    EXPECT_EQ(tree.root()->entries[0].item->popupText(), "zero");
    EXPECT_EQ(tree.root()->entries[0].item->favoritesItemNumber(), 34001);
    EXPECT_EQ(tree.root()->entries[1].item->favoritesItemNumber(), 34000);

    // The root has two entries, so 5 is beyond the end. Of the negative positions -1 means the
    // end, while -2 is refused.
    FavoritesMenu::Entry bad{nullptr, item("lost?")};
    EXPECT_FALSE(tree.insertEntry(bad, nullptr, 5));
    EXPECT_FALSE(tree.insertEntry(bad, nullptr, -2));
    EXPECT_NE(bad.item, nullptr); // the caller keeps it

    LaunchButton* found = tree.findItemByCommand(34001);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->popupText(), "zero");
    EXPECT_EQ(tree.findItemByCommand(34999), nullptr);

    // Moving an item re-inserts it under a new number.
    auto moved = tree.removeEntry(tree.root(), 0, false);
    ASSERT_TRUE(tree.insertEntry(moved, nullptr, -1));
    // The number 34001, which the move has just freed, is not handed out again at once; numbering
    // goes on with 34002.
    EXPECT_EQ(tree.root()->entries[1].item->favoritesItemNumber(), 34002);
}

TEST(FavoritesTree, SubmenusKeepLevelsAndDestroyedOnesLeaveTheirPlace) {
    FavoritesTree tree;
    tree.reset();
    auto outer = tree.createMenu("Outer", tree.root());
    FavoritesMenu* outerMenu = outer.get();
    ASSERT_TRUE(tree.insertSubmenu(std::move(outer), nullptr));
    auto inner = tree.createMenu("Inner", outerMenu);
    FavoritesMenu* innerMenu = inner.get();
    tree.insertSubmenu(std::move(inner), outerMenu);
    tree.insertItem(item("deep"), innerMenu);
    EXPECT_EQ(outerMenu->level, 2);
    EXPECT_EQ(innerMenu->level, 3);
    EXPECT_EQ(innerMenu->parent, outerMenu);

    const auto [menu, position] = tree.findEntry(innerMenu);
    EXPECT_EQ(menu, outerMenu);
    EXPECT_EQ(position, 0);
    // The root lies in no other menu, which is reported as position -1.
    EXPECT_EQ(tree.findEntry(tree.root()).second, -1);

    // Shifting a menu takes its submenus along, so the difference between their levels stays one.
    tree.shiftLevel(outerMenu, -1);
    EXPECT_EQ(outerMenu->level, 1);
    EXPECT_EQ(innerMenu->level, 2);

    ASSERT_EQ(tree.menuList().size(), 3u);
    // Destroying the outer menu also destroys the inner one and the item in it. The list keeps its
    // length, with nulls at both places, and the item's number 34000 no longer finds anything.
    tree.removeEntry(tree.root(), 0, true);
    EXPECT_EQ(tree.menuList().size(), 3u);
    EXPECT_EQ(tree.menuList()[1], nullptr);
    EXPECT_EQ(tree.menuList()[2], nullptr);
    EXPECT_EQ(tree.findItemByCommand(34000), nullptr);
}

TEST(FavoritesTree, NumbersStayInTheirRange) {
    FavoritesTree tree;
    tree.reset();
    tree.insertItem(item("kept"), nullptr);
    // 600 insertions are more than the 500 numbers there are, though only two items exist at any
    // moment. Numbering has to start over and pass by the one still held by "kept".
    for (int i = 0; i < 600; ++i) {
        tree.insertItem(item("temp"), nullptr);
        tree.removeEntry(tree.root(), 1, true);
    }
    tree.insertItem(item("late"), nullptr);
    for (const auto& e : tree.root()->entries) {
        EXPECT_GE(e.item->favoritesItemNumber(), command::firstFavorite);
        EXPECT_LT(e.item->favoritesItemNumber(), command::endFavorites);
    }
    EXPECT_NE(tree.root()->entries[0].item->favoritesItemNumber(),
              tree.root()->entries[1].item->favoritesItemNumber());

    // With all 500 numbers taken, further items get no menu command.
    tree.reset();
    // The first 500 items use up the numbers and the last 20 get 0.
    for (int i = 0; i < 520; ++i) {
        tree.insertItem(item("many"), nullptr);
    }
    std::set<int> numbers;
    for (const auto& e : tree.root()->entries) {
        numbers.insert(e.item->favoritesItemNumber());
    }
    EXPECT_EQ(numbers.size(), 501u); // 500 commands and the 0 of the rest
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), command::endFavorites - 1);
    // Zero means no command, so looking it up finds none of the 20 items that carry it.
    EXPECT_EQ(tree.findItemByCommand(0), nullptr);
    // Removes 21 entries from the front, all of them numbered, so numbers are free again although
    // the items with 0 are still there.
    while (tree.root()->entries.size() > 499) {
        tree.removeEntry(tree.root(), 0, true);
    }
    tree.insertItem(item("fits again"), nullptr);
    EXPECT_NE(tree.root()->entries.back().item->favoritesItemNumber(), 0);
}

} // namespace
} // namespace tarvo
