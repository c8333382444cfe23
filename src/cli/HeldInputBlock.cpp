// Where HeldInput's blocks come from (a seam of its own: Windows has neither
// std::aligned_alloc nor madvise, HeldInputBlock_win.cpp).
#include "HeldInput.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

// A block on a huge page where the system gives them: a first touch of each
// small page costs the kernel as much as copying several kilobytes.
HeldInput::Block HeldInput::newBlock()
{
    void *memory = std::aligned_alloc(kBlock, kBlock);
    if (memory == nullptr)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(memory, kBlock, MADV_HUGEPAGE);
#endif
    return Block(static_cast<char *>(memory));
}
