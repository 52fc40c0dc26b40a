/*
 * Builds the panel's controls through an abstract Toolkit from the panel description, then
 * resolves each control the core needs by its role into per-row and per-group handles, throwing
 * logic_error if one is absent or of the wrong kind. Afterwards it fills the candidate pool and
 * makes the run-time digit and pattern boxes by copying each row's hidden template. Each box gets
 * a numeric tag that follows a number stored in its row frame's tag. It then wires buttons and
 * keys to commands. A run goes through generate, which disables the Generate button for its
 * duration and lets the engine read live values through the nested Inputs object; stopRun makes
 * those reads return untouched-panel values.
 */
#include "twostar/panel/panel.h"

#include <limits>
#include <stdexcept>

#include "twostar/fill.h"
#include "twostar/report.h"
#include "twostar/radix.h"
#include "twostar/rows.h"

namespace twostar::panel {

namespace {

// Linear search; an empty list gives false.
bool isOneOf(Kind k, std::initializer_list<Kind> kinds) {
  for (Kind x : kinds) {
    if (x == k) return true;
  }
  return false;
}

// Restores a flag and a button however a run ends (an exception included).
class RunGuard {
 public:
  // The flag is set before the button is disabled, and the destructor undoes both in reverse
  // order.
  RunGuard(Toolkit& toolkit, ControlId button, bool& running) : toolkit_(toolkit), button_(button), running_(running) {
    running_ = true;
    toolkit_.setDisabled(button_, true);
  }
  ~RunGuard() {
    toolkit_.setDisabled(button_, false);
    running_ = false;
  }
  // Copying is deleted so exactly one object restores the flag and the button.
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  Toolkit& toolkit_;
  ControlId button_;
  bool& running_;
};

}  // namespace

// Reads only the leading decimal digits and stops at the first non-digit, so "12ab" gives 12 and
// an empty or non-digit start gives 0. The long long accumulator cannot overflow before the check,
// and values past INT_MAX saturate to INT_MAX.
int tagNumber(std::string_view tag) {
  long long value = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

// ConditionInputs over the toolkit: each value is read from its control when
// the engine asks for it. After stop() every read gives the untouched panel's
// value and yield does nothing.
class Panel::Inputs : public ConditionInputs {
 public:
  // Holds references only; the Panel owns this object through inputs_, so the panel outlives it.
  explicit Inputs(Panel& panel) : panel_(panel), kit_(panel.toolkit_) {}

  // The engine reads values through these methods as it goes, so stopping mid-run makes every
  // later read untouched and turns yield into a no-op.
  void stop() { stopped_ = true; }
  // Called at the start of each generate so that an earlier stop does not carry into the new run.
  void resume() { stopped_ = false; }

  // Rows and groups that are not on the panel (the extra group) answer as
  // untouched, so they take no part in the panel's runs.
  bool tolerant(RowRef row) override { return !stopped_ && onPanel(row) && kit_.ticked(panel_.row(row).tolerant.id); }
  // Stopped or off-panel rows read as kept; a row whose keep handle is kNoControl reads as not
  // ticked.
  bool keepTicked(RowRef row) override {
    if (stopped_ || !onPanel(row)) return true;
    const TickHandle keep = panel_.row(row).keep;
    return keep.id != kNoControl && kit_.ticked(keep.id);
  }
  std::string text(RowRef row) override {
    if (stopped_ || !onPanel(row)) return {};
    const EditHandle edit = panel_.row(row).edit;
    return edit.id == kNoControl ? std::string() : kit_.text(edit.id);
  }
  // count indexes countBoxes with at(), so a count outside the array throws out_of_range instead
  // of reading a stray handle.
  bool countBox(RowRef row, int count) override {
    return !stopped_ && onPanel(row) && kit_.ticked(panel_.row(row).countBoxes.at(static_cast<std::size_t>(count)).id);
  }
  bool countRepeatsOnce(ConditionGroup group) override {
    if (stopped_ || !onPanel(group)) return true;
    const TickHandle box = panel_.group(group).repeatsOnce;
    return box.id != kNoControl && kit_.ticked(box.id);
  }
  // The combo box's selected index is used as the miss count itself; stopped or off-panel groups
  // give 0.
  int minMisses(ConditionGroup group) override {
    return stopped_ || !onPanel(group) ? 0 : kit_.selectedIndex(panel_.group(group).minMisses.id);
  }
  int maxMisses(ConditionGroup group) override {
    return stopped_ || !onPanel(group) ? 0 : kit_.selectedIndex(panel_.group(group).maxMisses.id);
  }
  // The box is found through the row frame's tag (see runTimeBox); a box with no control reads as
  // unticked.
  bool boxTicked(RowRef row, int box) override {
    if (stopped_ || !onPanel(row)) return false;
    const ControlId id = panel_.runTimeBox(row, box);
    return id != kNoControl && kit_.ticked(id);
  }
  std::string boxCaption(RowRef row, int box) override {
    if (stopped_ || !onPanel(row)) return {};
    const ControlId id = panel_.runTimeBox(row, box);
    return id == kNoControl ? std::string() : kit_.caption(id);
  }
  // Outputs are not gated by stopped_, so a stopped run can still write its result and count.
  void setResultText(std::string_view text) override { kit_.setText(panel_.result_.id, text); }
  void setCountCaption(std::string_view caption) override { kit_.setCaption(panel_.count_.id, caption); }
  void yield() override {
    if (!stopped_) kit_.yield();
  }

 private:
  // Linear scan of kPanelGroups.
  static bool onPanel(ConditionGroup group) {
    for (ConditionGroup g : kPanelGroups) {
      if (g == group) return true;
    }
    return false;
  }
  static bool onPanel(RowRef row) { return onPanel(row.group); }

  Panel& panel_;
  Toolkit& kit_;
  bool stopped_ = false;
};

// The order matters: resolve needs the built controls, connectCommands needs the resolved handles,
// and setFocusOrder needs the run-time boxes that onPanelCreated makes.
Panel::Panel(Toolkit& toolkit, EngineData& engine)
    : toolkit_(toolkit), engine_(engine), inputs_(std::make_unique<Inputs>(*this)) {
  toolkit_.setBackground(kNoControl, panelBlue);
  build();
  resolve();
  connectCommands();
  onPanelCreated();
  setFocusOrder();
}

Panel::~Panel() = default;

// A parent is looked up by name among controls already built, so every container must come before
// its contents in the description. A missing parent or a failed creation throws.
void Panel::build() {
  for (const ControlEntry& e : panelDescription()) {
    ControlId parent = kNoControl;
    if (!e.parent.empty()) {
      parent = control(e.parent);
      if (parent == kNoControl) throw std::logic_error("panel: container " + e.parent + " of " + e.name + " is missing");
    }
    const ControlId id = toolkit_.create(e, parent);
    if (id == kNoControl) throw std::logic_error("panel: the toolkit could not make " + e.name);
    byName_.emplace(e.name, id);
  }
}

// Unknown names give kNoControl rather than throwing; resolve turns that into an error where it
// matters.
ControlId Panel::control(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? kNoControl : it->second;
}

void Panel::resolve() {
  // Every control the core uses, found by its role. A missing one is a
  // broken description or toolkit: fail here, never read it as a default.
  const auto find = [this](Role role, RowRef row, int index, std::initializer_list<Kind> kinds) {
    // findEntry may give null; the entry must also have a built control whose kind is in the
    // allowed list.
    const ControlEntry* e = findEntry(role, row, index);
    const ControlId id = e ? control(e->name) : kNoControl;
    if (!e || id == kNoControl || !isOneOf(e->kind, kinds))
      throw std::logic_error("panel: no control of role " + std::to_string(static_cast<int>(role)) + " for " +
                             rowName(row));
    return id;
  };
  const std::initializer_list<Kind> edits = {Kind::Edit, Kind::MultiLineEdit};
  const std::initializer_list<Kind> ticks = {Kind::CheckBox, Kind::RadioButton};
  // Each row gets only the handles its kind uses. Handles that are not set keep their default, and
  // later code tests frame.id and keep.id against kNoControl to tell the kinds apart.
  for (RowRef r : kPanelRows) {
    RowControls& c = rows_[static_cast<std::size_t>(rowOrdinal(r))];
    c.tolerant = {find(Role::Tolerant, r, 0, ticks)};
    const RowKind kind = rowKindOf(r);
    if (kind != RowKind::KillList) {
      c.keep = {find(Role::Keep, r, 0, {Kind::RadioButton})};
      c.kill = {find(Role::Kill, r, 0, {Kind::RadioButton})};
    }
    if (kind == RowKind::Dan || kind == RowKind::DanSumSpanProduct || kind == RowKind::KillList)
      c.edit = {find(Role::RowEdit, r, 0, edits)};
    if (kind == RowKind::Dan || kind == RowKind::DanSumSpanProduct) {
      // Dan rows have 3 count boxes and DanSumSpanProduct rows have 5; both are indexed from 0.
      const int counts = kind == RowKind::Dan ? 3 : 5;
      for (int n = 0; n < counts; ++n) c.countBoxes[static_cast<std::size_t>(n)] = {find(Role::CountBox, r, n, ticks)};
    }
    if (kind == RowKind::PositionDigits || kind == RowKind::Pattern) {
      c.frame = {find(Role::RowFrame, r, 0, {Kind::Frame})};
      c.templateBox = {find(Role::TemplateBox, r, 0, {Kind::CheckBox})};
    }
    if (kind == RowKind::KillList) {
      c.fill = {find(Role::Fill, r, 0, {Kind::Button})};
      c.clear = {find(Role::Clear, r, 0, {Kind::Button})};
    }
  }
  for (ConditionGroup g : kPanelGroups) {
    GroupControls& c = groups_[static_cast<std::size_t>(g)];
    c.minMisses = {find(Role::MinMisses, {g, 0}, 0, {Kind::ComboBox})};
    c.maxMisses = {find(Role::MaxMisses, {g, 0}, 0, {Kind::ComboBox})};
    // A default Conditions is queried only to learn whether this group has a repeats-once field;
    // the checkbox is resolved only when it does.
    if (countRepeatsOnceOf(Conditions{}, g)) c.repeatsOnce = {find(Role::RepeatsOnce, {g, 0}, 0, {Kind::CheckBox})};
  }
  // Panel-wide controls are keyed with a default RowRef.
  result_ = {find(Role::ResultBox, {}, 0, {Kind::MultiLineEdit})};
  count_ = {find(Role::CountLabel, {}, 0, {Kind::Label})};
  generate_ = {find(Role::Generate, {}, 0, {Kind::Button})};
  copy_ = {find(Role::Copy, {}, 0, {Kind::Button})};
  visitBlog_ = {find(Role::VisitBlog, {}, 0, {Kind::Button})};
}

// Uses at(), so a row outside rows_ throws out_of_range.
const RowControls& Panel::row(RowRef row) const { return rows_.at(static_cast<std::size_t>(rowOrdinal(row))); }

const GroupControls& Panel::group(ConditionGroup group) const {
  return groups_.at(static_cast<std::size_t>(group));
}

void Panel::onPanelCreated() {
  // The candidate pool build yields to the toolkit from inside its work, keeping the panel
  // responsive while it runs.
  buildCandidatePool(engine_, [this] { toolkit_.yield(); });
  // Frame tags, then each row's boxes: the boxes of a row get the tags that
  // follow the number in its frame's tag.
  const RowRef boxRows[] = {{ConditionGroup::PositionDigits, 0}, {ConditionGroup::PositionDigits, 1},
                            {ConditionGroup::Shape, 0}, {ConditionGroup::Shape, 1}, {ConditionGroup::Shape, 2}};
  for (RowRef r : boxRows) {
    // The frame's tag is set before createBoxes advances the counter. With the counter at N, the
    // first digit row's frame gets prefix+N and its boxes get N+1…N+10. The next frame gets
    // prefix+(N+10), and so on through the three pattern rows at 4 boxes each.
    toolkit_.setTag(row(r).frame.id, std::string(kStartTagPrefix) + std::to_string(tagCounter_));
    createBoxes(r, r.group == ConditionGroup::PositionDigits ? 10 : 4);
  }
  recolour();
}

// Each box copies the row's hidden template, is placed on a grid, tagged with the next counter
// value, shown, and captioned. Its tooltip is the row's tip, a space, then the caption.
void Panel::createBoxes(RowRef r, int count) {
  const bool digits = r.group == ConditionGroup::PositionDigits;
  const std::string toolTip =
      digits ? digitBoxToolTip(static_cast<DigitPosition>(r.index)) : patternBoxToolTip(patternKindOf(r.index));
  for (int i = 1; i <= count; ++i) {
    // Yields before each copy, since creating controls one by one can take a while.
    toolkit_.yield();
    const ControlId box = toolkit_.copyControl(row(r).templateBox.id);
    if (box == kNoControl) throw std::logic_error("panel: the toolkit could not copy a box of " + rowName(r));
    if (digits) {
      // Digit boxes sit in one line: i=1 at (40,0), i=10 at (256,0).
      toolkit_.move(box, (i - 1) % 10 * 24 + 40, (i - 1) / 10 * 20);
    } else {
      // Pattern boxes sit in one line: i=1 at (8,4), i=4 at (140,4).
      toolkit_.move(box, (i - 1) % 4 * 44 + 8, (i - 1) / 4 * 20 + 4);
    }
    // Pre-increment, so the first box is one past the frame's number, matching the +1 in
    // runTimeBox.
    toolkit_.setTag(box, std::to_string(++tagCounter_));
    toolkit_.setVisible(box, true);
    std::string caption;
    if (digits) {
      caption = std::to_string(i - 1);
    } else {
      // i-1 in base 2 with two digits, 0 and 1 written as the kind's two symbols.
      static const char* const kSymbols[3][2] = {{"大", "小"}, {"奇", "偶"}, {"质", "合"}};
      // Padding with zeros and keeping the last two characters gives two bits even when the
      // conversion is short. For i=3, "2" becomes "10", which gives the second symbol then the
      // first.
      const std::string binary = "0000" + convertRadix(std::to_string(i - 1), 10, 2);
      // A '0' bit picks the first symbol of the row's pair; any other character picks the second.
      for (char bit : binary.substr(binary.size() - 2)) caption += kSymbols[r.index][bit == '0' ? 0 : 1];
    }
    toolkit_.setCaption(box, caption);
    std::string boxTip = toolTip;
    boxTip += ' ';
    boxTip += caption;
    toolkit_.setToolTip(box, boxTip);
  }
}

// Repaints frames whose name starts with the given prefix, plus every label, after the run-time
// boxes exist.
void Panel::recolour() {
  for (const ControlEntry& e : panelDescription()) {
    const bool frame = e.kind == Kind::Frame && e.name.starts_with("外形框");
    if (frame || e.kind == Kind::Label) toolkit_.setBackground(control(e.name), panelBlue);
  }
}

// Strips every occurrence of the prefix from the frame's tag, parses the remaining number, and
// adds the 0-based box index plus one. For a frame tagged prefix+10, box 3 is the control tagged
// 14. The caller checks for kNoControl when no control has that tag.
ControlId Panel::runTimeBox(RowRef r, int box) {
  std::string tag = toolkit_.tag(row(r).frame.id);
  // The number after the prefix (the prefix removed wherever it stands).
  for (std::size_t at = tag.find(kStartTagPrefix); at != std::string::npos; at = tag.find(kStartTagPrefix))
    tag.erase(at, kStartTagPrefix.size());
  return toolkit_.findByTag(tagNumber(tag) + box + 1);
}

void Panel::connectCommands() {
  // The four kill-list rows follow kFirstKillListRow in the Shape group. r is captured by value so
  // each lambda keeps its own row.
  for (int i = 0; i < 4; ++i) {
    const RowRef r{ConditionGroup::Shape, kFirstKillListRow + i};
    toolkit_.onClick(row(r).fill.id, [this, r] { fill(r); });
    toolkit_.onClick(row(r).clear.id, [this, r] { clear(r); });
  }
  toolkit_.onClick(generate_.id, [this] { generate(); });
  toolkit_.onClick(copy_.id, [this] { copyResult(); });
  toolkit_.onClick(visitBlog_.id, [this] { visitBlog(); });
  // Enter in a single-line box and F5 anywhere run "做号".
  for (const ControlEntry& e : panelDescription()) {
    if (e.kind == Kind::Edit) toolkit_.onEnter(control(e.name), [this] { generate(); });
  }
  toolkit_.onRefreshKey([this] { generate(); });
}

void Panel::setFocusOrder() {
  // The description lists the controls group by group, row by row, left to
  // right; the run-time boxes stand where their hidden template stands.
  std::vector<ControlId> order;
  for (const ControlEntry& e : panelDescription()) {
    // The template entry is replaced by its 10 digit or 4 pattern boxes, found through runTimeBox,
    // so they take its place in the order.
    if (e.role == Role::TemplateBox) {
      for (int box = 0; box < (e.row.group == ConditionGroup::PositionDigits ? 10 : 4); ++box)
        order.push_back(runTimeBox(e.row, box));
      continue;
    }
    // Hidden entries and non-focusable containers and labels are left out of the focus order.
    if (e.hidden || isOneOf(e.kind, {Kind::GroupBox, Kind::Frame, Kind::Label})) continue;
    order.push_back(control(e.name));
  }
  toolkit_.setFocusOrder(order);
}

void Panel::generate() {
  // Stops re-entry: Enter, F5 or a click handled during a yield inside the run would otherwise
  // start a second run.
  if (running_) return;
  {
    // The inner scope ends the guard before runFinished, so the button is enabled and running_ is
    // false when the callback runs. If runFilter throws, the guard still restores both and
    // runFinished is skipped.
    const RunGuard guard(toolkit_, generate_.id, running_);
    inputs_->resume();
    runFilter(engine_, *inputs_);
  }
  if (runFinished) runFinished();
}

// Does not end the run itself; the engine simply sees untouched inputs and no yields from then on.
void Panel::stopRun() { inputs_->stop(); }

void Panel::copyResult() {
  const std::string text = toolkit_.text(result_.id);
  // Report success only when the clipboard really holds the text.
  if (toolkit_.putOnClipboard(text) == text) {
    toolkit_.messageBox(kCopied, "OK", true);
  } else {
    toolkit_.messageBox(kCopyFailed, "复制", false);
  }
}

void Panel::visitBlog() {
  // On failure the message shows the address so it can be opened by hand.
  if (!toolkit_.openWebAddress(webAddress())) toolkit_.messageBox(std::string(kNoBrowser) + webAddress(), "访问博客", false);
}

// SumTail and Span share the digit list; Sum and TwoDigit get a yield callback because building
// their text can take longer. A kind matched by no case leaves the text empty, which clears the
// edit.
void Panel::fill(RowRef r) {
  const auto yield = [this] { toolkit_.yield(); };
  std::string text;
  switch (killListKindOf(r.index)) {
    case KillListKind::SumTail:
    case KillListKind::Span: text = digitFillText(); break;
    case KillListKind::Sum: text = sumFillText(yield); break;
    case KillListKind::TwoDigit: text = twoDigitFillText(yield); break;
  }
  toolkit_.setText(row(r).edit.id, text);
}

void Panel::clear(RowRef r) { toolkit_.setText(row(r).edit.id, {}); }

// Reads the toolkit directly rather than through Inputs, so the result is not affected by stopRun.
// rowView gives null pointers for fields a row lacks.
Conditions Panel::conditions() {
  Conditions c;
  for (RowRef r : kPanelRows) {
    const RowControls& controls = row(r);
    const RowView v = rowView(c, r);
    *v.tolerant = toolkit_.ticked(controls.tolerant.id);
    // Keep when the keep radio is ticked, otherwise Kill.
    if (v.mode) *v.mode = toolkit_.ticked(controls.keep.id) ? KeepMode::Keep : KeepMode::Kill;
    if (v.text) *v.text = toolkit_.text(controls.edit.id);
    // Rows with a frame use run-time boxes found by tag; other rows use their count boxes. A box
    // with no control reads as unticked.
    const bool runTime = controls.frame.id != kNoControl;
    for (std::size_t i = 0; i < v.boxes.size(); ++i) {
      const ControlId box = runTime ? runTimeBox(r, static_cast<int>(i)) : controls.countBoxes[i].id;
      v.boxes[i] = box != kNoControl && toolkit_.ticked(box);
    }
  }
  for (ConditionGroup g : kPanelGroups) {
    const GroupControls& controls = group(g);
    // Both combo indexes are stored directly as the group's miss range.
    rangeOf(c, g) = {toolkit_.selectedIndex(controls.minMisses.id), toolkit_.selectedIndex(controls.maxMisses.id)};
    if (bool* repeats = countRepeatsOnceOf(c, g)) *repeats = toolkit_.ticked(controls.repeatsOnce.id);
  }
  return c;
}

void Panel::setConditions(const Conditions& c) {
  for (RowRef r : kPanelRows) {
    const RowControls& controls = row(r);
    const ConstRowView v = rowView(c, r);
    toolkit_.setTicked(controls.tolerant.id, *v.tolerant);
    // Only the radio matching the mode is ticked; unticking its partner is left to the toolkit's
    // radio behaviour.
    if (v.mode) toolkit_.setTicked((*v.mode == KeepMode::Keep ? controls.keep : controls.kill).id, true);
    if (v.text) toolkit_.setText(controls.edit.id, *v.text);
    const bool runTime = controls.frame.id != kNoControl;
    for (std::size_t i = 0; i < v.boxes.size(); ++i) {
      const ControlId box = runTime ? runTimeBox(r, static_cast<int>(i)) : controls.countBoxes[i].id;
      if (box != kNoControl) toolkit_.setTicked(box, v.boxes[i]);
    }
  }
  for (ConditionGroup g : kPanelGroups) {
    const GroupControls& controls = group(g);
    toolkit_.setSelectedIndex(controls.minMisses.id, rangeOf(c, g).minMisses);
    toolkit_.setSelectedIndex(controls.maxMisses.id, rangeOf(c, g).maxMisses);
    if (const bool* repeats = countRepeatsOnceOf(c, g)) toolkit_.setTicked(controls.repeatsOnce.id, *repeats);
  }
  // The result and count are reset so that an old result never stands beside newly loaded
  // conditions.
  toolkit_.setText(result_.id, {});
  toolkit_.setCaption(count_.id, "共   注");
}

ConditionInputs& Panel::inputs() { return *inputs_; }

std::string Panel::resultText() { return toolkit_.text(result_.id); }

// Parses whatever is currently in the result box.
NumberSet Panel::resultNumbers() { return readNumberList(resultText()).numbers; }

}  // namespace twostar::panel
