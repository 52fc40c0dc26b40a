#pragma once
// A typical panel in which every one of the 19 panel rows takes part.

#include "twostar/conditions.h"

namespace twostar {

inline Conditions typicalPanel() {
  Conditions c;
  const char* dans[] = {"5", "16", "2 7", "09", "38", "4"};
  for (int r = 0; r < 6; ++r) c.danGroup.rows[r] = {dans[r], {false, true, true}, r % 2 ? KeepMode::Kill : KeepMode::Keep, r >= 4};
  c.danGroup.range = {0, 1};
  const char* dssp[] = {"0134", "25", "789", "6"};
  for (int r = 0; r < 4; ++r) c.danSumSpanProduct.rows[r] = {dssp[r], {false, true, true, true, false}, KeepMode::Keep, r >= 2};
  c.danSumSpanProduct.range = {0, 1};
  c.positionDigits.tens = {{false, true, true, true, true, true, true, true, false, false}, KeepMode::Keep, false};
  c.positionDigits.units = {{true, false, false, true, false, false, false, false, false, true}, KeepMode::Kill, true};
  c.positionDigits.range = {0, 1};
  c.shape.bigSmall = {{true, false, false, true}, KeepMode::Kill, false};
  c.shape.oddEven = {{false, true, true, false}, KeepMode::Keep, true};
  c.shape.primeComposite = {{true, false, false, false}, KeepMode::Kill, true};
  c.shape.sumTail = {"0 5", false};
  c.shape.span = {"9", false};
  c.shape.sum = {"0 1 17 18", true};
  c.shape.twoDigit = {"12 73 105 44", true};
  c.shape.range = {0, 2};
  return c;
}

// The typical panel with every row of the extra group taking part too (the
// last-draw rows once a history is given), split between its two levels.
inline Conditions typicalPanelWithExtra() {
  Conditions c = typicalPanel();
  c.extra.route = {{true, true, false, true, true, false, false, false, true}, KeepMode::Keep, false};
  c.extra.sizeClass = {{false, false, true, false, false, false, true, false, false}, KeepMode::Kill, false};
  c.extra.form = {{true, false, false, false}, KeepMode::Kill, true};
  c.extra.repeat = {{true, true, false}, KeepMode::Keep, true};
  c.extra.neighbour = {{false, false, true}, KeepMode::Kill, true};
  c.extra.sumSwing = {"0 1 15 16 17 18", true};
  c.extra.omission = {{{2, 60}}, KeepMode::Keep, true};
  c.extra.range = {0, 2};
  return c;
}

}  // namespace twostar
