// `tidewell reg` on a private store: its output, what it stores, and its errors.
#include "cli/RegCommand.h"
#include "RegistryFixture.h"

#include <sstream>

namespace
{

// Result of one run: exit status and everything written to standard output and standard error.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class RegCommandTest : public RegistryFixture
{
  protected:
    // Runs the command in-process with input as standard input; with the default empty input, any
    // Yes/No prompt reads end of input.
    Outcome reg(std::vector<std::string> args, const std::string &input = {})
    {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = runRegCommand(args, in, out, err);
        return {status, out.str(), err.str()};
    }
};

// Exact success line that reg add and reg delete print to standard output.
const std::string kDone = "The operation completed successfully.\n";
// Key in short root form as typed on the command line; kFull below is how the output spells the
// same key.
const std::string kKey = "HKCU\\Software\\Morvane Software\\Tidewell";
const std::string kFull = "HKEY_CURRENT_USER\\Software\\Morvane Software\\Tidewell";
// The same key without its root, as the store's own helpers take it.
const std::string kSettingsPath = "Software\\Morvane Software\\Tidewell";

TEST_F(RegCommandTest, AddsADwordAndShowsItAsTheRegCommandDoes)
{
    const Outcome added = reg({"add", kKey, "/v", "Left", "/t", "REG_DWORD", "/d", "1200"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, kDone);
    const Outcome shown = reg({"query", kKey, "/v", "Left"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // 1200 is 0x4b0, shown as lowercase hex with 0x and no padding. The block is a blank line, the
    // full key name, and name, type and data separated by four spaces, then a blank line.
    EXPECT_EQ(shown.out, "\n" + kFull + "\n    Left    REG_DWORD    0x4b0\n\n");
    EXPECT_EQ(shown.err, "");
    // In the hive file the same DWORD is written as eight hex digits, 000004b0, under the
    // bracketed full key name.
    EXPECT_NE(hiveText().find("[" + kFull + "]\n\"Left\"=dword:000004b0\n"), std::string::npos)
        << hiveText();
}

TEST_F(RegCommandTest, QueryShowsEveryTypeAndTheSubkeys)
{
    const std::string path = "Software\\T";
    // String data is stored with its terminating NUL; the explicit lengths keep the embedded NULs,
    // which a bare literal would cut at the first one.
    put(kRegCurrentUser, path, "", kRegSz, std::string("default\0", 8));
    put(kRegCurrentUser, path, "Text", kRegSz, std::string("a b\0", 4));
    put(kRegCurrentUser, path, "Expand", kRegExpandSz, std::string("%HOME%\\x\0", 9));
    // Raw bytes 01 AB 00 come out as uppercase hex with no separators: 01AB00.
    put(kRegCurrentUser, path, "Bin", kRegBinary, std::string("\x01\xAB\0", 3));
    // Little-endian B0 04 00 00 is 0x4b0.
    put(kRegCurrentUser, path, "Dw", kRegDword, std::string("\xB0\x04\0\0", 4));
    // Big-endian 00 00 04 B0 is the same 0x4b0, so both lines below read 0x4b0.
    put(kRegCurrentUser, path, "Big", kRegDwordBigEndian, std::string("\0\0\x04\xB0", 4));
    // Shown as its strings joined by a literal \0, with the final empty terminator dropped:
    // one\0two.
    put(kRegCurrentUser, path, "Multi", kRegMultiSz, std::string("one\0two\0\0", 9));
    // Low DWORD 1 and high DWORD 2 give 0x200000001.
    put(kRegCurrentUser, path, "Q", kRegQword, std::string("\x01\0\0\0\x02\0\0\0", 8));
    put(kRegCurrentUser, path + "\\Sub", "x", kRegSz, std::string("1\0", 2));
    put(kRegCurrentUser, path + "\\another", "y", kRegSz, std::string("2\0", 2));

    // The root is given in lower case, and the output still spells it HKEY_CURRENT_USER. Subkeys
    // follow a blank line, sorted without regard to case, so another comes before Sub even though
    // 'S' sorts before 'a' in ASCII.
    const Outcome shown = reg({"query", "hkey_current_user\\Software\\T"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "\nHKEY_CURRENT_USER\\Software\\T\n"
                         "    (Default)    REG_SZ    default\n"
                         "    Text    REG_SZ    a b\n"
                         "    Expand    REG_EXPAND_SZ    %HOME%\\x\n"
                         "    Bin    REG_BINARY    01AB00\n"
                         "    Dw    REG_DWORD    0x4b0\n"
                         "    Big    REG_DWORD_BIG_ENDIAN    0x4b0\n"
                         "    Multi    REG_MULTI_SZ    one\\0two\n"
                         "    Q    REG_QWORD    0x200000001\n"
                         "\n"
                         "HKEY_CURRENT_USER\\Software\\T\\another\n"
                         "HKEY_CURRENT_USER\\Software\\T\\Sub\n");

    // A trailing backslash is accepted. With /s each subkey's block follows the key's own.
    const Outcome tree = reg({"query", "HKCU\\Software\\T\\", "/s"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    EXPECT_NE(tree.out.find("\n\nHKEY_CURRENT_USER\\Software\\T\\another\n"
                            "    y    REG_SZ    2\n\n"
                            "HKEY_CURRENT_USER\\Software\\T\\Sub\n"
                            "    x    REG_SZ    1\n\n"),
              std::string::npos)
        << tree.out;
    // rfind with position 0 is a starts-with test: the tree output must open with the key's own
    // block.
    EXPECT_EQ(tree.out.rfind("\nHKEY_CURRENT_USER\\Software\\T\n    (Default)", 0), 0u) << tree.out;

    // /v with /s searches the whole tree. X matches the value x in Sub without regard to case, and
    // the search ends with a match count.
    const Outcome found = reg({"query", "HKCU\\Software", "/v", "X", "/s"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "\nHKEY_CURRENT_USER\\Software\\T\\Sub\n    x    REG_SZ    1\n\n"
                         "End of search: 1 match(es) found.\n");

    // /ve shows only the unnamed value.
    const Outcome byDefault = reg({"query", "HKCU\\Software\\T", "/ve"});
    EXPECT_EQ(byDefault.out,
              "\nHKEY_CURRENT_USER\\Software\\T\n    (Default)    REG_SZ    default\n\n");
}

// One reg add case: the arguments after /v V, then the type and bytes the store must hold.
struct Added {
    std::vector<std::string> args; // after KEY /v V
    std::uint32_t type;
    std::string bytes;
};

// Lets gtest name a failing case by its arguments instead of dumping the struct's bytes.
void PrintTo(const Added &a, std::ostream *os)
{
    for (const auto &arg : a.args)
        *os << arg << ' ';
}

class RegAdd : public RegCommandTest, public testing::WithParamInterface<Added>
{
};

TEST_P(RegAdd, StoresTheValueAsTidewellDoes)
{
    std::vector<std::string> args = {"add", "HKCU\\K", "/v", "V"};
    // Each case writes value V under HKCU\K, so stored() can read it back the same way.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Outcome run = reg(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(stored(kRegCurrentUser, "K", "V"), std::make_pair(GetParam().type, GetParam().bytes));
}

// Here the stored type comes from the data, not from /t: reg_sz with %HOME% is stored as
// REG_EXPAND_SZ, and REG_EXPAND_SZ with 100% is stored as REG_SZ. -2147483648 is stored as
// 0x80000000, and a big-endian DWORD is stored as an ordinary little-endian one. Options may be
// upper case and in any order, and data starting with / stays data after /d.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegAdd,
    testing::Values(
        Added{{"/d", "hello"}, kRegSz, std::string("hello\0", 6)},
        Added{{}, kRegSz, std::string(1, '\0')},
        Added{{"/t", "reg_sz", "/d", "%HOME%\\x"}, kRegExpandSz, std::string("%HOME%\\x\0", 9)},
        Added{{"/t", "REG_EXPAND_SZ", "/d", "100%"}, kRegSz, std::string("100%\0", 5)},
        Added{{"/t", "REG_SZ", "/d", "/looks like an option"},
              kRegSz,
              std::string("/looks like an option\0", 22)},
        Added{{"/d", "Gr\xC3\xB6\xC3\x9F\x65"}, kRegSz, std::string("Gr\xC3\xB6\xC3\x9F\x65\0", 8)},
        Added{{"/t", "REG_BINARY", "/d", "01aBff"}, kRegBinary, "\x01\xAB\xFF"},
        Added{{"/t", "REG_BINARY"}, kRegBinary, ""},
        Added{{"/t", "REG_DWORD", "/d", "0x10"}, kRegDword, std::string("\x10\0\0\0", 4)},
        Added{{"/t", "REG_DWORD", "/d", "4294967295"}, kRegDword, "\xFF\xFF\xFF\xFF"},
        Added{{"/t", "REG_DWORD", "/d", "-2147483648"}, kRegDword, std::string("\0\0\0\x80", 4)},
        Added{{"/t", "REG_DWORD"}, kRegDword, std::string(4, '\0')},
        Added{{"/t", "REG_DWORD_BIG_ENDIAN", "/d", "5"}, kRegDword, std::string("\x05\0\0\0", 4)},
        Added{{"/F", "/D", "x", "/T", "REG_SZ"}, kRegSz, std::string("x\0", 2)}));

// reg add with only a key creates the key, and opening it proves that.
TEST_F(RegCommandTest, AddsTheDefaultValueAndKeysAndClassesRootValues)
{
    EXPECT_EQ(reg({"add", "HKCU\\A\\B"}).out, kDone);
    RegistryStore::Key key;
    EXPECT_EQ(real->openKey(kRegCurrentUser, "A\\B", kKeyQueryValue, key), kRegOk);
    real->closeKey(key);

    // HKCR is accepted as well, and /ve with /d sets the unnamed value.
    EXPECT_EQ(reg({"add", "HKCR\\.twt", "/ve", "/d", "Tidewell.Text"}).status, 0);
    EXPECT_EQ(stored(kRegClassesRoot, ".twt", ""),
              std::make_pair(kRegSz, std::string("Tidewell.Text\0", 14)));
    EXPECT_EQ(reg({"query", "HKEY_CLASSES_ROOT\\.twt", "/ve"}).out,
              "\nHKEY_CLASSES_ROOT\\.twt\n    (Default)    REG_SZ    Tidewell.Text\n\n");
}

// One refused command: its arguments, the expected exit status, and text its single error line
// must contain.
struct Refused {
    std::vector<std::string> args;
    int status;
    const char *says;
};

void PrintTo(const Refused &r, std::ostream *os)
{
    for (const auto &arg : r.args)
        *os << arg << ' ';
}

class RegRefuses : public RegCommandTest, public testing::WithParamInterface<Refused>
{
};

// An existing value gives a wrong add or delete something to change, and the hive text compared at
// the end shows that nothing did.
TEST_P(RegRefuses, WithOneLineAndChangesNothing)
{
    put(kRegCurrentUser, "K", "V", kRegSz, std::string("old\0", 4));
    const std::string before = hiveText();
    const Outcome run = reg(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    // Exactly one line on standard error, nothing on standard output.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("tidewell reg: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(hiveText(), before);
}

// Exit status 2 means the command line itself is wrong: missing or unknown operation or key, a
// root outside the accepted ones, a remote key, an empty path part, clashing or repeated options,
// options of another operation, and names with a line break or bad UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Usage, RegRefuses,
    testing::Values(Refused{{}, 2, "operation is missing"},
                    Refused{{"list", "HKCU\\K"}, 2, "unknown operation 'list'"},
                    Refused{{"query"}, 2, "KEY is missing"},
                    Refused{{"query", "HKLM\\Software"}, 2, "must start with HKCU"},
                    Refused{{"query", "\\\\host\\HKCU\\K"}, 2, "must start with HKCU"},
                    Refused{{"query", "HKCU\\a\\\\b"}, 2, "bad key path"},
                    Refused{{"query", "HKCU\\K", "/v"}, 2, "/v needs a value"},
                    Refused{{"query", "HKCU\\K", "/v", "V", "/ve"}, 2, "only one of"},
                    Refused{{"query", "HKCU\\K", "/s", "/s"}, 2, "given twice"},
                    Refused{{"query", "HKCU\\K", "/f"}, 2, "/f does not go with reg query"},
                    Refused{{"add", "HKCU\\K", "/s"}, 2, "/s does not go with reg add"},
                    Refused{{"add", "HKCU\\K", "/va"}, 2, "/va does not go with reg add"},
                    Refused{{"add", "HKCU\\K", "/d", "x"}, 2, "need /v NAME or /ve"},
                    Refused{{"add", "HKCU\\K", "stray"}, 2, "unexpected argument 'stray'"},
                    Refused{{"add", "HKCU\\K", "/v", "a\nb", "/d", "x"}, 2, "line break"},
                    Refused{{"add", "HKCU\\K", "/v", "\xFF", "/d", "x"}, 2, "UTF-8"},
                    Refused{{"delete", "HKCU"}, 2, "root key cannot be deleted"},
                    Refused{{"delete", "HKCU\\K", "/t", "REG_SZ"}, 2, "/t does not go"}));

// Exit status 1 means the line parsed but the store or the data refused. 4294967296 is one past
// the largest DWORD and -2147483649 one below the smallest. An empty /d is bad data, although
// leaving /d out stores zero. 012 has an odd count of hex digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, RegRefuses,
    testing::Values(
        Refused{{"query", "HKCU\\Missing"}, 1, "the key HKEY_CURRENT_USER\\Missing does not exist"},
        Refused{{"query", "HKCU\\K", "/v", "Nope"}, 1, "has no value 'Nope'"},
        Refused{{"query", "HKCU\\K", "/ve"}, 1, "has no value (Default)"},
        Refused{{"query", "HKCU", "/v", "Nope", "/s"}, 1, "no value 'Nope'"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_MULTI_SZ", "/d", "a"},
                1,
                "REG_MULTI_SZ cannot be written"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_QWORD", "/d", "1"},
                1,
                "unsupported type 'REG_QWORD'"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_DWORD", "/d", "12x"}, 1, "bad data"},
        Refused{
            {"add", "HKCU\\K", "/v", "N", "/t", "REG_DWORD", "/d", "4294967296"}, 1, "bad data"},
        Refused{
            {"add", "HKCU\\K", "/v", "N", "/t", "REG_DWORD", "/d", "-2147483649"}, 1, "bad data"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_DWORD", "/d", ""}, 1, "bad data"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_BINARY", "/d", "012"},
                1,
                "pairs of hex digits"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/t", "REG_BINARY", "/d", "zz"},
                1,
                "pairs of hex digits"},
        Refused{{"add", "HKCU\\K", "/v", "N", "/d", "\xC3"}, 1, "UTF-8 text"},
        Refused{{"delete", "HKCU\\K", "/v", "Nope", "/f"}, 1, "has no value 'Nope'"},
        Refused{{"delete", "HKCU\\Missing", "/f"}, 1, "does not exist"}));

// Without /f, overwriting a value or deleting asks on standard error and reads the answer from
// standard input. Here y and Yes go ahead, while no, an empty line and end of input refuse with
// status 1.
TEST_F(RegCommandTest, ChangesWithoutSlashFOnlyOnAYes)
{
    put(kRegCurrentUser, "K", "V", kRegSz, std::string("old\0", 4));
    // The name v matches the stored V without regard to case, so this is an overwrite and the
    // question is asked.
    Outcome run = reg({"add", "HKCU\\K", "/v", "v", "/d", "new"}, "no\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Value v exists, overwrite(Yes/No)?"), std::string::npos) << run.err;
    EXPECT_EQ(stored(kRegCurrentUser, "K", "V").second, std::string("old\0", 4));

    run = reg({"add", "HKCU\\K", "/v", "V", "/d", "new"}, "y\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(stored(kRegCurrentUser, "K", "V").second, std::string("new\0", 4));

    // A new value needs no question, so even without /f standard error stays empty.
    run = reg({"add", "HKCU\\K", "/v", "Other", "/d", "x"}); // nothing to overwrite: no question
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");

    run = reg({"delete", "HKCU\\K", "/v", "V"}); // no answer at all
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(stored(kRegCurrentUser, "K", "V").second, std::string("new\0", 4));
    run = reg({"delete", "HKCU\\K", "/v", "V"}, "Yes\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kDone);
    // 0xFFFFFFFF is the fixture's marker for a missing value.
    EXPECT_EQ(stored(kRegCurrentUser, "K", "V").first, 0xFFFFFFFFu);

    run = reg({"delete", "HKCU\\K"}, "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Permanently delete the registry key HKEY_CURRENT_USER\\K (Yes/No)?"),
              std::string::npos)
        << run.err;
    // The refused key delete left the key and its other value in place.
    EXPECT_EQ(stored(kRegCurrentUser, "K", "Other").first, kRegSz);
}

// /ve removes only the unnamed value, and /va removes all of the key's values but not those of its
// subkeys. A plain delete, given here in lower case, removes the whole tree and leaves the sibling
// Stays alone.
TEST_F(RegCommandTest, DeletesAValueAllValuesOrAWholeTree)
{
    put(kRegCurrentUser, "Top\\K", "", kRegSz, std::string("d\0", 2));
    put(kRegCurrentUser, "Top\\K", "a", kRegSz, std::string("1\0", 2));
    put(kRegCurrentUser, "Top\\K", "b", kRegSz, std::string("2\0", 2));
    put(kRegCurrentUser, "Top\\K\\Sub\\Deeper", "c", kRegSz, std::string("3\0", 2));
    put(kRegCurrentUser, "Top\\Stays", "d", kRegSz, std::string("4\0", 2));

    EXPECT_EQ(reg({"delete", "HKCU\\Top\\K", "/ve", "/f"}).status, 0);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\K", "").first, 0xFFFFFFFFu);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\K", "a").first, kRegSz);

    EXPECT_EQ(reg({"delete", "HKCU\\Top\\K", "/va", "/f"}).status, 0);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\K", "a").first, 0xFFFFFFFFu);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\K", "b").first, 0xFFFFFFFFu);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\K\\Sub\\Deeper", "c").first, kRegSz);

    const Outcome run = reg({"delete", "HKCU\\top\\k", "/f"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kDone);
    RegistryStore::Key key;
    EXPECT_EQ(real->openKey(kRegCurrentUser, "Top\\K", kKeyQueryValue, key), kRegNotFound);
    EXPECT_EQ(stored(kRegCurrentUser, "Top\\Stays", "d").first, kRegSz);
}

TEST_F(RegCommandTest, ADamagedHiveIsReportedAndKeptAside)
{
    {
        // A hive file that cannot be parsed is written before the store first loads it.
        std::ofstream damaged(dir + "/HKEY_CURRENT_USER.reg");
        damaged << "this is no hive\n";
    }
    const Outcome run = reg({"add", kKey, "/v", "Left", "/t", "REG_DWORD", "/d", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
    // The command still succeeds and warns, naming a copy that begins HKEY_CURRENT_USER.reg.bad-;
    // the query then finds the new value in a fresh hive.
    EXPECT_NE(run.err.find("HKEY_CURRENT_USER.reg.bad-"), std::string::npos) << run.err;
    EXPECT_EQ(reg({"query", kKey, "/v", "Left"}).status, 0);
}

// /? and --help print usage to standard output with exit 0 and nothing on standard error.
TEST_F(RegCommandTest, HelpGoesToStandardOutput)
{
    for (const char *help : {"/?", "--help"}) {
        const Outcome run = reg({help});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("tidewell reg query  KEY [/v NAME | /ve] [/s]"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    // /? after an operation is help too, not a usage error.
    EXPECT_EQ(reg({"add", "/?"}).status, 0);
}

// Output that cannot be written (a full disk) is a failure, whatever else went
// well: the query, the help.
TEST_F(RegCommandTest, AFailedWriteIsReported)
{
    // A stream buffer that accepts no characters, so each write through it fails and sets the
    // stream's badbit.
    struct Full : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
    } full;
    // The value is added with working streams first, so the query below has something to print.
    ASSERT_EQ(reg({"add", kKey, "/v", "Left", "/t", "REG_DWORD", "/d", "1"}).status, 0);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"query", kKey, "/v", "Left"}, {"/?"}}) {
        std::istringstream in;
        std::ostream out(&full);
        std::ostringstream err;
        // Both the query and the help exit 1, and standard error gets exactly one line.
        EXPECT_EQ(runRegCommand(args, in, out, err), 1);
        EXPECT_EQ(err.str(), "tidewell reg: cannot write standard output\n");
    }
}

// A change that was made is not undone by its message being lost: exit 0, and the
// lost output said on standard error. A change not made keeps exit 1.
TEST_F(RegCommandTest, AChangeMadeSucceedsWhenOnlyItsMessageIsLost)
{
    struct Full : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
    } full;
    // Runs with a failing standard output and empty input, checks standard error exactly and
    // returns the exit status.
    const auto run = [&](const std::vector<std::string> &args, const std::string &expectedErr) {
        std::istringstream in;
        std::ostream out(&full);
        std::ostringstream err;
        const int status = runRegCommand(args, in, out, err);
        EXPECT_EQ(err.str(), expectedErr);
        return status;
    };
    const std::string lost = "tidewell reg: cannot write standard output (the change was made)\n";
    // /f is needed because empty input would refuse the overwrite question; the value is stored
    // although its message was lost.
    EXPECT_EQ(run({"add", kKey, "/v", "Left", "/t", "REG_DWORD", "/d", "7", "/f"}, lost), 0);
    EXPECT_EQ(stored(kRegCurrentUser, kSettingsPath, "Left").second, std::string("\x07\0\0\0", 4));
    EXPECT_EQ(run({"delete", kKey, "/v", "Left", "/f"}, lost), 0);
    EXPECT_EQ(stored(kRegCurrentUser, kSettingsPath, "Left").first, 0xFFFFFFFFu);
    // The second delete finds no value, so it fails with status 1 before any output is attempted,
    // and only its own error appears.
    EXPECT_EQ(run({"delete", kKey, "/v", "Left", "/f"},
                  "tidewell reg: the key " + kFull + " has no value 'Left'\n"),
              1);
}

} // namespace
