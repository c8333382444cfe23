// The Cleanse command around the engine: trim, revert entry, the options read
// off the window, write back, automatic copy, failure message. And the
// paragraph formatting command.
#include "WindowFixture.h"

#include "platform/AppError.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <new>
#include <stdexcept>

namespace
{

TEST_F(WindowTest, CleanseOfSpacesAloneDoesNothing)
{
    // Auto copy is on so the test shows that nothing is copied even when copying is allowed.
    workspace.gAutoCopy = 1;
    type(QStringLiteral("    "));
    press(Qt::Key_F3);
    EXPECT_EQ(text(), QStringLiteral("    "));
    EXPECT_TRUE(log.entries.filter(QStringLiteral("clipboard set")).isEmpty());
    // Text of spaces alone is trimmed to nothing, so the command stops before the engine, saving
    // no revert entry.
    expectNothingToRevert();
}

TEST_F(WindowTest, CleanseOfLineBreaksAloneEmptiesTheBoxAndCopiesWithAutoCopy)
{
    workspace.gAutoCopy = 1;
    // Line breaks are not trimmed like spaces, so the engine does run here, unlike the spaces-only
    // case.
    type(QStringLiteral("\r\n\r\n"));
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(text(), QString());
    // With auto copy the empty result is still copied, which logs the entry with nothing after the
    // colon.
    EXPECT_EQ(log.entries.filter(QStringLiteral("clipboard set")),
              QStringList{QStringLiteral("clipboard set: ")});
    expectRevertTo(QStringLiteral("\r\n\r\n"));
}

TEST_F(WindowTest, CleanseWithoutAutoCopyLeavesTheClipboard)
{
    workspace.gAutoCopy = 0;
    type(QStringLiteral(">> Hi  there"));
    press(Qt::Key_F3);
    // The default options drop the ">>" marker and collapse the double space.
    EXPECT_EQ(text(), QStringLiteral("Hi there"));
    EXPECT_TRUE(log.entries.filter(QStringLiteral("clipboard set")).isEmpty());
}

TEST_F(WindowTest, CleanseWorksOnTheActiveBox)
{
    // With View Wrapped off, txtContent is the active box and txtWrapped must stay untouched by
    // Cleanse.
    control<QAction>("mnuWrap")->trigger(); // View Wrapped off: txtContent is the document
    ASSERT_EQ(window->activeTextBox(), control<DocumentEdit>("txtContent"));
    DocumentBox::setText(control<DocumentEdit>("txtWrapped"), QStringLiteral("> hidden"));
    type(QStringLiteral("> shown"));
    control<QAction>("mnuCleanup")->trigger();
    EXPECT_EQ(DocumentBox::text(control<DocumentEdit>("txtContent")), QStringLiteral("shown"));
    EXPECT_EQ(DocumentBox::text(control<DocumentEdit>("txtWrapped")), QStringLiteral("> hidden"));
}

// Every field of the record comes from its own control; two settings with
// every switch the other way round catch a field read from the wrong place.
struct OptionsCase {
    const char *name;
    bool remove;
    bool doubleSpaces;
    bool replace;
    bool reflow;
    bool caseSensitive;
    bool quoteMarkersOnly;
    bool keepBlankLines;
    bool keepShortLines;
};

void PrintTo(const OptionsCase &c, std::ostream *out)
{
    *out << c.name;
}

class CleanseOptionsFromWindow : public WindowTest,
                                 public ::testing::WithParamInterface<OptionsCase>
{
};

TEST_P(CleanseOptionsFromWindow, RecordMatchesTheControls)
{
    const OptionsCase &c = GetParam();
    control<QCheckBox>("chkRemove")->setChecked(c.remove);
    // The spaces around "#" show that the remove character is passed untrimmed.
    control<QLineEdit>("txtChar")->setText(QStringLiteral(" # "));
    control<QCheckBox>("chkReplace")->setChecked(c.replace);
    // "CRLF" reaches the record as the literal text, not as a line break.
    control<QLineEdit>("txtR1")->setText(QStringLiteral("CRLF"));
    control<QLineEdit>("txtR2")->setText(QStringLiteral(" - "));
    control<QAction>("mnuRemoveDoubleSpaces")->setChecked(c.doubleSpaces);
    control<QAction>("mnuReflow")->setChecked(c.reflow);
    // Case sensitivity is set on the workspace directly rather than through a window control.
    workspace.gCaseSensitive = c.caseSensitive ? 1 : 0;
    control<QAction>("mnuQuoteMarkersOnly")->setChecked(c.quoteMarkersOnly);
    control<QAction>("mnuKeepBlankLines")->setChecked(c.keepBlankLines);
    control<QAction>("mnuKeepShortLines")->setChecked(c.keepShortLines);

    std::u16string seenText;
    CleanseOptions seen;
    // The stub stands in for the engine, capturing the text and record it is handed and returning
    // a fixed result, so the write-back can be checked.
    workspace.setCleanseFunction([&](std::u16string_view in, const CleanseOptions &options) {
        seenText = in;
        seen = options;
        return std::u16string(u"result");
    });
    type(QStringLiteral("  \ttext\r\n  "));
    press(Qt::Key_F3);

    // "  \ttext\r\n  " becomes "\ttext\r\n": only spaces are trimmed at each end; the tab and CR
    // LF stay.
    EXPECT_TRUE(seenText == u"\ttext\r\n") << "trimmed of spaces only";
    EXPECT_EQ(seen.RemoveEnabled, c.remove);
    EXPECT_TRUE(seen.RemoveCharacter == u" # ") << "taken as it stands";
    EXPECT_EQ(seen.RemoveDoubleSpaces, c.doubleSpaces);
    EXPECT_EQ(seen.ReplaceEnabled, c.replace);
    EXPECT_TRUE(seen.ReplaceCharacter == u"CRLF");
    EXPECT_TRUE(seen.WithCharacter == u" - ");
    EXPECT_EQ(seen.Reflow, c.reflow);
    EXPECT_EQ(seen.CaseSensitive, c.caseSensitive);
    EXPECT_EQ(seen.QuoteMarkersOnly, c.quoteMarkersOnly);
    EXPECT_EQ(seen.KeepBlankLines, c.keepBlankLines);
    EXPECT_EQ(seen.KeepShortLines, c.keepShortLines);
    EXPECT_EQ(text(), QStringLiteral("result"));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CleanseOptionsFromWindow,
    ::testing::Values(OptionsCase{"SomeOn", true, false, true, false, true, true, false, true},
                      OptionsCase{"OthersOn", false, true, false, true, false, false, true, false}),
    [](const ::testing::TestParamInfo<OptionsCase> &info) { return std::string(info.param.name); });

struct FailureCase {
    const char *name;
    // fail throws inside the stubbed engine; shown is the expected message before the reporting
    // line that every failure adds.
    std::function<void()> fail;
    QString shown;
};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class CleanseFailure : public WindowTest, public ::testing::WithParamInterface<FailureCase>
{
};

// The box keeps its text (spaces and all); the entry saved before the failure
// stays; the message names the failure and where to report it.
TEST_P(CleanseFailure, ShowsTheWarningAndKeepsTheText)
{
    workspace.gAutoCopy = 1;
    const auto fail = GetParam().fail;
    workspace.setCleanseFunction([fail](std::u16string_view, const CleanseOptions &) {
        fail();
        // Never reached once fail throws; it gives the lambda its return type.
        return std::u16string();
    });
    type(QStringLiteral("  some text  "));
    press(Qt::Key_F3);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].text,
              GetParam().shown +
                  QStringLiteral("\r\n\r\nPlease report this error to support@morvane.example"));
    // The box keeps the untrimmed text, spaces included, because nothing is written back after a
    // failure.
    EXPECT_EQ(text(), QStringLiteral("  some text  "));
    EXPECT_TRUE(log.entries.filter(QStringLiteral("clipboard set")).isEmpty());
    type(QStringLiteral("later"));
    // Typing moves the box on, so revert must land on the entry saved before the engine ran, which
    // is the trimmed text.
    expectRevertTo(QStringLiteral("some text"));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CleanseFailure,
    ::testing::Values(
        FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                    QStringLiteral("Cleanse Error: Out of memory - 7")},
        FailureCase{"ProgramError",
                    [] { throw AppError(5, "tidewell.test", "Invalid procedure call"); },
                    QStringLiteral("Cleanse Error: Invalid procedure call - 5")},
        FailureCase{"NegativeNumber",
                    [] { throw AppError(-2147024882, "tidewell.test", "Not enough storage"); },
                    QStringLiteral("Cleanse Error: Not enough storage - -2147024882")},
        FailureCase{"LibraryError", [] { throw std::length_error("string too long"); },
                    QStringLiteral("Cleanse Error: string too long - 51")},
        FailureCase{"NotAStandardException", [] { throw 42; },
                    QStringLiteral("Cleanse Error: Internal error - 51")},
        // What the engine raises when a replacement keeps growing the text.
        FailureCase{"TextTooLong", [] { throw TextTooLong(); },
                    QStringLiteral("Cleanse Error: Out of memory - 7")}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// A line the user breaks with Shift+Enter is a line of the document like any other.
TEST_F(WindowTest, CleanseSeesShiftEnterAsALineBreak)
{
    QPlainTextEdit *box = window->activeTextBox();
    QTest::keyClicks(box, QStringLiteral("> Hello there,"));
    // Shift+Return puts a line break into the box that text() reads back as CR LF, the same as
    // Return.
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, QStringLiteral("> how are you?"));
    EXPECT_EQ(text(), QStringLiteral("> Hello there,\r\n> how are you?"));
    press(Qt::Key_F3);
    // Both quote markers go and the two lines are joined with one space.
    EXPECT_EQ(text(), QStringLiteral("Hello there, how are you?"));
}

TEST_F(WindowTest, ReflowAndDoubleSpacesMarksChangeNothingUntilTheNextCleanse)
{
    type(QStringLiteral("wrapped  line\r\nends here"));
    // Reflow and double-space removal start on; the first trigger turns each off, so the next F3
    // keeps both the double space and the line break.
    control<QAction>("mnuReflow")->trigger();
    control<QAction>("mnuRemoveDoubleSpaces")->trigger();
    EXPECT_EQ(text(), QStringLiteral("wrapped  line\r\nends here"));
    press(Qt::Key_F3);
    EXPECT_EQ(text(), QStringLiteral("wrapped  line\r\nends here"));

    // Triggered again, both are on, and F3 collapses the spaces and joins the lines.
    control<QAction>("mnuReflow")->trigger();
    control<QAction>("mnuRemoveDoubleSpaces")->trigger();
    press(Qt::Key_F3);
    EXPECT_EQ(text(), QStringLiteral("wrapped line ends here"));
}

// The three mail options are off at first; checked, the next Cleanse keeps the
// address's ">", the blank lines and the short lines.
TEST_F(WindowTest, MailOptionMarksTakeEffectAtTheNextCleanse)
{
    const QString reply = QStringLiteral(
        "Hi Anna,\r\n\r\nAnna <anna@example.org> wrote:\r\n> x -> y\r\n\r\nThanks,\r\nBob");
    type(reply);
    press(Qt::Key_F3);
    // By default the blank lines and short lines are joined and the ">" is lost from the address
    // and the arrow; only the break after "wrote:" survives.
    EXPECT_EQ(text(),
              QStringLiteral("Hi Anna, Anna <anna@example.org wrote:\r\nx - y Thanks, Bob"));

    for (QAction *item :
         {control<QAction>("mnuQuoteMarkersOnly"), control<QAction>("mnuKeepBlankLines"),
          control<QAction>("mnuKeepShortLines")}) {
        EXPECT_FALSE(item->isChecked());
        // Each item starts unchecked, and a trigger checks it.
        item->trigger();
    }
    type(reply);
    // The box holds the original reply again before the second Cleanse.
    EXPECT_EQ(text(), reply);
    press(Qt::Key_F3);
    // With all three options on, the only change from the input is that the quote marker before
    // "x" is gone.
    EXPECT_EQ(text(), QStringLiteral("Hi Anna,\r\n\r\nAnna <anna@example.org> wrote:\r\nx -> "
                                     "y\r\n\r\nThanks,\r\nBob"));
}

TEST_F(WindowTest, ParagraphFormattingCommand)
{
    type(QStringLiteral("  One two.\r\nThree four.  "));
    workspace.gAutoCopy = 1;
    window->formatParagraphs(1, 2);
    // Each line becomes a paragraph with two leading spaces, separated by a blank line; the outer
    // spaces of the input are gone.
    EXPECT_EQ(text(), QStringLiteral("  One two.\r\n\r\n  Three four."));
    // Auto copy is on, yet formatting leaves the clipboard alone.
    EXPECT_TRUE(log.entries.filter(QStringLiteral("clipboard set")).isEmpty())
        << "never copies, whatever AutoCopy says";
    // The revert entry holds the text trimmed of its outer spaces, not the text as typed.
    expectRevertTo(QStringLiteral("One two.\r\nThree four."));

    type(QStringLiteral("   "));
    // Spaces alone leave the box unchanged and save no revert entry, as Cleanse does.
    window->formatParagraphs(1, 2);
    EXPECT_EQ(text(), QStringLiteral("   "));
    expectNothingToRevert();
}

} // namespace
