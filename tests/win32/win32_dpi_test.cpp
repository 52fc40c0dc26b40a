// The main window at the DPI Wine runs it at (TWOSTAR_TEST_DPI, set with
// LogPixels by at_dpi.sh; 96 without it): every place, size and font scaled
// by DPI / 96, every caption whole, no two controls over each other, and a
// new layout when the window moves to a screen of another DPI.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "twostar/panel/description.h"
#include "twostar/storage.h"
#include "twostar/win32/desktop.h"
#include "twostar/win32/main_window.h"
#include "twostar/win32/text.h"

#include "win32_test_helpers.h"

using namespace twostar;
using twostar::wintest::placeOf;
using win32::scaled;
using win32::textOf;
using win32::utf8;

namespace {

int expectedDpi() {
  const char* dpi = std::getenv("TWOSTAR_TEST_DPI");
  return dpi ? std::atoi(dpi) : 96;
}

std::wstring classOf(HWND w) {
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  return cls;
}

std::wstring textOfWide(HWND w) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(w, text.data(), static_cast<int>(text.size())))));
  return text;
}

SIZE extentOf(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

HFONT fontOf(HWND w) { return reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)); }

bool overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

LONG buttonType(HWND w) { return GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK; }

class Win32Dpi : public testing::Test {
 protected:
  void SetUp() override {
    data_ = pathFromUtf8(testing::TempDir()) /
            pathFromUtf8(std::string("DPI ") + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    window_ = std::make_unique<win32::MainWindow>(engine_, data_);
    ShowWindow(window_->handle(), SW_SHOWNA);
    win32::processPendingMessages();
  }
  void TearDown() override {
    window_.reset();
    win32::processPendingMessages();
  }

  // Every caption of the children of `parent` (and theirs) fits its control
  // in the control's own font, and visible siblings lie apart (a group box
  // drawn around siblings excepted) and inside their parent.
  void checkLayout(HWND parent, int dpi, bool inside = true) {
    std::vector<std::pair<HWND, RECT>> placed;
    RECT client;
    GetClientRect(parent, &client);
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (!(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) continue;
      const std::wstring cls = classOf(w);
      if (cls == TOOLTIPS_CLASSW) continue;
      const RECT r = placeOf(w);
      const std::wstring caption = textOfWide(w);
      SCOPED_TRACE(utf8(cls) + " 「" + utf8(caption) + "」");
      if (inside) {
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom << " in " << client.right << "x" << client.bottom;
      }
      const int width = r.right - r.left, height = r.bottom - r.top;
      const SIZE text = extentOf(fontOf(w), caption);
      if (lstrcmpiW(cls.c_str(), WC_BUTTONW) == 0) {
        const LONG type = buttonType(w);
        if (type == BS_GROUPBOX) {
          EXPECT_LE(text.cx + scaled(16, dpi), width);
          continue;  // drawn around its siblings
        }
        if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX || type == BS_RADIOBUTTON) {
          // Beside the indicator: 13 pixels at 96 DPI and a gap of 3.
          EXPECT_LE(scaled(13, dpi) + scaled(3, dpi) + text.cx, width);
        } else {
          EXPECT_LE(text.cx + scaled(6, dpi), width);
        }
        EXPECT_LE(text.cy, height);
      } else if (lstrcmpiW(cls.c_str(), WC_STATICW) == 0) {
        const LONG type = GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK;
        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
          EXPECT_LE(text.cx, width);
          EXPECT_LE(text.cy, height);
        } else {
          // A wrapping line has room for the lines it needs.
          HDC dc = GetDC(nullptr);
          HGDIOBJ old = SelectObject(dc, fontOf(w));
          RECT need = {0, 0, width, 0};
          DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &need,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
          SelectObject(dc, old);
          ReleaseDC(nullptr, dc);
          EXPECT_LE(need.right, width);
          EXPECT_LE(need.bottom, height);
        }
      } else if (lstrcmpiW(cls.c_str(), WC_COMBOBOXW) == 0) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(w, &info));
        for (int i = 0; i < SendMessageW(w, CB_GETCOUNT, 0, 0); ++i) {
          wchar_t item[128] = {};
          SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
          const SIZE itemText = extentOf(fontOf(w), item);
          EXPECT_LE(itemText.cx + scaled(2, dpi), info.rcItem.right - info.rcItem.left) << utf8(item);
          EXPECT_LE(itemText.cy, info.rcItem.bottom - info.rcItem.top) << utf8(item);
        }
      } else if (lstrcmpiW(cls.c_str(), WC_EDITW) == 0 && !(GetWindowLongW(w, GWL_STYLE) & ES_MULTILINE)) {
        RECT inside;
        SendMessageW(w, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
        EXPECT_LE(extentOf(fontOf(w), L"0").cy, inside.bottom - inside.top);
      } else if (lstrcmpiW(cls.c_str(), WC_TABCONTROLW) == 0) {
        for (int i = 0; i < SendMessageW(w, TCM_GETITEMCOUNT, 0, 0); ++i) {
          wchar_t title[64] = {};
          TCITEMW item = {};
          item.mask = TCIF_TEXT;
          item.pszText = title;
          item.cchTextMax = 64;
          SendMessageW(w, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
          RECT tab;
          SendMessageW(w, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
          const SIZE titleText = extentOf(fontOf(w), title);
          EXPECT_LE(titleText.cx, tab.right - tab.left) << utf8(title);
          EXPECT_LE(titleText.cy, tab.bottom - tab.top) << utf8(title);
        }
      }
      placed.push_back({w, r});
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(overlaps(placed[i].second, placed[j].second))
            << textOf(placed[i].first) << " / " << textOf(placed[j].first);
      }
    }
  }

  // Every control of the panel at its place of the description scaled for
  // `dpi`, in the panel's font at `dpi`.
  void checkPanelPlaces(int dpi) {
    win32::PanelWindow& panel = *window_->panel();
    for (const panel::ControlEntry& e : panel::panelDescription()) {
      SCOPED_TRACE(e.name);
      HWND w = panel.control(e.name);
      ASSERT_NE(w, nullptr);
      const RECT r = placeOf(w);
      EXPECT_EQ(r.left, scaled(e.x, dpi));
      EXPECT_EQ(r.top, scaled(e.y, dpi));
      EXPECT_EQ(r.right - r.left, scaled(e.width, dpi));
      EXPECT_EQ(r.bottom - r.top, scaled(e.height, dpi));  // combo boxes too, when closed
      if (e.kind != panel::Kind::Frame && e.kind != panel::Kind::GroupBox) {
        LOGFONTW font = {};
        GetObjectW(fontOf(w), sizeof font, &font);
        EXPECT_EQ(std::abs(font.lfHeight), scaled(12, dpi));
      }
    }
    RECT frame;
    GetClientRect(window_->frame(), &frame);
    EXPECT_EQ(frame.right, scaled(910, dpi));
    EXPECT_EQ(frame.bottom, scaled(550, dpi));
  }

  // The layout of the panel, the run-time boxes, the tabs and both pages.
  void checkAll(int dpi) {
    {
      // The tabs are cut by the window's edge, as the window has always been laid out at 96 DPI.
      SCOPED_TRACE("tabs");
      checkLayout(window_->handle(), dpi, false);
      checkLayout(window_->tabs(), dpi);
    }
    win32::PanelWindow& panel = *window_->panel();
    std::vector<HWND> containers{panel.handle()};
    for (const panel::ControlEntry& e : panel::panelDescription()) {
      if (e.kind == panel::Kind::Frame || e.kind == panel::Kind::GroupBox) containers.push_back(panel.control(e.name));
    }
    for (HWND container : containers) {
      SCOPED_TRACE("panel: " + textOf(container));
      checkLayout(container, dpi);
    }
    // The panel's group boxes draw their own caption.
    for (const panel::ControlEntry& e : panel::panelDescription()) {
      if (e.kind != panel::Kind::GroupBox) continue;
      HWND box = panel.control(e.name);
      EXPECT_LE(extentOf(win32::panelFont(dpi), win32::wide(e.caption)).cx + scaled(16, dpi), placeOf(box).right - placeOf(box).left)
          << e.name;
    }
    for (int page : {1, 2}) {
      window_->showPage(page);
      win32::processPendingMessages();
      SCOPED_TRACE(page == 1 ? "方案与分析" : "历史与回测");
      checkLayout(page == 1 ? window_->analysisPage()->handle() : window_->historyPage()->handle(), dpi);
    }
    window_->showPage(0);
  }

  EngineData engine_;
  std::filesystem::path data_;
  std::unique_ptr<win32::MainWindow> window_;
};

TEST_F(Win32Dpi, EverythingScaledCaptionsWholeNothingOverlaps) {
  const int dpi = expectedDpi();
  ASSERT_EQ(win32::dpiOf(window_->handle()), dpi) << "the window does not see the DPI Wine was given";
  // Scaled, as far as the screen lets the window grow.
  RECT outer;
  GetWindowRect(window_->handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, std::min(scaled(918, dpi), GetSystemMetrics(SM_CXMAXTRACK)));
  EXPECT_EQ(outer.bottom - outer.top, std::min(scaled(605, dpi), GetSystemMetrics(SM_CYMAXTRACK)));
  // Larger than the screen, it keeps its title bar on it.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  checkPanelPlaces(dpi);
  checkAll(dpi);
}

// On WM_DPICHANGED (a move to a screen of another DPI) everything is laid out
// again at the new DPI, and back.
TEST_F(Win32Dpi, LaidOutAgainWhenTheDpiChanges) {
  const int dpi = expectedDpi();
  for (const int to : {dpi + 48, dpi}) {
    SCOPED_TRACE(to);
    RECT suggested = {10, 10, 10 + scaled(918, to), 10 + scaled(605, to)};
    SendMessageW(window_->handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    win32::processPendingMessages();
    checkPanelPlaces(to);
    checkAll(to);
  }
}

}  // namespace
