// Change Character Case: the preview of the sample verse, Apply with its trim,
// revert entry and conversion on the active text box, OK and Close.
#include "DialogFixture.h"

#include "skin/SkinLabel.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace
{

// The sample in Proper form, worked out by hand: lower case but for the start
// of the text and of each line, and " i " fixed.
const QString kProperSample =
    QStringLiteral("I will arise and go now, and go to innisfree,\n"
                   "And a small cabin build there, of clay and wattles made:\n"
                   "Nine bean-rows will I have there, a hive for the honey bee,\n"
                   "And live alone in the bee-loud glade.");

using FixCaseTest = FakeDialogTest;

// A family name no real font has, at 14 points, so the preview can be shown to take the document's
// family but not its size.
TEST_F(FixCaseTest, OpensWithTheSampleInProperFormAndPreviewsFromTheConstant)
{
    main.font.setFamily(QStringLiteral("Some Family 4711"));
    main.font.setPointSizeF(14);
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change Character Case"));
    EXPECT_EQ(dialog->parentWidget(), &main.owner) << "owned by the main window";
    EXPECT_FALSE(dialog->isModal());
    // Index 0 is what the dialog opens on, and it shows the hand-worked Proper text; 2 is Lower
    // and 3 is Upper.
    ASSERT_EQ(dialog->Combo1->count(), 4);
    EXPECT_EQ(dialog->Combo1->itemText(1), QStringLiteral("Proper (all words)"));
    EXPECT_EQ(dialog->Combo1->currentIndex(), 0);
    EXPECT_EQ(dialog->txtQuote->toPlainText(), kProperSample);
    EXPECT_TRUE(dialog->txtQuote->isReadOnly());
    // The document's family at the preview's own size.
    EXPECT_EQ(dialog->txtQuote->font().family(), QStringLiteral("Some Family 4711"));
    EXPECT_DOUBLE_EQ(dialog->txtQuote->font().pointSizeF(), 8.25);

    // Upper is checked against the hand-worked Proper text made upper case. Lower is built from
    // frmFixCase::sampleText itself, with its "\r\n" breaks turned into the "\n" the preview
    // returns.
    dialog->Combo1->setCurrentIndex(3);
    EXPECT_EQ(dialog->txtQuote->toPlainText(), kProperSample.toUpper());
    dialog->Combo1->setCurrentIndex(2);
    EXPECT_EQ(dialog->txtQuote->toPlainText(), frmFixCase::sampleText().toLower().replace(
                                                   QStringLiteral("\r\n"), QStringLiteral("\n")));
    dialog->Combo1->setCurrentIndex(0);
    EXPECT_EQ(dialog->txtQuote->toPlainText(), kProperSample) << "from the constant again";
    EXPECT_TRUE(main.reverts().empty()) << "opening leaves the document alone";
}

// Apply on the real window: its active box, whichever view shows, and F9.
using FixCaseWindowTest = DialogTest;

// This runs on the real window: text is typed into its active box, Command3 is Apply, and
// focusMain then expectRevertTo check the entry that F9 reaches.
TEST_F(FixCaseWindowTest, ApplyTrimsSavesAndConvertsTheActiveBox)
{
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    dialog->Combo1->setCurrentIndex(2); // Lower

    // ViewWrapped true makes txtWrapped the active box and false makes txtContent active, so each
    // pass proves Apply works on whichever box shows. The combo stays on Lower across both passes.
    for (const bool wrapped : {true, false}) {
        window->setChecked(MainMarks::Mark::ViewWrapped, wrapped);
        // Two spaces lead and two trail; Apply drops both ends but keeps the inner "\r\n".
        type(QStringLiteral("  Hello WORLD\r\nSecond Line  "));
        QTest::mouseClick(dialog->Command3, Qt::LeftButton);
        EXPECT_EQ(window->activeTextBox(),
                  wrapped ? static_cast<QPlainTextEdit *>(control<DocumentEdit>("txtWrapped"))
                          : control<DocumentEdit>("txtContent"));
        EXPECT_EQ(text(), QStringLiteral("hello world\r\nsecond line"));
        EXPECT_TRUE(dialog->isVisible()) << "Apply leaves the dialog open";
        EXPECT_EQ(dialog->Combo1->currentIndex(), 2);
        // The revert entry is the trimmed text in its earlier case.
        focusMain();
        expectRevertTo(QStringLiteral("Hello WORLD\r\nSecond Line"));
    }

    // The window keeps the entry of an empty text too.
    type(QString());
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    type(QStringLiteral("typed"));
    focusMain();
    expectRevertTo(QString());
}

TEST_F(FixCaseTest, ApplyTrimsSavesTheTrimmedTextAndConverts)
{
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    dialog->Combo1->setCurrentIndex(2); // Lower
    main.document = QStringLiteral("  Hello WORLD\r\nSecond Line  ");
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    EXPECT_EQ(main.document, QStringLiteral("hello world\r\nsecond line"));
    EXPECT_EQ(main.reverts(), std::vector<QString>{QStringLiteral("Hello WORLD\r\nSecond Line")})
        << "the trimmed text in its earlier case";
    EXPECT_TRUE(dialog->isVisible()) << "Apply leaves the dialog open";
    EXPECT_EQ(dialog->Combo1->currentIndex(), 2);
}

// The combo stays on its opening form. Each Apply adds one entry, even the third, whose text is
// already "One" and comes out unchanged.
TEST_F(FixCaseTest, EveryApplySavesAnEntryEvenOfAnEmptyText)
{
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    main.document = QString();
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    EXPECT_EQ(main.document, QString());
    main.document = QStringLiteral("one");
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    EXPECT_EQ(main.document, QStringLiteral("One"));
    EXPECT_EQ(main.reverts(),
              (std::vector<QString>{QString(), QStringLiteral("one"), QStringLiteral("One")}));
}

// Index 3 is Upper, Command2 is OK and Command1 is Close. After the deferred deletes run, the
// keeper's fixCase() gives null, so a later openCase builds a new dialog.
TEST_F(FixCaseTest, OkAppliesAndClosesCloseOnlyCloses)
{
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    dialog->Combo1->setCurrentIndex(3);
    main.document = QStringLiteral("quiet");
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    EXPECT_EQ(main.document, QStringLiteral("QUIET"));
    settle();
    EXPECT_EQ(dialogs->fixCase(), nullptr);

    dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Combo1->currentIndex(), 0) << "each opening starts at Proper";
    main.document = QStringLiteral("quiet");
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(main.document, QStringLiteral("quiet"));
    EXPECT_EQ(main.reverts().size(), 1u) << "OK's Apply only";
    settle();
    EXPECT_EQ(dialogs->fixCase(), nullptr);
}

// Return, Enter and Esc are each pressed with focus first on Apply and then on the combo. The box
// staying open, the text unchanged and no entry saved show that none of them applied or closed.
TEST_F(FixCaseTest, NeitherEnterNorEscDoesAnything)
{
    frmFixCase *dialog = openCase();
    ASSERT_NE(dialog, nullptr);
    main.document = QStringLiteral("quiet");
    for (QWidget *focus :
         {static_cast<QWidget *>(dialog->Command3), static_cast<QWidget *>(dialog->Combo1)}) {
        focus->setFocus();
        pressIn(dialog, Qt::Key_Return);
        pressIn(dialog, Qt::Key_Enter);
        pressIn(dialog, Qt::Key_Escape);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(main.document, QStringLiteral("quiet"));
    EXPECT_TRUE(main.reverts().empty());
}

} // namespace
