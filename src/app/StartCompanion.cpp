// POSIX: the companion replaces this process (execv), so it has the same
// process, standard streams, exit status and signals, and nothing is left waiting.
#include "app/StartProgram.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace
{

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
