// The program's one error type: a number, a source and a description, raised by
// an operation that cannot do its job. Message boxes show it as
// "<action> Error: <description> - <number>".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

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
