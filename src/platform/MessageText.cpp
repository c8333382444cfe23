/*
 * Shortens UTF-8 text for quoting in messages, counting characters rather than bytes and cutting
 * only between characters.
 */
#include "platform/MessageText.h"

namespace
{

constexpr std::size_t kLongest = 80; // characters kept whole
constexpr std::size_t kKept = 60;    // characters kept of a longer text

bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string shortForMessage(std::string_view text)
{
    std::size_t characters = 0;
    std::size_t cut = std::string_view::npos; // where the kept part ends
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (cut == std::string_view::npos)
                cut = i;
            return std::string(text.substr(0, cut)) + "...";
        }
        if (continues(text[i]))
            continue;
        // The cut is set at the first byte of the 61st character. So 80 ASCII characters stay
        // whole, while 81 give the first 60 plus "...", and so does a line break that comes after
        // the 60th.
        if (characters == kKept)
            cut = i;
        if (++characters > kLongest)
            return std::string(text.substr(0, cut)) + "...";
    }
    return std::string(text);
}
