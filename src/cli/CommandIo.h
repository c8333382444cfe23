// What a command line works with: text streams for its messages, help and the
// settings verb, and the bytes the text filters read and write.
#pragma once

#include <iosfwd>

class ByteSink;
class ByteSource;

struct CommandIo {
    std::istream &in;   // answers to questions (reg)
    std::ostream &out;  // help, version, reg's output
    std::ostream &err;  // messages
    ByteSource &textIn; // the text filters' input
    ByteSink &textOut;  // and output
};
