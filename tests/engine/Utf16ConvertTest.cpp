// UTF-8 to UTF-16 and back: every length of sequence, and what is refused.
#include "Utf16Convert.h"

#include <gtest/gtest.h>

namespace
{

// The same round trip through utf16FromUtf8 and utf8FromUtf16; the explicit lengths 11 and 4 keep
// the embedded NUL.
TEST(Utf16Convert, ValidTextBothWays)
{
    const std::string utf8 = std::string("a\0é€😀", 11);
    const std::u16string utf16 = std::u16string(u"a\0é€", 4) + u"\xD83D\xDE00";
    EXPECT_EQ(utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(utf8FromUtf16(utf16), utf8);
    EXPECT_EQ(utf16FromUtf8(""), u"");
    EXPECT_EQ(utf16FromUtf8("\xF4\x8F\xBF\xBF"), std::u16string(u"\xDBFF\xDFFF")); // U+10FFFF
}

// Each input is refused as a whole: bad leads, stray continuations, truncations, overlong forms, a
// surrogate, a code point past U+10FFFF and a five-byte form.
TEST(Utf16Convert, RefusesWhatIsNotUtf8)
{
    for (const char *bad : {"\xFF", "a\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xE0\x80\xAF",
                            "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\x28", "\xF8\x88\x80\x80\x80"})
        EXPECT_FALSE(utf16FromUtf8(bad).has_value()) << testing::PrintToString(bad);
}

// Each unpaired surrogate becomes U+FFFD, the bytes EF BF BD.
TEST(Utf16Convert, ALoneSurrogateBecomesAReplacementCharacter)
{
    EXPECT_EQ(utf8FromUtf16(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUtf16(u"\xDC00z"), "\xEF\xBF\xBDz");
    EXPECT_EQ(utf8FromUtf16(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // the wrong way round
}

} // namespace
