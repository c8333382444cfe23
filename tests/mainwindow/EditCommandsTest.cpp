// Paste, Copy, Clear, Revert and "Paste, Cleanse && Copy" through the window's
// own keys and buttons.
#include "WindowFixture.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <variant>
#include <vector>

namespace
{

// One user action of a revert script.
struct Type {
    // Typing changes the text but saves no revert entry.
    QString text; // typed: saves nothing
};
struct Paste {
    QString clipboard; // F2 with the focus in the document
};
struct Clear {
}; // the Clear button
struct Cleanse {
}; // F3
struct RevertTo {
    QString expected;
};
struct NothingToRevert {
};
using Step = std::variant<Type, Paste, Clear, Cleanse, RevertTo, NothingToRevert>;

// A named list of steps; each RevertTo step takes the history back one entry.
struct RevertScript {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const RevertScript &c, std::ostream *out)
{
    *out << c.name;
}

class RevertScripts : public WindowTest, public ::testing::WithParamInterface<RevertScript>
{
  protected:
    void run(const Step &step)
    {
        if (const auto *t = std::get_if<Type>(&step)) {
            type(t->text);
        } else if (const auto *p = std::get_if<Paste>(&step)) {
            // The fake clipboard holds the text before F2 reads it.
            clipboard.content = p->clipboard;
            press(Qt::Key_F2);
        } else if (std::holds_alternative<Clear>(step)) {
            // Command4 is the Clear button. The click moves the focus onto the button, so focus
            // goes back to the box, where the next keys and typing must arrive.
            QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);
            window->activeTextBox()->setFocus();
        } else if (std::holds_alternative<Cleanse>(step)) {
            press(Qt::Key_F3);
        } else if (const auto *r = std::get_if<RevertTo>(&step)) {
            expectRevertTo(r->expected);
        } else {
            expectNothingToRevert();
        }
    }
};

TEST_P(RevertScripts, Run)
{
    int index = 0;
    for (const Step &step : GetParam().steps) {
        // The step index goes into each failure message, so a failure points to the step of the
        // script.
        SCOPED_TRACE(::testing::Message() << "step " << index++);
        run(step);
        // A fatal failure inside a helper only returns from that helper. The script stops here,
        // since later steps depend on the state the failed one should have left.
        if (HasFatalFailure())
            return;
    }
}

// A saved empty text is restored like any other; only the start of the
// history ends it.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, RevertScripts,
    ::testing::Values(
        RevertScript{"RightAfterStartUp", {Type{QStringLiteral("kept")}, NothingToRevert{}}},
        RevertScript{"PasteThenCleanse",
                     {Type{QStringLiteral("X")}, Paste{QStringLiteral("  > quoted  text  ")},
                      Cleanse{}, RevertTo{QStringLiteral("> quoted  text")},
                      RevertTo{QStringLiteral("X")}, NothingToRevert{}}},
        RevertScript{"PasteIntoEmptyBox",
                     {Paste{QStringLiteral("B")}, RevertTo{QString()}, NothingToRevert{}}},
        RevertScript{"TextClearPaste",
                     {Type{QStringLiteral("A")}, Clear{}, Paste{QStringLiteral("B")},
                      RevertTo{QString()}, RevertTo{QStringLiteral("A")}, NothingToRevert{}}},
        RevertScript{"SaveAfterRevertsDropsTheRestoredEntries",
                     {Type{QStringLiteral("A")}, Paste{QStringLiteral("B")},
                      Paste{QStringLiteral("C")}, Paste{QStringLiteral("D")},
                      RevertTo{QStringLiteral("C")}, RevertTo{QStringLiteral("B")},
                      Paste{QStringLiteral("E")}, RevertTo{QStringLiteral("B")},
                      RevertTo{QStringLiteral("A")}, NothingToRevert{}}},
        RevertScript{"ClearOfAnEmptyBoxSavesAnEntry",
                     {Clear{}, Type{QStringLiteral("Z")}, RevertTo{QString()}, NothingToRevert{}}},
        RevertScript{"RevertSavesNothing",
                     {Type{QStringLiteral("A")}, Paste{QStringLiteral("B")},
                      RevertTo{QStringLiteral("A")}, NothingToRevert{}}},
        RevertScript{"LineBreaksComeBackAsTheyWere",
                     {Type{QStringLiteral("one\r\n\r\ntwo\r\n")}, Paste{QStringLiteral("x")},
                      RevertTo{QStringLiteral("one\r\n\r\ntwo\r\n")}}}),
    [](const ::testing::TestParamInfo<RevertScript> &info) {
        return std::string(info.param.name);
    });

// --- F2: the small text boxes take the clipboard for themselves ---

struct FocusCase {
    const char *name;
    // True when F2 must fill the focused control instead of the document.
    bool smallBox; // the focused control is txtChar, txtR1 or txtR2
};

void PrintTo(const FocusCase &c, std::ostream *out)
{
    *out << c.name;
}

class PasteMenuFocus : public WindowTest, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(PasteMenuFocus, OnlyTheFocusedSmallBoxOrTheDocumentChanges)
{
    // Checked first so that txtR1 and txtR2 are enabled and can take the focus.
    control<QCheckBox>("chkReplace")->setChecked(true); // enables txtR1 and txtR2
    control<QLineEdit>("txtR1")->setText(QStringLiteral("r1"));
    control<QLineEdit>("txtR2")->setText(QStringLiteral("r2"));
    type(QStringLiteral("document"));
    clipboard.content = QStringLiteral("from clipboard");

    // The case name doubles as the object name of the control to focus.
    QWidget *focus = window->findChild<QWidget *>(QString::fromLatin1(GetParam().name));
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    // A control that cannot take the focus would make the check below test nothing.
    ASSERT_EQ(QApplication::focusWidget(), focus);
    press(Qt::Key_F2);

    // txtChar is not set here, so ">" is the text the window starts it with.
    const QString before[] = {QStringLiteral(">"), QStringLiteral("r1"), QStringLiteral("r2")};
    const QLineEdit *boxes[] = {control<QLineEdit>("txtChar"), control<QLineEdit>("txtR1"),
                                control<QLineEdit>("txtR2")};
    for (int i = 0; i < 3; ++i) {
        // For focus outside the small boxes, no entry matches, so all three must keep their text.
        const bool focused = boxes[i] == focus;
        EXPECT_EQ(boxes[i]->text(), focused ? QStringLiteral("from clipboard") : before[i])
            << boxes[i]->objectName().toStdString();
    }
    if (GetParam().smallBox) {
        EXPECT_EQ(text(), QStringLiteral("document"));
        expectNothingToRevert();
    } else {
        EXPECT_EQ(text(), QStringLiteral("from clipboard"));
        expectRevertTo(QStringLiteral("document"));
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PasteMenuFocus,
                         ::testing::Values(FocusCase{"txtChar", true}, FocusCase{"txtR1", true},
                                           FocusCase{"txtR2", true}, FocusCase{"Command1", false},
                                           FocusCase{"chkRemove", false},
                                           FocusCase{"txtWrapped", false}),
                         [](const ::testing::TestParamInfo<FocusCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowTest, PasteMenuIntoSmallBoxKeepsItsTextWhenClipboardIsUnreadable)
{
    control<QLineEdit>("txtChar")->setText(QStringLiteral("#"));
    control<QLineEdit>("txtChar")->setFocus();
    // std::nullopt stands for a clipboard that cannot be read.
    clipboard.content = std::nullopt;
    press(Qt::Key_F2);
    EXPECT_EQ(control<QLineEdit>("txtChar")->text(), QStringLiteral("#"));
}

TEST_F(WindowTest, PasteFromUnreadableClipboardKeepsTextButSavesIt)
{
    type(QStringLiteral("old"));
    clipboard.content = std::nullopt;
    // Pasting from an unreadable clipboard through the button keeps the text but still saves it.
    // The revert after the typing below shows this; no message is shown.
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(text(), QStringLiteral("old"));
    type(QStringLiteral("edited"));
    expectRevertTo(QStringLiteral("old"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, CopyPutsTheWholeDocumentOnTheClipboard)
{
    type(QStringLiteral("line one\r\nline two"));
    QTextCursor part = window->activeTextBox()->textCursor();
    part.setPosition(0);
    // Selects the first four units, which the copy must ignore.
    part.setPosition(4, QTextCursor::KeepAnchor);
    window->activeTextBox()->setTextCursor(part);

    press(Qt::Key_F4);
    // The copy takes the whole document, with its CR LF breaks.
    EXPECT_EQ(clipboard.content, QStringLiteral("line one\r\nline two"));

    // A clipboard that cannot be written is not reported.
    clipboard.writable = false;
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, ClearThenCtrlZInTheBoxBringsTheTextBack)
{
    type(QStringLiteral("first\r\nsecond"));
    // Clear must leave no selection, and it must be undoable with Ctrl+Z in the box itself, so the
    // box's own undo can bring the text back.
    control<QAction>("mnuClear")->trigger();
    EXPECT_EQ(text(), QString());
    EXPECT_FALSE(window->activeTextBox()->textCursor().hasSelection());

    window->activeTextBox()->setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("first\r\nsecond"));
}

TEST_F(WindowTest, PasteCleanseCopyWithEmptyClipboard)
{
    type(QStringLiteral("old text"));
    clipboard.content = QString();
    press(Qt::Key_F5);

    EXPECT_EQ(text(), QString());
    // An empty clipboard still runs the whole command: one read, an empty write, then the beep.
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("clipboard read"), QStringLiteral("clipboard set: "),
                           QStringLiteral("beep")}));
    // Only the Paste saved: the cleanse found nothing to do.
    expectRevertTo(QStringLiteral("old text"));
    expectNothingToRevert();
}

// A clipboard that cannot be read (its owner does not answer) ends the command
// after the Paste: the document stays as it was and the clipboard is not taken.
TEST_F(WindowTest, PasteCleanseCopyWithUnreadableClipboardChangesNothing)
{
    // Set to 1 here; with it, the unreadable clipboard must still leave the clipboard unwritten
    // and give no beep.
    workspace.gAutoCopy = 1;
    type(QStringLiteral(">  old  text "));
    clipboard.content = std::nullopt;
    press(Qt::Key_F5);

    EXPECT_EQ(text(), QStringLiteral(">  old  text "));
    // Only the read happens: there is no write and no beep.
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("clipboard read")});
    EXPECT_TRUE(messages.shown.empty());
    // The Paste's own entry stays, as after a Paste from an unreadable clipboard.
    expectRevertTo(QStringLiteral(">  old  text "));
    expectNothingToRevert();
}

TEST_F(WindowTest, PasteCleanseCopyRound)
{
    // Set to 0 here; the log below still expects a write of the cleansed text.
    workspace.gAutoCopy = 0;
    type(QStringLiteral("before"));
    clipboard.content = QStringLiteral("> Hello  there,\r\n> how are\r\n> you?\r\n");
    press(Qt::Key_F5);

    // The cleanse drops the "> " marks, joins the lines and turns the double space into one, so
    // the three quoted lines become one sentence.
    const QString cleansed = QStringLiteral("Hello there, how are you?");
    EXPECT_EQ(text(), cleansed);
    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("clipboard read"),
                           QStringLiteral("clipboard set: ") + cleansed, QStringLiteral("beep")}));
    // The Paste saved "before", the cleanse the pasted text without its ends.
    expectRevertTo(QStringLiteral("> Hello  there,\r\n> how are\r\n> you?\r\n"));
    expectRevertTo(QStringLiteral("before"));
}

} // namespace

// Tab leaves the document for the next control, Shift+Tab comes back, and
// neither types; a tab that comes in with pasted text stays in it.
TEST_F(WindowTest, TabMovesTheFocusAndAPastedTabStays)
{
    // Both boxes are cast to their common base so they fit in one list.
    for (QPlainTextEdit *box :
         {static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtContent")),
          static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtWrapped"))}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // The window starts with txtContent hidden, so the first pass switches to it and the
        // second pass switches back.
        if (!box->isVisible())
            control<QAction>("mnuWrap")->trigger();
        ASSERT_EQ(window->activeTextBox(), box);
        // The pasted text carries a tab, which must stay in the text through the focus moves.
        clipboard.content = QStringLiteral("a\tb");
        box->setFocus();
        press(Qt::Key_F2);
        ASSERT_EQ(text(), QStringLiteral("a\tb"));

        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(text(), QStringLiteral("a\tb"));
        // Backtab with Shift brings the focus back to the box.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // Shift+Tab sent as Key_Tab with Shift, the other way this key arrives, must also leave
        // the box and type nothing.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(text(), QStringLiteral("a\tb"));
    }
}

// Each command that changes the document shows the busy pointer while it does
// (big documents take seconds), and takes it away after.
TEST_F(WindowTest, CommandsShowTheBusyPointerWhileTheyChangeTheDocument)
{
    std::vector<int> pointers; // the override pointer at each change; -1: none
    // The window is the context of the connection, so the lambda is not called once the window is
    // gone.
    QObject::connect(window->activeTextBox()->document(), &QTextDocument::contentsChanged,
                     window.get(), [&pointers] {
                         const QCursor *shown = QApplication::overrideCursor();
                         pointers.push_back(shown != nullptr ? shown->shape() : -1);
                     });
    // The order matters: Cleanse acts on the ">  some  text" the Paste left, and Revert needs the
    // entry the earlier commands saved.
    const struct {
        const char *name;
        Qt::Key key;
    } commands[] = {
        {"Paste", Qt::Key_F2},
        {"Cleanse", Qt::Key_F3},
        {"Revert", Qt::Key_F9},
        {"Paste, Cleanse & Copy", Qt::Key_F5},
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        // Refilled before each command, so Paste and F5 always have text to take.
        clipboard.content = QStringLiteral(">  some  text");
        pointers.clear();
        press(command.key);
        // Every command must change the document at least once, or the pointer checks below would
        // pass with nothing recorded.
        ASSERT_FALSE(pointers.empty()) << "the document did not change";
        for (const int pointer : pointers)
            EXPECT_EQ(pointer, Qt::WaitCursor);
        // The override is gone afterwards, so each command removes the busy pointer it set.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
