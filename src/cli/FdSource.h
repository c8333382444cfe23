// Standard input as a file descriptor, for the program itself: no stream
// library in between, and the system's reason for a failure.
#pragma once

#include "cli/ByteSource.h"

#include <sys/types.h>

class FdSource : public ByteSource
{
  public:
    explicit FdSource(int fd);

    std::size_t read(char *buf, std::size_t n) override;
    bool canReadAgain() const override { return start_ >= 0; }
    void readAgain() override;

  private:
    int fd_;
    off_t start_ = -1; // where reading began in a regular file
};
