// Atomic replacement of a file, bounded reads that never wait on a pipe or a
// device, left temporary files, and the data folder's writer lock.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <system_error>
#include <thread>

#include "folder_lock.h"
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
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace twostar {

namespace fs = std::filesystem;

namespace {

// Rounds up to whole MiB for messages: 1 byte and 1048576 bytes both give "1 MiB", 1048577 gives
// "2 MiB".
std::string mib(std::uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

// Sits between the target's file name and "<process>-<counter>"; writerOfTemporary searches for
// its last occurrence, so a target whose own name holds the mark still parses.
constexpr std::string_view kTemporaryMark = ".tmp-";

unsigned long currentProcess() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// A name for the temporary file next to `file`: hidden, and unique to this
// process and call: ".<name>.tmp-<process>-<counter>".
fs::path temporaryNameFor(const fs::path& file) {
  // Atomic and shared by every call, so two threads writing the same file in one process get
  // different names. In process 4242, the first call for "bets.txt" gives ".bets.txt.tmp-4242-0".
  static std::atomic<unsigned> counter{0};
  fs::path tmp = file;
  tmp.replace_filename(pathFromUtf8("." + pathToUtf8(file.filename()) + std::string(kTemporaryMark) +
                                    std::to_string(currentProcess()) + "-" + std::to_string(counter.fetch_add(1))));
  return tmp;
}

// The process that made the temporary file `name`, or nothing when `name` is
// not such a file (of `target`, when given).
std::optional<unsigned long> writerOfTemporary(std::string_view name, std::string_view target = {}) {
  // Trace for ".bets.txt.tmp-4242-0" with target "bets.txt": mark is 9, name.substr(1, 8) is
  // "bets.txt", rest is "4242-0", dash is 4, id 4242. A mark below 2 means an empty target name. A
  // process part over 10 digits, or one from_chars cannot fit, is not taken as a temporary file.
  if (!name.starts_with('.')) return std::nullopt;
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  if (!target.empty() && name.substr(1, mark - 1) != target) return std::nullopt;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 10) return std::nullopt;
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
  unsigned long id = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, id);
  if (error != std::errc{}) return std::nullopt;
  return id;
}

// Errs toward "running". On Windows, a process that exists but cannot be opened (access denied)
// counts as running, and a zero-time wait that times out means it has not ended. On POSIX, signal
// 0 only probes, and EPERM also means the process exists. A reused process id therefore keeps the
// file.
bool processRuns(unsigned long id) {
#ifdef _WIN32
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
#else
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

// Removes the temporary file `tmp` made by process `writer` when that process
// is gone and nobody writes to the file.
bool removeIfLeft(const fs::path& tmp, unsigned long writer) {
  // Files of this process are never touched, since another thread may still be writing them. On
  // POSIX the open does not follow links or wait on a pipe. The non-blocking lock fails while a
  // live writer holds its flock, so the file stays. Closing fd drops the lock.
  if (writer == currentProcess() || processRuns(writer)) return false;
#ifdef _WIN32
  // A writer holds its file open without sharing: the delete then fails.
  return DeleteFileW(tmp.c_str()) != 0;
#else
  // A writer holds a lock on its file for as long as it writes.
  const int fd = ::open(tmp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool removed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    removed = ::unlink(tmp.c_str()) == 0;
  }
  ::close(fd);
  return removed;
#endif
}

// Removes the left temporary files in `folder`, of `target` only when given.
std::size_t removeLeft(const fs::path& folder, std::string_view target) {
  // An empty folder (the parent of a bare file name) means the current directory. An iteration
  // error ends the scan quietly. The count covers only files actually removed.
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = pathToUtf8(it->path().filename());
    if (const auto writer = writerOfTemporary(name, target)) removed += removeIfLeft(it->path(), *writer);
  }
  return removed;
}

std::string systemMessage(int code) { return std::system_category().message(code); }

constexpr std::string_view kNotRegular = ": is not a regular file (a pipe, device or socket)";

#ifdef _WIN32
// Not copyable, so each handle is closed exactly once. close() may be called again after the first
// time.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
};

// Creates `tmp`, writes and flushes it; keeps it open (unshared) in `out`.
std::string writeNewFile(const fs::path& tmp, std::string_view bytes, Handle& out) {
  // Share mode 0 keeps other opens out, including removeIfLeft's DeleteFileW, while the file is
  // written. CREATE_NEW fails rather than overwrite an existing name. Each WriteFile gets at most
  // 1 GiB because it takes a DWORD count; a short write just advances.
  out.h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out.h == INVALID_HANDLE_VALUE) return systemMessage(static_cast<int>(GetLastError()));
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(out.h, bytes.data(), chunk, &written, nullptr)) return systemMessage(static_cast<int>(GetLastError()));
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(out.h)) return systemMessage(static_cast<int>(GetLastError()));
  return {};
}

std::string replaceFile(const fs::path& tmp, const fs::path& file, Handle& written) {
  // The handle is closed first: an unshared open handle would make the move fail.
  // MOVEFILE_WRITE_THROUGH waits until the move is on disk.
  written.close();
  if (MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return systemMessage(static_cast<int>(GetLastError()));
}
#else
struct Handle {
  int fd = -1;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Creates `tmp` with the permission bits `mode` (when set), writes and
// flushes it; keeps it open and locked in `out` until it is renamed.
std::string writeNewFile(const fs::path& tmp, std::string_view bytes, Handle& out, std::optional<mode_t> mode) {
  // O_EXCL refuses an existing name. The flock is what removeIfLeft tests, and its result is not
  // checked. fchmod sets the replaced file's bits exactly, whatever the umask did to 0644.
  out.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out.fd < 0) return systemMessage(errno);
  ::flock(out.fd, LOCK_EX | LOCK_NB);
  if (mode && ::fchmod(out.fd, *mode) != 0) return systemMessage(errno);
  while (!bytes.empty()) {
    const ssize_t n = ::write(out.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemMessage(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(out.fd) != 0) return systemMessage(errno);
  return {};
}

// The handle stays open, and so locked, through the rename; it is closed when atomicWriteFile's
// Handle goes. A failure to sync the folder is ignored, since the rename has already happened.
std::string replaceFile(const fs::path& tmp, const fs::path& file, Handle&) {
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

// Going through u8string makes the bytes read as UTF-8 on every system, not in the narrow locale
// encoding.
fs::path pathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string pathToUtf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return {s.begin(), s.end()};
}

std::size_t removeLeftTemporaryFiles(const fs::path& folder) { return removeLeft(folder, {}); }

// Order: cancel check, type check, keep mode, clear left temporaries of this file only, write and
// flush the temporary, cancel check, rename. The target is touched only by the final rename, so
// any earlier failure leaves it as it was.
Outcome atomicWriteFile(const fs::path& file, std::string_view bytes, const CancelCheck& cancelled) {
  const std::string name = pathToUtf8(file);
  if (cancelled && cancelled()) return {name + ": not written: cancelled", StoreFailure::Cancelled};
  // What is there is replaced only when it is a regular file (a link to one
  // is replaced by the file, as before).
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // A folder is not refused here; it is left to the rename.
  if (!ec && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    return {name + std::string(kNotRegular) + "; not replaced", StoreFailure::NotRegularFile};
  }
#ifndef _WIN32
  // stat follows links, so a link's target lends its permission bits to the new file.
  std::optional<mode_t> mode;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
#endif
  removeLeft(file.parent_path(), pathToUtf8(file.filename()));

  const fs::path tmp = temporaryNameFor(file);
  Handle written;
#ifdef _WIN32
  std::string error = writeNewFile(tmp, bytes, written);
#else
  std::string error = writeNewFile(tmp, bytes, written, mode);
#endif
  StoreFailure failure = StoreFailure::General;
  // The last cancel point comes after the flush and before the rename. Its failure kind makes the
  // message say "cancelled" instead of "cannot be written".
  if (error.empty() && cancelled && cancelled()) {
    error = "cancelled";
    failure = StoreFailure::Cancelled;
  }
  if (error.empty()) error = replaceFile(tmp, file, written);
  if (!error.empty()) {
    // Closed before the remove because on Windows the unshared handle would block deleting the
    // temporary.
    written.close();
    fs::remove(tmp, ec);
    if (failure == StoreFailure::Cancelled) return {name + ": not written: cancelled", failure};
    return {name + ": cannot be written: " + error, failure};
  }
  return {};
}

// Every refusal returns with no bytes. The size is checked before reading, and again while
// reading, for a file that grows meanwhile.
FileRead readFileLimited(const fs::path& file, std::uintmax_t maxBytes, const CancelCheck& cancelled) {
  const std::string name = pathToUtf8(file);
  const auto cannot = [&](const std::string& why) { return FileRead{std::nullopt, name + ": cannot be read: " + why}; };
  const auto tooLarge = [&](std::uintmax_t size) {
    return FileRead{std::nullopt, name + ": is " + mib(size) + "; at most " + mib(maxBytes) + " is read"};
  };
  FileRead notRegular{std::nullopt, name + std::string(kNotRegular) + "; not read", StoreFailure::NotRegularFile};
  FileRead folder{std::nullopt, name + ": is a folder, not a file", StoreFailure::NotRegularFile};
  FileRead stopped{std::nullopt, name + ": not read: cancelled", StoreFailure::Cancelled};
  std::string bytes;
  constexpr std::size_t kChunk = std::size_t{1} << 20;
#ifdef _WIN32
  std::error_code ec;
  // Folders are caught here first, so they get their own message before CreateFileW is tried.
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return cannot(ec ? ec.message() : "no such file");
  if (fs::is_directory(status)) return folder;
  Handle in;
  in.h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in.h == INVALID_HANDLE_VALUE) return cannot(systemMessage(static_cast<int>(GetLastError())));
  // A pipe or character device is refused here, before any read could wait on it.
  if (GetFileType(in.h) != FILE_TYPE_DISK) return notRegular;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(in.h, &size)) return cannot(systemMessage(static_cast<int>(GetLastError())));
  const auto known = static_cast<std::uintmax_t>(size.QuadPart);
  if (known > maxBytes) return tooLarge(known);
  bytes.reserve(static_cast<std::size_t>(known));
  for (;;) {
    if (cancelled && cancelled()) return stopped;
    const std::size_t at = bytes.size();
    // Each read gets a full 1 MiB slot, then the string shrinks back to what was read. A read of 0
    // bytes ends the loop.
    bytes.resize(at + kChunk);
    DWORD got = 0;
    if (!ReadFile(in.h, bytes.data() + at, static_cast<DWORD>(kChunk), &got, nullptr))
      return cannot(systemMessage(static_cast<int>(GetLastError())));
    bytes.resize(at + got);
    if (got == 0) break;
    if (bytes.size() > maxBytes) return {std::nullopt, name + ": is larger than " + mib(maxBytes) + "; not read"};
  }
#else
  // Opened without waiting: a pipe with no writer would block a plain open.
  Handle in;
  // Under O_NONBLOCK, open returns at once even for a FIFO; fstat then refuses it as not regular.
  in.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (in.fd < 0) return cannot(errno == ENOENT ? "no such file" : systemMessage(errno));
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return cannot(systemMessage(errno));
  if (S_ISDIR(st.st_mode)) return folder;
  if (!S_ISREG(st.st_mode)) return notRegular;
  const auto known = static_cast<std::uintmax_t>(st.st_size);
  if (known > maxBytes) return tooLarge(known);
  // The size is known: one allocation, grown only when the file grows meanwhile.
  bytes.reserve(static_cast<std::size_t>(known) + 1);
  for (;;) {
    if (cancelled && cancelled()) return stopped;
    const std::size_t at = bytes.size();
    // At least one byte is asked for, within the reserved capacity. For a 3-byte file with
    // capacity 4, the first read asks 4 and gets 3, the next asks 1 and gets 0, and the loop ends
    // without reallocating.
    const std::size_t want = std::max<std::size_t>(std::min(kChunk, bytes.capacity() - at), 1);
    bytes.resize(at + want);
    const ssize_t got = ::read(in.fd, bytes.data() + at, want);
    if (got < 0) {
      // Drops the unused slot before an EINTR retry, so no stale bytes stay in the result.
      bytes.resize(at);
      if (errno == EINTR) continue;
      return cannot(systemMessage(errno));
    }
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
    if (bytes.size() > maxBytes) return {std::nullopt, name + ": is larger than " + mib(maxBytes) + "; not read"};
  }
#endif
  return {std::move(bytes), {}};
}

// ---- FolderLock ----

namespace detail {

// Polls every 5 ms until a steady-clock deadline, so wall-clock changes do not stretch the wait.
// The lock file is opened once and reused across tries. Only the deadline case sets FolderBusy.
FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience) {
  const fs::path file = folder / kFileName;
  const auto deadline = std::chrono::steady_clock::now() + patience;
#ifdef _WIN32
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  for (;;) {
    OVERLAPPED at{};
    // One byte is locked exclusively. LOCKFILE_FAIL_IMMEDIATELY turns a held lock into a retry
    // instead of a block.
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      handle_ = h;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  CloseHandle(h);
#else
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    // Only contention and interruption are retried; any other error stops at once.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(fd);
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::close(fd);
#endif
  outcome_ = {pathToUtf8(folder) + ": another program is writing here; nothing was written, try again",
              StoreFailure::FolderBusy};
}

// Closing the descriptor releases the flock on POSIX. Windows unlocks the byte explicitly before
// closing.
FolderLock::~FolderLock() {
#ifdef _WIN32
  if (handle_) {
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
  }
#else
  if (fd_ >= 0) ::close(fd_);
#endif
}

}  // namespace detail

}  // namespace twostar
