/*
 * On Unix desktops other than macOS, this says why no window can open when neither a display nor a
 * Qt platform is named. Elsewhere it always returns empty.
 */
#include "app/StartProgram.h"

#include <cstdlib>

#if defined(__unix__) && !defined(__APPLE__)
namespace
{

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    // An empty value counts as unset.
    return value != nullptr && *value != '\0';
}

} // namespace
#endif

std::string displayProblem(const std::vector<std::string> &args)
{
#if defined(__unix__) && !defined(__APPLE__)
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return {};
    for (const std::string &arg : args)
        if (arg == "-platform" || arg == "--platform")
            return {};
    return "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
#else
    (void)args;
    return {};
#endif
}
