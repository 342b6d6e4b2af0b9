#include "platform/strings.h"

#include <gmock/gmock.h>

namespace kestrova {
namespace {

TEST(Strings, StripRemovesUnicodeWhiteSpaceAtTheEndsOnly) {
    EXPECT_EQ(strip("\u3000 拒絕\u3000存取\u00a0\r\n"), "拒絕\u3000存取");
    EXPECT_EQ(strip(" \t\n"), "");
    // This character ends in the byte that a no-break space ends in.
    EXPECT_EQ(strip("加"), "加");
}

TEST(Strings, SplitKeepsEmptyPiecesAndJoinUndoesIt) {
    EXPECT_THAT(split(", a, , b", ", "), testing::ElementsAre("", "a", "", "b"));
    EXPECT_EQ(join({"", "a", "", "b"}, ", "), ", a, , b");
    EXPECT_EQ(replace_all("''", "'", "''"), "''''");
}

TEST(Strings, OnlyWellFormedUtf8IsValid) {
    EXPECT_TRUE(is_valid_utf8("aé網🎉"));
    for (const char* text : {"\x80", "\xe7\xb6", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe7zz", "\xff"}) {
        EXPECT_FALSE(is_valid_utf8(text)) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace kestrova
