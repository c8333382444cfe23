/*
 * Passes bytes to the wrapped std::ostream, turning a failed write or flush into OutputError.
 */
#include "cli/OstreamSink.h"

#include <ostream>

void OstreamSink::write(const char *bytes, std::size_t n)
{
    if (!out_.write(bytes, static_cast<std::streamsize>(n)))
        throw OutputError("");
}

void OstreamSink::flush()
{
    if (!out_.flush())
        throw OutputError("");
}
