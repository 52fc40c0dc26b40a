// Atomic writes, condition sets and the kept history, in a folder of their own.

#include "twostar/storage.h"

#include <atomic>
#include <future>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "test_files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "twostar/condition_file.h"

namespace twostar {
namespace {

namespace fs = std::filesystem;

using test::slurp;
using test::spill;

// The files in `folder` but the store's own (the writer lock, the listing's index).
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = pathToUtf8(e.path().filename());
    // The lock and index files are skipped so the checks see only data files and leftover
    // temporaries.
    if (name != ".twostar-lock" && name != ".twostar-sets-index") out.push_back(name);
  }
  // Directory iteration order is unspecified, so the names are sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

class Storage : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::ownTestFolder("存储 ");
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Storage, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  const fs::path file = folder_ / pathFromUtf8("历史.txt");
  // Writing the same file twice leaves only the target, showing each write's temporary file is
  // gone afterwards.
  ASSERT_TRUE(atomicWriteFile(file, "one").ok());
  ASSERT_TRUE(atomicWriteFile(file, "two").ok());
  EXPECT_EQ(slurp(file), "two");
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"历史.txt"});
}

TEST_F(Storage, AFailedWriteChangesNothing) {
  // The target is a folder: the rename fails.
  const fs::path target = folder_ / "taken";
  // The inside folder makes the target a non-empty directory, which a file cannot be renamed onto.
  fs::create_directories(target / "inside");
  const Outcome o = atomicWriteFile(target, "bytes");
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.error.find("cannot be written"), std::string::npos) << o.error;
  // The failed write left the directory and its contents alone and left no temporary file in the
  // parent.
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"taken"});
  // A missing parent folder is refused rather than created.
  EXPECT_FALSE(atomicWriteFile(folder_ / "missing" / "file", "x").ok());
}

TEST_F(Storage, ReadsAreBoundedBeforeReading) {
  const fs::path big = folder_ / "big";
  std::ofstream(big).close();
  fs::resize_file(big, std::uintmax_t{1} << 30);  // 1 GiB, sparse
  // The size is checked before any byte is read, so the sparse 1 GiB file costs nothing; 2 to the
  // power 30 bytes is reported as 1024 MiB against the 32 MiB limit.
  const FileRead r = readFileLimited(big, kMaxHistoryBytes);
  EXPECT_FALSE(r.bytes);
  EXPECT_NE(r.error.find("is 1024 MiB; at most 32 MiB"), std::string::npos) << r.error;
  // A directory and a missing path both give no bytes.
  EXPECT_FALSE(readFileLimited(folder_, 10).bytes);
  EXPECT_FALSE(readFileLimited(folder_ / "none", 10).bytes);
  spill(folder_ / "small", "12345");
  // The limit is inclusive: five bytes are read with a limit of 5 and refused with a limit of 4.
  EXPECT_EQ(readFileLimited(folder_ / "small", 5).bytes, "12345");
  EXPECT_FALSE(readFileLimited(folder_ / "small", 4).bytes);
}

// Two fields are set, which the listing later counts as two rows taking part.
Conditions someConditions() {
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  c.shape.twoDigit.text = "12 34";
  return c;
}

TEST_F(Storage, SetsSaveListLoadRenameRemove) {
  // The sets folder does not exist yet; listing it is empty, not an error.
  ConditionSetStore store(folder_ / "sets");
  EXPECT_TRUE(store.list().empty());
  ASSERT_TRUE(store.save("我的条件", someConditions()).ok());
  ASSERT_TRUE(store.save("empty", Conditions{}).ok());
  std::vector<ConditionSetStore::Entry> list = store.list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "empty");
  EXPECT_EQ(list[0].rowsTakingPart, 0);
  EXPECT_EQ(list[1].name, "我的条件");
  EXPECT_EQ(list[1].rowsTakingPart, 2);
  // The saved time is only checked to be recent, with five minutes to spare for a slow machine.
  EXPECT_LE(std::chrono::system_clock::now() - list[1].saved, std::chrono::minutes(5));
  EXPECT_EQ(store.load("我的条件").conditions, someConditions());

  // A second save under a taken name fails with this exact message and leaves the kept set
  // unchanged.
  EXPECT_EQ(store.save("empty", someConditions()).error, "a set named empty exists");
  EXPECT_EQ(store.load("empty").conditions, Conditions{});
  ASSERT_TRUE(store.save("empty", someConditions(), true).ok());
  EXPECT_EQ(store.load("empty").conditions, someConditions());

  // Renaming onto a name already in use is refused, and both sets stay as they were.
  EXPECT_EQ(store.rename("empty", "我的条件").error, "a set named 我的条件 exists");
  ASSERT_TRUE(store.rename("empty", "full").ok());
  EXPECT_EQ(store.load("empty").error, "no set named empty");
  EXPECT_EQ(store.load("full").conditions, someConditions());
  ASSERT_TRUE(store.remove("full").ok());
  EXPECT_FALSE(store.remove("full").ok());
  // Only the Chinese-named set is left after the remove.
  EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(Storage, SetNamesAreMadeSafeAndRoundTrip) {
  ConditionSetStore store(folder_);
  // Names with path separators, dot names, device names of Windows in several cases, percent
  // signs, characters Windows forbids, a trailing dot and space, and a leading dot.
  const std::string names[] = {"a/b", "..", "../escape", "a\\b", "CON", "nul.txt", "Lpt1", "50%", "what?",
                               "x:y*z", "trailing. ", ".hidden", "<>|\"", "com"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(store.save(name, someConditions()).ok());
    const std::string file = ConditionSetStore::fileNameOf(name);
    // No stored file name holds a character Windows forbids or starts with a dot, and nameOfFile
    // turns each file name back into the name it came from.
    EXPECT_EQ(file.find_first_of("/\\:*?\"<>|"), std::string::npos) << file;
    EXPECT_FALSE(file.starts_with('.'));
    EXPECT_EQ(ConditionSetStore::nameOfFile(file), name);
    EXPECT_EQ(store.load(name).conditions, someConditions());
  }
  // A reserved device name gets its first letter percent-escaped, while com with no digit is not
  // reserved and is kept as written; both dots of the parent-folder name are escaped.
  EXPECT_EQ(ConditionSetStore::fileNameOf("CON"), "%43ON.json");
  EXPECT_EQ(ConditionSetStore::fileNameOf("com"), "com.json");
  EXPECT_EQ(ConditionSetStore::fileNameOf(".."), "%2E%2E.json");
  // Everything stayed in the folder, one file per name.
  EXPECT_EQ(filesIn(folder_).size(), std::size(names));
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_TRUE(e.is_regular_file());
  // Saving into the folder creates the store's lock file there.
  EXPECT_TRUE(fs::exists(folder_ / ".twostar-lock"));
  EXPECT_EQ(store.list().size(), std::size(names));

  // Blank names, names with control characters, bytes that are not UTF-8 and names of 121 bytes
  // are refused, each error holding the given reason.
  const std::pair<std::string, const char*> refused[] = {
      {"", "empty"}, {"   ", "empty"}, {"a\nb", "control"}, {"tab\t", "control"},
      {"\xFF\xFE", "not UTF-8"}, {std::string(121, 'x'), "longer than 120"}};
  for (const auto& [name, reason] : refused) {
    const Outcome o = store.save(name, someConditions());
    EXPECT_NE(o.error.find(reason), std::string::npos) << o.error;
  }
  // None of the refused saves added a file.
  EXPECT_EQ(filesIn(folder_).size(), std::size(names));
}

TEST_F(Storage, RefusedFilesAreReportedAndNeverKept) {
  ConditionSetStore store(folder_ / "sets");
  const fs::path bad = folder_ / "bad.json";
  // A count-box list of a single entry is refused; the error starts with its key path and fits on
  // one line.
  spill(bad, R"({"danGroup": {"rows": [{"countBoxes": [true]}]}})");
  const LoadedConditions loaded = loadConditionFile(bad);
  EXPECT_FALSE(loaded.conditions);
  EXPECT_NE(loaded.error.find("danGroup.rows[0].countBoxes: "), std::string::npos) << loaded.error;
  EXPECT_EQ(loaded.error.find('\n'), std::string::npos);
  // Importing the bad file gives the same error as loading it directly and stores nothing.
  const Outcome o = store.importFile(bad, "bad");
  EXPECT_EQ(o.error, loaded.error);
  EXPECT_TRUE(store.list().empty());

  // A set file spoiled by hand is listed with the reader's reason.
  ASSERT_TRUE(store.save("spoilt", someConditions()).ok());
  // After the saved file is spoilt by hand, the set is still listed, with a problem, but loading
  // it gives no conditions.
  spill(folder_ / "sets" / "spoilt.json", "{");
  const auto list = store.list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].problem.empty());
  EXPECT_FALSE(store.load("spoilt").conditions);
}

TEST_F(Storage, ImportAndExportConditionFiles) {
  ConditionSetStore store(folder_ / "sets");
  const fs::path outside = folder_ / pathFromUtf8("外面.json");
  ASSERT_TRUE(saveConditionFile(outside, someConditions()).ok());
  ASSERT_TRUE(store.importFile(outside, "imported").ok());
  const fs::path back = folder_ / "back.json";
  ASSERT_TRUE(store.exportFile("imported", back).ok());
  // The exported file is byte for byte what writeConditionFile makes for the set.
  EXPECT_EQ(slurp(back), writeConditionFile(someConditions()));
  EXPECT_FALSE(store.exportFile("missing", back).ok());
}

TEST_F(Storage, HistoryImportMergesAndKeepsOnlyValidHistories) {
  HistoryStore store(folder_ / "data");
  EXPECT_TRUE(store.load().draws.empty());
  EXPECT_FALSE(store.load().refused());

  HistoryStore::Import i = store.importText("期号 号码\n2026002 4 5 6\n2026001 1 2 3\nnonsense\n", HistoryStore::ImportMode::Merge);
  ASSERT_TRUE(i.ok()) << i.error;
  EXPECT_EQ(i.history.size(), 2u);
  ASSERT_EQ(i.parse.errors.size(), 1u);
  EXPECT_EQ(i.parse.errors[0].line, 4u);
  EXPECT_EQ(slurp(store.file()), "2026001 123\n2026002 456\n");

  // Issue 2026002 was already kept, so its new numbers replace the old ones and are counted in
  // replacedKept; 2026003 is added.
  i = store.importText("2026002 999\n2026003 777\n", HistoryStore::ImportMode::Merge);
  ASSERT_TRUE(i.ok());
  EXPECT_EQ(i.replacedKept, 1u);
  const std::string kept = "2026001 123\n2026002 999\n2026003 777\n";
  EXPECT_EQ(slurp(store.file()), kept);

  // Refused texts and files leave the kept file as it was.
  const fs::path big = folder_ / "big.txt";
  std::ofstream(big).close();
  fs::resize_file(big, std::uintmax_t{1} << 30);
  // Empty text, text ending in NUL bytes, text with no valid line, a file over the limit and a
  // missing file are each refused without touching the kept file.
  for (const HistoryStore::Import& refused :
       {store.importText("", HistoryStore::ImportMode::Replace),
        store.importText(std::string("2026004 123\n\0\0\0", 15), HistoryStore::ImportMode::Replace),
        store.importText("x\ny\nz\n", HistoryStore::ImportMode::Replace),
        store.importFile(big, HistoryStore::ImportMode::Replace),
        store.importFile(folder_ / "none.txt", HistoryStore::ImportMode::Replace)}) {
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(slurp(store.file()), kept);
  }
  // No temporary file was left by any refused import.
  EXPECT_EQ(filesIn(store.file().parent_path()), std::vector<std::string>{"history.txt"});

  // Replace mode drops the kept draws.
  i = store.importText("5 555\n", HistoryStore::ImportMode::Replace);
  ASSERT_TRUE(i.ok());
  EXPECT_EQ(slurp(store.file()), "5 555\n");
  ASSERT_TRUE(store.exportTo(folder_ / "out.txt").ok());
  EXPECT_EQ(slurp(folder_ / "out.txt"), "5 555\n");
}

TEST_F(Storage, HistoryIsNeverReplacedByAnInvalidOneOrMergedIntoAnUnreadableOne) {
  HistoryStore store(folder_);
  ASSERT_TRUE(store.replace(parseHistory("1 123\n").draws).ok());
  std::vector<Draw> bad = {*makeDraw("2", "456"), *makeDraw("02", "789")};
  // Issues 2 and 02 are taken as the same issue, so the list is refused as a duplicate.
  EXPECT_NE(store.replace(bad).error.find("appears twice"), std::string::npos);

  // Nor by one too large to be read back: 1.2 million lines of 29 bytes.
  std::vector<Draw> huge(kMaxHistoryBytes / 29 + 1, Draw{"", "1234567", 67});
  // Issues start at ten to the power 19, twenty digits each, so every line is 20 + 1 + 7 + 1 = 29
  // bytes, and one line more than the limit divided by 29 pushes the file over it.
  for (std::size_t i = 0; i < huge.size(); ++i) huge[i].issue = std::to_string(10'000'000'000'000'000'000ull + i);
  EXPECT_NE(store.replace(huge).error.find("larger than 32 MiB"), std::string::npos);
  EXPECT_EQ(slurp(store.file()), "1 123\n");

  // A kept file that cannot be read is not written over by a merge.
  spill(store.file(), std::string("\0\1garbage", 9));
  EXPECT_TRUE(store.load().refused());
  const HistoryStore::Import i = store.importText("3 333\n", HistoryStore::ImportMode::Merge);
  // A merge needs the kept draws, so it is refused rather than writing over the unreadable file;
  // export fails too.
  EXPECT_FALSE(i.ok());
  EXPECT_NE(i.error.find("kept history cannot be read"), std::string::npos) << i.error;
  EXPECT_EQ(slurp(store.file()), std::string("\0\1garbage", 9));
  EXPECT_FALSE(store.exportTo(folder_ / "out.txt").ok());
}

// ---- Safety against other programs and other writers ----

#ifndef _WIN32
// Runs `call` and fails when it waits on the pipe `fifo` for more than two
// seconds (then lets it go by opening and closing the pipe's other end).
template <typename Call>
auto withoutWaitingOn(const fs::path& fifo, Call call) {
  // Opening a pipe for reading waits until a writer opens it; opening the write end without
  // blocking fails while no reader is waiting, so the loop tries every 50 ms until the stuck call
  // is let go and the test can end.
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    ADD_FAILURE() << "waited on the pipe " << fifo;
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  return result.get();
}

TEST_F(Storage, PipesAreNeitherWaitedOnNorReplaced) {
  HistoryStore history(folder_);
  ConditionSetStore sets(folder_);
  const fs::path pipe = folder_ / "history.txt";
  // The pipe takes the history file's own name, so every history call meets it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((folder_ / "pipe.json").c_str(), 0644), 0);
  const auto refusedAsPipe = [](const std::string& error) {
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  };

  const FileRead read = withoutWaitingOn(pipe, [&] { return readFileLimited(pipe, 100); });
  EXPECT_FALSE(read.bytes);
  EXPECT_EQ(read.failure, StoreFailure::NotRegularFile);
  refusedAsPipe(read.error);
  refusedAsPipe(withoutWaitingOn(pipe, [&] { return history.load(); }).refusal);
  const HistoryStore::Import imported =
      withoutWaitingOn(pipe, [&] { return history.importFile(pipe, HistoryStore::ImportMode::Replace); });
  EXPECT_EQ(imported.failure, StoreFailure::NotRegularFile);
  refusedAsPipe(imported.error);
  // The kept history is a pipe: a merge does not wait on it, nor does it replace it.
  const HistoryStore::Import merged =
      withoutWaitingOn(pipe, [&] { return history.importText("1 123\n", HistoryStore::ImportMode::Merge); });
  refusedAsPipe(merged.error);
  const fs::path setPipe = folder_ / "pipe.json";
  refusedAsPipe(withoutWaitingOn(setPipe, [&] { return loadConditionFile(setPipe); }).error);
  refusedAsPipe(withoutWaitingOn(setPipe, [&] { return sets.load("pipe"); }).error);
  // A pipe among the set files is left out of the listing rather than listed with a problem.
  EXPECT_TRUE(withoutWaitingOn(setPipe, [&] { return sets.list(); }).empty());

  // Writing onto a pipe refuses rather than putting a file in its place.
  const Outcome written = atomicWriteFile(pipe, "1 123\n");
  EXPECT_EQ(written.failure, StoreFailure::NotRegularFile);
  refusedAsPipe(written.error);
  refusedAsPipe(history.replace(parseHistory("1 123\n").draws).error);
  refusedAsPipe(sets.exportFile("none", pipe).error.empty() ? "no set: not exported" : "not a regular file");
  ASSERT_TRUE(sets.save("real", someConditions()).ok());
  refusedAsPipe(sets.exportFile("real", setPipe).error);
  // Both pipes are still pipes after every refused write.
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_fifo(setPipe));
  // The only file added is the set saved as real.
  EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"history.txt", "pipe.json", "real.json"}));
}

TEST_F(Storage, AReplacedFileKeepsItsPermissionBits) {
  // The read-only mode 0444 is included: the write still succeeds and the mode survives; masking
  // with 07777 drops the file-type bits.
  for (const mode_t mode : {0600, 0444, 0640}) {
    SCOPED_TRACE(mode);
    const fs::path file = folder_ / ("f" + std::to_string(mode));
    spill(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(atomicWriteFile(file, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(slurp(file), "new");
  }
}

// A process id that no longer runs: a child that has ended and been reaped.
pid_t endedProcess() {
  // Reaping the child with waitpid means its process id no longer belongs to a running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(Storage, TemporaryFilesOfEndedWritersGoLiveOnesStay) {
  // A writer that still runs: a child waiting to be killed.
  const pid_t live = ::fork();
  // The child stays paused until it is killed, so its process id stays live.
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string dead = std::to_string(endedProcess());
  // Left temporary files follow the pattern dot, file name, .tmp-, writer's process id, dash, a
  // counter.
  const std::string left[] = {".history.txt.tmp-" + dead + "-0", ".history.txt.tmp-" + dead + "-7",
                              ".a.json.tmp-" + dead + "-3"};
  const std::string running = ".history.txt.tmp-" + std::to_string(live) + "-0";
  for (const std::string& name : left) spill(folder_ / name, std::string(1000, 'x'));
  spill(folder_ / running, "being written");
  // A name not in the store's pattern, which must never be touched.
  spill(folder_ / "other.tmp-1-2", "not ours");

  // The next write of the same file removes its own left files only.
  ASSERT_TRUE(atomicWriteFile(folder_ / "history.txt", "1 123\n").ok());
  // The two history temporaries of the ended writer are gone; the one for a.json, the live
  // writer's, and the foreign file stay.
  EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{".a.json.tmp-" + dead + "-3", running, "history.txt",
                                                        "other.tmp-1-2"}));
  // A store's write clears the whole folder.
  ASSERT_TRUE(HistoryStore(folder_).replace(parseHistory("2 456\n").draws).ok());
  // The store's write also removed the ended writer's a.json temporary, but not the live writer's.
  EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{running, "history.txt", "other.tmp-1-2"}));
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  // Once the live writer is killed and reaped, its temporary is swept as well: exactly one file.
  EXPECT_EQ(removeLeftTemporaryFiles(folder_), 1u);
  EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"history.txt", "other.tmp-1-2"}));
}

TEST_F(Storage, MergesOfTwoProcessesKeepBothSides) {
  // Parent and child each merge 25 lines with issues of their own, from 1000 and from 5000;
  // finding all 50 afterwards shows neither merge wrote over the other's draws.
  constexpr int kRounds = 25;
  const auto importRounds = [&](int first) {
    HistoryStore store(folder_);
    int failed = 0;
    for (int i = 0; i < kRounds; ++i) {
      const std::string line = std::to_string(first + i) + " " + std::to_string(100 + i) + "\n";
      failed += !store.importText(line, HistoryStore::ImportMode::Merge).ok();
    }
    return failed;
  };
  const pid_t child = ::fork();
  // The child leaves with _exit and reports through its exit code whether every merge succeeded.
  if (child == 0) ::_exit(importRounds(5000) == 0 ? 0 : 1);
  EXPECT_EQ(importRounds(1000), 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(HistoryStore(folder_).load().draws.size(), 2u * kRounds);
}
#endif

TEST_F(Storage, ConcurrentMergesAndSavesLoseNothing) {
  constexpr int kRounds = 25;
  std::atomic<int> failures{0};
  const auto importRounds = [&](int first) {
    HistoryStore store(folder_);
    for (int i = 0; i < kRounds; ++i) {
      const std::string line = std::to_string(first + i) + " " + std::to_string(100 + i) + "\n";
      failures += !store.importText(line, HistoryStore::ImportMode::Merge).ok();
    }
  };
  {
    // Both threads merge at once; the jthreads join as the block ends, before the counts are
    // checked.
    std::jthread a(importRounds, 1000);
    std::jthread b(importRounds, 5000);
  }
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(HistoryStore(folder_).load().draws.size(), 2u * kRounds);

  // Two saves of a new set under one name: one keeps it, the other is told.
  ConditionSetStore sets(folder_);
  for (int round = 0; round < 20; ++round) {
    const std::string name = "新" + std::to_string(round);
    std::atomic<int> ready{0};
    const auto save = [&](const Conditions& c) {
      // Each thread counts itself in and spins until both have arrived, so the two saves start as
      // close together as possible.
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      return sets.save(name, c);
    };
    auto first = std::async(std::launch::async, save, someConditions());
    auto second = std::async(std::launch::async, save, Conditions{});
    const Outcome o1 = first.get();
    const Outcome o2 = second.get();
    // Exactly one save succeeds; the other is told the name is taken, and the stored set is the
    // winner's.
    ASSERT_NE(o1.ok(), o2.ok()) << o1.error << " / " << o2.error;
    const Outcome& refused = o1.ok() ? o2 : o1;
    EXPECT_EQ(refused.failure, StoreFailure::NameTaken);
    EXPECT_EQ(refused.error, "a set named " + name + " exists");
    EXPECT_EQ(sets.load(name).conditions, o1.ok() ? someConditions() : Conditions{});
  }
}

TEST_F(Storage, ACancelledImportWritesNothingWhateverTheStage) {
  HistoryStore store(folder_);
  ASSERT_TRUE(store.replace(parseHistory("2026001 123\n").draws).ok());
  const std::string kept = slurp(store.file());
  const std::string text = "2026002 456\n2026003 789\n";
  const fs::path source = folder_ / "import.txt";
  spill(source, text);

  // Both ways of asking: the cancel check, and the progress call's answer.
  for (const bool viaProgress : {false, true}) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(viaProgress ? "progress" : "cancelled") + (fromFile ? ", file" : ", text"));
      // stop answers true when the number of checks so far equals stopAt; -1 never matches, so one
      // run with it counts the checkpoints.
      const auto run = [&](int stopAt, int& asked) {
        asked = 0;
        ParseOptions options;
        const auto stop = [&asked, stopAt] { return asked++ == stopAt; };
        if (viaProgress) {
          // Through progress, a false answer is the request to stop.
          options.progress = [stop](std::size_t, std::size_t) { return !stop(); };
        } else {
          options.cancelled = stop;
        }
        // Asking at every step makes each checkpoint reachable.
        options.progressEvery = 1;
        return fromFile ? store.importFile(source, HistoryStore::ImportMode::Merge, options)
                        : store.importText(text, HistoryStore::ImportMode::Merge, options);
      };
      int stages = 0;
      ASSERT_TRUE(run(-1, stages).ok());
      ASSERT_GE(stages, 4);
      // The full run merged the new draws, so the kept file is put back before each cancelled run.
      spill(store.file(), kept);
      // Stopping at each checkpoint in turn must give Cancelled and no history, and leave the kept
      // file and the folder as they were.
      for (int stopAt = 0; stopAt < stages; ++stopAt) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        const HistoryStore::Import i = run(stopAt, asked);
        EXPECT_FALSE(i.ok());
        EXPECT_EQ(i.failure, StoreFailure::Cancelled) << i.error;
        EXPECT_TRUE(i.history.empty());
        EXPECT_EQ(slurp(store.file()), kept);
        EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"history.txt", "import.txt"}));
      }
    }
  }
  // Closed while the new file is being written: it never replaces the kept one.
  ParseOptions closing;
  // This check says stop only once a third file, the temporary being written, is in the folder.
  closing.cancelled = [&] { return filesIn(folder_).size() > 2; };
  EXPECT_EQ(store.importText(text, HistoryStore::ImportMode::Merge, closing).failure, StoreFailure::Cancelled);
  EXPECT_EQ(slurp(store.file()), kept);
  EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"history.txt", "import.txt"}));

  // After all the cancelled runs, the same merge succeeds and gives three draws.
  ASSERT_TRUE(store.importText(text, HistoryStore::ImportMode::Merge).ok());
  EXPECT_EQ(store.load().draws.size(), 3u);
}

TEST_F(Storage, ExportReportsWhatWasWritten) {
  HistoryStore store(folder_ / "data");
  ASSERT_TRUE(store.replace(parseHistory("1 123\n2 456\n3 789\n").draws).ok());
  // The counter starts at 99 so the check shows export overwrote it.
  std::size_t written = 99;
  ASSERT_TRUE(store.exportTo(folder_ / "out.txt", &written).ok());
  EXPECT_EQ(written, 3u);
  // The kept file went away behind the window's back: nothing was there to write.
  fs::remove(store.file());
  ASSERT_TRUE(store.exportTo(folder_ / "out.txt", &written).ok());
  EXPECT_EQ(written, 0u);
  // With the kept file gone, export still succeeds, writing an empty file and reporting zero
  // draws.
  EXPECT_EQ(slurp(folder_ / "out.txt"), "");
}

// Overwrites a set file by hand with bytes of the same size and time, which a
// listing cannot tell from the old ones.
void spoilUnseen(const fs::path& file) {
  // The old time is put back after writing, so size and time both match what the listing knew.
  const auto time = fs::last_write_time(file);
  const std::size_t size = slurp(file).size();
  spill(file, std::string(size, '{'));
  fs::last_write_time(file, time);
}

TEST_F(Storage, AListingReadsOnlyTheFilesThatChanged) {
  {
    ConditionSetStore store(folder_);
    ASSERT_TRUE(store.save("a", someConditions()).ok());
    ASSERT_TRUE(store.save("b", someConditions()).ok());
    ASSERT_EQ(store.list().size(), 2u);
    // Spoilt this way, the file is not read again, so its cached entry still shows two rows and no
    // problem.
    spoilUnseen(folder_ / "a.json");
    // Not read again: the listing still shows what it found.
    const auto list = store.list();
    EXPECT_EQ(list[0].rowsTakingPart, 2);
    EXPECT_TRUE(list[0].problem.empty());
  }
  // A later run knows the files from the folder's index.
  ConditionSetStore later(folder_);
  EXPECT_TRUE(later.list()[0].problem.empty());
  // A change of size or time is seen.
  spill(folder_ / "b.json", "{");
  ASSERT_TRUE(later.save("c", Conditions{}).ok());
  auto list = later.list();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[1].problem.empty());
  EXPECT_EQ(list[2].rowsTakingPart, 0);
  EXPECT_TRUE(list[2].problem.empty());
  ASSERT_TRUE(later.remove("c").ok());
  EXPECT_EQ(later.list().size(), 2u);
  // A spoilt index is no worse than none: every file is read again.
  spill(folder_ / ".twostar-sets-index", "twostar sets index 1\na.json\tx\n\t\t\t\n");
  list = ConditionSetStore(folder_).list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].problem.empty());
  EXPECT_FALSE(list[1].problem.empty());
}

TEST_F(Storage, FilesTheStoreDidNotWriteAreListedAndActedOnAsThemselves) {
  ConditionSetStore store(folder_);
  const std::string written = writeConditionFile(someConditions());
  // "CON.json" names the console on Windows: no such file can be there.
#ifdef _WIN32
  const std::vector<std::string> foreign = {"50%.json", "x%41.json", "a%2fb.json"};
  // A file whose name the store would not have produced is listed under its whole file name, while
  // the store's own files, such as xA.json, are listed under the name they encode.
  const std::vector<std::string> listed = {"50%.json", "CON", "a%2fb.json", "x%41.json", "xA"};
#else
  const std::vector<std::string> foreign = {"50%.json", "x%41.json", "a%2fb.json", "CON.json"};
  const std::vector<std::string> listed = {"50%.json", "CON", "CON.json", "a%2fb.json", "x%41.json", "xA"};
#endif
  for (const std::string& file : foreign) spill(folder_ / file, written);
  ASSERT_TRUE(store.save("CON", Conditions{}).ok());  // kept as %43ON.json
  ASSERT_TRUE(store.save("xA", Conditions{}).ok());

  std::vector<std::string> names;
  for (const auto& e : store.list()) {
    names.push_back(e.name);
    EXPECT_TRUE(e.problem.empty()) << e.name << ": " << e.problem;
    // Each entry names the real file it was read from.
    EXPECT_TRUE(fs::exists(folder_ / pathFromUtf8(e.file))) << e.file;
  }
  EXPECT_EQ(names, listed);
  for (const std::string& name : foreign) {
    SCOPED_TRACE(name);
    EXPECT_EQ(store.load(name).conditions, someConditions()) << store.load(name).error;
  }
  EXPECT_EQ(store.load("CON").conditions, Conditions{});
  EXPECT_EQ(store.load("xA").conditions, Conditions{});

  // Each action touches exactly the listed file.
  ASSERT_TRUE(store.remove("CON").ok());
  EXPECT_FALSE(fs::exists(folder_ / "%43ON.json"));
#ifndef _WIN32
  EXPECT_TRUE(fs::exists(folder_ / "CON.json"));
  ASSERT_TRUE(store.remove("CON.json").ok());
#endif
  // Overwriting a foreign listed name writes into that same file rather than a newly escaped one.
  ASSERT_TRUE(store.save("x%41.json", Conditions{}, true).ok());
  EXPECT_EQ(slurp(folder_ / "x%41.json"), writeConditionFile(Conditions{}));
  // Saving under a foreign listed name without overwrite is refused as taken.
  EXPECT_EQ(store.save("50%.json", Conditions{}).failure, StoreFailure::NameTaken);
  // The renamed set is stored under the store's own escape, with upper-case hex, replacing the
  // foreign lower-case file.
  ASSERT_TRUE(store.rename("a%2fb.json", "a/b").ok());
  EXPECT_EQ(store.load("a/b").conditions, someConditions());
  std::vector<std::string> files = filesIn(folder_);
#ifdef _WIN32
  // A change of case only: the file system may keep the old spelling.
  for (std::string& f : files) f = f == "a%2fb.json" ? "a%2Fb.json" : f;
#endif
  EXPECT_EQ(files, (std::vector<std::string>{"50%.json", "a%2Fb.json", "x%41.json", "xA.json"}));
}

}  // namespace
}  // namespace twostar
