/*
 * Builds a program state filled to its limits, together with the files on disk that it refers to,
 * as a large but repeatable load for the benchmarks. makeResources first creates ten folders,
 * sounds and icons, and later helpers hand those paths out over and over, picked by a running
 * number. Most varying values are worked out from that number with remainders, so the same root
 * gives the same configuration each time. A failed check throws through require and leaves both
 * the state and the folder partly filled.
 */
#include "full_configuration.hpp"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::bench {

namespace {

namespace fs = std::filesystem;

// An ordinary function, not a macro, so its condition is evaluated in every build and calls with
// side effects, such as alarms.add below, can stand inside it. The message is put together even
// when the condition holds.
void require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

// Parent folders are made first because ofstream creates a file but no folders. An existing file
// is emptied and rewritten. The check after the write also catches a failed open, since writing to
// a stream that did not open leaves it failed.
std::string makeFile(const fs::path& file, std::string_view bytes = "tarvo") {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "cannot write " + file.string());
    return file.string();
}

std::string makeFolder(const fs::path& folder) {
    fs::create_directories(folder);
    return folder.string();
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A schedule of each kind in turn; the one-time dates lie years ahead of
// the clock so the reader keeps them all.
template <class Schedule> void fillSchedule(Schedule& s, int n) {
    // For n = 7 the remainder is 3: a one-time entry for month 8, day 8 of 2033, at 8:07 with isAm
    // false. Daily and monthly entries come only from even n and so have isAm true; the other two
    // kinds have it false.
    switch (n % 4) {
    case 0:
        s.kind = ScheduleKind::Daily;
        break;
    case 1:
        s.kind = ScheduleKind::Weekly;
        s.weekday = 1 + n % 7;
        break;
    case 2:
        s.kind = ScheduleKind::Monthly;
        // Days stay within 1 to 28, except that n % 29 == 28 stores -1 instead. Among the monthly
        // numbers this first happens at n = 86, so it takes the button loop to reach it.
        s.dayOfMonth = n % 29 == 28 ? -1 : 1 + n % 28;
        break;
    default:
        s.kind = ScheduleKind::One_Time;
        s.month = 1 + n % 12;
        // At most 28, so the day exists in every month, February included.
        s.day = 1 + n % 28;
        s.year = 2031 + n % 5;
        break;
    }
    s.hour = 1 + n % 12;
    s.minute = n % 60;
    s.isAm = n % 2 == 0;
}

// Derives the varying fields from n: 12 gives version 3.2.1, size 100444 and Mirror 5. The two
// dates are the same for all entries.
DownloadInfo downloadInfo(int n) {
    DownloadInfo info;
    const std::string id = std::to_string(n);
    info.registrationCode = "REG-" + id + "-7F3A-22C1";
    info.zipFile = "package_" + id + ".zip";
    info.version = "3." + std::to_string(n % 10) + ".1";
    info.fileDate = "05/21/2024";
    info.fileSize = std::to_string(100000 + n * 37);
    info.author = "Author Number " + id;
    info.authorUrl = "https://example.org/authors/" + id;
    info.downloadSite = "Mirror " + std::to_string(n % 7);
    info.downloadUrl = "https://example.org/downloads/package_" + id + ".zip";
    info.downloadDate = "06/02/2024";
    return info;
}

// The files a full configuration points at, all real.
struct Resources {
    std::vector<std::string> folders;
    std::vector<std::string> sounds;
    std::vector<std::string> icons;
};

Resources makeResources(const fs::path& root) {
    Resources r;
    // Ten of each, because callers index these vectors with n % 10 or next % 10 and no bounds
    // check; with fewer, they would read past the end.
    for (int i = 0; i < 10; ++i) {
        r.folders.push_back(makeFolder(root / "work" / ("folder_" + std::to_string(i))));
        r.sounds.push_back(makeFile(root / "sounds" / ("sound_" + std::to_string(i) + ".wav")));
        r.icons.push_back(makeFile(root / "icons" / ("icon_" + std::to_string(i) + ".ico")));
    }
    return r;
}

// Documents mostly, with some programs and folders among them.
std::string makeTarget(const fs::path& folder, int slot) {
    // Tested before the programs, because slots 49 and 99 meet both conditions and must become
    // folders. In 100 slots this gives 4 folders, 8 programs and 88 documents.
    if (slot % 25 == 24) {
        return makeFolder(folder / ("folder_" + twoDigits(slot)));
    }
    if (slot % 10 == 9) {
        const std::string program = makeFile(folder / ("tool_" + twoDigits(slot)), "#!/bin/sh\n");
        // Adds the owner's execute bit and keeps the permissions the new file already has.
        fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
        return program;
    }
    return makeFile(folder / ("document_" + twoDigits(slot) + ".txt"));
}

void addButtons(AppState& state, const Services& services, const fs::path& root,
                const Resources& r) {
    for (int c = 0; c < MAX_CATEGORIES; ++c) {
        const std::string name = "Category " + twoDigits(c + 1) + " Projects";
        require(state.model.newCategory(c, name) != nullptr, "cannot make " + name);
        const fs::path folder = root / "targets" / ("category_" + twoDigits(c + 1));
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            // Numbers the buttons across all categories, so names and parameters never repeat.
            // With 100 slots, category 2, slot 5 is n = 205: it takes resource 5, usage count 6
            // and open mode 3.
            const int n = c * SLOTS_PER_CATEGORY + slot;
            const std::size_t pick = static_cast<std::size_t>(n % 10);
            const std::string target = makeTarget(folder, slot);
            LaunchButton* b =
                state.model.newButtonInSlot(services, c, slot, "Button " + std::to_string(n),
                                            target, r.icons[pick], 1 + n % 9, 2 + n % 2);
            require(b != nullptr, "cannot place button " + std::to_string(n));
            b->setButtonText("a\\nb");
            b->setCreatedDate("03/14/2025");
            b->setUsage(1 + n % 50, "11/02/2026");
            b->setParameters("--open \"file " + std::to_string(n) + "\" -v");
            b->setDirectory(r.folders[pick]);
            b->setSoundFile(r.sounds[pick]);
            auto schedule = std::make_unique<LaunchSchedule>();
            fillSchedule(*schedule, n);
            b->setSchedule(std::move(schedule));
            b->setDownloadInfo(downloadInfo(n));
            // The setters drop what does not exist; a dropped field would
            // make the benchmark measure less than a full configuration.
            require(b->iconFile() == r.icons[pick] && b->directory() == r.folders[pick] &&
                        b->soundFile() == r.sounds[pick] && b->openMode() == 2 + n % 2,
                    "button " + std::to_string(n) + " lost a field");
        }
    }
}

void addAlarms(AppState& state) {
    for (int i = 0; i < AlarmTable::capacity; ++i) {
        auto alarm = std::make_unique<AlarmEntry>();
        // The same template fills alarms and button schedules, since both types have the same
        // schedule fields.
        fillSchedule(*alarm, i);
        alarm->message = "Alarm " + std::to_string(i + 1) + ": time for the weekly report";
        require(state.alarms.add(std::move(alarm)), "alarm table full");
    }
}

// 200 items: some at the top, some in submenus nested three deep.
void addFavorites(AppState& state, const Services& services, const fs::path& root,
                  const Resources& r) {
    FavoritesTree& tree = state.favorites;
    tree.reset();
    int next = 0;
    // The counter next is captured by reference and runs on from one menu to the next, so each
    // favorite gets its own file and name. Tools, for example, receives numbers 60 to 99.
    const auto addItems = [&](FavoritesMenu* menu, int count) {
        for (int i = 0; i < count; ++i, ++next) {
            const std::size_t pick = static_cast<std::size_t>(next % 10);
            const std::string target =
                makeFile(root / "favorites" / ("favorite_" + std::to_string(next) + ".txt"));
            auto item = LaunchButton::createFavoritesItem(
                services, "Favorite " + std::to_string(next), target, 1 + next % 3);
            item->setParameters("-n " + std::to_string(next));
            item->setDirectory(r.folders[pick]);
            item->setSoundFile(r.sounds[pick]);
            if (next % 3 == 0) {
                item->setDownloadInfo(downloadInfo(next));
            }
            require(tree.insertItem(std::move(item), menu), "cannot insert a favorite");
        }
    };
    const auto addMenu = [&](FavoritesMenu* parent, const std::string& name) {
        auto menu = tree.createMenu(name, parent);
        // The plain pointer is taken before the move, which leaves menu empty. The tree owns the
        // submenu from then on, and the pointer only serves to fill it or nest further menus in
        // it.
        FavoritesMenu* made = menu.get();
        require(tree.insertSubmenu(std::move(menu), parent), "cannot insert " + name);
        return made;
    };
    FavoritesMenu* top = tree.root();
    addItems(top, 60);
    FavoritesMenu* tools = addMenu(top, "Tools");
    addItems(tools, 40);
    FavoritesMenu* scripts = addMenu(tools, "Scripts");
    addItems(scripts, 30);
    addItems(addMenu(scripts, "Old Scripts"), 20);
    // Goes back to the top menu after the Tools branch is complete, so that items 150 to 169 are
    // added after a submenu and not only before one.
    addItems(top, 20);
    addItems(addMenu(top, "Documents"), 30);
    // Guards the sum 60 + 40 + 30 + 20 + 20 + 30; whoever changes one of the counts must change
    // this total as well.
    require(next == 200, "favorites count");
}

// Half the replacement sounds in the program folder (stored as bare names),
// half elsewhere (stored as full paths).
void changeSounds(AppState& state, const fs::path& root) {
    for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
        const std::string name = "Custom_Sound_" + std::to_string(i) + ".wav";
        // The file holds only makeFile's short default text, not wave data. A benchmark that plays
        // the sounds has to overwrite these files first.
        state.sounds.row(i).currentFile =
            makeFile(i % 2 == 0 ? root / name : root / "sounds" / "actions" / name);
    }
}

void setFileDialogs(AppState& state, const Resources& r) {
    for (int row = 0; row < FileDialogMemory::rowCount; ++row) {
        FileDialogPlace& place = state.fileDialogs.place(row);
        place.filterIndex = row + 1;
        // The row is used directly as an index into the ten folders, so rowCount must not exceed
        // 10.
        place.folder = r.folders[static_cast<std::size_t>(row)];
    }
}

} // namespace

void buildFullConfiguration(AppState& state, const Services& services, const fs::path& root) {
    const Resources resources = makeResources(root);
    // Must equal the name addButtons builds for c = 4; a change to the naming pattern there has to
    // be repeated here.
    state.settings.CategoryOnEntry = "Category 05 Projects";
    addButtons(state, services, root, resources);
    addAlarms(state);
    addFavorites(state, services, root, resources);
    changeSounds(state, root);
    setFileDialogs(state, resources);
}

} // namespace tarvo::bench
