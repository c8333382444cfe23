// The program's one error type: a number, a source and a description, raised by
// an operation that cannot do its job. Message boxes show it as
// "<action> Error: <description> - <number>".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The numbers the program's errors carry, the ones a user has long known from
// message boxes; one name each.
namespace errc
{
inline constexpr std::int32_t OutOfMemory = 7;
inline constexpr std::int32_t InternalError = 51;
inline constexpr std::int32_t BadFileNameOrNumber = 52;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t DeviceIoError = 57;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t TooManyFiles = 67;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t PathFileAccessError = 75;
inline constexpr std::int32_t PathNotFound = 76;
inline constexpr std::int32_t ObjectVariableNotSet = 91;
inline constexpr std::int32_t InvalidPropertyValue = 380;
} // namespace errc

struct AppError : std::runtime_error {
    AppError(std::int32_t number, std::string source, std::string description)
        : std::runtime_error(description), number(number), source(std::move(source)),
          description(std::move(description))
    {
    }

    std::int32_t number;
    std::string source;      // e.g. "tidewell.cRegistry"
    std::string description; // UTF-8
};
