// Reads and writes the values of the settings catalogue through a cRegistry of
// its own (HKEY_CURRENT_USER, the settings key), applying each value's stored
// form and its rule for a missing or unusable value.
//
//   Settings settings(store);
//   if (settings.isOn(Catalogue::OnTop)) ...
//   const std::int32_t width = settings.number(Catalogue::Width).value_or(6375);
//   settings.write(Catalogue::OnTop, true);   // throws AppError on failure
//
// Reads never fail: a value that cannot be read counts as missing.
#pragma once

#include "settings/SettingsCatalogue.h"
#include "settings/cRegistry.h"

#include <QString>

#include <cstdint>
#include <optional>

class RegistryStore;

class Settings
{
  public:
    explicit Settings(RegistryStore &store);

    // On when the text in capitals is "YES"; a row that reads as on when empty
    // is on when the value is missing or its text is empty.
    bool isOn(YesNoSetting setting);
    // The number; nullopt when it lies outside the row's usable range (a
    // missing value reads as 0).
    std::optional<std::int32_t> number(NumberSetting setting);
    // The number held to the row's usable range: a value outside it reads as
    // the nearer end (a missing value reads as 0, then held).
    std::int32_t numberWithin(NumberSetting setting);
    // The text as stored; nullopt when it is empty, or spaces only where the row
    // counts those as empty.
    std::optional<QString> text(TextSetting setting);
    // The text, or what the row says an empty one stands for.
    QString textOrDefault(TextSetting setting);
    static QString defaultText(TextSetting setting);

    // Each write throws AppError when the store refuses it.
    void write(YesNoSetting setting, bool on);
    void write(NumberSetting setting, std::int32_t value);
    void write(TextSetting setting, const QString &value);
    // Deletes the value when it reads as not empty; a missing or empty value is
    // left alone. Throws AppError when the deletion fails.
    template <StoredForm Form> void deleteIfStored(Setting<Form> setting)
    {
        deleteIfStored(setting.entry());
    }

  private:
    Variant read(const CatalogueEntry &entry);
    void write(const CatalogueEntry &entry, const Variant &value);
    void deleteIfStored(const CatalogueEntry &entry);
    void select(const CatalogueEntry &entry);

    cRegistry m_registry;
};
