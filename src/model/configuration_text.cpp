#include "model/configuration_text.hpp"

#include "model/files.hpp"
#include "model/text.hpp"

namespace tarvo {

ConfigurationText::ConfigurationText(std::string bytes) : bytes_(std::move(bytes)) {
    const std::size_t end = bytes_.find('\x1a');
    if (end != std::string::npos) {
        bytes_.resize(end);
    }
    lines_.reserve(bytes_.size() / 24 + 1);
    std::size_t start = 0;
    while (start < bytes_.size()) {
        std::size_t newline = bytes_.find('\n', start);
        const std::size_t stop = newline == std::string::npos ? bytes_.size() : newline;
        std::size_t length = stop - start;
        if (newline != std::string::npos && length > 0 && bytes_[stop - 1] == '\r') {
            --length;
        }
        lines_.push_back(Span{start, length});
        start = stop + 1;
    }
}

std::optional<ConfigurationText> ConfigurationText::readFile(const std::string& path) {
    std::optional<std::string> bytes = files::readAll(path);
    if (!bytes) {
        return std::nullopt;
    }
    return ConfigurationText(std::move(*bytes));
}

std::string_view ConfigurationText::rawLine(std::size_t index) const {
    const Span& s = lines_[index];
    return std::string_view(bytes_).substr(s.offset, s.length);
}

std::string_view ConfigurationText::line(std::size_t index) const {
    return trim(rawLine(index));
}

bool ConfigurationText::isOneOf(std::size_t index,
                                const std::vector<std::string_view>& names) const {
    const std::string_view text = line(index);
    for (std::string_view name : names) {
        if (equalsNoCase(text, name)) {
            return true;
        }
    }
    return false;
}

std::optional<ConfigurationText::Range>
ConfigurationText::section(std::string_view name,
                           const std::vector<std::string_view>& stops) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!equalsNoCase(line(i), name)) {
            continue;
        }
        Range range{i + 1, lines_.size()};
        for (std::size_t j = i + 1; j < lines_.size(); ++j) {
            if (isOneOf(j, stops)) {
                range.end = j;
                break;
            }
        }
        return range;
    }
    return std::nullopt;
}

} // namespace tarvo
