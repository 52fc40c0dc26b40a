/*
 * Lays child controls out in 96-DPI units, scales them to each window's DPI, and sends key-downs
 * through registered key maps before normal dispatch. placeControl, moveControl and
 * setClosedHeight store places as window properties. applyPlace reads them back to size a control
 * at a given DPI. relayout walks every descendant on a DPI change: it swaps the cached panel font,
 * reapplies the kept place and rescales report-list columns. Panel fonts are cached per DPI in a
 * static map for the whole run. Each KeyMap registers itself in a static list while it lives, and
 * processPendingMessages and handleProgramKeys offer it key-downs, innermost root first.
 */
#include "twostar/win32/desktop.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

// A function of user32.dll that older Windows lacks, or null.
template <class Function>
Function user32Function(const char* name) {
  // A missing export gives a null FARPROC and so a null Function, so each caller tests the result
  // before calling it. The pass through a plain function pointer type carries the conversion
  // between function pointer types.
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using MetricsForDpi = int(WINAPI*)(int, UINT);

// Any call at all means a family with the queried face exists; returning 0 stops the enumeration
// after the first match.
int CALLBACK fontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Asks GDI for families with exactly this face name in any character set. lstrcpynW cuts a face
// longer than LF_FACESIZE - 1 characters.
bool fontInstalled(const wchar_t* face) {
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, fontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

const wchar_t* panelFace() {
  // Searched once per run and cached, so fonts installed later are not noticed.
  static const wchar_t* face = [] {
    // The first Chinese font installed: Windows' own, then those of Wine's hosts.
    for (const wchar_t* candidate :
         {L"Microsoft YaHei", L"SimSun", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC", L"Droid Sans Fallback"}) {
      if (fontInstalled(candidate)) return candidate;
    }
    // With none found, the first name is still asked for, and GDI's font mapper substitutes a
    // font.
    return L"Microsoft YaHei";
  }();
  return face;
}

// Fonts in this map are never deleted, so a handle returned by panelFont stays valid for the whole
// run.
std::map<int, HFONT>& panelFonts() {
  static std::map<int, HFONT> fonts;  // by DPI, for the whole run
  return fonts;
}

// A place kept at 96 DPI, in window properties: two coordinates offset by
// 0x8000 in each, so that no kept value reads as "none".
constexpr wchar_t kPlaceAt[] = L"TwostarPlaceAt";
constexpr wchar_t kPlaceSize[] = L"TwostarPlaceSize";
constexpr wchar_t kClosedHeight[] = L"TwostarClosedHeight";

// Each coordinate must fit in -32768..32767; for example (10, 20) packs to low word 0x800A and
// high word 0x8014.
HANDLE packed(int a, int b) {
  return reinterpret_cast<HANDLE>(
      static_cast<INT_PTR>(MAKELONG(static_cast<WORD>(a + 0x8000), static_cast<WORD>(b + 0x8000))));
}

// Reverses packed; false when the property is absent, because GetPropW then returns null.
bool unpacked(HWND w, const wchar_t* property, int& a, int& b) {
  const auto value = static_cast<DWORD>(reinterpret_cast<INT_PTR>(GetPropW(w, property)));
  if (!value) return false;
  a = static_cast<int>(LOWORD(value)) - 0x8000;
  b = static_cast<int>(HIWORD(value)) - 0x8000;
  return true;
}

// Sizes and places a control from its kept 96-DPI place at the given DPI; a control never given a
// place is left untouched.
void applyPlace(HWND w, int dpi) {
  int x, y, width, height;
  if (!unpacked(w, kPlaceAt, x, y) || !unpacked(w, kPlaceSize, width, height)) return;
  SetWindowPos(w, nullptr, scaled(x, dpi), scaled(y, dpi), scaled(width, dpi), scaled(height, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Only setClosedHeight sets this property; zero or absent skips the combo adjustment.
  if (const auto closed = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(w, kClosedHeight)))) {
    // A closed drop-down list is its item's height and a border, about 3
    // pixels above and below at 96 DPI but not scaled exactly: measured.
    const int wanted = scaled(closed, dpi);
    // Index -1 addresses the selection field; 6 is the allowance for the border of about 3 pixels
    // above and below.
    SendMessageW(w, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted - 6);
    RECT box;
    GetWindowRect(w, &box);
    // The real border is measured after the first try and the item height corrected by the
    // difference: wanted 30 with a measured box of 32 gives off -2, so the item height becomes 22.
    if (const int off = wanted - (box.bottom - box.top))
      SendMessageW(w, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted - 6 + off);
  }
}

// A class name longer than 31 characters is cut before the case-insensitive comparison.
bool isClass(HWND w, const wchar_t* name) {
  wchar_t cls[32] = {};
  GetClassNameW(w, cls, 32);
  return lstrcmpiW(cls, name) == 0;
}

}  // namespace

// Fixed at the first call: GetDpiForSystem where user32 has it, else the screen's LOGPIXELSY, with
// 96 if that reports nothing.
int systemDpi() {
  static const int dpi = [] {
    if (const auto forSystem = user32Function<DpiForSystem>("GetDpiForSystem")) return static_cast<int>(forSystem());
    HDC screen = GetDC(nullptr);
    const int found = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return found > 0 ? found : 96;
  }();
  return dpi;
}

// A null window, a system without GetDpiForWindow, or a zero answer all fall back to the system
// DPI.
int dpiOf(HWND window) {
  static const auto forWindow = user32Function<DpiForWindow>("GetDpiForWindow");
  if (window && forWindow) {
    if (const UINT dpi = forWindow(window)) return static_cast<int>(dpi);
  }
  return systemDpi();
}

// operator[] inserts a null entry on the first lookup, which is then filled. If CreateFontW fails,
// the null stays and creation is tried again on the next call. The negative height asks for a
// character height of 12 scaled units rather than a cell height.
HFONT panelFont(int dpi) {
  HFONT& font = panelFonts()[dpi];
  if (!font) {
    font = CreateFontW(-scaled(12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, panelFace());
  }
  return font;
}

HFONT panelFont() { return panelFont(systemDpi()); }

// Room for a check or radio glyph plus a gap: the menu check width at this DPI, at least 13 scaled
// units, plus 4. Without GetSystemMetricsForDpi, the system metric is rescaled from the system
// DPI.
int indicatorRoom(int dpi) {
  static const auto forDpi = user32Function<MetricsForDpi>("GetSystemMetricsForDpi");
  const int box = forDpi ? forDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi))
                         : MulDiv(GetSystemMetrics(SM_CXMENUCHECK), dpi, systemDpi());
  return std::max(box, scaled(13, dpi)) + scaled(4, dpi);
}

// Keeps the place in 96-DPI units and applies it at once, at the parent's DPI, or at the control's
// own DPI if it has no parent.
void placeControl(HWND control, int x, int y, int w, int h) {
  SetPropW(control, kPlaceAt, packed(x, y));
  SetPropW(control, kPlaceSize, packed(w, h));
  applyPlace(control, dpiOf(GetParent(control) ? GetParent(control) : control));
}

// Moves only a control that already has a kept size; the new position is kept so that a later
// relayout uses it.
void moveControl(HWND control, int x, int y) {
  int width, height;
  if (!unpacked(control, kPlaceSize, width, height)) return;
  SetPropW(control, kPlaceAt, packed(x, y));
  const int dpi = dpiOf(control);
  SetWindowPos(control, nullptr, scaled(x, dpi), scaled(y, dpi), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Copies only the properties the model has; any the copy had and the model lacks stay on the copy.
void copyPlace(HWND model, HWND copy) {
  for (const wchar_t* property : {kPlaceAt, kPlaceSize, kClosedHeight}) {
    if (HANDLE value = GetPropW(model, property)) SetPropW(copy, property, value);
  }
}

namespace {

// Both DPIs travel together through the single LPARAM of EnumChildWindows.
struct DpiChange {
  int dpi, oldDpi;
};

// Called for every descendant, grandchildren included. Only a control carrying the old panel font
// gets the new one, so fonts set some other way stay.
BOOL CALLBACK relayoutChild(HWND w, LPARAM data) {
  const auto& change = *reinterpret_cast<const DpiChange*>(data);
  // The font first: a drop-down list takes its height from it.
  if (reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)) == panelFont(change.oldDpi))
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont(change.dpi)), TRUE);
  applyPlace(w, change.dpi);
  // Report-view columns have no kept place, so each pixel width is rescaled by the DPI ratio: 100
  // pixels going from 96 to 144 DPI become 150.
  if (isClass(w, WC_LISTVIEWW) && (GetWindowLongW(w, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(w, LVM_GETHEADER, 0, 0));
    const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < columns; ++i) {
      const auto width = static_cast<int>(SendMessageW(w, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
      SendMessageW(w, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MulDiv(width, change.dpi, change.oldDpi));
    }
  }
  return TRUE;
}

}  // namespace

// Equal DPIs return at once, so columns are never rescaled by a ratio of one and left to drift
// through MulDiv rounding.
void relayout(HWND root, int dpi, int oldDpi) {
  if (dpi == oldDpi) return;
  DpiChange change{dpi, oldDpi};
  EnumChildWindows(root, relayoutChild, reinterpret_cast<LPARAM>(&change));
}

// The height is kept in 96-DPI units and applied now at the combo's DPI; it acts only once the
// combo also has a kept place.
void setClosedHeight(HWND combo, int height) {
  SetPropW(combo, kClosedHeight, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(height)));
  applyPlace(combo, dpiOf(combo));
}

// --- Tool tips ---------------------------------------------------------------

HWND createToolTips(HWND owner) {
  // A topmost popup owned by the given window. TTS_NOPREFIX keeps ampersands literal, and
  // TTS_ALWAYSTIP shows tips even while the owner is inactive.
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // Long tips wrap at 400 units scaled to the owner's DPI.
  if (tips) SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, scaled(400, dpiOf(owner)));
  return tips;
}

// One tool per control, identified by its handle, with TTF_SUBCLASS so the tool tip watches the
// control's mouse messages itself. Pass update only for a tool already added; the text lives in
// the wide string for the duration of the send.
void setToolTipText(HWND toolTips, HWND owner, HWND control, std::string_view text, bool update) {
  std::wstring w = wide(text);
  TOOLINFOW info = {};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = w.data();
  SendMessageW(toolTips, update ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// --- Messages and keys -------------------------------------------------------

void processPendingMessages() {
  MSG msg;
  // Drains the queue without waiting, and each key-down is offered to the key maps before
  // translation.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message taken here would be lost to the main loop, so it is posted again and draining
    // stops.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (handleProgramKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

namespace {

// Every living KeyMap in construction order, kept by its constructor and destructor.
std::vector<KeyMap*>& liveKeyMaps() {
  static std::vector<KeyMap*> maps;
  return maps;
}

// Counts w and each window above it; only differences in depth are used.
int depthOf(HWND w) {
  int depth = 0;
  for (; w; w = GetAncestor(w, GA_PARENT)) ++depth;
  return depth;
}

}  // namespace

// Only BS_AUTORADIOBUTTON counts, and a null handle never does.
bool isAutoRadio(HWND w) { return w && (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

// The group runs back to the nearest WS_GROUP or the start of an unbroken run of auto radios, then
// forward to the last auto radio before the next WS_GROUP. For radios A (WS_GROUP), B, C and D
// (WS_GROUP), the group of B is A, B, C.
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

// Registers itself for handleProgramKeys until destroyed; only key-downs in root_ or its
// descendants reach it.
KeyMap::KeyMap(HWND root, bool walksTabs) : root_(root), walksTabs_(walksTabs) { liveKeyMaps().push_back(this); }

KeyMap::~KeyMap() { std::erase(liveKeyMaps(), this); }

// Shortcuts are tried in the order they were added, and duplicates are kept; the first handler
// that returns true ends the search.
void KeyMap::onKey(UINT key, unsigned modifiers, std::function<bool(HWND)> handler) {
  keys_.push_back({key, modifiers, std::move(handler)});
}

// One Enter handler per control: a new one replaces the old.
void KeyMap::onEnter(HWND control, std::function<void()> handler) {
  std::erase_if(enters_, [&](const Enter& e) { return e.control == control; });
  enters_.push_back({control, std::move(handler)});
}

// Ignores anything but a key-down inside root_, and anything while Alt is held. Shortcuts come
// first; after them, without Control, plain Enter, Tab and arrows on radios have fixed meanings.
bool KeyMap::handle(const MSG& msg) const {
  if (msg.message != WM_KEYDOWN || !msg.hwnd || (msg.hwnd != root_ && !IsChild(root_, msg.hwnd))) return false;
  if (GetKeyState(VK_MENU) < 0) return false;
  const unsigned modifiers = (GetKeyState(VK_SHIFT) < 0 ? kShift : kNone) | (GetKeyState(VK_CONTROL) < 0 ? kControl : kNone);
  for (const Key& k : keys_) {
    if (k.key != msg.wParam || k.modifiers != modifiers) continue;
    // A copy: the handler may run long, yield, and change the map.
    const auto handler = k.handler;
    if (handler(msg.hwnd)) return true;
  }
  // A Control combination that no shortcut took is left to the control.
  if (modifiers & kControl) return false;
  if (msg.wParam == VK_RETURN && modifiers == kNone) {
    const auto found = std::find_if(enters_.begin(), enters_.end(), [&](const Enter& e) { return e.control == msg.hwnd; });
    // Enter in a control without a handler is left to the control.
    if (found == enters_.end()) return false;
    const auto handler = found->handler;
    handler();
    return true;
  }
  if (msg.wParam == VK_TAB && walksTabs_) {
    // From the control that holds the focused window (a combo box's edit, say).
    HWND from = msg.hwnd;
    // Climbs to the direct child of root_, or of the nearest WS_EX_CONTROLPARENT window, because
    // that is the level GetNextDlgTabItem steps over.
    while (from != root_ && GetParent(from) != root_ && !(GetWindowLongW(GetParent(from), GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
      from = GetParent(from);
    if (HWND next = GetNextDlgTabItem(root_, from == root_ ? nullptr : from, (modifiers & kShift) ? TRUE : FALSE)) {
      SetFocus(next);
      // A control that supports selection gets its whole text selected when Tab reaches it, as in
      // dialogs.
      if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
    }
    // Tab is consumed even when no next item is found.
    return true;
  }
  if (isAutoRadio(msg.hwnd) &&
      (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_UP || msg.wParam == VK_DOWN)) {
    const std::vector<HWND> group = radioGroupOf(msg.hwnd);
    const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), msg.hwnd) - group.begin());
    const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
    // Adding size - 1 modulo size steps back without going negative: at index 0 of 3, back gives
    // 2, and forward from 2 gives 0.
    HWND next = group[(at + (back ? group.size() - 1 : 1)) % group.size()];
    SetFocus(next);
    SendMessageW(next, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

// Offers a key-down to every live map whose root holds the target, deepest root first, so an inner
// panel's map overrides its window's. stable_sort keeps equal depths in registration order.
bool handleProgramKeys(MSG& msg) {
  if (msg.message != WM_KEYDOWN || !msg.hwnd) return false;
  std::vector<KeyMap*> maps;
  for (KeyMap* map : liveKeyMaps()) {
    if (msg.hwnd == map->root() || IsChild(map->root(), msg.hwnd)) maps.push_back(map);
  }
  // The innermost first.
  std::stable_sort(maps.begin(), maps.end(), [](KeyMap* a, KeyMap* b) { return depthOf(a->root()) > depthOf(b->root()); });
  for (KeyMap* map : maps) {
    // A map may end with a key it used (a window closed by it).
    if (std::find(liveKeyMaps().begin(), liveKeyMaps().end(), map) == liveKeyMaps().end()) continue;
    if (map->handle(msg)) return true;
  }
  return false;
}

}  // namespace twostar::win32
