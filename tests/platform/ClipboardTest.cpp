/*
 * Checks that SystemClipboard::text() hands the commands CR LF breaks and that setText() leaves
 * the platform's own break for other programs. text() turns a line feed with no carriage return
 * before it into CR LF, and it keeps existing CR LF pairs and lone CRs as they are. A clipboard
 * with no plain-text form gives an empty string rather than no value. Text written and then read
 * back comes out as it went in. The read and write tests share LineBreakCase, and each test reads
 * its fields in its own direction.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace
{

struct LineBreakCase {
    const char *name;
    // Each field holds text as found on or put to the clipboard, depending on the test.
    QString onClipboard; // as another program left it
    QString pasted;      // what the program's commands get
};

class ClipboardReadTest : public ::testing::TestWithParam<LineBreakCase>
{
};

TEST_P(ClipboardReadTest, GivesCrLfLineBreaks)
{
    // The raw text is set through QClipboard, bypassing SystemClipboard, so only the read side
    // does any conversion.
    QGuiApplication::clipboard()->setText(GetParam().onClipboard);
    SystemClipboard clipboard;
    const std::optional<QString> text = clipboard.text();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, GetParam().pasted);
}

// In "Mixed", each LF without a CR before it gains one. In "CrCrLf", the LF already follows a CR,
// so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardReadTest,
    ::testing::Values(
        LineBreakCase{"Lf", QStringLiteral("one\ntwo\n"), QStringLiteral("one\r\ntwo\r\n")},
        LineBreakCase{"CrLfKept", QStringLiteral("one\r\ntwo"), QStringLiteral("one\r\ntwo")},
        LineBreakCase{"Mixed", QStringLiteral("a\r\n\nb\n\r\nc"),
                      QStringLiteral("a\r\n\r\nb\r\n\r\nc")},
        LineBreakCase{"LoneCrKept", QStringLiteral("a\rb\r"), QStringLiteral("a\rb\r")},
        LineBreakCase{"CrCrLf", QStringLiteral("a\r\r\nb"), QStringLiteral("a\r\r\nb")},
        LineBreakCase{"LeadingLf", QStringLiteral("\nx"), QStringLiteral("\r\nx")},
        LineBreakCase{"NoBreaks", QStringLiteral("> quoted \u00e9\u4e2d"),
                      QStringLiteral("> quoted \u00e9\u4e2d")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClipboardRead, WithoutTextGivesEmptyTextNotFailure)
{
    SystemClipboard clipboard;

    QGuiApplication::clipboard()->clear();
    std::optional<QString> text = clipboard.text();
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->isEmpty());

    // A file dragged or copied from a file manager: no plain-text form.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
    // QClipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    text = clipboard.text();
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->isEmpty());
}

class ClipboardWriteTest : public ::testing::TestWithParam<LineBreakCase>
{
};

// Here the fields read the other way: pasted is what the program puts, onClipboard
// what other programs on this desktop then find.
TEST_P(ClipboardWriteTest, PutsPlatformLineBreaks)
{
    SystemClipboard clipboard;
    // The clipboard is preset, so a write that did nothing would leave "old text" and fail the
    // comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("old text"));
    EXPECT_TRUE(clipboard.setText(GetParam().pasted));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GetParam().onClipboard);
}

#ifdef Q_OS_WIN
// CR LF is what programs find on Windows, and LF elsewhere.
#define NL "\r\n"
#else
#define NL "\n"
#endif

// A trailing lone CR stays as it is. Writing empty text still reports success and leaves the
// clipboard empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardWriteTest,
    ::testing::Values(
        LineBreakCase{"CrLf", QStringLiteral("one" NL "two" NL), QStringLiteral("one\r\ntwo\r\n")},
        LineBreakCase{"BlankLines", QStringLiteral("a" NL NL "b"), QStringLiteral("a\r\n\r\nb")},
        LineBreakCase{"LoneCrKept", QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        LineBreakCase{"CrCrLf", QStringLiteral("a\r" NL "b"), QStringLiteral("a\r\r\nb")},
        LineBreakCase{"CrAtTheEnd", QStringLiteral("a" NL "\r"), QStringLiteral("a\r\n\r")},
        LineBreakCase{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Clipboard, RoundTripKeepsTheDocumentText)
{
    SystemClipboard clipboard;
    const QString document = QStringLiteral("Dear all,\r\n\r\n  see below.\r\nBye");
    // CR LF breaks go out as the platform break and come back as CR LF, with the blank line and
    // leading spaces intact.
    ASSERT_TRUE(clipboard.setText(document));
    EXPECT_EQ(clipboard.text(), std::optional<QString>(document));
}

} // namespace
