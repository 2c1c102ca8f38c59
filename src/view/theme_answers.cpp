/*
 * Stores the icon theme's answers as lines of tab-separated fields and reads them back.
 * themeStamps notes the state of the theme on disk, writeThemeAnswers saves it with the answers,
 * and validThemeAnswers later accepts the text if theme and fresh stamps are equal to the saved
 * ones. Reading is strict: one line that does not fit rejects the whole text.
 */
#include "view/theme_answers.hpp"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace tarvo {

namespace {

// The first line must match this exactly, so changing the number makes files in an older layout
// count as having no answers.
constexpr std::string_view header = "tarvo theme answers 1";

// A path whose time cannot be read gives -1, so its appearing later changes the stamp and ends the
// answers' validity.
std::int64_t stampOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return -1;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// A field holds neither the separator nor a line break.
bool plain(std::string_view field) {
    return field.find_first_of("\t\r\n") == std::string_view::npos;
}

// The parts are views into the line and last as long as its text. Even an empty line gives one
// empty part, so parts[0] can be read without a check.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t tab = line.find('\t');
        parts.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return parts;
        }
        line.remove_prefix(tab + 1);
    }
}

} // namespace

// One search folder gives five stamps: itself, then folder and index.theme for both the theme and
// hicolor. When the theme is hicolor the loop stops early and gives three.
std::vector<std::pair<std::string, std::int64_t>>
themeStamps(const std::vector<std::string>& searchFolders, const std::string& theme) {
    std::vector<std::pair<std::string, std::int64_t>> stamps;
    for (const std::string& folder : searchFolders) {
        const std::filesystem::path root(folder);
        stamps.emplace_back(folder, stampOf(root));
        for (const std::string& name : {theme, std::string("hicolor")}) {
            for (const std::filesystem::path& path : {root / name, root / name / "index.theme"}) {
                stamps.emplace_back(path.string(), stampOf(path));
            }
            if (name == "hicolor") {
                break;
            }
        }
    }
    return stamps;
}

std::string writeThemeAnswers(const ThemeAnswers& answers) {
    std::string text(header);
    text += "\ntheme\t" + answers.theme + '\n';
    for (const auto& [path, stamp] : answers.stamps) {
        text += "stamp\t" + std::to_string(stamp) + '\t' + path + '\n';
    }
    for (const auto& [key, file] : answers.answers) {
        // A name the file cannot hold is asked of the theme again next time.
        if (plain(key) && plain(file)) {
            text += "answer\t" + key + '\t' + file + '\n';
        }
    }
    return text;
}

std::optional<ThemeAnswers> readThemeAnswers(std::string_view text) {
    ThemeAnswers read;
    bool first = true;
    bool named = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt; // cut short while being written
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != header) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        const std::vector<std::string_view> parts = fields(line);
        // A second theme line fails this test and falls through to the rejection below.
        if (parts[0] == "theme" && parts.size() == 2 && !named) {
            read.theme = parts[1];
            named = true;
        } else if (parts[0] == "stamp" && parts.size() == 3) {
            std::int64_t stamp = 0;
            const auto [rest, error] =
                std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), stamp);
            // The whole field must be a number: "12x" stops at the x and is rejected, while "-1"
            // is read as the stamp of a missing path.
            if (error != std::errc() || rest != parts[1].data() + parts[1].size()) {
                return std::nullopt;
            }
            read.stamps.emplace_back(std::string(parts[2]), stamp);
        } else if (parts[0] == "answer" && parts.size() == 3 && !parts[1].empty()) {
            read.answers[std::string(parts[1])] = std::string(parts[2]);
        } else {
            return std::nullopt;
        }
    }
    // Catches an empty text and one without a theme line.
    if (first || !named) {
        return std::nullopt;
    }
    return read;
}

std::optional<ThemeAnswers>
validThemeAnswers(std::string_view text, const std::string& theme,
                  const std::vector<std::pair<std::string, std::int64_t>>& stamps) {
    std::optional<ThemeAnswers> read = readThemeAnswers(text);
    // The stamps are compared in order too, so the same search folders in another order count as a
    // change.
    if (!read || read->theme != theme || read->stamps != stamps) {
        return std::nullopt;
    }
    return read;
}

} // namespace tarvo
