// A text filter's input from a C++ stream: how tests feed the command line.
#pragma once

#include "cli/ByteSource.h"

#include <iosfwd>

// Read a second time by seeking back, when the stream can seek.
class IstreamSource : public ByteSource
{
  public:
    explicit IstreamSource(std::istream &in);

    std::size_t read(char *buf, std::size_t n) override;
    bool canReadAgain() const override { return seekable_; }
    void readAgain() override;

  private:
    std::istream &in_;
    bool seekable_ = false;
    long long start_ = 0;
};
