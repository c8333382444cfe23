// Windows: HeldInput's blocks in plain memory.
#include "HeldInput.h"

#include <cstdlib>
#include <new>

HeldInput::Block HeldInput::newBlock()
{
    void *memory = std::malloc(kBlock);
    if (memory == nullptr)
        throw std::bad_alloc();
    return Block(static_cast<char *>(memory));
}
