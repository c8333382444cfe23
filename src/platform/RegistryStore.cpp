#include "RegistryStore.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include "RegistryStoreWin.h"
#else
#include "RegistryStoreFile.h"
#endif

std::string registryDirectory()
{
    const char *moved = std::getenv("TIDEWELL_REGISTRY_DIR");
    if (moved && *moved)
        return moved;
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/tidewell";
    const char *home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/tidewell";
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
