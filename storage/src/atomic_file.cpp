// Atomic replacement of a file and bounded reads.

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include "twostar/storage.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace twostar {

namespace fs = std::filesystem;

namespace {

std::string mib(std::uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

// A name for the temporary file next to `file`: hidden, and unique to this
// process and call.
fs::path temporaryNameFor(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const auto pid = static_cast<unsigned long>(::getpid());
#endif
  fs::path tmp = file;
  tmp.replace_filename(pathFromUtf8("." + pathToUtf8(file.filename()) + ".tmp-" + std::to_string(pid) + "-" +
                                    std::to_string(counter.fetch_add(1))));
  return tmp;
}

std::string systemMessage(int code) { return std::system_category().message(code); }

#ifdef _WIN32
// Creates `tmp`, writes and flushes it; returns the error or nothing.
std::string writeNewFile(const fs::path& tmp, std::string_view bytes) {
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return systemMessage(static_cast<int>(GetLastError()));
  std::string error;
  while (!bytes.empty() && error.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) {
      error = systemMessage(static_cast<int>(GetLastError()));
    }
    bytes.remove_prefix(written);
  }
  if (error.empty() && !FlushFileBuffers(h)) error = systemMessage(static_cast<int>(GetLastError()));
  if (!CloseHandle(h) && error.empty()) error = systemMessage(static_cast<int>(GetLastError()));
  return error;
}

std::string replaceFile(const fs::path& tmp, const fs::path& file) {
  if (MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return systemMessage(static_cast<int>(GetLastError()));
}
#else
std::string writeNewFile(const fs::path& tmp, std::string_view bytes) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return systemMessage(errno);
  std::string error;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = systemMessage(errno);
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error.empty() && ::fsync(fd) != 0) error = systemMessage(errno);
  if (::close(fd) != 0 && error.empty()) error = systemMessage(errno);
  return error;
}

std::string replaceFile(const fs::path& tmp, const fs::path& file) {
  if (::rename(tmp.c_str(), file.c_str()) != 0) return systemMessage(errno);
  // Make the rename itself durable.
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}
#endif

}  // namespace

fs::path pathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string pathToUtf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return {s.begin(), s.end()};
}

Outcome atomicWriteFile(const fs::path& file, std::string_view bytes) {
  const fs::path tmp = temporaryNameFor(file);
  std::string error = writeNewFile(tmp, bytes);
  if (error.empty()) error = replaceFile(tmp, file);
  if (!error.empty()) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return {pathToUtf8(file) + ": cannot be written: " + error};
  }
  return {};
}

FileRead readFileLimited(const fs::path& file, std::uintmax_t maxBytes) {
  const std::string name = pathToUtf8(file);
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return {std::nullopt, name + ": cannot be read: " + (ec ? ec.message() : "no such file")};
  if (fs::is_directory(status)) return {std::nullopt, name + ": is a folder, not a file"};
  if (fs::is_regular_file(status)) {
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > maxBytes)
      return {std::nullopt, name + ": is " + mib(size) + "; at most " + mib(maxBytes) + " is read"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, name + ": cannot be read"};
  // Bounded even when the size was not known beforehand.
  std::string bytes;
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) return {std::nullopt, name + ": is larger than " + mib(maxBytes) + "; not read"};
  }
  if (in.bad()) return {std::nullopt, name + ": cannot be read"};
  return {std::move(bytes), {}};
}

}  // namespace twostar
