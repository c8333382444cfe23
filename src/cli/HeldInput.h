// The bytes of an input that cannot be read twice (a pipe), kept as they are
// read in a first pass so that a second pass can read them again: one byte of
// memory per byte of input, in blocks, never a copy of the whole.
#pragma once

#include "ByteSource.h"

#include <cstdlib>
#include <memory>
#include <vector>

class HeldInput : public ByteSource
{
  public:
    explicit HeldInput(ByteSource &input) : input_(input) {}

    std::size_t read(char *buf, std::size_t n) override;
    std::string_view next(char *buf, std::size_t n) override;
    bool canReadAgain() const override { return true; }
    void readAgain() override;

    // Gives up the bytes held (after the second pass).
    void release();

  private:
    struct FreeBlock {
        void operator()(char *block) const { std::free(block); }
    };
    using Block = std::unique_ptr<char[], FreeBlock>;
    static Block newBlock();

    static constexpr std::size_t kBlock = std::size_t(2) << 20;

    ByteSource &input_;
    std::vector<Block> blocks_;
    std::size_t size_ = 0;     // bytes held
    bool replaying_ = false;   // the second pass
    std::size_t replayed_ = 0; // bytes given in the second pass
};
