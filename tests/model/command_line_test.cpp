/*
 * Checks that splitting a parameter string into words and quoting one argument undo each other. A
 * table of inputs with exact word lists fixes the splitting rules first; then awkward arguments
 * are quoted, split again and expected back whole, alone and among others, which leans on the
 * rules of that table.
 */
#include "model/command_line.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using Words = std::vector<std::string>;

// In the row with x and y, the triple quote inside the open group gives one quote character. The
// later pair gives nothing and leaves the group open, so the space before y does not split and the
// word comes out as x ", y.
TEST(CommandLine, SplitsParametersAsTheyWereAlwaysSplit) {
    const struct {
        std::string parameters;
        Words arguments;
    } cases[] = {
        {"", {}},
        {"  spaced\targs  ", {"spaced", "args"}},
        {"-a \"two words\" plain", {"-a", "two words", "plain"}},
        // Single quotes and backslashes mean nothing.
        {R"('single q' back\slash)", {"'single", "q'", "back\\slash"}},
        // Three quotes are one, inside or outside a group.
        {R"(say """hi""" "x ""","" y")", {"say", "\"hi\"", "x \", y"}},
        // Two quotes are an empty group: nothing, and no empty argument.
        {R"(a "" b""c)", {"a", "bc"}},
        {R"(ab"c d"e)", {"abc de"}},
        {"\"open group", {"open group"}},
        {"line\nfeed\r\nand\vform\ffeed", {"line", "feed", "and", "form", "feed"}},
        // Unicode separators in UTF-8 separate; other multi-byte characters do not.
        {"no\xc2\xa0"
         "break caf\xc3\xa9 ideo\xe3\x80\x80graphic em\xe2\x80\x83space",
         {"no", "break", "caf\xc3\xa9", "ideo", "graphic", "em", "space"}},
        {"\xe2\x80\x8b"
         "zero-width\xe2\x80\xa8line",
         {"\xe2\x80\x8bzero-width", "line"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitParameters(c.parameters), c.arguments) << c.parameters;
    }
}

TEST(CommandLine, AQuotedArgumentSplitsBackWhole) {
    const std::string arguments[] = {
        "plain",
        "two words",
        "tab\there",
        "new\nline",
        "\"",
        "\"\"",
        "\"\"\"",
        "a\"b",
        "\"quoted\"",
        "end\"",
        "\"start",
        "\" x\"",
        "a \" b",
        "caf\xc3\xa9",
        "no\xc2\xa0"
        "break",
        "%f \"$x\"",
        "' single '",
    };
    for (const std::string& argument : arguments) {
        const std::string quoted = quoteArgument(argument);
        EXPECT_EQ(splitParameters(quoted), Words{argument}) << quoted;
        // And as one of several.
        EXPECT_EQ(splitParameters("-x " + quoted + " " + quoted + " -y"),
                  (Words{"-x", argument, argument, "-y"}))
            << quoted;
    }
    EXPECT_EQ(quoteArgument("plain"), "plain");
    EXPECT_EQ(quoteArgument("two words"), "\"two words\"");
    // The space calls for an outer pair of quotes and the inner quotes are tripled, so the text
    // ends in four quotes: a tripled one and the closing one.
    EXPECT_EQ(quoteArgument("say \"hi\""), "\"say \"\"\"hi\"\"\"\"");
}

} // namespace
} // namespace tarvo
