#pragma once
// The skin on Windows: SkinH_EL.dll, written next to the program when it is
// missing, loaded by its full path and called with a skin block.

#include <string>

#include "skin_outcome.h"

namespace twostar::win32 {

using twostar::SkinOutcome;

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
