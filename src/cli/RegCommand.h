// `tidewell reg`: the settings store from the command line, in the syntax and
// output of the platform's reg command.
//
//   tidewell reg query  KEY [/v NAME | /ve] [/s]
//   tidewell reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   tidewell reg delete KEY [/v NAME | /ve | /va] [/f]
//
// Exit status: 0 done, 1 a missing key or value, bad type or data, a refused or
// cancelled change, output that could not be written; 2 a usage error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class RegistryStore;

// args: what follows "reg" on the command line. Without /f, a change that would
// overwrite or delete something asks on `in` first (on `err`); only an answer
// starting with y goes ahead, and the end of input counts as no.
int runRegCommand(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                  std::ostream &err, RegistryStore &store);

// The same on this system's store (createRegistryStore), warnings going to err.
int runRegCommand(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                  std::ostream &err);
