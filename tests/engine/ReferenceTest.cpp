/*
 * Runs the literal reference engine on one quoted reply; removing the markers, squeezing double
 * spaces and reflowing must leave one plain line.
 */
#include "Reference.h"

#include <gtest/gtest.h>

TEST(Reference, QuotedReplyBecomesOneLine)
{
    CleanseOptions options;
    options.RemoveEnabled = true;
    options.RemoveCharacter = u">";
    options.RemoveDoubleSpaces = true;
    options.Reflow = true;
    const std::u16string text = u"> Hello  there,\r\n> how are\r\n> you?\r\n";
    EXPECT_EQ(reference::CleanseText(TrimSpaces(text), options), u"Hello there, how are you?");
}
