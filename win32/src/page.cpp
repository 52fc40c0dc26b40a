#include "twostar/win32/page.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "twostar/win32/desktop.h"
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
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, wide(name).c_str(), WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0,
                            0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error(std::string("the page ") + name + " cannot be created");
  placeControl(window_, area.left, area.top, area.right - area.left, area.bottom - area.top);
  keys_ = std::make_unique<KeyMap>(window_);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Page::proc));
}

Page::~Page() {
  keys_.reset();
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
  const int dpi = dpiOf(window_);
  HWND control = CreateWindowExW(exStyle, windowClass, withCrLf(wide(text)).c_str(), WS_CHILD | WS_VISIBLE | style,
                                 scaled(x, dpi), scaled(y, dpi), scaled(w, dpi), scaled(h, dpi), window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (!control) throw std::runtime_error(std::string("the control ") + name + " cannot be created");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont(dpi)), FALSE);
  placeControl(control, x, y, w, h);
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

void Page::onClick(HWND button, std::function<void()> handler) {
  onCommand(button, [handler = std::move(handler)](WORD code) {
    if (code == BN_CLICKED) handler();
  });
}

void Page::onNotify(HWND control, std::function<LRESULT(NMHDR&)> handler) {
  notifications_[control] = std::move(handler);
}

void Page::onCustomDraw(HWND list, std::function<LRESULT(NMLVCUSTOMDRAW&)> handler) {
  customDraws_[list] = std::move(handler);
}

void Page::onEnter(HWND control, std::function<void()> handler) { keys_->onEnter(control, std::move(handler)); }

namespace {

// Only the chosen radio button of a group is a Tab stop.
void radioTabStops(HWND radio) {
  for (HWND w : radioGroupOf(radio)) {
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    const bool chosen = SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SetWindowLongW(w, GWL_STYLE, chosen ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

}  // namespace

bool Page::handleKey(const MSG& msg) { return keys_->handle(msg); }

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
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW) {
      const auto found = self->customDraws_.find(header->hwndFrom);
      if (found != self->customDraws_.end()) {
        const auto handler = found->second;
        return handler(notificationAs<NMLVCUSTOMDRAW>(*header));
      }
    }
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
  column.cx = scaled(width, dpiOf(list));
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

LRESULT rowBackgroundDraw(NMLVCUSTOMDRAW& draw,
                          const std::function<std::optional<COLORREF>(std::size_t row)>& background) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    if (const auto colour = background(static_cast<std::size_t>(draw.nmcd.dwItemSpec))) draw.clrTextBk = *colour;
    return CDRF_NEWFONT;
  }
  return 0;
}

}  // namespace twostar::win32
