#include "StartProgram.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <climits>
#include <unistd.h>

namespace
{

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The folder of this executable.
std::string ownFolder(const char *argv0)
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self = n > 0 ? std::string(path, std::size_t(n)) : std::string(argv0);
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

} // namespace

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

// Next to this executable in a build tree; installed, in its libexec folder.
int startCompanion(const char *name, char *argv[])
{
    const std::string folder = ownFolder(argv[0]);
    const std::string places[] = {folder + "/" + name,
                                  folder + "/" TIDEWELL_COMPANIONS_FROM_BIN "/" + name};
    for (const std::string &place : places) {
        if (::access(place.c_str(), X_OK) != 0)
            continue;
        ::execv(place.c_str(), argv);
        std::cerr << "tidewell: cannot start " << place << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::cerr << "tidewell: " << name << " is missing (looked for " << places[0] << " and "
              << places[1] << ")\n";
    return 1;
}
