#pragma once

#include "state/menu_items.hpp"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo {

// One command of the menus and keys: what it does and what the menus ask of
// it. Each feature gives the rows of its own commands; the controller joins
// them into one table.
struct CommandRow {
    int id = 0;
    std::function<void()> run{};
    // Empty: always enabled.
    std::function<bool(MenuPlace)> enabled{};
    // Empty: no check mark.
    std::function<bool()> checked{};
    // Empty: a greyed command's key does nothing. Else, while this holds of
    // a greyed command, its key runs the handler, which refuses with a
    // message saying why.
    std::function<bool(MenuPlace)> refusesAloud{};
    // The window and tray menus' copy of the command: empty follows the bar's
    // enabling, else the copy's own rule.
    std::function<bool()> enabledInCopy{};
    // Needs nothing of the model: stays enabled while the start's load is
    // under way.
    bool availableDuringLoad = false;
};

// Identifiers given out at run time, for the items of a list.
struct CommandRange {
    int first = 0;
    int end = 0;
    std::function<void(int id)> run{};
    std::function<bool(int id)> checked{};
};

// What a feature exports: its commands and its ranges.
struct CommandRows {
    std::vector<CommandRow> commands;
    std::vector<CommandRange> ranges;

    CommandRows& operator+=(CommandRows more) {
        for (CommandRow& row : more.commands) {
            commands.push_back(std::move(row));
        }
        for (CommandRange& range : more.ranges) {
            ranges.push_back(std::move(range));
        }
        return *this;
    }
};

} // namespace tarvo
