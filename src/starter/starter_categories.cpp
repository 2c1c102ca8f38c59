/*
 * Finds commonly used programs among the installed desktop entries and turns them into
 * ready-filled categories. A fixed list of groups gives the candidates; the search produces one
 * list of programs per group, in the same order, and both the question to the user and the making
 * of categories read that result by group index. Filling works on the current category, so each
 * category is made current before its buttons are added. The set handed to the configuration
 * manager keeps one search result shared between its two callbacks, so the names must be asked for
 * before the categories are made.
 */
#include "starter/starter_categories.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "starter/special_buttons.hpp"

#include <algorithm>
#include <memory>

namespace tarvo {

namespace {

// Shorthand for a candidate with a single program name, as the games have.
StarterCandidate one(std::vector<std::string_view> ids, std::string_view program,
                     int openMode = 1) {
    return {std::move(ids), {program}, openMode};
}

} // namespace

const std::vector<StarterGroup>& starterGroups() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The views in it point to string literals. The order of the groups must match
    // GroupIndex, and the order of candidates becomes the order of the buttons.
    static const std::vector<StarterGroup> groups = {
        {"Games",
         {
             one({"org.gnome.Aisleriot.desktop", "sol.desktop"}, "sol"),
             one({"org.kde.kpat.desktop", "kpat.desktop"}, "kpat"),
             one({"org.gnome.Mines.desktop", "gnome-mines.desktop"}, "gnome-mines"),
             one({"org.kde.kmines.desktop", "kmines.desktop"}, "kmines"),
             one({"org.gnome.Mahjongg.desktop", "gnome-mahjongg.desktop"}, "gnome-mahjongg"),
             one({"org.kde.kmahjongg.desktop", "kmahjongg.desktop"}, "kmahjongg"),
             one({"org.gnome.Sudoku.desktop", "gnome-sudoku.desktop"}, "gnome-sudoku"),
             one({"org.kde.ksudoku.desktop", "ksudoku.desktop"}, "ksudoku"),
         }},
        {"Editors",
         {
             // The desktop's text editor.
             {{"org.gnome.gedit.desktop", "gedit.desktop", "org.gnome.TextEditor.desktop",
               "org.kde.kate.desktop", "org.kde.kwrite.desktop", "org.xfce.mousepad.desktop",
               "mousepad.desktop", "pluma.desktop", "org.x.editor.desktop", "xed.desktop"},
              {"gedit", "gnome-text-editor", "kate", "kwrite", "mousepad", "pluma", "xed"}},
             // A word processor, which opens maximized.
             {{"libreoffice-writer.desktop", "org.libreoffice.LibreOffice.writer.desktop",
               "abiword.desktop", "com.abisource.AbiWord.desktop"},
              {"abiword"},
              2},
             // A character map.
             {{"gucharmap.desktop", "org.gnome.Gucharmap.desktop", "org.kde.kcharselect.desktop",
               "kcharselect.desktop", "org.gnome.Characters.desktop"},
              {"gucharmap", "kcharselect", "gnome-characters"}},
         }},
        {"Folders", {}, true},
        {"System Tools",
         {
             {{"gnome-system-monitor.desktop", "org.gnome.SystemMonitor.desktop",
               "org.kde.plasma-systemmonitor.desktop", "org.kde.ksysguard.desktop",
               "xfce4-taskmanager.desktop", "mate-system-monitor.desktop", "lxtask.desktop"},
              {"gnome-system-monitor", "plasma-systemmonitor", "ksysguard", "xfce4-taskmanager",
               "mate-system-monitor", "lxtask"}},
             {{"org.gnome.DiskUtility.desktop", "gnome-disks.desktop",
               "org.kde.partitionmanager.desktop", "gparted.desktop"},
              {"gnome-disks", "partitionmanager", "gparted"}},
             {{"org.gnome.baobab.desktop", "baobab.desktop", "org.kde.filelight.desktop",
               "mate-disk-usage-analyzer.desktop"},
              {"baobab", "filelight", "mate-disk-usage-analyzer"}},
             // A terminal.
             {{"org.gnome.Terminal.desktop", "gnome-terminal.desktop", "org.gnome.Console.desktop",
               "org.kde.konsole.desktop", "xfce4-terminal.desktop", "mate-terminal.desktop",
               "lxterminal.desktop", "debian-xterm.desktop", "xterm.desktop"},
              {"gnome-terminal", "kgx", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal",
               "xterm"}},
         }},
        {"Utilities",
         {
             // A paint program, which opens maximized.
             {{"org.kde.kolourpaint.desktop", "kolourpaint.desktop",
               "com.github.PintaProject.Pinta.desktop", "pinta.desktop", "mtpaint.desktop",
               "gimp.desktop", "org.gimp.GIMP.desktop"},
              {"kolourpaint", "pinta", "mtpaint", "gimp"},
              2},
             {{"org.gnome.Calculator.desktop", "gnome-calculator.desktop", "org.kde.kcalc.desktop",
               "galculator.desktop", "mate-calc.desktop", "qalculate-gtk.desktop", "xcalc.desktop"},
              {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}},
             {{"org.gnome.Screenshot.desktop", "gnome-screenshot.desktop",
               "org.kde.spectacle.desktop", "xfce4-screenshooter.desktop",
               "org.flameshot.Flameshot.desktop", "flameshot.desktop", "mate-screenshot.desktop"},
              {"gnome-screenshot", "spectacle", "xfce4-screenshooter", "flameshot",
               "mate-screenshot"}},
         }},
    };
    return groups;
}

namespace {

// Every id is tried before the first program name, so a match by id beats one by program even if
// it stands for a less preferred program. If kate is found by its id and gedit only by its program
// name, kate is taken although gedit is listed first.
std::optional<std::string> entryOf(Shell& shell, const StarterCandidate& candidate) {
    for (std::string_view id : candidate.ids) {
        if (std::optional<std::string> file = shell.installedEntry(id)) {
            return file;
        }
    }
    for (std::string_view program : candidate.programs) {
        if (std::optional<std::string> file = shell.entryRunning(program)) {
            return file;
        }
    }
    return std::nullopt;
}

// The entry's Name, the file title when it has none.
std::string entryName(const std::string& file) {
    // A file that can't be read, or whose Name is blank after trimming, falls through to the file
    // title, so the name isn't left blank merely because the entry lacks one.
    if (const std::optional<std::string> text =
            files::readAll(file, files::desktopEntryFileLimit)) {
        const desktop::DesktopEntry entry = desktop::parseDesktopEntry(*text);
        if (!trim(entry.name).empty()) {
            return std::string(trim(entry.name));
        }
    }
    return std::string(path::fileTitle(file));
}

// Positions in starterGroups(), left unscoped so that they convert to integers for indexing.
// Reordering the groups means reordering these as well.
enum GroupIndex { games, editors, folders, systemTools, utilities };

} // namespace

StarterPrograms findStarterPrograms(Shell& shell) {
    StarterPrograms found;
    for (const StarterGroup& group : starterGroups()) {
        // Each group gets a list, even one without candidates such as Folders, so that an index
        // means the same group here and in starterGroups().
        std::vector<StarterProgram>& programs = found.emplace_back();
        for (const StarterCandidate& candidate : group.candidates) {
            const std::optional<std::string> file = entryOf(shell, candidate);
            // Two candidates of one group can resolve to the same file, for instance through a
            // program name; the second is dropped so that the category doesn't show the same
            // button twice. The comparison is by exact path and within the group only.
            if (!file || !files::isRegularFile(*file) ||
                std::any_of(programs.begin(), programs.end(),
                            [&](const StarterProgram& p) { return p.entryFile == *file; })) {
                continue;
            }
            programs.push_back({*file, entryName(*file), candidate.openMode});
        }
    }
    return found;
}

// Gives at most five names, 2 + 1 + 1 + 1, and fewer where a group found less: with one game, no
// system tool, an editor and a utility it returns three.
std::vector<std::string> starterQuestionNames(const StarterPrograms& found) {
    std::vector<std::string> names;
    const auto take = [&](int group, std::size_t count) {
        // Guards against a result with fewer groups, such as the empty one that exists before any
        // search has run.
        if (static_cast<std::size_t>(group) >= found.size()) {
            return;
        }
        const std::vector<StarterProgram>& programs = found[static_cast<std::size_t>(group)];
        for (std::size_t i = 0; i < count && i < programs.size(); ++i) {
            names.push_back(programs[i].name);
        }
    };
    take(games, 2);
    take(systemTools, 1);
    take(editors, 1);
    take(utilities, 1);
    return names;
}

// Works through the groups in order and gives each its category, then its buttons. Every button
// added on the way records its own undo step; clearing the log at the end drops these together
// with whatever the log held before.
void makeStarterCategories(CommandContext& c, const StarterPrograms& found) {
    AppState& state = c.state();
    LaunchModel& model = state.model;
    const std::vector<StarterGroup>& groups = starterGroups();
    const auto fill = [&](std::size_t group) {
        // addAllSpecialButtons has a guard of its own inside this one. The inner one saves and
        // restores "off", and the user's setting comes back when this outer one ends.
        const SoundsOff quiet(state);
        if (groups[group].specialButtons) {
            addAllSpecialButtons(c);
            return;
        }
        for (const StarterProgram& program : found[group]) {
            // Only the target and open mode are given. With the text left empty,
            // placeProgramButton takes it from the desktop entry.
            addProgramButton(c, {.target = program.entryFile, .openMode = program.openMode});
        }
    };
    // Both sizes bound the loop, so with an empty search result no category is made, not even
    // Folders.
    for (std::size_t group = 0; group < groups.size() && group < found.size(); ++group) {
        // Skipping before a category is made keeps groups without programs from leaving empty
        // categories behind.
        if (!groups[group].specialButtons && found[group].empty()) {
            continue;
        }
        if (group == games) {
            // The games take the first category, as it is.
            ButtonCategory* first = model.category(0);
            // An existing first category is only renamed; its buttons stay, and the games go into
            // its empty slots. A new one is made only if there is none, and if that fails the
            // games alone are left out.
            if (first) {
                first->name = std::string(groups[group].name);
            } else if (!model.newCategory(0, groups[group].name)) {
                continue;
            }
            // A category the user has already chosen for entry is kept.
            if (state.settings.CategoryOnEntry.empty()) {
                state.settings.CategoryOnEntry = std::string(groups[group].name);
            }
            // Must come before fill, which adds to the current category.
            model.setCurrentCategoryIndex(0);
        } else {
            const int index = model.firstFreeCategoryIndex();
            // With no free index, or if the category can't be made, the remaining groups are given
            // up too, since each of them would need a new category as well.
            if (index < 0 || !model.newCategory(index, groups[group].name)) {
                break;
            }
            model.setCurrentCategoryIndex(index);
        }
        fill(group);
    }
    model.markModified();
    // Nothing of this is taken back step by step.
    state.undoLog.clear();
    c.layoutGrid();
    c.rebuildMenus();
    // The loop leaves the category made last as the current one, so the view is taken back to the
    // first.
    c.showCategory(0);
}

ConfigurationManager::StarterSet starterSet(CommandContext& c) {
    // Shared by both callbacks, so that what is made is exactly what the question was based on,
    // and kept alive as long as either of them exists. The context is captured by reference and
    // must outlive the returned set.
    auto found = std::make_shared<StarterPrograms>();
    return {
        .programNames =
            [&c, found] {
                *found = findStarterPrograms(c.services().shell);
                return starterQuestionNames(*found);
            },
        .make = [&c, found] { makeStarterCategories(c, *found); },
    };
}

} // namespace tarvo
