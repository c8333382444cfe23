/*
 * Each access first points the cRegistry at the row's key path, value name and registry type
 * through select, then reads or writes. The cRegistry keeps that selection between calls, so every
 * access has to select its own row. The typed readers then apply the row's rules for ranges, blank
 * text and default text. The constructor fixes HKEY_CURRENT_USER for every access.
 */
#include "settings/Settings.h"

#include <algorithm>

namespace
{

QString keyPath(SettingsKeyPath key)
{
    // Only LoginRun rows live under the Run key; every other row is under the settings key.
    const std::string_view path =
        key == SettingsKeyPath::LoginRun ? kLoginRunKeyPath : kSettingsKeyPath;
    return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
}

bool isBlank(const QString &text)
{
    // An empty text has no characters, so it also counts as blank.
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

Settings::Settings(RegistryStore &store) : m_registry(store)
{
    m_registry.setClassKey(cRegistry::HKeyCurrentUser);
    m_registry.setSectionKey(keyPath(SettingsKeyPath::Settings));
}

void Settings::select(const CatalogueEntry &entry)
{
    m_registry.setSectionKey(keyPath(entry.key));
    m_registry.setValueKey(
        QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    m_registry.setValueType(entry.valueType);
}

Variant Settings::read(const CatalogueEntry &entry)
{
    select(entry);
    return m_registry.Value();
}

bool Settings::isOn(YesNoSetting setting)
{
    const QString text = read(setting.entry()).toText();
    // For a row such as ViewWrapped, a missing value reads as on. Comparing in capitals makes
    // "yes" and "Yes" both on.
    if (setting.entry().onWhenEmpty && text.isEmpty())
        return true;
    return text.toUpper() == QLatin1String("YES");
}

std::optional<std::int32_t> Settings::number(NumberSetting setting)
{
    const CatalogueEntry &entry = setting.entry();
    const std::int32_t value = read(entry).toInt();
    // For example, FontSize 20 with range 8..18 gives nullopt, and a missing Left reads as 0,
    // which is below 1 and so gives nullopt.
    if (value < entry.minimum || value > entry.maximum)
        return std::nullopt;
    return value;
}

std::int32_t Settings::numberWithin(NumberSetting setting)
{
    const CatalogueEntry &entry = setting.entry();
    // For example, FontSize 20 reads as 18, and a missing FontSize reads as 0, which is held to 8.
    return std::clamp(read(entry).toInt(), entry.minimum, entry.maximum);
}

std::optional<QString> Settings::text(TextSetting setting)
{
    const CatalogueEntry &entry = setting.entry();
    QString value = read(entry).toText();
    // A row with blankIsEmpty, such as RemoveCharacter, treats "   " as missing, so textOrDefault
    // gives its textWhenEmpty.
    if (value.isEmpty() || (entry.blankIsEmpty && isBlank(value)))
        return std::nullopt;
    return value;
}

QString Settings::textOrDefault(TextSetting setting)
{
    return text(setting).value_or(defaultText(setting));
}

QString Settings::defaultText(TextSetting setting)
{
    const std::u16string_view whenEmpty = setting.entry().textWhenEmpty;
    return QString::fromUtf16(whenEmpty.data(), static_cast<qsizetype>(whenEmpty.size()));
}

void Settings::write(const CatalogueEntry &entry, const Variant &value)
{
    select(entry);
    m_registry.setValue(value);
}

void Settings::write(YesNoSetting setting, bool on)
{
    // Written as text that isOn reads back by comparing in capitals.
    write(setting.entry(), on ? Variant("Yes") : Variant("No"));
}

void Settings::write(NumberSetting setting, std::int32_t value)
{
    write(setting.entry(), Variant(value));
}

void Settings::write(TextSetting setting, const QString &value)
{
    write(setting.entry(), Variant(value));
}

void Settings::deleteIfStored(const CatalogueEntry &entry)
{
    // read compares against an empty Variant, so a missing value never reaches DeleteValue.
    if (read(entry) == Variant())
        return;
    select(entry);
    m_registry.DeleteValue();
}
