#include "twostar/win32/page.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kPageClass[] = L"TwostarPage";

void registerPageClass() {
  static const bool registered = [] {
    registerWindowClasses();
    // The common controls the pages use beyond the panel's.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // each page replaces it with Page::proc
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPageClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

Page::Page(HWND parent, const RECT& area, const char* name) {
  registerPageClass();
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, wide(name).c_str(), WS_CHILD | WS_CLIPCHILDREN, area.left,
                            area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error(std::string("the page ") + name + " cannot be created");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Page::proc));
}

Page::~Page() {
  if (toolTips_) DestroyWindow(toolTips_);
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

HWND Page::control(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

std::vector<std::string> Page::controlNames() const {
  std::vector<std::string> names;
  for (const auto& [name, control] : controls_) names.push_back(name);
  return names;
}

HWND Page::add(const char* name, const wchar_t* windowClass, const std::string& text, DWORD style, int x, int y,
               int w, int h, DWORD exStyle) {
  const int id = nextId_++;
  HWND control = CreateWindowExW(exStyle, windowClass, withCrLf(wide(text)).c_str(), WS_CHILD | WS_VISIBLE | style,
                                 x, y, w, h, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!control) throw std::runtime_error(std::string("the control ") + name + " cannot be created");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont()), FALSE);
  if (!controls_.emplace(name, control).second) throw std::logic_error(std::string("two controls named ") + name);
  return control;
}

HWND Page::addButton(const char* name, const std::string& text, int x, int y, int w, int h) {
  return add(name, WC_BUTTONW, text, WS_TABSTOP | BS_PUSHBUTTON, x, y, w, h);
}

HWND Page::addGroup(const char* name, const std::string& title, int x, int y, int w, int h) {
  // The page clips its children out, and a group box does not paint its inside.
  return add(name, WC_BUTTONW, title, BS_GROUPBOX, x, y, w, h, WS_EX_TRANSPARENT);
}

HWND Page::addLabel(const char* name, const std::string& text, int x, int y, int w, int h) {
  return add(name, WC_STATICW, text, SS_LEFT | SS_NOPREFIX, x, y, w, h);
}

void Page::onCommand(HWND control, std::function<void(WORD)> handler) {
  commands_[GetDlgCtrlID(control)] = std::move(handler);
}

void Page::onNotify(HWND control, std::function<LRESULT(const NMHDR&)> handler) {
  notifications_[control] = std::move(handler);
}

void Page::onEnter(HWND control, std::function<void()> handler) { enterHandlers_[control] = std::move(handler); }

namespace {

bool isAutoRadio(HWND w) {
  return w && (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The radio buttons of `radio`'s group, in the order they were built.
std::vector<HWND> radioGroupOf(HWND radio) {
  HWND first = radio;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP) && isAutoRadio(GetWindow(first, GW_HWNDPREV))) {
    first = GetWindow(first, GW_HWNDPREV);
  }
  std::vector<HWND> group{first};
  for (HWND w = GetWindow(first, GW_HWNDNEXT); isAutoRadio(w) && !(GetWindowLongW(w, GWL_STYLE) & WS_GROUP);
       w = GetWindow(w, GW_HWNDNEXT)) {
    group.push_back(w);
  }
  return group;
}

// Only the chosen radio button of a group is a Tab stop.
void radioTabStops(HWND radio) {
  for (HWND w : radioGroupOf(radio)) {
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    const bool chosen = SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SetWindowLongW(w, GWL_STYLE, chosen ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

}  // namespace

bool Page::handleKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (!IsChild(window_, msg.hwnd) || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  if (isAutoRadio(msg.hwnd) &&
      (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_UP || msg.wParam == VK_DOWN)) {
    const std::vector<HWND> group = radioGroupOf(msg.hwnd);
    const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), msg.hwnd) - group.begin());
    const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
    HWND next = group[(at + (back ? group.size() - 1 : 1)) % group.size()];
    SetFocus(next);
    SendMessageW(next, BM_CLICK, 0, 0);
    return true;
  }
  if (msg.wParam != VK_TAB && msg.wParam != VK_RETURN) return false;
  if (msg.wParam == VK_RETURN) {
    const auto found = enterHandlers_.find(msg.hwnd);
    if (found == enterHandlers_.end()) return false;
    const auto handler = found->second;
    handler();
    return true;
  }
  // From the page's own child that holds the focused window (a combo box's edit, say).
  HWND from = msg.hwnd;
  while (GetParent(from) && GetParent(from) != window_) from = GetParent(from);
  if (HWND next = GetNextDlgTabItem(window_, from, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE)) {
    SetFocus(next);
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
  }
  return true;
}

void Page::addToolTip(HWND control, const std::string& text) {
  if (!toolTips_) toolTips_ = createToolTips(window_);
  if (toolTips_) setToolTipText(toolTips_, window_, control, text);
}

namespace {

// The hint lives in the box's window property "TwostarHint" until the box is gone.
constexpr wchar_t kHintProperty[] = L"TwostarHint";

LRESULT CALLBACK hintProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      const LRESULT done = DefSubclassProc(box, message, wParam, lParam);
      const auto* hint = static_cast<const wchar_t*>(GetPropW(box, kHintProperty));
      if (hint && GetWindowTextLengthW(box) == 0 && GetFocus() != box) {
        HDC dc = GetDC(box);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        RECT r;
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, hint, -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
      }
      return done;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(box, nullptr, TRUE); break;
    case WM_NCDESTROY:
      delete[] static_cast<wchar_t*>(RemovePropW(box, kHintProperty));
      RemoveWindowSubclass(box, hintProc, id);
      break;
    default: break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void Page::setHint(HWND box, const std::string& hint) {
  const std::wstring text = withCrLf(wide(hint));
  auto* kept = new wchar_t[text.size() + 1];
  std::copy(text.c_str(), text.c_str() + text.size() + 1, kept);
  delete[] static_cast<wchar_t*>(RemovePropW(box, kHintProperty));
  SetPropW(box, kHintProperty, kept);
  SetWindowSubclass(box, hintProc, 1, 0);
}

LRESULT Page::message(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK Page::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Page*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->window_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_COMMAND && lParam != 0) {
    if (HIWORD(wParam) == BN_CLICKED && isAutoRadio(reinterpret_cast<HWND>(lParam))) {
      radioTabStops(reinterpret_cast<HWND>(lParam));
    }
    const auto found = self->commands_.find(LOWORD(wParam));
    if (found != self->commands_.end()) {
      // The handler may replace the map's entries; run a copy.
      const auto handler = found->second;
      handler(HIWORD(wParam));
      return 0;
    }
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const auto found = self->notifications_.find(header->hwndFrom);
    if (found != self->notifications_.end()) {
      const auto handler = found->second;
      return handler(*header);
    }
  }
  return self->message(message, wParam, lParam);
}

std::string textOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return utf8(withoutCr(text));
}

void setTextOf(HWND window, const std::string& text) { SetWindowTextW(window, withCrLf(wide(text)).c_str()); }

void addListColumn(HWND list, int index, const std::string& title, int width, int format) {
  std::wstring text = wide(title);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  column.pszText = text.data();
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void setListCell(HWND list, int row, int column, const std::string& text) {
  std::wstring w = wide(text);
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = w.data();
  if (column == 0 && row >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) {
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  } else {
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

std::string comboItemText(HWND combo, int index) {
  const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return utf8(text);
}

void addComboItem(HWND combo, const std::string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

LRESULT rowBackgroundDraw(const NMHDR& header,
                          const std::function<std::optional<COLORREF>(std::size_t row)>& background) {
  if (header.code != NM_CUSTOMDRAW) return 0;
  // The notification is the list's to change: the colour is written back into it.
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    if (const auto colour = background(static_cast<std::size_t>(draw.nmcd.dwItemSpec))) draw.clrTextBk = *colour;
    return CDRF_NEWFONT;
  }
  return 0;
}

}  // namespace twostar::win32
