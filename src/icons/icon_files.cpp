/*
 * Finds icons in .ico files and in the resources of 32-bit, 64-bit and 16-bit Windows modules, and
 * decodes the image that suits a wanted size best. A path is classed by extension and read whole;
 * iconFileImages, or readModule with groupImages, then turns the bytes into a list of raw images,
 * and bestImage probes, ranks and decodes them. Until decoding, everything is a view into the
 * file's bytes, so that buffer must outlive the lists. Offsets and lengths taken from a file go
 * through slice or an equal check before use, and malformed data gives an empty result instead of
 * an exception.
 */
#include "icons/icon_files.hpp"

#include "icons/little_endian.hpp"
#include "model/files.hpp"
#include "model/path.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace tarvo::icons {

namespace {

// Bounds for what a real file holds, so a hostile one cannot make us work
// or allocate without end.
constexpr std::size_t maxEntries = 4096;
constexpr int maxDimension = 256;
// A module with more sections than this is refused, whereas an overlong resource directory is cut
// down to maxEntries.
constexpr std::size_t maxSections = 96;

// Resource type ids. A group (14) is a directory that names its images by id; the images
// themselves are separate resources of type 3.
constexpr std::uint16_t rtIcon = 3;
constexpr std::uint16_t rtGroupIcon = 14;

// All arithmetic on offsets is done in 64 bits, where sums of 32-bit fields
// cannot wrap.
bool fits(Bytes bytes, std::uint64_t offset, std::uint64_t length) {
    // The offset is tested first, so the subtraction cannot wrap. With 100 bytes, offset 90 and
    // length 20 fail because 20 is more than the 10 left.
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// A view of the asked part, without a copy, or nothing when some of it lies outside. A length of 0
// at the very end is still inside.
std::optional<Bytes> slice(Bytes bytes, std::uint64_t offset, std::uint64_t length) {
    if (!fits(bytes, offset, length)) {
        return std::nullopt;
    }
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

// Unchecked: callers read only inside a slice they checked.

// --- Images ----------------------------------------------------------------

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What probe learns from an image's header. The height is that of the visible picture, already
// halved for bitmaps, and bits counts a whole pixel, not one channel.
struct ImageInfo {
    bool png = false;
    int width = 0;
    int height = 0;
    int bits = 0;
};

bool isPng(Bytes image) {
    return image.size() >= 8 && std::equal(image.begin(), image.begin() + 8, pngSignature);
}

// Takes 64-bit unsigned values so that a PNG's 32-bit sizes are compared before they are narrowed
// to int.
bool saneSize(std::uint64_t width, std::uint64_t height) {
    return width >= 1 && height >= 1 && width <= maxDimension && height <= maxDimension;
}

// Reads just the header and turns away what decode could not use, so that bestImage can rank
// images without decoding them.
std::optional<ImageInfo> probe(Bytes image) {
    if (isPng(image)) {
        // The first chunk must be the 13-byte header.
        if (image.size() < 8 + 8 + 13 || u32be(image, 8) != 13 ||
            !std::equal(image.begin() + 12, image.begin() + 16, "IHDR")) {
            return std::nullopt;
        }
        // Behind the 8-byte signature come the chunk's length and type, 4 bytes each, so the
        // header's fields begin at 16.
        const std::uint32_t width = u32be(image, 16);
        const std::uint32_t height = u32be(image, 20);
        if (!saneSize(width, height)) {
            return std::nullopt;
        }
        int channels = 0;
        // The colour type gives the samples per pixel; a palette index (type 3) counts as one.
        // Other values are not valid PNG.
        switch (image[25]) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return std::nullopt;
        }
        // Byte 24 is the depth of one sample: 8 bits with the 4 channels of type 6 make 32 bits
        // per pixel.
        return ImageInfo{true, static_cast<int>(width), static_cast<int>(height),
                         image[24] * channels};
    }
    // 40 bytes is the classic bitmap info header, the smallest accepted here.
    if (image.size() < 40) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = u32(image, 0);
    const auto width = static_cast<std::int32_t>(u32(image, 4));
    // The height counts the colour rows and the mask rows.
    const auto doubleHeight = static_cast<std::int32_t>(u32(image, 8));
    const std::uint16_t planes = u16(image, 12);
    const std::uint16_t bits = u16(image, 14);
    const std::uint32_t compression = u32(image, 16);
    // A longer header is allowed, since decodeBitmap finds the palette by its stated size. A
    // stored height of 64 means 32 picture rows; a height of 1 halves to 0 and is refused, as are
    // negative heights and compressed data.
    if (headerSize < 40 || headerSize > image.size() || width <= 0 || doubleHeight <= 0 ||
        !saneSize(static_cast<std::uint64_t>(width),
                  static_cast<std::uint64_t>(doubleHeight / 2)) ||
        planes != 1 || compression != 0) {
        return std::nullopt;
    }
    // The depths decodeBitmap can unpack; 16-bit images are turned away here.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    return ImageInfo{false, width, doubleHeight / 2, bits};
}

// Bitmap rows are padded to whole 4-byte units. At 1 bit per pixel, 32 pixels take 4 bytes and 33
// take 8.
std::size_t rowBytes(int width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// Turns a probed bitmap into top-down RGBA. The stored parts follow one another: header, palette,
// colour rows, then a 1-bit mask. The info must come from probe on the same bytes, as the header
// is read here without a size check.
std::optional<IconImage> decodeBitmap(Bytes image, const ImageInfo& info) {
    const std::uint32_t headerSize = u32(image, 0);
    std::uint32_t colours = u32(image, 32);
    // A stored 0 stands for the full palette of the depth, 16 entries at 4 bits. Deeper images
    // then have none.
    if (colours == 0 && info.bits <= 8) {
        colours = 1u << info.bits;
    }
    // Applies to 24 and 32 bits too, where a palette may be present and has to be skipped to reach
    // the pixels.
    if (colours > 256) {
        return std::nullopt;
    }
    const std::size_t width = static_cast<std::size_t>(info.width);
    const std::size_t height = static_cast<std::size_t>(info.height);
    const std::size_t colourStride = rowBytes(info.width, info.bits);
    const std::size_t maskStride = rowBytes(info.width, 1);
    const std::uint64_t paletteAt = headerSize;
    // For 32 x 32 at 4 bits with a 40-byte header: the palette takes 64 bytes, colour rows start
    // at 104 and take 16 x 32 = 512, so the mask starts at 616.
    const std::uint64_t colourAt = paletteAt + 4ull * colours;
    const std::uint64_t maskAt = colourAt + colourStride * height;
    const auto palette = slice(image, paletteAt, 4ull * colours);
    const auto colourRows = slice(image, colourAt, colourStride * height);
    if (!palette || !colourRows) {
        return std::nullopt;
    }
    // A missing mask leaves every pixel opaque rather than losing the image.
    const auto mask = slice(image, maskAt, maskStride * height);

    // 32-bit images of the old kind leave the alpha bytes 0 and rely on the mask.
    bool hasAlpha = false;
    if (info.bits == 32) {
        // Every fourth byte from 3 on is an alpha byte. Rows of 32-bit pixels need no padding, so
        // the step stays right across row ends.
        for (std::size_t i = 3; i < colourRows->size(); i += 4) {
            if ((*colourRows)[i] != 0) {
                hasAlpha = true;
                break;
            }
        }
    }

    IconImage out;
    out.format = IconImage::Format::Rgba;
    out.width = info.width;
    out.height = info.height;
    out.bitsPerPixel = info.bits;
    out.rgba.resize(width * height * 4);
    const auto bits = static_cast<std::size_t>(info.bits);
    for (std::size_t row = 0; row < height; ++row) {
        // Rows are stored bottom-up.
        const Bytes colour = colourRows->subspan(row * colourStride, colourStride);
        // Stored row 0 is the bottom one: in a 32-row image it goes to output row 31.
        std::uint8_t* target = out.rgba.data() + (height - 1 - row) * width * 4;
        for (std::size_t x = 0; x < width; ++x, target += 4) {
            std::uint8_t r = 0, g = 0, b = 0, a = 0xFF;
            if (bits <= 8) {
                const std::size_t bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit
                // 12: byte 1, shifted by 8 - 4 - 4 = 0, gives the low half.
                const unsigned index =
                    (colour[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A palette may be shorter than the depth allows; an index past its end leaves the
                // pixel black.
                if (index < colours) {
                    b = (*palette)[4 * index];
                    g = (*palette)[4 * index + 1];
                    r = (*palette)[4 * index + 2];
                }
            } else {
                const std::size_t at = x * (bits / 8);
                // Pixels, like palette entries, are stored blue first, while the output wants red
                // first.
                b = colour[at];
                g = colour[at + 1];
                r = colour[at + 2];
                if (hasAlpha) {
                    a = colour[at + 3];
                }
            }
            // The mask counts only where the image has no alpha of its own; a set bit makes the
            // pixel fully transparent.
            if (!hasAlpha && mask) {
                const std::uint8_t maskByte = (*mask)[row * maskStride + x / 8];
                if (maskByte & (0x80u >> (x % 8))) {
                    a = 0;
                }
            }
            target[0] = r;
            target[1] = g;
            target[2] = b;
            target[3] = a;
        }
    }
    return out;
}

// A PNG is handed on still compressed, with the size and depth that probe read. Its pixel data is
// not checked here, so a PNG that passes probe always counts as decoded.
std::optional<IconImage> decode(Bytes image, const ImageInfo& info) {
    if (!info.png) {
        return decodeBitmap(image, info);
    }
    IconImage out;
    out.format = IconImage::Format::Png;
    out.width = info.width;
    out.height = info.height;
    out.bitsPerPixel = info.bits;
    // A copy, because the view ends with the file's buffer.
    out.png.assign(image.begin(), image.end());
    return out;
}

// The best image first; the first that decodes wins, so one damaged image
// does not cost the icon.
std::optional<IconImage> bestImage(const std::vector<Bytes>& images, int preferredSize) {
    struct Candidate {
        Bytes bytes;
        ImageInfo info;
    };
    std::vector<Candidate> candidates;
    for (const Bytes image : images) {
        // Images that probe refuses drop out here and take no part in the ranking.
        if (const auto info = probe(image)) {
            candidates.push_back({image, *info});
        }
    }
    // The longer side stands for the size, so a 32 x 16 image counts as 32.
    const auto distance = [preferredSize](const ImageInfo& info) {
        return std::abs(std::max(info.width, info.height) - preferredSize);
    };
    // Nearest size first, then more colours, then the larger. For a wanted 32, images of 16 and 48
    // are both 16 away: the deeper one leads, and at equal depth the 48. Full ties keep the file's
    // order.
    std::stable_sort(
        candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            if (distance(a.info) != distance(b.info)) {
                return distance(a.info) < distance(b.info);
            }
            if (a.info.bits != b.info.bits) {
                return a.info.bits > b.info.bits;
            }
            return std::max(a.info.width, a.info.height) > std::max(b.info.width, b.info.height);
        });
    for (const Candidate& candidate : candidates) {
        if (auto image = decode(candidate.bytes, candidate.info)) {
            return image;
        }
    }
    return std::nullopt;
}

// --- Icon files --------------------------------------------------------------

// The images of an icon file, those whose bytes lie inside the file.
std::vector<Bytes> iconFileImages(Bytes file) {
    std::vector<Bytes> images;
    const auto header = slice(file, 0, 6);
    // The reserved word must be 0 and the type 1, which means icon; cursor files carry 2 and are
    // refused.
    if (!header || u16(*header, 0) != 0 || u16(*header, 2) != 1) {
        return images;
    }
    const std::size_t count = std::min<std::size_t>(u16(*header, 4), maxEntries);
    const auto entries = slice(file, 6, 16ull * count);
    // A directory that is cut short gives no images at all, while a single entry pointing outside
    // the file is skipped below.
    if (!entries) {
        return images;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes entry = entries->subspan(16 * i, 16);
        // An entry holds the image's length at 8 and its offset from the file's start at 12.
        if (const auto image = slice(file, u32(entry, 12), u32(entry, 8))) {
            images.push_back(*image);
        }
    }
    return images;
}

// --- Modules -----------------------------------------------------------------

// What the icon code needs of a module: its icon groups in resource order
// (empty where a group's bytes cannot be found) and its icon images by id.
struct ModuleIcons {
    // The position in this list is the icon index callers pass, so an unreadable group keeps its
    // place and later icons do not shift.
    std::vector<std::optional<Bytes>> groups;
    std::vector<std::pair<std::uint16_t, Bytes>> images; // sorted by id
};

// Walks the resource tree of a PE file. read has to fill sections_ before fromRva can map an
// address, and root_ before directory can find an entry; the private helpers rely on that order.
class PeResources {
public:
    explicit PeResources(Bytes file) : file_(file) {}

    // Takes the offset of the "PE" signature. The 20-byte file header follows its 4 bytes, and the
    // optional header begins at 24.
    std::optional<ModuleIcons> read(std::uint32_t peAt) {
        const auto coff = slice(file_, peAt + 4ull, 20);
        if (!coff) {
            return std::nullopt;
        }
        const std::size_t sectionCount = u16(*coff, 2);
        const std::uint16_t optionalSize = u16(*coff, 16);
        const std::uint64_t optionalAt = peAt + 24ull;
        const auto optional = slice(file_, optionalAt, optionalSize);
        // The first 2 bytes of the optional header must be there, since the format word is read
        // from them next.
        if (!optional || optionalSize < 2 || sectionCount > maxSections) {
            return std::nullopt;
        }
        std::size_t directoriesAt = 0;
        switch (u16(*optional, 0)) {
        case 0x10B:
            directoriesAt = 96;
            break; // 32-bit
        case 0x20B:
            directoriesAt = 112;
            break; // 64-bit
        default:
            return std::nullopt;
        }
        // The resource table is the third data directory.
        const std::size_t resourceEntry = directoriesAt + 2 * 8;
        // The word just before the directories says how many there are. In a 32-bit file the
        // resource entry lies at 96 + 16 = 112, so the optional header must have at least 120
        // bytes.
        if (optionalSize < resourceEntry + 8 || u32(*optional, directoriesAt - 4) < 3) {
            return std::nullopt;
        }
        const std::uint32_t resourceRva = u32(*optional, resourceEntry);
        // The section table starts where the optional header ends by its stated size, not by the
        // size usual for its format.
        const auto table = slice(file_, optionalAt + optionalSize, 40ull * sectionCount);
        if (!table || resourceRva == 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < sectionCount; ++i) {
            const Bytes s = table->subspan(40 * i, 40);
            sections_.push_back({u32(s, 12), u32(s, 16), u32(s, 20)});
        }
        // Needs sections_, filled just above. The view runs to the end of the section's data, and
        // offsets inside the tree count from its start.
        const auto root = fromRva(resourceRva);
        if (!root) {
            return std::nullopt;
        }
        root_ = *root;

        ModuleIcons icons;
        for (const Entry& group : typeEntries(rtGroupIcon)) {
            // Stored even when data finds nothing, to keep the numbering of the icons.
            icons.groups.push_back(data(group.target));
        }
        // Images are found by id; named ones cannot be.
        for (const Entry& image : typeEntries(rtIcon)) {
            if (image.name <= 0xFFFF) {
                if (const auto bytes = data(image.target)) {
                    icons.images.emplace_back(static_cast<std::uint16_t>(image.name), *bytes);
                }
            }
        }
        return icons;
    }

private:
    // Links a stretch of addresses in the loaded module to the place of its bytes in the file.
    struct Section {
        std::uint32_t rva;
        std::uint32_t rawSize;
        std::uint32_t rawAt;
    };
    struct Entry {
        std::uint32_t name; // an id, or a name's offset with the high bit set
        // An offset from root_: to a further directory when the high bit is set, otherwise to a
        // data entry.
        std::uint32_t target;
    };
    static constexpr std::uint32_t highBit = 0x80000000u;

    // The file's bytes from `rva` to the end of its section's raw data.
    std::optional<Bytes> fromRva(std::uint32_t rva) const {
        for (const Section& s : sections_) {
            // The first test keeps the subtraction from wrapping. With a section at address 0x1000
            // stored at 0x400, address 0x1010 lies at 0x410 in the file.
            if (rva >= s.rva && rva - s.rva < s.rawSize) {
                const std::uint64_t at = static_cast<std::uint64_t>(s.rawAt) + (rva - s.rva);
                if (at >= file_.size()) {
                    return std::nullopt;
                }
                // Cut to the file's end as well, as a section may claim more raw data than the
                // file has.
                const std::uint64_t length =
                    std::min<std::uint64_t>(s.rawSize - (rva - s.rva), file_.size() - at);
                return slice(file_, at, length);
            }
        }
        return std::nullopt;
    }

    // Reads one level of the tree at an offset from root_. The 16-byte header counts named entries
    // at 12 and numbered ones at 14; both kinds follow in one table of 8-byte entries. An offset
    // or table outside gives an empty list.
    std::vector<Entry> directory(std::uint32_t offset) const {
        std::vector<Entry> entries;
        const auto header = slice(root_, offset, 16);
        if (!header) {
            return entries;
        }
        const std::size_t count =
            std::min<std::size_t>(u16(*header, 12) + std::size_t{u16(*header, 14)}, maxEntries);
        const auto table = slice(root_, offset + 16ull, 8ull * count);
        if (!table) {
            return entries;
        }
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back({u32(*table, 8 * i), u32(*table, 8 * i + 4)});
        }
        return entries;
    }

    // The entries of one resource type, by id, in directory order.
    std::vector<Entry> typeEntries(std::uint16_t type) const {
        // The first directory of the type is taken; an entry without the high bit is no directory
        // and is passed over.
        for (const Entry& entry : directory(0)) {
            if (entry.name == type && (entry.target & highBit)) {
                return directory(entry.target & ~highBit);
            }
        }
        return {};
    }

    // The bytes of a name entry: through its first language to the data entry.
    std::optional<Bytes> data(std::uint32_t target) const {
        // The descent has a fixed depth: a directory below the language level is refused, so a
        // directory that points back at itself cannot cause a loop.
        if (target & highBit) {
            const auto languages = directory(target & ~highBit);
            if (languages.empty() || (languages.front().target & highBit)) {
                return std::nullopt;
            }
            target = languages.front().target;
        }
        const auto entry = slice(root_, target, 16);
        if (!entry) {
            return std::nullopt;
        }
        const std::uint32_t size = u32(*entry, 4);
        // Unlike the offsets in the tree, a data entry holds a module address, which has to go
        // through the sections.
        const auto bytes = fromRva(u32(*entry, 0));
        if (!bytes || size == 0 || size > bytes->size()) {
            return std::nullopt;
        }
        return bytes->first(size);
    }

    Bytes file_;
    Bytes root_;
    std::vector<Section> sections_;
};

// Reads the resource table of a 16-bit module: a shift count, then for each type an 8-byte head
// followed by 12-byte entries, up to a type of 0. A table that breaks off early still gives what
// was read before.
std::optional<ModuleIcons> readNe(Bytes file, std::uint32_t neAt) {
    const auto header = slice(file, neAt, 0x40);
    if (!header) {
        return std::nullopt;
    }
    // The table's offset counts from the NE header, not from the start of the file.
    const std::uint64_t tableAt = neAt + std::uint64_t{u16(*header, 0x24)};
    const auto shiftField = slice(file, tableAt, 2);
    // With a shift of at most 16, a 16-bit field moved left stays within 32 bits, so the 64-bit
    // sums below cannot wrap.
    if (!shiftField || u16(*shiftField, 0) > 16) {
        return std::nullopt;
    }
    const unsigned shift = u16(*shiftField, 0);
    ModuleIcons icons;
    std::uint64_t at = tableAt + 2;
    std::size_t seen = 0;
    // A type without entries does not raise seen, but the position still moves on 8 bytes, so the
    // loop ends with the file at the latest.
    while (seen < maxEntries) {
        const auto type = slice(file, at, 2);
        if (!type || u16(*type, 0) == 0) {
            break;
        }
        const auto typeInfo = slice(file, at, 8);
        if (!typeInfo) {
            break;
        }
        const std::uint16_t typeId = u16(*typeInfo, 0);
        // The limit covers the entries of all types together. When it cuts a count, seen reaches
        // maxEntries and the loop stops, so the shortened step is not followed.
        const std::size_t count = std::min<std::size_t>(u16(*typeInfo, 2), maxEntries - seen);
        const auto names = slice(file, at + 8, 12ull * count);
        if (!names) {
            break;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Bytes name = names->subspan(12 * i, 12);
            // Offsets and lengths are stored in alignment units: with a shift of 4, 0x20 means
            // byte 0x200.
            const std::uint64_t offset = std::uint64_t{u16(name, 0)} << shift;
            const std::uint64_t length = std::uint64_t{u16(name, 2)} << shift;
            const std::uint16_t id = u16(name, 6);
            // The stored length is rounded up to the alignment, so the last
            // resource may claim bytes past the end of the file.
            std::optional<Bytes> bytes;
            if (offset < file.size() && length > 0) {
                bytes = slice(file, offset, std::min<std::uint64_t>(length, file.size() - offset));
            }
            // The high bit marks a numeric type, so icon groups appear as 0x800E. A group is
            // stored even without bytes, to hold its index.
            if (typeId == (0x8000 | rtGroupIcon)) {
                icons.groups.push_back(bytes);
            } else if (typeId == (0x8000 | rtIcon) && (id & 0x8000) && bytes) {
                // The mark is taken off the id, so that it equals the plain id a group directory
                // uses.
                icons.images.emplace_back(static_cast<std::uint16_t>(id & 0x7FFF), *bytes);
            }
        }
        seen += count;
        at += 8 + 12ull * count;
    }
    return icons;
}

std::optional<ModuleIcons> readModule(Bytes file) {
    const auto dos = slice(file, 0, 0x40);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') {
        return std::nullopt;
    }
    // The old DOS header keeps the offset of the newer one at 0x3C; the signature found there
    // tells the two formats apart.
    const std::uint32_t headerAt = u32(*dos, 0x3C);
    const auto signature = slice(file, headerAt, 4);
    if (!signature) {
        return std::nullopt;
    }
    std::optional<ModuleIcons> icons;
    if (u32(*signature, 0) == 0x00004550) { // "PE\0\0"
        icons = PeResources(file).read(headerAt);
    } else if (u16(*signature, 0) == 0x454E) { // "NE"
        icons = readNe(file, headerAt);
    }
    if (icons) {
        // Both readers leave the images in table order, while groupImages and wholeGroupImages
        // search by bisection. The stable sort keeps the first of two images with one id in front,
        // and that one is found.
        std::stable_sort(icons->images.begin(), icons->images.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return icons;
}

// The images a group directory names, those that exist.
std::vector<Bytes> groupImages(const ModuleIcons& icons, Bytes group) {
    std::vector<Bytes> images;
    if (group.size() < 6 || u16(group, 0) != 0 || u16(group, 2) != 1) {
        return images;
    }
    // Group entries resemble those of an icon file but take 14 bytes instead of 16: a 2-byte image
    // id at 12 stands in place of the 4-byte file offset.
    const std::size_t count = std::min<std::size_t>(u16(group, 4), maxEntries);
    const auto entries = slice(group, 6, 14ull * count);
    if (!entries) {
        return images;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t id = u16(*entries, 14 * i + 12);
        const auto found = std::lower_bound(icons.images.begin(), icons.images.end(), id,
                                            [](const std::pair<std::uint16_t, Bytes>& image,
                                               std::uint16_t key) { return image.first < key; });
        // lower_bound may stop at the next higher id, so the match has to be checked; an image
        // that is missing is passed over.
        if (found != icons.images.end() && found->first == id) {
            images.push_back(found->second);
        }
    }
    return images;
}

// The images a group directory names, every one of them, or nothing.
std::optional<std::vector<Bytes>> wholeGroupImages(const ModuleIcons& icons, Bytes group) {
    if (group.size() < 6 || u16(group, 0) != 0 || u16(group, 2) != 1) {
        return std::nullopt;
    }
    // Not cut down to maxEntries as in groupImages: a shortened list would no longer be the whole
    // group, so too high a count is refused.
    const std::size_t count = u16(group, 4);
    const auto entries = slice(group, 6, 14ull * count);
    if (count == 0 || count > maxEntries || !entries) {
        return std::nullopt;
    }
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t id = u16(*entries, 14 * i + 12);
        const auto found = std::lower_bound(icons.images.begin(), icons.images.end(), id,
                                            [](const std::pair<std::uint16_t, Bytes>& image,
                                               std::uint16_t key) { return image.first < key; });
        // One missing image fails the whole group, where groupImages would go on with the rest.
        if (found == icons.images.end() || found->first != id) {
            return std::nullopt;
        }
        images.push_back(found->second);
    }
    return images;
}

// Only a regular file, up to the limit (files::readAll).
std::optional<std::string> readFile(std::string_view path) {
    return files::readAll(std::string(path), maxFileBytes);
}

// The view is valid as long as the string lives unchanged.
Bytes bytesOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

} // namespace

// Goes by the extension alone; whether the contents match is found out when they are parsed.
FileKind kindOf(std::string_view path) {
    if (path::hasExtension(path, "ico")) {
        return FileKind::IconFile;
    }
    for (const char* ext : {"exe", "dll", "icl"}) {
        if (path::hasExtension(path, ext)) {
            return FileKind::Module;
        }
    }
    return FileKind::Unknown;
}

// An icon file counts as one icon however many sizes it holds. For a module, groups whose bytes
// were not found are counted too, so an index below the count can still yield no icon.
int iconCount(Bytes bytes, FileKind kind) {
    switch (kind) {
    case FileKind::IconFile:
        return iconFileImages(bytes).empty() ? 0 : 1;
    case FileKind::Module: {
        const auto icons = readModule(bytes);
        return icons ? static_cast<int>(icons->groups.size()) : 0;
    }
    case FileKind::Unknown:
        break;
    }
    return 0;
}

std::optional<IconImage> extractIcon(Bytes bytes, FileKind kind, int index, int preferredSize) {
    if (index < 0) {
        return std::nullopt;
    }
    switch (kind) {
    case FileKind::IconFile:
        // The images of an icon file are sizes of a single icon, so 0 is the one valid index.
        if (index != 0) {
            return std::nullopt;
        }
        return bestImage(iconFileImages(bytes), preferredSize);
    case FileKind::Module: {
        const auto icons = readModule(bytes);
        // The cast is sound because negative indexes were turned away above.
        if (!icons || static_cast<std::size_t>(index) >= icons->groups.size()) {
            return std::nullopt;
        }
        const auto& group = icons->groups[static_cast<std::size_t>(index)];
        if (!group) {
            return std::nullopt;
        }
        return bestImage(groupImages(*icons, *group), preferredSize);
    }
    case FileKind::Unknown:
        break;
    }
    return std::nullopt;
}

// The raw images of one group, undecoded and complete. They are views into the caller's bytes,
// which must be kept as long as the result is used.
std::optional<std::vector<Bytes>> moduleGroupImages(Bytes bytes, int index) {
    if (index < 0) {
        return std::nullopt;
    }
    const auto icons = readModule(bytes);
    if (!icons || static_cast<std::size_t>(index) >= icons->groups.size()) {
        return std::nullopt;
    }
    const auto& group = icons->groups[static_cast<std::size_t>(index)];
    if (!group) {
        return std::nullopt;
    }
    return wholeGroupImages(*icons, *group);
}

// A file that cannot be read or parsed counts as having no icons; the caller gets no reason.
int iconCount(std::string_view path) {
    const FileKind kind = kindOf(path);
    if (kind == FileKind::Unknown) {
        return 0;
    }
    const auto bytes = readFile(path);
    return bytes ? iconCount(bytesOf(*bytes), kind) : 0;
}

std::optional<IconImage> extractIcon(std::string_view path, int index, int preferredSize) {
    const FileKind kind = kindOf(path);
    if (kind == FileKind::Unknown) {
        return std::nullopt;
    }
    const auto bytes = readFile(path);
    // The buffer goes away on return, which is fine because the decoded image holds its own bytes.
    return bytes ? extractIcon(bytesOf(*bytes), kind, index, preferredSize) : std::nullopt;
}

// The file is read once for all sizes, then searched again for each. A size that yields nothing is
// skipped, so the result can be shorter than the list of sizes, or empty.
std::vector<IconImage> extractIconImages(std::string_view path, int index,
                                         std::span<const int> sizes) {
    std::vector<IconImage> images;
    const FileKind kind = kindOf(path);
    if (kind == FileKind::Unknown) {
        return images;
    }
    const auto bytes = readFile(path);
    if (!bytes) {
        return images;
    }
    for (const int size : sizes) {
        auto image = extractIcon(bytesOf(*bytes), kind, index, size);
        if (!image) {
            continue;
        }
        // Two sizes that chose the same image: it is kept once.
        const bool known = std::any_of(images.begin(), images.end(), [&](const IconImage& seen) {
            // Images are compared by size and depth, not by their pixels.
            return seen.width == image->width && seen.height == image->height &&
                   seen.bitsPerPixel == image->bitsPerPixel;
        });
        if (!known) {
            images.push_back(std::move(*image));
        }
    }
    // Smallest area first, whatever the order of the sizes asked for. Sides are at most 256, so
    // the product fits an int.
    std::sort(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) {
        return a.width * a.height < b.width * b.height;
    });
    return images;
}

} // namespace tarvo::icons
