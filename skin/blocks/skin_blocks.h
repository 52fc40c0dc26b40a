#pragma once
// The program's numbered skin blocks (toolkit-free, so that every build of
// the program holds the same looks).

#include <cstdint>
#include <vector>

namespace twostar::skin {

// Colour roles of the palette entries; the numbers are those of Qt's
// QPalette::ColorRole, which the Qt skin library applies directly.
enum PaletteRole : std::uint8_t {
  kWindowText = 0,
  kButton = 1,
  kDark = 4,
  kMid = 5,
  kText = 6,
  kButtonText = 8,
  kBase = 9,
  kWindow = 10,
  kHighlight = 12,
  kHighlightedText = 13,
};

// Skin block `number` (1..69; 9 and 36 are the same block), empty outside.
std::vector<unsigned char> skinBlock(int number);

}  // namespace twostar::skin
