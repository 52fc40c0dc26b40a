/*
 * Implements the panel core's toolkit with native Win32 child windows. Each created control is
 * appended to controls_, and its index there is its ControlId. Its child window id is kFirstId
 * plus that index, so idOf can map a window back by subtracting and then checking the stored
 * handle. Frames and group boxes use a container class whose procedure forwards to
 * containerMessage through the toolkit pointer given at creation. containerMessage runs click
 * handlers, narrows digits on edits, picks background brushes by walking up parents, and draws
 * group box captions. registerWindowClasses must run before any container is created, and the
 * destructor frees the brushes the toolkit owns.
 */
#include "win32_toolkit.h"

#include <commctrl.h>

#include <algorithm>

#include "twostar/win32/desktop.h"
#include "twostar/win32/panel_window.h"
#include "twostar/text.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"TwostarContainer";

// Stores the toolkit pointer passed in CreateWindowExW's last argument when the window is first
// created, and forwards every later message to containerMessage once the toolkit has a window.
// Messages that arrive before WM_NCCREATE, or for a window created without a pointer, go to
// DefWindowProcW.
LRESULT CALLBACK containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* toolkit = reinterpret_cast<Win32Toolkit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (toolkit && toolkit->window()) return toolkit->containerMessage(hwnd, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

COLORREF rgb(panel::Colour c) { return RGB(c.red, c.green, c.blue); }

// True exactly when narrowDigit maps the character to a different one, so the conversion table
// lives in one place.
bool isWideDigit(wchar_t c) { return narrowDigit(static_cast<char16_t>(c)) != c; }

// The buffer gets one extra slot for the terminator. The string is then cut to the count actually
// copied, so a failing call, which returns 0, yields an empty string.
std::wstring windowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// The 16-character buffer holds "Edit"; longer class names are truncated and cannot match it.
bool isMultiLineEdit(HWND hwnd) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  return lstrcmpiW(cls, L"Edit") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE);
}

}  // namespace

// The static flag turns repeat calls into no-ops. The panel and container classes share one
// procedure and cursor because the same structure is reused with only the name changed. No
// background brush is set, so erasing is left to WM_ERASEBKGND in containerMessage.
void registerWindowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = containerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = Win32Toolkit::kPanelClass;
  RegisterClassExW(&wc);
  wc.lpszClassName = kContainerClass;
  RegisterClassExW(&wc);
}

Win32Toolkit::Win32Toolkit(PanelWindow& owner, HWND window) : owner_(owner), window_(window), keys_(window) {
  toolTips_ = createToolTips(window);
}

// Only GDI brushes are freed here; the child windows themselves are not destroyed by this
// destructor.
Win32Toolkit::~Win32Toolkit() {
  for (const Control& c : controls_) {
    if (c.background) DeleteObject(c.background);
  }
  if (windowBrush_) DeleteObject(windowBrush_);
}

// kNoControl stands for the panel window, so it can serve as a parent or be shown, moved or
// disabled like a control. Ids outside controls_ give nullptr.
HWND Win32Toolkit::hwnd(panel::ControlId id) const {
  if (id == panel::kNoControl) return window_;
  return id >= 0 && static_cast<std::size_t>(id) < controls_.size() ? controls_[static_cast<std::size_t>(id)].hwnd
                                                                    : nullptr;
}

// For example, a child with window id 1003 gives 3, but only if controls_[3] holds that very
// window; any other window gives kNoControl.
panel::ControlId Win32Toolkit::idOf(HWND child) const {
  const int id = GetDlgCtrlID(child) - kFirstId;
  return id >= 0 && static_cast<std::size_t>(id) < controls_.size() && controls_[static_cast<std::size_t>(id)].hwnd == child
             ? id
             : panel::kNoControl;
}

Win32Toolkit::Control* Win32Toolkit::find(panel::ControlId id) {
  return id >= 0 && static_cast<std::size_t>(id) < controls_.size() ? &controls_[static_cast<std::size_t>(id)] : nullptr;
}

// create and copyControl compute the id as controls_.size() before creating the window, so nothing
// may be added between that and this push.
panel::ControlId Win32Toolkit::add(Control control) {
  controls_.push_back(std::move(control));
  return static_cast<panel::ControlId>(controls_.size() - 1);
}

panel::ControlId Win32Toolkit::create(const panel::ControlEntry& e, panel::ControlId parentId) {
  using panel::Kind;
  HWND parent = hwnd(parentId);
  if (!parent) return panel::kNoControl;
  // The id is reserved before the window exists because it is baked into the window id as kFirstId
  // + id.
  const panel::ControlId id = static_cast<panel::ControlId>(controls_.size());
  const std::wstring caption = wide(e.caption);
  const wchar_t* cls = L"Button";
  DWORD style = WS_CHILD | (e.hidden ? 0 : WS_VISIBLE);
  DWORD exStyle = 0;
  int height = e.height;
  std::wstring text = caption;
  switch (e.kind) {
    case Kind::GroupBox:
    case Kind::Frame:
      cls = kContainerClass;
      style |= WS_CLIPSIBLINGS;
      exStyle = WS_EX_CONTROLPARENT;
      if (e.kind == Kind::GroupBox) text.clear();  // drawn by the box itself
      break;
    case Kind::Label:
      cls = L"Static";
      style |= SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX;
      break;
    case Kind::Edit:
      cls = L"Edit";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case Kind::MultiLineEdit:
      cls = L"Edit";
      style |= WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
      exStyle = WS_EX_CLIENTEDGE;
      // A multi-line edit control needs CR LF line breaks to show separate lines.
      text = withCrLf(caption);
      break;
    case Kind::CheckBox: style |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
    case Kind::RadioButton:
      // The two radio buttons of a row share a frame: the first starts the group.
      style |= BS_AUTORADIOBUTTON | (e.ticked ? WS_TABSTOP : 0);
      break;
    case Kind::ComboBox:
      cls = L"ComboBox";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      height = 200;  // the drop-down list; the box itself is sized below
      text.clear();
      break;
    case Kind::Button: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
  }
  // The window starts at zero size; placeControl sets its real place. Only container windows
  // receive the toolkit pointer, which containerProc picks up on WM_NCCREATE. The class comparison
  // is a pointer test that works because cls was assigned that same array.
  HWND w = CreateWindowExW(exStyle, cls, text.c_str(), style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + id)), GetModuleHandleW(nullptr),
                           cls == kContainerClass ? this : nullptr);
  // No entry is added on failure, so the next create reuses the same id.
  if (!w) return panel::kNoControl;
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont(dpiOf(window_))), FALSE);
  placeControl(w, e.x, e.y, e.width, height);
  switch (e.kind) {
    case Kind::Edit:
    case Kind::MultiLineEdit: SendMessageW(w, EM_SETLIMITTEXT, 0, 0); break;  // no length limit
    case Kind::CheckBox:
    case Kind::RadioButton: SendMessageW(w, BM_SETCHECK, e.ticked ? BST_CHECKED : BST_UNCHECKED, 0); break;
    case Kind::ComboBox:
      // The list holds the texts "0", "1" and so on, up to items - 1, and the first entry is
      // selected.
      for (int i = 0; i < e.items; ++i) SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
      SendMessageW(w, CB_SETCURSEL, 0, 0);
      // The box's own height comes from the entry, since height was set to the list height above.
      setClosedHeight(w, e.height);
      break;
    default: break;
  }
  Control control;
  control.hwnd = w;
  control.kind = e.kind;
  // The group box window has no text, so paintGroupBox draws this stored caption.
  if (e.kind == Kind::GroupBox) control.caption = caption;
  add(std::move(control));
  // This runs after add because setToolTip finds the control by id.
  if (!e.toolTip.empty()) setToolTip(id, e.toolTip);
  return id;
}

// Only check boxes can be copied. The copy gets the model's parent, styles minus WS_VISIBLE (so it
// starts hidden), text, size and font. It starts unticked and has no tag, handler or tool tip.
panel::ControlId Win32Toolkit::copyControl(panel::ControlId model) {
  const Control* m = find(model);
  if (!m || m->kind != panel::Kind::CheckBox) return panel::kNoControl;
  RECT r;
  GetWindowRect(m->hwnd, &r);
  HWND parent = GetParent(m->hwnd);
  const panel::ControlId id = static_cast<panel::ControlId>(controls_.size());
  const DWORD style = (static_cast<DWORD>(GetWindowLongW(m->hwnd, GWL_STYLE)) & ~WS_VISIBLE) | WS_CHILD;
  HWND w = CreateWindowExW(static_cast<DWORD>(GetWindowLongW(m->hwnd, GWL_EXSTYLE)), L"Button", windowText(m->hwnd).c_str(),
                           style, 0, 0, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + id)), GetModuleHandleW(nullptr),
                           nullptr);
  if (!w) return panel::kNoControl;
  SendMessageW(w, WM_SETFONT, SendMessageW(m->hwnd, WM_GETFONT, 0, 0), FALSE);
  SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  copyPlace(m->hwnd, w);
  Control control;
  control.hwnd = w;
  control.kind = m->kind;
  return add(std::move(control));
}

std::string Win32Toolkit::text(panel::ControlId id) {
  const Control* c = find(id);
  if (!c || (c->kind != panel::Kind::Edit && c->kind != panel::Kind::MultiLineEdit)) return {};
  // Carriage returns are removed, so multi-line text comes back with plain LF breaks.
  return utf8(withoutCr(windowText(c->hwnd)));
}

void Win32Toolkit::setText(panel::ControlId id, std::string_view text) {
  const Control* c = find(id);
  if (!c || (c->kind != panel::Kind::Edit && c->kind != panel::Kind::MultiLineEdit)) return;
  // The program's own texts are written as they are: only the user's typing is narrowed.
  narrowing_ = true;
  SetWindowTextW(c->hwnd, withCrLf(wide(text)).c_str());
  narrowing_ = false;
}

// An indeterminate state counts as not ticked, and so does any control that is not a check box or
// radio button.
bool Win32Toolkit::ticked(panel::ControlId id) {
  const Control* c = find(id);
  return c && (c->kind == panel::Kind::CheckBox || c->kind == panel::Kind::RadioButton) &&
         SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Toolkit::setTicked(panel::ControlId id, bool ticked) {
  const Control* c = find(id);
  if (!c) return;
  if (c->kind == panel::Kind::CheckBox) SendMessageW(c->hwnd, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (c->kind == panel::Kind::RadioButton) {
    // Selecting one radio button of a frame clears the other, as a click does.
    if (ticked) {
      // Every radio button known to the toolkit under the same parent is cleared, whatever the
      // order of the siblings.
      for (HWND sibling = GetWindow(GetParent(c->hwnd), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const Control* other = find(idOf(sibling));
        if (other && other->kind == panel::Kind::RadioButton && sibling != c->hwnd)
          SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
      }
    }
    SendMessageW(c->hwnd, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

int Win32Toolkit::selectedIndex(panel::ControlId id) {
  const Control* c = find(id);
  // A missing combo box and a combo box with no selection both read as index 0.
  if (!c || c->kind != panel::Kind::ComboBox) return 0;
  const auto index = SendMessageW(c->hwnd, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? 0 : static_cast<int>(index);
}

void Win32Toolkit::setSelectedIndex(panel::ControlId id, int index) {
  const Control* c = find(id);
  if (c && c->kind == panel::Kind::ComboBox) SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32Toolkit::caption(panel::ControlId id) {
  const Control* c = find(id);
  if (!c) return {};
  switch (c->kind) {
    // Group boxes keep their caption outside the window text. Frames, edits and combo boxes have
    // no caption here.
    case panel::Kind::GroupBox: return utf8(c->caption);
    case panel::Kind::Label:
    case panel::Kind::CheckBox:
    case panel::Kind::RadioButton:
    case panel::Kind::Button: return utf8(windowText(c->hwnd));
    default: return {};
  }
}

void Win32Toolkit::setCaption(panel::ControlId id, std::string_view caption) {
  Control* c = find(id);
  if (!c) return;
  switch (c->kind) {
    case panel::Kind::GroupBox:
      c->caption = wide(caption);
      // Repaints so paintGroupBox draws the new caption.
      InvalidateRect(c->hwnd, nullptr, TRUE);
      break;
    case panel::Kind::Label:
      SetWindowTextW(c->hwnd, wide(caption).c_str());
      // A static control on a coloured background leaves the old text unless repainted.
      InvalidateRect(c->hwnd, nullptr, TRUE);
      break;
    case panel::Kind::CheckBox:
    case panel::Kind::RadioButton:
    case panel::Kind::Button: SetWindowTextW(c->hwnd, wide(caption).c_str()); break;
    default: break;
  }
}

std::string Win32Toolkit::tag(panel::ControlId id) {
  const Control* c = find(id);
  return c ? c->tag : std::string();
}

void Win32Toolkit::setTag(panel::ControlId id, std::string_view tag) {
  if (Control* c = find(id)) c->tag = std::string(tag);
}

void Win32Toolkit::setVisible(panel::ControlId id, bool visible) {
  // SW_SHOWNA shows the window without activating it.
  if (HWND w = hwnd(id)) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Toolkit::setDisabled(panel::ControlId id, bool disabled) {
  if (HWND w = hwnd(id)) EnableWindow(w, disabled ? FALSE : TRUE);
}

void Win32Toolkit::setToolTip(panel::ControlId id, std::string_view toolTip) {
  HWND w = hwnd(id);
  Control* c = find(id);
  if (!toolTips_ || !w || !c) return;
  // Passes whether a tip was already set for this control, then records that it now has one.
  setToolTipText(toolTips_, window_, w, toolTip, c->hasToolTip);
  c->hasToolTip = true;
}

void Win32Toolkit::setBackground(panel::ControlId id, panel::Colour colour) {
  // The brush is made first, so an unknown id must delete it again below.
  HBRUSH brush = CreateSolidBrush(rgb(colour));
  if (id == panel::kNoControl) {
    // The old panel brush is freed only after the new one exists.
    if (windowBrush_) DeleteObject(windowBrush_);
    windowBrush_ = brush;
    windowColour_ = rgb(colour);
    InvalidateRect(window_, nullptr, TRUE);
    return;
  }
  Control* c = find(id);
  if (!c) {
    DeleteObject(brush);
    return;
  }
  // The control takes ownership of the new brush; the destructor frees it.
  if (c->background) DeleteObject(c->background);
  c->background = brush;
  c->colour = rgb(colour);
  InvalidateRect(c->hwnd, nullptr, TRUE);
}

void Win32Toolkit::move(panel::ControlId id, int x, int y) {
  if (HWND w = hwnd(id)) moveControl(w, x, y);
}

panel::ControlId Win32Toolkit::findByTag(int tag) {
  // Control order: creation order, containers before their contents.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    // Returns the first control whose tag number matches.
    if (panel::tagNumber(controls_[i].tag) == tag) return static_cast<panel::ControlId>(i);
  }
  return panel::kNoControl;
}

void Win32Toolkit::setFocusOrder(const std::vector<panel::ControlId>& order) {
  // Tab follows the window order inside each container; controls of one
  // container are put into the given order.
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Each control is placed just after its predecessor in the window order. For order {a, b, c},
    // b goes after a and then c after b. Pairs with different parents are skipped.
    HWND previous = hwnd(order[i - 1]), current = hwnd(order[i]);
    if (previous && current && GetParent(previous) == GetParent(current))
      SetWindowPos(current, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32Toolkit::onClick(panel::ControlId id, std::function<void()> handler) {
  if (Control* c = find(id)) c->onClick = std::move(handler);
}

void Win32Toolkit::onEnter(panel::ControlId id, std::function<void()> handler) {
  // Enter in a single-line edit box (a combo box's list keeps its Enter).
  if (Control* c = find(id); c && c->kind == panel::Kind::Edit) keys_.onEnter(c->hwnd, std::move(handler));
}

void Win32Toolkit::onRefreshKey(std::function<void()> handler) {
  for (unsigned modifiers : {KeyMap::kNone, KeyMap::kShift}) {
    // F5 with and without Shift both run the same handler, and each lambda holds its own copy of
    // it.
    keys_.onKey(VK_F5, modifiers, [handler](HWND) {
      handler();
      return true;
    });
  }
}

void Win32Toolkit::yield() { processPendingMessages(); }

std::string Win32Toolkit::putOnClipboard(std::string_view text) { return copyToClipboard(window_, text); }

void Win32Toolkit::messageBox(std::string_view text, std::string_view title, bool ok) {
  if (owner_.showMessage) owner_.showMessage(std::string(text), std::string(title), ok);
}

bool Win32Toolkit::openWebAddress(std::string_view address) {
  return owner_.openAddress && owner_.openAddress(std::string(address));
}

HBRUSH Win32Toolkit::backgroundOf(HWND w, COLORREF* colour) {
  // Walks from the window up through its parents and stops below the panel window. The first
  // control with its own brush wins, then the panel's brush, then the system button face. The
  // caller must not delete the returned brush, and colour must not be null.
  for (; w && w != window_; w = GetParent(w)) {
    const Control* c = find(idOf(w));
    if (c && c->background) {
      *colour = c->colour;
      return c->background;
    }
  }
  if (windowBrush_) {
    *colour = windowColour_;
    return windowBrush_;
  }
  *colour = GetSysColor(COLOR_BTNFACE);
  return GetSysColorBrush(COLOR_BTNFACE);
}

void Win32Toolkit::narrowDigits(panel::ControlId id) {
  // Full-width digits typed or pasted become ASCII digits, so that the box
  // shows what the filter reads.
  const Control* c = find(id);
  // narrowing_ is set while this function or setText writes text, so the EN_CHANGE caused by that
  // write returns here.
  if (!c || narrowing_) return;
  std::wstring text = windowText(c->hwnd);
  // Text with no wide digits is left alone, so ordinary typing does not reset the text or the
  // selection.
  if (std::none_of(text.begin(), text.end(), isWideDigit)) return;
  for (wchar_t& ch : text) {
    ch = static_cast<wchar_t>(narrowDigit(static_cast<char16_t>(ch)));
  }
  // Each character maps to exactly one character, so the saved selection offsets stay valid after
  // the text is rewritten.
  DWORD start = 0, end = 0;
  SendMessageW(c->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  narrowing_ = true;
  SetWindowTextW(c->hwnd, text.c_str());
  SendMessageW(c->hwnd, EM_SETSEL, start, end);
  narrowing_ = false;
}

void Win32Toolkit::paintGroupBox(HWND box, const Control& control) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(box, &ps);
  RECT r;
  GetClientRect(box, &r);
  const int dpi = dpiOf(box);
  HGDIOBJ oldFont = SelectObject(dc, panelFont(dpi));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  RECT frame = r;
  // The frame starts half a text line down, so its top edge runs through the middle of the
  // caption.
  frame.top = metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!control.caption.empty()) {
    COLORREF colour;
    HBRUSH brush = backgroundOf(box, &colour);
    SIZE size;
    GetTextExtentPoint32W(dc, control.caption.c_str(), static_cast<int>(control.caption.size()), &size);
    // The filled strip runs from 8 to 8 + text width + 4 scaled units, and the text starts at 10.
    // This leaves a 2-unit gap on each side that hides the frame line behind the caption.
    RECT text = {scaled(8, dpi), 0, scaled(8, dpi) + size.cx + scaled(4, dpi), metrics.tmHeight};
    FillRect(dc, &text, brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(dc, scaled(10, dpi), 0, control.caption.c_str(), static_cast<int>(control.caption.size()));
  }
  // The old font is restored before EndPaint releases the device context.
  SelectObject(dc, oldFont);
  EndPaint(box, &ps);
}

LRESULT Win32Toolkit::containerMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // For control notifications, lParam is the child window that sent them.
      const panel::ControlId id = idOf(reinterpret_cast<HWND>(lParam));
      Control* c = find(id);
      if (!c) break;
      if (HIWORD(wParam) == BN_CLICKED && c->onClick) {
        // A copy: the handler may run a long time and yield.
        const std::function<void()> handler = c->onClick;
        handler();
        return 0;
      }
      // Only edit controls send EN_CHANGE, so narrowing applies to edit boxes only.
      if (HIWORD(wParam) == EN_CHANGE) {
        narrowDigits(id);
        return 0;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
      // Edit boxes are always black on white, whatever colour their container has.
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels on their own colour; boxes, radio buttons and buttons on their container's.
      HWND child = reinterpret_cast<HWND>(lParam);
      // Read-only or disabled multi-line edits, which also send this message, keep the default
      // colouring.
      if (message == WM_CTLCOLORSTATIC && isMultiLineEdit(child)) break;
      COLORREF colour;
      HBRUSH brush = backgroundOf(child, &colour);
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, colour);
      // Disabled controls get the system grey text colour.
      SetTextColor(dc, IsWindowEnabled(child) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
      return reinterpret_cast<LRESULT>(brush);
    }
    case WM_ERASEBKGND: {
      COLORREF colour;
      RECT r;
      GetClientRect(container, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, backgroundOf(container, &colour));
      // Returning 1 tells the system the background has been erased.
      return 1;
    }
    case WM_PAINT: {
      const Control* c = find(idOf(container));
      if (c && c->kind == panel::Kind::GroupBox) {
        paintGroupBox(container, *c);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      if (container == window_) return 0;  // the panel closes with its host only
      break;
    default: break;
  }
  return DefWindowProcW(container, message, wParam, lParam);
}

}  // namespace twostar::win32
