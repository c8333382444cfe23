// The ring the break decisions queue their lines' paragraphs and decisions
// in: first in, first out, across the ring's wrap and its growth.

#include "engine/RingQueue.h"

#include <gtest/gtest.h>

TEST(RingQueue, KeepsOrderAcrossWrapAndGrowth)
{
    engine::RingQueue<int> queue;
    EXPECT_TRUE(queue.empty());
    for (int i = 0; i < 10; ++i)
        queue.push_back(i);
    for (int i = 0; i < 6; ++i)
        queue.pop_front();
    // From the middle of the ring: it wraps, then grows twice.
    for (int i = 10; i < 40; ++i)
        queue.push_back(i);
    ASSERT_EQ(queue.size(), 34u);
    EXPECT_EQ(queue.front(), 6);
    EXPECT_EQ(queue.back(), 39);
    for (std::size_t i = 0; i < queue.size(); ++i)
        EXPECT_EQ(queue[i], int(6 + i)) << "at " << i;
    for (int expected = 6; expected < 40; ++expected) {
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.front(), expected);
        queue.pop_front();
    }
    EXPECT_TRUE(queue.empty());
}
