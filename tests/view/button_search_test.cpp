#include "support/fakes.hpp"
#include "view/button_search.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Two categories of buttons; each is named by its popup text in the results.
struct SearchFixture : test::Fixture {
    SearchFixture() {
        LaunchModel& model = state.model;
        model.newCategory(0, "Work");
        model.newCategory(1, "Games");
        add(0, 0, "Notepad", "/usr/bin/gedit", "", 0, "");
        add(0, 1, "Open Office Writer", "/usr/bin/lowriter", "Write\\nLetters", 2, "03/01/2026");
        add(0, 2, "Keynote", "/usr/bin/impress", "", 5, "01/15/2026");
        add(0, 5, "Terminal", "/usr/bin/xterm", "Shell", 0, "");
        add(1, 0, "Chess", "/usr/games/gnuchess", "", 1, "12/31/2025");
        add(1, 3, "Solitaire", "/usr/games/sol", "Cards\\nPatience", 1, "02/01/2026");
        add(1, 4, "NOTES", "/home/me/notes.txt", "", 2, "01/01/2026");
        add(1, 9, "", "/home/me/Reports/quarter.ods", "", 0, "");
    }
    void add(int category, int slot, const char* popup, const char* target, const char* text,
             int launches, const char* lastLaunch) {
        LaunchButton* button =
            state.model.newButtonInSlot(services, category, slot, popup, target, "", 0, 1);
        button->setButtonText(text);
        button->setUsage(launches, lastLaunch);
    }
    std::vector<std::string> names(const std::string& typed) const {
        std::vector<std::string> shown;
        for (const FoundButton& row : foundButtons(state.model, typed)) {
            shown.push_back(row.name + "@" + row.category);
        }
        return shown;
    }
};

using Names = std::vector<std::string>;

TEST(FindByTyping, RanksWordStartsThenSubstringsThenUsage) {
    SearchFixture f;
    struct Case {
        const char* typed;
        Names expected;
    } cases[] = {
        // Case-insensitive, across categories; a word start ("NOTES",
        // "Notepad") before a substring ("KeyNOTe"); equals by launch count.
        {"note", {"NOTES@Games", "Notepad@Work", "Keynote@Work"}},
        {"NOTE", {"NOTES@Games", "Notepad@Work", "Keynote@Work"}},
        // Word starts inside the popup text.
        {"office", {"Open Office Writer@Work"}},
        // The button text, either line: "Patience" is the second line.
        {"pat", {"Solitaire@Games"}},
        {"shell", {"Terminal@Work"}},
        // The target: a word start after "/" in two; as many launches, the
        // later launch first.
        {"games", {"Solitaire@Games", "Chess@Games"}},
        // Unnamed buttons are named by their target's file.
        {"quarter", {"quarter.ods@Games"}},
        // A substring of a word in the target only: "xterm" holds "term"
        // but "Terminal" starts with it, so the word start wins.
        {"term", {"Terminal@Work"}},
        // "write" starts words in "Writer" and "Write"; "riter" only inside.
        {"riter", {"Open Office Writer@Work"}},
        // Blank and unmatched text find nothing.
        {"", {}},
        {"   ", {}},
        {"zebra", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.names(c.typed), c.expected) << "typed: \"" << c.typed << "\"";
    }
}

TEST(FindByTyping, TiesGoByLaunchCountThenLastLaunchThenTheGrid) {
    test::Fixture f;
    f.state.model.newCategory(0, "Main");
    const auto add = [&](int slot, const char* popup, int launches, const char* last) {
        f.state.model.newButtonInSlot(f.services, 0, slot, popup, "/bin/true", "", 0, 1)
            ->setUsage(launches, last);
    };
    add(0, "Alpha", 1, "01/02/2026");
    add(1, "Also", 3, "01/01/2025");
    add(2, "Alto", 1, "12/01/2026");
    add(3, "Alum", 1, "01/02/2026");
    add(4, "Halal", 9, "12/31/2026"); // inside a word: last, however used
    std::vector<int> slots;
    for (const ButtonLocation& where : findButtons(f.state.model, "al")) {
        slots.push_back(where.slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 0, 3, 4}));
    // The list stops at its limit, keeping the best.
    const std::vector<ButtonLocation> two = findButtons(f.state.model, "al", 2);
    EXPECT_EQ(two, (std::vector<ButtonLocation>{{0, 1}, {0, 2}}));
}

TEST(SlotNames, NameTheButtonOrTheEmptySlot) {
    SearchFixture f;
    const LaunchModel& model = f.state.model;
    EXPECT_EQ(slotAccessibleName(nullptr, 0), "Empty slot 1");
    EXPECT_EQ(slotAccessibleName(nullptr, 99), "Empty slot 100");
    EXPECT_EQ(slotAccessibleName(model.buttonAt(0, 1), 1), "Open Office Writer");
    EXPECT_EQ(slotAccessibleName(model.buttonAt(1, 9), 9), "quarter.ods");
    EXPECT_EQ(slotAccessibleDescription(model.buttonAt(0, 1)), "Write Letters");
    EXPECT_EQ(slotAccessibleDescription(model.buttonAt(0, 5)), "Shell");
    EXPECT_EQ(slotAccessibleDescription(model.buttonAt(0, 0)), "");
    EXPECT_EQ(slotAccessibleDescription(nullptr), "");
}

} // namespace
} // namespace tarvo
