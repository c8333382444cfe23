// A termination signal arrives as a Qt signal on the event loop.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace
{

TEST(TerminationSignals, TermArrivesOnTheEventLoop)
{
    TerminationSignals termination;
    QSignalSpy received(&termination, &TerminationSignals::received);
    std::raise(SIGTERM); // the process lives on: the handler only records it
    EXPECT_TRUE(received.isEmpty()) << "not from inside the handler";
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.takeFirst().at(0).toInt(), SIGTERM);
}

} // namespace
