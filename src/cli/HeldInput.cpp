#include "HeldInput.h"

#include <algorithm>
#include <cstring>

// First pass: each read goes straight into the free end of the last block and
// is copied out to the caller from there.
std::size_t HeldInput::read(char *buf, std::size_t n)
{
    if (!replaying_) {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        const std::size_t used = size_ % kBlock;
        char *free = blocks_.back().get() + used;
        const std::size_t got = input_.read(free, std::min(n, kBlock - used));
        std::memcpy(buf, free, got);
        size_ += got;
        return got;
    }
    const std::size_t at = replayed_ % kBlock;
    const std::size_t got = std::min({n, kBlock - at, size_ - replayed_});
    if (got > 0)
        std::memcpy(buf, blocks_[replayed_ / kBlock].get() + at, got);
    replayed_ += got;
    return got;
}

void HeldInput::readAgain()
{
    replaying_ = true;
    replayed_ = 0;
}

void HeldInput::release()
{
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    size_ = 0;
    replayed_ = 0;
}
