#pragma once

// Copying one icon out of a program into an icon file of its own (".ico",
// the layout every icon reader knows), so that drawing the button needs
// only that small file.

#include "icons/icon_files.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvo::icons {

// One image of an icon group, as the program stores it, and what its header
// says of it.
struct GroupImage {
    bool png = false; // a compressed image: no bitmap header, no masks
    int width = 0;    // the header's width
    int height = 0;   // half the header's height, which counts both masks
    int planes = 0;   // the header's planes
    int bitsPerPixel = 0;
    std::vector<std::uint8_t> bytes; // the image resource as stored
    // Where the colour mask and the transparency mask start in `bytes`
    // (both 0 for a compressed image).
    std::size_t colourMaskAt = 0;
    std::size_t transparencyMaskAt = 0;

    // Planes times bits per pixel.
    std::int64_t colourDepth() const { return std::int64_t{planes} * bitsPerPixel; }
};

// The images of one icon group, in the order of the group's directory.
struct IconGroup {
    std::vector<GroupImage> images;
};

// Icon group `iconIndex` of a module (in resource order, the numbering of
// the button's icon index), every image of it copied; nothing when the
// module has no such group or any image of it is missing or damaged.
std::optional<IconGroup> extractIconGroup(Bytes module, int iconIndex);
// The same of a file. When the file cannot be read, `readError` (when
// given) says why; it stays clear when the file was read and holds no such
// icon.
std::optional<IconGroup> extractIconGroup(std::string_view programFile, int iconIndex,
                                          std::error_code* readError = nullptr);

// The group in the icon file layout: the header (0, 1, the image count),
// one 16-byte entry per image (the header's width and half its height in a
// byte each, the colour count, planes and bits, the image's size and
// offset), then the images in the same order, each bitmap's image-size
// field written as 0. Empty when the group cannot be held by the layout (no
// image, or more than it can count).
std::string iconFileBytes(const IconGroup& group);

// Writes the group as a new icon file at `path`, whole or not at all, and
// never over an existing one (std::errc::file_exists). An empty code on success.
std::error_code writeIconFile(const IconGroup& group, const std::string& path);

} // namespace tarvo::icons
