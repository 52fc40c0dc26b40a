#pragma once
// The command line twostar-cli as a library: the programs' main only converts
// its arguments to UTF-8 and calls run, so tests run it in process.

#include <iosfwd>
#include <string>
#include <vector>

namespace twostar::cli {

inline constexpr int kOk = 0;
inline constexpr int kRefused = 2;  // a refused file or bad arguments

// Runs the command line with `args` (UTF-8, without the program name).
// `in` serves the file name "-". Output and errors go to `out` and `err`;
// an error is always one line. Returns the exit status.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace twostar::cli
