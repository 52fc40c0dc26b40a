#pragma once
// Helpers shared by tests, benchmarks and fuzz targets.

#include <array>
#include <initializer_list>

namespace twostar::test {

// The process's peak resident memory so far, in MiB.
double peakRssMiB();

// Ten digit boxes with `ticked` ticked.
inline std::array<bool, 10> digits(std::initializer_list<int> ticked) {
  std::array<bool, 10> boxes{};
  for (int d : ticked) boxes[static_cast<std::size_t>(d)] = true;
  return boxes;
}

}  // namespace twostar::test
