#include "app/start_load.hpp"

#include "app/commands.hpp"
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
    const bool more = load_->step();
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

bool StartLoad::holdsBack(int id) const {
    if (!running()) {
        return false;
    }
    switch (id) {
    case command::exit:
    case command::helpTopics:
    case command::about:
    case command::website:
    case command::webBrowser:
    case command::emailUtility:
    case command::startScreenSaver:
    case command::screenSaverPicture:
    case command::quickHelpConfigurations:
    case command::quickHelpButtons:
    case command::quickHelpCategories:
    case command::quickHelpTrayIcon:
    case command::tutorial:
        return false;
    default:
        return true;
    }
}

bool StartLoad::holdsBackPopup(std::string_view title) const {
    return running() && isFavoritesTitle(title);
}

} // namespace tarvo
