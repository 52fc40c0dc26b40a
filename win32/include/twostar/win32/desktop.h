#pragma once
// What every window of the program shares: the font and the DPI scale, places
// kept at 96 DPI, tool tips, the message loop's pending messages, and the
// keyboard: one dispatcher for the keys of every window.

#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

namespace twostar::win32 {

// --- DPI ---------------------------------------------------------------------
// Places and sizes are written for 96 DPI and shown scaled by DPI / 96.

// The DPI of the primary screen when the program started.
int systemDpi();
// The DPI `window` is shown at: its monitor's where Windows tells it
// (Windows 10, 1607 and later), else the system's.
int dpiOf(HWND window);
inline int scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }
// The panel's font at `dpi`: a Chinese font of 12 pixels at 96 DPI (9 pt).
HFONT panelFont(int dpi);
// The panel's font at the system's DPI.
HFONT panelFont();

// Places `control` at `x, y` with size `w` x `h`, given at 96 DPI, scaled for
// the DPI of its parent; the place is kept for relayout. (The height of a
// drop-down list is that of its list when open.)
void placeControl(HWND control, int x, int y, int w, int h);
// Moves a placed control to `x, y` (96 DPI), keeping its size.
void moveControl(HWND control, int x, int y);
// Gives `copy` the place kept for `model` (not applied: `copy` stands where
// it was made until moved).
void copyPlace(HWND model, HWND copy);
// Keeps the height of the closed box of drop-down list `combo` (96 DPI) and
// applies it.
void setClosedHeight(HWND combo, int height);
// Lays out every placed descendant of `root` again at `dpi` (a window moved
// to a screen of another DPI): places, the panel's font, closed drop-down
// lists and the columns of report lists (scaled from `oldDpi`).
void relayout(HWND root, int dpi, int oldDpi);
// The room a check box or radio button needs beside its caption at `dpi`:
// the indicator and the gap before the text.
int indicatorRoom(int dpi);

// --- Tool tips ---------------------------------------------------------------

// A tool-tip window for the controls of `owner` (null when it cannot be made).
HWND createToolTips(HWND owner);
// Shows `text` over `control`, a child of `owner`, through `toolTips`;
// `update` when the control has a tip there already.
void setToolTipText(HWND toolTips, HWND owner, HWND control, std::string_view text, bool update = false);

// --- Messages and keys -------------------------------------------------------

// Processes every pending window message once, as the message loop does;
// a WM_QUIT found is put back for the loop.
void processPendingMessages();

// The keys of a window and its descendants. Every live KeyMap takes part in
// handleProgramKeys: a key goes first to the map of the innermost window that
// holds the focus, then outwards. A map offers, in this order:
// - its own keys (onKey), with exactly the modifiers given, wherever the
//   focus is under its root;
// - Enter (no Ctrl, no Alt) in a control given to onEnter;
// - Tab and Shift+Tab: the next or previous tab stop under its root, the text
//   of an edit box selected (unless made without walking);
// - the arrow keys on a radio button: the next or previous radio button of its
//   group (built one after the other, the first with WS_GROUP or after a
//   control that is no radio button), focused and chosen.
class KeyMap {
 public:
  enum Modifiers : unsigned { kNone = 0, kShift = 1, kControl = 2 };
  explicit KeyMap(HWND root, bool walksTabs = true);
  ~KeyMap();
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;

  HWND root() const { return root_; }
  // `handler` gets the window with the focus and tells whether it used the key.
  void onKey(UINT key, unsigned modifiers, std::function<bool(HWND focus)> handler);
  void onEnter(HWND control, std::function<void()> handler);
  // This map's part of handleProgramKeys; true when used.
  bool handle(const MSG& msg) const;

 private:
  struct Key {
    UINT key;
    unsigned modifiers;
    std::function<bool(HWND)> handler;
  };
  struct Enter {
    HWND control;
    std::function<void()> handler;
  };
  HWND root_;
  bool walksTabs_;
  std::vector<Key> keys_;
  std::vector<Enter> enters_;
};

// The radio buttons of `radio`'s group (see KeyMap), in the order they were built.
std::vector<HWND> radioGroupOf(HWND radio);
bool isAutoRadio(HWND w);

// What the message loop does with a message before translating it: offers
// it to the live key maps. True when used: then it is neither translated nor
// dispatched.
bool handleProgramKeys(MSG& msg);

}  // namespace twostar::win32
