#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// What the icon theme answered to the look-ups the first screen needed,
// kept in a small file of ours so that the next start draws without
// reading the theme's index. The answers hold while the stamps do: the
// modification times of the theme folders and of their index.theme files.
// It is only a cache: a file that is missing, damaged or stale is read as
// no answers at all.
struct ThemeAnswers {
    std::string theme;
    // A path and its modification time (nanoseconds), -1 for a path missing.
    std::vector<std::pair<std::string, std::int64_t>> stamps;
    // A look-up's key and the picture file it answered, empty for none.
    std::map<std::string, std::string> answers;
};

// The stamps of the theme `theme` (and of hicolor, every theme's fallback)
// under each of the search folders.
std::vector<std::pair<std::string, std::int64_t>>
themeStamps(const std::vector<std::string>& searchFolders, const std::string& theme);

std::string writeThemeAnswers(const ThemeAnswers& answers);
std::optional<ThemeAnswers> readThemeAnswers(std::string_view text);

// The answers of `text` when they were given for `theme` with the same
// stamps as now.
std::optional<ThemeAnswers>
validThemeAnswers(std::string_view text, const std::string& theme,
                  const std::vector<std::pair<std::string, std::int64_t>>& stamps);

} // namespace tarvo
