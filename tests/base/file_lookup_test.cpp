#include "base/file_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/read_cache.h"
#include "common/temp_folder.h"

namespace vever::base {
namespace {

using testing::TempFolder;

TEST(NormalizeSeparators, BackslashIsASeparator) {
  EXPECT_EQ(Normalize_Separators("D:\\gc\\tq\\"), "D:/gc/tq/");
  EXPECT_EQ(Normalize_Separators("a/b\\c"), "a/b/c");
  EXPECT_EQ(Normalize_Separators(""), "");
}

// Every lookup gives the same answer outside a command and within one, where the folders are
// listed once and the listings kept (the read cache).
class FileLookupTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder_.Write("Data/ZK1.-G", "g");
    folder_.Write("Data/zk1.-c", "c");
    std::filesystem::create_directories(folder_.File("Data/Holes"));
    if (GetParam()) command_.emplace(cache_);
  }
  std::string At(const std::string& name) const { return folder_.File(name); }
  TempFolder folder_;
  ReadCache cache_;
  std::optional<ReadCacheScope> command_;
};

INSTANTIATE_TEST_SUITE_P(OutsideAndWithinACommand, FileLookupTest, ::testing::Bool());

TEST_P(FileLookupTest, FindsNamesIgnoringCase) {
  struct Case {
    std::string asked;
    std::optional<std::string> found;
  } cases[] = {
      {At("Data/ZK1.-G"), At("Data/ZK1.-G")},
      {At("Data/zk1.-g"), At("Data/ZK1.-G")},
      {At("Data/ZK1.-C"), At("Data/zk1.-c")},
      {At("data/zk1.-g"), At("Data/ZK1.-G")},  // the folder part too
      {At("Data\\zk1.-g"), At("Data/ZK1.-G")},
      {At("DATA/holes"), At("Data/Holes")},
      {At("Data/zk2.-g"), std::nullopt},
      {At("Nowhere/zk1.-g"), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Find_File(c.asked), c.found) << c.asked;
}

TEST_P(FileLookupTest, TellsFilesFromFolders) {
  EXPECT_TRUE(File_Exists(At("data/zk1.-g")));
  EXPECT_FALSE(File_Exists(At("data/holes")));
  EXPECT_FALSE(File_Exists(At("data/none")));
  EXPECT_TRUE(Folder_Exists(At("DATA/HOLES")));
  EXPECT_TRUE(Folder_Exists(At("data\\")));
  EXPECT_FALSE(Folder_Exists(At("data/zk1.-g")));
}

TEST_P(FileLookupTest, ResolvesNewFilesIntoTheExistingFolder) {
  EXPECT_EQ(Resolve_Path(At("data/zk1.-g")), At("Data/ZK1.-G"));
  EXPECT_EQ(Resolve_Path(At("data\\new.-d1")), At("Data/new.-d1"));
  EXPECT_EQ(Resolve_Path(At("none\\new.-d1")), At("none/new.-d1"));
}

TEST_P(FileLookupTest, SeveralCaseMatchesPickOneStably) {
  folder_.Write("Data/zk1.-G", "second");
  const auto found = Find_File(At("data/ZK1.-g"));
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, At("Data/ZK1.-G"));  // the first in byte order
}

// The files beside a path come spelled as the lookup of each by its listed name gives it (the folder
// typed with "\\" and a doubled "/"), without the folder's folders; nothing outside a command.
TEST(FilesBeside, ThePathsALookupGivesAndNoFolders) {
  TempFolder folder;
  folder.Write("zk/ZK1.-c", "c");
  folder.Write("zk/zk1.ZK", "h");
  folder.Write("zk/photo.jpg", "p");
  std::filesystem::create_directories(folder.File("zk/ZK1.-b"));
  std::string typed = folder.File("zk//ZK1.-g");
  std::replace(typed.begin(), typed.end(), '/', '\\');
  const auto not_photo = [](std::string_view name) { return name != "photo.jpg"; };
  EXPECT_TRUE(Files_Beside(typed, not_photo).empty());
  ReadCache cache;
  const ReadCacheScope command(cache);
  auto files = Files_Beside(typed, not_photo);
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) EXPECT_EQ(Find_File(file), file);
  EXPECT_EQ(files[0], folder.File("zk//ZK1.-c"));
  EXPECT_EQ(files[1], folder.File("zk//zk1.ZK"));
}

}  // namespace
}  // namespace vever::base
