/*
 * Checks the reading of icons from icon files and from program modules: telling the kind of a
 * file, counting its icons, and extracting one by index at a preferred size or at several sizes.
 * The fixtures are painted in known colours, so a single pixel tells which image was chosen and
 * whether it was decoded correctly. Extraction gives either RGBA pixels or the untouched bytes of
 * a PNG. Damaged, missing or mismatched input must give no icon rather than a wrong one.
 */
#include "icons/icon_files.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarvo::icons {
namespace {

// The fixtures are made by tools/make-icon-fixtures; the colours are its own.
std::string fixture(const std::string& name) {
    return std::string(TARVO_FIXTURES) + "/icons/" + name;
}

// Reads a whole fixture for the tests that pass bytes instead of a path. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<std::uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Rgba = std::array<int, 4>;
// Channels are in the order red, green, blue, alpha, with 0xFF as opaque.
constexpr Rgba red{0xE0, 0x10, 0x10, 0xFF};
constexpr Rgba green{0x10, 0xC0, 0x20, 0xFF};
constexpr Rgba blue{0x10, 0x20, 0xD0, 0xFF};
constexpr Rgba yellow{0xF0, 0xD0, 0x00, 0xFF};
constexpr Rgba black{0, 0, 0, 0xFF};
constexpr Rgba white{0xFF, 0xFF, 0xFF, 0xFF};

// Entry i of the sixteen-colour fixture's palette.
Rgba palette16(int i, int alpha = 0xFF) {
    // Gives all sixteen entries different colours. Entry 4 is {64, 191, 148}; for entry 15 the
    // blue value 555 is cut to 43 by the mask.
    return {16 * i, 255 - 16 * i, (37 * i) & 0xFF, alpha};
}

// Rows run from the top, four bytes to a pixel: in a 32-pixel image (8, 7) starts at 4 * (7 * 32 +
// 8) = 928. Nothing is checked here, so the image must hold RGBA pixels and the point must lie
// inside it; a PNG result has no pixels to index.
Rgba pixel(const IconImage& image, int x, int y) {
    const auto at = static_cast<std::size_t>(4 * (y * image.width + x));
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// Only the last extension counts, and the path need not exist. A bare "ico" has no extension and
// is therefore unknown.
TEST(IconFiles, KindFollowsTheExtensionInAnyCase) {
    const struct {
        const char* path;
        FileKind kind;
    } cases[] = {
        {"a/b.ico", FileKind::IconFile}, {"B.ICO", FileKind::IconFile},
        {"x.exe", FileKind::Module},     {"x.Dll", FileKind::Module},
        {"x.icl", FileKind::Module},     {"x.png", FileKind::Unknown},
        {"ico", FileKind::Unknown},      {"x.exe.txt", FileKind::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindOf(c.path), c.kind) << c.path;
    }
}

// An icon file counts as one icon however many sizes it holds; a module has one for each group.
// The count does not promise that an icon can be extracted.
TEST(IconFiles, CountsTheIconsOfEachFile) {
    const struct {
        const char* name;
        int count;
    } cases[] = {
        {"two_sizes.ico", 1},
        {"sixteen_colors.ico", 1},
        {"png_entry.ico", 1},
        {"three_groups.exe", 3},
        {"library.icl", 2},
        // The directories are whole, so the groups are there; their images are not.
        {"truncated.exe", 3},
        {"bad_offsets.exe", 3},
        // The resource section lies outside the file.
        {"bad_section.exe", 0},
        {"missing.exe", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iconCount(fixture(c.name)), c.count) << c.name;
    }
}

// The kind passed in decides how the bytes are read. Bytes that do not fit it give nothing; there
// is no second try as the other kind.
TEST(IconFiles, BytesOfTheWrongKindHoldNoIcons) {
    const std::vector<std::uint8_t> ico = bytesOf("two_sizes.ico");
    const std::vector<std::uint8_t> exe = bytesOf("three_groups.exe");
    const std::vector<std::uint8_t> empty;
    const struct {
        const char* label;
        const std::vector<std::uint8_t>& bytes;
        FileKind kind;
    } cases[] = {
        {"icon file read as a module", ico, FileKind::Module},
        {"module read as an icon file", exe, FileKind::IconFile},
        {"module of unknown kind", exe, FileKind::Unknown},
        {"empty icon file", empty, FileKind::IconFile},
        {"empty module", empty, FileKind::Module},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iconCount(c.bytes, c.kind), 0) << c.label;
        EXPECT_FALSE(extractIcon(c.bytes, c.kind, 0)) << c.label;
    }
}

// One pixel of the image extracted at the preferred size 32.
struct PixelCase {
    const char* name;
    int index;
    // Stands for the height as well, as the images are square.
    int width;
    // The colour depth of the stored image; the extracted pixels are RGBA whatever it is.
    int bits;
    int x;
    int y;
    Rgba colour;
};

// Lets GoogleTest print a failing case in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const PixelCase& c) {
    return out << c.name << " #" << c.index << " at " << c.x << "," << c.y;
}

// Adds nothing of its own; it ties the test body to the table of cases below.
class ExtractedPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(ExtractedPixel, HasTheColourOfItsImage) {
    const PixelCase& c = GetParam();
    const auto image = extractIcon(fixture(c.name), c.index);
    ASSERT_TRUE(image);
    // The format and the number of bytes are asserted before the pixel is read, because pixel()
    // would otherwise index past the end.
    ASSERT_EQ(image->format, IconImage::Format::Rgba);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.width);
    EXPECT_EQ(image->bitsPerPixel, c.bits);
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(4 * c.width * c.width));
    EXPECT_EQ(pixel(*image, c.x, c.y), c.colour);
}

// Masked pixels keep their colour and get alpha 0. In the sixteen-colour icon (7, 7) shows entry 7
// / 2 = 3 transparent, while (8, 7) is just outside the mask and shows entry 4 opaque. In the
// checkerboard a pixel is black when x / 2 + y / 2 is even: (3, 2) gives 1 + 1, black; (9, 14)
// gives 4 + 7, white.
INSTANTIATE_TEST_SUITE_P(
    IconFiles, ExtractedPixel,
    testing::Values(
        // Each group of the program in resource order: the named one, then by id.
        PixelCase{"three_groups.exe", 0, 16, 32, 5, 5, red},
        // Two 16-pixel images: the one with more colours wins.
        PixelCase{"three_groups.exe", 1, 16, 8, 5, 5, green},
        PixelCase{"three_groups.exe", 2, 16, 24, 15, 0, blue},
        PixelCase{"library.icl", 0, 16, 24, 0, 15, green},
        PixelCase{"library.icl", 1, 32, 24, 31, 31, red},
        // Column x shows palette entry x / 2; the top left 8 by 8 is masked out.
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 0, 0, palette16(0, 0)},
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 7, 7, palette16(3, 0)},
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 8, 7, palette16(4)},
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 0, 8, palette16(0)},
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 11, 3, palette16(5)},
        PixelCase{"sixteen_colors.ico", 0, 32, 4, 31, 31, palette16(15)},
        // A 2 by 2 checkerboard, its bottom row masked out.
        PixelCase{"monochrome.ico", 0, 16, 1, 0, 0, black},
        PixelCase{"monochrome.ico", 0, 16, 1, 2, 0, white},
        PixelCase{"monochrome.ico", 0, 16, 1, 3, 2, black},
        PixelCase{"monochrome.ico", 0, 16, 1, 9, 14, white},
        PixelCase{"monochrome.ico", 0, 16, 1, 0, 15, {0xFF, 0xFF, 0xFF, 0}}));

// The icon has a red 16-pixel and a blue 32-pixel image. A preferred size of 20 is 4 away from the
// first and 12 from the second, so red wins; at 24 both are 8 away. Sizes beyond either end take
// the nearest image.
TEST(IconFiles, TakesTheImageClosestToThePreferredSize) {
    const struct {
        int preferred;
        int width;
        Rgba colour;
    } cases[] = {
        {1, 16, red},   {16, 16, red},  {20, 16, red},
        {24, 32, blue}, // as close to both: the larger
        {32, 32, blue}, {48, 32, blue}, {256, 32, blue},
    };
    for (const auto& c : cases) {
        const auto image = extractIcon(fixture("two_sizes.ico"), 0, c.preferred);
        ASSERT_TRUE(image) << c.preferred;
        EXPECT_EQ(image->width, c.width) << c.preferred;
        EXPECT_EQ(pixel(*image, c.width - 1, 0), c.colour) << c.preferred;
    }
}

TEST(IconFiles, PngEntriesComeBackAsTheirBytes) {
    const std::vector<std::uint8_t> file = bytesOf("png_entry.ico");
    const auto png = extractIcon(file, FileKind::IconFile, 0, 256);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, IconImage::Format::Png);
    EXPECT_EQ(png->width, 256);
    EXPECT_EQ(png->height, 256);
    // A PNG is handed over undecoded, so a caller must look at the format before it uses the
    // pixels.
    EXPECT_TRUE(png->rgba.empty());
    // The stored image, byte for byte: the file's second entry.
    const std::uint32_t size = file[22 + 8] | file[22 + 9] << 8 | file[22 + 10] << 16;
    // An icon file starts with a 6-byte header followed by 16-byte entries, so the second entry
    // begins at 22. Its size field is at 8 and its offset field at 12, low byte first. The fourth
    // byte of each is left out, which is enough for files below 16 MB.
    const std::uint32_t at = file[22 + 12] | file[22 + 13] << 8 | file[22 + 14] << 16;
    // Guards the iterators in the next check against running past the file.
    ASSERT_LE(at + size, file.size());
    EXPECT_EQ(png->png, std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + size));

    // The format follows the chosen image, not the file: the small entry of the same icon is
    // decoded to pixels.
    const auto small = extractIcon(file, FileKind::IconFile, 0, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->format, IconImage::Format::Rgba);
    EXPECT_EQ(pixel(*small, 0, 0), yellow);
}

// Valid indexes run from 0 to the count less one, so 3 is already too high for three groups. The
// truncated program still counts three icons, but none of them can be extracted.
TEST(IconFiles, DamagedFilesAndIndexesOutOfRangeGiveNoIcon) {
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"truncated.exe", 0},    {"truncated.exe", 1},     {"truncated.exe", 2},
        {"bad_offsets.exe", 0},  {"bad_offsets.exe", 2},   {"bad_section.exe", 0},
        {"three_groups.exe", 3}, {"three_groups.exe", -1}, {"library.icl", 2},
        {"two_sizes.ico", 1},    {"two_sizes.ico", -1},    {"missing.ico", 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(extractIcon(fixture(c.name), c.index)) << c.name << " #" << c.index;
    }
}

// Every cut of a good program: whatever is read must still be an image of
// that icon (group 1 falls back to its 16-colour image), never a misread one.
TEST(IconFiles, EveryPrefixOfAProgramReadsItsImagesOrNothing) {
    const std::vector<std::uint8_t> exe = bytesOf("three_groups.exe");
    // One list for each group index. Only group 1 has two entries, since a cut may lose its better
    // image and leave the yellow one.
    const std::vector<Rgba> colours[] = {{red}, {green, yellow}, {blue}};
    // Steps of 7 keep the number of cuts down and still end them at odd as well as even offsets.
    for (std::size_t length = 0; length < exe.size(); length += 7) {
        const Bytes prefix(exe.data(), length);
        // A cut may hide groups but must not invent any.
        EXPECT_LE(iconCount(prefix, FileKind::Module), 3);
        for (int index = 0; index < 3; ++index) {
            // No image is a valid outcome for a cut; only an image of the wrong colour fails.
            if (const auto image = extractIcon(prefix, FileKind::Module, index)) {
                const auto& allowed = colours[index];
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), pixel(*image, 0, 0)),
                          allowed.end())
                    << length << " #" << index;
            }
        }
    }
}

// The images a picture takes for the scales of the screens: each size's own
// choice, each image once, smallest first.
TEST(IconFiles, ExtractsTheImageForEachSizeOnce) {
    // The order of the sizes and repeats among them make no difference. Sizes that choose the same
    // image give it once: for the PNG icon, 32 and 64 are both closest to the 16-pixel image and
    // only 256 takes the large one, hence {16, 256}.
    struct Case {
        const char* file;
        std::vector<int> sizes;
        std::vector<int> widths;
    } cases[] = {
        {"two_scales.exe", {32}, {32}},
        {"two_scales.exe", {32, 64}, {32, 64}},
        {"two_scales.exe", {64, 32, 64}, {32, 64}},
        {"two_scales.exe", {48}, {64}}, // halfway between the two: the larger
        {"two_sizes.ico", {32, 64}, {32}},
        {"png_entry.ico", {32, 64, 256}, {16, 256}},
        {"truncated.exe", {32, 64}, {}},
        {"missing.ico", {32}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> widths;
        for (const IconImage& image : extractIconImages(fixture(c.file), 0, c.sizes)) {
            widths.push_back(image.width);
        }
        EXPECT_EQ(widths, c.widths) << c.file << " " << c.sizes.size();
    }
    // The 64-pixel image of the program is its green one.
    const auto images = extractIconImages(fixture("two_scales.exe"), 0, std::vector<int>{32, 64});
    // Asserted, because the next line reads the second image.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(pixel(images[1], 10, 10), (Rgba{0x10, 0xC0, 0x20, 0xFF}));
}

} // namespace
} // namespace tarvo::icons
