/*
 * Implements the windowless toolkit's calls on its vector of control records, where a control's id
 * is its index in that vector. create and copyControl only append, so ids stay stable and are
 * never reused. Lookups by name or by tag scan in creation order and return the first match.
 */
#include "fake_toolkit.h"

#include <algorithm>
#include <stdexcept>

namespace twostar::test {

FakeControl& FakeToolkit::named(const std::string& name) {
  for (FakeControl& c : controls) {
    if (c.entry.name == name) return c;
  }
  throw std::out_of_range("no control " + name);
}

panel::ControlId FakeToolkit::create(const panel::ControlEntry& entry, panel::ControlId parent) {
  // A refused name yields kNoControl and appends nothing, so the next created control still gets
  // index size().
  if (std::find(refuse.begin(), refuse.end(), entry.name) != refuse.end()) return panel::kNoControl;
  FakeControl c;
  c.entry = entry;
  c.parent = parent;
  c.ticked = entry.ticked;
  c.visible = !entry.hidden;
  c.toolTip = entry.toolTip;
  // Only edit kinds start with their caption as their text; other kinds start with empty text.
  if (entry.kind == panel::Kind::Edit || entry.kind == panel::Kind::MultiLineEdit) c.text = entry.caption;
  controls.push_back(std::move(c));
  return static_cast<panel::ControlId>(controls.size() - 1);
}

panel::ControlId FakeToolkit::copyControl(panel::ControlId model) {
  // The copy keeps kind, place, caption, parent and handlers but loses name, role, tick,
  // visibility and tag, so named() and findByTag() cannot find it until the caller sets them
  // again.
  FakeControl c = at(model);
  c.entry.name.clear();
  c.entry.role = panel::Role::None;
  c.ticked = false;
  c.visible = false;
  c.tag.clear();
  controls.push_back(std::move(c));
  return static_cast<panel::ControlId>(controls.size() - 1);
}

void FakeToolkit::setTicked(panel::ControlId id, bool ticked) {
  FakeControl& c = at(id);
  c.ticked = ticked;
  // Radio buttons are exclusive with the others of their container.
  if (ticked && c.entry.kind == panel::Kind::RadioButton) {
    for (FakeControl& other : controls) {
      // Only radio buttons sharing the same parent are cleared, and unticking a radio button
      // changes no other control.
      if (&other != &c && other.parent == c.parent && other.entry.kind == panel::Kind::RadioButton)
        other.ticked = false;
    }
  }
}

void FakeToolkit::setBackground(panel::ControlId id, panel::Colour colour) {
  // kNoControl stands for the window itself.
  if (id == panel::kNoControl) {
    windowBackground = colour;
  } else {
    at(id).background = colour;
  }
}

void FakeToolkit::move(panel::ControlId id, int x, int y) {
  at(id).entry.x = x;
  at(id).entry.y = y;
}

panel::ControlId FakeToolkit::findByTag(int tag) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Compares the number parsed from each tag, not the tag string; the first match in creation
    // order wins.
    if (panel::tagNumber(controls[i].tag) == tag) return static_cast<panel::ControlId>(i);
  }
  return panel::kNoControl;
}

void FakeToolkit::yield() {
  ++yields;
  if (onYield) onYield();
}

std::string FakeToolkit::putOnClipboard(std::string_view text) {
  clipboard.clear();
  // With clipboardAccepts false the clipboard ends empty and "" is returned, so a test can make a
  // copy fail.
  if (clipboardAccepts) clipboard = text;
  return clipboard;
}

void FakeToolkit::messageBox(std::string_view text, std::string_view, bool ok) {
  messages.push_back((ok ? "ok:" : "fail:") + std::string(text));
}

bool FakeToolkit::openWebAddress(std::string_view address) {
  if (browserOpens) opened.emplace_back(address);
  return browserOpens;
}

}  // namespace twostar::test
