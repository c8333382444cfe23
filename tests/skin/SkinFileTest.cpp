// The .skn reader: what a good file gives, and for each kind of bad line the
// line number and the problem that the user is told.
#include "skin/SkinFile.h"
#include "TestSkin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace
{

// Line numbers of this text are used by the table below.
const char *const kBase = "[skin]\n"                   // 1
                          "name = Test\n"              // 2
                          "[colors]\n"                 // 3
                          "window = #101010\n"         // 4
                          "text = #202020\n"           // 5
                          "base = #303030\n"           // 6
                          "button = #404040\n"         // 7
                          "button-text = #505050\n"    // 8
                          "highlight = #606060\n"      // 9
                          "highlight-text = #707070\n" // 10
                          "link = #808080\n"           // 11
                          "disabled = #909090\n"       // 12
                          "frame = #a0a0a0\n"          // 13
                          "[style]\n"                  // 14
                          "corner-radius = 5\n";       // 15

// kBase with its line `line` replaced by `replacement` (which may hold several
// lines, or none when empty).
QByteArray withLine(int line, const QByteArray &replacement)
{
    // kBase ends with a line break, so the split gives 15 lines plus an empty last element. An
    // empty `replacement` therefore leaves a blank line, and the lines after it keep their
    // numbers.
    QList<QByteArray> lines = QByteArray(kBase).split('\n');
    // The table's numbers count from 1, as the comments on kBase do. A replacement holding a line
    // break pushes every later line down by one.
    lines[line - 1] = replacement;
    // Joining puts the line breaks back, and the trailing empty element restores the final one.
    return lines.join('\n');
}

} // namespace

TEST(SkinFile, GoodFileGivesEveryValue)
{
    // A byte order mark, CR LF line breaks, comments of both kinds, blanks and
    // case-blind names: all allowed.
    const QByteArray text = "\xEF\xBB\xBF; a skin for the tests\r\n"
                            "\r\n"
                            "  [ Skin ]  \r\n"
                            "Name=  Sea & Sky \"test\"  \r\n"
                            "author = A. N. Other\r\n"
                            "# colours follow\r\n"
                            "[COLORS]\r\n"
                            "window = #DDE4EC\r\n"
                            "text=#1b2430\r\n"
                            "base = #ffffff\r\n"
                            "button = #c6d4e3\r\n"
                            "Button-Text = #14202c\r\n"
                            "highlight = #2f6aa8\r\n"
                            "highlight-text = #fefefe\r\n"
                            "link = #1d5aa0\r\n"
                            "disabled = #6f7b88\r\n"
                            "frame = #8596ab\r\n"
                            "[style]\r\n"
                            "corner-radius = 12\r\n"
                            "gradient = YES\r\n"
                            "border-width = 0";
    // When reading fails, `skin` is empty and `line` and `problem` say where and why; the message
    // streamed below shows them.
    const SkinReadResult r = parseSkinText(text);
    ASSERT_TRUE(r.skin.has_value()) << r.line << ": " << r.problem.toStdString();
    const SkinData &s = *r.skin;
    // Blanks around the value are trimmed but not blanks inside it. Quotes and '&' stay part of
    // the name, so "  Sea & Sky \"test\"  " reads as shown.
    EXPECT_EQ(s.name, QStringLiteral("Sea & Sky \"test\""));
    EXPECT_EQ(s.author, QStringLiteral("A. N. Other"));
    // Hex digits may be upper case: #DDE4EC gives the same colour as #dde4ec.
    EXPECT_EQ(s.window, QColor(0xdd, 0xe4, 0xec));
    EXPECT_EQ(s.text, QColor(0x1b, 0x24, 0x30));
    EXPECT_EQ(s.base, QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(s.button, QColor(0xc6, 0xd4, 0xe3));
    EXPECT_EQ(s.buttonText, QColor(0x14, 0x20, 0x2c));
    EXPECT_EQ(s.highlight, QColor(0x2f, 0x6a, 0xa8));
    EXPECT_EQ(s.highlightText, QColor(0xfe, 0xfe, 0xfe));
    EXPECT_EQ(s.link, QColor(0x1d, 0x5a, 0xa0));
    EXPECT_EQ(s.disabled, QColor(0x6f, 0x7b, 0x88));
    EXPECT_EQ(s.frame, QColor(0x85, 0x96, 0xab));
    EXPECT_EQ(s.cornerRadius, 12);
    // Switch words are matched without regard to case, so "YES" counts as yes.
    EXPECT_TRUE(s.gradient);
    // The last line has no line break and is still read. A border width of 0 is inside the allowed
    // range of 0 to 4.
    EXPECT_EQ(s.borderWidth, 0);
}

// The shipped skins and the good file above, written out and read back.
TEST(SkinFile, WrittenSkinReadsBackTheSame)
{
    std::vector<QByteArray> texts;
    for (const char *name : {"winaqua.skn", "midnight.skn"}) {
        // The macro is a string literal, so the compiler joins it with the folder path.
        QFile file(QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        texts.push_back(file.readAll());
    }
    // The name holds '=', non-ASCII letters, ';', '#' and a tab. If it reads back equal, the
    // writer does not let any of these be taken as a separator or a comment. This file has no
    // [style] section, so its defaults must survive the round trip too.
    texts.push_back("[skin]\nname = = \u00e9t\u00e9 ;#\t x\n[colors]\nwindow = #ABCDEF\n"
                    "text = #000000\nbase = #000000\nbutton = #000000\nbutton-text = #000000\n"
                    "highlight = #000000\nhighlight-text = #000000\nlink = #000000\n"
                    "disabled = #000000\nframe = #000000\n");
    for (const QByteArray &text : texts) {
        const SkinReadResult first = parseSkinText(text);
        ASSERT_TRUE(first.skin.has_value()) << first.problem.toStdString();
        // The text is written out from the parsed data and read again; both results must compare
        // equal.
        const QByteArray written = writeSkinText(*first.skin);
        const SkinReadResult again = parseSkinText(written);
        ASSERT_TRUE(again.skin.has_value()) << again.problem.toStdString() << "\n"
                                            << written.toStdString();
        EXPECT_EQ(*again.skin, *first.skin) << written.toStdString();
    }
    // The colour was given as #ABCDEF, but the writer emits it in lower case in the form "key =
    // value".
    EXPECT_TRUE(writeSkinText(*parseSkinText(texts[2]).skin).contains("window = #abcdef\n"));
}

TEST(SkinFile, StyleSectionIsOptionalWithDefaults)
{
    const SkinReadResult r = parseSkinText(withLine(14, "").replace("corner-radius = 5", ""));
    ASSERT_TRUE(r.skin.has_value()) << r.problem.toStdString();
    // These defaults hold only when the section or key is absent; the table shows an explicitly
    // bad value is refused.
    EXPECT_EQ(r.skin->cornerRadius, 3);
    EXPECT_FALSE(r.skin->gradient);
    EXPECT_EQ(r.skin->borderWidth, 1);
    EXPECT_TRUE(r.skin->author.isEmpty());
}

TEST(SkinFile, FileOfExactlyTheLimitIsRead)
{
    // Padding goes in a comment line: kBase, then ';', then 'x's, then a line break. If kBase plus
    // ';' is N bytes, the padding is kMaxSkinFileBytes - N - 1, and the total is exactly
    // kMaxSkinFileBytes.
    QByteArray text = kBase;
    text += ';';
    text += QByteArray(kMaxSkinFileBytes - text.size() - 1, 'x');
    text += '\n';
    ASSERT_EQ(text.size(), kMaxSkinFileBytes);
    EXPECT_TRUE(parseSkinText(text).skin.has_value());

    text.append('\n');
    const SkinReadResult r = parseSkinText(text);
    EXPECT_FALSE(r.skin.has_value());
    EXPECT_EQ(r.fault, SkinFault::Invalid);
    EXPECT_EQ(r.line, 0);
    EXPECT_TRUE(r.problem.contains(QStringLiteral("larger than 64 KiB")))
        << r.problem.toStdString();
}

// One row of the table below: a broken variant of kBase and what the reader must report for it.
struct BadLine {
    const char *label;
    QByteArray text;
    int line;            // expected line of the problem (0: the whole file)
    const char *problem; // expected part of the problem's description
};

// gtest prints a parameter through this, so a failure shows the row's label instead of its bytes.
void PrintTo(const BadLine &c, std::ostream *os)
{
    *os << c.label;
}

class SkinFileBadLine : public testing::TestWithParam<BadLine>
{
};

TEST_P(SkinFileBadLine, NamesLineAndProblem)
{
    const BadLine &c = GetParam();
    // Every row must fail as Invalid, on the expected line, and with the expected words somewhere
    // in the message.
    const SkinReadResult r = parseSkinText(c.text);
    ASSERT_FALSE(r.skin.has_value());
    EXPECT_EQ(r.fault, SkinFault::Invalid);
    EXPECT_EQ(r.line, c.line);
    EXPECT_TRUE(r.problem.contains(QString::fromUtf8(c.problem)))
        << "problem was: " << r.problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkinFileBadLine,
    testing::Values(
        BadLine{"unknown_section", withLine(14, "[colours]"), 14, "unknown section [colours]"},
        BadLine{"unknown_key", withLine(6, "background = #303030"), 6,
                "unknown key \"background\" in section [colors]"},
        BadLine{"key_of_other_section", withLine(15, "name = Other"), 15,
                "unknown key \"name\" in section [style]"},
        BadLine{"duplicate_key", withLine(15, "corner-radius = 5\nCORNER-RADIUS = 6"), 16,
                "\"corner-radius\" given twice in [style] (first on line 15)"},
        BadLine{"duplicate_section", withLine(15, "[skin]"), 15,
                "section [skin] given twice (first on line 1)"},
        BadLine{"colour_short", withLine(13, "frame = #12345"), 13,
                "bad colour \"#12345\" for frame"},
        BadLine{"colour_name", withLine(5, "text = white"), 5, "bad colour \"white\" for text"},
        BadLine{"colour_not_hex", withLine(4, "window = #gg0000"), 4, "bad colour"},
        BadLine{"colour_trailing_text", withLine(4, "window = #101010 ; dark"), 4, "bad colour"},
        BadLine{"colour_empty", withLine(4, "window ="), 4, "bad colour \"\" for window"},
        BadLine{"radius_out_of_range", withLine(15, "corner-radius = 13"), 15,
                "corner-radius 13 is out of range: 0 to 12"},
        BadLine{"radius_huge", withLine(15, "corner-radius = 99999999999999999999"), 15,
                "corner-radius 99999999999999999999 is out of range: 0 to 12"},
        BadLine{"radius_negative", withLine(15, "corner-radius = -1"), 15, "not a whole number"},
        BadLine{"radius_with_unit", withLine(15, "corner-radius = 3px"), 15, "not a whole number"},
        BadLine{"border_out_of_range", withLine(15, "border-width = 5"), 15,
                "border-width 5 is out of range: 0 to 4"},
        BadLine{"gradient_not_switch", withLine(15, "gradient = maybe"), 15,
                "gradient must be yes or no, not \"maybe\""},
        BadLine{"line_without_equals", withLine(9, "highlight #606060"), 9,
                "expected \"key = value\""},
        BadLine{"no_key", withLine(9, " = #606060"), 9, "no key before '='"},
        BadLine{"key_before_section", "name = Test\n" + QByteArray(kBase), 1,
                "comes before any section"},
        BadLine{"header_not_closed", withLine(14, "[style"), 14, "has no closing ']'"},
        BadLine{"empty_name", withLine(2, "name ="), 2, "the skin's name is empty"},
        BadLine{"name_too_long", withLine(2, "name = " + QByteArray(65, 'n')), 2,
                "name is longer than 64 characters"},
        BadLine{"not_utf8", withLine(2, "name = Caf\xe9"), 2, "not valid UTF-8"},
        BadLine{"nul_byte", withLine(2, QByteArray("name = a\0b", 10)), 2,
                "control character U+0000"},
        BadLine{"old_mac_line_breaks", QByteArray(kBase).replace('\n', '\r'), 1,
                "line breaks must be LF or CR LF"},
        BadLine{"missing_keys", withLine(11, "").replace("frame = #a0a0a0\n", ""), 3,
                "section [colors] lacks \"link\", \"frame\""},
        BadLine{"missing_name", withLine(2, "author = Someone"), 1,
                "section [skin] lacks \"name\""},
        BadLine{"missing_colors", "[skin]\nname = Test\n[style]\ngradient = no\n", 0,
                "section [colors] is missing"},
        BadLine{"empty_file", QByteArray(), 0, "section [skin] is missing"}));

// Reading from disk: the faults that come before the text is looked at.
class SkinFileOnDisk : public testing::Test
{
  protected:
    // The folder and everything written into it are removed when the fixture ends.
    QTemporaryDir dir;
    // Only builds a path inside the folder; no file is created.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(SkinFileOnDisk, ReadsAGoodFile)
{
    // The test takes an empty returned path as a failed write.
    const QString file = writeFile(path("good.skn"), kBase);
    ASSERT_FALSE(file.isEmpty());
    const SkinReadResult r = readSkinFile(file);
    ASSERT_TRUE(r.skin.has_value()) << r.problem.toStdString();
    EXPECT_EQ(r.skin->cornerRadius, 5);
}

TEST_F(SkinFileOnDisk, MissingFolderAndOversizedFiles)
{
    // A missing file and an empty path both count as not found. The folder itself exists but is
    // not readable as a skin, so it gives CannotRead.
    EXPECT_EQ(readSkinFile(path("none.skn")).fault, SkinFault::NotFound);
    EXPECT_EQ(readSkinFile(QString()).fault, SkinFault::NotFound);
    EXPECT_EQ(readSkinFile(dir.path()).fault, SkinFault::CannotRead);

    // The bytes are all comment characters, so only the size can make this file fail.
    const QString big = writeFile(path("big.skn"), QByteArray(kMaxSkinFileBytes + 1, ';'));
    const SkinReadResult r = readSkinFile(big);
    EXPECT_EQ(r.fault, SkinFault::Invalid);
    EXPECT_EQ(r.line, 0);
}

TEST_F(SkinFileOnDisk, PipeIsRefusedWithoutWaiting)
{
    // Opening a pipe that nobody writes would block the window forever.
    const QString fifo = path("pipe.skn");
    // mkfifo is POSIX: it makes a named pipe that only the owner may read and write.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Returning at all shows the reader rejects the pipe by its type before opening it. The fault
    // is CannotRead, not Invalid.
    const SkinReadResult r = readSkinFile(fifo);
    EXPECT_EQ(r.fault, SkinFault::CannotRead);
    EXPECT_TRUE(r.problem.contains(QStringLiteral("not a regular file")));
}

TEST_F(SkinFileOnDisk, UnreadableFile)
{
    const QString file = writeFile(path("locked.skn"), kBase);
    // Leaves the owner only write permission, so an ordinary user can no longer open the file for
    // reading.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    QFile probe(file);
    // If the probe still opens the file, the CannotRead fault cannot be produced here, so the test
    // is skipped.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const SkinReadResult r = readSkinFile(file);
    EXPECT_EQ(r.fault, SkinFault::CannotRead);
    EXPECT_TRUE(r.problem.contains(QStringLiteral("cannot be read")));
}
