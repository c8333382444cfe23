// Where a text filter's bytes go: standard output, or a stream in tests.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// A write that failed; what() is the reason as the system gives it, or empty.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteSink
{
  public:
    virtual ~ByteSink() = default;

    // All n bytes, or OutputError.
    virtual void write(const char *bytes, std::size_t n) = 0;
    // Hands on what is buffered; OutputError when that fails.
    virtual void flush() = 0;
};
