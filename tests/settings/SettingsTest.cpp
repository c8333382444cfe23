// The settings catalogue and Settings over a private store: the table's rows,
// the reading rules of each stored form, writing and deleting.
#include "settings/Settings.h"
#include "RegistryFixture.h"

#include <set>
#include <string>

namespace
{

const std::string kKey = "Software\\Morvane Software\\Tidewell";
const std::string kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// String bytes as stored: the text plus one NUL, so sz("") is a single NUL byte.
std::string sz(const std::string &text)
{
    return text + std::string(1, '\0');
}

// Little-endian four bytes: dword(6375), that is 0x18E7, gives E7 18 00 00.
std::string dword(std::uint32_t n)
{
    return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                       char(n >> 24)};
}

TEST(SettingsCatalogue, EveryNameOnceAndItsTypeFollowsItsForm)
{
    std::set<std::string_view> names;
    for (const CatalogueEntry &entry : kSettingsCatalogue) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_TRUE(names.insert(entry.name).second) << "twice in the table";
        // Number rows are stored as DWORD and every other form as a string.
        EXPECT_EQ(entry.valueType,
                  entry.form == StoredForm::Number ? cRegistry::RegDword : cRegistry::RegSz);
    }
    // StartAtLogin lives under the login Run key, ParaSpaces under the settings key.
    EXPECT_EQ(Catalogue::StartAtLogin.entry().key, SettingsKeyPath::LoginRun);
    EXPECT_EQ(Catalogue::ParaSpaces.entry().key, SettingsKeyPath::Settings);
}

class SettingsTest : public RegistryFixture
{
  protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        // Settings is built only after the fixture has created the store it reads.
        settings = std::make_unique<Settings>(*real);
    }
    std::unique_ptr<Settings> settings;
};

// One reading of a yes/no value: stored type and bytes, which row is read, and the expected
// result.
struct YesNoCase {
    const char *name;
    std::uint32_t type;
    std::string data; // empty with type 0: missing
    // True picks ViewWrapped, whose missing or empty value reads as on.
    bool onWhenEmptyRow;
    bool expected;
};

void PrintTo(const YesNoCase &c, std::ostream *out)
{
    *out << c.name;
}

class YesNoReading : public SettingsTest, public ::testing::WithParamInterface<YesNoCase>
{
};

TEST_P(YesNoReading, OnOnlyForYesInAnyCase)
{
    const YesNoCase &c = GetParam();
    // OnTop reads as off when missing or empty, ViewWrapped as on.
    const YesNoSetting setting = c.onWhenEmptyRow ? Catalogue::ViewWrapped : Catalogue::OnTop;
    // Type 0 leaves the value unstored.
    if (c.type != 0)
        put(kRegCurrentUser, kKey, std::string(setting.entry().name), c.type, c.data);
    EXPECT_EQ(settings->isOn(setting), c.expected);
}

// Only yes, in any case, is on. True, 1, DWORD 1 and Yes with a trailing space read as off, and
// missing or empty take the row's own default.
INSTANTIATE_TEST_SUITE_P(
    Settings, YesNoReading,
    ::testing::Values(YesNoCase{"Yes", kRegSz, sz("Yes"), false, true},
                      YesNoCase{"LowerCaseYes", kRegSz, sz("yes"), false, true},
                      YesNoCase{"MixedCaseYes", kRegSz, sz("yEs"), false, true},
                      YesNoCase{"True", kRegSz, sz("True"), false, false},
                      YesNoCase{"One", kRegSz, sz("1"), false, false},
                      YesNoCase{"DwordOne", kRegDword, dword(1), false, false},
                      YesNoCase{"YesWithSpace", kRegSz, sz("Yes "), false, false},
                      YesNoCase{"MissingIsOff", 0, {}, false, false},
                      YesNoCase{"EmptyIsOff", kRegSz, sz(""), false, false},
                      YesNoCase{"MissingIsOnForThisRow", 0, {}, true, true},
                      YesNoCase{"EmptyIsOnForThisRow", kRegSz, sz(""), true, true},
                      YesNoCase{"NoIsOffForThisRow", kRegSz, sz("No"), true, false}),
    [](const ::testing::TestParamInfo<YesNoCase> &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, NumbersOutsideTheirRangeAreUnusable)
{
    EXPECT_EQ(settings->number(Catalogue::Width), std::nullopt) << "missing";
    // Rows differ when missing: Width gives nullopt, while DisableSkin reads as 0.
    EXPECT_EQ(settings->number(Catalogue::DisableSkin), 0) << "missing reads as 0";
    const std::pair<std::uint32_t, std::optional<std::int32_t>> fontSizes[] = {
        {7, std::nullopt}, {8, 8}, {18, 18}, {20, std::nullopt}};
    for (const auto &[stored, expected] : fontSizes) {
        put(kRegCurrentUser, kKey, "FontSize", kRegDword, dword(stored));
        EXPECT_EQ(settings->number(Catalogue::FontSize), expected) << stored;
    }
    put(kRegCurrentUser, kKey, "Left", kRegDword, dword(0));
    // Left rejects 0 and 0xFFFFFFFF, which reads as -1, and accepts 1.
    EXPECT_EQ(settings->number(Catalogue::Left), std::nullopt);
    put(kRegCurrentUser, kKey, "Left", kRegDword, dword(0xFFFFFFFFu));
    EXPECT_EQ(settings->number(Catalogue::Left), std::nullopt) << "-1";
    put(kRegCurrentUser, kKey, "Left", kRegDword, dword(1));
    EXPECT_EQ(settings->number(Catalogue::Left), 1);
}

TEST_F(SettingsTest, TextsBlankOnlyWhereTheRowSaysSo)
{
    EXPECT_EQ(settings->text(Catalogue::OpenFolder), std::nullopt) << "missing";
    put(kRegCurrentUser, kKey, "RemoveCharacter", kRegSz, sz("   "));
    // For RemoveCharacter, text of only spaces is unusable, while text with spaces around other
    // characters keeps them.
    EXPECT_EQ(settings->text(Catalogue::RemoveCharacter), std::nullopt);
    put(kRegCurrentUser, kKey, "RemoveCharacter", kRegSz, sz(" | "));
    EXPECT_EQ(settings->text(Catalogue::RemoveCharacter), QStringLiteral(" | "));
    put(kRegCurrentUser, kKey, "ReplaceCharacter", kRegSz, sz("  "));
    // ReplaceCharacter keeps blank text, so whether blanks count as unusable depends on the row.
    EXPECT_EQ(settings->text(Catalogue::ReplaceCharacter), QStringLiteral("  "));
}

TEST_F(SettingsTest, WritesInTheRowsTypesAndForms)
{
    // Yes/no rows are written as the strings Yes and No, and number rows as DWORDs.
    settings->write(Catalogue::OnTop, true);
    settings->write(Catalogue::R3, false);
    settings->write(Catalogue::Width, 6375);
    settings->write(Catalogue::FontName, QStringLiteral("Courier New"));
    settings->write(Catalogue::StartAtLogin, QStringLiteral("\"/opt/tide well/tidewell\""));
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "OnTop"), std::make_pair(kRegSz, sz("Yes")));
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "R3"), std::make_pair(kRegSz, sz("No")));
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "Width"), std::make_pair(kRegDword, dword(6375)));
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "FontName"), std::make_pair(kRegSz, sz("Courier New")));
    // StartAtLogin is written under the Run key with its own value name, and nothing is written
    // under the settings key.
    EXPECT_EQ(stored(kRegCurrentUser, kRun, "tidewell"),
              std::make_pair(kRegSz, sz("\"/opt/tide well/tidewell\"")));
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "tidewell").first, 0xFFFFFFFFu);
}

TEST_F(SettingsTest, DeletesOnlyWhatReadsAsNotEmpty)
{
    // Missing: nothing to delete and nothing fails.
    settings->deleteIfStored(Catalogue::WithCharacter);
    // Deleting values that are not stored fails nothing, including the Run-key row.
    settings->deleteIfStored(Catalogue::StartAtLogin);

    put(kRegCurrentUser, kKey, "WithCharacter", kRegSz, sz("x"));
    put(kRegCurrentUser, kKey, "ReplaceCharacter", kRegSz, sz(""));
    settings->deleteIfStored(Catalogue::WithCharacter);
    settings->deleteIfStored(Catalogue::ReplaceCharacter);
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "WithCharacter").first, 0xFFFFFFFFu);
    // An empty string reads as empty, so deleteIfStored leaves it stored.
    EXPECT_EQ(stored(kRegCurrentUser, kKey, "ReplaceCharacter"), std::make_pair(kRegSz, sz("")))
        << "an empty value reads as empty and stays";
}

TEST_F(SettingsTest, AWriteTheStoreRefusesFails)
{
    WatchedStore refusing(*real);
    // The write must throw AppError; reaching ADD_FAILURE means it returned normally.
    refusing.refusedValue = "AutoCopy";
    Settings failing(refusing);
    try {
        failing.write(Catalogue::AutoCopy, true);
        ADD_FAILURE() << "no failure";
    } catch (const AppError &error) {
        // The error carries the set-value number, and its text names the key, section, value name
        // and the data written.
        EXPECT_EQ(error.number, cRegistry::ErrorSetValue);
        EXPECT_EQ(error.description, "Failed to set registry value Key: '-2147483647',Section: "
                                     "'Software\\Morvane Software\\Tidewell',Key: 'AutoCopy' to "
                                     "value: 'Yes' (access is denied)");
    }
}

} // namespace
