// cRegistry over a private store: the types, the percent rule, the failures.
#include "settings/cRegistry.h"
#include "RegistryFixture.h"

#include <new>

namespace
{

// The section every fixture test starts from; kSettingsBytes spells the same path as a std::string
// for the store helpers put and stored, which take byte strings, while cRegistry takes the
// QString.
const QString kSettings = QStringLiteral("Software\\Morvane Software\\Tidewell");
const std::string kSettingsBytes = "Software\\Morvane Software\\Tidewell";

// Builds the array from the view's size rather than stopping at a zero, so embedded zeros survive:
// the view of "\0\x01\xFF" with size 3 gives three bytes, where reading it as a C string would
// give none.
QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Each test gets a cRegistry on a WatchedStore that wraps the fixture's real store, aimed at
// HKEY_CURRENT_USER and the settings section; tests change class key, section, value key and type
// from there.
class cRegistryTest : public RegistryFixture
{
  protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        // watched is built first because reg is handed *watched; watched wraps *real so that tests
        // can count open keys and inject failures between cRegistry and the real store.
        watched = std::make_unique<WatchedStore>(*real);
        reg = std::make_unique<cRegistry>(*watched);
        reg->setClassKey(cRegistry::HKeyCurrentUser);
        reg->setSectionKey(kSettings);
    }
    // Runs after every test, failing ones included, and requires every key that cRegistry opened
    // to be closed again by then.
    void TearDown() override { EXPECT_EQ(watched->openKeys, 0) << "a key was left open"; }

    // The failure that an action throws.
    template <typename F> AppError failureOf(F action)
    {
        // Only AppError is caught; any other exception leaves the helper, and gtest reports it as
        // a failure of the whole test.
        try {
            action();
        } catch (const AppError &e) {
            return e;
        }
        // Reached only when the action returned normally; the test is marked failed but goes on,
        // and the blank AppError makes the caller's number and description checks fail as well.
        ADD_FAILURE() << "no failure";
        return AppError(0, "", "");
    }

    std::unique_ptr<WatchedStore> watched;
    // Declared after watched, so members are destroyed in reverse order and reg goes before the
    // store it was handed.
    std::unique_ptr<cRegistry> reg;
};

// --- the variant --------------------------------------------------------------------

TEST(Variant, EmptyEqualsZeroAndTheEmptyText)
{
    // An empty Variant equals zero of either integer width, the empty text, the null QString and
    // the empty byte array, though those values are not all equal to one another; across kinds,
    // numbers compare by value and never match their own text.
    const Variant empty;
    EXPECT_TRUE(empty == Variant(0));
    EXPECT_TRUE(empty == Variant(std::int16_t(0)));
    EXPECT_TRUE(empty == Variant(""));
    EXPECT_TRUE(Variant(QString()) == empty);
    EXPECT_TRUE(empty == Variant::fromBytes({}));
    EXPECT_FALSE(empty == Variant(1));
    EXPECT_FALSE(empty == Variant(" "));
    EXPECT_FALSE(Variant(0) == Variant("")); // only the empty value equals both
    EXPECT_TRUE(Variant(std::int16_t(-1)) == Variant(-1));
    EXPECT_FALSE(Variant(1) == Variant("1"));
    EXPECT_EQ(empty.toInt(), 0);
    EXPECT_EQ(empty.toText(), QString());
    // toInt ignores surrounding spaces but gives 0, not 4, when anything besides digits follows,
    // so a partial number never counts.
    EXPECT_EQ(Variant(" 42 ").toInt(), 42);
    EXPECT_EQ(Variant("4x").toInt(), 0);
    EXPECT_EQ(Variant(std::int16_t(-7)).toText(), QStringLiteral("-7"));
    // Byte arrays turn into text as UTF-8, so the multi-byte sequence becomes a single character.
    EXPECT_EQ(Variant::fromBytes("caf\xC3\xA9").toText(), QStringLiteral("café"));
}

// --- writing and reading each type --------------------------------------------------

struct Written {
    // Name of the case, printed by PrintTo and used as the test name suffix.
    const char *what;
    // Type passed to setValueType before the write; storedType may differ from it, as the percent
    // rule and type 5 show.
    std::int32_t valueType;
    Variant value;
    std::uint32_t storedType;
    // Raw bytes the store must hold afterwards, terminating zero included for text types.
    std::string storedBytes;
    // Value read back after ValueType is reset to 0; typeAfterRead is the ValueType that read
    // leaves behind.
    Variant readBack;
    std::int32_t typeAfterRead;
};

// Lets gtest print only the case name, instead of a byte dump of the struct, when a case fails.
void PrintTo(const Written &c, std::ostream *os)
{
    *os << c.what;
}

class cRegistryWrites : public cRegistryTest, public testing::WithParamInterface<Written>
{
};

TEST_P(cRegistryWrites, StoresTheBytesOfItsTypeAndReadsThemBack)
{
    // Percent cases expect %TIDEWELL_TEST_DIR% to expand to /home/me on read; setting it in every
    // case keeps them independent of the environment the tests run in.
    setenv("TIDEWELL_TEST_DIR", "/home/me", 1);
    const Written &w = GetParam();
    reg->setValueKey(QStringLiteral("Value"));
    reg->setValueType(w.valueType);
    reg->setValue(w.value);
    // Checks type and bytes straight from the store, so cRegistry's own reading cannot hide a
    // wrong encoding.
    EXPECT_EQ(stored(kRegCurrentUser, kSettingsBytes, "Value"),
              std::make_pair(w.storedType, w.storedBytes));
    // Reset to 0 so the last check shows that the read itself takes the type from the stored
    // value.
    reg->setValueType(0);
    EXPECT_EQ(reg->Value(), w.readBack);
    // Kind is checked on its own because equality is loose across kinds: int16 -1 equals int -1,
    // and the empty value equals both 0 and the empty text.
    EXPECT_EQ(reg->Value().kind(), w.readBack.kind());
    EXPECT_EQ(reg->ValueType(), w.typeAfterRead);
}

// The DWORD 1200 is stored little-endian as B0 04 00 00, since 0x04B0 is 1200, and int16 -1 widens
// to four FF bytes. Type 5 is written as type 4 in the same order. Text gets one terminating zero,
// so empty text and the empty value both store one zero byte, and inner zeros are kept. Text with
// two percent signs and at least one character between them is stored as type 2 whatever type was
// set: "%%%" qualifies, "100%" and "a%%b" do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, cRegistryWrites,
    testing::Values(
        Written{"dword", 4, Variant(1200), 4, std::string("\xB0\x04\0\0", 4), Variant(1200), 4},
        Written{"dword_from_int16_minus_one", 4, Variant(std::int16_t(-1)), 4, "\xFF\xFF\xFF\xFF",
                Variant(-1), 4},
        Written{"big_endian_is_stored_as_dword", 5, Variant(0x01020304), 4, "\x04\x03\x02\x01",
                Variant(0x01020304), 4},
        Written{"text", 1, Variant("Yes"), 1, std::string("Yes\0", 4), Variant("Yes"), 1},
        Written{"empty_text_is_one_zero_byte", 1, Variant(""), 1, std::string(1, '\0'), Variant(""),
                1},
        Written{"empty_value_as_text", 1, Variant(), 1, std::string(1, '\0'), Variant(""), 1},
        Written{"non_ascii_in_the_8_bit_codec", 1, Variant(QStringLiteral("Größe €")), 1,
                std::string("Gr\xC3\xB6\xC3\x9F\x65 \xE2\x82\xAC\0", 12),
                Variant(QStringLiteral("Größe €")), 1},
        Written{"zero_inside_text_is_kept", 1, Variant(QString::fromUtf8("a\0b", 3)), 1,
                std::string("a\0b\0", 4), Variant(QString::fromUtf8("a\0b", 3)), 1},
        Written{"number_as_text", 1, Variant(42), 1, std::string("42\0", 3), Variant("42"), 1},
        Written{"bytes_as_text", 2, Variant::fromBytes("ab"), 1, std::string("ab\0", 3),
                Variant("ab"), 1},
        Written{"percent_pair_becomes_expand_sz", 1, Variant("%TIDEWELL_TEST_DIR%\\notes"), 2,
                std::string("%TIDEWELL_TEST_DIR%\\notes\0", 26), Variant("/home/me\\notes"), 2},
        Written{"unset_variable_stays", 1, Variant("%TIDEWELL_UNSET_VAR%"), 2,
                std::string("%TIDEWELL_UNSET_VAR%\0", 21), Variant("%TIDEWELL_UNSET_VAR%"), 2},
        Written{"lone_percent_stays_sz_under_type_2", 2, Variant("100%"), 1,
                std::string("100%\0", 5), Variant("100%"), 1},
        Written{"adjacent_percents_are_sz", 2, Variant("a%%b"), 1, std::string("a%%b\0", 5),
                Variant("a%%b"), 1},
        Written{"one_character_between_is_expand_sz", 1, Variant("%%%"), 2, std::string("%%%\0", 4),
                Variant("%%%"), 2},
        Written{"binary", 3, Variant::fromBytes(bytes(std::string_view("\0\x01\xFF", 3))), 3,
                std::string("\0\x01\xFF", 3),
                Variant::fromBytes(bytes(std::string_view("\0\x01\xFF", 3))), 3},
        Written{"empty_binary", 3, Variant::fromBytes({}), 3, "", Variant::fromBytes({}), 3}),
    [](const auto &info) { return std::string(info.param.what); });

// A blob holding every byte value from 0 to 255 must survive a read and a write back unchanged,
// because the read leaves ValueType at 3 and binary is written as it is.
TEST_F(cRegistryTest, AByteArrayReadAndWrittenBackIsUnchanged)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    put(kRegCurrentUser, kSettingsBytes, "Blob", kRegBinary, all);
    reg->setValueKey(QStringLiteral("Blob"));
    const Variant read = reg->Value();
    reg->setValue(read); // ValueType is now 3, from the read
    EXPECT_EQ(stored(kRegCurrentUser, kSettingsBytes, "Blob"), std::make_pair(kRegBinary, all));
}

// --- reading what other programs may have stored -------------------------------------

struct Read {
    const char *what;
    // Type and raw bytes put into the store directly, as another program might have stored them,
    // bypassing cRegistry's encoding.
    std::uint32_t type;
    std::string data;
    // The Variant the read must give, kind included.
    Variant expected;
};

// Prints only the case name when a case fails.
void PrintTo(const Read &c, std::ostream *os)
{
    *os << c.what;
}

class cRegistryReads : public cRegistryTest, public testing::WithParamInterface<Read>
{
};

TEST_P(cRegistryReads, GivesTheVariantOfTheStoredType)
{
    setenv("TIDEWELL_TEST_DIR", "/home/me", 1);
    const Read &r = GetParam();
    put(kRegCurrentUser, kSettingsBytes, "V", r.type, r.data);
    reg->setValueKey(QStringLiteral("v")); // names are case-blind
    // Set to 1 before every read so the last check proves that the read replaces it with the
    // stored type, even 0 or 11.
    reg->setValueType(1);
    const Variant value = reg->Value();
    EXPECT_EQ(value, r.expected);
    EXPECT_EQ(value.kind(), r.expected.kind());
    EXPECT_EQ(reg->ValueType(), static_cast<std::int32_t>(r.type));
}

// DWORDs are little-endian, so 2A 00 00 00 is 42, and fewer than four bytes are padded with zeros,
// so 05 reads as 5. Type 5 reverses its bytes, so 00 00 04 B0 is 0x04B0, which is 1200.
// Multi-string data drops only its final zero: five bytes give the four characters a, zero, b,
// zero. Text without a terminating zero keeps its last character. Types 11 and 0 come back as raw
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, cRegistryReads,
    testing::Values(
        Read{"dword_while_type_is_1", 4, std::string("\x2A\0\0\0", 4), Variant(42)},
        Read{"negative_dword", 4, "\xFE\xFF\xFF\xFF", Variant(-2)},
        Read{"short_dword_counts_missing_bytes_as_zero", 4, "\x05", Variant(5)},
        Read{"big_endian_bytes_reversed", 5, std::string("\0\0\x04\xB0", 4), Variant(1200)},
        Read{"multi_sz_keeps_its_zeros", 7, std::string("a\0b\0\0", 5),
             Variant(QString::fromUtf8("a\0b\0", 4))},
        Read{"text_without_terminating_zero_keeps_its_last_character", 1, "ab", Variant("ab")},
        Read{"text_of_no_bytes_is_empty", 1, "", Variant("")},
        Read{"expand_sz_is_expanded", 2, std::string("[%TIDEWELL_TEST_DIR%]\0", 22),
             Variant("[/home/me]")},
        Read{"qword_is_bytes", 11, std::string("\x01\0\0\0\0\0\0\0", 8),
             Variant::fromBytes(bytes(std::string_view("\x01\0\0\0\0\0\0\0", 8)))},
        Read{"none_is_bytes", 0, "xy", Variant::fromBytes("xy")}),
    [](const auto &info) { return std::string(info.param.what); });

// A missing value reads as Default, empty at first, and leaves ValueType as it was set.
TEST_F(cRegistryTest, AMissingValueGivesDefaultAndKeepsValueType)
{
    reg->setValueKey(QStringLiteral("Missing"));
    reg->setValueType(7);
    const Variant missing = reg->Value();
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_TRUE(missing == Variant(0));
    EXPECT_TRUE(missing == Variant(""));
    EXPECT_EQ(reg->ValueType(), 7);

    // Once set, Default is also what a read gives when the whole section key is missing.
    reg->setDefault(Variant("fallback"));
    EXPECT_EQ(reg->Value(), Variant("fallback"));
    reg->setSectionKey(QStringLiteral("No\\Such\\Key"));
    EXPECT_EQ(reg->Value(), Variant("fallback"));
    EXPECT_EQ(reg->ValueType(), 7);
}

// The hook rewrites the value after the store reports its size but before the data is read: the
// size seen first fits the 3 bytes of "ab", yet the read must return the whole 19-byte text,
// neither cut off nor failed.
TEST_F(cRegistryTest, AValueThatGrowsBetweenSizeAndReadIsReadWhole)
{
    put(kRegCurrentUser, kSettingsBytes, "Grows", kRegSz, std::string("ab\0", 3));
    watched->afterSizeQuery = [&] {
        put(kRegCurrentUser, kSettingsBytes, "Grows", kRegSz,
            std::string("a much longer text\0", 19));
    };
    reg->setValueKey(QStringLiteral("Grows"));
    EXPECT_EQ(reg->Value(), Variant("a much longer text"));
}

// Under both number types the writes are ignored: none may throw, and the text "10" is not turned
// into a number even though toInt would give 10.
TEST_F(cRegistryTest, ANumberTypeIgnoresWhatIsNoNumber)
{
    reg->setValueKey(QStringLiteral("FontSize"));
    for (std::int32_t type : {4, 5}) {
        reg->setValueType(type);
        reg->setValue(Variant("10"));
        reg->setValue(Variant());
        reg->setValue(Variant::fromBytes("\x01\x02\x03\x04"));
    }
    EXPECT_EQ(stored(kRegCurrentUser, kSettingsBytes, "FontSize").first, 0xFFFFFFFFu);
    // The key was opened for writing all the same, and so it exists now.
    EXPECT_TRUE(reg->KeyExists());
}

// Only the value key and type are set, so no key of the section path exists yet; the dump must
// list each ancestor as its own empty section, and the DWORD as 000004b0, which is 1200.
TEST_F(cRegistryTest, WritingCreatesEveryMissingKeyOfThePath)
{
    reg->setValueKey(QStringLiteral("Left"));
    reg->setValueType(cRegistry::RegDword);
    reg->setValue(1200);
    EXPECT_EQ(hiveText(), "Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Software]\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Morvane Software]\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Morvane Software\\Tidewell]\n"
                          "\"Left\"=dword:000004b0\n\n");
}

// --- keys, enumeration ---------------------------------------------------------------

TEST_F(cRegistryTest, CreatesTestsAndDeletesKeysAndValues)
{
    // The fixture creates nothing, so the settings key is missing at the start.
    EXPECT_FALSE(reg->KeyExists());
    EXPECT_TRUE(reg->CreateKey());
    EXPECT_TRUE(reg->KeyExists());
    EXPECT_TRUE(reg->CreateKey()); // an existing key is no failure

    reg->setValueKey(QStringLiteral("OnTop"));
    reg->setValueType(1);
    reg->setValue(Variant("Yes"));
    // After DeleteValue, a read finds nothing and gives the empty Default.
    EXPECT_TRUE(reg->DeleteValue());
    EXPECT_TRUE(reg->Value().isEmpty());

    // DeleteKey removes only the last part of the path; the parent stays, as the last check shows.
    EXPECT_TRUE(reg->DeleteKey());
    EXPECT_FALSE(reg->KeyExists());
    reg->setSectionKey(QStringLiteral("Software\\Morvane Software"));
    EXPECT_TRUE(reg->KeyExists());
}

TEST_F(cRegistryTest, EnumeratesNamesOfValuesAndSubkeys)
{
    // Both enumerations must clear stale names, set count to 0 and return true even while the
    // settings key does not exist.
    QStringList names = {QStringLiteral("stale")};
    std::int32_t count = 99;
    EXPECT_TRUE(reg->EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());
    names = {QStringLiteral("stale")};
    count = 99;
    EXPECT_TRUE(reg->EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    reg->setValueType(1);
    // The empty name writes the key's unnamed value, which enumeration lists as a null QString.
    for (const char *name : {"Width", "", "Höhe"}) {
        reg->setValueKey(QString::fromUtf8(name));
        reg->setValue(Variant("x"));
    }
    const QString section = kSettings;
    for (const char *sub : {"b", "A", "Ä"}) {
        reg->setSectionKey(section + "\\" + QString::fromUtf8(sub));
        reg->CreateKey();
    }
    reg->setSectionKey(section);
    EXPECT_TRUE(reg->EnumerateValues(names, count));
    EXPECT_EQ(count, 3);
    // Values come back in the order they were written, not sorted.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Width"), QString(), QStringLiteral("Höhe")}));
    EXPECT_TRUE(reg->EnumerateSections(names, count));
    EXPECT_EQ(count, 3);
    // Subkeys created as b, A, Ä come back as A, b, Ä.
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("Ä")}));
}

// --- failures --------------------------------------------------------------------------

TEST_F(cRegistryTest, FailuresCarryTheirNumberSourceAndDescription)
{
    // Every setValue case writes to Left under the settings section, so the shared prefix below
    // names that key.
    reg->setValueKey(QStringLiteral("Left"));
    struct Case {
        const char *what;
        std::function<void()> setUp, action;
        std::int32_t number;
        std::string description;
    };
    // Start of every setValue failure text; each case appends the quoted value and any reason the
    // store gave.
    const std::string key = "Failed to set registry value Key: '-2147483647',Section: "
                            "'Software\\Morvane Software\\Tidewell',Key: 'Left' to value: ";
    // The setup lambdas chain two steps with the comma operator, which runs them left to right.
    // Types 0, 6 and 7 refuse the write with one number, written once in hex and twice in decimal.
    // Text under binary fails with its own message. Code 5 from a hook appears as "(access is
    // denied)". A bad_alloc while enumerating becomes an AppError carrying its what() text.
    const std::vector<Case> cases = {
        {"type still 0", [&] { reg->setValueType(0); }, [&] { reg->setValue(5); },
         static_cast<std::int32_t>(0x800469A9u), key + "'5'"},
        {"multi_sz", [&] { reg->setValueType(7); }, [&] { reg->setValue(Variant("a")); },
         -2147194455, key + "'a'"},
        {"unknown type", [&] { reg->setValueType(6); }, [&] { reg->setValue(Variant("a")); },
         -2147194455, key + "'a'"},
        {"binary from text", [&] { reg->setValueType(3); }, [&] { reg->setValue(Variant("a")); },
         26001, key + "'a': REG_BINARY takes a byte array"},
        {"store refuses", [&] { reg->setValueType(1), watched->failSet = [] { return 5; }; },
         [&] { reg->setValue(Variant("x")); }, -2147194455, key + "'x' (access is denied)"},
        {"key cannot be created",
         [&] { reg->setValueType(4), watched->failCreate = [] { return 5; }; },
         [&] { reg->setValue(7); }, 26001, key + "'7' (access is denied)"},
        {"CreateKey", [&] { watched->failCreate = [] { return 5; }; }, [&] { reg->CreateKey(); },
         26001,
         "Failed to create registry Key: 'Software\\Morvane Software\\Tidewell (access is denied)"},
        {"DeleteKey of a missing key", [&] { reg->setSectionKey("Missing"); },
         [&] { reg->DeleteKey(); }, 26001,
         "Failed to delete registry Key: '-2147483647',Section: 'Missing (the key or value was "
         "not found)"},
        {"DeleteValue of a missing key",
         [&] { reg->setClassKey(cRegistry::HKeyClassesRoot), reg->setSectionKey("Missing"); },
         [&] { reg->DeleteValue(); }, 26001,
         "Failed to open key '-2147483648',Section: 'Missing' for delete access (the key or value "
         "was not found)"},
        {"DeleteValue of a missing value", [&] { reg->CreateKey(); }, [&] { reg->DeleteValue(); },
         26001,
         "Failed to delete registry Key: '-2147483647',Section: "
         "'Software\\Morvane Software\\Tidewell',Key: 'Left (the key or value was not found)"},
        {"EnumerateSections",
         [&] { reg->CreateKey(), watched->onEnumKey = [] { throw std::bad_alloc(); }; },
         [&] {
             QStringList names;
             std::int32_t count;
             reg->EnumerateSections(names, count);
         },
         static_cast<std::int32_t>(0x800469AAu), std::bad_alloc().what()},
    };
    // Each case starts from the fixture's key with no hooks, because earlier cases change the
    // class key or section and set hooks; a failCreate left over would make later writes fail for
    // the wrong reason.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reg->setClassKey(cRegistry::HKeyCurrentUser);
        reg->setSectionKey(kSettings);
        watched->failCreate = nullptr;
        watched->failSet = nullptr;
        watched->onEnumKey = nullptr;
        c.setUp();
        const AppError e = failureOf(c.action);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.source, "tidewell.cRegistry");
        EXPECT_EQ(e.description, c.description);
        // Checked per case, not only at TearDown, so the trace names the case that left a key
        // open.
        EXPECT_EQ(watched->openKeys, 0) << "the key is closed before the failure is raised";
    }
}

TEST_F(cRegistryTest, AFailedWriteSaysWhyAndQuotesALongValueShort)
{
    // A folder below a regular file cannot be made, whoever runs the test.
    std::ofstream(dir + "/plain") << "x";
    // The store takes its folder from this variable, so the store created next must fail when it
    // tries to make a folder below the regular file.
    setenv("TIDEWELL_REGISTRY_DIR", (dir + "/plain/settings").c_str(), 1);
    // A real store rather than the fixture's, so the reason text comes from the operating system.
    const auto store = createRegistryStore([](const std::string &) {});
    cRegistry failing(*store);
    failing.setClassKey(cRegistry::HKeyCurrentUser);
    failing.setSectionKey(kSettings);
    failing.setValueKey(QStringLiteral("Pasted"));
    failing.setValueType(cRegistry::RegSz);
    // A long value with a line break is quoted only up to its first line, followed by "...", which
    // keeps the message short.
    const QString value = QStringLiteral("first line\n") + QString(100000, QLatin1Char('x'));
    const AppError e = failureOf([&] { failing.setValue(Variant(value)); });
    EXPECT_EQ(e.number, 26001);
    EXPECT_EQ(e.description, "Failed to set registry value Key: '-2147483647',Section: "
                             "'Software\\Morvane Software\\Tidewell',Key: 'Pasted' to value: "
                             "'first line...' (Not a directory)");
}

// A key that has a subkey cannot be deleted: DeleteKey throws and the key is still there.
TEST_F(cRegistryTest, AKeyWithSubkeysCannotBeDeleted)
{
    reg->setSectionKey(kSettings + QStringLiteral("\\Sub"));
    reg->CreateKey();
    reg->setSectionKey(kSettings);
    EXPECT_EQ(failureOf([&] { reg->DeleteKey(); }).number, 26001);
    EXPECT_TRUE(reg->KeyExists());
}

// A fresh cRegistry starts with class key and type 0 and an empty section, value key and Default;
// the setters keep unchecked values, such as root 12345, a negative type and a path with leading
// and doubled separators, exactly as given.
TEST_F(cRegistryTest, PropertiesKeepWhatTheyAreGiven)
{
    cRegistry fresh(*watched);
    EXPECT_EQ(fresh.ClassKey(), 0);
    EXPECT_EQ(fresh.ValueType(), 0);
    EXPECT_TRUE(fresh.SectionKey().isEmpty());
    EXPECT_TRUE(fresh.ValueKey().isEmpty());
    EXPECT_TRUE(fresh.Default().isEmpty());
    fresh.setClassKey(12345);
    fresh.setValueType(-3);
    fresh.setSectionKey(QStringLiteral("\\odd\\\\path"));
    fresh.setDefault(Variant(std::int16_t(9)));
    EXPECT_EQ(fresh.ClassKey(), 12345);
    EXPECT_EQ(fresh.ValueType(), -3);
    EXPECT_EQ(fresh.SectionKey(), QStringLiteral("\\odd\\\\path"));
    // Default keeps the int16 kind it was given, yet the read below equals the int 9, because
    // numbers compare by value.
    EXPECT_EQ(fresh.Default().kind(), Variant::Kind::Int16);
    // An unknown root reads as Default and is never a key.
    EXPECT_EQ(fresh.Value(), Variant(9));
    EXPECT_FALSE(fresh.KeyExists());
}

// --- file types ---------------------------------------------------------------------------

TEST_F(cRegistryTest, CreateEXEAssociationWritesEveryRowInOrder)
{
    // Spaces around the program path are trimmed, and the path is quoted once in every command and
    // in the icon row.
    reg->CreateEXEAssociation(QStringLiteral("  /opt/tide well/tidewell  "),
                              QStringLiteral("Tidewell.Text"), QStringLiteral("Cleaned text"),
                              QStringLiteral("twt"), QString(), true, QString(), true,
                              QStringLiteral("Make &new"), true, QString(), 0);
    // The extension row names the class, the class row holds the description, the icon row points
    // at the program, and four verbs follow, each with its command: add with /a and a text built
    // from the extension, new with /n and the given text, open, and print with /p.
    EXPECT_EQ(hiveText("HKEY_CLASSES_ROOT"),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CLASSES_ROOT\\.twt]\n@=\"Tidewell.Text\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text]\n@=\"Cleaned text\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\DefaultIcon]\n"
              "@=\"\\\"/opt/tide well/tidewell\\\",0\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell]\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\add]\n@=\"&Install twt\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\add\\command]\n"
              "@=\"\\\"/opt/tide well/tidewell\\\" /a \\\"%1\\\"\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\new]\n@=\"Make &new\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\new\\command]\n"
              "@=\"\\\"/opt/tide well/tidewell\\\" /n \\\"%1\\\"\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\open]\n@=\"&Open\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\open\\command]\n"
              "@=\"\\\"/opt/tide well/tidewell\\\" \\\"%1\\\"\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\print]\n@=\"&Print\"\n\n"
              "[HKEY_CLASSES_ROOT\\Tidewell.Text\\shell\\print\\command]\n"
              "@=\"\\\"/opt/tide well/tidewell\\\" /p \\\"%1\\\"\"\n\n");
    // The call leaves reg aimed at HKEY_CLASSES_ROOT, a section below the class and type 1, so a
    // caller must set class key, section and type again before other reads or writes.
    EXPECT_EQ(reg->ClassKey(), cRegistry::HKeyClassesRoot);
    EXPECT_EQ(reg->SectionKey(), QStringLiteral("Tidewell.Text\\DefaultIcon"));
    EXPECT_EQ(reg->ValueType(), 1);
    EXPECT_EQ(hiveText(), ""); // nothing under HKEY_CURRENT_USER
}

TEST_F(cRegistryTest, CreateEXEAssociationQuotesThePathOnce)
{
    // A quote at either end or both ends of the path, with spaces around it, still yields exactly
    // one pair of quotes; each pass rewrites the same class C.
    for (const auto &[given, command] : std::vector<std::pair<QString, std::string>>{
             {QStringLiteral("\"/bin/tw\""), "\"/bin/tw\" \"%1\""},
             {QStringLiteral(" \"/bin/tw"), "\"/bin/tw\" \"%1\""},
             {QStringLiteral("/bin/tw\""), "\"/bin/tw\" \"%1\""}}) {
        reg->CreateEXEAssociation(given, QStringLiteral("C"), QStringLiteral("d"),
                                  QStringLiteral("c"), QStringLiteral("Open it"));
        EXPECT_EQ(stored(kRegClassesRoot, "C\\shell\\open\\command", ""),
                  std::make_pair(kRegSz, command + '\0'));
        // The fifth argument becomes the open verb's text in place of "&Open".
        EXPECT_EQ(stored(kRegClassesRoot, "C\\shell\\open", "").second,
                  std::string("Open it\0", 8));
        EXPECT_EQ(stored(kRegClassesRoot, "C\\DefaultIcon", "").first, 0xFFFFFFFFu);
    }
}

TEST_F(cRegistryTest, AdditionalAssociationsNeedTriplesAndAClass)
{
    // Filled in by the call rather than thrown.
    AppError failure(0, "", "");
    reg->setClassKey(cRegistry::HKeyClassesRoot);
    reg->setSectionKey(QStringLiteral("Untouched"));
    // A list whose length is not a multiple of three fails before anything else, so the section
    // key set above is left alone.
    EXPECT_FALSE(reg->CreateAdditionalEXEAssociations(
        QStringLiteral("C"), {QStringLiteral("edit"), QStringLiteral("&Edit")}, &failure));
    EXPECT_EQ(failure.number, -2147194452);
    EXPECT_EQ(failure.source, "tidewell.cRegistry");
    EXPECT_EQ(failure.description, "Invalid parameter list passed to "
                                   "CreateAdditionalEXEAssociations - expected Name/Text/Command");
    EXPECT_EQ(reg->SectionKey(), QStringLiteral("Untouched"));

    const QStringList items = {QStringLiteral("edit"), QStringLiteral("&Edit"),
                               QStringLiteral("tw /e \"%1\"")};
    // A full triple still fails while class C has not been created, and nothing may be written.
    EXPECT_FALSE(reg->CreateAdditionalEXEAssociations(QStringLiteral("C"), items, &failure));
    EXPECT_EQ(failure.number, -2147194451);
    EXPECT_EQ(failure.description,
              "Error - attempt to create additional associations before class defined.");
    EXPECT_EQ(hiveText("HKEY_CLASSES_ROOT"), "");
}

TEST_F(cRegistryTest, AdditionalAssociationsSkipAFailingWrite)
{
    // Creates class C first, so the additional verbs have a class to go under.
    reg->CreateEXEAssociation(QStringLiteral("tw"), QStringLiteral("C"), QStringLiteral("d"),
                              QStringLiteral("c"));
    // The middle verb's name makes a path with an empty part, which cannot be created.
    const QStringList items = {
        QStringLiteral("edit"),   QStringLiteral("&Edit"), QStringLiteral("tw /e"),
        QStringLiteral("a\\\\b"), QStringLiteral("&Bad"),  QStringLiteral("tw /b"),
        QStringLiteral("view"),   QStringLiteral("&View"), QStringLiteral("tw /v")};
    // The call still returns true; the bad verb is skipped and the verb after it is written.
    EXPECT_TRUE(reg->CreateAdditionalEXEAssociations(QStringLiteral("C"), items));
    EXPECT_EQ(stored(kRegClassesRoot, "C\\shell\\edit", "").second, std::string("&Edit\0", 6));
    EXPECT_EQ(stored(kRegClassesRoot, "C\\shell\\edit\\command", "").second,
              std::string("tw /e\0", 6));
    EXPECT_EQ(stored(kRegClassesRoot, "C\\shell\\view\\command", "").second,
              std::string("tw /v\0", 6));
}

} // namespace
