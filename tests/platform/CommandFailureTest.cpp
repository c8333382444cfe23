// A step that fails is skipped quietly, and says where it was when its
// logging category is switched on.
#include "platform/CommandFailure.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Collects only messages from the skipped-step category, and is cleared at each SetUp.
QStringList gLogged;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Other categories are ignored, so unrelated Qt messages don't count.
    if (QLatin1StringView(context.category) == QLatin1StringView("tidewell.skipped"))
        gLogged << message;
}

class SkippedFailureLog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gLogged.clear();
        // The previous handler is kept and restored in TearDown. TearDown also clears the filter
        // rules, so the debug switch does not carry into later tests.
        previous_ = qInstallMessageHandler(capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(SkippedFailureLog, QuietUnlessSwitchedOn)
{
    bool after = false;
    // The thrown AppError is swallowed, and the next step still runs.
    skipOnFailure([] { throw AppError(75, "test", "Path gone"); });
    skipOnFailure([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_TRUE(gLogged.isEmpty()) << gLogged.join(u'\n').toStdString();
}

TEST_F(SkippedFailureLog, OneLineForEachSkippedStep)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tidewell.skipped.debug=true"));
    // This is the line of the next statement, where the failing call stands; the message starts
    // with the file name and this line.
    const int line = __LINE__ + 1;
    skipOnFailure([] { throw AppError(75, "test", "Path gone"); });
    skipOnFailure([] {});
    skipOnFailure([] { throw std::runtime_error("boom"); });
    // The step that succeeds logs nothing. An AppError line ends with its description, " - " and
    // its number, and any other exception ends with its what() text.
    ASSERT_EQ(gLogged.size(), 2) << gLogged.join(u'\n').toStdString();
    EXPECT_TRUE(
        gLogged[0].startsWith(QStringLiteral("skipped at CommandFailureTest.cpp:%1 ").arg(line)))
        << gLogged[0].toStdString();
    EXPECT_TRUE(gLogged[0].endsWith(QStringLiteral(": Path gone - 75")))
        << gLogged[0].toStdString();
    EXPECT_TRUE(gLogged[1].endsWith(QStringLiteral(": boom"))) << gLogged[1].toStdString();
}

} // namespace
