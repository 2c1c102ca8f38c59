/*
 * Pins the edge cases of the text and path helpers with tables of input and expected result. The
 * text tests cover number reading, blank-separated scanning, ASCII case folding and the escaping
 * of undecodable bytes; the path tests cover drive roots and taking paths apart and together. The
 * tests share no state and can run in any order.
 */
#include "model/path.hpp"
#include "model/text.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Digits are read up to the first other character, so "12abc" gives 12. A value beyond int gives 0
// and is not clamped: "2147483647" is kept, "2147483648" is 0.
TEST(Text, NumbersReadFromTheStartOfTheirToken) {
    struct Case {
        const char* token;
        int value;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseNumber(c.token), c.value) << c.token;
    }
}

TEST(Text, TokensAreSeparatedByBlanksOnly) {
    // nextToken, nextNumber and restOfLine move on through one line in turn. The rest loses its
    // blanks at both ends but keeps the one inside "Program Files".
    LineScanner scanner("ICON  3   C:\\Program Files\\x.exe  ");
    EXPECT_EQ(scanner.nextToken(), "ICON");
    EXPECT_EQ(scanner.nextNumber(), 3);
    EXPECT_EQ(scanner.restOfLine(), "C:\\Program Files\\x.exe");

    LineScanner tabbed("NAME\tvalue");
    EXPECT_EQ(tabbed.nextToken(), "NAME\tvalue");
    EXPECT_EQ(tabbed.restOfLine(), "");
}

TEST(Text, CaseFoldingIsAscii) {
    EXPECT_TRUE(equalsNoCase("Printers", "PRINTERS"));
    EXPECT_FALSE(equalsNoCase("\xC4", "\xE4")); // 8-bit letters are not folded
    EXPECT_TRUE(startsWithNoCase("chime (1 hr.)", "Chime"));
}

TEST(Text, UndecodableBytesShowEscaped) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // The look-alike of the next one is text, and stays as it is.
        {"caf\xef\xbf\xbd.sh", "caf\xef\xbf\xbd.sh"},
        {"caf\xe9.sh", "caf\\xE9.sh"},
        {"prog-\xff\xfe", "prog-\\xFF\\xFE"},
        // Overlong forms, surrogates, beyond U+10FFFF, cut short.
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a\xe2\x82", "a\\xE2\\x82"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeUndecodable(c.bytes), c.shown) << c.shown;
        // A text is valid UTF-8 exactly when escaping leaves it unchanged, so one table serves
        // both functions.
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.shown) << c.shown;
    }
}

TEST(Path, DriveRootsAreTextual) {
    for (const char* root : {"C:", "c:", "C:\\", "z:\\"}) {
        EXPECT_TRUE(path::isDriveRoot(root)) << root;
    }
    // A slash in place of the backslash, a digit for the letter or anything after the backslash
    // makes it no root.
    for (const char* other : {"C", "C:/", "1:", "C:\\x", "::", ""}) {
        EXPECT_FALSE(path::isDriveRoot(other)) << other;
    }
}

TEST(Path, TakesPathsApart) {
    EXPECT_EQ(path::join("/a/b", "c.cfg"), "/a/b" + std::string(1, path::separator()) + "c.cfg");
    EXPECT_EQ(path::join("/a/b/", "c.cfg"), "/a/b/c.cfg");
    EXPECT_EQ(path::fileName("/a/b/c.tar.gz"), "c.tar.gz");
    EXPECT_EQ(path::fileTitle("/a/b/c.tar.gz"), "c.tar");
    // A leading dot starts no extension here, so the whole name is the title.
    EXPECT_EQ(path::fileTitle("/a/.hidden"), ".hidden");
    EXPECT_EQ(path::parentFolder("/a/b/c"), "/a/b");
    EXPECT_EQ(path::parentFolder("/c"), "/");
    EXPECT_EQ(path::extension("/a/prog. EXE"), "EXE");
    EXPECT_EQ(path::extension("/a/noext"), "");
    EXPECT_TRUE(path::hasExtension("x.Wav", "wav"));
}

} // namespace
} // namespace tarvo
