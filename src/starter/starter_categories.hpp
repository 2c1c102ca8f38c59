#pragma once

#include "config/configuration_manager.hpp"
#include "state/command_context.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One program a starter category may hold: the desktop file ids its
// installed entry goes by, best first, then the names its program goes by
// on PATH, for an entry installed under another id.
struct StarterCandidate {
    std::vector<std::string_view> ids;
    std::vector<std::string_view> programs;
    int openMode = 1;
};

// A starter category and its candidates, in button order. A role that any
// of several programs fill (the text editor) is one candidate with each of
// them; the first installed one is taken.
struct StarterGroup {
    std::string_view name;
    std::vector<StarterCandidate> candidates;
    // Made whatever is installed: it holds the special buttons.
    bool specialButtons = false;
};

// Games, Editors, Folders, System Tools, Utilities.
const std::vector<StarterGroup>& starterGroups();

// A candidate found on this machine: its installed desktop entry.
struct StarterProgram {
    std::string entryFile;
    std::string name; // the entry's Name
    int openMode = 1;
};
// What each group of starterGroups() found, in the same order.
using StarterPrograms = std::vector<std::vector<StarterProgram>>;

// Looks the candidates up among the installed entries; an entry found for
// one candidate of a group is not taken again for another.
StarterPrograms findStarterPrograms(Shell& shell);

// The programs the question names: the first two games, the first system
// tool, the first editor and the first utility found.
std::vector<std::string> starterQuestionNames(const StarterPrograms& found);

// The starter categories: Games in the first category (when any game is
// there), then Editors, Folders, System Tools and Utilities each in a new
// category when it found a program (Folders always), with the sounds off;
// then the undo log is emptied, the menus rebuilt and the first category
// shown.
void makeStarterCategories(CommandContext& c, const StarterPrograms& found);

// What the configurations' "Want Some Buttons?" asks about and makes: the
// programs installed on this machine, looked up as the question is asked.
ConfigurationManager::StarterSet starterSet(CommandContext& c);

} // namespace tarvo
