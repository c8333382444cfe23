/*
 * Keeps a source that cannot be read twice. The first pass reads through holdNext into memory
 * blocks and then, past memoryBytes, through a window into a temporary file. After readAgain, next
 * gives the memory bytes and then the file's bytes, in the order they were read. release frees
 * everything.
 */
#include "cli/HeldInput.h"

#include <algorithm>
#include <cstring>

// newBlock and the temporary file: HeldInputBlock.cpp, HeldInputBlock_win.cpp.

HeldInput::HeldInput(ByteSource &input, HoldSettings settings)
    : input_(input), settings_(std::move(settings))
{
    // An empty folder means the system's temporary folder.
    if (settings_.folder.empty())
        settings_.folder = temporaryFolder();
}

HeldInput::~HeldInput()
{
    release();
}

// First pass: each read goes straight into the free end of the last block (or
// of the window on its way to the file), and the caller reads it there.
std::string_view HeldInput::holdNext(std::size_t n)
{
    // The file opens only when the last block is full and another block would pass memoryBytes, so
    // memory holds whole blocks. With the default of 4 MiB it opens after two blocks. If openSpill
    // gives -1, the blocks go on.
    if (spill_ < 0 && size_ + kBlock > settings_.memoryBytes && size_ == blocks_.size() * kBlock) {
        spill_ = openSpill(settings_.folder);
        if (spill_ >= 0)
            window_ = newBlock();
    }
    if (spill_ >= 0) {
        if (windowUsed_ == kBlock)
            flushSpill();
        char *free = window_.get() + windowUsed_;
        const std::size_t got = input_.read(free, std::min(n, kBlock - windowUsed_));
        windowUsed_ += got;
        return {free, got};
    }
    if (size_ == blocks_.size() * kBlock)
        blocks_.push_back(newBlock());
    const std::size_t used = size_ % kBlock;
    char *free = blocks_.back().get() + used;
    const std::size_t got = input_.read(free, std::min(n, kBlock - used));
    size_ += got;
    return {free, got};
}

void HeldInput::flushSpill()
{
    writeSpill(spill_, window_.get(), windowUsed_, settings_);
    windowUsed_ = 0;
}

// buf goes unused: the bytes returned are a view of the held memory or the window.
std::string_view HeldInput::next(char *, std::size_t n)
{
    if (!replaying_)
        return holdNext(n);
    if (replayed_ < size_) {
        const std::size_t at = replayed_ % kBlock;
        const std::size_t got = std::min({n, kBlock - at, size_ - replayed_});
        const char *bytes = blocks_[replayed_ / kBlock].get() + at;
        replayed_ += got;
        return {bytes, got};
    }
    if (spill_ < 0)
        return {};
    if (windowAt_ == windowUsed_) {
        windowUsed_ = readSpill(spill_, window_.get(), kBlock);
        windowAt_ = 0;
    }
    const std::size_t got = std::min(n, windowUsed_ - windowAt_);
    const char *bytes = window_.get() + windowAt_;
    windowAt_ += got;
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
    if (spill_ >= 0) {
        // The last, partly filled window of the first pass must reach the file before rewinding.
        if (!replaying_ && windowUsed_ > 0)
            flushSpill();
        rewindSpill(spill_);
        windowUsed_ = 0;
        windowAt_ = 0;
    }
    replaying_ = true;
    replayed_ = 0;
}

void HeldInput::release()
{
    // Swapping with an empty vector frees the capacity too.
    std::vector<Block>().swap(blocks_);
    window_.reset();
    if (spill_ >= 0)
        closeSpill(spill_);
    // With spill_ at -1, the destructor's second release closes nothing.
    spill_ = -1;
    size_ = 0;
    replayed_ = 0;
    windowUsed_ = 0;
    windowAt_ = 0;
}
