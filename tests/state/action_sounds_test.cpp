/*
 * Checks that the table of action sounds fills itself with default files below a given folder and
 * finds its rows by name.
 */
#include "state/action_sounds.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ActionSoundTable, ResetsToTheDefaultsOfTheProgramFolder) {
    ActionSoundTable table;
    table.reset("/opt/tarvo");
    ASSERT_EQ(ActionSoundTable::rowCount, 25);
    EXPECT_EQ(table.row(0).name, "Launch Application");
    EXPECT_EQ(table.row(0).defaultFile,
              "/opt/tarvo" + std::string(1, path::separator()) + "Tarvo_Launch_App.wav");
    EXPECT_EQ(table.row(24).name, "Low Beep");
    for (const ActionSound& row : table.rows()) {
        EXPECT_EQ(row.currentFile, row.defaultFile) << row.name;
    }
    // An emptied file name must come back on the second reset, so reset restores rows already
    // changed.
    table.row(5).currentFile.clear();
    table.reset("/opt/tarvo");
    EXPECT_EQ(table.row(5).currentFile,
              "/opt/tarvo" + std::string(1, path::separator()) + "Tarvo_Delete.wav");
}

TEST(ActionSoundTable, FindsByNameIgnoringCase) {
    ActionSoundTable table;
    table.reset("/p");
    // Letter case is ignored, but the whole name must match: "Chime" alone finds nothing and gives
    // -1.
    EXPECT_EQ(table.find("chime (1/2 HR.)"), 19);
    EXPECT_EQ(table.find("Alarm Clock"), 17);
    EXPECT_EQ(table.find("Chime"), -1);
}

} // namespace
} // namespace tarvo
