/*
 * PlainInputs answers the engine's questions about each condition row from a stored Conditions
 * value and an optional LastDraw, locating rows through rowView, countRepeatsOnceOf and rangeOf.
 * When trace_ is set, each query first appends a line naming the query, the group number and the
 * row index, plus an argument when one is given. The trace therefore records, in order, every
 * question the engine asked during a run.
 */
#include "twostar/plain_inputs.h"

#include "twostar/candidate.h"
#include "twostar/rows.h"

namespace twostar {

namespace {

// Groups map to "1"–"5" by enum value, so the enum values must lie in 0–4.
const char* groupNumber(ConditionGroup g) {
  static const char* names[] = {"1", "2", "3", "4", "5"};
  return names[static_cast<int>(g)];
}

}  // namespace

void PlainInputs::note(const char* what, RowRef row, int arg) {
  if (!trace_) return;
  std::string line = std::string(what) + ' ' + groupNumber(row.group) + '.' + std::to_string(row.index);
  // A negative arg is left off. Querying row 0 of the group with enum value 1 for its text gives
  // "text 2.0".
  if (arg >= 0) line += ' ' + std::to_string(arg);
  trace_->push_back(std::move(line));
}

void PlainInputs::note(const char* what, ConditionGroup group) {
  if (trace_) trace_->push_back(std::string(what) + ' ' + groupNumber(group));
}

bool PlainInputs::tolerant(RowRef row) {
  note("tolerant", row);
  // The tolerant pointer is dereferenced directly, so every row asked about must have a tolerant
  // flag.
  return *rowView(conditions_, row).tolerant;
}

bool PlainInputs::keepTicked(RowRef row) {
  note("keep", row);
  const KeepMode* mode = rowView(conditions_, row).mode;
  // A row with no mode counts as not kept.
  return mode && *mode == KeepMode::Keep;
}

std::string PlainInputs::text(RowRef row) {
  note("text", row);
  const std::string* text = rowView(conditions_, row).text;
  return text ? *text : std::string();
}

bool PlainInputs::countBox(RowRef row, int count) {
  note("countBox", row, count);
  const RowKind kind = rowKindOf(row);
  // Only Dan, DanSumSpanProduct and LastDrawCount rows carry count boxes; other kinds answer false
  // without reading boxes. count is used as a box index.
  if (kind != RowKind::Dan && kind != RowKind::DanSumSpanProduct && kind != RowKind::LastDrawCount) return false;
  return rowView(conditions_, row).boxes[static_cast<std::size_t>(count)];
}

bool PlainInputs::countRepeatsOnce(ConditionGroup group) {
  note("repeatsOnce", group);
  const bool* box = countRepeatsOnceOf(conditions_, group);
  // A group without that box answers false.
  return box && *box;
}

int PlainInputs::minMisses(ConditionGroup group) {
  note("min", group);
  return rangeOf(conditions_, group).minMisses;
}

int PlainInputs::maxMisses(ConditionGroup group) {
  note("max", group);
  return rangeOf(conditions_, group).maxMisses;
}

bool PlainInputs::boxTicked(RowRef row, int box) {
  note("boxTicked", row, box);
  return rowView(conditions_, row).boxes[static_cast<std::size_t>(box)];
}
std::string PlainInputs::boxCaption(RowRef row, int box) {
  note("boxCaption", row, box);
  if (row.group == ConditionGroup::PositionDigits) return std::to_string(box);
  if (row.group == ConditionGroup::Extra) return std::string(extraBoxCaption(row, box));
  // Other groups use the pattern list of the row's kind; .at throws std::out_of_range when box is
  // past its end.
  return patternsOf(patternKindOf(row.index)).at(static_cast<std::size_t>(box));
}

std::optional<int> PlainInputs::bound(RowRef row, int which) {
  note("bound", row, which);
  const auto bounds = rowView(conditions_, row).bounds;
  // A which beyond the row's bounds gives nullopt rather than reading out of range.
  return static_cast<std::size_t>(which) < bounds.size() ? bounds[static_cast<std::size_t>(which)] : std::nullopt;
}

const LastDraw* PlainInputs::lastDraw() {
  if (trace_) trace_->push_back("lastDraw");
  // The pointer refers to the optional held inside this object, so it stays usable only while this
  // PlainInputs lives.
  return lastDraw_ ? &*lastDraw_ : nullptr;
}

}  // namespace twostar
