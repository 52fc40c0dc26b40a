// The combination-file reader on arbitrary bytes: refused with a short
// printable error, or accepted within its bounds, and an accepted file written
// back reads as the same combination, which runs.

#include <cstdlib>
#include <string_view>

#include "twostar/combination.h"
#include "twostar/combination_file.h"

#include "file_refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const twostar::CombinationFileResult first = twostar::parseCombinationFile(text);
  if (!first.combination) {
    checkRefusal(first.error);
    return 0;
  }
  const twostar::Combination& c = *first.combination;
  const auto sets = static_cast<int>(c.sets.size());
  if (sets < 1 || c.sets.size() > twostar::kMaxCombinationSets) std::abort();
  if (!c.names.empty() && c.names.size() != c.sets.size()) std::abort();
  if (c.range.minMisses < 0 || c.range.minMisses > sets || c.range.maxMisses < 0 || c.range.maxMisses > sets)
    std::abort();
  const twostar::CombinationFileResult again = twostar::parseCombinationFile(twostar::writeCombinationFile(c));
  if (!again.combination || !(*again.combination == c)) std::abort();
  const twostar::CombinationRun run = twostar::runCombination(c);
  if (run.sets.size() != c.sets.size()) std::abort();
  return 0;
}
