#pragma once

#include "app/startup.hpp"
#include "config/configuration_manager.hpp"
#include "state/command_row.hpp"

#include <functional>
#include <memory>
#include <string_view>

namespace tarvo {

// The start's load, from the window's first showing to its end. It shows
// the start-up category at once and reads the others from the event loop,
// categoriesPerTurn categories a turn, so the window paints and
// answers meanwhile. What the
// user does in the meantime needs the whole model: it is held back while
// the load runs, or the load is finished first.
class StartLoad {
public:
    static constexpr int categoriesPerTurn = 8;

    // Runs `work` from the event loop, once what waits there (the first
    // paint among it) is done.
    using Post = std::function<void(std::function<void()> work)>;
    // Told at the end of the load, with whether the starter categories are
    // to be offered.
    using Ended = std::function<void(bool offerStarters)>;

    StartLoad(Startup& startup, ConfigurationManager& configurations, Post post, Ended ended);
    StartLoad(const StartLoad&) = delete;
    StartLoad& operator=(const StartLoad&) = delete;

    // The window shows: the first use's migration, then the load begun with
    // the start-up category in place; the rest follows from the event loop.
    void begin();
    bool running() const { return load_ != nullptr; }
    // Before anything the user asks for or the clock brings: the load is
    // finished now. False when it cannot be yet: a box shown by the load
    // itself is open, and that wait is what the request came from.
    bool finishBeforeAnything();
    // While the load runs, the commands that need the whole model are
    // disabled; those that need nothing of it stay available.
    bool holdsBack(const CommandRow* row) const;
    // A popup greyed while the load runs: the favorites are read at its end.
    bool holdsBackPopup(std::string_view title) const;

private:
    void step();
    void end();

    Startup& startup_;
    ConfigurationManager& configurations_;
    Post post_;
    Ended ended_;
    // The configuration's load, while it runs.
    std::unique_ptr<ConfigurationLoad> load_;
    // A step or the end is running (it may show a box).
    bool stepRunning_ = false;
};

} // namespace tarvo
