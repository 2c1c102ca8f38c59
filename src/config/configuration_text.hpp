#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvo {

// Configuration files end their lines with CR LF on every platform.
inline constexpr std::string_view configurationLineEnd = "\r\n";

// The bytes of a configuration file. Nothing when it cannot be read: then
// `error` says why, or is empty when nothing at all is at the path (a file
// that is missing, as opposed to one that is there and cannot be read).
std::optional<std::string> readConfigurationBytes(const std::string& path, std::error_code& error);

// A configuration file read into memory once, for the section readers to
// scan. Lines end at LF; a CR before it is dropped, as text-mode reading
// does. A Ctrl-Z marked the end of a file for earlier versions: one at the
// end, with nothing but white space and more of them after it, is dropped
// with what follows, as it always was; one with text after it is taken out
// and the text after it read (strayEndOfFileLine() tells where it was, so
// that the reader can say so rather than lose the rest). Only the lines that name a
// section, and those that begin with "CATEGORY" (which divide the buttons
// into their categories), are indexed: the readers walk their sections line
// by line, so a large file costs its bytes and no table of its lines.
class ConfigurationText {
public:
    explicit ConfigurationText(std::string bytes);
    static std::optional<ConfigurationText> readFile(const std::string& path);
    // The same, telling why the file was not read (see readConfigurationBytes).
    static std::optional<ConfigurationText> readFile(const std::string& path,
                                                     std::error_code& error);

    bool empty() const { return bytes_->empty(); }
    // The line (from 1) of the first Ctrl-Z that text followed; 0 when none did.
    int strayEndOfFileLine() const { return strayEndOfFileLine_; }
    // The first line as read, without its line end.
    std::string_view firstLine() const;

    // Lines by the offsets of their bytes: from the line that starts at
    // `begin` up to the one that starts at `end`.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // The lines of a section: from after the first line, anywhere, that is
    // the section name, up to the first later line that is one of `stops`
    // (or the end). Nothing when the section name does not occur.
    std::optional<Range> section(std::string_view name,
                                 const std::vector<std::string_view>& stops) const;

    // Steps through the lines of a range, each without surrounding white
    // space. It points into the text, which must neither end nor move while
    // it is in use.
    class Lines {
    public:
        // False after the last line of the range.
        bool next(std::string_view& line);
        // The same, the line as read (without its line end only).
        bool nextAsRead(std::string_view& line);
        // Where the line after the one read last starts.
        std::size_t position() const { return at_; }

    private:
        friend class ConfigurationText;
        Lines(std::string_view bytes, Range range)
            : bytes_(bytes), at_(range.begin), end_(range.end) {}

        std::string_view bytes_;
        std::size_t at_;
        std::size_t end_;
    };
    Lines lines(Range range) const { return Lines(*bytes_, range); }
    // The bytes, shared with whoever keeps views into them past the text's
    // own life (the favorites items of a long list).
    std::shared_ptr<const std::string> sharedBytes() const { return bytes_; }

    // Every line that begins with "CATEGORY" in any letter case (followed by
    // anything), in the order of the file: where it starts and where the
    // line after it starts.
    const std::vector<Range>& categoryLines() const { return categoryLines_; }

private:
    // A line that is a section name: where it starts, where the next line
    // starts, and which name it is.
    struct SectionLine {
        std::size_t begin;
        std::size_t next;
        std::string_view name;
    };
    // Shared, and never changed after the constructor: they stay where they
    // are when the text moves.
    std::shared_ptr<std::string> bytes_;
    int strayEndOfFileLine_ = 0;
    std::vector<SectionLine> sectionLines_;
    std::vector<Range> categoryLines_;
};

} // namespace tarvo
