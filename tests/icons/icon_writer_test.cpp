/*
 * Icon groups are copied out of fixture programs, turned into icon files, and the result is
 * checked down to its stored fields. The files are taken apart by a small reader local to the
 * tests, so a mistake in the writer is not hidden by the program's own reader. One test compares
 * with files an extraction tool made from the same groups; others compare with literal sizes,
 * offsets and colour counts, or provoke refusals. Tests that write files do so in their own
 * temporary folder, and nothing is carried from one test to the next.
 */
#include "icons/icon_files.hpp"
#include "icons/icon_writer.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using icons::Bytes;

const std::string fixtures = std::string(TARVO_FIXTURES) + "/icons/";

// Passes pointer and length, so zero bytes inside the file count like others and no terminator is
// needed.
Bytes bytesOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// An icon file taken apart: its header and entries as they are stored.
struct IconFileEntry {
    // The members stand in the order in which an entry stores them; parse() and the expected
    // tables initialise by position and depend on it.
    int width, height, colours, reserved, planes, bits;
    std::uint32_t size, offset;
    // Compares size and offset too, so a test that wants to leave those out has to equalise them
    // first.
    friend bool operator==(const IconFileEntry&, const IconFileEntry&) = default;
};
struct ParsedIconFile {
    // A two-byte unsigned field can't produce -1, so a value that was never parsed can't pass for
    // a stored one.
    int reserved = -1, type = -1;
    std::vector<IconFileEntry> entries;
    std::vector<std::string> images;
};

// Reads a little-endian number of up to four bytes, starting from its last byte: for 10 27 (hex)
// it takes 27, then shifts and adds 10, giving 2710, or 10000. Reading past the end throws from
// at(), so a file that is too short fails the test.
std::uint32_t le(const std::string& b, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Without the cast a byte such as 0x89 may be a negative char, and its sign bits would
        // overwrite the higher bytes already gathered.
        value = value << 8 | static_cast<std::uint8_t>(b.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// Trusts the stored count: a header that promises more entries than the file holds makes le()
// throw.
ParsedIconFile parse(const std::string& file) {
    ParsedIconFile parsed;
    parsed.reserved = static_cast<int>(le(file, 0, 2));
    parsed.type = static_cast<int>(le(file, 2, 2));
    const std::size_t count = le(file, 4, 2);
    for (std::size_t i = 0; i < count; ++i) {
        // Six bytes of header, then 16 for each entry, so entry 1 starts at 22.
        const std::size_t at = 6 + 16 * i;
        const IconFileEntry entry{static_cast<int>(le(file, at, 1)),
                                  static_cast<int>(le(file, at + 1, 1)),
                                  static_cast<int>(le(file, at + 2, 1)),
                                  static_cast<int>(le(file, at + 3, 1)),
                                  static_cast<int>(le(file, at + 4, 2)),
                                  static_cast<int>(le(file, at + 6, 2)),
                                  le(file, at + 8, 4),
                                  le(file, at + 12, 4)};
        parsed.entries.push_back(entry);
        // The offset counts from the start of the file. One past the end throws, while a size that
        // runs over the end gives a shorter image, which the comparisons then show.
        parsed.images.push_back(file.substr(entry.offset, entry.size));
    }
    return parsed;
}

bool isPng(const std::string& image) {
    // With position 0, rfind tests the start alone and doesn't search the rest of the image.
    return image.rfind("\x89PNG", 0) == 0;
}

// What the writer must make of a file the extraction tool wrote from the
// same group: the same file, each bitmap's image-size field 0.
std::string withImageSizesCleared(std::string file) {
    const ParsedIconFile parsed = parse(file);
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
        if (!isPng(parsed.images[i])) {
            // Bytes 20 to 23 of a bitmap header hold its image size. They are overwritten in
            // place, so the offsets parsed beforehand stay valid; in a PNG the same bytes mean
            // something else, hence the check above.
            std::fill_n(file.begin() + parsed.entries[i].offset + 20, 4, '\0');
        }
    }
    return file;
}

TEST(WriteIconFile, WritesEachGroupAsTheExtractionToolDoes) {
    test::TempDir dir;
    // Records that the tool's files hold a size field other than 0; otherwise the check that the
    // writer clears it would prove nothing.
    bool sizeFieldsSeen = false;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // The tool numbers groups from 1 and the program from 0: index 0 belongs to
        // icons.exe_14_1.ico.
        const std::string expected = test::readFile(fixtures + "extracted/icons.exe_14_" +
                                                    std::to_string(index + 1) + ".ico");
        const auto group = icons::extractIconGroup(fixtures + "icons.exe", index);
        ASSERT_TRUE(group);
        const std::string path = dir.file("group" + std::to_string(index) + ".ico");
        // The result converts to false on success.
        ASSERT_FALSE(icons::writeIconFile(*group, path));
        const std::string written = test::readFile(path);

        const ParsedIconFile ours = parse(written);
        const ParsedIconFile theirs = parse(expected);
        EXPECT_EQ(ours.reserved, 0);
        EXPECT_EQ(ours.type, 1);
        // Must stop the test on a mismatch, as the loop uses one index for both files.
        ASSERT_EQ(ours.entries.size(), theirs.entries.size());
        for (std::size_t i = 0; i < ours.entries.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ours.entries[i], theirs.entries[i]);
            if (isPng(theirs.images[i])) {
                EXPECT_TRUE(ours.images[i] == theirs.images[i]);
            } else {
                // The tool keeps the program's image-size field; the writer clears it.
                sizeFieldsSeen = sizeFieldsSeen || le(theirs.images[i], 20, 4) != 0;
                EXPECT_EQ(le(ours.images[i], 20, 4), 0u);
                // Bytes 0 to 19 and those from 24 on must agree; the four between them are the
                // cleared field.
                EXPECT_EQ(ours.images[i].substr(0, 20), theirs.images[i].substr(0, 20));
                EXPECT_TRUE(ours.images[i].substr(24) == theirs.images[i].substr(24));
            }
        }
        // Byte for byte (not printed: a mismatch shows above, field by field).
        EXPECT_TRUE(written == withImageSizesCleared(expected));
        // What it wrote reads as the program's icon did.
        for (const int size : {16, 32, 48, 256}) {
            // The written file holds a single group, so its index is 0 whichever group of the
            // program it came from.
            const auto fromCopy = icons::extractIcon(path, 0, size);
            const auto fromProgram = icons::extractIcon(fixtures + "icons.exe", index, size);
            ASSERT_TRUE(fromCopy && fromProgram);
            EXPECT_EQ(fromCopy->width, fromProgram->width);
            EXPECT_EQ(fromCopy->rgba, fromProgram->rgba);
            EXPECT_EQ(fromCopy->png, fromProgram->png);
        }
    }
    EXPECT_TRUE(sizeFieldsSeen) << "no image of the fixture has a size field to clear";
}

TEST(WriteIconFile, EachEntryComesFromItsImagesHeader) {
    const auto group = icons::extractIconGroup(fixtures + "icons.exe", 0);
    ASSERT_TRUE(group);
    const ParsedIconFile file = parse(icons::iconFileBytes(*group));
    // In the group directory's order, not by size.
    ASSERT_EQ(file.entries.size(), 3u);
    // Images begin right after the header and three entries: 6 + 48 = 54. The next two then start
    // at 798 and 10438.
    const std::uint32_t first = 6 + 3 * 16;
    // Header, palette, pixels and mask add up to these: 40 + 64 + 512 + 128 = 744 for the first;
    // 40 + 9216 + 384 for the second, without a palette; 40 + 1024 + 256 + 64 for the third.
    const std::uint32_t sizes[] = {744, 9640, 1384};
    const IconFileEntry expected[] = {
        {32, 32, 16, 0, 1, 4, sizes[0], first}, // sixteen colours
        {48, 48, 0, 0, 1, 32, sizes[1], first + sizes[0]},
        {16, 16, 0, 0, 1, 8, sizes[2], first + sizes[0] + sizes[1]},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.entries[i], expected[i]) << i;
    }

    // The colour count rule, over depths, and the sizes that do not fit a byte.
    const struct {
        // Colours are 2 to the power of planes times bits while that product is below 8, otherwise
        // 0: 2 * 2 gives 16, 3 * 3 gives 0. Width and height keep their low byte, so 256 is stored
        // as 0 and 300 as 44.
        int width, height, planes, bits;
        IconFileEntry entry;
    } cases[] = {
        {32, 32, 1, 1, {32, 32, 2, 0, 1, 1, 0, 0}},   {16, 16, 1, 4, {16, 16, 16, 0, 1, 4, 0, 0}},
        {16, 16, 1, 8, {16, 16, 0, 0, 1, 8, 0, 0}},   {16, 16, 1, 24, {16, 16, 0, 0, 1, 24, 0, 0}},
        {256, 256, 1, 32, {0, 0, 0, 0, 1, 32, 0, 0}}, {300, 20, 1, 32, {44, 20, 0, 0, 1, 32, 0, 0}},
        {16, 16, 2, 2, {16, 16, 16, 0, 2, 2, 0, 0}},  {16, 16, 3, 3, {16, 16, 0, 0, 3, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        icons::IconGroup one;
        one.images.push_back({.width = c.width,
                              .height = c.height,
                              .planes = c.planes,
                              .bitsPerPixel = c.bits,
                              .bytes = std::vector<std::uint8_t>(40, 0)});
        IconFileEntry entry = parse(icons::iconFileBytes(one)).entries.at(0);
        // The table leaves both at 0, because this part is about the fields taken from the image's
        // description.
        entry.size = entry.offset = 0;
        EXPECT_EQ(entry, c.entry) << c.width << "x" << c.height << " " << c.planes << "*" << c.bits;
    }
}

TEST(ExtractIconGroup, CopiesEveryImageWithItsMasks) {
    const auto group = icons::extractIconGroup(fixtures + "icons.exe", 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->images.size(), 3u);
    const icons::GroupImage& sixteen = group->images[0];
    EXPECT_FALSE(sixteen.png);
    EXPECT_EQ(sixteen.width, 32);
    EXPECT_EQ(sixteen.height, 32);
    EXPECT_EQ(sixteen.colourDepth(), 4);
    // After the 40-byte header and 16 colours; 32 rows of 16 bytes; then the
    // transparency mask's 32 rows of 4 bytes end the image.
    EXPECT_EQ(sixteen.colourMaskAt, 40u + 16 * 4);
    EXPECT_EQ(sixteen.transparencyMaskAt, 40u + 16 * 4 + 32 * 16);
    // 616 + 128 = 744, the size that the entry test expects for this image.
    EXPECT_EQ(sixteen.bytes.size(), sixteen.transparencyMaskAt + 32 * 4);
    const icons::GroupImage& deep = group->images[1];
    // At 32 bits there is no palette, so the pixels follow the header directly.
    EXPECT_EQ(deep.colourMaskAt, 40u);
    EXPECT_EQ(deep.transparencyMaskAt, 40u + 48 * 48 * 4);

    const auto compressed = icons::extractIconGroup(fixtures + "icons.exe", 1);
    ASSERT_TRUE(compressed);
    EXPECT_TRUE(compressed->images[0].png);
    EXPECT_EQ(compressed->images[0].width, 256);
    EXPECT_EQ(compressed->images[0].height, 256);
    EXPECT_EQ(compressed->images[0].colourDepth(), 32);
}

TEST(ExtractIconGroup, AGroupThatIsNotWholeGivesNothing) {
    const struct {
        const char* file;
        int index;
    } cases[] = {
        {"icons.exe", 3},       {"icons.exe", -1},    {"three_groups.exe", 3},
        {"truncated.exe", 0},   {"truncated.exe", 1}, {"bad_offsets.exe", 0},
        {"bad_section.exe", 0}, {"two_sizes.ico", 0}, {"library.icl", 2},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so an error left by one can't be taken for the next one's.
        std::error_code error;
        EXPECT_FALSE(icons::extractIconGroup(fixtures + c.file, c.index, &error))
            << c.file << " " << c.index;
        EXPECT_FALSE(error) << c.file << ": read, it has no such icon";
    }
    std::error_code error;
    EXPECT_FALSE(icons::extractIconGroup(fixtures + "missing.exe", 0, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // One image the directory names is missing: the reader still draws the
    // group from the others, but a copy of it would not be whole.
    std::string program = test::readFile(fixtures + "icons.exe");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. It spells a directory of three images whose first is 32 by 32 with 16 colours.
    const std::string directory("\0\0\1\0\3\0\x20\x20\x10\0", 10);
    const std::size_t at = program.find(directory);
    ASSERT_NE(at, std::string::npos);
    // Skips the 6-byte header and one 14-byte entry; the id is at byte 12 of the next entry.
    program[at + 6 + 14 + 12] = 99; // the second entry's image id
    EXPECT_TRUE(icons::extractIcon(bytesOf(program), icons::FileKind::Module, 0));
    EXPECT_FALSE(icons::extractIconGroup(bytesOf(program), 0));
    // The damage is confined to the group that names the image.
    EXPECT_TRUE(icons::extractIconGroup(bytesOf(program), 1));
}

TEST(WriteIconFile, NeverWritesOverAFileAndLeavesNothingWhenItFails) {
    const auto group = icons::extractIconGroup(fixtures + "icons.exe", 2);
    ASSERT_TRUE(group);
    test::TempDir dir;
    const std::string taken = dir.write("taken.ico", "someone's");
    EXPECT_EQ(icons::writeIconFile(*group, taken), std::errc::file_exists);
    EXPECT_EQ(test::readFile(taken), "someone's");
    // A link that leads nowhere takes the name as much as a file does.
    if (test::symbolicLinksWork) {
        fs::create_symlink(dir.file("nowhere"), dir.file("link.ico"));
        EXPECT_EQ(icons::writeIconFile(*group, dir.file("link.ico")), std::errc::file_exists);
        // Had the write followed the link, this file would now exist.
        EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    }

    EXPECT_EQ(icons::writeIconFile(*group, dir.file("no folder/a.ico")),
              std::errc::no_such_file_or_directory);
    // A group without images is refused, and the listing below shows that no empty.ico was left
    // behind.
    EXPECT_EQ(icons::writeIconFile(icons::IconGroup{}, dir.file("empty.ico")),
              std::errc::invalid_argument);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    const std::vector<std::string> kept = test::symbolicLinksWork
                                              ? std::vector<std::string>{"link.ico", "taken.ico"}
                                              : std::vector<std::string>{"taken.ico"};
    EXPECT_EQ(left, kept);
}

} // namespace
} // namespace tarvo
