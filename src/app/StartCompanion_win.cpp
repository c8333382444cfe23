// Windows: a process cannot be replaced, so the companion runs as a child with
// this process's standard streams and its command line (the UTF-16 text after
// the program's name, passed on untouched), and this process waits for it and
// ends with its exit status.
#include "app/StartProgram.h"

#include "engine/WindowsText.h"

#include <iostream>
#include <string>

#include <windows.h>

namespace
{

std::wstring wide(std::string_view utf8)
{
    return wideFromUtf8(utf8).value_or(L"?");
}

// The folder of this executable.
std::wstring ownFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return L".";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// The command line after the program's name, read as the C runtime reads that
// name: up to the closing quote when it begins with one, else up to the first
// space or tab. What follows (the separator first) is passed on as it is.
const wchar_t *argumentsText()
{
    const wchar_t *p = GetCommandLineW();
    if (*p == L'"') {
        for (++p; *p != L'\0' && *p != L'"'; ++p) {
        }
        if (*p == L'"')
            ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t')
            ++p;
    }
    return p;
}

} // namespace

// Next to this executable in a build tree; installed, in its libexec folder.
int startCompanion(const char *name, char *[])
{
    const std::wstring folder = ownFolder();
    const std::wstring file = wide(name) + L".exe";
    std::wstring fromBin = wide(TIDEWELL_COMPANIONS_FROM_BIN);
    for (wchar_t &c : fromBin)
        if (c == L'/')
            c = L'\\';
    const std::wstring places[] = {folder + L"\\" + file, folder + L"\\" + fromBin + L"\\" + file};
    for (const std::wstring &place : places) {
        const DWORD attributes = GetFileAttributesW(place.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        std::wstring commandLine = L"\"" + place + L"\"" + argumentsText();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION child{};
        if (!CreateProcessW(place.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            nullptr, &startup, &child)) {
            std::cerr << "tidewell: cannot start " << utf8FromWide(place) << ": "
                      << systemErrorText(GetLastError()) << "\n";
            return 1;
        }
        CloseHandle(child.hThread);
        DWORD status = 1;
        if (WaitForSingleObject(child.hProcess, INFINITE) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(child.hProcess, &status))
            status = 1;
        CloseHandle(child.hProcess);
        return int(status);
    }
    std::cerr << "tidewell: " << name << ".exe is missing (looked for " << utf8FromWide(places[0])
              << " and " << utf8FromWide(places[1]) << ")\n";
    return 1;
}
