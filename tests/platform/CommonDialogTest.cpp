// The file boxes: the Filter text, what a choice or a cancel does to the
// properties, and the real box over QFileDialog driven while it is up.
#include "platform/CommonDialog.h"
#include "platform/AppError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace
{

TEST(CommonDialogFilter, ParsesDescriptionsAndPatterns)
{
    using Entries = QList<CommonDialog::FilterEntry>;
    // Patterns are split on ';' and trimmed. A description with no pattern after it, or with an
    // empty one, gives no entry, and an empty filter gives none.
    const std::pair<QString, Entries> cases[] = {
        {QStringLiteral("Text Documents|*.txt|All Files (*.*)|*.*"),
         {{QStringLiteral("Text Documents"), {QStringLiteral("*.txt")}},
          {QStringLiteral("All Files (*.*)"), {QStringLiteral("*.*")}}}},
        {QStringLiteral("Skins|*.skn"), {{QStringLiteral("Skins"), {QStringLiteral("*.skn")}}}},
        {QStringLiteral("Text|*.txt; *.text"),
         {{QStringLiteral("Text"), {QStringLiteral("*.txt"), QStringLiteral("*.text")}}}},
        {QStringLiteral("Skins|*.skn|Unfinished"),
         {{QStringLiteral("Skins"), {QStringLiteral("*.skn")}}}},
        {QStringLiteral("Nothing|"), {}},
        {QString(), {}},
    };
    for (const auto &[filter, expected] : cases) {
        SCOPED_TRACE(filter.toStdString());
        const Entries entries = CommonDialog::parseFilter(filter);
        ASSERT_EQ(entries.size(), expected.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].description, expected[i].description);
            EXPECT_EQ(entries[i].patterns, expected[i].patterns);
        }
    }
}

// Answers with a fixed choice, or a cancel.
class AnsweringDialog final : public CommonDialog
{
  public:
    // No value stands for a cancel.
    std::optional<Choice> answer;

  protected:
    // Replaces the real box, so ShowOpen and ShowSave are tested without any window.
    std::optional<Choice> show(Box, QWidget *) override { return answer; }
};

TEST(CommonDialog, ChoiceAndCancel)
{
    AnsweringDialog box;
    box.FileName = QStringLiteral("proposed.txt");
    box.FilterIndex = 1;

    // A cancel without CancelError returns false and leaves FileName as proposed.
    EXPECT_FALSE(box.ShowSave(nullptr));
    EXPECT_EQ(box.FileName, QStringLiteral("proposed.txt")) << "a cancel changes nothing";

    box.CancelError = true;
    try {
        box.ShowOpen(nullptr);
        ADD_FAILURE() << "a cancel with CancelError set raises";
    } catch (const AppError &error) {
        // With CancelError set, a cancel raises 32755 "Cancel was selected." and still leaves
        // FileName alone.
        EXPECT_EQ(error.number, 32755);
        EXPECT_EQ(error.description, "Cancel was selected.");
    }
    EXPECT_EQ(box.FileName, QStringLiteral("proposed.txt"));

    // A choice copies both the path and the filter index into the properties.
    box.answer = CommonDialog::Choice{QStringLiteral("/home/ann/chosen"), 2};
    EXPECT_TRUE(box.ShowOpen(nullptr));
    EXPECT_EQ(box.FileName, QStringLiteral("/home/ann/chosen"));
    EXPECT_EQ(box.FilterIndex, 2);
}

// --- the real box ---

class SystemFileBox : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The box opens in the temporary folder, which the Save test checks.
        box.InitDir = folder.path();
    }

    // Shows the box and, once it is up, hands it to `act`, which looks at it
    // and closes it.
    bool showAndAct(CommonDialog::Box kind, std::function<void(QFileDialog *)> act)
    {
        // ShowOpen and ShowSave run a modal loop and return only once the box closes. A 10 ms
        // timer ticking inside that loop looks for the active QFileDialog, stops itself and hands
        // the dialog to act. act must close the box, or the call never returns. seen records that
        // the box appeared.
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Ticks before the dialog is up and visible do nothing.
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll.stop();
            seen = true;
            act(dialog);
        });
        poll.start();
        const bool chosen =
            kind == CommonDialog::Box::Open ? box.ShowOpen(nullptr) : box.ShowSave(nullptr);
        EXPECT_TRUE(seen) << "the box was shown";
        return chosen;
    }

    static void typeAndAccept(QFileDialog *dialog, const QString &name)
    {
        // "fileNameEdit" is the name entry of Qt's own widget-based file dialog. It exists only
        // when that dialog, not a native one, is used; otherwise the test stops here.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own is protected
    }

    QString put(const QString &name)
    {
        QFile file(folder.filePath(name));
        // The file is created empty and closed when the QFile goes out of scope.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QTemporaryDir folder;
    SystemCommonDialog box;
};

TEST_F(SystemFileBox, SaveAddsNoExtensionAndAsksNothing)
{
    box.DialogTitle = QStringLiteral("Save As");
    box.Filter = QStringLiteral("Text Documents (*.txt)|*.txt|All Files (*.*)|*.*");
    box.Flags = CommonDialog::OFN_EXPLORER | CommonDialog::OFN_HIDEREADONLY;
    const bool chosen = showAndAct(CommonDialog::Box::Save, [&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save As"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Each filter is shown as its description plus its patterns in brackets, and "*.*" becomes
        // "*" in the dialog.
        EXPECT_EQ(QDir(dialog->directory()), QDir(folder.path()));
        // Every file, names without a dot included, under "All Files (*.*)".
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{QStringLiteral("Text Documents (*.txt) (*.txt)"),
                               QStringLiteral("All Files (*.*) (*)")}));
        // Shown by its description, as written.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Text Documents (*.txt)"));
        // Overwrites are not confirmed and no default suffix is added, so "notes" comes back
        // without an extension. Picking the second filter sets FilterIndex to 2.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
        dialog->selectNameFilter(QStringLiteral("All Files (*.*) (*)"));
        typeAndAccept(dialog, QStringLiteral("notes"));
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(box.FileName, folder.filePath(QStringLiteral("notes")));
    EXPECT_EQ(box.FilterIndex, 2);
}

TEST_F(SystemFileBox, OpenTakesAnExistingFileAndStartsAtTheProposedOne)
{
    const QString existing = put(QStringLiteral("letter.txt"));
    box.DialogTitle = QStringLiteral("Open");
    box.Filter = QStringLiteral("Text Documents|*.txt|All Files (*.*)|*.*");
    box.FilterIndex = 2;
    box.Flags = CommonDialog::OFN_EXPLORER | CommonDialog::OFN_FILEMUSTEXIST |
                CommonDialog::OFN_PATHMUSTEXIST | CommonDialog::OFN_HIDEREADONLY;
    box.FileName = existing;
    const bool chosen = showAndAct(CommonDialog::Box::Open, [&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // FilterIndex 2 preselects the second filter, and FileName preselects the existing file.
        // The file-must-exist flag gives ExistingFile mode, so accepting at once keeps that
        // selection.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All Files (*.*)"));
        EXPECT_EQ(dialog->selectedFiles(), QStringList{existing});
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own is protected
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(box.FileName, existing);
    EXPECT_EQ(box.FilterIndex, 2);
}

TEST_F(SystemFileBox, SkinBoxAndItsCancel)
{
    box.DialogTitle = QStringLiteral("Select a new skin");
    box.Filter = QStringLiteral("Skins|*.skn");
    box.Flags = 0x81804;
    box.CancelError = true;
    try {
        showAndAct(CommonDialog::Box::Open, [&](QFileDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a new skin"));
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Skins (*.skn)")});
            dialog->reject();
        });
        ADD_FAILURE() << "a cancel with CancelError set raises";
    } catch (const AppError &error) {
        // With CancelError set, a rejected dialog raises cdlCancel, and FileName stays empty.
        EXPECT_EQ(error.number, CommonDialog::cdlCancel);
    }
    EXPECT_TRUE(box.FileName.isEmpty());
}

} // namespace
