/*
 * Picks the folder of the hive files, builds the store for this system (the Windows registry, or a
 * FileRegistryStore on that folder with the warning sink), and turns result numbers into short
 * phrases, with "error N" for unknown ones. It also expands %NAME% references through a lookup the
 * caller supplies.
 */
#include "platform/RegistryStore.h"

#include "platform/ConfigFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include "platform/RegistryStoreWin.h"
#else
#include "platform/RegistryStoreFile.h"
#endif

std::string registryDirectory()
{
    // A variable set to the empty string counts as unset, so the config folder is used instead.
    const char *moved = std::getenv("TIDEWELL_REGISTRY_DIR");
    if (moved && *moved)
        return moved;
    const std::string config = userConfigFolder();
    // An empty config folder gives an empty result rather than "/tidewell", a path at the root.
    return config.empty() ? std::string() : config + "/tidewell";
}

std::string RegistryStore::failureReason(std::int32_t result) const
{
    return describeRegistryResult(result);
}

std::string describeRegistryResult(std::int32_t result)
{
    switch (result) {
    case kRegOk:
        return "the operation completed successfully";
    case kRegNotFound:
        return "the key or value was not found";
    case kRegAccessDenied:
        return "access is denied";
    case kRegInvalidHandle:
        return "the key is not open";
    case kRegInvalidData:
        return "the data is invalid";
    case kRegInvalidParameter:
        return "the name or the data is not valid";
    case kRegDiskFull:
        return "there is not enough space on the disk";
    case kRegBadPathname:
        return "the key path is not valid";
    case kRegIoFailed:
        return "the settings file could not be read or written";
    case kRegKeyDeleted:
        return "the key was deleted";
    default:
        return "error " + std::to_string(result);
    }
}

std::unique_ptr<RegistryStore> createRegistryStore(RegistryWarning warning)
{
#ifdef _WIN32
    (void)warning;
    return createWindowsRegistryStore();
#else
    return std::make_unique<FileRegistryStore>(registryDirectory(), std::move(warning));
#endif
}

std::string
expandEnvironmentReferences(std::string_view text,
                            const std::function<const char *(const std::string &)> &lookup)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // Example: "a%X%b%" with X set to "1" copies "a", then "1", then stops at the last %, which
    // has no partner; the tail "%" is copied as is, giving "a1b%".
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        if (open == std::string_view::npos)
            break;
        out.append(text.substr(pos, open - pos));
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            pos = open;
            break;
        }
        const std::string name(text.substr(open + 1, close - open - 1));
        // An empty name or one holding NUL or '=' is never looked up, so "%%" and "%A=B%" stay as
        // written.
        const char *value =
            name.empty() || name.find_first_of(std::string("\0=", 2)) != std::string::npos
                ? nullptr
                : lookup(name);
        if (value)
            out += value;
        else
            out.append(text.substr(open, close - open + 1)); // left as written
        pos = close + 1;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}
