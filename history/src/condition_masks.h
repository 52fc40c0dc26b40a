#pragma once
// What one run of a set of conditions decides about every number, as masks.

#include <array>
#include <bitset>
#include <optional>

#include "twostar/conditions.h"
#include "twostar/rows.h"

namespace twostar {

struct ConditionMasks {
  std::array<bool, kAllRows.size()> rowTakesPart{};
  std::array<std::bitset<kCandidateCount>, kAllRows.size()> rowKeeps{};  // numbers that meet the row
  std::bitset<kCandidateCount> survivors;
  std::array<std::optional<int>, kCandidateCount> removedBy{};  // first taking-part level failed
  bool nothingTakesPart = true;
};

ConditionMasks conditionMasks(const Conditions& conditions);

}  // namespace twostar
