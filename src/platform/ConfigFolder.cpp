/*
 * Finds the user's settings folder from the environment, with the password database as the last
 * source of the home folder.
 */
#include "platform/ConfigFolder.h"

#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace
{

std::string homeFolder()
{
    const char *home = std::getenv("HOME");
    if (home && *home)
        return home;
#ifndef _WIN32
    // A pw_dir that is not absolute is ignored, which gives an empty home.
    if (const passwd *entry = ::getpwuid(::getuid());
        entry && entry->pw_dir && *entry->pw_dir == '/')
        return entry->pw_dir;
#endif
    return {};
}

} // namespace

std::string userConfigFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config";
}
