// The hive reader on any bytes: it never crashes, refuses with a reason, and
// whatever it reads comes back the same from the text that is written for it.
#include "platform/RegistryHive.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    HiveKey root;
    HiveParseError error;
    if (!parseHive(text, "HKEY_CURRENT_USER", root, error)) {
        if (error.message.empty() || !(root == HiveKey("HKEY_CURRENT_USER")))
            std::abort();
        return 0;
    }
    const std::string written = writeHive(root, "HKEY_CURRENT_USER");
    HiveKey again;
    if (!parseHive(written, "HKEY_CURRENT_USER", again, error) || !(again == root) ||
        writeHive(again, "HKEY_CURRENT_USER") != written)
        std::abort();
    return 0;
}
