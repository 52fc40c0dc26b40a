/*
 * A Page is a child window of one shared class; after creation its window procedure is swapped for
 * Page::proc, which finds the object through GWLP_USERDATA. Controls are made through add, which
 * requires unique names and hands out consecutive IDs. Handlers for WM_COMMAND (keyed by ID),
 * WM_NOTIFY (keyed by the sending window) and Enter (keyed by the control) sit in maps that proc
 * and keyProc look up. useKeys hooks only the controls that exist when it is called.
 */
#include "twostar/win32shell/page.h"

#include <commctrl.h>

#include <stdexcept>

#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kPageClass[] = L"TwostarPage";

void registerPageClass() {
  // The static local runs the registration once per process, after the shared classes are
  // registered.
  static const bool registered = [] {
    registerWindowClasses();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // each page replaces it with Page::proc
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPageClass;
    // If registration fails, it shows up as a failed CreateWindowExW in the Page constructor,
    // which then throws.
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

Page::Page(HWND parent, const RECT& area, const char* name) {
  registerPageClass();
  // WS_EX_CONTROLPARENT lets dialog-style navigation reach the page's controls. Without
  // WS_VISIBLE, the page starts hidden.
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, wide(name).c_str(), WS_CHILD | WS_CLIPCHILDREN, area.left,
                            area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error(std::string("the page ") + name + " cannot be created");
  // The pointer is stored before the procedure swap, so the first message that reaches Page::proc
  // already finds its object.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Page::proc));
}

Page::~Page() {
  if (IsWindow(window_)) {
    // Clearing the pointer first sends messages raised during destruction to DefWindowProcW
    // instead of a half-destroyed object.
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
  // The ID goes into the control's HMENU slot; onCommand later keys its handler by it.
  const int id = nextId_++;
  HWND control = CreateWindowExW(exStyle, windowClass, withCrLf(wide(text)).c_str(), WS_CHILD | WS_VISIBLE | style,
                                 x, y, w, h, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!control) throw std::runtime_error(std::string("the control ") + name + " cannot be created");
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont()), FALSE);
  // A duplicate name throws; the first control keeps the name.
  if (!controls_.emplace(name, control).second) throw std::logic_error(std::string("two controls named ") + name);
  return control;
}

HWND Page::addButton(const char* name, const std::string& text, int x, int y, int w, int h) {
  return add(name, WC_BUTTONW, text, WS_TABSTOP | BS_PUSHBUTTON, x, y, w, h);
}

HWND Page::addGroup(const char* name, const std::string& title, int x, int y, int w, int h) {
  return add(name, WC_BUTTONW, title, BS_GROUPBOX, x, y, w, h);
}

HWND Page::addLabel(const char* name, const std::string& text, int x, int y, int w, int h) {
  return add(name, WC_STATICW, text, SS_LEFT | SS_NOPREFIX, x, y, w, h);
}

void Page::onCommand(HWND control, std::function<void(WORD)> handler) {
  // A second handler for the same control replaces the first.
  commands_[GetDlgCtrlID(control)] = std::move(handler);
}

void Page::onNotify(HWND control, std::function<LRESULT(const NMHDR&)> handler) {
  notifications_[control] = std::move(handler);
}

// Only controls with WS_TABSTOP are hooked, so call this after adding them.
void Page::useKeys() {
  for (const auto& [name, control] : controls_) {
    if (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP)
      SetWindowSubclass(control, &Page::keyProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
}

void Page::onEnter(HWND control, std::function<void()> handler) { enterHandlers_[control] = std::move(handler); }

LRESULT CALLBACK Page::keyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR page) {
  auto* self = reinterpret_cast<Page*>(page);
  // A negative GetKeyState means the key is down. "plain" means neither Ctrl nor Alt is held.
  const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB && plain) {
        if (HWND next = GetNextDlgTabItem(self->window_, hwnd, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE)) {
          SetFocus(next);
          // Like dialog navigation, this selects the whole text of an edit control that is tabbed
          // into.
          if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
        }
        // Tab is swallowed even when no next item exists.
        return 0;
      }
      if (wParam == VK_RETURN && plain) {
        const auto found = self->enterHandlers_.find(hwnd);
        if (found != self->enterHandlers_.end()) {
          // A copy runs, because the handler may change enterHandlers_.
          const auto handler = found->second;
          handler();
          return 0;
        }
      }
      break;
    case WM_CHAR:
      // The characters of the keys handled above.
      if (wParam == L'\t' && plain) return 0;
      // Enter is swallowed only for controls with a handler; other controls still receive the
      // character.
      if (wParam == L'\r' && self->enterHandlers_.count(hwnd)) return 0;
      break;
    // The hook removes itself when its control is destroyed.
    case WM_NCDESTROY: RemoveWindowSubclass(hwnd, &Page::keyProc, 1); break;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT Page::message(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK Page::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Page*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // This falls back when no object is attached yet, when the pointer has been cleared, or when the
  // pointer belongs to another window.
  if (!self || self->window_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  // A nonzero lParam means the command came from a control rather than a menu or an accelerator.
  if (message == WM_COMMAND && lParam != 0) {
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
  // Everything else goes to the virtual message, which here defaults to DefWindowProcW.
  return self->message(message, wParam, lParam);
}

std::string textOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra character holds the terminator. The string is then cut to the count actually copied,
  // or to 0 on failure.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  // Carriage returns are removed, so the text comes back with LF line ends, mirroring the CR LF
  // that setTextOf adds.
  return utf8(withoutCr(text));
}

void setTextOf(HWND window, const std::string& text) { SetWindowTextW(window, withCrLf(wide(text)).c_str()); }

}  // namespace twostar::win32
