// tidewell_mailgen [MB]: writes MB mebibytes (default 10) of generated e-mail text to standard
// output, UTF-8 with CR LF line breaks, for timing `tidewell cleanse` as a whole process.
#include "MailText.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    unsigned long megabytes = 10;
    if (argc > 2) {
        std::fputs("usage: tidewell_mailgen [MB]\n", stderr);
        return 2;
    }
    if (argc == 2) {
        const char *end = argv[1] + std::strlen(argv[1]);
        const auto [ptr, ec] = std::from_chars(argv[1], end, megabytes);
        if (ec != std::errc() || ptr != end || megabytes == 0 || megabytes > 4096) {
            std::fprintf(stderr, "tidewell_mailgen: not a size in MB from 1 to 4096: %s\n",
                         argv[1]);
            return 2;
        }
    }
    const std::string text = mailtext::toUtf8(mailtext::generate(megabytes << 20));
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tidewell_mailgen: write");
        return 1;
    }
    return 0;
}
