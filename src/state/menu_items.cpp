/*
 * Doubles ampersands for menu captions and turns command numbers back into list positions, each
 * list having its own half-open range of numbers.
 */
#include "state/menu_items.hpp"

#include "model/launch_model.hpp"
#include "model/text.hpp"
#include "state/commands.hpp"

namespace tarvo {

std::string menuName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        shown += c;
        if (c == '&') {
            shown += '&';
        }
    }
    return shown;
}

std::optional<std::string> configurationForCommand(const std::vector<std::string>& names, int id) {
    const int k = id - command::firstConfiguration;
    // The offset must fall inside both the command range and the names: with three names, an
    // offset of 3 gives nothing. Negative offsets are refused before the cast to an unsigned
    // index.
    if (k < 0 || id >= command::endConfigurations || k >= static_cast<int>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(k)];
}

std::optional<int> categoryForCommand(const LaunchModel& model, int id) {
    if (id < command::firstCategory || id >= command::endCategories) {
        return std::nullopt;
    }
    const int index = id - command::firstCategory;
    // Index 0 is a valid result, distinct from the empty one given when the model has no such
    // category.
    return model.category(index) ? std::optional<int>(index) : std::nullopt;
}

std::optional<int> categoryForWindowMenuCommand(const LaunchModel& model, int id) {
    if (id < command::firstWindowMenuCategory || id >= command::endWindowMenuCategories) {
        return std::nullopt;
    }
    const int index = id - command::firstWindowMenuCategory;
    return model.category(index) ? std::optional<int>(index) : std::nullopt;
}

} // namespace tarvo
