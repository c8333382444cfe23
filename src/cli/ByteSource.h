// Where a text filter's bytes come from: standard input, or a stream in tests.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A read that failed; what() is the reason as the system gives it, or empty.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteSource
{
  public:
    virtual ~ByteSource() = default;

    // Up to n bytes into buf; 0 at the end. Throws InputError.
    virtual std::size_t read(char *buf, std::size_t n) = 0;
    // The next bytes, up to n: where the source keeps the bytes itself (held
    // input), a view of them, saving a copy; else read into buf. Empty at the end.
    virtual std::string_view next(char *buf, std::size_t n) { return {buf, read(buf, n)}; }

    // Whether the bytes can be read a second time from where reading began (a
    // regular file can, a pipe cannot), and going back there.
    virtual bool canReadAgain() const = 0;
    virtual void readAgain() = 0;
};
