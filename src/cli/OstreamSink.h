// A text filter's output to a C++ stream: how tests catch what it writes.
#pragma once

#include "cli/ByteSink.h"

#include <iosfwd>

class OstreamSink : public ByteSink
{
  public:
    explicit OstreamSink(std::ostream &out) : out_(out) {}

    void write(const char *bytes, std::size_t n) override;
    void flush() override;

  private:
    std::ostream &out_;
};
