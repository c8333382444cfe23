// The hive's text form: what is written, what is read back, what is refused.
#include "platform/RegistryHive.h"

#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// The exact bytes of the text, with no terminating zero added.
Bytes bytesOf(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

Bytes text(std::string_view s) // REG_SZ bytes: the text and its terminating zero
{
    Bytes b = bytesOf(s);
    b.push_back(0);
    return b;
}

// Parses under the HKEY_CURRENT_USER root and fails the test with the error's line and message;
// the tree is returned even when parsing fails.
HiveKey parsed(std::string_view file)
{
    HiveKey root;
    HiveParseError error;
    EXPECT_TRUE(parseHive(file, "HKEY_CURRENT_USER", root, error))
        << "line " << error.line << ": " << error.message;
    return root;
}

TEST(RegistryHive, WritesTheExportSyntax)
{
    HiveKey root("HKEY_CURRENT_USER");
    HiveKey &tidewell = root.subkey("Software").subkey("Morvane Software").subkey("Tidewell");
    // Four bytes of type 4 are read little-endian: B0 04 00 00 is 0x4b0, written as eight
    // lower-case hex digits.
    tidewell.setValue("Left", 4, {0xB0, 0x04, 0x00, 0x00});
    tidewell.setValue("OnTop", 1, text("No"));
    // An empty name is written as @, and backslashes and quotes inside the text get a backslash
    // before them.
    tidewell.setValue("", 1, text(R"(C:\dir "q")"));
    tidewell.setValue("Bin", 3, {0x01, 0xFF});
    // Type 2 goes out as hex(2), with each character widened to two bytes: "%A%" and its zero
    // become 25,00,41,00,25,00,00,00.
    tidewell.setValue("Exp", 2, text("%A%"));
    tidewell.setValue("Multi", 7, bytesOf(std::string_view("a\0b\0\0", 5)));
    // Text with a zero inside cannot be a quoted string, so it is written as UTF-16 hex(1); so is
    // NoZero, which lacks its terminator.
    tidewell.setValue("Nul", 1, bytesOf(std::string_view("a\0b\0", 4)));
    tidewell.setValue("NoZero", 1, bytesOf("ab"));
    tidewell.setValue("Big", 5, {0x00, 0x00, 0x04, 0xB0});
    // Only exactly four bytes of type 4 give a dword line; a single byte falls back to hex(4).
    tidewell.setValue("Short", 4, {0x01});
    // The type is written in lower-case hex, so 11 becomes hex(b), with nothing after the colon
    // for no bytes.
    tidewell.setValue("Q\"\\", 11, {});
    // A key with no values still gets a section of its own.
    root.subkey("Software").subkey("empty");

    // Sibling keys sort case-blind, so "empty" comes before the name starting with M although 'M'
    // precedes 'e' in ASCII; values stay in the order they were set.
    EXPECT_EQ(writeHive(root, "HKEY_CURRENT_USER"),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\empty]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Morvane Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Morvane Software\\Tidewell]\n"
              "\"Left\"=dword:000004b0\n"
              "\"OnTop\"=\"No\"\n"
              "@=\"C:\\\\dir \\\"q\\\"\"\n"
              "\"Bin\"=hex:01,ff\n"
              "\"Exp\"=hex(2):25,00,41,00,25,00,00,00\n"
              "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
              "\"Nul\"=hex(1):61,00,00,00,62,00,00,00\n"
              "\"NoZero\"=hex(1):61,00,62,00\n"
              "\"Big\"=hex(5):00,00,04,b0\n"
              "\"Short\"=hex(4):01\n"
              "\"Q\\\"\\\\\"=hex(b):\n"
              "\n");
}

TEST(RegistryHive, LongHexIsContinuedOnShortLines)
{
    HiveKey root("HKEY_CURRENT_USER");
    // At three characters per byte, 300 bytes make about 900 characters, which at most 80 per line
    // needs at least twelve lines.
    root.subkey("K").setValue("Blob", 3, Bytes(300, 0xAB));
    const std::string file = writeHive(root, "HKEY_CURRENT_USER");
    std::istringstream lines(file);
    std::string line;
    int continued = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (!line.empty() && line.back() == '\\')
            ++continued;
    }
    EXPECT_GT(continued, 5);
    // Reading the wrapped text back gives the same tree.
    EXPECT_EQ(parsed(file), root);
}

TEST(RegistryHive, ReadsWhatPeopleAndRegeditWrite)
{
    // CR LF, a byte order mark, comments, indentation, blanks around '=', upper-case
    // keywords, short dwords, a hand-written backslash, continued hex and merged keys.
    const HiveKey root = parsed("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "; my settings\r\n"
                                "  [hkey_current_user\\Software\\Tidewell]  \r\n"
                                "\"Left\" = DWORD:4b0\r\n"
                                "\"Path\"=\"C:\\temp\\x\"\r\n"
                                "\"Bin\"=HEX:01, 02,\\\r\n"
                                "   03\r\n"
                                "[HKEY_CURRENT_USER\\software\\TIDEWELL]\r\n"
                                "\"LEFT\"=dword:00000001\r\n"
                                "\"Quote\"=\"say \\\"hi\\\"\"\r\n");
    // Lookups are case-blind, so the lower-case names find the keys spelled Software and Tidewell.
    const HiveKey *key = root.findSubkey("software")->findSubkey("tidewell");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(root.subkeys().front()->name(), "Software"); // the first spelling stays
    EXPECT_EQ(key->name(), "Tidewell");
    ASSERT_EQ(key->values().size(), 4u);
    // DWORD:4b0 gave B0 04 00 00, but the merged section's LEFT=1 replaces it while keeping the
    // name "Left" and its first place.
    EXPECT_EQ(key->values()[0], (HiveValue{"Left", 4, {1, 0, 0, 0}})); // last one wins
    // A backslash not followed by a quote or another backslash is kept as typed.
    EXPECT_EQ(key->values()[1], (HiveValue{"Path", 1, text(R"(C:\temp\x)")}));
    // The continued line, with its spaces, joins into 01, 02, 03.
    EXPECT_EQ(key->values()[2], (HiveValue{"Bin", 3, {1, 2, 3}}));
    EXPECT_EQ(key->values()[3], (HiveValue{"Quote", 1, text("say \"hi\"")}));
}

// Builds a UTF-16LE file behind an FF FE byte order mark by writing each code unit low byte first.
TEST(RegistryHive, ReadsRegeditsUtf16Export)
{
    const std::string utf8 = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Caf\xC3\xA9]\r\n\"N\"=\"\xE2\x82\xAC\"\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU16String()) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    const HiveKey root = parsed(utf16);
    // Case-blind comparison also covers letters outside ASCII.
    ASSERT_NE(root.findSubkey("CAF\xC3\x89"), nullptr);
    EXPECT_EQ(root.findSubkey("caf\xC3\xA9")->values().at(0),
              (HiveValue{"N", 1, text("\xE2\x82\xAC")}));
}

// Blank lines, or the header alone, each give an empty root.
TEST(RegistryHive, EmptyFileIsAnEmptyHive)
{
    EXPECT_EQ(parsed(""), HiveKey("HKEY_CURRENT_USER"));
    EXPECT_EQ(parsed("\n  \n"), HiveKey("HKEY_CURRENT_USER"));
    EXPECT_EQ(parsed("Windows Registry Editor Version 5.00\n"), HiveKey("HKEY_CURRENT_USER"));
}

// what names the case in the test output; line is the error line expected, 0 for a file refused as
// a whole.
struct BadHive {
    const char *what;
    std::string file;
    int line;
};

// Lets gtest print a case by its description instead of dumping the raw file bytes.
void PrintTo(const BadHive &c, std::ostream *os)
{
    *os << c.what;
}

class RegistryHiveRefuses : public testing::TestWithParam<BadHive>
{
};

TEST_P(RegistryHiveRefuses, NamesTheLine)
{
    HiveKey root;
    HiveParseError error;
    EXPECT_FALSE(parseHive(GetParam().file, "HKEY_CURRENT_USER", root, error));
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(root, HiveKey("HKEY_CURRENT_USER")); // nothing half-read is handed out
}

const std::string H = "Windows Registry Editor Version 5.00\n\n";
const std::string K = "[HKEY_CURRENT_USER\\K]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryHiveRefuses,
    testing::Values(
        BadHive{"no header", "[HKEY_CURRENT_USER\\K]\n", 1}, BadHive{"old header", "REGEDIT4\n", 1},
        BadHive{"other root", H + "[HKEY_LOCAL_MACHINE\\K]\n", 3},
        BadHive{"root prefix only", H + "[HKEY_CURRENT_USERX]\n", 3},
        BadHive{"value first", H + "\"a\"=\"b\"\n", 3},
        BadHive{"unclosed key", H + "[HKEY_CURRENT_USER\\K\n", 3},
        BadHive{"empty part", H + "[HKEY_CURRENT_USER\\a\\\\b]\n", 3},
        BadHive{"unclosed text", H + K + "\"a\"=\"b\n", 4},
        BadHive{"unclosed name", H + K + "\"a=\"b\"\n", 4},
        BadHive{"junk after text", H + K + "\"a\"=\"b\" x\n", 4},
        BadHive{"no data", H + K + "\"a\"=\n", 4}, BadHive{"no equals", H + K + "\"a\" \"b\"\n", 4},
        BadHive{"dword too long", H + K + "\"a\"=dword:123456789\n", 4},
        BadHive{"dword not hex", H + K + "\"a\"=dword:xyz\n", 4},
        BadHive{"bad byte", H + K + "\"a\"=hex:01,zz\n", 4},
        BadHive{"three digits", H + K + "\"a\"=hex:123\n", 4},
        BadHive{"trailing comma", H + K + "\"a\"=hex:01,\n", 4},
        BadHive{"bad type", H + K + "\"a\"=hex(x):01\n", 4},
        BadHive{"continued past end", H + K + "\"a\"=hex:01,\\\n", 4},
        BadHive{"odd utf-16", H + K + "\"a\"=hex(2):41\n", 4},
        BadHive{"lone surrogate", H + K + "\"a\"=hex(1):00,d8,41,00\n", 4},
        BadHive{"removal", H + K + "\"a\"=-\n", 4}, BadHive{"junk line", H + K + "a=b\n", 4},
        BadHive{"nul in name", H + K + std::string("\"a\0\"=\"b\"\n", 9), 4},
        BadHive{"invalid utf-8", H + K + "\"a\"=\"\xC3\x28\"\n", 4},
        BadHive{"overlong utf-8", H + K + "\"a\"=\"\xC0\xAF\"\n", 4},
        BadHive{"odd utf-16 file", "\xFF\xFEW", 0}),
    [](const auto &info) {
        // Test names may only hold letters, digits and underscores, so "no header" becomes
        // "no_header".
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(RegistryHive, RefusesKeysDeeperThanThePlatformAllows)
{
    // kHiveMaxDepth parts below the root are accepted; one more part is refused.
    std::string path = "[HKEY_CURRENT_USER";
    for (int i = 0; i < kHiveMaxDepth; ++i)
        path += "\\k";
    HiveKey root;
    HiveParseError error;
    EXPECT_TRUE(parseHive(H + path + "]\n", "HKEY_CURRENT_USER", root, error)) << error.message;
    EXPECT_FALSE(parseHive(H + path + "\\k]\n", "HKEY_CURRENT_USER", root, error));
}

TEST(RegistryHive, NamesCompareCaseBlindAndKeepTheirCase)
{
    HiveKey key("K");
    key.setValue("\xC3\x84rger", 1, text("1")); // Ärger
    key.setValue("\xC3\xA4RGER", 1, text("2")); // äRGER: the same name
    // Setting the second spelling replaced the value but kept the first spelling as the name.
    ASSERT_EQ(key.values().size(), 1u);
    EXPECT_EQ(key.values()[0], (HiveValue{"\xC3\x84rger", 1, text("2")}));
    EXPECT_NE(key.findValue("\xC3\xA4rger"), nullptr);
    // Only case is ignored, so an unaccented name is a different name.
    EXPECT_EQ(key.findValue("arger"), nullptr);
    EXPECT_TRUE(key.removeValue("\xC3\x84RGER"));
    EXPECT_TRUE(key.values().empty());

    key.subkey("Beta");
    key.subkey("alpha");
    key.subkey("BETA");
    // BETA merged into Beta, and the subkeys are kept in case-blind order.
    ASSERT_EQ(key.subkeys().size(), 2u);
    EXPECT_EQ(key.subkeys()[0]->name(), "alpha");
    EXPECT_EQ(key.subkeys()[1]->name(), "Beta");
}

// Keys out of order, sections repeated in other cases and a parent listed after its
// children read as the same tree as the sorted file.
TEST(RegistryHive, KeysInAnyOrderReadAsTheSortedTree)
{
    const HiveKey sorted = parsed(H + "[HKEY_CURRENT_USER\\a]\n\"v\"=dword:00000001\n"
                                      "[HKEY_CURRENT_USER\\a\\x]\n"
                                      "[HKEY_CURRENT_USER\\a\\Y]\n"
                                      "[HKEY_CURRENT_USER\\B]\n\"w\"=\"2\"\n"
                                      "[HKEY_CURRENT_USER\\c]\n");
    // Here the parent A is listed after its children, and a, A, x and Y appear in mixed case; all
    // of them merge under the first spelling met.
    const HiveKey shuffled = parsed(H + "[HKEY_CURRENT_USER\\c]\n"
                                        "[HKEY_CURRENT_USER\\B]\n\"w\"=\"2\"\n"
                                        "[HKEY_CURRENT_USER\\a\\Y]\n"
                                        "[HKEY_CURRENT_USER\\A\\x]\n"
                                        "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:00000001\n");
    EXPECT_TRUE(shuffled == sorted);
    ASSERT_EQ(shuffled.subkeys().size(), 3u);
    EXPECT_EQ(shuffled.subkeys()[0]->name(), "a"); // the first spelling met
    EXPECT_EQ(shuffled.subkeys()[1]->name(), "B");
    // Y comes after x because ordering is case-blind; plain ASCII order would put Y first.
    EXPECT_EQ(shuffled.subkeys()[0]->subkeys()[1]->name(), "Y");
    EXPECT_NE(shuffled.findSubkey("A"), nullptr);
    EXPECT_NE(shuffled.findSubkey("a")->findSubkey("X"), nullptr);
    // Equal trees are also written as identical text.
    EXPECT_EQ(writeHive(shuffled, "HKEY_CURRENT_USER"), writeHive(sorted, "HKEY_CURRENT_USER"));

    // Many keys in reverse order: all found again, in order.
    std::string reversed = H;
    // Every number has six digits, so the names' text order matches their numeric order, k100001
    // to k102000.
    for (int i = 2000; i > 0; --i)
        reversed += "[HKEY_CURRENT_USER\\k" + std::to_string(100000 + i) + "]\n";
    const HiveKey many = parsed(reversed);
    ASSERT_EQ(many.subkeys().size(), 2000u);
    for (int i = 1; i <= 2000; ++i)
        ASSERT_EQ(many.subkeys()[i - 1]->name(), "k" + std::to_string(100000 + i));
    // Case-blind lookup still works in a large key.
    EXPECT_NE(many.findSubkey("K101234"), nullptr);
}

// Whatever a tree holds comes back the same from its text.
TEST(RegistryHive, EveryTreeComesBackFromItsText)
{
    // A fixed seed makes every run build the same trees, so a failure repeats.
    std::mt19937 random(20240611);
    // Pieces that mean something in the text form (quote, backslash, brackets, =, @, ;, %),
    // multi-byte characters, NUL and control characters.
    const std::vector<std::string> pieces = {"a",
                                             "Z",
                                             " ",
                                             "\t",
                                             "\"",
                                             "\\",
                                             "]",
                                             "[",
                                             "=",
                                             "@",
                                             ";",
                                             "%",
                                             "\xC3\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             std::string(1, '\0'),
                                             "\x01",
                                             "\r",
                                             "\n",
                                             "\x7F",
                                             "-"};
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Every name drops NUL, CR and LF, and key names also drop backslashes, which separate path
    // parts; a name left empty becomes "x".
    const auto name = [&](bool key) {
        std::string s;
        for (int i = 0, n = 1 + pick(6); i < n; ++i)
            s += pieces[pick(static_cast<int>(pieces.size()))];
        std::string clean;
        for (char c : s)
            if (c != '\0' && c != '\r' && c != '\n' && !(key && c == '\\'))
                clean += c;
        return clean.empty() ? std::string("x") : clean;
    };
    for (int round = 0; round < 40; ++round) {
        HiveKey root("HKEY_CURRENT_USER");
        // Eight paths per round, each one to four keys deep; repeated names merge into existing
        // keys.
        for (int k = 0; k < 8; ++k) {
            HiveKey *key = &root;
            for (int depth = 0, d = pick(4); depth <= d; ++depth)
                key = &key->subkey(name(true));
            for (int v = 0, n = pick(6); v < n; ++v) {
                // Types 0 to 11.
                const std::uint32_t type = static_cast<std::uint32_t>(pick(12));
                Bytes data;
                // Text types get random strings, three times in four ending with a zero.
                if (type == 1 || type == 2 || type == 7) {
                    std::string s;
                    for (int i = 0, len = pick(8); i < len; ++i)
                        s += pieces[pick(static_cast<int>(pieces.size()))];
                    if (pick(4) != 0)
                        s += '\0';
                    data = bytesOf(s);
                } else {
                    // Other types get exactly four bytes one time in four, otherwise 0 to 119
                    // random bytes.
                    for (int i = 0, len = pick(4) == 0 ? 4 : pick(120); i < len; ++i)
                        data.push_back(static_cast<std::uint8_t>(random()));
                }
                // One value in five is unnamed and so written as @; a repeated name replaces the
                // earlier value.
                key->setValue(pick(5) == 0 ? std::string() : name(false), type, data);
            }
        }
        const std::string file = writeHive(root, "HKEY_CURRENT_USER");
        // On failure the written file is printed, to show what did not come back.
        EXPECT_EQ(parsed(file), root) << file;
    }
}

} // namespace
