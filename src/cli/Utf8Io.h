// The bytes of the command-line filters: reading standard input whole, checking and decoding
// UTF-8 into the engine's UTF-16 text, and encoding the result back in blocks.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Reads the rest of the stream into `bytes`. False when the stream reports a read error.
bool readAllBytes(std::istream &in, std::string &bytes);

struct DecodedText {
    std::u16string text;
    // True when the first line break of the input was CR LF (only set when translating).
    bool firstBreakCrLf = false;
};

// Checks and decodes UTF-8 in one pass. With translateBreaks, a lone LF becomes CR LF (the
// engine's line break), CR LF stays, a lone CR stays. Overlong forms, encoded surrogates, code
// points above U+10FFFF and truncated sequences are rejected. Returns std::nullopt on success,
// else the offset (from 0) of the first byte of the first ill-formed sequence.
std::optional<std::size_t> decodeUtf8(std::string_view bytes, bool translateBreaks,
                                      DecodedText &decoded);

// Strict UTF-8 to UTF-16 without any translation, for option arguments.
std::optional<std::u16string> utf8ToUtf16(std::string_view bytes);

// Encodes the text as UTF-8 and writes it in large blocks, turning each CR LF into LF when
// crLfAsLf is set. False when the stream reports a write error.
bool writeUtf8(std::u16string_view text, bool crLfAsLf, std::ostream &out);
