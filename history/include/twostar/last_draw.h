#pragma once
// The last draw of a history as the rows relative to it see it (上期 and 遗漏),
// kept up to date draw by draw.

#include <optional>
#include <span>

#include "twostar/history.h"
#include "twostar/types.h"

namespace twostar {

class LastDrawTracker {
 public:
  // The next draw's number (0..99), oldest first.
  void add(int number);
  // Null before the first draw.
  const LastDraw* lastDraw() const { return count_ > 0 ? &last_ : nullptr; }
  int drawCount() const { return count_; }

 private:
  LastDraw last_;
  int count_ = 0;
};

// The last draw of a history (oldest first); nothing for an empty one.
std::optional<LastDraw> lastDrawOf(std::span<const Draw> history);

}  // namespace twostar
