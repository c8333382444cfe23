// modMain's text files: reading in the system codec or Windows-1252, writing
// through a file that replaces the old one only when complete, and the folder
// of a path.
#include "mainwindow/modMain.h"
#include "QtPrinters.h"
#include "TempFolder.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <sstream>

using modMain::LineBreak;

namespace
{

// Blocks of the reader and pieces of the writer: cases put their awkward bytes
// across these edges.
constexpr qsizetype kReadBlock = qsizetype{1} << 18;
// The read block is 262144 bytes and the write piece 65536 characters. Cases build texts one short
// of these sizes so that a multi-byte character or a CR LF straddles an edge; if modMain's sizes
// change, these must follow or the cases no longer land on the edges.
constexpr qsizetype kWritePiece = qsizetype{1} << 16;

// Each test gets a fresh TempFolder. put() writes the bytes to a named file there and returns its
// path.
class TextFiles : public ::testing::Test
{
  protected:
    QString put(const QString &name, const QByteArray &bytes) { return dir.put(name, bytes); }
    static QByteArray bytesOf(const QString &path) { return TempFolder::bytesOf(path); }

    // The failure, when the call raises one.
    template <class Call> static std::optional<AppError> failureOf(Call &&call)
    {
        // Runs the call and returns a copy of any AppError it raises, or no value when it returns
        // normally. Other exceptions are not caught and reach the test framework.
        try {
            call();
        } catch (const AppError &error) {
            return error;
        }
        return std::nullopt;
    }

    TempFolder dir;
};

// --- reading ---

struct ReadCase {
    const char *name;
    QByteArray bytes;
    QString text;
    // No value when the file holds no line break kind, for example only lone CRs or no breaks at
    // all.
    std::optional<LineBreak> lineBreak;
};

// Names a case by its name, so that test output never dumps its bytes.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

// Long texts differ where shown, not in a page of repeated letters.
::testing::AssertionResult sameText(const QString &actual, const QString &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Finds the first index at which the texts differ. For "abcX" against "abcY", at is 3, and the
    // report shows "X" where "Y" was expected. When one text is a prefix of the other, at is the
    // shorter length and that side's excerpt is empty.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    std::ostringstream out;
    out << "lengths " << actual.size() << " and " << expected.size() << ", first difference at "
        << at << ": ";
    PrintTo(actual.mid(at, 12), &out);
    out << " where ";
    PrintTo(expected.mid(at, 12), &out);
    out << " was expected";
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult sameBytes(const QByteArray &actual, const QByteArray &expected)
{
    // Latin-1 maps each byte to exactly one character, so the index in the report is the byte
    // offset.
    return sameText(QString::fromLatin1(actual), QString::fromLatin1(expected));
}

class ReadTextFileCases : public TextFiles, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ReadTextFileCases, TextAndLineBreak)
{
    const ReadCase &c = GetParam();
    // The case's bytes are written to a file and read back through the real reader.
    const modMain::TextFile file = modMain::ReadTextFile(put(QStringLiteral("in.txt"), c.bytes));
    EXPECT_TRUE(sameText(file.text, c.text));
    EXPECT_EQ(file.lineBreak, c.lineBreak);
}

QByteArray ascii(qsizetype n)
{
    // ASCII reads the same as UTF-8 or as Windows-1252, so only the bytes after this filler decide
    // which way the file is read.
    return QByteArray(n, 'x');
}

QString asciiText(qsizetype n)
{
    return QString(n, u'x');
}

// The first line break found picks the kind, so "one\ntwo\r\n" gives Lf, and lone CRs give none. A
// file that turns out not to be valid UTF-8, even after whole blocks were taken as UTF-8, is read
// as Windows-1252 from the start. Each name becomes the gtest case name, so names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    modMain, ReadTextFileCases,
    ::testing::Values(
        ReadCase{"Empty", QByteArray(), QString(), std::nullopt},
        ReadCase{"CrLf", "one\r\ntwo\r\n", QStringLiteral("one\r\ntwo\r\n"), LineBreak::CrLf},
        ReadCase{"Lf", "one\ntwo", QStringLiteral("one\ntwo"), LineBreak::Lf},
        ReadCase{"FirstBreakDecides", "one\ntwo\r\n", QStringLiteral("one\ntwo\r\n"),
                 LineBreak::Lf},
        ReadCase{"LoneCrIsNoLineBreakKind", "one\rtwo", QStringLiteral("one\rtwo"), std::nullopt},
        ReadCase{"Utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 QStringLiteral(u"café € \U0001F600"), std::nullopt},
        // A byte-order mark at the start is no text; only that one is dropped.
        ReadCase{"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBFhi\r\n", QStringLiteral("hi\r\n"),
                 LineBreak::CrLf},
        ReadCase{"SecondMarkIsText", "\xEF\xBB\xBF\xEF\xBB\xBFhi", QStringLiteral(u"\uFEFFhi"),
                 std::nullopt},
        ReadCase{"MarkOfAFileThatIsNotUtf8Dropped",
                 "\xEF\xBB\xBF"
                 "caf\xE9",
                 QStringLiteral(u"café"), std::nullopt},
        ReadCase{"MarkAloneGivesNothing", "\xEF\xBB\xBF", QString(), std::nullopt},
        // Not UTF-8: every byte read as Windows-1252, none lost.
        ReadCase{
            "Windows1252HighHalf",
            QByteArray("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                       "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                       "\xA0\xE9\xFF"),
            QStringLiteral(u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ\u00A0éÿ"),
            std::nullopt},
        ReadCase{"Windows1252Quotes", "\x93quoted\x94\r\n", QStringLiteral(u"“quoted”\r\n"),
                 LineBreak::CrLf},
        ReadCase{"EncodedSurrogateIsNotUtf8", "a\xED\xA0\x80", QStringLiteral(u"aí\u00A0€"),
                 std::nullopt},
        ReadCase{"EndingInsideACharacter", "abc\xC3", QStringLiteral(u"abcÃ"), std::nullopt},
        // Far into the file, after whole blocks were taken as UTF-8: read again
        // from the start.
        ReadCase{"InvalidByteAfterTheFirstBlock", ascii(kReadBlock + 10) + "\n\xE9t\xE9",
                 asciiText(kReadBlock + 10) + QStringLiteral(u"\nété"), LineBreak::Lf},
        ReadCase{"CharacterAcrossBlocks", ascii(kReadBlock - 1) + "\xC3\xA9",
                 asciiText(kReadBlock - 1) + QStringLiteral(u"é"), std::nullopt},
        ReadCase{"CrLfAcrossBlocks", ascii(kReadBlock - 1) + "\r\nz",
                 asciiText(kReadBlock - 1) + QStringLiteral("\r\nz"), LineBreak::CrLf}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadFailure {
    const char *name;
    std::int32_t number;
    // Reused by the write failures below.
    QString description; // before " (<path>)"
};

TEST_F(TextFiles, ReadFailuresAreReportedInWords)
{
    const QString regular = put(QStringLiteral("plain.txt"), "text");
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // A regular file as a folder component should give "Path not found". mkfifo creates a named
    // pipe with owner-only access, and the test stops if that fails.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const std::pair<QString, ReadFailure> cases[] = {
        {dir.filePath(QStringLiteral("missing.txt")), {"Missing", 53, "File not found"}},
        {regular + QStringLiteral("/under.txt"), {"UnderAFile", 76, "Path not found"}},
        {dir.path(), {"Folder", 75, "Not a file that can be opened as text"}},
        // Opening a pipe would wait for a writer that never comes.
        {fifo, {"Pipe", 75, "Not a file that can be opened as text"}},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(expected.name);
        // Every path must raise an AppError whose description is the case's words followed by "
        // (path)".
        const std::optional<AppError> error = failureOf([&] { modMain::ReadTextFile(path); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, expected.number);
        EXPECT_EQ(QString::fromStdString(error->description),
                  expected.description + QStringLiteral(" (") + path + u')');
    }
}

TEST_F(TextFiles, FileLongerThanADocumentIsRefusedBeforeReading)
{
    // Sparse: the size is there without the bytes.
    const QString path = put(QStringLiteral("huge.txt"), QByteArray());
    // The shift binds tighter than |, so the size is 2^27 | 1 = 134217729 bytes, one more than the
    // 134217728 characters a document holds. The reader must refuse the file with error 7 from its
    // size alone.
    ASSERT_TRUE(QFile::resize(path, qint64(1) << 27 | 1));
    const std::optional<AppError> error = failureOf([&] { modMain::ReadTextFile(path); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, 7);
    EXPECT_EQ(QString::fromStdString(error->description),
              QStringLiteral("File too large to open (%1): it holds 134217729 bytes, and a "
                             "document holds at most 134217728 characters")
                  .arg(path));
}

// --- writing ---

struct WriteCase {
    const char *name;
    // Line breaks in this text are CR LF; lineBreak says what each of them becomes in the file.
    QString text; // as the document gives it: CR LF
    LineBreak lineBreak;
    QByteArray bytes;
};

void PrintTo(const WriteCase &c, std::ostream *out)
{
    *out << c.name;
}

class WriteTextFileCases : public TextFiles, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(WriteTextFileCases, Bytes)
{
    const WriteCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // out.txt does not exist yet, so each case writes a new file.
    modMain::WriteTextFile(path, c.text, c.lineBreak);
    EXPECT_TRUE(sameBytes(bytesOf(path), c.bytes));
}

// Only a CR followed by LF counts as a break: "a\rb\r\r\nc\r" becomes "a\rb\r\nc\r" with Lf. A
// leading U+FEFF is not written. With 65535 characters of filler, the surrogate pair or the CR LF
// falls across the first cut, and it must still come out whole.
INSTANTIATE_TEST_SUITE_P(
    modMain, WriteTextFileCases,
    ::testing::Values(
        WriteCase{"Empty", QString(), LineBreak::Lf, QByteArray()},
        WriteCase{"CrLfKept", QStringLiteral("a\r\nb\r\n"), LineBreak::CrLf, "a\r\nb\r\n"},
        WriteCase{"CrLfToLf", QStringLiteral("a\r\n\r\nb\r\n"), LineBreak::Lf, "a\n\nb\n"},
        WriteCase{"LoneCrStays", QStringLiteral("a\rb\r\r\nc\r"), LineBreak::Lf, "a\rb\r\nc\r"},
        WriteCase{"Utf8", QStringLiteral(u"café € \U0001F600\r\n"), LineBreak::Lf,
                  "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"},
        WriteCase{"NoByteOrderMark", QStringLiteral(u"\uFEFFhi"), LineBreak::CrLf, "hi"},
        // The writer cuts long runs into pieces; a pair is never cut.
        WriteCase{"SurrogatePairAcrossPieces",
                  asciiText(kWritePiece - 1) + QStringLiteral(u"\U0001F600"), LineBreak::CrLf,
                  ascii(kWritePiece - 1) + "\xF0\x9F\x98\x80"},
        WriteCase{"CrLfAcrossPieces", asciiText(kWritePiece - 1) + QStringLiteral("\r\nz"),
                  LineBreak::Lf, ascii(kWritePiece - 1) + "\nz"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFiles, WriteReplacesAnExistingFileWhole)
{
    const QString path = put(QStringLiteral("old.txt"), "a much longer old text\r\n");
    // The new text is much shorter than the old one, so no leftover tail may remain. The folder
    // listing must hold only old.txt, so no other file is left beside it.
    modMain::WriteTextFile(path, QStringLiteral("new"), LineBreak::Lf);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

TEST_F(TextFiles, EmptyPathWritesNothing)
{
    // An empty path raises nothing and creates nothing.
    modMain::WriteTextFile(QString(), QStringLiteral("text"), LineBreak::Lf);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(TextFiles, WriteFailuresAreReportedAndTouchNothing)
{
    const QString regular = put(QStringLiteral("plain.txt"), "keep me");
    // A missing folder and a path under a regular file both give 76 "Path not found".
    const std::pair<QString, ReadFailure> cases[] = {
        {dir.filePath(QStringLiteral("no-such-folder/out.txt")),
         {"MissingFolder", 76, "Path not found"}},
        {regular + QStringLiteral("/out.txt"), {"UnderAFile", 76, "Path not found"}},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(expected.name);
        const std::optional<AppError> error =
            failureOf([&] { modMain::WriteTextFile(path, QStringLiteral("text"), LineBreak::Lf); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, expected.number);
        EXPECT_EQ(QString::fromStdString(error->description),
                  expected.description + QStringLiteral(" (") + path + u')');
    }
    // The existing file keeps its bytes, and the folder holds only it, so no file is left behind
    // by the failed writes.
    EXPECT_EQ(bytesOf(regular), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain.txt")});
}

// Takes `allowed` bytes, then fails as a full disk does.
class FillingSaveFile final : public QSaveFile
{
  public:
    // allowed is the total number of bytes this file accepts before it starts failing.
    FillingSaveFile(const QString &name, qint64 allowed) : QSaveFile(name), m_allowed(allowed) {}

  protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        // Passes at most what is left through to QSaveFile. For example, with 100 left, a write of
        // 150 passes 100 and then fails.
        const qint64 taken = qMin(len, m_allowed);
        // A short write by the underlying file fails at once, and m_allowed is left unchanged.
        if (taken > 0 && QSaveFile::writeData(data, taken) != taken)
            return -1;
        m_allowed -= taken;
        if (taken < len) {
            // errno is set to ENOSPC so the failure reads as a full disk, which the test below
            // expects back as 61 "Disk full".
            errno = ENOSPC;
            return -1;
        }
        return len;
    }

  private:
    qint64 m_allowed;
};

TEST_F(TextFiles, SaveThatFailsPartWayLeavesTheOldFileWhole)
{
    const QByteArray old = "the old text, whole\r\n";
    const QString path = put(QStringLiteral("notes.txt"), old);
    // More than one block of text, failing inside the second block.
    const QString text = asciiText(3 * kWritePiece);
    // The text is 196608 characters, and 98304 bytes are allowed, half way through the second
    // piece. Passing this file through WriteTextFile's overload that takes the file lets the test
    // inject the failure.
    FillingSaveFile file(path, kWritePiece * 3 / 2);

    const std::optional<AppError> error =
        failureOf([&] { modMain::WriteTextFile(file, text, LineBreak::Lf); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, 61);
    EXPECT_EQ(QString::fromStdString(error->description),
              QStringLiteral("Disk full (") + path + u')');
    // The save is never committed, so the old bytes must be untouched.
    EXPECT_EQ(bytesOf(path), old);
}

TEST(FolderOfPath, UpToAndIncludingTheLastSeparator)
{
    // The result keeps everything up to and including the last '/', and a path ending in '/' is
    // returned whole. A path with no separator, including the empty one, gives no value.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("/home/ann/Mail/notes.txt"), QStringLiteral("/home/ann/Mail/")},
        {QStringLiteral("/out.txt"), QStringLiteral("/")},
        {QStringLiteral("/home/ann/"), QStringLiteral("/home/ann/")},
        {QStringLiteral("notes.txt"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &[path, folder] : cases)
        EXPECT_EQ(modMain::FolderOfPath(path), folder) << path.toStdString();
}

} // namespace
