// Builds a configuration through the model's setters from arbitrary bytes
// (categories, buttons and their texts, alarms, favorites, the file boxes'
// folders, the start-up category), writes it, and reads the file back: every
// value must come back as it was set, without a single complaint, or the
// writer must have refused the save for a value that holds a character the
// file cannot hold. Any other outcome is a value the next load would lose or
// read as something else.

#include "config/configuration_file.hpp"
#include "config/configuration_text.hpp"
#include "fuzz_support.hpp"
#include "model/launch_button.hpp"
#include "model/services.hpp"
#include "model/text.hpp"
#include "model/ui.hpp"
#include "platform/clock.hpp"
#include "platform/shell.hpp"
#include "state/app_state.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

using namespace tarvo::fuzz;

// An empty program folder of its own, so that no target names a file.
const ProgramFolder& programFolder() {
    static const ProgramFolder folder("tarvo-fuzz-writer", {});
    return folder;
}

[[noreturn]] void fail(const char* what, std::string_view first, std::string_view second) {
    std::fprintf(stderr, "\n*** %s\n--- set:\n%.*s\n--- read back:\n%.*s\n", what,
                 static_cast<int>(first.size()), first.data(), static_cast<int>(second.size()),
                 second.data());
    InProgramFolder::back();
    programFolder().remove();
    std::abort();
}

void same(const char* what, std::string_view set, std::string_view read) {
    if (set != read) {
        fail(what, set, read);
    }
}

// The texts the setters are given; whether any held a character the file
// cannot hold.
struct Texts {
    FuzzedDataProvider& data;
    bool unstorable = false;

    std::string next(std::size_t longest = 48) {
        std::string text = data.ConsumeRandomLengthString(longest);
        unstorable = unstorable || tarvo::findUnstorableCharacter(text) != std::string::npos;
        return text;
    }
};

void build(tarvo::AppState& state, const tarvo::Services& services, FuzzedDataProvider& data,
           Texts& texts) {
    tarvo::LaunchModel& model = state.model;
    state.favorites.reset();
    for (int step = 0; step < 64 && data.remaining_bytes() > 0; ++step) {
        switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0: {
            const std::string name = texts.next();
            // A category needs a name of its own to be found again.
            if (!std::string_view(tarvo::trim(name)).empty() &&
                model.findCategoryByName(name) < 0 && model.categoryCount() < 30) {
                model.newCategory(-1, name);
            }
            break;
        }
        case 1: {
            const std::string popup = texts.next();
            const std::string target = texts.next();
            if (model.categoryCount() > 0 && !std::string_view(tarvo::trim(target)).empty()) {
                const int category = data.ConsumeIntegralInRange(0, model.categoryCount() - 1);
                const int slot = data.ConsumeIntegralInRange(0, 99);
                if (model.isSlotEmpty(category, slot)) {
                    model.newButtonInSlot(services, category, slot, popup, target, {}, 0, 1);
                }
            }
            break;
        }
        case 2:
        case 3:
        case 4: {
            const int which = step % 3;
            if (model.categoryCount() == 0) {
                break;
            }
            const int category = data.ConsumeIntegralInRange(0, model.categoryCount() - 1);
            tarvo::LaunchButton* b = model.buttonAt(category, data.ConsumeIntegralInRange(0, 99));
            const std::string text = texts.next();
            if (b) {
                if (which == 0) {
                    b->setPopupText(text);
                } else if (which == 1) {
                    b->setButtonText(text);
                } else {
                    b->setParameters(text);
                }
            }
            break;
        }
        case 5: {
            auto alarm = std::make_unique<tarvo::AlarmEntry>();
            alarm->kind = tarvo::ScheduleKind::Daily;
            alarm->hour = 7;
            alarm->minute = 30;
            alarm->message = texts.next();
            if (!std::string_view(tarvo::trim(alarm->message)).empty()) {
                state.alarms.add(std::move(alarm));
            }
            break;
        }
        case 6: {
            const std::string popup = texts.next();
            const std::string address = texts.next();
            // An item without a name is read with its address for one.
            if (!std::string_view(tarvo::trim(address)).empty() &&
                !std::string_view(tarvo::trim(popup)).empty()) {
                auto item = tarvo::LaunchButton::createFavoritesItem(services, popup, "x", 1);
                item->setUrlTarget(address);
                state.favorites.insertItem(std::move(item), nullptr);
            }
            break;
        }
        case 7: {
            const std::string name = texts.next();
            if (!std::string_view(tarvo::trim(name)).empty()) {
                state.favorites.insertSubmenu(state.favorites.createMenu(name, nullptr), nullptr);
            }
            break;
        }
        case 8:
            // A folder the box was left in is a full path ("default" stands
            // for none).
            state.fileDialogs.place(data.ConsumeIntegralInRange(0, 3)).folder = "/" + texts.next();
            break;
        default:
            // The settings' texts are written as they stand, so only what
            // has no white space at its ends comes back.
            state.settings.CategoryOnEntry = std::string(tarvo::trim(texts.next()));
            break;
        }
    }
}

void compare(const tarvo::AppState& a, const tarvo::AppState& b) {
    if (a.model.categoryCount() > 0) {
        same("category count", std::to_string(a.model.categoryCount()),
             std::to_string(b.model.categoryCount()));
    }
    for (int c = 0; c < a.model.categoryCount(); ++c) {
        same("category name", a.model.category(c)->name, b.model.category(c)->name);
        for (int slot = 0; slot < 100; ++slot) {
            const tarvo::LaunchButton* x = a.model.buttonAt(c, slot);
            const tarvo::LaunchButton* y = b.model.buttonAt(c, slot);
            if (!x || !y) {
                same("button present", x ? "yes" : "no", y ? "yes" : "no");
                continue;
            }
            same("target", x->target(), y->target());
            same("popup text", x->popupText(), y->popupText());
            same("button text", x->buttonText(), y->buttonText());
            same("parameters", x->parameters(), y->parameters());
        }
    }
    same("alarm count", std::to_string(a.alarms.count()), std::to_string(b.alarms.count()));
    for (int i = 0; i < a.alarms.count(); ++i) {
        same("alarm message", a.alarms.at(i)->message, b.alarms.at(i)->message);
    }
    const auto& mine = a.favorites.root()->entries;
    const tarvo::FavoritesMenu* theirs = b.favorites.root();
    same("favorites count", std::to_string(mine.size()),
         std::to_string(theirs ? theirs->entries.size() : 0));
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const auto& e = theirs->entries[i];
        if (mine[i].submenu()) {
            same("favorites menu name", mine[i].submenu()->name,
                 e.submenu() ? e.submenu()->name : "-");
        } else {
            same("favorites item", mine[i].item->popupText() + "|" + mine[i].item->target(),
                 e.item ? e.item->popupText() + "|" + e.item->target() : "-");
        }
    }
    for (int row = 0; row < 4; ++row) {
        same("file box folder", a.fileDialogs.place(row).folder, b.fileDialogs.place(row).folder);
    }
    same("start-up category", a.settings.CategoryOnEntry, b.settings.CategoryOnEntry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const InProgramFolder inProgramFolder(programFolder().path);
    FuzzedDataProvider data(bytes, size);
    FixedClock clock;
    tarvo::NoShell shell;
    CountingUi ui;
    const tarvo::Services services{shell, clock, ui};

    tarvo::AppState set(programFolder().path);
    Texts texts{data};
    build(set, services, data, texts);

    tarvo::UnwritableValue refused;
    const std::optional<std::string> written =
        tarvo::serializeConfiguration(set, clock.now(), refused);
    if (!written) {
        if (!texts.unstorable || !tarvo::isUnstorableCharacter(refused.character)) {
            fail("the save was refused for no such character", refused.owner, refused.field);
        }
        return 0;
    }

    tarvo::AppState read(programFolder().path);
    CountingUi readUi;
    const tarvo::Services readServices{shell, clock, readUi};
    if (tarvo::loadConfiguration(read, readServices, "fuzz.cfg",
                                 tarvo::ConfigurationText(*written)) != 9) {
        fail("the written file is not read as version 9", *written, readUi.last);
    }
    if (readUi.shown != 0) {
        fail("reading the written file showed a message", *written, readUi.last);
    }
    compare(set, read);
    return 0;
}
