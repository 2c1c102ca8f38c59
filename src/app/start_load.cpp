#include "app/start_load.hpp"

#include "app/menus.hpp"

#include <utility>

namespace tarvo {

StartLoad::StartLoad(Startup& startup, ConfigurationManager& configurations, Post post, Ended ended)
    : startup_(startup), configurations_(configurations), post_(std::move(post)),
      ended_(std::move(ended)) {}

void StartLoad::begin() {
    startup_.beginFirstDisplay(load_);
    post_([this] { step(); });
}

void StartLoad::step() {
    if (!running() || stepRunning_) {
        return;
    }
    stepRunning_ = true;
    // A turn of the loop a category would cost more than the reading;
    // a category holds at most a grid of buttons, so a few a turn keep the
    // user's input waiting for a millisecond or two at most.
    bool more = true;
    for (int read = 0; more && read < categoriesPerTurn; ++read) {
        more = load_->step();
    }
    stepRunning_ = false;
    if (more) {
        post_([this] { step(); });
    } else {
        end();
    }
}

bool StartLoad::finishBeforeAnything() {
    if (!running()) {
        return true;
    }
    if (stepRunning_) {
        return false;
    }
    end();
    return true;
}

void StartLoad::end() {
    stepRunning_ = true;
    const bool offerStarters = configurations_.endStartupLoad(*load_);
    load_.reset();
    stepRunning_ = false;
    ended_(offerStarters);
}

bool StartLoad::holdsBack(const CommandRow* row) const {
    // Only the commands that need nothing of the model say so in their row.
    return running() && !(row && row->availableDuringLoad);
}

bool StartLoad::holdsBackPopup(std::string_view title) const {
    return running() && isFavoritesTitle(title);
}

} // namespace tarvo
