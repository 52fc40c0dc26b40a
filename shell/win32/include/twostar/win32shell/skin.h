#pragma once
// The skin on Windows: SkinH_EL.dll, written next to the program when it is
// missing, loaded by its full path and called with a skin block.

#include <string>

namespace twostar::win32 {

enum class SkinOutcome {
  OutOfRange,   // number outside 1..69: nothing touched
  Applied,
  NoLibrary,    // the library file is missing and could not be written
  LoadFailed,   // not a loadable library (damaged, or of another architecture)
  NoFunction,   // SkinH_AttachRes is missing
  OtherBuild,   // a library of another build of the program
  Refused,      // the library refused the block
};

const char* describe(SkinOutcome outcome);

// The folder of the program's file, without a trailing separator.
std::wstring programDirectory();
// The library's file image held by the program.
const unsigned char* skinLibraryImage();
std::size_t skinLibraryImageSize();

// Makes sure SkinH_EL.dll is present in `directory`: an existing file is used
// as it is; otherwise the image is written (to a temporary file, then renamed)
// and given the attributes read-only, hidden, system and archive (39).
// Returns whether a file is there afterwards.
bool deploySkinLibrary(const std::wstring& directory);
// Deploys the library into `directory` and attaches skin `number` through it.
// A library that is used stays loaded until the program ends.
SkinOutcome applySkin(int number, const std::wstring& directory);
// The same in the program's folder. Nothing is shown to the user; with
// TWOSTAR_SKIN_DEBUG set, the reason goes to the debugger output.
void applySkin(int number);

}  // namespace twostar::win32
