// The skin on Windows, under Wine: deploying SkinH_EL.dll next to the
// program, loading it by full path, and what a damaged or foreign library does.

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin_blocks.h"
#include "skin_format.h"
#include "twostar/win32/text.h"
#include "twostar/win32/skin.h"

using namespace twostar;
using twostar::win32::SkinOutcome;

namespace {

// A fresh folder for one test.
std::wstring freshFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id in the name keeps concurrent runs of this test binary from sharing a folder,
  // while a rerun in the same process reuses it.
  const std::wstring folder = std::wstring(temp) + L"twostar-skin-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring dll = folder + L"\\SkinH_EL.dll";
  // A read-only copy left by an earlier run, such as one with attributes 39, cannot be deleted
  // until its attributes are reset, so the order of these two calls matters.
  SetFileAttributesW(dll.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(dll.c_str());
  return folder;
}

std::vector<char> contentOf(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  // Reads raw bytes to the end of the stream; a missing file yields an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void place(const std::wstring& folder, const std::vector<char>& bytes) {
  // The temporary stream truncates any existing file, which only works once the read-only
  // attribute has been cleared.
  std::ofstream((folder + L"\\SkinH_EL.dll").c_str(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> image() {
  const auto* p = reinterpret_cast<const char*>(win32::skinLibraryImage());
  return {p, p + win32::skinLibraryImageSize()};
}

TEST(Win32Skin, FirstStartWritesTheLibraryWithAttributes39AndLaterStartsKeepIt) {
  const std::wstring folder = freshFolder(L"deploy");
  const std::wstring dll = folder + L"\\SkinH_EL.dll";
  // Both ends outside the accepted numbers are rejected before any file is written, as the check
  // below shows.
  EXPECT_EQ(win32::applySkin(0, folder), SkinOutcome::OutOfRange);
  EXPECT_EQ(win32::applySkin(70, folder), SkinOutcome::OutOfRange);
  EXPECT_EQ(GetFileAttributesW(dll.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing written

  ASSERT_TRUE(win32::deploySkinLibrary(folder));
  EXPECT_EQ(GetFileAttributesW(dll.c_str()), 39u);  // read-only, hidden, system, archive
  EXPECT_EQ(contentOf(dll), image());
  WIN32_FIND_DATAW found;
  // FindFirstFileW already fills the first entry, hence the do-while; "." and ".." are directories
  // and are not counted.
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  int files = 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(files, 1);  // no temporary file left behind

  // An existing file is used unchanged, whatever its content.
  SetFileAttributesW(dll.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The attributes were reset just above, otherwise this write would fail on the read-only file.
  place(folder, {'M', 'Z', 'x'});
  EXPECT_TRUE(win32::deploySkinLibrary(folder));
  EXPECT_EQ(contentOf(dll), (std::vector<char>{'M', 'Z', 'x'}));
}

TEST(Win32Skin, DamagedOrForeignLibrariesOnlyLeaveTheWindowsUnskinned) {
  const std::wstring folder = freshFolder(L"broken");
  const std::vector<char> whole = image();
  // Half of the real image keeps a plausible header but cannot be loaded.
  place(folder, std::vector<char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
  EXPECT_EQ(win32::applySkin(2, folder), SkinOutcome::LoadFailed);
  place(folder, {'n', 'o', 't', ' ', 'a', ' ', 'd', 'l', 'l'});
  EXPECT_EQ(win32::applySkin(2, folder), SkinOutcome::LoadFailed);
  // Copies the bytes of a prepared library from the path the macro names into the folder.
  place(folder, contentOf(win32::wide(FAKE_SKIN_NO_FUNCTION)));
  EXPECT_EQ(win32::applySkin(2, folder), SkinOutcome::NoFunction);
  place(folder, contentOf(win32::wide(FAKE_SKIN_OTHER_BUILD)));
  EXPECT_EQ(win32::applySkin(2, folder), SkinOutcome::OtherBuild);
}

TEST(Win32Skin, TheLibraryColoursWindowsThatKeepTheSystemFace) {
  const std::wstring folder = freshFolder(L"apply");
  // The folder was emptied by freshFolder, so this call must deploy the library itself before
  // applying block 2.
  ASSERT_EQ(win32::applySkin(2, folder), SkinOutcome::Applied);
  // The block's window colour, and a window that chose its own colour keeps it.
  const auto look = skin::decodeSkinBlock(skin::skinBlock(2).data(), skin::skinBlock(2).size());
  ASSERT_TRUE(look);
  COLORREF expected = 0;
  for (const auto& e : look->palette) {
    // If several entries carry the window role, the last one wins; with none, expected stays 0.
    if (e.role == skin::kWindow) expected = RGB(e.red, e.green, e.blue);
  }
  HWND dialogLike = CreateWindowExW(0, L"Static", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND label = CreateWindowExW(0, L"Static", L"y", WS_CHILD, 0, 0, 5, 5, dialogLike, nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // The colour message goes to the parent with the child's handle, as a dialog would receive it,
  // and both the returned brush and the context's background are checked.
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(dialogLike, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  LOGBRUSH info = {};
  GetObjectW(brush, sizeof info, &info);
  EXPECT_EQ(info.lbColor, expected);
  EXPECT_EQ(GetBkColor(dc), expected);
  DeleteDC(dc);
  // Destroying the parent also destroys the child label.
  DestroyWindow(dialogLike);
}

}  // namespace
