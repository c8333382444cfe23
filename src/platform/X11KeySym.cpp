#include "platform/X11KeySym.h"

#include <utility>

std::uint32_t x11KeySym(Qt::Key key)
{
    const auto code = static_cast<std::uint32_t>(key);
    // Latin-1 characters: the keysym is the code point; Qt names letters by
    // their capitals, X by the letter the key types without Shift.
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return code + 0x20;
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF))
        return code;
    // F1 to F35 follow each other in both.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xFFBE + (code - Qt::Key_F1);

    static constexpr std::pair<Qt::Key, std::uint32_t> kSpecial[] = {
        {Qt::Key_Escape, 0xFF1B},    {Qt::Key_Tab, 0xFF09},      {Qt::Key_Backtab, 0xFE20},
        {Qt::Key_Backspace, 0xFF08}, {Qt::Key_Return, 0xFF0D},   {Qt::Key_Enter, 0xFF8D},
        {Qt::Key_Insert, 0xFF63},    {Qt::Key_Delete, 0xFFFF},   {Qt::Key_Pause, 0xFF13},
        {Qt::Key_Print, 0xFF61},     {Qt::Key_SysReq, 0xFF15},   {Qt::Key_Clear, 0xFF0B},
        {Qt::Key_Home, 0xFF50},      {Qt::Key_End, 0xFF57},      {Qt::Key_Left, 0xFF51},
        {Qt::Key_Up, 0xFF52},        {Qt::Key_Right, 0xFF53},    {Qt::Key_Down, 0xFF54},
        {Qt::Key_PageUp, 0xFF55},    {Qt::Key_PageDown, 0xFF56}, {Qt::Key_Menu, 0xFF67},
        {Qt::Key_Help, 0xFF6A},
    };
    for (const auto &[qtKey, keySym] : kSpecial) {
        if (qtKey == key)
            return keySym;
    }
    return 0;
}
