#pragma once
// Page: one page of the main window's tab control, a child window that holds
// native controls, finds them by name and runs a handler for each command.
// Places and sizes are given at 96 DPI; the page scales them, its fonts and
// its list columns for the DPI it is shown at.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twostar::win32 {

class KeyMap;

// The notification a control sent with `header` at its start (NMLVCUSTOMDRAW,
// NMLVDISPINFOW, NMLVGETINFOTIPW, ...), as the control wrote it.
template <class Notification>
Notification& notificationAs(NMHDR& header) {
  return reinterpret_cast<Notification&>(header);
}

class Page {
 public:
  // Creates the page window (hidden) as a child of `parent` at `area` (96 DPI).
  Page(HWND parent, const RECT& area, const char* name);
  virtual ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  HWND handle() const { return window_; }
  // The control built under `name`, or null.
  HWND control(std::string_view name) const;
  // The names of every control built, in name order.
  std::vector<std::string> controlNames() const;

  // The tab control has brought the page forward.
  virtual void shown() {}
  // 做号 has finished on the panel.
  virtual void runFinished() {}
  // Offers a key taken from the queue, before it is translated: Tab and
  // Shift+Tab move the focus through the page's controls that have
  // WS_TABSTOP, in the order they were built; the arrow keys move between the
  // radio buttons of a group and choose; Enter in a control given to onEnter
  // runs its handler. True when the page used it. In a group of radio buttons
  // (built one after the other, the first with WS_GROUP) only the chosen one
  // is a Tab stop.
  bool handleKey(const MSG& msg);
  // The page is its tab's page (the main window itself may be hidden).
  bool isShown() const { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

 protected:
  // A child control of the page in the panel's font, kept under `name`, at
  // x, y with size w x h at 96 DPI. A group box is drawn around controls that
  // are the page's children too.
  HWND add(const char* name, const wchar_t* windowClass, const std::string& text, DWORD style, int x, int y, int w,
           int h, DWORD exStyle = 0);
  HWND addButton(const char* name, const std::string& text, int x, int y, int w, int h);
  // A group box that leaves its inside to the page, so that nothing shown
  // before stays inside it.
  HWND addGroup(const char* name, const std::string& title, int x, int y, int w, int h);
  HWND addLabel(const char* name, const std::string& text, int x, int y, int w, int h);
  // `handler` runs on the control's WM_COMMAND with its notification code
  // (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...).
  void onCommand(HWND control, std::function<void(WORD code)> handler);
  // `handler` runs when the button `button` is clicked (BN_CLICKED).
  void onClick(HWND button, std::function<void()> handler);
  // `handler` runs on the control's WM_NOTIFY; it may write to the
  // notification (see notificationAs). A list given to onCustomDraw sends
  // its NM_CUSTOMDRAW there instead.
  void onNotify(HWND control, std::function<LRESULT(NMHDR&)> handler);
  // `handler` answers the custom draw notifications of the report list
  // `list` (CDRF_...), each stage with its own draw structure.
  void onCustomDraw(HWND list, std::function<LRESULT(NMLVCUSTOMDRAW&)> handler);
  // Enter in `control` runs `handler` (see handleKey).
  void onEnter(HWND control, std::function<void()> handler);
  // A tool tip over `control`.
  void addToolTip(HWND control, const std::string& text);
  // A grey hint shown in the empty edit box `box` while it has no focus.
  static void setHint(HWND box, const std::string& hint);

  // Messages the page does not handle itself; the default passes them on.
  virtual LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND toolTips_ = nullptr;
  int nextId_ = 100;
  std::unique_ptr<KeyMap> keys_;
  std::map<std::string, HWND, std::less<>> controls_;
  std::map<int, std::function<void(WORD)>> commands_;
  std::map<HWND, std::function<LRESULT(NMHDR&)>> notifications_;
  std::map<HWND, std::function<LRESULT(NMLVCUSTOMDRAW&)>> customDraws_;
};

// Text of a window, UTF-8, with "\r\n" read as "\n".
std::string textOf(HWND window);
// Sets the text of a window from UTF-8, with "\n" written as "\r\n".
void setTextOf(HWND window, const std::string& text);

// Report-style list views and combo boxes. A column's width is given at 96 DPI.
void addListColumn(HWND list, int index, const std::string& title, int width, int format = LVCFMT_LEFT);
// Sets a cell; column 0 of a row past the end adds the row.
void setListCell(HWND list, int row, int column, const std::string& text);
std::string comboItemText(HWND combo, int index);
// A report list's custom draw (its NM_CUSTOMDRAW notification `header`):
// each row painted on `background(row)` where that gives a colour. Returns
// what the notification's handler returns.
LRESULT rowBackgroundDraw(NMLVCUSTOMDRAW& draw, const std::function<std::optional<COLORREF>(std::size_t row)>& background);
void addComboItem(HWND combo, const std::string& text);

}  // namespace twostar::win32
