/*
 * The plain versions: the arguments come straight from argv, and the streams are left as they are.
 */
#include "app/ProgramArguments.h"

std::vector<std::string> programArguments(int argc, char *argv[])
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void useBinaryStandardStreams() {}
