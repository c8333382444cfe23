// Encoding the engine's UTF-16 text as UTF-8 for the command line's output,
// piece by piece, in large blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class ByteSink;

class Utf8Encoder
{
  public:
    // With crLfAsLf, each CR LF becomes LF (a lone CR stays).
    Utf8Encoder(ByteSink &sink, bool crLfAsLf);
    ~Utf8Encoder();

    // The next units of the text; a CR or a high surrogate at the end of them
    // waits for the next call to know what follows it. Throws OutputError.
    void write(std::u16string_view units);
    // The end of the text: everything written and flushed.
    void finish();

  private:
    void put(char32_t codePoint);
    void spill();

    static constexpr std::size_t kBlock = std::size_t(1) << 16;

    ByteSink &sink_;
    bool crLfAsLf_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    bool pendingCr_ = false;
    char16_t pendingHigh_ = 0;
};
