#include "HeldInput.h"

#include <algorithm>
#include <cstring>

// newBlock: HeldInputBlock.cpp, HeldInputBlock_win.cpp.

// First pass: each read goes straight into the free end of the last block, and
// the caller reads it there.
std::string_view HeldInput::next(char *, std::size_t n)
{
    if (!replaying_) {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(newBlock());
        const std::size_t used = size_ % kBlock;
        char *free = blocks_.back().get() + used;
        const std::size_t got = input_.read(free, std::min(n, kBlock - used));
        size_ += got;
        return {free, got};
    }
    const std::size_t at = replayed_ % kBlock;
    const std::size_t got = std::min({n, kBlock - at, size_ - replayed_});
    const char *bytes = got > 0 ? blocks_[replayed_ / kBlock].get() + at : nullptr;
    replayed_ += got;
    return {bytes, got};
}

std::size_t HeldInput::read(char *buf, std::size_t n)
{
    const std::string_view bytes = next(buf, n);
    if (!bytes.empty())
        std::memcpy(buf, bytes.data(), bytes.size());
    return bytes.size();
}

void HeldInput::readAgain()
{
    replaying_ = true;
    replayed_ = 0;
}

void HeldInput::release()
{
    std::vector<Block>().swap(blocks_);
    size_ = 0;
    replayed_ = 0;
}
