// Windows: HeldInput's blocks in plain memory (no std::aligned_alloc), and
// past the first few MiB a temporary file that the system deletes when it is
// closed (FILE_FLAG_DELETE_ON_CLOSE: gone with the process, however it ends).
#include "cli/HeldInput.h"

#include "engine/WindowsText.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace
{

std::wstring wide(std::string_view utf8)
{
    return wideFromUtf8(utf8).value_or(L"?");
}

[[noreturn]] void fail(const std::string &folder, const std::string &reason)
{
    throw HoldError("cannot hold standard input in the temporary folder " + folder + ": " + reason);
}

} // namespace

HeldInput::Block HeldInput::newBlock()
{
    void *memory = std::malloc(kBlock);
    if (memory == nullptr)
        throw std::bad_alloc();
    return Block(static_cast<char *>(memory));
}

std::string HeldInput::temporaryFolder()
{
    wchar_t path[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    if (n == 0 || n > MAX_PATH)
        return ".";
    std::wstring folder(path, n);
    if (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return utf8FromWide(folder);
}

// A file of a unique name that only this process opens, deleted by the system
// when it is closed; as a C runtime descriptor, so that the rest reads and
// writes it as on other systems.
int HeldInput::openSpill(const std::string &folder)
{
    const std::wstring dir = wide(folder);
    for (int attempt = 0;; ++attempt) {
        const std::wstring name =
            dir + L"\\tidewell-input-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) + L".tmp";
        const HANDLE file = CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_SEQUENTIAL_SCAN,
            nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_EXISTS && attempt < 100)
                continue;
            fail(folder, systemErrorText(code));
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            fail(folder, "no file descriptor left");
        }
        return fd;
    }
}

void HeldInput::writeSpill(int fd, const char *bytes, std::size_t n, const HoldSettings &settings)
{
    // Stop short of filling the file system: other programs need it too.
    ULARGE_INTEGER available{};
    if (GetDiskFreeSpaceExW(wide(settings.folder).c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < settings.reserveBytes + n)
        fail(settings.folder, "its file system is nearly full");
    while (n > 0) {
        const unsigned part = unsigned(std::min<std::size_t>(n, std::size_t(1) << 30));
        const int done = _write(fd, bytes, part);
        if (done < 0)
            fail(settings.folder, systemErrorText(GetLastError()));
        bytes += done;
        n -= std::size_t(done);
    }
}

void HeldInput::rewindSpill(int fd)
{
    if (_lseeki64(fd, 0, SEEK_SET) != 0)
        throw HoldError("cannot read back the held standard input: " +
                        systemErrorText(GetLastError()));
}

std::size_t HeldInput::readSpill(int fd, char *buf, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        const unsigned part = unsigned(std::min<std::size_t>(n - got, std::size_t(1) << 30));
        const int done = _read(fd, buf + got, part);
        if (done == 0)
            break;
        if (done < 0)
            throw HoldError("cannot read back the held standard input: " +
                            systemErrorText(GetLastError()));
        got += std::size_t(done);
    }
    return got;
}

void HeldInput::closeSpill(int fd)
{
    _close(fd);
}
