/*
 * Builds the JSON view of a loaded state by reading it alone; nothing in the state is changed. The
 * public function walks the model, alarms, sounds and dialog places, and leaves buttons,
 * schedules, settings and the favorites tree to the helpers above it. The ordered JSON type keeps
 * keys in the order they are inserted, so reordering the code reorders the output.
 */
#include "tools/config_dump.hpp"

namespace tarvo {

namespace {

using Json = nlohmann::ordered_json;

// The kind goes out as the number of its enumerator, so renumbering that enum changes the dump. A
// missing schedule becomes JSON null, which keeps the key in the button's object.
Json scheduleJson(const LaunchSchedule* s) {
    if (!s) {
        return nullptr;
    }
    return Json{{"kind", static_cast<int>(s->kind)},
                {"month", s->month},
                {"day", s->day},
                {"year", s->year},
                {"weekday", s->weekday},
                {"dayOfMonth", s->dayOfMonth},
                {"hour", s->hour},
                {"minute", s->minute},
                {"isAm", s->isAm}};
}

Json downloadJson(const LaunchButton& b) {
    if (!b.hasDownloadInfo()) {
        return nullptr;
    }
    Json out = Json::object();
    // The index serves both the name table and the button's fields, so the two must be in the same
    // order.
    for (std::size_t i = 0; i < downloadFields.size(); ++i) {
        out[std::string(downloadFields[i].name)] = std::string(b.downloadField(i));
    }
    return out;
}

Json buttonJson(const LaunchButton& b) {
    return Json{{"target", b.target()},
                {"kind", b.kind()},
                {"popupText", b.popupText()},
                {"buttonText", b.buttonText()},
                {"parameters", b.parameters()},
                {"directory", b.directory()},
                {"soundFile", b.soundFile()},
                {"iconFile", b.iconFile()},
                {"iconIndex", b.iconIndex()},
                {"openMode", b.openMode()},
                {"createdDate", b.createdDate()},
                {"lastLaunchDate", b.lastLaunchDate()},
                {"launchCount", b.launchCount()},
                {"includeInBackup", b.includeInBackup()},
                {"schedule", scheduleJson(b.schedule())},
                {"downloadInfo", downloadJson(b)}};
}

// Calls itself for each submenu, so the JSON nests as deeply as the menu. An entry that holds
// neither a submenu nor an item adds nothing.
Json menuEntriesJson(const FavoritesMenu& menu) {
    Json entries = Json::array();
    for (const FavoritesMenu::Entry& e : menu.entries) {
        if (e.submenu()) {
            entries.push_back(
                Json{{"menu", e.submenu()->name}, {"entries", menuEntriesJson(*e.submenu())}});
        } else if (e.item) {
            Json item;
            // The callback fills a local by reference, so it has to run before the next line.
            // Indexing a null value by key turns it into an object, so the number is written even
            // if the callback never ran.
            e.item.withButton([&item](const LaunchButton& b) { item = buttonJson(b); });
            item["favoritesItemNumber"] = e.item.favoritesItemNumber();
            entries.push_back(Json{{"item", std::move(item)}});
        }
    }
    return entries;
}

// Driven by the settings table: the form picks which member pointer is read, so a row's form must
// match the pointer it sets.
Json settingsJson(const AppSettings& settings) {
    Json out = Json::object();
    for (const SettingKey& k : settingKeys()) {
        const std::string key(k.key);
        switch (k.form) {
        case SettingForm::Number:
            out[key] = settings.*k.number;
            break;
        case SettingForm::Switch:
            out[key] = settings.*k.flag;
            break;
        case SettingForm::Text:
            out[key] = settings.*k.text;
            break;
        }
    }
    return out;
}

} // namespace

nlohmann::ordered_json dumpConfiguration(const AppState& state, int version) {
    Json categories = Json::array();
    for (int c = 0; c < MAX_CATEGORIES; ++c) {
        const ButtonCategory* category = state.model.category(c);
        // Skipped without a placeholder: with only categories 0 and 2 present, 2 would stand
        // second in the array.
        if (!category) {
            continue;
        }
        Json buttons = Json::array();
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            if (const auto& button = category->slots[static_cast<std::size_t>(slot)]) {
                // Empty slots are left out, so each button carries its slot number: buttons in
                // slots 0 and 5 give two entries, marked 0 and 5.
                Json entry{{"slot", slot}};
                entry.update(buttonJson(*button));
                buttons.push_back(std::move(entry));
            }
        }
        categories.push_back(Json{{"name", category->name}, {"buttons", std::move(buttons)}});
    }

    Json alarms = Json::array();
    for (int i = 0; i < state.alarms.count(); ++i) {
        const AlarmEntry* alarm = state.alarms.at(i);
        // The alarm is itself passed as the schedule, so its own date and time fields are dumped.
        alarms.push_back(Json{{"message", alarm->message}, {"schedule", scheduleJson(alarm)}});
    }

    Json sounds = Json::object();
    for (const ActionSound& row : state.sounds.rows()) {
        // Rows are keyed by name; of two rows with the same name the later would win.
        sounds[row.name] = row.currentFile;
    }

    Json dialogs = Json::array();
    for (int row = 0; row < FileDialogMemory::rowCount; ++row) {
        const FileDialogPlace& place = state.fileDialogs.place(row);
        dialogs.push_back(Json{{"filterIndex", place.filterIndex}, {"folder", place.folder}});
    }

    return Json{{"version", version},
                {"currentCategoryIndex", state.model.currentCategoryIndex()},
                {"configurationModified", state.model.modified()},
                {"categories", std::move(categories)},
                {"settings", settingsJson(state.settings)},
                {"favorites",
                 state.favorites.root() ? menuEntriesJson(*state.favorites.root()) : Json::array()},
                {"alarms", std::move(alarms)},
                {"sounds", std::move(sounds)},
                {"fileDialogs", std::move(dialogs)}};
}

} // namespace tarvo
