// Atomic writes, condition sets and the kept history, in a folder of their own.

#include "twostar/storage.h"

#include <fstream>

#include <gtest/gtest.h>

#include "twostar/condition_file.h"

namespace twostar {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(pathToUtf8(e.path().filename()));
  std::sort(out.begin(), out.end());
  return out;
}

class Storage : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = pathFromUtf8(testing::TempDir()) /
              pathFromUtf8(std::string("存储 ") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Storage, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  const fs::path file = folder_ / pathFromUtf8("历史.txt");
  ASSERT_TRUE(atomicWriteFile(file, "one").ok());
  ASSERT_TRUE(atomicWriteFile(file, "two").ok());
  EXPECT_EQ(slurp(file), "two");
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"历史.txt"});
}

TEST_F(Storage, AFailedWriteChangesNothing) {
  // The target is a folder: the rename fails.
  const fs::path target = folder_ / "taken";
  fs::create_directories(target / "inside");
  const Outcome o = atomicWriteFile(target, "bytes");
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.error.find("cannot be written"), std::string::npos) << o.error;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"taken"});
  EXPECT_FALSE(atomicWriteFile(folder_ / "missing" / "file", "x").ok());
}

TEST_F(Storage, ReadsAreBoundedBeforeReading) {
  const fs::path big = folder_ / "big";
  std::ofstream(big).close();
  fs::resize_file(big, std::uintmax_t{1} << 30);  // 1 GiB, sparse
  const FileRead r = readFileLimited(big, kMaxHistoryBytes);
  EXPECT_FALSE(r.bytes);
  EXPECT_NE(r.error.find("is 1024 MiB; at most 32 MiB"), std::string::npos) << r.error;
  EXPECT_FALSE(readFileLimited(folder_, 10).bytes);
  EXPECT_FALSE(readFileLimited(folder_ / "none", 10).bytes);
  spill(folder_ / "small", "12345");
  EXPECT_EQ(readFileLimited(folder_ / "small", 5).bytes, "12345");
  EXPECT_FALSE(readFileLimited(folder_ / "small", 4).bytes);
}

Conditions someConditions() {
  Conditions c;
  c.danGroup.rows[0].danText = "5";
  c.shape.twoDigit.text = "12 34";
  return c;
}

TEST_F(Storage, SetsSaveListLoadRenameRemove) {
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
  EXPECT_LE(std::chrono::system_clock::now() - list[1].saved, std::chrono::minutes(5));
  EXPECT_EQ(store.load("我的条件").conditions, someConditions());

  EXPECT_EQ(store.save("empty", someConditions()).error, "a set named empty exists");
  EXPECT_EQ(store.load("empty").conditions, Conditions{});
  ASSERT_TRUE(store.save("empty", someConditions(), true).ok());
  EXPECT_EQ(store.load("empty").conditions, someConditions());

  EXPECT_EQ(store.rename("empty", "我的条件").error, "a set named 我的条件 exists");
  ASSERT_TRUE(store.rename("empty", "full").ok());
  EXPECT_EQ(store.load("empty").error, "no set named empty");
  EXPECT_EQ(store.load("full").conditions, someConditions());
  ASSERT_TRUE(store.remove("full").ok());
  EXPECT_FALSE(store.remove("full").ok());
  EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(Storage, SetNamesAreMadeSafeAndRoundTrip) {
  ConditionSetStore store(folder_);
  const std::string names[] = {"a/b", "..", "../escape", "a\\b", "CON", "nul.txt", "Lpt1", "50%", "what?",
                               "x:y*z", "trailing. ", ".hidden", "<>|\"", "com"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(store.save(name, someConditions()).ok());
    const std::string file = ConditionSetStore::fileNameOf(name);
    EXPECT_EQ(file.find_first_of("/\\:*?\"<>|"), std::string::npos) << file;
    EXPECT_FALSE(file.starts_with('.'));
    EXPECT_EQ(ConditionSetStore::nameOfFile(file), name);
    EXPECT_EQ(store.load(name).conditions, someConditions());
  }
  EXPECT_EQ(ConditionSetStore::fileNameOf("CON"), "%43ON.json");
  EXPECT_EQ(ConditionSetStore::fileNameOf("com"), "com.json");
  EXPECT_EQ(ConditionSetStore::fileNameOf(".."), "%2E%2E.json");
  // Everything stayed in the folder, one file per name.
  EXPECT_EQ(filesIn(folder_).size(), std::size(names));
  for (const auto& e : fs::directory_iterator(folder_)) EXPECT_TRUE(e.is_regular_file());
  EXPECT_EQ(store.list().size(), std::size(names));

  const std::pair<std::string, const char*> refused[] = {
      {"", "empty"}, {"   ", "empty"}, {"a\nb", "control"}, {"tab\t", "control"},
      {"\xFF\xFE", "not UTF-8"}, {std::string(121, 'x'), "longer than 120"}};
  for (const auto& [name, reason] : refused) {
    const Outcome o = store.save(name, someConditions());
    EXPECT_NE(o.error.find(reason), std::string::npos) << o.error;
  }
  EXPECT_EQ(filesIn(folder_).size(), std::size(names));
}

TEST_F(Storage, RefusedFilesAreReportedAndNeverKept) {
  ConditionSetStore store(folder_ / "sets");
  const fs::path bad = folder_ / "bad.json";
  spill(bad, R"({"danGroup": {"rows": [{"countBoxes": [true]}]}})");
  const LoadedConditions loaded = loadConditionFile(bad);
  EXPECT_FALSE(loaded.conditions);
  EXPECT_NE(loaded.error.find("danGroup.rows[0].countBoxes: "), std::string::npos) << loaded.error;
  EXPECT_EQ(loaded.error.find('\n'), std::string::npos);
  const Outcome o = store.importFile(bad, "bad");
  EXPECT_EQ(o.error, loaded.error);
  EXPECT_TRUE(store.list().empty());

  // A set file spoiled by hand is listed with the reader's reason.
  ASSERT_TRUE(store.save("spoilt", someConditions()).ok());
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

  i = store.importText("2026002 999\n2026003 777\n", HistoryStore::ImportMode::Merge);
  ASSERT_TRUE(i.ok());
  EXPECT_EQ(i.replacedKept, 1u);
  const std::string kept = "2026001 123\n2026002 999\n2026003 777\n";
  EXPECT_EQ(slurp(store.file()), kept);

  // Refused texts and files leave the kept file as it was.
  const fs::path big = folder_ / "big.txt";
  std::ofstream(big).close();
  fs::resize_file(big, std::uintmax_t{1} << 30);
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
  EXPECT_NE(store.replace(bad).error.find("appears twice"), std::string::npos);

  // Nor by one too large to be read back: 1.2 million lines of 29 bytes.
  std::vector<Draw> huge(kMaxHistoryBytes / 29 + 1, Draw{"", "1234567", 67});
  for (std::size_t i = 0; i < huge.size(); ++i) huge[i].issue = std::to_string(10'000'000'000'000'000'000ull + i);
  EXPECT_NE(store.replace(huge).error.find("larger than 32 MiB"), std::string::npos);
  EXPECT_EQ(slurp(store.file()), "1 123\n");

  // A kept file that cannot be read is not written over by a merge.
  spill(store.file(), std::string("\0\1garbage", 9));
  EXPECT_TRUE(store.load().refused());
  const HistoryStore::Import i = store.importText("3 333\n", HistoryStore::ImportMode::Merge);
  EXPECT_FALSE(i.ok());
  EXPECT_NE(i.error.find("kept history cannot be read"), std::string::npos) << i.error;
  EXPECT_EQ(slurp(store.file()), std::string("\0\1garbage", 9));
  EXPECT_FALSE(store.exportTo(folder_ / "out.txt").ok());
}

}  // namespace
}  // namespace twostar
