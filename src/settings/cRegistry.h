// The object through which the program reads and writes its settings in the
// registry. Set ClassKey, SectionKey and ValueKey (and ValueType before a write),
// then read or assign Value. Every operation opens the key it needs, does its one
// job and closes the key again; the object keeps no key open between calls.
//
//   RegistryStore &store = ...;            // createRegistryStore(), or a fake
//   cRegistry reg(store);
//   reg.setClassKey(cRegistry::HKeyCurrentUser);
//   reg.setSectionKey("Software\\Morvane Software\\Tidewell");
//   reg.setValueKey("Left");
//   reg.setValueType(cRegistry::RegDword);
//   reg.setValue(1200);                     // throws AppError on failure
//   std::int32_t left = reg.Value().toInt();
//
// Failures are AppError with the numbers below and the source
// "<executable name>.cRegistry".
#pragma once

#include "platform/AppError.h"
#include "platform/RegistryStore.h"
#include "settings/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class cRegistry
{
  public:
    // ClassKey values: the platform's handle numbers as signed 32-bit integers.
    // (Not named HKEY_...: the platform's headers make those names macros.)
    static constexpr std::int32_t HKeyClassesRoot = static_cast<std::int32_t>(kRegClassesRoot);
    static constexpr std::int32_t HKeyCurrentUser = static_cast<std::int32_t>(kRegCurrentUser);
    // ValueType values.
    static constexpr std::int32_t RegSz = 1;
    static constexpr std::int32_t RegExpandSz = 2;
    static constexpr std::int32_t RegBinary = 3;
    static constexpr std::int32_t RegDword = 4;
    static constexpr std::int32_t RegDwordBigEndian = 5;
    static constexpr std::int32_t RegMultiSz = 7;
    // Failure numbers.
    static constexpr std::int32_t ErrorFailed = 26001;
    static constexpr std::int32_t ErrorSetValue = static_cast<std::int32_t>(0x800469A9u);
    static constexpr std::int32_t ErrorEnumerateSections = static_cast<std::int32_t>(0x800469AAu);
    static constexpr std::int32_t ErrorAssociationItems = static_cast<std::int32_t>(0x800469ACu);
    static constexpr std::int32_t ErrorAssociationClass = static_cast<std::int32_t>(0x800469ADu);

    // The store is used, not owned: it must outlive the object.
    explicit cRegistry(RegistryStore &store);

    // 1. Creates SectionKey under ClassKey with every missing key above it.
    bool CreateKey();
    // 2. True when SectionKey under ClassKey can be opened for reading; never fails.
    bool KeyExists() const;
    // 3. Deletes SectionKey under ClassKey. A key that still has subkeys cannot be
    //    deleted (the platform refuses it) and fails like any other deletion.
    bool DeleteKey();
    // 4. Deletes the value ValueKey of SectionKey.
    bool DeleteValue();
    // 5. The value ValueKey of SectionKey; Default when it cannot be read. A
    //    successful read sets ValueType to the stored type.
    Variant Value();
    void setValue(const Variant &vValue);
    // 6. The names of the key's values (sKeyNames[0] is the first; the count is
    //    also given). A key that cannot be opened gives true and no names.
    bool EnumerateValues(QStringList &sKeyNames, std::int32_t &iKeyCount);
    // 7. The names of the key's subkeys, the same way.
    bool EnumerateSections(QStringList &sSect, std::int32_t &iSectCount);
    // 8. Registers a file type for an executable under HKEY_CLASSES_ROOT.
    void CreateEXEAssociation(const QString &sExePath, const QString &sClassName,
                              const QString &sClassDescription, const QString &sAssociation,
                              const QString &sOpenMenuText = {}, bool bSupportPrint = false,
                              const QString &sPrintMenuText = {}, bool bSupportNew = false,
                              const QString &sNewMenuText = {}, bool bSupportInstall = false,
                              const QString &sInstallMenuText = {},
                              std::int32_t lDefaultIconIndex = -1);
    // 9. Further verbs of a registered class, vItems read as name, menu text,
    //    command. Its two failures end it without writing and are not thrown: the
    //    result is then false and *failure (when given) tells which.
    bool CreateAdditionalEXEAssociations(const QString &sClassName, const QStringList &vItems,
                                         AppError *failure = nullptr);

    // 10. to 14. Properties that keep what they are given.
    std::int32_t ValueType() const { return m_valueType; }
    void setValueType(std::int32_t eValueType) { m_valueType = eValueType; }
    std::int32_t ClassKey() const { return m_classKey; }
    void setClassKey(std::int32_t eKey) { m_classKey = eKey; }
    QString SectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString &sSectionKey) { m_sectionKey = sSectionKey; }
    QString ValueKey() const { return m_valueKey; }
    void setValueKey(const QString &sValueKey) { m_valueKey = sValueKey; }
    Variant Default() const { return m_default; }
    void setDefault(const Variant &vDefault) { m_default = vDefault; }

    // The source of every failure: the executable's file name without its
    // extension, then ".cRegistry".
    static std::string errorSource();

  private:
    // Byte 0 of the result is byte 3 of the value, and so on.
    static std::int32_t SwapByteOrder(std::int32_t value);
    QString ExpandEnvironmentText(const QString &text) const;
    [[noreturn]] void raise(std::int32_t number, const QString &description) const;
    QString setValueDescription(const Variant &vValue) const;
    // " (<why the store failed>)", said after the failure's own words.
    QString because(std::int32_t result) const;

    RegistryStore &m_store;
    std::int32_t m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    std::int32_t m_valueType = 0;
    Variant m_default;
};
