#include "twostar/win32/page_dialogs.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstring>
#include <vector>

#include "twostar/win32/panel_window.h"
#include "twostar/win32/text.h"

namespace twostar::win32 {

namespace {

constexpr wchar_t kTitle[] = L"twostar";

std::string askFile(HWND owner, const std::string& caption, const std::string& suggested, const pages::FileFilter& filter,
                    bool forSaving) {
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = wide(suggested);
  if (initial.size() < file.size()) std::memcpy(file.data(), initial.c_str(), initial.size() * sizeof(wchar_t));
  const std::wstring filters = PageDialogs::filterText(filter);
  const std::wstring title = wide(caption);
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filters.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR |
              (forSaving ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL chosen = forSaving ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  return chosen ? utf8(file.data()) : std::string();
}

// A small modal dialog without resources: a prompt, then a line box or a
// list, and 确定 / 取消.
struct Question {
  std::string prompt;
  std::string initial;
  const std::vector<std::string>* items = nullptr;  // a list when set
  std::optional<std::string> answer;
  HWND input = nullptr;
};

INT_PTR CALLBACK questionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* q = reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      q = reinterpret_cast<Question*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, kTitle);
      const HINSTANCE instance = GetModuleHandleW(nullptr);
      const bool list = q->items != nullptr;
      const int inputHeight = list ? 150 : 22;
      const auto font = reinterpret_cast<WPARAM>(panelFont());
      auto make = [&](DWORD ex, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h,
                      int id) {
        HWND c = CreateWindowExW(ex, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(c, WM_SETFONT, font, FALSE);
        return c;
      };
      make(0, WC_STATICW, wide(q->prompt), SS_LEFT | SS_NOPREFIX, 12, 10, 276, 18, -1);
      if (list) {
        q->input = make(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 12, 32, 276,
                        inputHeight, 10);
        for (const std::string& item : *q->items) {
          SendMessageW(q->input, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
        }
        SendMessageW(q->input, LB_SETCURSEL, 0, 0);
      } else {
        q->input = make(WS_EX_CLIENTEDGE, WC_EDITW, wide(q->initial), WS_TABSTOP | ES_AUTOHSCROLL, 12, 32, 276,
                        inputHeight, 10);
        SendMessageW(q->input, EM_SETSEL, 0, -1);
      }
      const int y = 32 + inputHeight + 12;
      make(0, WC_BUTTONW, L"确定", WS_TABSTOP | BS_DEFPUSHBUTTON, 124, y, 78, 24, IDOK);
      make(0, WC_BUTTONW, L"取消", WS_TABSTOP | BS_PUSHBUTTON, 210, y, 78, 24, IDCANCEL);
      RECT size = {0, 0, 300, y + 36};
      AdjustWindowRectEx(&size, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
      RECT owner;
      GetWindowRect(GetParent(dialog) ? GetParent(dialog) : GetDesktopWindow(), &owner);
      const int w = size.right - size.left, h = size.bottom - size.top;
      SetWindowPos(dialog, nullptr, owner.left + (owner.right - owner.left - w) / 2,
                   owner.top + (owner.bottom - owner.top - h) / 2, w, h, SWP_NOZORDER);
      SetFocus(q->input);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == 10 && HIWORD(wParam) == LBN_DBLCLK)) {
        if (q->items) {
          const auto at = SendMessageW(q->input, LB_GETCURSEL, 0, 0);
          if (at >= 0 && static_cast<std::size_t>(at) < q->items->size()) {
            q->answer = (*q->items)[static_cast<std::size_t>(at)];
          }
        } else {
          const int length = GetWindowTextLengthW(q->input);
          std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
          text.resize(static_cast<std::size_t>(GetWindowTextW(q->input, text.data(), length + 1)));
          q->answer = utf8(text);
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

std::optional<std::string> ask(HWND owner, Question q) {
  // An empty dialog template; the controls are made on WM_INITDIALOG.
  alignas(4) WORD buffer[32] = {};
  auto* dt = reinterpret_cast<DLGTEMPLATE*>(buffer);
  dt->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  dt->cdit = 0;
  dt->cx = 200;
  dt->cy = 100;
  // Menu, class and title follow the template as empty words.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dt, owner, questionProc, reinterpret_cast<LPARAM>(&q));
  return q.answer;
}

}  // namespace

std::wstring PageDialogs::filterText(const pages::FileFilter& filter) {
  std::wstring w;
  for (const pages::FileType& type : filter) {
    std::string patterns;
    for (const std::string& p : type.patterns) patterns += (patterns.empty() ? "" : ";") + p;
    w += wide(type.description + " (" + patterns + ")");
    w.push_back(L'\0');
    w += wide(patterns);
    w.push_back(L'\0');
  }
  w.push_back(L'\0');
  return w;
}

void PageDialogs::message(const std::string& text, bool ok) {
  MessageBoxW(owner_, wide(text).c_str(), kTitle, MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONWARNING));
}

bool PageDialogs::confirm(const std::string& question) {
  return MessageBoxW(owner_, wide(question).c_str(), kTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<std::string> PageDialogs::askText(const std::string& prompt, const std::string& initial) {
  Question q;
  q.prompt = prompt;
  q.initial = initial;
  return ask(owner_, std::move(q));
}

std::optional<std::string> PageDialogs::askItem(const std::string& prompt, const std::vector<std::string>& items) {
  Question q;
  q.prompt = prompt;
  q.items = &items;
  return ask(owner_, std::move(q));
}

std::string PageDialogs::openFile(const std::string& caption, const pages::FileFilter& filter) {
  return askFile(owner_, caption, {}, filter, false);
}

std::string PageDialogs::saveFile(const std::string& caption, const std::string& suggested,
                                  const pages::FileFilter& filter) {
  return askFile(owner_, caption, suggested, filter, true);
}

bool PageDialogs::putOnClipboard(const std::string& text) { return copyToClipboard(owner_, text) == text; }

}  // namespace twostar::win32
