// Texts quoted in messages: whole when short, their start when long or many lines.
#include "platform/MessageText.h"

#include <gtest/gtest.h>

namespace
{

struct Shortened {
    std::string text;
    std::string expected;
};

class ShortForMessage : public testing::TestWithParam<Shortened>
{
};

TEST_P(ShortForMessage, KeepsOneShortLineAndCutsTheRest)
{
    EXPECT_EQ(shortForMessage(GetParam().text), GetParam().expected);
}

const std::string k60(60, 'a');

INSTANTIATE_TEST_SUITE_P(Cases, ShortForMessage,
                         testing::Values(Shortened{"", ""}, Shortened{"Yes", "Yes"},
                                         Shortened{std::string(80, 'a'), std::string(80, 'a')},
                                         Shortened{std::string(81, 'a'), k60 + "..."},
                                         Shortened{std::string(100000, 'a'), k60 + "..."},
                                         Shortened{"one\ntwo", "one..."},
                                         Shortened{"one\r\ntwo", "one..."},
                                         Shortened{"\nrest", "..."},
                                         Shortened{std::string(70, 'a') + "\nb", k60 + "..."}));

// Characters, not bytes: 80 two-byte characters stay whole, and a longer text is
// never cut inside one.
TEST(ShortForMessage, CutsLongTextAtACharacterBoundary)
{
    const auto e = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\xC3\xA9"; // é
        return text;
    };
    EXPECT_EQ(shortForMessage(e(80)), e(80));
    EXPECT_EQ(shortForMessage(e(100)), e(60) + "...");
}

} // namespace
