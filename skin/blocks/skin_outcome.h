#pragma once
// What became of an attempt to skin the program's windows, on every system.

namespace twostar {

enum class SkinOutcome {
  OutOfRange,   // number outside 1..69: nothing touched
  Applied,
  NoLibrary,    // the library file is missing and could not be written
  LoadFailed,   // not a loadable library (damaged, truncated, or of another architecture)
  NoFunction,   // SkinH_AttachRes is missing
  OtherBuild,   // a library of another build of the program
  Refused,      // the library refused the block
};

// A short English reason, for the debug output.
const char* describe(SkinOutcome outcome);

}  // namespace twostar
