/*
 * cRegistry.cpp reads and writes registry values through a RegistryStore, using the object's
 * ClassKey, SectionKey, ValueKey and ValueType properties. Texts go into the store as UTF-8 bytes,
 * and a value's raw data is decoded back by its stored type. Each member opens its key through the
 * store, does one job, and lets OpenedKey close the key on every way out. A store failure becomes
 * an AppError built by raise, with the store's reason added by because. The association members
 * set the object's properties themselves and then call setValue once for each key, so those
 * properties keep the last values written.
 */
#include "settings/cRegistry.h"

#include "platform/MessageText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace
{

// Texts travel to and from the store in UTF-8 on every system: the store keeps
// every character (on Windows through the registry's UTF-16 functions), where
// an 8-bit code page would lose those it cannot hold.
std::string toStore(const QString &text)
{
    QStringEncoder encode(QStringConverter::Utf8);
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString fromStore(const char *data, std::size_t size)
{
    QStringDecoder decode(QStringConverter::Utf8);
    return decode(QByteArrayView(data, static_cast<qsizetype>(size)));
}

QString fromStore(const std::string &bytes)
{
    return fromStore(bytes.data(), bytes.size());
}

// A text is stored as REG_EXPAND_SZ when it holds two percent signs with at least
// one character between them.
bool needsExpansion(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    // For example, "%a%" gives 2 - 0 = 2 and so counts, while "%%" and the single "%" of "%1" do
    // not.
    return first >= 0 && text.lastIndexOf(QLatin1Char('%')) - first >= 2;
}

// Spaces (and nothing else) off both ends.
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    // For example, "  a b  " gives "a b", and a tab at either end is kept.
    return text.mid(begin, end - begin);
}

// A value's text: its bytes less the terminating zero. A value written by another
// program without that zero keeps its last character.
QString textOf(const std::vector<std::uint8_t> &data)
{
    std::size_t size = data.size();
    // Only one trailing zero is dropped. A REG_MULTI_SZ value "a\0b\0\0" therefore comes back as
    // "a\0b\0", with its inner zeros kept as characters.
    if (size > 0 && data[size - 1] == 0)
        --size;
    return fromStore(reinterpret_cast<const char *>(data.data()), size);
}

// Four little-endian bytes; a shorter value counts its missing bytes as zero.
std::int32_t dwordOf(const std::vector<std::uint8_t> &data)
{
    std::uint32_t n = 0;
    // For example, bytes 01 02 give 0x0201 = 513, and FF FF FF FF give -1.
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        n |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(n);
}

// Closes a key when it goes out of scope, so no path out of a member leaves one open.
class OpenedKey
{
  public:
    explicit OpenedKey(RegistryStore &store) : m_store(store) {}
    ~OpenedKey() { close(); }
    OpenedKey(const OpenedKey &) = delete;
    OpenedKey &operator=(const OpenedKey &) = delete;

    RegistryStore::Key &handle() { return m_key; }
    void close()
    {
        if (m_key != 0)
            m_store.closeKey(m_key);
        // The handle is reset to 0, so an early close() followed by the destructor closes the key
        // only once.
        m_key = 0;
    }

  private:
    RegistryStore &m_store;
    RegistryStore::Key m_key = 0;
};

} // namespace

cRegistry::cRegistry(RegistryStore &store) : m_store(store) {}

std::string cRegistry::errorSource()
{
    // Before the application object exists, or when the file name is empty, a fixed fallback name
    // is used.
    if (QCoreApplication::instance()) {
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!name.isEmpty())
            return name.toStdString() + ".cRegistry";
    }
    return "tidewell.cRegistry";
}

void cRegistry::raise(std::int32_t number, const QString &description) const
{
    throw AppError(number, errorSource(), description.toStdString());
}

QString cRegistry::setValueDescription(const Variant &vValue) const
{
    // The value is shown as text, shortened by shortForMessage, which works on the UTF-8 bytes and
    // then decodes them back.
    return QStringLiteral("Failed to set registry value Key: '") + QString::number(m_classKey) +
           QStringLiteral("',Section: '") + m_sectionKey + QStringLiteral("',Key: '") + m_valueKey +
           QStringLiteral("' to value: '") + fromStore(shortForMessage(toStore(vValue.toText()))) +
           QStringLiteral("'");
}

QString cRegistry::because(std::int32_t result) const
{
    return QStringLiteral(" (") + fromStore(m_store.failureReason(result)) + QStringLiteral(")");
}

std::int32_t cRegistry::SwapByteOrder(std::int32_t value)
{
    const auto n = static_cast<std::uint32_t>(value);
    // For example, 0x11223344 gives 0x44332211.
    return static_cast<std::int32_t>((n >> 24) | ((n >> 8) & 0xFF00u) | ((n << 8) & 0xFF0000u) |
                                     (n << 24));
}

QString cRegistry::ExpandEnvironmentText(const QString &text) const
{
    return fromStore(m_store.expandEnvironmentStrings(toStore(text)));
}

bool cRegistry::CreateKey()
{
    OpenedKey key(m_store);
    // createKey also makes the key when it is missing. The handle it fills is closed by OpenedKey
    // whether this returns or throws.
    if (const std::int32_t result =
            m_store.createKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                              kKeySixRights, key.handle());
        result != kRegOk)
        raise(ErrorFailed,
              QStringLiteral("Failed to create registry Key: '") + m_sectionKey + because(result));
    return true;
}

bool cRegistry::KeyExists() const
{
    OpenedKey key(m_store);
    // Any failure, whether the key is missing or access is refused, gives false, never an
    // exception.
    return m_store.openKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                           kKeyQueryValue, key.handle()) == kRegOk;
}

bool cRegistry::DeleteKey()
{
    // No handle is opened here: the store deletes the key by its parent and its path.
    if (const std::int32_t result =
            m_store.deleteKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey));
        result != kRegOk)
        raise(ErrorFailed, QStringLiteral("Failed to delete registry Key: '") +
                               QString::number(m_classKey) + QStringLiteral("',Section: '") +
                               m_sectionKey + because(result));
    return true;
}

bool cRegistry::DeleteValue()
{
    OpenedKey key(m_store);
    if (const std::int32_t result =
            m_store.openKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                            kKeySixRights, key.handle());
        result != kRegOk)
        raise(ErrorFailed, QStringLiteral("Failed to open key '") + QString::number(m_classKey) +
                               QStringLiteral("',Section: '") + m_sectionKey +
                               QStringLiteral("' for delete access") + because(result));
    if (const std::int32_t result = m_store.deleteValue(key.handle(), toStore(m_valueKey));
        result != kRegOk) {
        // The key is closed before the AppError leaves; the destructor then finds nothing to
        // close.
        key.close();
        raise(ErrorFailed, QStringLiteral("Failed to delete registry Key: '") +
                               QString::number(m_classKey) + QStringLiteral("',Section: '") +
                               m_sectionKey + QStringLiteral("',Key: '") + m_valueKey +
                               because(result));
    }
    return true;
}

Variant cRegistry::Value()
{
    OpenedKey key(m_store);
    if (m_store.openKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                        kKeyQueryValue, key.handle()) != kRegOk)
        return m_default;
    const std::string name = toStore(m_valueKey);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A null buffer asks only for the type and the size. kRegMoreData is also accepted as an
    // answer that gives the size.
    std::int32_t result = m_store.queryValue(key.handle(), name, type, nullptr, size);
    if (result != kRegOk && result != kRegMoreData)
        return m_default;
    // ValueType is already updated here, even when the read below then fails and Default is
    // returned.
    m_valueType = static_cast<std::int32_t>(type);

    // Another process may change the value between asking its size and reading
    // it: ask again with the new size rather than read past the room given.
    std::vector<std::uint8_t> data;
    // A size of 0 skips reading, leaving data empty. If all 8 attempts still get kRegMoreData, the
    // result is not kRegOk and Default is returned.
    for (int attempt = 0; size > 0 && attempt < 8; ++attempt) {
        data.resize(size);
        std::uint32_t room = size;
        result = m_store.queryValue(key.handle(), name, type, data.data(), room);
        // After each call, room holds the bytes written or, on kRegMoreData, the size needed; the
        // next attempt uses that size.
        size = room;
        if (result != kRegMoreData)
            break;
    }
    key.close();
    if (result != kRegOk)
        return m_default;
    // Keeps only the bytes actually written, since the value may have shrunk since its size was
    // asked.
    data.resize(size);
    m_valueType = static_cast<std::int32_t>(type);

    // kRegBinary and any type not listed come back as raw bytes.
    switch (type) {
    case kRegDword:
        return dwordOf(data);
    case kRegDwordBigEndian:
        return SwapByteOrder(dwordOf(data));
    case kRegSz:
    case kRegMultiSz:
        return textOf(data);
    case kRegExpandSz:
        return ExpandEnvironmentText(textOf(data));
    default:
        return Variant::fromBytes(
            QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())));
    }
}

void cRegistry::setValue(const Variant &vValue)
{
    OpenedKey key(m_store);
    // Writing creates a missing key, so setValue needs no CreateKey first.
    if (const std::int32_t result =
            m_store.createKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                              kKeySixRights, key.handle());
        result != kRegOk)
        raise(ErrorFailed, setValueDescription(vValue) + because(result));

    const std::string name = toStore(m_valueKey);
    const auto store = [&](std::uint32_t type, const std::string &bytes) {
        return m_store.setValue(key.handle(), name, type,
                                reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                static_cast<std::uint32_t>(bytes.size()));
    };
    std::int32_t result = kRegOk;
    // The write is chosen by ValueType, not by the Variant's kind. After a Value() read, the
    // stored type decides the next write, and a stored RegMultiSz (7) reaches the default case.
    switch (m_valueType) {
    case RegBinary: {
        if (vValue.kind() != Variant::Kind::Bytes) {
            key.close();
            // The one failure without a description of its own: say what was wrong.
            raise(ErrorFailed,
                  setValueDescription(vValue) + QStringLiteral(": REG_BINARY takes a byte array"));
        }
        const QByteArray bytes = vValue.toBytes();
        result = store(kRegBinary, std::string(bytes.constData(), std::size_t(bytes.size())));
        break;
    }
    case RegDword:
    case RegDwordBigEndian:
        // Only numbers: anything else is left unwritten, without a failure.
        if (vValue.isInteger()) {
            // Written as four little-endian bytes; 1200 becomes B0 04 00 00.
            const auto n = static_cast<std::uint32_t>(vValue.toInt());
            result = store(kRegDword, std::string{char(n & 0xFF), char((n >> 8) & 0xFF),
                                                  char((n >> 16) & 0xFF), char(n >> 24)});
        }
        break;
    case RegSz:
    case RegExpandSz: {
        const QString text = vValue.toText();
        std::string bytes = toStore(text);
        bytes.push_back('\0');
        // The stored type follows the text and not ValueType: "%TEMP%\x" under RegSz is stored as
        // REG_EXPAND_SZ, and a text with one or no percent sign is stored as REG_SZ under
        // RegExpandSz too.
        result = store(needsExpansion(text) ? kRegExpandSz : kRegSz, bytes);
        break;
    }
    default:
        // A type this object cannot write: the store was never asked.
        key.close();
        raise(ErrorSetValue, setValueDescription(vValue));
    }
    key.close();
    if (result != kRegOk)
        raise(ErrorSetValue, setValueDescription(vValue) + because(result));
}

bool cRegistry::EnumerateValues(QStringList &sKeyNames, std::int32_t &iKeyCount)
{
    // The outputs are reset first, so a key that cannot be opened leaves an empty list and a count
    // of 0.
    iKeyCount = 0;
    sKeyNames.clear();
    OpenedKey key(m_store);
    if (m_store.openKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                        kKeyQueryValue, key.handle()) != kRegOk)
        return true;
    // The store gives whole names, so the longest name's length is not needed to
    // size a buffer here.
    std::string name;
    // The loop ends at the first result that is not kRegOk, and the names read before it are kept.
    for (std::uint32_t index = 0; m_store.enumValue(key.handle(), index, name) == kRegOk; ++index) {
        sKeyNames.append(fromStore(name));
        ++iKeyCount;
    }
    return true;
}

bool cRegistry::EnumerateSections(QStringList &sSect, std::int32_t &iSectCount)
{
    sSect.clear();
    iSectCount = 0;
    OpenedKey key(m_store);
    // A std::exception from the store is closed off and thrown again as ErrorEnumerateSections,
    // carrying its what() text.
    try {
        if (m_store.openKey(static_cast<std::uint32_t>(m_classKey), toStore(m_sectionKey),
                            kKeyEnumerateSubKeys, key.handle()) != kRegOk)
            return true;
        // Whole names: the platform's names are at most 255 characters, and a longer
        // one from a hand-edited hive is given whole rather than cut.
        std::string name;
        for (std::uint32_t index = 0; m_store.enumKey(key.handle(), index, name) == kRegOk;
             ++index) {
            sSect.append(fromStore(name));
            ++iSectCount;
        }
        return true;
    } catch (const std::exception &failure) {
        key.close();
        raise(ErrorEnumerateSections, QString::fromUtf8(failure.what()));
    }
}

void cRegistry::CreateEXEAssociation(const QString &sExePath, const QString &sClassName,
                                     const QString &sClassDescription, const QString &sAssociation,
                                     const QString &sOpenMenuText, bool bSupportPrint,
                                     const QString &sPrintMenuText, bool bSupportNew,
                                     const QString &sNewMenuText, bool bSupportInstall,
                                     const QString &sInstallMenuText,
                                     std::int32_t lDefaultIconIndex)
{
    // The path is quoted at whichever ends lack a quote: "  app.exe " becomes "\"app.exe\"".
    QString path = trimSpaces(sExePath);
    if (!path.startsWith(QLatin1Char('"')))
        path.prepend(QLatin1Char('"'));
    if (!path.endsWith(QLatin1Char('"')))
        path.append(QLatin1Char('"'));
    // The text is stored as it stands, %1 included; it is not filled in here.
    const QString quotedArgument = QStringLiteral("\"%1\"");
    const auto orDefault = [](const QString &text, const QString &fallback) {
        return text.isEmpty() ? fallback : text;
    };

    // The object's ClassKey, ValueType and ValueKey stay changed after the call. The empty
    // ValueKey makes every write go to the key's default value.
    m_classKey = HKeyClassesRoot;
    m_valueType = RegSz;
    m_valueKey.clear();
    const auto write = [&](const QString &section, const QString &text) {
        m_sectionKey = section;
        setValue(text);
    };
    const QString shell = sClassName + QStringLiteral("\\shell\\");
    // Each write throws on failure, so the writes already done stay in the registry and the later
    // ones never happen.
    write(QStringLiteral(".") + sAssociation, sClassName);
    write(sClassName, sClassDescription);
    write(shell + QStringLiteral("open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    // For example, "\"app.exe\" \"%1\"", which has a single percent sign and is stored as REG_SZ.
    write(shell + QStringLiteral("open\\command"), path + QStringLiteral(" ") + quotedArgument);
    if (bSupportPrint) {
        write(shell + QStringLiteral("print"), orDefault(sPrintMenuText, QStringLiteral("&Print")));
        write(shell + QStringLiteral("print\\command"),
              path + QStringLiteral(" /p ") + quotedArgument);
    }
    if (bSupportInstall) {
        write(shell + QStringLiteral("add"),
              orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(shell + QStringLiteral("add\\command"),
              path + QStringLiteral(" /a ") + quotedArgument);
    }
    if (bSupportNew) {
        write(shell + QStringLiteral("new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        write(shell + QStringLiteral("new\\command"),
              path + QStringLiteral(" /n ") + quotedArgument);
    }
    // A negative index, as given by default, writes no icon; index 0 writes "\"app.exe\",0".
    if (lDefaultIconIndex >= 0)
        write(sClassName + QStringLiteral("\\DefaultIcon"),
              path + QStringLiteral(",") + QString::number(lDefaultIconIndex));
}

bool cRegistry::CreateAdditionalEXEAssociations(const QString &sClassName,
                                                const QStringList &vItems, AppError *failure)
{
    const auto fail = [&](std::int32_t number, const char *description) {
        if (failure)
            *failure = AppError(number, errorSource(), description);
        return false;
    };
    // An empty list passes this check but writes nothing.
    if (vItems.size() % 3 != 0)
        return fail(ErrorAssociationItems, "Invalid parameter list passed to "
                                           "CreateAdditionalEXEAssociations - expected "
                                           "Name/Text/Command");
    m_sectionKey = sClassName;
    // KeyExists looks under whatever ClassKey the object already holds, since this member does not
    // set it.
    if (!KeyExists())
        return fail(ErrorAssociationClass,
                    "Error - attempt to create additional associations before class defined.");

    // Because the size is a multiple of 3, i + 2 < size holds for every group.
    for (qsizetype i = 0; i + 2 < vItems.size(); i += 3) {
        // These are set again for every group, because setValue may throw before the loop goes on.
        m_valueType = RegSz;
        m_valueKey.clear();
        const QString verb = sClassName + QStringLiteral("\\shell\\") + vItems[i];
        try {
            m_sectionKey = verb;
            setValue(vItems[i + 1]);
        } catch (const AppError &) {
            // skipped; the next write goes on
        }
        try {
            m_sectionKey = verb + QStringLiteral("\\command");
            setValue(vItems[i + 2]);
        } catch (const AppError &) {
        }
    }
    // True even if every write in the loop failed, since those failures were caught above.
    return true;
}
