/*
 * Reads a std::istream as a ByteSource; readAgain clears the stream's flags and seeks back to the
 * position the constructor found.
 */
#include "cli/IstreamSource.h"

#include <istream>

IstreamSource::IstreamSource(std::istream &in) : in_(in)
{
    std::streambuf *buf = in.rdbuf();
    // A zero move from the current position only asks where the buffer is; -1, or no buffer at
    // all, means the stream cannot seek.
    const std::streampos here =
        buf ? buf->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(-1);
    seekable_ = here != std::streampos(-1);
    start_ = seekable_ ? static_cast<long long>(here) : 0;
}

std::size_t IstreamSource::read(char *buf, std::size_t n)
{
    // After end of input or a failure, each further read gives 0 bytes.
    if (!in_.good())
        return 0;
    in_.read(buf, static_cast<std::streamsize>(n));
    if (in_.bad())
        throw InputError("");
    return static_cast<std::size_t>(in_.gcount());
}

void IstreamSource::readAgain()
{
    in_.clear();
    if (!in_.seekg(static_cast<std::streamoff>(start_)))
        throw InputError("");
}
