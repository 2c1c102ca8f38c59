/*
 * Checks that PackedTexts returns its texts unchanged, also after copying, whether they are empty,
 * long or hold a nul character.
 */
#include "model/packed_texts.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace tarvo {
namespace {

using namespace std::string_view_literals;

TEST(PackedTexts, GivesBackEachTextWhereverTheEmptyOnesLie) {
    using Texts = PackedTexts<5>::Texts;
    const std::string longText(300, 'x');
    for (const Texts& texts :
         {Texts{"a", "", "bc", "", ""}, Texts{"", "", "", "", "z"},
          Texts{longText, "\r\n", "", "with\0nul"sv, "end"}, Texts{"", "", "", "", ""}}) {
        const PackedTexts<5> packed(texts);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed.all(), texts);
        const PackedTexts<5> copy(packed);
        EXPECT_EQ(copy.all(), texts);
    }
}

// An object without a block reads as empty texts, yet tests false. Copying and assignment must
// keep that difference, so assigning none to a filled object leaves it without a block.
TEST(PackedTexts, NoBlockIsNotABlockOfEmptyTexts) {
    const PackedTexts<3> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none[2], "");
    EXPECT_FALSE(PackedTexts<3>(none));

    PackedTexts<3> empties({"", "", ""});
    EXPECT_TRUE(empties);
    EXPECT_TRUE(PackedTexts<3>(empties));
    empties = none;
    EXPECT_FALSE(empties);
}

} // namespace
} // namespace tarvo
