/*
 * Reads and writes condition files. json_reader::read builds the document, and readConditions
 * walks it group by group. Each object passes through ObjectReader, which refuses unknown keys
 * when built and reads typed values, throwing Refused with a dotted key path at the first problem.
 * parseConditionFile and readConditionObject turn that into a ConditionFileError. Reading and
 * writing both walk kAllRows, take key names from fileKeysOf and reach each row through rowView,
 * so writeConditionFile's output parses back to the same conditions. printableExcerpt makes any
 * bytes fit a one-line message.
 */
#include "twostar/condition_file.h"

#include <climits>
#include <initializer_list>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "condition_object.h"
#include "json_reader.h"
#include "twostar/rows.h"

namespace twostar {

namespace {

using nlohmann::json;

// Thrown anywhere inside readConditions and caught only in readConditionObject and
// parseConditionFile. An empty keyPath means the top level.
struct Refused {
  std::string keyPath;
  std::string problem;
};

// A JSON object whose keys must all be among `known`.
class ObjectReader {
 public:
  // The span overload lets readRow and readGroup pass a vector of keys built at run time.
  ObjectReader(json& value, std::string path, std::initializer_list<std::string_view> known)
      : ObjectReader(value, std::move(path), std::span<const std::string_view>(known.begin(), known.size())) {}
  ObjectReader(json& value, std::string path, std::span<const std::string_view> known)
      : value_(value), path_(std::move(path)) {
    // Every key is checked before any value is read. nlohmann::json keeps object keys sorted, so
    // the unknown key reported is the first in that order.
    if (!value_.is_object()) throw Refused{path_, "must be an object"};
    for (const auto& item : value_.items()) {
      bool listed = false;
      for (std::string_view k : known) listed = listed || item.key() == k;
      if (!listed) throw Refused{json_reader::joinKey(path_, item.key()), "is not a known key"};
    }
  }

  // The pointer is non-const even from a const reader because value_ is a reference; readText
  // needs that to move a string out.
  json* find(std::string_view key) const {
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  std::string pathOf(std::string_view key) const { return json_reader::joinKey(path_, key); }

  // Every read method leaves out untouched when the key is absent, which is how an absent key
  // keeps the panel's initial state.
  void readBool(std::string_view key, bool& out) const {
    if (const json* v = find(key)) {
      if (!v->is_boolean()) throw Refused{pathOf(key), "must be true or false"};
      out = v->get<bool>();
    }
  }

  void readText(std::string_view key, std::string& out) const {
    if (json* v = find(key)) {
      if (!v->is_string()) throw Refused{pathOf(key), "must be a string"};
      out = std::move(v->get_ref<std::string&>());  // a kill list may be huge: moved, not copied
    }
  }

  void readMode(std::string_view key, KeepMode& out) const {
    if (const json* v = find(key)) {
      // Comparing a json string with a literal compares the text; a non-string has already been
      // refused.
      if (!v->is_string() || (*v != "keep" && *v != "kill"))
        throw Refused{pathOf(key), "must be \"keep\" or \"kill\""};
      out = *v == "keep" ? KeepMode::Keep : KeepMode::Kill;
    }
  }

  // highest comes from the group, e.g. 7 for shape in the help text, so 8 is refused there. The
  // unsigned branch keeps values above INT64_MAX from being misread.
  void readMisses(std::string_view key, int highest, int& out) const {
    if (const json* v = find(key)) {
      const std::string range = "must be an integer from 0 to " + std::to_string(highest);
      if (!v->is_number_integer()) throw Refused{pathOf(key), range};
      // Unsigned and signed 64-bit values are both compared without narrowing.
      const bool inRange = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                                                   : v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= highest;
      if (!inRange) throw Refused{pathOf(key), range};
      // The range check guarantees the value fits in int.
      out = static_cast<int>(v->get<std::int64_t>());
    }
  }

  // null (empty) or a whole number from 0 to INT_MAX.
  void readBound(std::string_view key, std::optional<int>& out) const {
    // null clears the bound, whereas an absent key leaves it as it was.
    if (const json* v = find(key)) {
      if (v->is_null()) {
        out.reset();
        return;
      }
      const std::string range = "must be null or a whole number from 0 to " + std::to_string(INT_MAX);
      if (!v->is_number_integer()) throw Refused{pathOf(key), range};
      // The limit of INT_MAX keeps the cast to int exact: 2147483648 is refused.
      const bool inRange = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                   : v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= INT_MAX;
      if (!inRange) throw Refused{pathOf(key), range};
      out = static_cast<int>(v->get<std::int64_t>());
    }
  }

  // The length must equal the row's box count exactly, e.g. 3 countBoxes for a danGroup row. A bad
  // element is named by its own path, such as "danGroup.rows[0].countBoxes[1]".
  void readBools(std::string_view key, std::span<bool> out) const {
    if (const json* v = find(key)) {
      const std::size_t n = out.size();
      const std::string shape = "must be an array of exactly " + std::to_string(n) + " booleans";
      if (!v->is_array() || v->size() != n) throw Refused{pathOf(key), shape};
      for (std::size_t i = 0; i < n; ++i) {
        if (!(*v)[i].is_boolean()) throw Refused{pathOf(key) + "[" + std::to_string(i) + "]", "must be true or false"};
        out[i] = (*v)[i].get<bool>();
      }
    }
  }

 private:
  // A reference into the document, so a reader must not outlive it.
  json& value_;
  std::string path_;
};

// Where a row lives in the file: its group's key, its own key (empty for the
// dan groups' "rows" arrays, where its index places it), and the names of its
// text and boxes. A row with bounds has them as "min" and "max".
struct FileKeys {
  std::string_view group;
  std::string_view row;
  std::string_view text;
  std::string_view boxes;
};

// Indexed by the group's enumeration value, so this table follows the enumeration's order.
std::string_view groupKeyOf(ConditionGroup g) {
  static constexpr std::string_view kKeys[] = {"danGroup", "danSumSpanProduct", "positionDigits", "shape", "extra"};
  return kKeys[static_cast<int>(g)];
}

// Rows in the dan, position and shape groups are settled by the first switch. Pattern and
// kill-list rows both take their name from kShapeRows by r.index. Any other row takes its name
// from kExtraRows by index and its text or box key from the second switch.
FileKeys fileKeysOf(RowRef r) {
  static constexpr std::string_view kShapeRows[] = {"bigSmall", "oddEven", "primeComposite", "sumTail",
                                                    "span",     "sum",     "twoDigit"};
  const std::string_view group = groupKeyOf(r.group);
  switch (rowKindOf(r)) {
    case RowKind::Dan:
    // An empty row key means the group holds its rows in a "rows" array, placed by index.
    case RowKind::DanSumSpanProduct: return {group, {}, "danText", "countBoxes"};
    // Index 0 is the tens digit; any other index is units.
    case RowKind::PositionDigits: return {group, r.index == 0 ? "tens" : "units", {}, "digitBoxes"};
    case RowKind::Pattern: return {group, kShapeRows[r.index], {}, "boxes"};
    case RowKind::KillList: return {group, kShapeRows[r.index], "text", {}};
    default: break;
  }
  static constexpr std::string_view kExtraRows[] = {"route",     "sizeClass", "form",    "repeat",
                                                    "neighbour", "sumSwing",  "omission"};
  const std::string_view key = kExtraRows[r.index];
  switch (rowKindOf(r)) {
    case RowKind::ValueBoxes: return {group, key, {}, "boxes"};
    case RowKind::LastDrawCount: return {group, key, {}, "countBoxes"};
    case RowKind::SumSwing: return {group, key, "text", {}};
    default: break;
  }
  // Rows of other kinds get no text or box key; their keys, such as mode or min and max, come from
  // what their RowView holds.
  return {group, key, {}, {}};
}

// Matches row.bounds by position: index 0 is min and index 1 is max.
constexpr std::string_view kBoundKeys[] = {"min", "max"};

// The known keys are built from the parts the row actually has, so a row without a mode refuses
// "mode". tolerant is always accepted and *row.tolerant is dereferenced for every row.
void readRow(json& value, const std::string& path, const FileKeys& keys, const RowView& row) {
  std::vector<std::string_view> known = {"tolerant"};
  if (row.text) known.push_back(keys.text);
  if (!row.boxes.empty()) known.push_back(keys.boxes);
  if (row.mode) known.push_back("mode");
  if (!row.bounds.empty()) known.insert(known.end(), std::begin(kBoundKeys), std::end(kBoundKeys));
  const ObjectReader r(value, path, known);
  if (row.text) r.readText(keys.text, *row.text);
  if (!row.boxes.empty()) r.readBools(keys.boxes, row.boxes);
  // Each bound is read on its own; min above max is accepted here.
  for (std::size_t b = 0; b < row.bounds.size(); ++b) r.readBound(kBoundKeys[b], row.bounds[b]);
  if (row.mode) r.readMode("mode", *row.mode);
  r.readBool("tolerant", *row.tolerant);
}

// A group whose rows live in "rows" may list fewer rows than rowCountOf allows; the rest keep
// their defaults. Other groups accept one key per row of the group in kAllRows.
void readGroup(json& value, ConditionGroup g, Conditions& c) {
  const std::string path(groupKeyOf(g));
  // Whether the group uses a "rows" array is judged from its row 0.
  const bool listed = fileKeysOf({g, 0}).row.empty();  // rows as an array
  std::vector<std::string_view> known = {"minMisses", "maxMisses"};
  // countRepeatsOnce is a known key only for groups where countRepeatsOnceOf gives a pointer.
  if (countRepeatsOnceOf(c, g)) known.push_back("countRepeatsOnce");
  if (listed) known.push_back("rows");
  for (RowRef r : kAllRows) {
    if (r.group == g && !listed) known.push_back(fileKeysOf(r).row);
  }
  const ObjectReader group(value, path, known);
  if (listed) {
    if (json* list = group.find("rows")) {
      const std::string rowsPath = group.pathOf("rows");
      const auto rows = static_cast<std::size_t>(rowCountOf(g));
      if (!list->is_array()) throw Refused{rowsPath, "must be an array of row objects"};
      if (list->size() > rows)
        throw Refused{rowsPath, "has " + std::to_string(list->size()) + " rows; at most " + std::to_string(rows)};
      for (std::size_t i = 0; i < list->size(); ++i) {
        const RowRef r{g, static_cast<int>(i)};
        // Entry i becomes row index i, with a path such as "danGroup.rows[2]".
        readRow((*list)[i], rowsPath + "[" + std::to_string(i) + "]", fileKeysOf(r), rowView(c, r));
      }
    }
  } else {
    for (RowRef r : kAllRows) {
      if (r.group != g) continue;
      const FileKeys keys = fileKeysOf(r);
      if (json* v = group.find(keys.row)) readRow(*v, group.pathOf(keys.row), keys, rowView(c, r));
    }
  }
  // Group-level keys are read after the rows, so a bad row is reported before a bad
  // countRepeatsOnce or misses value.
  if (bool* repeats = countRepeatsOnceOf(c, g)) group.readBool("countRepeatsOnce", *repeats);
  ToleranceRange& range = rangeOf(c, g);
  // Both bounds share the limit maxMissesItemOf gives, for example 6 for danGroup in the help
  // text.
  group.readMisses("minMisses", maxMissesItemOf(g), range.minMisses);
  group.readMisses("maxMisses", maxMissesItemOf(g), range.maxMisses);
}

// Starts from default Conditions, so "{}" or any absent group keeps the initial state.
Conditions readConditions(json& root) {
  Conditions c;
  const ObjectReader top(root, "", {"danGroup", "danSumSpanProduct", "positionDigits", "shape", "extra"});
  for (ConditionGroup g : kAllGroups) {
    if (json* v = top.find(groupKeyOf(g))) readGroup(*v, g, c);
  }
  return c;
}

const char* modeText(KeepMode m) { return m == KeepMode::Keep ? "keep" : "kill"; }

// Writes the same keys readRow accepts. tolerant is always written, and an empty bound is written
// as null, which readBound reads back as empty.
json rowJson(const FileKeys& keys, const ConstRowView& row) {
  json value = {{"tolerant", *row.tolerant}};
  if (row.text) value[std::string(keys.text)] = *row.text;
  // The span is copied into a vector<bool> so the library writes it as a JSON array.
  if (!row.boxes.empty()) value[std::string(keys.boxes)] = std::vector<bool>(row.boxes.begin(), row.boxes.end());
  if (row.mode) value["mode"] = modeText(*row.mode);
  for (std::size_t b = 0; b < row.bounds.size(); ++b) {
    value[std::string(kBoundKeys[b])] = row.bounds[b] ? json(*row.bounds[b]) : json(nullptr);
  }
  return value;
}

}  // namespace

// Lets the combination reader read one set without catching Refused; out is assigned only on
// success.
std::optional<ConditionFileError> readConditionObject(nlohmann::json& value, Conditions& out) {
  try {
    out = readConditions(value);
    return std::nullopt;
  } catch (const Refused& r) {
    return ConditionFileError{r.keyPath, r.problem};
  }
}

ConditionFileResult parseConditionFile(std::string_view text) {
  ConditionFileResult result;
  json root;
  json_reader::ReadError error;
  // Called without the member cap that the combination reader passes.
  if (!json_reader::read(text, root, error)) {
    result.error = error.syntax ? ConditionFileError{"", "is not valid UTF-8 JSON: " + error.problem}
                                : ConditionFileError{error.keyPath, error.problem};
    return result;
  }
  try {
    result.conditions = readConditions(root);
  } catch (const Refused& r) {
    // A refusal at the top level, such as a root that is not an object, has an empty path and is
    // shown as "(top level)".
    result.error = {r.keyPath.empty() ? "(top level)" : r.keyPath, r.problem};
  }
  return result;
}

// Walks the text byte by byte. Printable ASCII is copied, \n, \r and \t are escaped, and other
// controls and DEL become \xHH. A multi-byte sequence is kept only when it is well-formed UTF-8.
// The limit is checked before each item, so "abcd" with maxBytes 3 gives "abc…", while "abc" stays
// as it is.
std::string printableExcerpt(std::string_view text, std::size_t maxBytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t i = 0;
  const auto hexByte = [&](unsigned char b) {
    shown += "\\x";
    shown += kHex[b >> 4];
    shown += kHex[b & 15];
  };
  while (i < text.size()) {
    if (shown.size() >= maxBytes) {
      shown += "…";
      break;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\n') {
      shown += "\\n";
    } else if (b == '\r') {
      shown += "\\r";
    } else if (b == '\t') {
      shown += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      hexByte(b);
    } else if (b < 0x80) {
      shown += static_cast<char>(b);
    } else {
      // A well-formed UTF-8 sequence stays, except the C1 controls U+0080..U+009F.
      std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
      // A sequence cut off by the end of the text is treated as invalid.
      if (n > text.size() - i) n = 0;
      for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 0;
      }
      if (n >= 3) {
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        // Refuses overlong forms (E0 below A0, F0 below 90), surrogates (ED above 9F) and code
        // points past U+10FFFF (F4 above 8F).
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
          n = 0;
      }
      // C1 controls are encoded as C2 80 to C2 9F, and both bytes are shown as hex: U+0085 becomes
      // \xC2\x85.
      if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        hexByte(b);
        hexByte(static_cast<unsigned char>(text[i + 1]));
        i += 2;
        continue;
      }
      if (n == 0) {
        // Only this byte is escaped, and i advances by one so the next byte is examined afresh: a
        // lone 0x80 becomes \x80.
        hexByte(b);
      } else {
        shown.append(text.substr(i, n));
        i += n;
        continue;
      }
    }
    ++i;
  }
  return shown;
}

// Two passes. The first writes each group's misses and countRepeatsOnce, and the second places
// each row under its group. Rows that live in a "rows" array are pushed in kAllRows order, and
// readGroup reads entry i back as index i.
std::string writeConditionFile(const Conditions& c) {
  json root = json::object();
  // The extra group is written only when it is touched, so a file without it
  // reads and writes as it did before the group existed.
  const auto written = [&c](ConditionGroup g) { return g != ConditionGroup::Extra || c.extra != ExtraConditions{}; };
  for (ConditionGroup g : kAllGroups) {
    if (!written(g)) continue;
    json& group = root[std::string(groupKeyOf(g))];
    // Assigning the whole object creates the group key, which the row pass then fills.
    group = {{"minMisses", rangeOf(c, g).minMisses}, {"maxMisses", rangeOf(c, g).maxMisses}};
    if (const bool* repeats = countRepeatsOnceOf(c, g)) group["countRepeatsOnce"] = *repeats;
  }
  for (RowRef r : kAllRows) {
    // Rows of an untouched extra group are skipped too, so no "extra" key appears at all.
    if (!written(r.group)) continue;
    const FileKeys keys = fileKeysOf(r);
    json& group = root[std::string(keys.group)];
    if (keys.row.empty()) {
      group["rows"].push_back(rowJson(keys, rowView(c, r)));
    } else {
      group[std::string(keys.row)] = rowJson(keys, rowView(c, r));
    }
  }
  // Indented by 2 with a trailing newline, as writeCombinationFile also writes.
  return root.dump(2) + "\n";
}

// Describes the keys readGroup and readRow accept; key names and ranges here follow those readers
// and fileKeysOf.
std::string conditionFileKeysHelp() {
  return R"(Keys (all optional; an absent key keeps the panel's initial state):
  danGroup.rows[0..5]            {danText, countBoxes[3], mode, tolerant}   后二胆 rows
  danGroup.countRepeatsOnce      boolean (default true)                     重复算1个
  danGroup.minMisses/maxMisses   integer 0..6 (default 0)                   本级容错
  danSumSpanProduct.rows[0..3]   {danText, countBoxes[5], mode, tolerant}   胆合跨积 rows
  danSumSpanProduct.countRepeatsOnce, .minMisses/.maxMisses (0..4)
  positionDigits.tens/.units     {digitBoxes[10], mode, tolerant}           定胆 十位/个位
  positionDigits.minMisses/maxMisses   integer 0..2
  shape.bigSmall/.oddEven/.primeComposite   {boxes[4], mode, tolerant}      型态 patterns
  shape.sumTail, shape.span, shape.sum, shape.twoDigit
                                 {text, tolerant}                           杀和尾 杀跨度 杀和值 杀二码
  shape.minMisses/maxMisses      integer 0..7
  extra.route, extra.sizeClass   {boxes[9], mode, tolerant}                 012路, 大中小
      route boxes: 00 01 02 10 11 12 20 21 22 (tens mod 3, units mod 3);
      sizeClass boxes: 大大 大中 大小 中大 中中 中小 小大 小中 小小 (小 0-2, 中 3-6, 大 7-9)
  extra.form                     {boxes[4], mode, tolerant}                 形态 对子 连号 对码 杂号
  extra.repeat, extra.neighbour  {countBoxes[3], mode, tolerant}            重号, 邻号 (count 0 1 2)
  extra.sumSwing                 {text, tolerant}                           杀和值振幅 0..18
  extra.omission                 {min, max, mode, tolerant}                 遗漏 range
      min, max: null (open) or a whole number >= 0; no part when both null or min > max
  extra.minMisses/maxMisses      integer 0..7
  mode is "keep" (留) or "kill" (删); countBoxes default [false,true,true(,true,true)]
  (extra: all false); digitBoxes and boxes default all false; texts default "".
  重号, 邻号, 和值振幅 and 遗漏 compare with the newest draw of the history given
  (--history); without one they take no part.
)";
}

}  // namespace twostar
