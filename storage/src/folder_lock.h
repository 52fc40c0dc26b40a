#pragma once
// The data folder's writer lock: one writer at a time across processes and
// threads, held only around a read-modify-write.

#include <chrono>
#include <filesystem>
#include <string>

#include "twostar/storage.h"

namespace twostar::detail {

class FolderLock {
 public:
  // The file in the folder that carries the lock; never removed.
  static constexpr const char* kFileName = ".twostar-lock";

  // Waits up to `patience` for the lock of `folder`, which must exist. A
  // folder where the lock file cannot be made (read-only) is not locked: the
  // write that follows fails on its own and says why.
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::milliseconds patience = std::chrono::seconds(10));
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Set when the lock was held by another writer for longer than the patience.
  const Outcome& outcome() const { return outcome_; }

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  Outcome outcome_;
};

}  // namespace twostar::detail
