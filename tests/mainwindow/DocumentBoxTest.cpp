// The document adapter: every line break reads back as CR LF, every other
// character as it was.
#include "DocumentBox.h"
#include "QtPrinters.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace
{

struct BoxCase {
    const char *name;
    QString set;
    QString read;
};

void PrintTo(const BoxCase &c, std::ostream *out)
{
    *out << c.name;
}

class DocumentBoxRoundTrip : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(DocumentBoxRoundTrip, ReadsBackWithCrLf)
{
    QPlainTextEdit box;
    DocumentBox::setText(&box, GetParam().set);
    EXPECT_EQ(DocumentBox::text(&box), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DocumentBoxRoundTrip,
    ::testing::Values(
        BoxCase{"Empty", QString(), QString()},
        BoxCase{"CrLf", QStringLiteral("one\r\ntwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"Lf", QStringLiteral("one\ntwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"LoneCr", QStringLiteral("one\rtwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"Mixed", QStringLiteral("a\r\n\nb\rc\r\n"), QStringLiteral("a\r\n\r\nb\r\nc\r\n")},
        BoxCase{"BreaksAtBothEnds", QStringLiteral("\r\n\r\nx\r\n"),
                QStringLiteral("\r\n\r\nx\r\n")},
        // The text view would smooth these into a space and a line break.
        BoxCase{"NoBreakSpaceKept", QStringLiteral("a\u00a0b"), QStringLiteral("a\u00a0b")},
        BoxCase{"LineSeparatorKept", QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b")},
        BoxCase{"TabsAndSpacesKept", QStringLiteral(" \t x \t "), QStringLiteral(" \t x \t ")}),
    [](const ::testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

TEST(DocumentBox, ReadsTheWholeTextNotTheSelection)
{
    QPlainTextEdit box;
    DocumentBox::setText(&box, QStringLiteral("first\r\nsecond"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    EXPECT_EQ(DocumentBox::text(&box), QStringLiteral("first\r\nsecond"));
    DocumentBox::setText(&box, QStringLiteral("new"));
    EXPECT_EQ(DocumentBox::text(&box), QStringLiteral("new"));
}

} // namespace
