// Every value the program keeps, as one table: its name, its registry type, the
// form it is stored in and how it reads when missing or unusable. The window,
// the dialogs and the start-up and shut-down code all reach a value through one
// of the typed names below (Catalogue::OnTop, ...) and the Settings object, so a
// name, its type and its form are written down once and cannot drift apart.
//
// A new setting is one row here and one typed name below it.
#pragma once

#include "engine/Engine.h"
#include "settings/cRegistry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// The key under HKEY_CURRENT_USER that holds every setting.
inline constexpr std::string_view kSettingsKeyPath = "Software\\Morvane Software\\Tidewell";
// The desktop's list of programs started at login, under HKEY_CURRENT_USER.
inline constexpr std::string_view kLoginRunKeyPath =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

enum class StoredForm {
    YesNo,  // REG_SZ "Yes" or "No"; on when the text in capitals is "YES"
    Number, // REG_DWORD
    Text,   // REG_SZ
};

enum class SettingsKeyPath { Settings, LoginRun };

struct CatalogueEntry {
    std::string_view name;
    std::int32_t valueType; // cRegistry::RegSz or cRegistry::RegDword
    StoredForm form;
    SettingsKeyPath key = SettingsKeyPath::Settings;
    // When missing or unusable. A missing value reads as empty: off, 0 or the
    // empty text.
    bool onWhenEmpty = false; // YesNo: on when missing or empty
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min(); // Number:
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max(); // outside: unusable
    bool blankIsEmpty = false;         // Text: spaces alone count as empty
    std::u16string_view textWhenEmpty; // Text: what an empty value stands for
};

namespace CatalogueRow
{
constexpr CatalogueEntry yesNo(std::string_view name, bool onWhenEmpty = false)
{
    return {name,
            cRegistry::RegSz,
            StoredForm::YesNo,
            SettingsKeyPath::Settings,
            onWhenEmpty,
            std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max(),
            false,
            {}};
}
constexpr CatalogueEntry number(std::string_view name,
                                std::int32_t minimum = std::numeric_limits<std::int32_t>::min(),
                                std::int32_t maximum = std::numeric_limits<std::int32_t>::max())
{
    return {name,
            cRegistry::RegDword,
            StoredForm::Number,
            SettingsKeyPath::Settings,
            false,
            minimum,
            maximum,
            false,
            {}};
}
constexpr CatalogueEntry text(std::string_view name, bool blankIsEmpty = false,
                              SettingsKeyPath key = SettingsKeyPath::Settings,
                              std::u16string_view whenEmpty = {})
{
    return {name,
            cRegistry::RegSz,
            StoredForm::Text,
            key,
            false,
            std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max(),
            blankIsEmpty,
            whenEmpty};
}
} // namespace CatalogueRow

// In the order LoadSettings reads them; then the paragraph dialog's two, then
// the system-wide key, then the entry outside the settings key.
inline constexpr std::array kSettingsCatalogue{
    CatalogueRow::number("Left", 1),     // 0 or less: centred across the screen
    CatalogueRow::number("Top", 1),      // 0 or less: centred down the screen
    CatalogueRow::number("Width", 1),    // 0 or less: 6375 twips
    CatalogueRow::number("Height", 1),   // 0 or less: 5550 twips
    CatalogueRow::text("OpenFolder"),    // empty: Documents (else home)
    CatalogueRow::text("SaveFolder"),    // empty: Documents (else home)
    CatalogueRow::number("DisableSkin"), // nonzero: no skins (written by the options dialog)
    CatalogueRow::text("Skin"),          // full path of a .skn (written by the options dialog)
    CatalogueRow::yesNo("OnTop"),
    CatalogueRow::text("FontName"),          // empty: the designed font
    CatalogueRow::number("FontSize", 8, 18), // whole points; outside: the designed size
    CatalogueRow::yesNo("AutoCopy"),
    CatalogueRow::yesNo("CaseSensitive"),
    CatalogueRow::yesNo("ViewWrapped", true),
    CatalogueRow::yesNo("AutoLoad"),
    CatalogueRow::yesNo("AutoStart"),
    CatalogueRow::yesNo("R1", FirstRun::RemoveEnabled),
    // Empty or spaces only: the first-run text, ">".
    CatalogueRow::text("RemoveCharacter", true, SettingsKeyPath::Settings,
                       FirstRun::RemoveCharacter),
    CatalogueRow::text("ReplaceCharacter"),
    CatalogueRow::text("WithCharacter"),
    CatalogueRow::yesNo("R2"),
    CatalogueRow::yesNo("R3", FirstRun::RemoveDoubleSpaces),
    CatalogueRow::yesNo("R4", FirstRun::Reflow),
    // The mail options of the Options menu, off until chosen.
    CatalogueRow::yesNo("QuoteMarkersOnly"),
    CatalogueRow::yesNo("KeepBlankLines"),
    CatalogueRow::yesNo("KeepShortLines"),
    // List positions of the paragraph dialog's blank lines and indent; a value
    // outside is held to the nearer end.
    CatalogueRow::number("ParaLines", kParagraphMin, kParagraphMax),
    CatalogueRow::number("ParaSpaces", kParagraphMin, kParagraphMax),
    // The system-wide key for "Paste, Cleanse && Copy" in Qt's portable text
    // ("Ctrl+Alt+V"); empty or spaces: none. Read as the window finishes
    // loading, written only when Setup Options changes the key.
    CatalogueRow::text("Hotkey", true),
    // The quoted path of the executable, present while the program starts at login.
    CatalogueRow::text("tidewell", false, SettingsKeyPath::LoginRun),
};

// A value of the catalogue, typed by its stored form.
template <StoredForm Form> struct Setting {
    std::size_t index;
    constexpr const CatalogueEntry &entry() const { return kSettingsCatalogue[index]; }
};
using YesNoSetting = Setting<StoredForm::YesNo>;
using NumberSetting = Setting<StoredForm::Number>;
using TextSetting = Setting<StoredForm::Text>;

// The row of that name; a name not in the table, or one of another form, does
// not compile.
template <StoredForm Form> consteval Setting<Form> settingNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kSettingsCatalogue.size(); ++i) {
        if (kSettingsCatalogue[i].name == name) {
            if (kSettingsCatalogue[i].form != Form)
                throw "the setting is stored in another form";
            return Setting<Form>{i};
        }
    }
    throw "no such setting in the catalogue";
}

namespace Catalogue
{
inline constexpr NumberSetting Left = settingNamed<StoredForm::Number>("Left");
inline constexpr NumberSetting Top = settingNamed<StoredForm::Number>("Top");
inline constexpr NumberSetting Width = settingNamed<StoredForm::Number>("Width");
inline constexpr NumberSetting Height = settingNamed<StoredForm::Number>("Height");
inline constexpr TextSetting OpenFolder = settingNamed<StoredForm::Text>("OpenFolder");
inline constexpr TextSetting SaveFolder = settingNamed<StoredForm::Text>("SaveFolder");
inline constexpr NumberSetting DisableSkin = settingNamed<StoredForm::Number>("DisableSkin");
inline constexpr TextSetting Skin = settingNamed<StoredForm::Text>("Skin");
inline constexpr YesNoSetting OnTop = settingNamed<StoredForm::YesNo>("OnTop");
inline constexpr TextSetting FontName = settingNamed<StoredForm::Text>("FontName");
inline constexpr NumberSetting FontSize = settingNamed<StoredForm::Number>("FontSize");
inline constexpr YesNoSetting AutoCopy = settingNamed<StoredForm::YesNo>("AutoCopy");
inline constexpr YesNoSetting CaseSensitive = settingNamed<StoredForm::YesNo>("CaseSensitive");
inline constexpr YesNoSetting ViewWrapped = settingNamed<StoredForm::YesNo>("ViewWrapped");
inline constexpr YesNoSetting AutoLoad = settingNamed<StoredForm::YesNo>("AutoLoad");
inline constexpr YesNoSetting AutoStart = settingNamed<StoredForm::YesNo>("AutoStart");
inline constexpr YesNoSetting R1 = settingNamed<StoredForm::YesNo>("R1");
inline constexpr TextSetting RemoveCharacter = settingNamed<StoredForm::Text>("RemoveCharacter");
inline constexpr TextSetting ReplaceCharacter = settingNamed<StoredForm::Text>("ReplaceCharacter");
inline constexpr TextSetting WithCharacter = settingNamed<StoredForm::Text>("WithCharacter");
inline constexpr YesNoSetting R2 = settingNamed<StoredForm::YesNo>("R2");
inline constexpr YesNoSetting R3 = settingNamed<StoredForm::YesNo>("R3");
inline constexpr YesNoSetting R4 = settingNamed<StoredForm::YesNo>("R4");
inline constexpr YesNoSetting QuoteMarkersOnly =
    settingNamed<StoredForm::YesNo>("QuoteMarkersOnly");
inline constexpr YesNoSetting KeepBlankLines = settingNamed<StoredForm::YesNo>("KeepBlankLines");
inline constexpr YesNoSetting KeepShortLines = settingNamed<StoredForm::YesNo>("KeepShortLines");
inline constexpr NumberSetting ParaLines = settingNamed<StoredForm::Number>("ParaLines");
inline constexpr NumberSetting ParaSpaces = settingNamed<StoredForm::Number>("ParaSpaces");
inline constexpr TextSetting Hotkey = settingNamed<StoredForm::Text>("Hotkey");
inline constexpr TextSetting StartAtLogin = settingNamed<StoredForm::Text>("tidewell");
} // namespace Catalogue
