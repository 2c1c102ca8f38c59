#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Configuration files end their lines with CR LF on every platform.
inline constexpr std::string_view configurationLineEnd = "\r\n";

// A configuration file read into memory once and split into lines, for the
// section readers to scan. Lines end at LF; a CR before it is dropped, as
// text-mode reading does, and so is everything from a Ctrl-Z on.
class ConfigurationText {
public:
    explicit ConfigurationText(std::string bytes);
    static std::optional<ConfigurationText> readFile(const std::string& path);

    std::size_t lineCount() const { return lines_.size(); }
    // The line as read, without its line end.
    std::string_view rawLine(std::size_t index) const;
    // The line without surrounding white space.
    std::string_view line(std::size_t index) const;

    // The lines of a section: from after the first line, anywhere, that is
    // the section name, up to the first later line that is one of `stops`
    // (or the end). Nothing when the section name does not occur.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::optional<Range> section(std::string_view name,
                                 const std::vector<std::string_view>& stops) const;
    bool isOneOf(std::size_t index, const std::vector<std::string_view>& names) const;

private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };
    std::string bytes_;
    std::vector<Span> lines_;
};

} // namespace tarvo
