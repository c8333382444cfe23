// The skin file reader on any bytes (a skin can be any file the user picks): it
// never crashes or hangs, refuses with a reason, and a skin it reads is read
// back the same from the text written for it.
#include "skin/SkinFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SkinReadResult read = parseSkinText(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (!read.skin) {
        if (read.fault != SkinFault::Invalid || read.problem.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = writeSkinText(*read.skin);
    const SkinReadResult again = parseSkinText(written);
    if (!again.skin || !(*again.skin == *read.skin) || writeSkinText(*again.skin) != written)
        std::abort();
    return 0;
}
