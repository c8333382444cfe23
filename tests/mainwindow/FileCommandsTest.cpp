// File > Open and File > Save As through the window's menu, with the file
// boxes answered by a fake and real files in a temporary folder.
#include "TempFolder.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace
{

// Each test drives a real window through its menu actions, with the file boxes answered by the
// fake and every file kept in a folder of its own. open and saveAs set the fake's answer before
// triggering the menu action, because the fake reads answer at the moment the box is shown. The
// answer stays set afterwards, so every later box gets it until it is changed.
class FileCommands : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Stops the test before any command runs if the folder could not be made, so no file is
        // written to a path that does not exist.
        ASSERT_TRUE(files.isValid());
    }

    QString put(const QString &name, const QByteArray &bytes) { return files.put(name, bytes); }
    static QByteArray bytesOf(const QString &path) { return TempFolder::bytesOf(path); }

    // The user chooses `path` in the box (nullopt: cancels it).
    void open(const std::optional<QString> &path)
    {
        // This must come before trigger(). The command shows the box and acts on its answer within
        // the same call, so setting the answer afterwards would only reach the next box.
        commonDialog.answer = path;
        control<QAction>("mnuOpen")->trigger();
    }
    void saveAs(const std::optional<QString> &path)
    {
        commonDialog.answer = path;
        control<QAction>("mnuSave")->trigger();
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void; callers read the properties of the most recent box.
    FakeCommonDialog::Shown lastBox() const
    {
        EXPECT_FALSE(commonDialog.shown.empty());
        return commonDialog.shown.back();
    }

    // The folder part with a trailing slash, the form in which the window keeps its folders:
    // "/tmp/x/in/letter.txt" gives "/tmp/x/in/".
    QString folderOf(const QString &path) const { return QFileInfo(path).path() + u'/'; }

    TempFolder files;
};

// Compares field by field, so a failure names the property that differs rather than the whole
// record.
void expectShown(const FakeCommonDialog::Shown &actual, const FakeCommonDialog::Shown &expected)
{
    EXPECT_EQ(actual.box, expected.box);
    EXPECT_EQ(actual.InitDir, expected.InitDir);
    EXPECT_EQ(actual.DialogTitle, expected.DialogTitle);
    EXPECT_EQ(actual.FileName, expected.FileName);
    EXPECT_EQ(actual.Filter, expected.Filter);
    EXPECT_EQ(actual.FilterIndex, expected.FilterIndex);
    EXPECT_EQ(actual.Flags, expected.Flags);
    EXPECT_EQ(actual.CancelError, expected.CancelError);
}

// Both boxes are cancelled, so only the properties they were shown with matter. One folder has a
// trailing slash and the other does not, which shows each folder is passed through exactly as
// stored.
TEST_F(FileCommands, BoxesAreSetUpForTheirCommand)
{
    workspace.gOpenFolder = QStringLiteral("/open/here");
    workspace.gSaveFolder = QStringLiteral("/save/here/");
    open(std::nullopt);
    saveAs(std::nullopt);
    ASSERT_EQ(commonDialog.shown.size(), 2U);

    expectShown(commonDialog.shown[0],
                {CommonDialog::Box::Open, QStringLiteral("/open/here"), QStringLiteral("Open"),
                 QString(), QStringLiteral("Text Documents|*.txt|All Files (*.*)|*.*"), 1, 0x81804U,
                 true});
    // Before any Open in the run, nothing is proposed.
    expectShown(commonDialog.shown[1],
                {CommonDialog::Box::Save, QStringLiteral("/save/here/"), QStringLiteral("Save As"),
                 QString(), QStringLiteral("Text Documents (*.txt)|*.txt|All Files (*.*)|*.*"), 1,
                 0x80004U, true});
}

// Cancelling either box must leave the text, both folders, the temporary folder and the revert
// history as they were, with no message shown.
TEST_F(FileCommands, CancelChangesNothing)
{
    type(QStringLiteral("kept"));
    workspace.gOpenFolder = QStringLiteral("/open/here");
    workspace.gSaveFolder = QStringLiteral("/save/here");
    open(std::nullopt);
    saveAs(std::nullopt);

    EXPECT_EQ(text(), QStringLiteral("kept"));
    EXPECT_EQ(workspace.gOpenFolder, QStringLiteral("/open/here"));
    EXPECT_EQ(workspace.gSaveFolder, QStringLiteral("/save/here"));
    EXPECT_TRUE(QDir(files.path()).isEmpty());
    EXPECT_TRUE(messages.shown.empty());
    expectNothingToRevert();
}

// An empty file is still a successful Open. The document becomes empty, and the replaced text is
// kept as exactly one revert step.
TEST_F(FileCommands, OpeningAnEmptyFileEmptiesTheDocumentAndRevertBringsItBack)
{
    type(QStringLiteral("old\r\ntext"));
    const QString path = put(QStringLiteral("empty.txt"), QByteArray());
    open(path);

    EXPECT_EQ(text(), QString());
    EXPECT_EQ(workspace.gOpenFolder, folderOf(path));
    EXPECT_TRUE(messages.shown.empty());
    expectRevertTo(QStringLiteral("old\r\ntext"));
    expectNothingToRevert();
}

// Two subfolders keep the open folder and the save folder apart, so each one can be traced on its
// own.
TEST_F(FileCommands, FoldersAndTheOpenedFileAreRemembered)
{
    QDir(files.path()).mkdir(QStringLiteral("in"));
    QDir(files.path()).mkdir(QStringLiteral("out"));
    const QString opened = put(QStringLiteral("in/letter.txt"), "Dear Ann,\r\n");
    workspace.gSaveFolder = QStringLiteral("/start");

    open(opened);
    saveAs(files.filePath(QStringLiteral("out/copy.txt")));
    // Save As proposes the file opened, in the folder it last saved to.
    EXPECT_EQ(lastBox().FileName, opened);
    EXPECT_EQ(lastBox().InitDir, QStringLiteral("/start"));

    // The save to out/copy.txt has moved the save folder there, but the proposed name is still the
    // file that was opened.
    saveAs(std::nullopt);
    EXPECT_EQ(lastBox().FileName, opened) << "a save leaves the proposed name alone";
    EXPECT_EQ(lastBox().InitDir, folderOf(files.filePath(QStringLiteral("out/copy.txt"))));
    // A cancelled Open still starts in the folder of the last successful Open.
    open(std::nullopt);
    EXPECT_EQ(lastBox().InitDir, folderOf(opened));
    EXPECT_EQ(workspace.gOpenFolder, folderOf(opened));
    EXPECT_EQ(workspace.gSaveFolder, folderOf(files.filePath(QStringLiteral("out/copy.txt"))));
}

// The new text is shorter than the old, so a file that was only partly overwritten would still
// show old bytes; the exact comparison rules that out.
TEST_F(FileCommands, SaveReplacesAFileWithoutAskingAndAddsNoExtension)
{
    const QString existing = put(QStringLiteral("notes.txt"), "an older and longer text");
    type(QStringLiteral("new"));
    saveAs(existing);
    EXPECT_EQ(bytesOf(existing), QByteArray("new"));

    const QString bare = files.filePath(QStringLiteral("notes"));
    // Choosing "notes" writes a file named exactly that, next to notes.txt, and nothing asks
    // before replacing or renaming.
    saveAs(bare);
    EXPECT_EQ(bytesOf(bare), QByteArray("new"));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("notes"), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(messages.shown.empty());
}

// Both commands work on the box that shows.
class FileCommandsInView : public FileCommands, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FileCommandsInView, OpenFillsAndSaveReadsTheActiveBox)
{
    const bool wrapped = GetParam();
    // The Wrap action is triggered only when its state differs from the parameter, since each
    // trigger flips it.
    if (control<QAction>("mnuWrap")->isChecked() != wrapped)
        control<QAction>("mnuWrap")->trigger();
    QPlainTextEdit *active =
        wrapped ? control<DocumentEdit>("txtWrapped") : control<DocumentEdit>("txtContent");
    QPlainTextEdit *hidden =
        wrapped ? control<DocumentEdit>("txtContent") : control<DocumentEdit>("txtWrapped");
    ASSERT_EQ(window->activeTextBox(), active);
    // Text in the hidden box shows that Open leaves it alone.
    DocumentBox::setText(hidden, QStringLiteral("hidden box"));

    open(put(QStringLiteral("in.txt"), "from the file\nline two\n"));
    // The file's LF breaks are shown as CRLF in the box.
    EXPECT_EQ(DocumentBox::text(active), QStringLiteral("from the file\r\nline two\r\n"));
    EXPECT_EQ(DocumentBox::text(hidden), QStringLiteral("hidden box"));

    DocumentBox::setText(active, QStringLiteral("edited\r\n"));
    const QString out = files.filePath(QStringLiteral("out.txt"));
    saveAs(out);
    // The document came from a file with LF breaks, so the box's CRLF is written back as LF.
    EXPECT_EQ(bytesOf(out), QByteArray("edited\n"));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FileCommandsInView, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Names the two runs ViewWrapped and ViewPlain instead of numbering
                             // them.
                             return std::string(info.param ? "ViewWrapped" : "ViewPlain");
                         });

TEST_F(FileCommands, Windows1252FileShowsItsCharacters)
{
    // These bytes are not UTF-8, so the window has to read them as Windows-1252; the expected
    // string below gives the characters they must show.
    open(put(QStringLiteral("old.txt"), "\x93"
                                        "Caf\xE9 cr\xE8me\x94 \x96 \x80"
                                        "5\r\n"));
    EXPECT_EQ(text(), QStringLiteral(u"“Café crème” – €5\r\n"));
}

// What is opened and saved again comes back byte for byte; a new document is
// saved with the platform's line breaks.
TEST_F(FileCommands, RoundTripsByteForByte)
{
    // Three cases: CRLF with a final break, LF with no final break, and no break at all. Each must
    // come back identical, so both the break style and a missing final break survive an open
    // followed by a save.
    const QByteArray files_[] = {
        "Dear Ann,\r\n\r\n> caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\nBye\r\n",
        "Dear Ann,\n\n> caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\nBye",
        "no line break at all",
    };
    // Numbers each in/out pair so no case reads another's files. The increment sits on the out
    // line, after the in name has used the same n.
    int n = 0;
    for (const QByteArray &bytes : files_) {
        // Names the failing case in the output, since all three run in one test.
        SCOPED_TRACE(bytes.toStdString());
        const QString in = put(QStringLiteral("in%1.txt").arg(n), bytes);
        const QString out = files.filePath(QStringLiteral("out%1.txt").arg(n++));
        open(in);
        saveAs(out);
        EXPECT_EQ(bytesOf(out), bytes);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A byte-order mark says how a file is encoded and is no text: dropped on
// opening, and never written.
TEST_F(FileCommands, AByteOrderMarkIsNeitherShownNorSaved)
{
    // A UTF-8 mark followed by LF text. The mark is dropped when the file is read, and the file's
    // LF breaks are still used when it is saved.
    const QString in = put(QStringLiteral("marked.txt"), "\xEF\xBB\xBFhi\nthere\n");
    open(in);
    EXPECT_EQ(text(), QStringLiteral("hi\r\nthere\r\n"));
    const QString out = files.filePath(QStringLiteral("saved.txt"));
    saveAs(out);
    EXPECT_EQ(bytesOf(out), QByteArray("hi\nthere\n"));
}

TEST_F(FileCommands, NewDocumentIsSavedWithThePlatformsLineBreaks)
{
    // Typed text comes from no file, so no file's break style applies to it.
    type(QStringLiteral("one\r\ntwo\r\n"));
    const QString out = files.filePath(QStringLiteral("new.txt"));
    saveAs(out);
#ifdef Q_OS_WIN
    EXPECT_EQ(bytesOf(out), QByteArray("one\r\ntwo\r\n"));
#else
    EXPECT_EQ(bytesOf(out), QByteArray("one\ntwo\n"));
#endif
}

TEST_F(FileCommands, SaveThatCannotWriteSaysSoAndKeepsEverything)
{
    const QString plain = put(QStringLiteral("plain.txt"), "keep me");
    // Two targets that cannot be written: one in a folder that does not exist, and one under a
    // path that is a plain file. Both must give the same message.
    const QString targets[] = {files.filePath(QStringLiteral("no-such-folder/out.txt")),
                               plain + QStringLiteral("/out.txt")};
    type(QStringLiteral("the document"));
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Cleared on each pass so that each target is shown to give exactly one message.
        messages.shown.clear();
        saveAs(target);
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Error saving document: Path not found (%1) - 76").arg(target));
    }
    EXPECT_EQ(bytesOf(plain), QByteArray("keep me"));
    // No partial file or folder is left behind: only the file put there at the start remains.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain.txt")});
    EXPECT_EQ(text(), QStringLiteral("the document"));
    // The wait cursor must be taken down on the failing path as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(FileCommands, FileThatCannotBeReadSaysSoAndKeepsTheDocument)
{
    type(QStringLiteral("kept"));
    // A successful Open first, so there is a proposed name and a revert entry that the failed Open
    // could spoil.
    const QString readable = put(QStringLiteral("a.txt"), "from a");
    open(readable);
    // Only the file is missing here, not its folder, which gives the File not found message rather
    // than Path not found.
    QDir(files.path()).mkdir(QStringLiteral("sub"));
    const QString missing = files.filePath(QStringLiteral("sub/gone.txt"));
    open(missing);

    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Error opening document: File not found (%1) - 53").arg(missing));
    EXPECT_EQ(text(), QStringLiteral("from a"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    // The folder was chosen before the file failed.
    EXPECT_EQ(workspace.gOpenFolder, folderOf(missing));
    // A cancelled Save As, used only to read the proposed name, which must still be the file that
    // opened.
    saveAs(std::nullopt);
    EXPECT_EQ(lastBox().FileName, readable);
    // Only the Open that worked saved the text it replaced.
    expectRevertTo(QStringLiteral("kept"));
    expectNothingToRevert();
}

} // namespace
