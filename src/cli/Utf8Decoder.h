// Checking and decoding the command line's UTF-8 input into the engine's UTF-16
// text, block by block as the input is read.
#pragma once

#include <cstddef>
#include <string_view>

// Overlong forms, encoded surrogates, code points above U+10FFFF and truncated
// sequences are ill-formed. With translateBreaks, a lone LF becomes CR LF (the
// engine's line break); CR LF and a lone CR stay as they are.
class Utf8Decoder
{
  public:
    explicit Utf8Decoder(bool translateBreaks) : translate_(translateBreaks) {}

    // The most units that decode writes for n bytes.
    static std::size_t maxUnits(std::size_t n) { return 2 * n + 4; }

    // The next bytes of the input. decode writes their units at dst (room for
    // maxUnits(bytes.size())) and returns how many; check only checks them. A
    // sequence cut off by the end of the bytes is finished by the next call.
    // After an ill-formed sequence, failed() is true and nothing more is done.
    std::size_t decode(std::string_view bytes, char16_t *dst);
    void check(std::string_view bytes);
    // The end of the input: a sequence left unfinished is ill-formed.
    void finish();

    bool failed() const { return failed_; }
    // The offset of the first byte of the first ill-formed sequence, counted
    // from 0 over all the bytes given.
    std::size_t errorOffset() const { return errorAt_; }
    // Translating: whether the first line break of the input was CR LF.
    bool firstBreakCrLf() const { return firstBreakCrLf_; }

  private:
    template <bool Emit> std::size_t feed(std::string_view bytes, char16_t *dst);
    template <bool Emit> char16_t *run(const unsigned char *p, std::size_t n, char16_t *dst);

    bool translate_;
    unsigned char carry_[4] = {};
    std::size_t carried_ = 0; // bytes of a sequence begun in an earlier block
    std::size_t offset_ = 0;  // bytes given before the block at hand
    std::size_t base_ = 0;    // the offset of the bytes that run() is given
    bool afterCr_ = false;    // the byte before the block at hand was CR
    bool sawBreak_ = false;
    bool firstBreakCrLf_ = false;
    bool failed_ = false;
    std::size_t errorAt_ = 0;
};
