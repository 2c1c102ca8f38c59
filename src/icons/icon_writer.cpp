/*
 * Copies one icon group out of a program module and lays it out as an icon file. extractIconGroup
 * gets views of the stored images, and each image's header is parsed into a GroupImage that owns a
 * copy of the bytes. iconFileBytes then builds the whole file in memory from the group, and
 * writeIconFile puts it on disk. Each stage gives all or nothing: one image that cannot be parsed
 * drops the whole group, and a group that cannot be laid out gives no file.
 */
#include "icons/icon_writer.hpp"

#include "icons/little_endian.hpp"
#include "model/files.hpp"

#include <algorithm>

namespace tarvo::icons {

namespace {

// Far beyond any real image, and small enough that the mask arithmetic
// below stays well inside 64 bits.
constexpr std::uint64_t maxSide = 1u << 16;
// Limits planes times bits per pixel, not the bits field alone.
constexpr std::uint64_t maxDepth = 64;

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so with put16 the bytes come out lowest first: 0x00010203 is written as 03 02 01
// 00.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Rows are padded to whole 4-byte units: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8 bytes.
std::uint64_t rowBytes(std::uint64_t width, std::uint64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// A compressed image: its size and depth from its header chunk.
std::optional<GroupImage> pngImage(Bytes image) {
    // Signature, chunk length and type, then 13 bytes of chunk data: the size test comes first so
    // that every fixed offset read below lies inside the image.
    if (image.size() < 8 + 8 + 13 || u32be(image, 8) != 13 ||
        !std::equal(image.begin() + 12, image.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    const std::uint32_t width = u32be(image, 16);
    const std::uint32_t height = u32be(image, 20);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        return std::nullopt;
    }
    // Channels per pixel, indexed by the PNG colour type; 0 marks a type the format does not
    // define.
    static constexpr int channelsOf[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint8_t colourType = image[25];
    if (colourType > 6 || channelsOf[colourType] == 0) {
        return std::nullopt;
    }
    GroupImage out;
    out.png = true;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.planes = 1;
    // The header gives bits per channel: 8 bits with colour type 6 (four channels) make 32.
    out.bitsPerPixel = image[24] * channelsOf[colourType];
    return out;
}

// A bitmap: its header's fields, and its masks, which must lie inside it.
std::optional<GroupImage> bitmapImage(Bytes image) {
    if (image.size() < 40) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = u32(image, 0);
    const auto width = static_cast<std::int32_t>(u32(image, 4));
    const auto doubleHeight = static_cast<std::int32_t>(u32(image, 8));
    const std::uint16_t planes = u16(image, 12);
    const std::uint16_t bits = u16(image, 14);
    const std::uint64_t depth = std::uint64_t{planes} * bits;
    // Negative sizes are refused along with zero. The height must be at least 2 because it covers
    // both masks, and half of it is the picture's height.
    if (headerSize < 40 || headerSize > image.size() || width <= 0 || doubleHeight < 2 ||
        static_cast<std::uint64_t>(width) > maxSide ||
        static_cast<std::uint64_t>(doubleHeight / 2) > maxSide || depth == 0 || depth > maxDepth) {
        return std::nullopt;
    }
    const auto height = static_cast<std::uint64_t>(doubleHeight / 2);
    // The colour table: as many entries as the header says it uses, or all
    // that the depth can index.
    std::uint64_t colours = u32(image, 32);
    if (colours == 0) {
        colours = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
    }
    // The parts follow each other: header, colour table, colour mask, transparency mask. For 32 by
    // 32 pixels at 8 bits with a 40-byte header and 256 colours, the colour mask starts at 40 +
    // 1024 = 1064, the transparency mask at 1064 + 1024 = 2088, and the end is 2088 + 128 = 2216.
    const std::uint64_t colourMaskAt = headerSize + 4 * colours;
    const std::uint64_t transparencyMaskAt =
        colourMaskAt + height * rowBytes(static_cast<std::uint64_t>(width), depth);
    // The transparency mask has 1 bit per pixel whatever the colour depth. Checking its end covers
    // every part before it; extra bytes after it are accepted.
    const std::uint64_t end = transparencyMaskAt + height * rowBytes(width, 1);
    if (end > image.size()) {
        return std::nullopt;
    }
    GroupImage out;
    out.width = width;
    out.height = static_cast<int>(height);
    out.planes = planes;
    out.bitsPerPixel = bits;
    out.colourMaskAt = static_cast<std::size_t>(colourMaskAt);
    out.transparencyMaskAt = static_cast<std::size_t>(transparencyMaskAt);
    return out;
}

std::optional<GroupImage> groupImage(Bytes image) {
    const bool png =
        image.size() >= 8 && std::equal(image.begin(), image.begin() + 8, pngSignature);
    std::optional<GroupImage> out = png ? pngImage(image) : bitmapImage(image);
    // The image is copied whole from its first byte, so the mask offsets found above also hold in
    // the copy.
    if (out) {
        out->bytes.assign(image.begin(), image.end());
    }
    return out;
}

} // namespace

std::optional<IconGroup> extractIconGroup(Bytes module, int iconIndex) {
    const auto images = moduleGroupImages(module, iconIndex);
    if (!images) {
        return std::nullopt;
    }
    IconGroup group;
    group.images.reserve(images->size());
    for (const Bytes image : *images) {
        std::optional<GroupImage> copied = groupImage(image);
        if (!copied) {
            return std::nullopt;
        }
        group.images.push_back(std::move(*copied));
    }
    return group;
}

std::optional<IconGroup> extractIconGroup(std::string_view programFile, int iconIndex,
                                          std::error_code* readError) {
    std::error_code error;
    const auto bytes = files::readAll(std::string(programFile), maxFileBytes, &error);
    // Cleared on success too, so a caller can tell a file without the icon from one that could not
    // be read.
    if (readError) {
        *readError = bytes ? std::error_code{} : error;
    }
    if (!bytes) {
        return std::nullopt;
    }
    // The view points into the local `bytes`, but the returned group owns its copies and can
    // outlive it.
    return extractIconGroup(
        Bytes(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), iconIndex);
}

std::string iconFileBytes(const IconGroup& group) {
    const std::size_t count = group.images.size();
    // The count is stored in 16 bits, so 65535 images is the most the header can state.
    if (count == 0 || count > 0xFFFF) {
        return {};
    }
    // Summed in 64 bits so that the test below sees the true size; sizes and offsets in the file
    // have only 32 bits.
    std::uint64_t total = 6 + 16 * std::uint64_t{count};
    for (const GroupImage& image : group.images) {
        total += image.bytes.size();
    }
    if (total > 0xFFFFFFFFu) {
        return {};
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(total));
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(count));
    // Image data starts right after the directory: with two images the first is at 6 + 32 = 38,
    // and if it has 2216 bytes the second is at 2254.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * count);
    for (const GroupImage& image : group.images) {
        const std::int64_t depth = image.colourDepth();
        // A side of 256 does not fit in a byte and is written as 0, which icon files read as 256.
        out += static_cast<char>(image.width & 0xFF);
        out += static_cast<char>(image.height & 0xFF);
        // The colour count is given only below 8 bits, as 4 bits give 16; from 8 bits on it would
        // not fit in the byte, and 0 is written.
        out += static_cast<char>(depth >= 0 && depth < 8 ? 1 << depth : 0);
        out += '\0';
        put16(out, static_cast<std::uint32_t>(image.planes));
        put16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
        put32(out, static_cast<std::uint32_t>(image.bytes.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.bytes.size());
    }
    for (const GroupImage& image : group.images) {
        const std::size_t at = out.size();
        out.append(reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size());
        // The image size a bitmap's header may carry is left to the reader
        // to work out; a compressed image has no such field.
        if (!image.png && image.bytes.size() >= 24) {
            // Bytes 20 to 23 are cleared only in the output, with the length unchanged so the
            // offsets already written stay right. In a compressed image the same bytes hold the
            // height and must be kept.
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 20), 4, '\0');
        }
    }
    return out;
}

// An empty layout is reported as invalid_argument before anything is done at `path`; otherwise the
// result of the file creation is passed on.
std::error_code writeIconFile(const IconGroup& group, const std::string& path) {
    const std::string bytes = iconFileBytes(group);
    if (bytes.empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return files::createAtomically(path, bytes);
}

} // namespace tarvo::icons
