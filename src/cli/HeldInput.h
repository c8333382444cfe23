// The bytes of an input that cannot be read twice (a pipe), kept as they are
// read in a first pass so that a second pass can read them again. The first few
// MiB stay in memory, in blocks; the rest goes to a temporary file that no
// folder lists (removed as soon as it is made), so that memory stays bounded
// however long the input. On a file system in memory (a tmpfs /tmp) that file
// takes memory there.
#pragma once

#include "cli/ByteSource.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The input could not be held for its second pass; what() names the folder and
// the reason.
struct HoldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HoldSettings {
    static constexpr std::size_t kBlock = std::size_t(2) << 20;
    // Bytes held in memory before the rest goes to the temporary file.
    std::size_t memoryBytes = 2 * kBlock;
    // Where the temporary file goes; empty: $TMPDIR, else the system's.
    std::string folder;
    // Free space the temporary file leaves on its file system: holding stops
    // with an error sooner than fill it.
    std::uint64_t reserveBytes = std::uint64_t(100) << 20;
};

class HeldInput : public ByteSource
{
  public:
    explicit HeldInput(ByteSource &input, HoldSettings settings = {});
    ~HeldInput() override;
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

    std::size_t read(char *buf, std::size_t n) override;
    std::string_view next(char *buf, std::size_t n) override;
    bool canReadAgain() const override { return true; }
    void readAgain() override;

    // Gives up the bytes held (after the second pass).
    void release();

    // Whether some of the input went to the temporary file.
    bool spilled() const { return spill_ >= 0; }

  private:
    struct FreeBlock {
        void operator()(char *block) const { std::free(block); }
    };
    using Block = std::unique_ptr<char[], FreeBlock>;
    static constexpr std::size_t kBlock = HoldSettings::kBlock;

    // The memory of a block, and the temporary file (HeldInputBlock.cpp,
    // HeldInputBlock_win.cpp). openSpill gives -1 where the system offers no
    // such file, and the input then stays in memory.
    static Block newBlock();
    static int openSpill(const std::string &folder);
    static void writeSpill(int fd, const char *bytes, std::size_t n, const HoldSettings &settings);
    static void rewindSpill(int fd);
    static std::size_t readSpill(int fd, char *buf, std::size_t n);
    static void closeSpill(int fd);
    static std::string temporaryFolder();

    std::string_view holdNext(std::size_t n);
    void flushSpill();

    ByteSource &input_;
    HoldSettings settings_;
    std::vector<Block> blocks_; // the bytes in memory
    std::size_t size_ = 0;      // bytes held in memory
    int spill_ = -1;            // the temporary file, once there is one
    Block window_;              // the file's bytes on their way in or out
    std::size_t windowUsed_ = 0;
    std::size_t windowAt_ = 0;
    bool replaying_ = false;   // the second pass
    std::size_t replayed_ = 0; // bytes of memory given in the second pass
};
