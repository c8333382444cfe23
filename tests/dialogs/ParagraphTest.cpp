// Paragraph formatting: the two choices read as the dialog opens and written
// as it closes (never by Apply), Apply on the active text box, the keys.
#include "DialogFixture.h"

#include "engine/Engine.h"
#include "skin/SkinLabel.h"

namespace
{

// Two CRLF-separated lines, a blank line, then a second paragraph; with zero blank lines and zero
// indent Apply turns this into two consecutive lines.
const QString kText = QStringLiteral("First paragraph\r\nwraps here.\r\n\r\nSecond one.");

using ParagraphTest = FakeDialogTest;
using Calls = std::vector<std::pair<int, int>>; // blank lines, indent

// With nothing stored, both lists start at "0". Combo2 offers "0" to "10", and one Apply on
// Command5 passes the pair (Combo2, Combo1) as (blank lines, indent).
TEST_F(ParagraphTest, FirstUseShowsZeroAndApplyFormatsWithIt)
{
    frmParagraph *dialog = openParagraph();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Paragraph formatting tools"));
    ASSERT_EQ(dialog->Combo2->count(), 11);
    EXPECT_EQ(dialog->Combo2->itemText(10), QStringLiteral("10"));
    EXPECT_EQ(dialog->Combo2->currentText(), QStringLiteral("0"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("0"));

    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    EXPECT_EQ(main.paragraphCalls, (Calls{{0, 0}}));
}

TEST_F(ParagraphTest, ChoicesRoundTripThroughTheStoreWrittenOnlyOnClosing)
{
    frmParagraph *dialog = openParagraph();
    ASSERT_NE(dialog, nullptr);
    dialog->Combo2->setCurrentIndex(2);
    dialog->Combo1->setCurrentIndex(4);

    // Two Applies record two identical calls, yet the store stays empty (type 0), since only
    // closing writes.
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    EXPECT_EQ(main.paragraphCalls, (Calls{{2, 4}, {2, 4}})) << "lines, then spaces; once each";
    EXPECT_EQ(stored("ParaLines").type, 0) << "Apply writes nothing";
    EXPECT_EQ(stored("ParaSpaces").type, 0);

    // Command2 closes the dialog; both choices are then stored as DWORDs, Combo2 as ParaLines and
    // Combo1 as ParaSpaces.
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs->paragraph(), nullptr);
    EXPECT_EQ(stored("ParaLines").type, cRegistry::RegDword);
    EXPECT_EQ(stored("ParaLines").text, QStringLiteral("2"));
    EXPECT_EQ(stored("ParaSpaces").type, cRegistry::RegDword);
    EXPECT_EQ(stored("ParaSpaces").text, QStringLiteral("4"));

    // A fresh dialog reads the stored pair back into the lists.
    dialog = openParagraph();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Combo2->currentText(), QStringLiteral("2"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("4"));
}

// Apply on the real window: its document formatted, one revert entry per Apply.
using ParagraphWindowTest = DialogTest;

TEST_F(ParagraphWindowTest, ApplyFormatsTheDocumentAndSavesItForRevert)
{
    frmParagraph *dialog = openParagraph();
    ASSERT_NE(dialog, nullptr);
    // The text is typed again before each Apply, so each result comes from the same input.
    type(kText);
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    // Consecutive lines, no indent.
    EXPECT_EQ(text(), QStringLiteral("First paragraph wraps here.\r\nSecond one."));

    dialog->Combo2->setCurrentIndex(2);
    dialog->Combo1->setCurrentIndex(4);
    type(kText);
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    // The dialog's result equals the engine's FormatParagraphs with the same pair, so the list
    // values reach it unchanged.
    EXPECT_EQ(text(), QString::fromStdU16String(FormatParagraphs(kText.toStdU16String(), 2, 4)));
    EXPECT_TRUE(text().startsWith(QStringLiteral("    First"))) << "four spaces before each";
    QTest::mouseClick(dialog->Command5, Qt::LeftButton);
    // Three Applies leave three revert entries.
    EXPECT_EQ(revertEntries(), 3u) << "one entry per Apply";
}

TEST_F(ParagraphTest, EscClosesAndStoresEnterDoesNothing)
{
    frmParagraph *dialog = openParagraph();
    ASSERT_NE(dialog, nullptr);
    dialog->Combo1->setCurrentIndex(3);
    dialog->Command5->setFocus();
    // With focus on Apply, Enter neither applies nor closes.
    pressIn(dialog, Qt::Key_Return);
    EXPECT_TRUE(main.paragraphCalls.empty()) << "Enter does not press Apply";
    EXPECT_TRUE(dialog->isVisible());

    // Escape closes like Command2 and stores both values, the untouched line count as "0".
    pressIn(dialog, Qt::Key_Escape);
    settle();
    EXPECT_EQ(dialogs->paragraph(), nullptr);
    EXPECT_EQ(stored("ParaSpaces").text, QStringLiteral("3"));
    EXPECT_EQ(stored("ParaLines").text, QStringLiteral("0"));
}

TEST_F(ParagraphTest, StoredValuesOutsideTheListShowAsTheNearerEnd)
{
    // Stored line counts outside 0 to 10 show as the nearer end: 25 shows "10" and -3 shows "0",
    // while 10 and 7 show as they are.
    struct Case {
        std::int32_t stored;
        const char *shown;
    } cases[] = {{25, "10"}, {-3, "0"}, {10, "10"}, {7, "7"}};
    for (const Case &c : cases) {
        Settings(settings.store()).write(Catalogue::ParaLines, c.stored);
        frmParagraph *dialog = openParagraph();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Combo2->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        // Each dialog is closed and settled, so that the next open builds a new one that reads the
        // value just written.
        dialog->close();
        settle();
    }
}

} // namespace
