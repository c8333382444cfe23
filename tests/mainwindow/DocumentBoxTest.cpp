// The document adapter: every line break the box shows reads back as CR LF,
// every other character as it was, and a text read back after any change to
// the box is the box's new text.
#include "mainwindow/DocumentBox.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// One round-trip case: the text handed to setText, the text that text must then give back, and a
// name that also labels the test instance.
struct BoxCase {
    const char *name;
    QString set;
    QString read;
};

// Lets gtest print a case as its name, not as raw bytes, in failure messages and test lists.
void PrintTo(const BoxCase &c, std::ostream *out)
{
    *out << c.name;
}

class DocumentBoxRoundTrip : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(DocumentBoxRoundTrip, ReadsBackWithCrLf)
{
    // A fresh box for each case, so no text or undo history carries over from an earlier case.
    QPlainTextEdit box;
    DocumentBox::setText(&box, GetParam().set);
    EXPECT_EQ(DocumentBox::text(&box), GetParam().read);
    // Each CR LF that is read back must be a line of the box, so the block count is the number of
    // breaks plus one; U+2028 is subtracted because the box keeps it inside a block. Traced:
    // "Mixed" reads back 4 CR LF, so 5 blocks; "LineSeparator" reads back 1 CR LF, minus 1, so 1
    // block; "Empty" gives 0 + 1 = 1, the single block of an empty document.
    EXPECT_EQ(box.document()->blockCount(), GetParam().read.count(QStringLiteral("\r\n")) + 1 -
                                                GetParam().set.count(QChar(0x2028)))
        << "a line break of the document is a line of the box";
}

// The last argument names each instance after its case, so every name must be unique and made only
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, DocumentBoxRoundTrip,
    ::testing::Values(
        BoxCase{"Empty", QString(), QString()},
        BoxCase{"CrLf", QStringLiteral("one\r\ntwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"Lf", QStringLiteral("one\ntwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"LoneCr", QStringLiteral("one\rtwo"), QStringLiteral("one\r\ntwo")},
        BoxCase{"LoneCrAtTheEnd", QStringLiteral("one\r"), QStringLiteral("one\r\n")},
        BoxCase{"Mixed", QStringLiteral("a\r\n\nb\rc\r\n"), QStringLiteral("a\r\n\r\nb\r\nc\r\n")},
        BoxCase{"BreaksAtBothEnds", QStringLiteral("\r\n\r\nx\r\n"),
                QStringLiteral("\r\n\r\nx\r\n")},
        // The text view would smooth this into a space.
        BoxCase{"NoBreakSpaceKept", QStringLiteral("a\u00a0b"), QStringLiteral("a\u00a0b")},
        // The box shows each of these as a line break, so it is one.
        BoxCase{"LineSeparator", QStringLiteral("a\u2028b"), QStringLiteral("a\r\nb")},
        BoxCase{"ParagraphSeparator", QStringLiteral("a\u2029b"), QStringLiteral("a\r\nb")},
        BoxCase{"BoxBlockMarks", QStringLiteral("a\ufdd0b\ufdd1c"), QStringLiteral("a\r\nb\r\nc")},
        BoxCase{"TabsAndSpacesKept", QStringLiteral(" \t x \t "), QStringLiteral(" \t x \t ")}),
    [](const ::testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

TEST(DocumentBox, EveryOtherCodeUnitPassesThroughUnchanged)
{
    QString all;
    // The counter is char32_t so the loop can pass 0xFFFF and stop; a 16-bit counter would wrap to
    // 0 and never end. It also takes U+0000 and every lone surrogate unit, which must pass through
    // as they are.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        // These six are the units the adapter turns into line breaks; the round-trip cases cover
        // them.
        if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            continue;
        all += QChar(static_cast<char16_t>(u));
    }
    // Appended after the loop, so the only pair of surrogates in the text is a real one, and the
    // only break is already CR LF.
    all += QStringLiteral("\U0001F600\r\nend"); // a surrogate pair, then a line break

    QPlainTextEdit box;
    DocumentBox::setText(&box, all);
    // EXPECT_TRUE with == rather than EXPECT_EQ, so a failure does not print two strings of some
    // 65 000 units.
    EXPECT_TRUE(DocumentBox::text(&box) == all);
    // And the same from what the box holds, not from what was handed in.
    QPlainTextEdit other;
    // Filled straight through the widget, so the read cannot rely on anything setText noted when
    // the text came in.
    other.setPlainText(all);
    EXPECT_TRUE(DocumentBox::text(&other) == all);
}

TEST(DocumentBox, ReadsTheWholeTextNotTheSelection)
{
    QPlainTextEdit box;
    DocumentBox::setText(&box, QStringLiteral("first\r\nsecond"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(0);
    // Selects "fir", the first three units.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    // A read must ignore the selection and give the whole text.
    EXPECT_EQ(DocumentBox::text(&box), QStringLiteral("first\r\nsecond"));
    // Setting replaces the whole text, not only the selected part.
    DocumentBox::setText(&box, QStringLiteral("new"));
    EXPECT_EQ(DocumentBox::text(&box), QStringLiteral("new"));
}

// Whatever changes the box after a text was set or read through the adapter,
// the next read gives the box's new text.
struct EditCase {
    const char *name;
    std::function<void(QPlainTextEdit &)> edit;
    // The edit to run on the box; each lambda assumes the caret is at the end of "one\r\ntwo".
    QString read; // after "one\r\ntwo" with the caret at the end
};

void PrintTo(const EditCase &c, std::ostream *out)
{
    *out << c.name;
}

class DocumentBoxAfterEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(DocumentBoxAfterEdit, ReadsTheEditedText)
{
    QPlainTextEdit box;
    // Shown and focused, so the key events sent by the edits are handled as typing in a live box.
    box.show();
    box.setFocus();
    // Each edit runs twice: once right after a set, once after a set and a read. This way a read
    // can never pass by giving back what was last set or read.
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "read before the edit" : "set before the edit");
        // Reset on each pass, so the second pass starts from the same text as the first.
        DocumentBox::setText(&box, QStringLiteral("one\r\ntwo"));
        if (readFirst) {
            // On failure ASSERT_EQ returns from the whole test, not just this pass.
            ASSERT_EQ(DocumentBox::text(&box), QStringLiteral("one\r\ntwo"));
        }
        box.moveCursor(QTextCursor::End);
        GetParam().edit(box);
        EXPECT_EQ(DocumentBox::text(&box), GetParam().read);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DocumentBoxAfterEdit,
    ::testing::Values(
        EditCase{"Typing", [](QPlainTextEdit &box) { QTest::keyClicks(&box, QStringLiteral("!")); },
                 QStringLiteral("one\r\ntwo!")},
        EditCase{"Enter", [](QPlainTextEdit &box) { QTest::keyClick(&box, Qt::Key_Return); },
                 QStringLiteral("one\r\ntwo\r\n")},
        EditCase{"ShiftEnter",
                 [](QPlainTextEdit &box) {
                     // In a QPlainTextEdit, Shift+Return inserts U+2028 inside the block. It must
                     // still read back as CR LF.
                     QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
                     QTest::keyClicks(&box, QStringLiteral("x"));
                 },
                 QStringLiteral("one\r\ntwo\r\nx")},
        EditCase{"TypingUndone",
                 [](QPlainTextEdit &box) {
                     QTest::keyClicks(&box, QStringLiteral("ab"));
                     // One undo must take back both typed characters, or the read would be
                     // "one\r\ntwoa".
                     box.undo();
                 },
                 QStringLiteral("one\r\ntwo")},
        EditCase{"Backspace", [](QPlainTextEdit &box) { QTest::keyClick(&box, Qt::Key_Backspace); },
                 QStringLiteral("one\r\ntw")},
        EditCase{"Clear", [](QPlainTextEdit &box) { box.clear(); }, QString()},
        EditCase{"DocumentSetDirectly",
                 [](QPlainTextEdit &box) { box.document()->setPlainText(QStringLiteral("x")); },
                 QStringLiteral("x")},
        EditCase{"InsertedInOneEditBlock",
                 [](QPlainTextEdit &box) {
                     QTextCursor cursor = box.textCursor();
                     cursor.beginEditBlock();
                     cursor.insertText(QStringLiteral("3"));
                     // insertBlock adds a paragraph break, so the read ends in CR LF. The edit
                     // block turns the two inserts into one change, and the read must still see
                     // both.
                     cursor.insertBlock();
                     cursor.endEditBlock();
                 },
                 QStringLiteral("one\r\ntwo3\r\n")}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

} // namespace
