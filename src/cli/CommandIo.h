// What a command line works with: text streams for its messages and help, and
// the bytes the text filters read and write.
#pragma once

#include <iosfwd>

class ByteSink;
class ByteSource;

struct CommandIo {
    std::ostream &out;  // help and version
    std::ostream &err;  // messages
    ByteSource &textIn; // the text filters' input
    ByteSink &textOut;  // and output
};
