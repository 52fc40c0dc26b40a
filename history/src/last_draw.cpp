#include "twostar/last_draw.h"

namespace twostar {

void LastDrawTracker::add(int number) {
  // A number that never came has been missing for every draw so far.
  for (int& omission : last_.omission) ++omission;
  last_.omission[static_cast<std::size_t>(number)] = 0;
  last_.number = number;
  ++count_;
}

std::optional<LastDraw> lastDrawOf(std::span<const Draw> history) {
  LastDrawTracker tracker;
  for (const Draw& d : history) tracker.add(d.number);
  if (!tracker.lastDraw()) return std::nullopt;
  return *tracker.lastDraw();
}

}  // namespace twostar
