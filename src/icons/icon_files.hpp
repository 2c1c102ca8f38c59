#pragma once

// Reading icons out of icon files (".ico") and out of program modules (".exe",
// ".dll", ".icl": 32/64-bit PE or 16-bit NE files), on the standard library
// alone. The input may be damaged or hostile: every offset, size and count is
// checked against the buffer, and a file that does not add up gives no icon.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarvo::icons {

using Bytes = std::span<const std::uint8_t>;

enum class FileKind {
    Unknown,
    IconFile, // ".ico": one icon made of several images
    Module,   // ".exe", ".dll", ".icl": the icon groups of a PE or NE module
};

// By extension, in any case.
FileKind kindOf(std::string_view path);

struct IconImage {
    enum class Format {
        Png,  // `png` holds the compressed image as stored
        Rgba, // `rgba` holds width * height pixels, 4 bytes each (R, G, B, A), top row first
    };
    Format format = Format::Rgba;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // of the stored image
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> rgba;
};

// The largest file the path overloads read; bigger files have no icons.
inline constexpr std::uint64_t maxFileBytes = 64u * 1024 * 1024;

// How many icons the file holds: 1 for a readable icon file, the number of
// icon groups of a module (in resource order), 0 when none can be found.
int iconCount(Bytes bytes, FileKind kind);
int iconCount(std::string_view path);

// The image of icon `index` closest to `preferredSize` pixels (a tie goes to
// more colours, then to the larger image), or nothing when the icon or every
// one of its images is missing or damaged.
std::optional<IconImage> extractIcon(Bytes bytes, FileKind kind, int index, int preferredSize = 32);
std::optional<IconImage> extractIcon(std::string_view path, int index, int preferredSize = 32);

// The images of icon `index` a picture drawn at each of `sizes` pixels
// takes (each chosen as extractIcon chooses), each image once, smallest
// first: a screen at a scale of 2 draws a 32-pixel icon from the image
// chosen for 64. The file is read once.
std::vector<IconImage> extractIconImages(std::string_view path, int index,
                                         std::span<const int> sizes);

// The images of icon group `index` of a module as they are stored, in the
// order of the group's directory (a view into `bytes`); nothing when the
// module, the group or any image the group names cannot be found, so that a
// copy of the icon is whole or not made at all.
std::optional<std::vector<Bytes>> moduleGroupImages(Bytes bytes, int index);

} // namespace tarvo::icons
