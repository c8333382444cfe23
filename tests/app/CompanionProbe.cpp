// Stands where a companion of `tidewell` would (tests/app/companion_test.sh):
// prints each argument it was given on a line of its own, in UTF-8, then copies
// its standard input to standard output, and ends with exit status 7.
#include "app/ProgramArguments.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    useBinaryStandardStreams();
    for (const std::string &arg : programArguments(argc, argv))
        std::printf("%s\n", arg.c_str());
    for (int c; (c = std::getchar()) != EOF;)
        std::putchar(c);
    return 7;
}
