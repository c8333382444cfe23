// Windows: HeldInput's blocks in plain memory, and no temporary file yet: the
// input of a pipe is held in memory whole.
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

std::string HeldInput::temporaryFolder()
{
    return {};
}

int HeldInput::openSpill(const std::string &)
{
    return -1;
}

// Never called while openSpill gives no file.
void HeldInput::writeSpill(int, const char *, std::size_t, const HoldSettings &) {}
void HeldInput::rewindSpill(int) {}
std::size_t HeldInput::readSpill(int, char *, std::size_t)
{
    return 0;
}
void HeldInput::closeSpill(int) {}
