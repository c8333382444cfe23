// Standard output as a file descriptor, for the program itself: every byte
// handed straight on, and the system's reason for a failure.
#pragma once

#include "cli/ByteSink.h"

class FdSink : public ByteSink
{
  public:
    explicit FdSink(int fd) : fd_(fd) {}

    void write(const char *bytes, std::size_t n) override;
    void flush() override {}

  private:
    int fd_;
};
